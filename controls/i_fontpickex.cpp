/*
 * Joins the font panel's child controls to one text style. The setters load a child and, for most
 * values, a copy in the preview; the getters read the children, so these hold the current values
 * and fontData collects them on demand. User changes arrive in changed, which brings the preview
 * up to date before the owner's events fire. layout stacks the rows that the want flags ask for
 * and creates the justification and halo boxes when first needed, so the flags should be set
 * before the panel is sized or loaded.
 */
#include "controls/i_fontpickex.h"

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpick.h"
#include "controls/i_fontpreview.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/i_style_colour.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kNavy = 0x800000, kSilver = 0xC0C0C0;
// The least size accepted in mm, and the size read when the edit holds no usable number.
constexpr double kLeastSize = 0.5, kSizeForNoNumber = 2;

}  // namespace

// The starting colour and size are loaded before the handlers are attached, so they don't pass
// through changed.
TFontPickEx::TFontPickEx(TObject* aowner)
    : TownedControl(aowner), preview(new TfontPreview(this)), fp(new TfontPick(this)), boldbox(new TcheckBox(this)),
      italicbox(new TcheckBox(this)), underBox(new TcheckBox(this)), opacityBox(new Tslider(this)),
      htEdit(new Tedit(this)), colBut(new TcolourButton(this)), fontStr(os->wd("style", "Font")),
      ffd(std::make_unique<TFontData>()) {
    setBounds(0, 0, os->gp(240), os->gp(200));
    boldbox->setCaption(os->wd("style", "Bold"));
    italicbox->setCaption(os->wd("style", "Italic"));
    underBox->setCaption(os->wd("style", "Underlined"));
    opacityBox->units = "%";
    opacityBox->setVisible(false);
    htEdit->delay = 800;
    colBut->setCaption(os->wd("style", "Font colour"));
    colBut->setstr("black");
    setsizemm(3);
    // One handler serves all children; changed tells them apart by sender.
    const TNotifyEvent report = [this](TObject* sender) { changed(sender); };
    fp->onChange = htEdit->onChange = opacityBox->onChange = colBut->onSelect = report;
    boldbox->onClick = italicbox->onClick = underBox->onClick = report;
}

// Defined here because the header only declares TFontData, and unique_ptr needs the full type to
// delete it.
TFontPickEx::~TFontPickEx() = default;

void TFontPickEx::Resize() {
    TownedControl::Resize();
    layout();
}

// Places the rows from top to bottom, with s as the top of the next one. A hidden optional row
// doesn't move s, so the rows below close up. NaturalHeight adds up the same rows and must change
// along with this.
void TFontPickEx::layout() {
    const int W = width();
    for (TcheckBox* b : {boldbox, italicbox, underBox}) b->setColour(colour());
    fp->setBounds(os->gp(6), os->gp(16), W - 2 * os->gp(6), fp->height());
    // An empty combo is filled by its first name write, here with the interface font; a font
    // loaded earlier is left alone.
    if (fp->count() == 0) fp->setfontname(os->fontname());
    int s = os->gp(16) + fp->height() + os->gp(4);
    htEdit->setBounds(W - os->gp(100), s, os->gp(40), os->gp(20));
    htEdit->setVisible(sizeMode != 0);
    s += os->gp(24);
    italicbox->setBounds(W - os->gp(100), s, os->gp(90), os->gp(16));
    boldbox->setBounds(os->gp(6), s, os->gp(90), os->gp(16));
    s += os->gp(18);
    underBox->setVisible(wantUnderline);
    if (wantUnderline) {
        underBox->setBounds(os->gp(6), s, W - os->gp(12), os->gp(16));
        s += os->gp(20);
    }
    colBut->setVisible(wantcolour);
    if (wantcolour) {
        colBut->setBounds(os->gp(6), s, colBut->width(), os->gp(20));
        s += os->gp(24);
    }
    opacityBox->setVisible(wantOpacity);
    if (wantOpacity) {
        opacityBox->setBounds(W - os->gp(100), s, os->gp(100) - os->gp(6), os->gp(16));
        s += os->gp(20);
    }
    preview->setVisible(wantpreview);
    if (wantpreview) {
        preview->sizeMode = sizeMode;
        preview->setBounds(os->gp(6), s, W - 2 * os->gp(6), os->gp(48));
        s += os->gp(48);
    }
    s += os->gp(4);
    // Must come before the boxes are placed, since their pointers are null until they are made.
    makeBoxes();
    if (wantJustify) {
        HjustifyBox->setBounds(W - os->gp(100), s, os->gp(100) - os->gp(6), os->gp(20));
        VjustifyBox->setBounds(W - os->gp(100), s + os->gp(24), os->gp(100) - os->gp(6), os->gp(20));
        s += 2 * os->gp(24);
    }
    if (wantHalo) HaloBox->setBounds(W - os->gp(120), s, os->gp(120) - os->gp(6), os->gp(20));
    invalidate();
}

// The justification and halo boxes, made on first need.
void TFontPickEx::makeBoxes() {
    // A box is built once and then kept, so wantStretch counts only if it is set before the first
    // layout with wantJustify.
    if (wantJustify && !HjustifyBox) {
        std::vector<std::pair<int, std::string>> h, v;
        std::vector<int> hcodes = {1, 0, 2};
        if (wantStretch) hcodes.push_back(1000);
        for (int code : hcodes) h.push_back({code, os->wd("style", styleman->JustifyName(code))});
        for (int code : {500, 0, 100}) v.push_back({code, os->wd("style", styleman->JustifyName(code))});
        makeBox(hCodes, h, 0);
        makeBox(vCodes, v, 0);
    }
    // Position and code differ in this list: the second item, at index 1, carries code 4. Callers
    // deal in codes, so items can be reordered here without changing stored styles.
    if (wantHalo && !HaloBox)
        makeBox(haloCodes,
                {{0, os->wd("general", "none")},
                 {4, os->wd("style", "Hard white halo")},
                 {5, os->wd("style", "Hard gray halo")},
                 {6, os->wd("style", "Hard black halo")},
                 {1, os->wd("style", "Soft white halo")},
                 {2, os->wd("style", "Soft gray halo")},
                 {3, os->wd("style", "Soft dark halo")}},
                0);
}

// Appends the items' codes to the list, so it may run only once per list; a second run would put
// the codes out of step with the new box's items.
TcomboBox* TFontPickEx::makeBox(TcodeList& list, const std::vector<std::pair<int, std::string>>& items, int code) {
    auto* box = new TcomboBox(this);
    std::vector<std::string> texts;
    for (const auto& [itemCode, text] : items) {
        list.codes.push_back(itemCode);
        texts.push_back(text);
    }
    box->setItems(texts);
    *list.box = box;
    // selectCode reaches the box through list.box, so the pointer is stored first. The click
    // handler follows the selection, which keeps this first choice from being reported.
    selectCode(list, code);
    box->onClick = [this](TObject* sender) { changed(sender); };
    return box;
}

// Does nothing while the box doesn't exist; a code that isn't in the list clears the selection.
void TFontPickEx::selectCode(const TcodeList& list, int code) {
    TcomboBox* box = *list.box;
    if (!box) return;
    for (std::size_t i = 0; i < list.codes.size(); ++i)
        if (list.codes[i] == code) return box->settext(box->item(static_cast<int>(i)));
    box->setItemIndex(-1);
}

// Gives 0 both without a box and without a selection, so 0 alone doesn't prove that the item with
// code 0 was chosen.
int TFontPickEx::codeOf(const TcodeList& list) {
    const TcomboBox* box = *list.box;
    const int i = box ? box->itemIndex() : -1;
    return i >= 0 && i < static_cast<int>(list.codes.size()) ? list.codes[i] : 0;
}

void TFontPickEx::setFontData(const TFontData& fd) {
    setfontname(fd.font);
    setColourAndTint(fd.colour, fd.tint);
    setbold(fd.bold);
    setitalic(fd.italic);
    setunderline(fd.underline);
    setopacity(fd.opacity);
    setsizemm(fd.height);
    // A panel that was never laid out with these flags has no boxes yet, and selectCode would drop
    // the codes without notice. layout makes them first.
    if ((wantJustify && !HjustifyBox) || (wantHalo && !HaloBox)) layout();
    if (wantJustify) {
        setHjustify(fd.hJustify);
        setVjustify(fd.vjustify);
    }
    if (wantHalo) sethalo(fd.effect);
}

// Returns a reference to the panel's single record, which the next call overwrites; a caller that
// compares two states has to copy the first.
const TFontData& TFontPickEx::fontData() {
    ffd->font = fontname();
    ffd->colour = colBut->selectedColour;
    ffd->tint = colBut->selectedTint;
    ffd->bold = bold();
    ffd->italic = italic();
    ffd->underline = underline();
    ffd->opacity = opacity();
    ffd->height = sizemm();
    if (wantJustify) {
        ffd->hJustify = Hjustify();
        ffd->vjustify = Vjustify();
    }
    if (wantHalo) ffd->effect = halo();
    return *ffd;
}

std::string TFontPickEx::fontname() const { return fp->fontname(); }

void TFontPickEx::setfontname(const std::string& name) {
    fp->setfontname(name);
    // Reads the name back from the combo, which may have fallen back to another font than the one
    // asked for.
    if (wantpreview) preview->fontname = fp->fontname();
}

// StrToDouble only tests that the text is a number; the value comes from PaperValue, in metres,
// and times 1000 gives mm. A result of 0.4 mm is below the least size and reads as 2.
double TFontPickEx::sizemm() const {
    const std::string text = htEdit->gettext();
    double d = 0;
    if (!os->StrToDouble(text, d)) return kSizeForNoNumber;
    const double mm = units->PaperValue(text) * 1000;
    return mm >= kLeastSize ? mm : kSizeForNoNumber;
}

void TFontPickEx::setsizemm(double value) {
    // Written as a negated comparison so that NaN is refused along with sizes that are too small.
    if (!(value >= kLeastSize)) return;
    htEdit->settext(units->PaperDim(value / 1000));
    preview->sizemm = value;
    htEdit->setVisible(sizeMode != 0);
}

bool TFontPickEx::bold() const { return boldbox->checked(); }
// The check box holds the value and the preview a copy for drawing; italic and underline work the
// same way.
void TFontPickEx::setbold(bool value) {
    boldbox->setchecked(value);
    preview->bold = value;
}
bool TFontPickEx::italic() const { return italicbox->checked(); }
void TFontPickEx::setitalic(bool value) {
    italicbox->setchecked(value);
    preview->italic = value;
}
bool TFontPickEx::underline() const { return underBox->checked(); }
void TFontPickEx::setunderline(bool value) {
    underBox->setchecked(value);
    preview->underline = value;
}

int TFontPickEx::opacity() const { return opacityBox->getposi(); }
void TFontPickEx::setopacity(int value) { opacityBox->setposi(value); }

Tcolour TFontPickEx::fontcolour() const { return colBut->getColour(); }

void TFontPickEx::setfontcolour(const Tcolour& value) {
    colBut->setColour(value);
    colBut->setstr(value.getS());
    tintText(value.getcol());
}

std::string TFontPickEx::fontColourStr() const { return colBut->colourstr(); }

void TFontPickEx::setfontColourStr(const std::string& value) {
    colBut->setstr(value);
    // The colour is read back from the button once it has taken the string, so combo and preview
    // show what the button made of it.
    tintText(colBut->colourI());
}

// The button keeps colour and tint apart, as fontData needs them, while the combo and the preview
// get the two mixed into one colour.
void TFontPickEx::setColourAndTint(TColor colour, int tint) {
    colBut->setcolour(colour, tint);
    tintText(Tos::FadeColour(kWhite, colour, tint));
}

// The combo's text and the preview in the tinted font colour.
void TFontPickEx::tintText(TColor colour) {
    // The shared last step of the three colour setters.
    fp->setFontColour(colour);
    preview->colour = colour;
    preview->refresh();
    colBut->redraw();
}

// This colour goes to the font combo's items; the panel itself is painted in colour().
void TFontPickEx::setBackColour(TColor value) {
    fbackColour = value < 0 ? kWhite : value;
    fp->setbackColour(fbackColour);
}

int TFontPickEx::Hjustify() const { return codeOf(hCodes); }
void TFontPickEx::setHjustify(int code) { selectCode(hCodes, code); }
int TFontPickEx::Vjustify() const { return codeOf(vCodes); }
void TFontPickEx::setVjustify(int code) { selectCode(vCodes, code); }
int TFontPickEx::halo() const { return codeOf(haloCodes); }
void TFontPickEx::sethalo(int code) { selectCode(haloCodes, code); }

std::string TFontPickEx::effectName() const { return styleman->TextEffectFromCode(halo()); }

void TFontPickEx::setenabled(bool value) {
    fenabled = value;
    fp->setEnabled(value);
    boldbox->setEnabled(value);
    italicbox->setEnabled(value);
    underBox->setEnabled(value);
    htEdit->setenabled(value);
    colBut->setEnabled(value);
    preview->setEnabled(value);
    opacityBox->setEnabled(value);
    // The boxes made on demand may still be null.
    for (TcomboBox* box : {HjustifyBox, VjustifyBox, HaloBox})
        if (box) box->setEnabled(value);
    refresh();
}

// The fixed 62 is the 16 above the font combo, the 4 below it, the size row's 24 and the 18 of the
// Bold and Italic row. With colour and preview, the default, 26 and 52 are added, which makes 140
// plus the combo's height before scaling.
int TFontPickEx::NaturalHeight() const {
    int h = os->gp(62) + fp->height();
    if (wantUnderline) h += os->gp(20);
    if (wantpreview) h += os->gp(52);
    if (wantcolour) h += os->gp(26);
    if (wantOpacity) h += os->gp(20);
    if (wantJustify) h += os->gp(48);
    if (wantHalo) h += os->gp(24);
    return h;
}

void TFontPickEx::refresh() {
    invalidate();
    colBut->redraw();
    preview->refresh();
}

// Copies all the preview's values whichever child reported, so no child needs a case of its own.
// Only a new colour also has to reach the combo's text. The preview is refreshed before the
// owner's events, and onProperty names the child that changed before onChange names the panel.
void TFontPickEx::changed(TObject* sender) {
    const TColor tinted = colBut->colourI();
    if (sender == colBut) fp->setFontColour(tinted);
    if (wantpreview) {
        preview->colour = tinted;
        preview->sizemm = sizemm();
        preview->bold = bold();
        preview->italic = italic();
        preview->underline = underline();
        preview->fontname = fontname();
        preview->sizeMode = sizeMode;
        preview->halo = halo();
        preview->refresh();
    }
    if (onProperty) onProperty(sender);
    if (onChange) onChange(this);
}

void TFontPickEx::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    canvas.setPen(Tos::dottedpen(fenabled ? kNavy : kSilver));
    // With a clear brush the rectangle draws only its dotted frame; a solid one would paint over
    // the inside.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const int inset = os->gp(2);
    canvas.rectangle({inset, inset, width() - inset, height() - inset});
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    drawCaptions(canvas);
}

void TFontPickEx::drawCaptions(plat::Canvas& canvas) {
    fontman->CaptionT(canvas, fp, fontStr);
    fontman->CaptionL(canvas, htEdit, os->wd("style", "Font size"));
    fontman->CaptionL(canvas, opacityBox, os->wd("style", "Opacity"));
    // The unit is written only beside a visible size edit: the paper unit in mode 1, the linear
    // unit in other modes that aren't 0.
    if (htEdit->showing() && sizeMode != 0)
        fontman->CaptionR(canvas, htEdit, sizeMode == 1 ? units->PaperUnitStr() : units->LinearUnitStr());
    if (HjustifyBox) fontman->CaptionL(canvas, HjustifyBox, os->wd("style", "Horizontal justification"));
    if (VjustifyBox) fontman->CaptionL(canvas, VjustifyBox, os->wd("style", "Vertical justification"));
    if (HaloBox) fontman->CaptionL(canvas, HaloBox, os->wd("style", "Background"));
}
