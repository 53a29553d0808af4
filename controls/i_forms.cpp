/*
 * Every change of a dialogue's size, from the frame, from new content or from the retry timer,
 * ends in resizeStep, which alone lays out the content. The dialogue's entry in dlgs also carries,
 * in its tag, whether followActivation hid it, so a dialogue that is no longer listed is left
 * alone. The tab page lays its strip out below the title band and paints that band from where the
 * strip really stands.
 */
#include "controls/i_forms.h"

#include "controls/i_Edit.h"
#include "controls/i_tabs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/shell.h"
#include "platform/timer.h"

namespace {

constexpr int kResizeRetry = 100;
constexpr int kEscape = 27;
constexpr TColor kWhite = 0xFFFFFF;

// Searches from the newest entry back and gives null for a dialogue that is not listed. The
// pointer leads into dlgs itself, so don't keep it across addDlg or removeDlg.
TdlgEntry* entryOf(TObject* dlg) {
    for (auto e = dlgs.rbegin(); e != dlgs.rend(); ++e)
        if (e->dlg == dlg) return &*e;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TqvDialogue

TqvDialogue::TqvDialogue(plat::Control* aowner, bool withMaximize) : TqvForm(aowner) {
    setColour(Tos::FadeColour(15386796, kWhite, 70));
    setFrame(false, true, withMaximize);
    setBounds(os->gp(100), os->gp(100), 400, 300);
    timer = new plat::Timer();
    timer->setInterval(kResizeRetry);
    timer->onTimer = [this](TObject*) { resizeStep(); };
    activation = plat::Application::onActivationChange([this](bool active) { followActivation(active); });
    addDlg(this);
}

// Repeats until no entry is left, so that dlgs keeps no pointer to a freed dialogue, whether or
// not Closing ran first.
TqvDialogue::~TqvDialogue() {
    while (entryOf(this)) removeDlg(this);
}

void TqvDialogue::setWin(plat::Control* value) {
    fwin = value;
    if (!value) return;
    value->setParent(this);
    setFrame(true, hasMinimiseIcon(), hasMaximiseIcon());
    resizeStep();
}

void TqvDialogue::Resize() {
    TqvForm::Resize();
    resizeStep();
}

void TqvDialogue::resizeStep() {
    // Switched off first, so the timer runs on only while the button is still down.
    timer->setEnabled(false);
    if (plat::isMouseButtonDown()) {
        timer->setEnabled(true);
        return;
    }
    if (fwin) fwin->setBounds(0, 0, clientRect().width(), clientRect().height());
}

void TqvDialogue::Closing() {
    // onFree runs while the dialogue is still listed in dlgs.
    if (onFree) onFree(this);
    removeDlg(this);
    TqvForm::Closing();
}

void TqvDialogue::KeyDown(int& key, plat::ShiftState shift) {
    TqvForm::KeyDown(key, shift);
    if (key == kEscape) close();
}

void TqvDialogue::WndProc(plat::Message& message) {
    if (message.msg == menuClosedMessage) return;
    TqvForm::WndProc(message);
}

void TqvDialogue::followActivation(bool active) {
    TdlgEntry* e = entryOf(this);
    if (!e) return;
    // Only a visible dialogue is marked, so one that was already hidden is not brought up by the
    // program's return.
    if (!active && visible()) {
        e->tag = 1;
        setVisible(false);
    } else if (active && e->tag > 0) {
        e->tag = 0;
        setVisible(true);
    }
}

// ---------------------------------------------------------------- TqvTabPage

TqvTabPage::TqvTabPage(plat::Control* aowner) : TqvControl(aowner), tabs(new Ttabs(this)) {
    setFontSize(os->fontsize());
    tabs->onTab = [this](TObject* sender) { doClick(sender); };
    onReenter = [this](TObject*) {
        Ttab* sel = tabs->selected();
        if (auto* page = sel ? dynamic_cast<TqvControl*>(sel->page()) : nullptr) page->reenter();
    };
}

Ttab* TqvTabPage::add(const std::string& name) { return tabs->add(name); }

int TqvTabPage::stripTop() const { return title.empty() ? topMargin : topMargin + os->gp(20); }

void TqvTabPage::Resize() {
    TqvControl::Resize();
    // supressResize holds back only the strip's layout; onResize is still called.
    if (!supressResize) tabs->SetBounds(0, stripTop(), width(), height() - stripTop());
    if (onResize) onResize(this);
}

void TqvTabPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    if (title.empty() && topMargin <= 0) return;
    const int band = tabs->boundsRect().top;
    canvas.setBrushColour(tabs->backcolour);
    canvas.fillRect({0, 0, width(), band});
    if (title.empty()) return;
    canvas.setFontColour(0x800000);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    fontman->VCentredText(canvas, os->gp(8), 0, band, title);
}
