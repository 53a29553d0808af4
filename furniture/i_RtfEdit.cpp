/*
 * Connects a rich-text box to its tools and keeps the two in step. Tool callbacks change the
 * selection in re, while a click in the text goes the other way: editorClicked copies the
 * selection's format into the tools. Geometry comes from fstate: layOut measures the tools, stores
 * the result in fboxes and places the children, and Paint, MouseMove and MouseDown use the same
 * fboxes for the justification boxes, which are not child controls. The first layOut runs
 * firstLayout, which fills the size list and connects its handlers, so the size box changes
 * nothing before that.
 */
#include "furniture/i_RtfEdit.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_charpick.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_fontpick.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_unicode.h"
#include "platform/canvas.h"
#include "platform/rich_text_edit.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kRtfFileType = 19;
constexpr TColor kSpecialFace = 0xD9D9FF;  // pure red faded 85 % toward white
constexpr const char* kStyleCaptions[] = {"Bold", "Italic", "Underline"};
constexpr int kStyleBits[] = {plat::fsBold, plat::fsItalic, plat::fsUnderline};

bSet rtfFiles() {
    bSet set;
    set.set(kRtfFileType);
    return set;
}

}  // namespace

TRtfEdit::TRtfEdit(TObject* aowner)
    : TownedControl(aowner),
      re(new plat::RichTextEdit(this)),
      fontPick(new TfontPick(this)),
      sizeCombo(new TcomboBox(this)),
      checks{new TcheckBox(this), new TcheckBox(this), new TcheckBox(this)},
      colourBut(new TcolourButton(this)),
      specialBut(new TQVbutton(this)),
      charPick(new TcharPickLt(this)),
      importBut(new TopenFileButton(this, "rtf", kRtfFileType, rtfFiles())),
      exportBut(new TsaveFileButton(this, "rtf", kRtfFileType, rtfFiles())) {
    useInterfaceFont(*this, os->fontsize());
    re->setVerticalScrollBar(true);
    // The outer onChange is looked up at each event, not captured here, so it may be set later,
    // and firstLayout can silence it by swapping it for null.
    re->onChange = [this](plat::Object*) {
        if (onChange) onChange(this);
    };
    re->onClick = [this](plat::Object*) { editorClicked(); };
    fontPick->onChange = [this](TObject*) { fontPicked(); };
    sizeCombo->setEditable(true);
    for (int i = 0; i < 3; ++i) {
        checks[i]->setCaption(os->wd("styles", kStyleCaptions[i]));
        // The index is captured by value, since i is gone when the click comes; it selects both
        // the check box and its bit in kStyleBits.
        checks[i]->onClick = [this, i](TObject*) { styleClicked(i); };
    }
    colourBut->setCaption(os->wd("sstyles", "Colour"));
    colourBut->autoSize = true;
    colourBut->setstr("0");
    // The colour goes straight to the selection without paramChanged, so onChangeParam does not
    // fire for this tool.
    colourBut->onSelect = [this](TObject*) { re->setSelectionColour(colourBut->colourI()); };
    specialBut->setCaption("A");
    specialBut->colour = kSpecialFace;
    specialBut->setHint(os->wd("publish", fstate.specialHint()));
    specialBut->onClick = [this](TObject*) { specialClicked(); };
    charPick->setFont(os->fontname());
    charPick->setVisible(false);
    // The picked character is encoded as UTF-8 before it replaces the selection, so characters
    // beyond ASCII become several bytes.
    charPick->onClick = [this](TObject*) {
        std::string typed;
        appendUtf8(typed, charPick->result);
        re->replaceSelection(typed);
    };
    importBut->setCaption(os->wd("general", "Import RTF file"));
    importBut->onResult = [this](TObject*) { loadfromfile(importBut->filename()); };
    exportBut->setCaption(os->wd("general", "Export RTF file"));
    exportBut->onResult = [this](TObject*) { savetofile(exportBut->filename()); };
    setcolour(os->levelcolour(2));
}

TRtfEdit::~TRtfEdit() = default;

std::string TRtfEdit::fontname() const { return re->defaultFontName(); }

// Before the first layout only the editor's default is set; firstLayout later copies it into the
// picker.
void TRtfEdit::setfontname(const std::string& name) {
    re->setDefaultFontName(name);
    if (laidOut) fontPick->setfontname(name);
}

int TRtfEdit::fontsize() const { return re->defaultFontSize(); }

// Before the first layout the size is only stored as the editor's default; firstLayout then shows
// it and applies its line spacing.
void TRtfEdit::setfontsize(int points) {
    re->setDefaultFontSize(points);
    if (!laidOut) return;
    sizeCombo->setEditText(TRtfEditState::sizeCaption(points));
    setLineSpacing(points);
}

TColor TRtfEdit::fontcolour() const { return re->defaultFontColour(); }

// Unlike the font name and size, the colour reaches its tool at once, with no wait for the first
// layout.
void TRtfEdit::setfontcolour(TColor colour) {
    re->setDefaultFontColour(colour);
    colourBut->setColourI(colour);
}

// The check boxes themselves hold the three style flags; the control keeps no copy that could
// differ from them.
bool TRtfEdit::bold() const { return checks[0]->checked(); }
void TRtfEdit::setbold(bool value) { checks[0]->setchecked(value); }
bool TRtfEdit::italic() const { return checks[1]->checked(); }
void TRtfEdit::setitalic(bool value) { checks[1]->setchecked(value); }
bool TRtfEdit::underline() const { return checks[2]->checked(); }
void TRtfEdit::setunderline(bool value) { checks[2]->setchecked(value); }

// The check boxes get the same colour so that they blend into the background that Paint fills with
// fcolour.
void TRtfEdit::setcolour(TColor value) {
    fcolour = value;
    setColour(value);
    for (TcheckBox* box : checks) box->setColour(value);
    invalidate();
}

std::string TRtfEdit::text() const { return re->rtf(); }

void TRtfEdit::settext(const std::string& rtf) { re->loadRtf(rtf); }

void TRtfEdit::loadfrommem(const std::string& mem) { re->loadRtf(mem); }

bool TRtfEdit::loadfromfile(const std::string& filename) {
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes)) return false;
    re->loadRtf(bytes);
    return true;
}

// Appends to mem and keeps what it already holds; pass an empty string to get the text alone.
void TRtfEdit::savetomem(std::string& mem) const { mem += re->rtf(); }

bool TRtfEdit::savetofile(const std::string& filename) const { return saveFileAtomically(filename, re->rtf()); }

void TRtfEdit::setLineSpacing(int points) {
    const TRtfSpacing s = TRtfEditState::spacingFor(points);
    re->setParagraphSpacing({s.lineTwips, s.beforeTwips, s.afterTwips});
}

// Runs once, from the first layOut. The order matters: the size handlers are connected last, so
// filling the list and setting its text cannot run sizeChanged and alter the selection.
void TRtfEdit::firstLayout() {
    laidOut = true;
    fontPick->setfontname(re->defaultFontName());
    {
        // The spacing of the loaded text is no change of it.
        const TscopedValue<TNotifyEvent> quiet(onChange, nullptr);
        setLineSpacing(re->defaultFontSize());
    }
    std::vector<std::string> captions;
    for (int points : TRtfEditState::sizes()) captions.push_back(TRtfEditState::sizeCaption(points));
    sizeCombo->setItems(captions);
    sizeCombo->setItemIndex(TRtfEditState::firstSize);
    // A size given before the first layout shows now.
    if (const int points = re->defaultFontSize(); TRtfEditState::applies(points))
        sizeCombo->setEditText(TRtfEditState::sizeCaption(points));
    sizeCombo->onClick = [this](TObject*) { sizeChanged(); };
    sizeCombo->onCloseUp = [this](TObject*) { sizeChanged(); };
    sizeCombo->onEditChange = [this](plat::Object*) { sizeChanged(); };
}

// Runs at each resize and each time the character panel opens or closes. The tools are measured
// first, fstate turns the measures into boxes, and only then are the children moved.
void TRtfEdit::layOut() {
    if (!laidOut) firstLayout();
    TRtfEditMeasures m;
    m.width = width();
    m.height = height();
    m.underlineWidth = checks[2]->getNwidth();
    m.rowHeight = os->gp(22);
    m.specialWidth = os->gp(24);
    // The button's own width counts, but never less than the scaled 70.
    m.colourWidth = std::max(colourBut->width(), os->gp(70));
    m.importWidth = importBut->width();
    m.exportWidth = exportBut->width();
    fboxes = fstate.layOut(m, [](int d) { return os->gp(d); });
    const auto place = [](plat::Control& c, const plat::Rect& r) { c.setBounds(r.left, r.top, r.width(), r.height()); };
    place(*fontPick, fboxes.fontPick);
    place(*specialBut, fboxes.special);
    place(*sizeCombo, fboxes.sizeBox);
    place(*colourBut, fboxes.colour);
    for (int i = 0; i < 3; ++i) place(*checks[i], fboxes.checks[i]);
    place(*re, fboxes.editor);
    charPick->setVisible(fboxes.charPickerShown);
    // While hidden, the picker keeps its old bounds, as its box is filled in only for an open
    // panel.
    if (fboxes.charPickerShown) place(*charPick, fboxes.charPicker);
    place(*importBut, fboxes.importButton);
    place(*exportBut, fboxes.exportButton);
    specialBut->setHint(os->wd("publish", fstate.specialHint()));
    // The justification boxes are painted, not placed, so they follow the new layout only after a
    // repaint.
    invalidate();
}

void TRtfEdit::Resize() {
    TownedControl::Resize();
    layOut();
}

// Brings the tools into line with the selection. Each style is a bit of f.style, so the mask gives
// the tick of one box whatever the other bits are.
void TRtfEdit::editorClicked() {
    const plat::RichCharFormat f = re->selectionFormat();
    for (int i = 0; i < 3; ++i) checks[i]->setchecked((f.style & kStyleBits[i]) != 0);
    fontPick->setfontname(f.fontName);
    sizeCombo->setEditText(TRtfEditState::sizeCaption(f.points));
    colourBut->setColourI(f.colour);
}

// The character panel takes the same font, so it offers characters in the font just given to the
// selection; the text then gets the focus back.
void TRtfEdit::fontPicked() {
    re->setSelectionFontName(fontPick->fontname());
    charPick->setFont(fontPick->fontname());
    re->focusText();
    paramChanged(fontPick);
}

// Serves list clicks, closing the list and typing alike. A text such as "1", on the way to "12",
// reads as 1 and is not applied, yet paramChanged still reports the tool.
void TRtfEdit::sizeChanged() {
    const int points = TRtfEditState::sizeOfText(sizeCombo->editText());
    if (TRtfEditState::applies(points)) {
        re->setSelectionSize(points);
        setLineSpacing(points);
    }
    paramChanged(sizeCombo);
}

// The tick decides whether the style is added to the selection or taken from it.
void TRtfEdit::styleClicked(int index) {
    re->setSelectionStyle(kStyleBits[index], checks[index]->checked());
    paramChanged(checks[index]);
}

void TRtfEdit::specialClicked() {
    // The flag must flip before layOut, which reads it for the boxes, the picker's visibility and
    // the button's hint.
    fstate.panelOpen = !fstate.panelOpen;
    layOut();
    paramChanged(specialBut);
}

void TRtfEdit::paramChanged(TObject* tool) {
    if (onChangeParam) onChangeParam(tool);
}

// Draws a white box with four text lines that show the alignment. Boxes of 2 pixels or less either
// way are skipped.
void TRtfEdit::drawJustifyBox(plat::Canvas& canvas, int index) const {
    const plat::Rect& r = fboxes.justify[index];
    if (r.width() <= 2 || r.height() <= 2) return;
    canvas.setPenColour(0);
    canvas.setBrushColour(0xFFFFFF);
    canvas.rectangle(r);
    const int inner = r.width() - 6;
    for (int line = 1; line <= 4; ++line) {
        const int y = r.top + r.height() * line / 5;
        // Ragged right (left box), centred, ragged left (right box): every other line shorter.
        const int length = line % 2 ? inner : inner * 2 / 3;
        const int left = index == 0 ? r.left + 3 : index == 1 ? r.left + 3 + (inner - length) / 2 : r.right - 3 - length;
        canvas.polyline({{left, y}, {left + length, y}});
    }
}

// The background is filled first, since it covers the whole client area and would wipe out the
// boxes.
void TRtfEdit::Paint(plat::Canvas& canvas) {
    TownedControl::Paint(canvas);
    canvas.setBrushColour(fcolour);
    canvas.fillRect(clientRect());
    for (int i = 0; i < 3; ++i) drawJustifyBox(canvas, i);
}

void TRtfEdit::MouseMove(plat::ShiftState shift, int x, int y) {
    TownedControl::MouseMove(shift, x, y);
    // Outside the boxes justifyAt gives -1, which also turns the hand pointer off.
    hover = TRtfEditState::justifyAt(fboxes, x, y);
    setHandpoint(hover >= 0);
}

void TRtfEdit::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseDown(button, shift, x, y);
    // The order must match the indices of justifyAt: 0 left, 1 centre, 2 right.
    static constexpr plat::ParagraphAlign aligns[] = {plat::ParagraphAlign::left, plat::ParagraphAlign::centre,
                                                      plat::ParagraphAlign::right};
    const int box = TRtfEditState::justifyAt(fboxes, x, y);
    if (box >= 0) re->setParagraphAlign(aligns[box]);
}

void TRtfEdit::KeyDown(int& key, plat::ShiftState shift) {
    TownedControl::KeyDown(key, shift);
    if (focused()) beep();  // keys the rich-text box passes on are not the control's own
}
