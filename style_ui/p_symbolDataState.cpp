// The symbol data editor's lists, selection, controls and writes.
#include "style_ui/p_symbolDataState.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"
#include "style_ui/p_propEdit.h"
#include "style_ui/p_propValues.h"

namespace {

// Turns one symbol part of a style, picked by its key prefix, into list entries and control
// values, and sends each change back as a property text. setsd fills both lists and then selects
// from them, so the two selection indexes mean something only against the lists they were found
// in. Reads look the part up afresh through stored and part, while writes leave through TpropEdit
// under the key prefix plus a suffix. A stored number is matched against custom symbols' global
// ids only from this value up.
constexpr std::uint32_t kFirstGlobalId = 100000;

bool isLabel(const std::string& key) { return key == "caption.symbol"; }

// A whole decimal number, as a symbol type naming a custom symbol is.
bool wholeNumber(const std::string& text, std::uint32_t& out) {
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow stoull; 9999999999
    // passes here and is refused by the range test below.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long long v = std::stoull(text);
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

TsymbolDataState::TsymbolDataState(TpropEdit& ed, std::string key) : ed(ed), fkey(std::move(key)) {
    // Only the type is set here; the other fields of a part that is not stored show TSymbolData's
    // own defaults.
    fallback.symbolType = isLabel(fkey) ? std::string("none") : styleman->SymbolName(styleman->defSymbolCode);
}

// A point style's symbol and the two line symbols are left out, so a missing one takes the "solid
// circle" branch of selectStored.
bool TsymbolDataState::madeWhenMissing() const {
    if (!fsd) return false;
    if (fkey == "fill.symbol" || fkey == "fill.symbol2") return fsd->Fill != nullptr;
    return isLabel(fkey) && fsd->cap != nullptr;
}

const TSymbolData* TsymbolDataState::stored() const {
    if (!fsd) return nullptr;
    if (fkey == "symbol") return fsd->Symbol.get();
    if (fkey == "line.symbol") return fsd->Line ? fsd->Line->symbol.get() : nullptr;
    if (fkey == "line.symbol2") return fsd->Line ? fsd->Line->symbol2.get() : nullptr;
    if (fkey == "fill.symbol") return fsd->Fill ? fsd->Fill->symbol.get() : nullptr;
    if (fkey == "fill.symbol2") return fsd->Fill ? fsd->Fill->symbol2.get() : nullptr;
    if (isLabel(fkey)) return fsd->cap ? fsd->cap->symbol.get() : nullptr;
    return nullptr;
}

// The reference leads into the live style or to the fallback member, so callers read it at once
// and ask again after a write.
const TSymbolData& TsymbolDataState::part() const {
    const TSymbolData* s = stored();
    return s ? *s : fallback;
}

void TsymbolDataState::setsd(Tstyledef* sd) {
    fsd = sd;
    if (!sd) {
        fssr = nullptr;
        fentries.clear();
        fbitmaps.clear();
        fsel = fbm = -1;
        return;
    }
    fssr = sd->ssr;
    fillLists();
    // Selecting compares texts and ids with the lists, so they must be filled first.
    selectStored();
}

void TsymbolDataState::fillLists() {
    fentries.clear();
    if (fssr) {
        TStringList customs;
        styleman->symbolMan().SymbolList(*fssr, customs);
        for (int i = 0; i < customs.count(); ++i)
            fentries.push_back({customs[i], reinterpret_cast<Tstylerec*>(customs.object(i))});
    }
    const TStringList& basics = styleman->symbolMan().basicSymbols;
    for (int i = 0; i < basics.count(); ++i) {
        const std::string& name = basics[i];
        if (isLabel(fkey) && static_cast<int>(basics.object(i)) == Tsymbol::kSplitCircle) continue;
        // A built-in name equal to a custom entry's text takes over that entry instead of adding a
        // second row. Dropping the record makes chooseType write the text rather than a global id.
        const int at = indexOfText(name);
        if (at >= 0)
            fentries[static_cast<std::size_t>(at)].rec = nullptr;
        else
            fentries.push_back({name, nullptr});
    }
    fillBitmaps();
}

void TsymbolDataState::fillBitmaps() {
    fbitmaps.clear();
    if (fssr) {
        TStringList names;
        styleman->symbolMan().BitmapList(*fssr, names);
        for (int i = 0; i < names.count(); ++i) fbitmaps.push_back(names[i]);
    }
    std::sort(fbitmaps.begin(), fbitmaps.end());
}

int TsymbolDataState::indexOfText(const std::string& text) const {
    for (std::size_t i = 0; i < fentries.size(); ++i)
        if (fentries[i].text == text) return static_cast<int>(i);
    return -1;
}

void TsymbolDataState::selectStored() {
    const TSymbolData* s = stored();
    if (!s && !madeWhenMissing()) {
        fsel = indexOfText("solid circle");
    } else {
        const TSymbolData& p = part();
        fsel = indexOfText(p.symbolType);
        std::uint32_t id = 0;
        // A stored "100007" that is no entry's text is sought among the records' global ids, and
        // the first match wins. A smaller number such as "12" can match by text only.
        if (fsel < 0 && wholeNumber(p.symbolType, id) && id >= kFirstGlobalId)
            for (std::size_t i = 0; i < fentries.size() && fsel < 0; ++i)
                if (fentries[i].rec && fentries[i].rec->globalUid == id) fsel = static_cast<int>(i);
        if (fsel < 0) fsel = indexOfText(isLabel(fkey) ? "solid circle" : "none");
    }
    if (fsel < 0 && !fentries.empty()) fsel = 0;
    const std::string& file = part().filename;
    const auto found = std::find(fbitmaps.begin(), fbitmaps.end(), file);
    fbm = !file.empty() && found != fbitmaps.end() ? static_cast<int>(found - fbitmaps.begin()) : -1;
}

std::string TsymbolDataState::sizeShown() const {
    return lengthShown(part().size);
}

std::string TsymbolDataState::fontShown() const {
    const std::string& f = part().fontname;
    return f.empty() ? std::string("Arial") : f;
}

bool TsymbolDataState::isBitmapEntry() const {
    // Decided by position, not by text: with 40 entries, index 38 is the bitmap row and 39 the
    // font row. fillLists must therefore keep the built-in symbols last and in order.
    return fentries.size() >= 2 && fsel == static_cast<int>(fentries.size()) - 2;
}

bool TsymbolDataState::isFontEntry() const { return !fentries.empty() && fsel == static_cast<int>(fentries.size()) - 1; }

std::string TsymbolDataState::fileButtonCaption() const {
    return bitmapListShown() ? "..or choose bitmap file" : "Choose bitmap file";
}

bool TsymbolDataState::colourEnabled() const {
    if (bitmapListShown())
        return fbm >= 0 && isMonochrome && isMonochrome(fbitmaps[static_cast<std::size_t>(fbm)]);
    return !(fsel >= 0 && fentries[static_cast<std::size_t>(fsel)].text == "split circle");
}

void TsymbolDataState::write(const std::string& suffix, const std::string& value) { ed.setProperty(fkey + suffix, value); }

void TsymbolDataState::chooseType(int index) {
    if (index < 0 || index >= static_cast<int>(fentries.size())) return;
    fsel = index;
    const TsymbolEntry& e = fentries[static_cast<std::size_t>(index)];
    // A custom symbol whose global id is still 0 is written by its text, as a built-in is.
    write(".type", e.rec && e.rec->globalUid > 0 ? std::to_string(e.rec->globalUid) : e.text);
}

void TsymbolDataState::setColour(const std::string& colourText) { write(".colour", colourText); }

bool TsymbolDataState::setSize(const std::string& text) {
    std::string mms;
    if (!typedLength(text, mms)) return false;
    write(".size", mms);
    return true;
}

void TsymbolDataState::setFont(const std::string& name) { write(".font", name); }
void TsymbolDataState::setChar(const std::string& text) { write(".char", text); }
void TsymbolDataState::setFlag(const std::string& suffix, bool value) { write(suffix, yesNo(value)); }

void TsymbolDataState::chooseBitmap(int index) {
    // An index outside the list counts as no choice and writes an empty file name.
    fbm = index >= 0 && index < static_cast<int>(fbitmaps.size()) ? index : -1;
    write(".filename", fbm >= 0 ? fbitmaps[static_cast<std::size_t>(fbm)] : std::string());
}

void TsymbolDataState::bitmapAdded(const std::string& name) {
    write(".filename", name);
    // The list is read again and sorted, which can shift the other names, so the index is looked
    // up only afterwards.
    fillBitmaps();
    const auto found = std::find(fbitmaps.begin(), fbitmaps.end(), name);
    fbm = found != fbitmaps.end() ? static_cast<int>(found - fbitmaps.begin()) : -1;
}

void TsymbolDataState::bitmapRemoved() {
    fillBitmaps();
    // chooseBitmap writes as well as selects, so the style stops naming the removed bitmap.
    chooseBitmap(fbitmaps.empty() ? -1 : 0);
}
