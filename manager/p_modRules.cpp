/*
 * Turns a modifier record into editable texts, colours and list choices, and back again. setType
 * must run first: it binds the layer or live layer, picks the slot and rebuilds the source and
 * range lists that later calls index. setMod then loads a record into the state, clicks and source
 * picks change it, and getMod writes it out, with the ticked box deciding which fields are
 * written. The free functions at the end work straight on the records, giving the page its summary
 * lines and hide-edge flag.
 */
#include "manager/p_modRules.h"

#include <algorithm>
#include <limits>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_modRec.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRangeType = 14;

// The editor's defaults by page: fixed, maximum, minimum.
struct TsizeDefaults {
    const char *fixed, *max, *min;
};
constexpr TsizeDefaults kLineSizes{"0.2", "0.5", "0.2"}, kOtherSizes{"3.0", "5.0", "2.0"};

// Records hold millimetres while the units object is given metres: 0.2 mm goes in as 0.0002, and
// paperMM multiplies by 1000 on the way back.
std::string paperText(double mm) { return units->PaperDim(mm / 1000); }
double paperMM(const std::string& text) { return units->PaperValue(text) * 1000; }
std::string dataText(double v) { return os->DoubleToString(v, 4); }

}  // namespace

// A type other than 2 or 1 falls to base 0, so type 6 gives 0 or 1, and type 1 with the size
// button gives 4 + 1 = 5.
int modSlot(int objType, bool sizeButton) {
    const int base = objType == 2 ? 2 : objType == 1 ? 4 : 0;
    return base + (sizeButton ? 1 : 0);
}

TstyleLink* TmodEditState::link() const {
    if (flay) return flay->styleLink.get();
    return flive ? flive->styleLink.get() : nullptr;
}

// The link keeps ownership. getMod(nullptr) replaces the record in this slot, so a pointer taken
// here must not be used after that call.
TmodRec* TmodEditState::slotMod() const {
    TstyleLink* sk = link();
    return sk ? sk->fmods[static_cast<std::size_t>(index_)].get() : nullptr;
}

void TmodEditState::setType(Tlayer* layer, Tlivelayer* live, int objType, bool size) {
    flay = layer;
    // At most one of the two stays bound, the layer winning, so later code may test either one
    // first.
    flive = layer ? nullptr : live;
    ftype = objType;
    asSize = size;
    index_ = modSlot(objType, size);
    const TsizeDefaults& d = objType == 2 ? kLineSizes : kOtherSizes;
    fixedText = d.fixed;
    maxSizeText = d.max;
    minSizeText = d.min;
    // The caption must stay item 0: sourceIndexOf returns 0 for it without searching, and also for
    // a source that is no longer listed.
    sources = {{os->wd("general", "default caption"), TmodRec::captionSource}};
    // A layer of several drawings lists no columns, though setFromData still reads captions from
    // its first drawing.
    const TgobArray* g = flive ? flive : flay && flay->getcount() == 1 ? flay->drawingOf(0) : nullptr;
    if (const Tcolumns* cols = g ? g->columns() : nullptr)
        for (int i = 0; i < cols->count(); ++i) sources.push_back({cols->getName(i), TmodRec::columnSource});
    for (const std::string& f : externalFieldNames(flay ? flay->externalData : flive ? flive->externalData : nullptr))
        sources.push_back({f, TmodRec::externalSource});
    ranges.clear();
    rangeRecords.clear();
    const TstyleLink* sk = link();
    Tstylesetrec* ssr = flay ? flay->fssr : flive ? flive->getSSR() : sk ? sk->ssr : nullptr;
    rangeSet = ssr;
    // For the size editor both lists stay empty, which disables the range box below. Name and
    // record are pushed together so that one index serves both lists.
    if (ssr && !asSize)
        for (int i = 0; i < ssr->getcount(); ++i)
            if (Tstylerec* rec = ssr->getrec(i); rec && rec->obType == kRangeType) {
                ranges.push_back(Tos::ReadS(&rec->a, "name", rec->uid));
                rangeRecords.push_back(rec);
            }
    rangeBoxEnabled = !ranges.empty();
    // Starting on the default box matters to a setMod that follows: if click refuses the range box
    // there, this tick is what remains.
    click(TmodBox::def);
}

void TmodEditState::click(TmodBox box) {
    if (box == TmodBox::range && (asSize || !rangeBoxEnabled)) return;
    ticked = box;
}

int TmodEditState::sourceIndexOf(const TmodRec& mod) const {
    if (mod.datasource == TmodRec::captionSource) return 0;
    int found = 0;
    // Id and name must both match, because a column and an external field can share a name. Among
    // equal entries the last wins.
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i].id == mod.datasource && sources[i].text == mod.dataField) found = static_cast<int>(i);
    return found;
}

// Loads the limits as stored in the record and does not recompute them from the data, unlike
// pickSource. A null, unmodified or hide-edge record changes just the tick and leaves the other
// fields alone.
void TmodEditState::setMod(const TmodRec* mod) {
    if (!mod || mod->option == TmodRec::none || mod->option == TmodRec::hideEdgeOption) {
        click(TmodBox::def);
        return;
    }
    switch (mod->option) {
        case TmodRec::fixed:
            click(TmodBox::fixed);
            if (asSize) fixedText = paperText(mod->minsize);
            else fixedColour = mod->mincolour;
            break;
        case TmodRec::range:
            click(TmodBox::range);
            rangeSource = sourceIndexOf(*mod);
            // A range name that is not in the list leaves rangeIndex as it was.
            for (std::size_t i = 0; i < ranges.size(); ++i)
                if (ranges[i] == mod->frange) rangeIndex = static_cast<int>(i);
            break;
        case TmodRec::simple:
            click(TmodBox::data);
            dataSource = sourceIndexOf(*mod);
            if (asSize) {
                minSizeText = paperText(mod->minsize);
                maxSizeText = paperText(mod->maxsize);
            } else {
                minColour = mod->mincolour;
                maxColour = mod->maxcolour;
            }
            minText = dataText(mod->minData);
            maxText = dataText(mod->maxData);
            break;
        default: break;
    }
}

// Without a record, a new one is made in the slot and the former one there is freed; with no link
// bound the result is null. The default box still yields a record, with option none, not an empty
// slot.
TmodRec* TmodEditState::getMod(TmodRec* mod) {
    if (!mod) {
        TstyleLink* sk = link();
        if (!sk) return nullptr;
        auto& slot = sk->fmods[static_cast<std::size_t>(index_)];
        slot = std::make_unique<TmodRec>(sk, index_);
        mod = slot.get();
    }
    // A reused record keeps the values of fields not written below; the option tells which of them
    // apply.
    mod->option = TmodRec::none;
    // An index outside the list leaves the record's source as it was.
    const auto source = [&](int index) {
        if (index < 0 || index >= static_cast<int>(sources.size())) return;
        mod->datasource = sources[static_cast<std::size_t>(index)].id;
        mod->dataField = sources[static_cast<std::size_t>(index)].text;
    };
    switch (ticked) {
        case TmodBox::fixed:
            mod->option = TmodRec::fixed;
            if (asSize) {
                mod->minsize = paperMM(fixedText);
            } else {
                mod->mincolour = fixedColour;
                // The colour index is looked up from the name, so both must be written together or
                // they would disagree.
                mod->mincolI = styleman->colourFromName(fixedColour);
            }
            break;
        case TmodBox::range:
            mod->option = TmodRec::range;
            source(rangeSource);
            if (rangeIndex >= 0 && rangeIndex < static_cast<int>(ranges.size()))
                mod->setrange(ranges[static_cast<std::size_t>(rangeIndex)]);
            break;
        case TmodBox::data:
            mod->option = TmodRec::simple;
            source(dataSource);
            if (asSize) {
                mod->minsize = paperMM(minSizeText);
                mod->maxsize = paperMM(maxSizeText);
            } else {
                mod->mincolour = minColour;
                mod->mincolI = styleman->colourFromName(minColour);
                mod->maxcolour = maxColour;
                mod->maxcolI = styleman->colourFromName(maxColour);
            }
            mod->minData = os->StrToDouble(minText);
            mod->maxData = os->StrToDouble(maxText);
            break;
        default: break;
    }
    return mod;
}

void TmodEditState::pickSource(int index) {
    dataSource = index;
    setFromData();
}

void TmodEditState::setFromData() {
    if (dataSource < 0 || dataSource >= static_cast<int>(sources.size())) return;
    const TidItem& src = sources[static_cast<std::size_t>(dataSource)];
    TgobArray* g = flive ? flive : flay && flay->getcount() > 0 ? flay->drawingOf(0) : nullptr;
    // The bounds start crossed so that numbers pull them in: captions "3", "x" and "7.5" give 3
    // and 7.5, with "x" skipped.
    double lo = 2147483647, hi = -2147483647;
    if (src.id == TmodRec::externalSource) {
        const TdataLink* ext = flay ? flay->externalData : flive ? flive->externalData : nullptr;
        const std::vector<std::string> fields = externalFieldNames(ext);
        const auto it = std::find(fields.begin(), fields.end(), src.text);
        if (it == fields.end()) return;
        // The field is passed by its position in the name list, so the order of that list matters
        // here.
        ext->sc->getMinMax(static_cast<int>(it - fields.begin()), lo, hi);
    } else {
        if (!g) return;
        int col = -1;
        if (src.id == TmodRec::columnSource) {
            col = g->columns() ? g->columns()->indexOf(src.text) : -1;
            if (col < 0) return;
        }
        double v = 0;
        for (int i = 0; i < g->getcount(); ++i) {
            const Tgob& ob = *g->getItem(i);
            // For the caption source col is still -1, which selects the caption instead of a
            // column.
            if (!os->StrToDouble(col < 0 ? ob.caption() : ob.getcol(col), v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // An untouched lower bound means no number was read; without this the start values would
        // appear in the edits.
        if (lo == 2147483647) lo = hi = 0;
    }
    minText = dataText(lo);
    maxText = dataText(hi);
}

TColor sourceItemColour(int id, bool enabled) {
    // TColor holds blue in the high byte and red in the low one, so 0xFF0000 is blue.
    constexpr TColor kBlack = 0, kGreen = 0x008000, kBlue = 0xFF0000, kGrey = 0x808080;
    if (!enabled) return kGrey;
    return id == TmodRec::externalSource ? kBlue : id == TmodRec::columnSource ? kGreen : kBlack;
}

// Gives one line for an unmodified or fixed property and two for a range. A fixed size shows its
// value and unit, a fixed colour just the word.
std::vector<std::string> modSummary(const TmodRec* mod) {
    const auto wd = [](const char* group, const char* term) { return os->wd(group, term); };
    if (!mod || mod->option == TmodRec::none) return {wd("style", "not modified")};
    const std::string field = wd("data", "data field") + ": " + mod->dataField;
    switch (mod->option) {
        case TmodRec::fixed:
            return {wd("data", "fixed") + (mod->isSize() ? ": " + paperText(mod->minsize) + " " + units->PaperUnitStr() : "")};
        case TmodRec::range: return {field, wd("data", "pre-defined range") + ": " + mod->frange};
        case TmodRec::simple:
            return {field, wd("data", "simple range") + ": " + Tos::DoubleToStringUK(mod->minData, 2) + " -> " +
                               Tos::DoubleToStringUK(mod->maxData, 2)};
        default: return {wd("style", "not modified")};
    }
}

// Unticking frees the record, so an empty slot means the boundaries are drawn; ticking reuses a
// record already there.
void setHideEdge(TstyleLink& link, bool hide) {
    auto& slot = link.fmods[kHideEdgeSlot];
    if (!hide) {
        slot.reset();
        return;
    }
    if (!slot) slot = std::make_unique<TmodRec>(&link, kHideEdgeSlot);
    slot->option = TmodRec::hideEdgeOption;
    slot->hideEdge = true;
}

bool hidesEdge(const TstyleLink& link) {
    const TmodRec* mod = link.fmods[kHideEdgeSlot].get();
    return mod && mod->hideEdge;
}
