/*
 * getstr runs the whole prompt. Date types go to the calendar in getDate; the others show this
 * panel in a modal host, where showStep fills the edit, edited checks its text and switches OK,
 * and started sets the focus. The edit holds the answer for yes or no too, hidden and as text, so
 * one path reads the result for all types but dates. The pointers dlg and pickDate lead to objects
 * on the stack and are set only while these are in use.
 */
#include "controls/i_input.h"

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_glyphs.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/timer.h"

namespace {

constexpr TColor kValidBack = 0xF0FFF0, kValidText = 0x00A000, kInvalidBack = 0xF0F0FF, kInvalidText = 0x0000B4;
constexpr TColor kGreen = 0x008000, kMaroon = 0x000080, kBlack = 0;
constexpr int kTickedBox = 0xFE, kCrossedBox = 0xFD, kStartMs = 100;

// Where a centred dialog's top-left corner goes for a page of the control's size.
plat::Rect centredBox(const plat::Control& page) {
    // Centres across, but leaves a third of the free height above: a page 300 high on a screen of
    // 1200 starts at 300, with 600 below it. The rectangle has no size, as only its corner counts.
    const plat::Rect screen = plat::screenRect();
    const int x = (screen.width() - page.width()) / 2, y = (screen.height() - page.height()) / 3;
    return {x, y, x, y};
}

}  // namespace

Tinput::Tinput(const plat::Rect* ownerBox)
    : TownedControl(nullptr), ed(new Tedit(this)), box(ownerBox), fmagnify(defaultMagnify) {
    setBounds(0, 0, os->gp(300), os->gp(40));
    ed->onChange = [this](TObject*) { edited(); };
    useInterfaceFont(*this, os->fontsize());
}

Tinput::~Tinput() = default;

// The panel's own magnification is applied to the size before the program's scaling.
int Tinput::gp(int n) const { return os->gp(n * fmagnify); }

bool Tinput::getstr(const std::string& acaption, const std::string& aprompt, std::string& avalue) {
    prompt = aprompt;
    caption = acaption;
    // The question mark goes only into the member, so the caller's string keeps its empty value on
    // Cancel.
    value = !emptyAllowed && avalue.empty() ? "?" : avalue;
    if (isDate()) {
        const bool picked = getDate();
        if (picked) avalue = value;
        return picked;
    }
    TQVdlg host(this);
    dlg = &host;
    if (ftType == kInputYesNo) {
        setBounds(0, 0, os->gp(120), height());
        if (value.empty()) value = "no";
    }
    host.setCaption(caption);
    host.magnify = fmagnify;
    host.onPreShow = [this](TObject*) { showStep(); };
    const bool ok = (box ? host.showModal(*box, this) : host.showModal(this)) == 1;
    // The host dies on return, so the timer goes first and dlg is cleared; the handlers test dlg
    // before using it.
    timer.reset();
    dlg = nullptr;
    if (!ok) return false;
    value = ed->gettext();
    // The check compared the trimmed text with the prohibited list, so the trimmed text is also
    // what the caller gets.
    avalue = prohibited ? Tos::Trim(value) : value;
    return true;
}

bool Tinput::getDate() {
    TpickDate calendar;
    pickDate = &calendar;
    calendar.asDate = ftType == kInputDate;
    // A value that names no day leaves the calendar at today.
    if (inputReadsAsDate(value)) calendar.setDateStamp(value);
    const bool picked = box ? calendar.execute(*box) : calendar.execute(centredBox(calendar));
    if (picked) value = calendar.dateStamp();
    pickDate = nullptr;
    return picked;
}

void Tinput::showStep() {
    const int p = fontman->TextWidth(os->fontname(), os->fontsize(), prompt);
    if (ftType == kInputYesNo) ed->setVisible(false);
    // The edit starts after the prompt's width p and stops short of the right edge. Without
    // scaling, a width of 300 and p = 60 give a left of 72 and a width of 224, ending at 296.
    ed->setBounds(gp(12) + p, gp(10), width() - p - gp(16), ed->height());
    ed->settext(value);
    // Return confirms; leaving the field does not.
    ed->onKeyDown = [this](TObject*, int& key, plat::ShiftState) {
        // Return has to respect the disabled OK button, or it would confirm a text that edited has
        // refused.
        if (key == 13 && dlg && dlg->okbut->enabled()) dlg->ok();
    };
    edited();
    invalidate();
    timer = std::make_unique<plat::Timer>();
    timer->setInterval(kStartMs);
    timer->onTimer = [this](TObject*) { started(); };
    timer->setEnabled(true);
}

// The opening value is checked as every change is, so that OK stays disabled while the
// text cannot be taken.
void Tinput::edited() {
    const bool valid = inputValueValid(ftType, ed->gettext(), emptyAllowed, prohibited);
    if (dlg) dlg->okbut->setEnabled(valid);
    ed->setColour(valid ? kValidBack : kInvalidBack);
    ed->setFontColour(valid ? kValidText : kInvalidText);
}

void Tinput::started() {
    // One tick is enough, so the timer stops itself.
    timer->setEnabled(false);
    if (ed->visible()) {
        ed->setFocus();
    } else {
        invalidate();
    }
}

void Tinput::Click() {
    TownedControl::Click();
    if (ftType != kInputYesNo) return;
    // The answer is turned in the hidden edit, where both Paint and getstr read it.
    ed->settext(Tos::BoolAsStr(!Tos::StrAsBool(ed->gettext())));
    invalidate();
}

void Tinput::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    if (ftType != kInputYesNo) {
        useInterfaceFont(canvas);
        canvas.setFontColour(kBlack);
        return fontman->CaptionL(canvas, ed, prompt);
    }
    const bool yes = Tos::StrAsBool(ed->gettext());
    canvas.setFontName(glyphFontName);
    canvas.setFontSize(os->fontsize(15));
    canvas.setFontColour(yes ? kGreen : kMaroon);
    canvas.setTextAlign(plat::taCenter);
    canvas.textOut(width() / 2, centredTop(canvas, 0, height()),
                   glyphOf(TsymbolFont::Wingdings, yes ? kTickedBox : kCrossedBox));
    // Set back to left, as the centring was only for the box.
    canvas.setTextAlign(plat::taLeft);
}

bool Input(const plat::Rect& ownerrect, const std::string& caption, const std::string& prompt, std::string& s,
           const TStringList* prohibited) {
    // Tinput keeps only a pointer to its rectangle, so this copy is declared before the panel and
    // outlives it.
    const plat::Rect box = ownerrect;
    Tinput input(&box);
    input.prohibited = prohibited;
    return input.getstr(caption, prompt, s);
}
