/*
 * Edits the north arrow of a page item: its design, colours, fonts and symbol character.
 * setSelected() creates rules_ for the item's north and fills the controls; user changes then go
 * through doClick() into rules_, and show() brings the controls back in line with it. The design
 * list and character box draw their own rows from the current north, so they are repainted after
 * each change. Without a north, rules_ and fselected are both empty and the handlers do nothing.
 */
#include "layout/p_northPage.h"

#include <string>
#include <utility>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpick.h"
#include "controls/i_listbox.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_unicode.h"
#include "furniture/i_North.h"
#include "furniture/i_North_draw.h"
#include "layout/p_northRules.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

constexpr TColor kLightBlue = 172 + 200 * 256 + 234 * 65536;  // RGB (172, 200, 234)
constexpr TColor kSilver = 0xC0C0C0, kLightGrey = 220 + 220 * 256 + 220 * 65536;
constexpr int kMeasurePoints = 40;

std::string utf8(char32_t ch) { return codePointsToUtf8(std::u32string(1, ch)); }

// Leaves the brush clear so that text does not paint over its background; callers set it back to
// solid before filling again.
void interfaceText(plat::Canvas& canvas, TColor colour) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(colour);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
}

}  // namespace

TnorthPage::TnorthPage(TObject* aowner)
    : TownedControl(aowner), listbox(new TlistBox(this)), colBut(new TcolourButton(this)),
      colBut1(new TcolourButton(this)), colBut2(new TcolourButton(this)), fontPick(new TfontPick(this)),
      symbolfontPick(new TfontPick(this)), boldbox(new TcheckBox(this)), italicbox(new TcheckBox(this)),
      charBox(new TcomboBox(this)) {
    const std::pair<TcolourButton*, const char*> colours[] = {
        {colBut, "Colour"}, {colBut1, "Second colour"}, {colBut2, "Third colour"}};
    for (const auto& [c, caption] : colours) {
        c->setCaption(os->wd("publish", caption));
        // The capture copies the pointer out of the loop's binding, so the handler does not depend
        // on the local array.
        c->onSelect = [this, c = c](TObject*) { doClick(c); };
    }
    boldbox->setCaption(os->wd("general", "bold"));
    italicbox->setCaption(os->wd("general", "italic"));
    for (TcheckBox* b : {boldbox, italicbox}) b->onClick = [this, b](plat::Object*) { doClick(b); };
    for (TfontPick* p : {fontPick, symbolfontPick}) p->onChange = [this, p](TObject*) { doClick(p); };
    std::vector<std::string> texts;
    // Row i stands for designIds()[i]. A design without a text still gets an empty row, or the
    // later rows would pick the wrong design.
    for (int id : TnorthRules::designIds()) {
        const std::string term = TnorthRules::designText(id);
        texts.push_back(term.empty() ? "" : os->wd("publish", term));
    }
    listbox->setItems(texts);
    listbox->setItemHeight(os->gp(90));
    listbox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawDesign(c, index, r, selected);
    };
    listbox->onClick = [this](plat::Object*) { doClick(listbox); };
    charBox->onMeasureItem = [](TcomboBox&, int) { return os->gp(45); };
    charBox->onDrawItem = [this](TcomboBox&, plat::Canvas& c, int index, const plat::Rect& r, bool) {
        drawCharacter(c, index, r);
    };
    charBox->onClick = [this](TObject*) { doClick(charBox); };
}

TnorthPage::~TnorthPage() = default;

// Lists the characters of a font that can be seen. The tiny bitmap only provides a canvas for
// measuring; codes up to 32 are skipped, as are characters for which no ink box is found.
std::vector<char32_t> TnorthPage::drawnCharacters(const std::string& fontname) {
    plat::Bitmap bm(4, 4);
    plat::Canvas canvas(bm);
    canvas.setFontName(fontname);
    canvas.setFontSize(kMeasurePoints);
    fontman->CharactersInFont(canvas);
    std::vector<char32_t> found;
    for (const std::int32_t ch : fontman->charsInFont)
        if (ch > 32 && canvas.textInkBox(0, 0, utf8(static_cast<char32_t>(ch)))) found.push_back(static_cast<char32_t>(ch));
    return found;
}

void TnorthPage::setSelected(TpageItem* item) {
    rules_.reset();
    // An item without a north counts as no selection.
    fselected = item && item->north ? item : nullptr;
    if (!fselected) return;
    rules_ = std::make_unique<TnorthRules>(*item->north);
    const Tnorth& n = *item->north;
    colBut->setColourI(n.colour);
    colBut1->setColourI(n.colour1);
    colBut2->setColourI(n.colour2);
    fontPick->setfontname(n.fontname);
    symbolfontPick->setfontname(n.symbolFont);
    // The list must be filled before show(), which selects a row in it by index.
    refreshCharList();
    show();
}

void TnorthPage::refreshCharList() {
    rules_->setCharacters(drawnCharacters(rules_->north().symbolFont));
    std::vector<std::string> items;
    // Filled from the rules' own list, so a row number in the box means the same character in
    // chooseCharacter() and drawCharacter().
    for (char32_t ch : rules_->characters()) items.push_back(utf8(ch));
    charBox->setItems(items);
}

void TnorthPage::show() {
    const TnorthRules& r = *rules_;
    const std::pair<TcolourButton*, const TpageControl*> colours[] = {
        {colBut, &r.colBut}, {colBut1, &r.colBut1}, {colBut2, &r.colBut2}};
    for (const auto& [c, state] : colours) c->setEnabled(state->enabled);
    boldbox->setchecked(r.boldbox.ticked);
    boldbox->setEnabled(r.boldbox.enabled);
    italicbox->setchecked(r.italicbox.ticked);
    italicbox->setEnabled(r.italicbox.enabled);
    fontPick->setEnabled(r.fontPick.enabled);
    symbolfontPick->setEnabled(r.symbolfontPick.enabled);
    charBox->setEnabled(r.charBox.enabled);
    charBox->setItemIndex(r.charBox.index);
    // Set only when the rules hold another row than the list, so a click they accepted is not set
    // again.
    if (listbox->itemIndex() != r.listbox.index) listbox->setItemIndex(r.listbox.index);
    // The samples use the current colours and fonts, so they need repainting even when the row
    // stays the same.
    listbox->invalidate();
    charBox->invalidate();
    invalidate();
}

// Asks for the picture file of a design that needs one. The result is empty both for a design
// without file types and when the user cancels.
std::string TnorthPage::pickPicture(int design) {
    const TnorthRules::TpictureFile file = TnorthRules::pictureFile(design);
    if (file.types.empty()) return "";
    // The picker is shared, so its types, default type and caption are set again before each use.
    TFilePickerPlus& picker = sharedFileLinks();
    bSet types;
    for (int type : file.types) types.set(type);
    picker.setF(types);
    picker.setDef(file.defaultType);
    picker.setCaption(os->wd("styles", file.title));
    return picker.open("") ? picker.filename() : "";
}

void TnorthPage::doClick(TObject* sender) {
    if (!rules_) return;
    TnorthRules& r = *rules_;
    if (sender == listbox) {
        const int index = listbox->itemIndex();
        const auto& ids = TnorthRules::designIds();
        // The index is checked before it is used; with no row chosen, chooseDesign() still gets
        // the index, along with an empty file name.
        const std::string file = index >= 0 && index < static_cast<int>(ids.size()) ? pickPicture(ids[index]) : "";
        r.chooseDesign(index, file);
    } else if (sender == colBut) r.setColour(0, colBut->colourI());
    else if (sender == colBut1) r.setColour(1, colBut1->colourI());
    else if (sender == colBut2) r.setColour(2, colBut2->colourI());
    else if (sender == fontPick) r.setFont(fontPick->fontname());
    else if (sender == symbolfontPick) {
        r.setSymbolFont(symbolfontPick->fontname());
        // The characters depend on the symbol font, so the list is measured again before show()
        // sets its index.
        refreshCharList();
    } else if (sender == boldbox) r.setBold(boldbox->checked());
    else if (sender == italicbox) r.setItalic(italicbox->checked());
    else if (sender == charBox) r.chooseCharacter(charBox->itemIndex());
    show();
}

// Draws one row of the design list: number, text and a live sample of the selected north in that
// design.
void TnorthPage::drawDesign(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    canvas.setBrushColour(selected ? Tos::FadeColour(0xFFFFFF, kLightBlue, 30) : 0xFFFFFF);
    canvas.fillRect(rect);
    interfaceText(canvas, kSilver);
    canvas.textOut(rect.left + os->gp(4), rect.top + os->gp(1), std::to_string(index + 1));
    const std::string text = listbox->item(index);
    if (!text.empty()) {
        canvas.setFontColour(0);
        canvas.textOut(rect.left + os->gp(20), rect.top + os->gp(1), text);
    }
    // interfaceText left the brush clear; the sample starts with a solid one.
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    const auto& ids = TnorthRules::designIds();
    if (!fselected || index < 0 || index >= static_cast<int>(ids.size())) return;
    // This is the item's own north, not a copy, so the sample has its real colours and fonts. Only
    // northType is swapped for the drawing.
    Tnorth& north = *fselected->north;
    const int saved = north.northType, id = ids[index];
    const int inset = os->gp(id >= Tnorth::symbolDesign ? 16 : 4);
    const int state = canvas.saveState();
    // Keeps the sample from spilling into neighbouring rows; restoreState() below lifts the clip.
    canvas.intersectClipRect(rect);
    north.northType = id;
    TnorthDraw().Draw(north, canvas, {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset},
                      os->getppmm());
    // Without this, merely painting the list would change the item's design.
    north.northType = saved;
    canvas.restoreState(state);
}

// Draws one row of the character box: the character in a square on the left and its code at the
// lower right.
void TnorthPage::drawCharacter(plat::Canvas& canvas, int index, const plat::Rect& rect) {
    if (!rules_) return;
    canvas.setBrushColour(charBox->getEnabled() ? 0xFFFFFF : kLightGrey);
    canvas.fillRect(rect);
    const auto& chars = rules_->characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return;
    // A margin of 2 pixels above and below: a row 45 pixels high gives a 41-pixel square.
    const int side = rect.height() - 4;
    const plat::Rect square{rect.left + 2, rect.top + 2, rect.left + 2 + side, rect.top + 2 + side};
    canvas.setPenColour(kSilver);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(square);
    const Tnorth& north = rules_->north();
    canvas.setFontColour(north.colour);
    fontman->drawCharInBox(canvas, chars[index], north.symbolFont, square);
    interfaceText(canvas, kSilver);
    // Must follow interfaceText, which sets the font name too.
    canvas.setFontName("Arial");
    // The code is shown in decimal, so the letter A reads 65.
    const std::string code = std::to_string(static_cast<std::uint32_t>(chars[index]));
    // The text ends 2 pixels from the right edge and 1 above the bottom: with bottom 100, ascent
    // 10 and descent 3 it starts at 86.
    canvas.textOut(rect.right - 2 - canvas.textWidth(code), rect.bottom - 1 - canvas.textMetrics().ascent - canvas.textMetrics().descent, code);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TnorthPage::Resize() {
    const int column = os->gp(280), x = os->gp(4);
    int widest = 0;
    for (TcolourButton* c : {colBut, colBut1, colBut2}) widest = std::max(widest, c->width());
    // The buttons share the width of the widest, at least gp(120) but no more than the column less
    // its margins.
    widest = std::min(std::max(widest, os->gp(120)), column - 2 * x);
    int y = os->gp(4);
    for (TcolourButton* c : {colBut, colBut1, colBut2}) {
        c->setBounds(x, y, widest, os->gp(20));
        y += os->gp(24);
    }
    // From here y is advanced inside each call, so the order of these lines sets the layout. If gp
    // returned its argument unchanged, the tops would be 92, 122, 140, 190 and 222.
    fontPick->setBounds(x, y += os->gp(16), column - 2 * x, os->gp(22));
    boldbox->setBounds(x, y += os->gp(30), column - 2 * x, os->gp(16));
    italicbox->setBounds(x, y += os->gp(18), column - 2 * x, os->gp(16));
    symbolfontPick->setBounds(os->gp(78), y += os->gp(50), column - os->gp(78) - x, os->gp(22));
    charBox->setBounds(os->gp(78), y += os->gp(32), os->gp(60), os->gp(60));
    // The list takes the space right of the column but keeps a minimum size, one row high, when
    // the page is very small.
    listbox->setBounds(column, x, std::max(os->gp(40), width() - column - x), std::max(os->gp(90), height() - 2 * x));
}

void TnorthPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    // The captions are painted by the page itself, placed relative to the controls, so they follow
    // the bounds set in Resize().
    fontman->CaptionT(canvas, fontPick, os->wd("publish", "Font"));
    fontman->CaptionT(canvas, symbolfontPick, os->wd("publish", "User-selected character and font"));
    fontman->CaptionL(canvas, symbolfontPick, os->wd("style", "font"));
    fontman->CaptionL(canvas, charBox, os->wd("style", "character"));
}
