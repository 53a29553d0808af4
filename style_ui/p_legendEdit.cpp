/*
 * Edits one legend in place and keeps a list of entries beside its items. The two lists run in
 * step: entry i describes item i and holds a pointer to it, so adding, deleting or swapping has to
 * touch both. setLeg fills the entries and has to run again, directly or through reenter, once the
 * legend's items have been read anew, or the pointers are stale. The setters change the legend and
 * then call save, which writes the complete definition to the record and tells onChanged; a rename
 * writes a single line instead. The chosen index decides which controls are enabled and which item
 * the caption setters reach.
 */
#include "style_ui/p_legendEdit.h"

#include <cmath>
#include <utility>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"

// A "\r\n" pair counts as one break and a lone "\r" or "\n" as one each, so "a\r\nb" gives "a|b"
// and "a\n\nb" gives "a||b".
std::string toBar(const std::string& text) {
    std::string bar;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            bar += '|';
            // Steps over the "\n" of the pair, which would otherwise add a second bar.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            bar += text[i] == '\n' ? '|' : text[i];
        }
    }
    return bar;
}

// Breaks come back as "\n" alone, whatever form toBar was given.
std::string fromBar(const std::string& text) {
    std::string lines = text;
    for (char& c : lines)
        if (c == '|') c = '\n';
    return lines;
}

// The choice and the entries are dropped before the null check, so unbinding leaves no pointer
// into the former legend.
void TlegendEditState::setLeg(Tlegend* value) {
    fleg = value;
    fselected = -1;
    fentries.clear();
    if (!fleg) return;
    for (int i = 0; i < fleg->getcount(); ++i) fentries.push_back({fleg->getItem(i).uid, &fleg->getItem(i)});
}

// An index outside the entries, such as a list box's -1, means no choice.
void TlegendEditState::select(int index) {
    fselected = index >= 0 && index < static_cast<int>(fentries.size()) ? index : -1;
}

// setLeg clears the choice and resets the texts to the item numbers, so both are saved first and
// put back by position. That keeps "column break" on a break added here, whose item number is
// empty.
void TlegendEditState::reenter() {
    if (!fleg || fentries.empty()) return;
    const int was = fselected;
    std::vector<std::string> texts;
    for (const Tentry& e : fentries) texts.push_back(e.text);
    setLeg(fleg);
    for (std::size_t i = 0; i < fentries.size() && i < texts.size(); ++i) fentries[i].text = texts[i];
    select(was);
}

// With three entries, choosing the first allows down but not up, and choosing the last allows up
// but not down. Without a legend everything stays false.
TlegendEditControls TlegendEditState::controls() const {
    TlegendEditControls c;
    if (!fleg) return c;
    const int n = static_cast<int>(fentries.size());
    c.del = fselected >= 0;
    c.up = fselected > 0;
    c.down = fselected >= 0 && fselected < n - 1;
    // The index test has to come first, because -1 must not reach fentries.
    c.captions = fselected >= 0 && fentries[static_cast<std::size_t>(fselected)].item->obtype != TlegendItem::columnBreak;
    c.titleFont = !fleg->title.empty();
    c.colLines = fleg->columns > 1;
    return c;
}

// Gives null for an item with no number, such as a column break, and for a number the set does not
// hold.
Tstylerec* TlegendEditState::styleOf(const TlegendItem& item) const {
    if (!ssr || item.uid.empty()) return nullptr;
    const int at = ssr->list.indexOf(item.uid);
    return at >= 0 ? ssr->getrec(at) : nullptr;
}

// The item's own caption wins over the style's name. The captions flag also guarantees a legend
// and a valid index, so the entry can be read without further tests.
std::string TlegendEditState::captionText() const {
    if (!controls().captions) return {};
    const TlegendItem& item = *fentries[static_cast<std::size_t>(fselected)].item;
    if (!item.caption.empty()) return fromBar(item.caption);
    if (!styleOf(item)) return {};
    return ssr->getname(ssr->list.indexOf(item.uid));
}

std::string TlegendEditState::subCaptionText() const {
    if (!controls().captions) return {};
    const TlegendItem& item = *fentries[static_cast<std::size_t>(fselected)].item;
    if (!item.subCaption.empty()) return fromBar(item.subCaption);
    const Tstylerec* rec = styleOf(item);
    return rec ? fromBar(Tos::ReadS(&rec->a, "description", "")) : std::string();
}

// The legend keeps millimetres while the unit functions work in metres, hence the division here
// and the factor 1000 in typedMm.
std::string TlegendEditState::columnWidthText() const { return fleg ? units->PaperDim(fleg->columnWidth / 1000) : ""; }
std::string TlegendEditState::patchWidthText() const { return fleg ? units->PaperDim(fleg->patchwidth / 1000) : ""; }
std::string TlegendEditState::marginText() const { return fleg ? units->PaperDim(fleg->marginWidth / 1000) : ""; }

// --- changes ---

void TlegendEditState::save() {
    if (!fleg) return;
    // The record is written before onChanged fires, so a listener that reads the record finds the
    // new definition.
    if (sr) sr->a.setText(fleg->getDef());
    if (onChanged) onChanged(this);
}

void TlegendEditState::setName(const std::string& text) {
    // An unchanged name stops here, so setting the same text again neither writes nor notifies.
    if (!fleg || text == fleg->name) return;
    if (sr) Tos::WriteS(&sr->a, "name", text);
    fleg->name = text;
    if (onNameChanged) onNameChanged(text);
    if (onChanged) onChanged(this);
}

void TlegendEditState::setTitle(const std::string& text) {
    if (!fleg) return;
    fleg->title = text;
    save();
}

void TlegendEditState::setTitleCentre(bool value) {
    if (!fleg) return;
    fleg->titleCentre = value;
    save();
}

void TlegendEditState::setColumns(int index) {
    // The index is that of the combo box: 0 to 3 stand for 1 to 4 columns, and -1 for no selection
    // is ignored.
    if (!fleg || index < 0 || index > 3) return;
    fleg->columns = index + 1;
    save();
}

void TlegendEditState::setColLines(bool value) {
    if (!fleg) return;
    fleg->withColLines = value;
    save();
}

void TlegendEditState::setBackColour(int colour, int tint) {
    if (!fleg) return;
    fleg->backcolour = colour;
    fleg->backtint = tint;
    save();
}

void TlegendEditState::setItemFont(const TlegendFont& font) {
    if (!fleg) return;
    fleg->fontname = font.name;
    fleg->fontsize = font.size;
    fleg->bold = font.bold;
    fleg->italic = font.italic;
    fleg->fontcolour = font.colour;
    fleg->fonttint = font.tint;
    save();
}

void TlegendEditState::setTitleFont(const TlegendFont& font) {
    if (!fleg) return;
    fleg->titlefontname = font.name;
    fleg->titlefontsize = font.size;
    fleg->titlebold = font.bold;
    fleg->titleitalic = font.italic;
    fleg->titleFontColour = font.colour;
    fleg->titlefonttint = font.tint;
    save();
}

// StrToDouble merely tests that the text is a number; the value comes from PaperValue, which
// applies the paper unit. A result of 0.06 gives 60 mm. A true result also means a legend is
// bound, which the callers rely on.
bool TlegendEditState::typedMm(const std::string& text, double& mm) const {
    double v = 0;
    if (!fleg || !os->StrToDouble(text, v)) return false;
    mm = units->PaperValue(text) * 1000;
    return std::isfinite(mm);
}

bool TlegendEditState::setColumnWidth(const std::string& text) {
    double mm = 0;
    // Runs on each keystroke in the editor, so with millimetres as the unit, typing "60" ignores
    // the "6" and stores at "60".
    if (!typedMm(text, mm) || !(mm > 20)) return false;
    fleg->columnWidth = mm;
    save();
    return true;
}

bool TlegendEditState::setPatchWidth(const std::string& text) {
    double mm = 0;
    // With a column width of 60, the values 5 and 60 are refused and 5.1 is taken.
    if (!typedMm(text, mm) || !(mm > 5) || !(mm < fleg->columnWidth)) return false;
    fleg->patchwidth = mm;
    save();
    return true;
}

bool TlegendEditState::setMarginWidth(const std::string& text) {
    double mm = 0;
    if (!typedMm(text, mm) || !(mm > 0)) return false;
    fleg->marginWidth = mm;
    save();
    return true;
}

// The item goes to the end of both lists, so the existing indices and the choice stay valid.
void TlegendEditState::addItem(int obtype, const std::string& number) {
    if (!fleg || number.empty()) return;
    TlegendItem& item = fleg->getItem(fleg->add());
    item.uid = number;
    item.obtype = obtype;
    fentries.push_back({number, &item});
    save();
}

void TlegendEditState::addColumnBreak() {
    if (!fleg) return;
    TlegendItem& item = fleg->getItem(fleg->add());
    item.obtype = TlegendItem::columnBreak;
    fentries.push_back({"column break", &item});
    save();
}

void TlegendEditState::deleteItem() {
    if (!fleg || fselected < 0) return;
    const int at = fselected;
    // Cleared before save, so that a listener called from there sees no index for the deleted
    // entry.
    fselected = -1;
    fentries.erase(fentries.begin() + at);
    fleg->remove(at);
    save();
}

// Both indices must be valid; moveUp and moveDown make sure of it through controls. The pointers
// are fetched again for their positions instead of being swapped, and the choice follows the item:
// moving up from 2 swaps 2 with 1 and leaves 1 chosen.
void TlegendEditState::swapWith(int other) {
    const auto a = static_cast<std::size_t>(fselected), b = static_cast<std::size_t>(other);
    fleg->swap(fselected, other);
    std::swap(fentries[a].text, fentries[b].text);
    fentries[a].item = &fleg->getItem(fselected);
    fentries[b].item = &fleg->getItem(other);
    fselected = other;
    save();
}

void TlegendEditState::moveUp() {
    if (fleg && controls().up) swapWith(fselected - 1);
}

void TlegendEditState::moveDown() {
    if (fleg && controls().down) swapWith(fselected + 1);
}

// An empty text removes the item's own caption, and captionText then falls back to the style's
// name.
void TlegendEditState::setCaption(const std::string& text) {
    if (!controls().captions) return;
    fentries[static_cast<std::size_t>(fselected)].item->caption = toBar(text);
    save();
}

void TlegendEditState::setSubCaption(const std::string& text) {
    if (!controls().captions) return;
    fentries[static_cast<std::size_t>(fselected)].item->subCaption = toBar(text);
    save();
}
