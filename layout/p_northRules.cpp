/*
 * Keeps the state of the arrow style controls in step with one Tnorth, which it refers to but does
 * not own. The constructor fills the controls from the arrow; after that the setters write each
 * choice straight into the arrow. A new symbol font leaves the character list as it was, so
 * setCharacters has to follow setSymbolFont before an index passed to chooseCharacter fits the new
 * font.
 */
#include "layout/p_northRules.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "furniture/i_North.h"

namespace {

constexpr int kText = Tnorth::symbolDesign, kBitmap = Tnorth::bitmapDesign, kMetafile = Tnorth::metafileDesign;
constexpr int kBmp = 3, kTif = 4, kJpg = 5, kEmf = 18, kWmf = 190;

}  // namespace

// A position in this list is the list box's index, and it parts from the design id after 12: entry
// 13 is kText, not design 13. Translate through the list in both directions.
const std::vector<int>& TnorthRules::designIds() {
    static const std::vector<int> ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kText, kBitmap, kMetafile};
    return ids;
}

std::string TnorthRules::designText(int id) {
    switch (id) {
        case kText: return "Text";
        case kBitmap: return "Bitmap";
        case kMetafile: return "Metafile";
        default: return "";
    }
}

TnorthRules::TpictureFile TnorthRules::pictureFile(int id) {
    if (id == kBitmap) return {{kBmp, kTif, kJpg}, kBmp, "Choose image for North point"};
    if (id == kMetafile) return {{kEmf, kWmf}, kEmf, "Choose metafile for North point"};
    return {};
}

TnorthRules::TnorthRules(Tnorth& north) : north_(north) { fill(); }

void TnorthRules::fill() {
    const auto& ids = designIds();
    // A northType that is not offered is not an error: it gives index -1, no entry chosen, and the
    // arrow keeps its design.
    const auto it = std::find(ids.begin(), ids.end(), north_.northType);
    listbox.index = it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    fontPick.text = north_.fontname;
    symbolfontPick.text = north_.symbolFont;
    boldbox.ticked = north_.bold;
    italicbox.ticked = north_.italic;
    updateButtons();
}

// Tests northType rather than the list index, so an arrow whose design is not listed still gets
// its states. Design 6 enables all three colours, design 7 only colBut and colBut1.
void TnorthRules::updateButtons() {
    const int d = north_.northType;
    colBut.enabled = true;
    colBut1.enabled = d >= 5 && d <= 12;
    colBut2.enabled = d == 6 || d == 8 || d == 10;
    boldbox.enabled = italicbox.enabled = d >= 0 && d <= kText;
    fontPick.enabled = d >= 0 && d < kText;
    symbolfontPick.enabled = charBox.enabled = d == kText;
}

void TnorthRules::chooseDesign(int index, const std::string& file) {
    const auto& ids = designIds();
    if (index < 0 || index >= static_cast<int>(ids.size())) return;
    listbox.index = index;
    const int id = ids[index];
    north_.northType = id;
    if (!file.empty() && !pictureFile(id).types.empty()) {
        // The old picture is swapped out before loading and swapped back if loadPicture fails, so
        // a bad file costs the arrow nothing. northType stays changed in either case.
        std::vector<std::uint8_t> kept;
        kept.swap(north_.picture);
        if (!north_.loadPicture(file)) kept.swap(north_.picture);
        else if (id == kMetafile && os->getFileType(file) == kWmf && !wmfReported_) {
            wmfReported_ = true;
            reportWarning(os->wd("layout", "Windows metafiles (wmf) cannot be drawn: choose an emf file"));
        }
    }
    updateButtons();
}

void TnorthRules::setColour(int which, TColor colour) {
    (which == 0 ? north_.colour : which == 1 ? north_.colour1 : north_.colour2) = colour;
}

void TnorthRules::setFont(const std::string& name) { fontPick.text = north_.fontname = name; }

void TnorthRules::setBold(bool ticked) { boldbox.ticked = north_.bold = ticked; }

void TnorthRules::setItalic(bool ticked) { italicbox.ticked = north_.italic = ticked; }

void TnorthRules::setSymbolFont(const std::string& name) { symbolfontPick.text = north_.symbolFont = name; }

void TnorthRules::setCharacters(std::vector<char32_t> chars) {
    chars_ = std::move(chars);
    const auto it = std::find(chars_.begin(), chars_.end(), static_cast<char32_t>(north_.ch()));
    // With characters 33, 35 and 40, an arrow holding 35 selects index 1, one holding 36 falls
    // back to index 0, and an empty list gives -1. Only the box changes here, not the arrow.
    charBox.index = chars_.empty() ? -1 : it == chars_.end() ? 0 : static_cast<int>(it - chars_.begin());
}

void TnorthRules::chooseCharacter(int index) {
    // Also turns away the -1 of an empty box, so chars_ is never indexed out of range.
    if (index < 0 || index >= static_cast<int>(chars_.size())) return;
    charBox.index = index;
    north_.setch(static_cast<int>(chars_[index]));
}
