// The hatch, dot and fill data pages and the fill tabs' states.
#include "style_ui/p_fillTabsState.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_propEdit.h"

namespace {

// Reads the fill of the current style for the pages to show and sends each change out as one text
// property through the TpropEdit, so the style object is never altered here directly. Values are
// looked up afresh on each read, except the overlay list, which is built in setsd and keeps its
// indices until the next setsd. The type and hatch lists are built once from the style manager's
// names, so a chosen row maps straight back to the keyword written. Setters that can be refused
// check the style, index or text before anything is written.
constexpr int kEmpty = 0, kSolid = 1, kSymbols = 9, kDots = 10;

// Both ends are included, so (2, 8) gives seven items with row 0 holding code 2. Rows and codes
// therefore differ in the hatch list, which is why selections go through indexOfCode.
std::vector<TcodeItem> fillItems(int first, int last) {
    std::vector<TcodeItem> items;
    for (int code = first; code <= last; ++code) items.push_back({code, styleman->FillName(code)});
    return items;
}

std::string wholeNumber(double position) { return std::to_string(static_cast<int>(std::lround(position))); }

// The finite test is needed because infinity also passes the comparison with 0.
bool aboveZero(const std::string& text) {
    double value = 0;
    return os->StrToDouble(text, value) && value > 0 && std::isfinite(value);
}

std::string lineOf(const Tstylerec& rec, const std::string& key) { return Tos::ReadS(&rec.a, key, ""); }

// The overlay a record draws: its own "fill.second fill", else its nearest "based on"
// ancestor's; empty for none.
std::string overlayOf(Tstylesetrec& ssr, int index) {
    // Records the styles already visited, so a "based on" loop ends the walk instead of running
    // forever. The index test comes first, so -1 never enters the set.
    std::set<int> seen;
    while (index >= 0 && seen.insert(index).second) {
        const Tstylerec& rec = *ssr.getrec(index);
        // Tests for the key itself, not its value: a style's own entry ends the search even when
        // blank, and an ancestor's overlay is then not used.
        if (Tos::IndexOfKey(&rec.a, "fill.second fill") >= 0) return lineOf(rec, "fill.second fill");
        const std::string basedOn = lineOf(rec, "based on");
        index = isStyleNumber(basedOn) ? ssr.IndexOf(styleNumberOf(basedOn)) : -1;
    }
    return "";
}

// Whether the overlay chain from the style at index reaches the style uid.
bool overlayLeadsTo(Tstylesetrec& ssr, int index, const std::string& uid) {
    // The starting style counts as visited, so a chain that circles back to it without meeting uid
    // ends with false. For example, with uid 5, a chain 7 to 9 to 5 gives true, while 7 to 9 to 7
    // gives false.
    std::set<int> seen{index};
    std::string next = overlayOf(ssr, index);
    while (isStyleNumber(next)) {
        if (next == uid) return true;
        const int at = ssr.IndexOf(styleNumberOf(next));
        if (at < 0 || !seen.insert(at).second) return false;
        next = overlayOf(ssr, at);
    }
    return false;
}

}  // namespace

// The reference points into the style or the manager, so fetch it again after a write rather than
// keeping it.
const TFillData& fillOf(const Tstyledef* sd) { return sd && sd->Fill ? *sd->Fill : styleman->defFill(); }

// --- hatch ---

ThatchState::ThatchState(TpropEdit& ed) : ed(ed), fkinds(fillItems(2, 8)) {}

bool ThatchState::both() const { return fsd && fsd->Fill && fsd->Fill->hassecondhatch; }

int ThatchState::selected() const {
    if (!fsd || !fsd->Fill) return 0;
    return indexOfCode(fkinds, fsd->Fill->filltype);
}

void ThatchState::setBoth(bool value) { ed.setProperty("fill.has second hatch", yesNo(value)); }

void ThatchState::chooseKind(int index) {
    if (index < 0 || index >= static_cast<int>(fkinds.size())) return;
    ed.setProperty("fill.type", fkinds[static_cast<std::size_t>(index)].keyword);
}

// --- dots ---

namespace {

const char* dotSuffix(TdotValue which) {
    switch (which) {
        case TdotValue::size: return ".dot size";
        case TdotValue::spacing: return ".dot spacing";
        case TdotValue::sizeRandomness: return ".dot size randomness";
        case TdotValue::spaceRandomness: return ".dot space randomness";
    }
    return "";
}

double dotValue(const TFillData& f, TdotValue which) {
    switch (which) {
        case TdotValue::size: return f.dotsize;
        case TdotValue::spacing: return f.dotspacing;
        case TdotValue::sizeRandomness: return f.dotsizerandomness;
        case TdotValue::spaceRandomness: return f.dotspacerandomness;
    }
    return 0;
}

bool isLength(TdotValue which) { return which == TdotValue::size || which == TdotValue::spacing; }

}  // namespace

std::string TdotState::lengthText(TdotValue which) const { return lengthShown(dotValue(fillOf(fsd), which)); }

// Clamping before rounding keeps the result within 0 to 100: 150 shows as 100 and 37.5 as 38. NaN
// would pass through the clamp, hence the separate finite test.
int TdotState::sliderValue(TdotValue which) const {
    const double v = dotValue(fillOf(fsd), which);
    return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, 0.0, 100.0))) : 0;
}

// The text is tested as typed, and only then converted by ToMetric. The slider values are refused
// here, just as setSlider ignores the two lengths, so neither kind can be written in the other's
// format.
bool TdotState::setLength(TdotValue which, const std::string& text) {
    if (!fsd || !isLength(which) || !aboveZero(text)) return false;
    ed.setProperty(std::string("fill") + dotSuffix(which), styleman->ToMetric(text));
    return true;
}

void TdotState::setSlider(TdotValue which, double position) {
    if (fsd && !isLength(which)) ed.setProperty(std::string("fill") + dotSuffix(which), wholeNumber(position));
}

void TdotState::setColour(const std::string& colourText) {
    if (fsd) ed.setProperty("fill.dot colour", colourText);
}

// --- fill data ---

TfillDataState::TfillDataState(TpropEdit& ed) : ed(ed), ftypes(fillItems(kEmpty, kDots)) {}

// The style must be stored first, because fillOverlays reads it.
void TfillDataState::setsd(Tstyledef* sd) {
    fsd = sd;
    fillOverlays();
}

int TfillDataState::selected() const { return indexOfCode(ftypes, fill().filltype); }

std::string TfillDataState::edgeWidthText() const { return lengthShown(fill().edgewidth); }

TfillControls TfillDataState::controls() const {
    TfillControls c;
    // Without a fill part the page acts as for a solid fill with no edge: colour and opacity
    // enabled, edge controls disabled.
    const int t = fsd && fsd->Fill ? fsd->Fill->filltype : kSolid;
    const double w = fsd && fsd->Fill ? fsd->Fill->edgewidth : 0;
    c.colour = c.opacity = t != kEmpty;
    c.colourCaption = t == kSolid ? "Fill colour" : "Background colour";
    c.edgeColour = c.edgeOpacity = c.edgeOut = w > 0;
    // A graded edge needs both a band and a fill that isn't empty. Type 0 with edge width 2
    // enables the edge colour, opacity and out controls but not this one; type 1 with the same
    // width enables all four.
    c.edgeGraded = w > 0 && c.opacity;
    return c;
}

void TfillDataState::fillOverlays() {
    // "none" is put in before the early return, so row 0 exists even without a style or style set.
    foverlays.assign(1, ToverlayEntry{"none", nullptr});
    if (!fsd || !fsd->ssr) return;
    Tstylesetrec& ssr = *fsd->ssr;
    TStringList allowed;
    styleman->getAllowableBasedOn(ssr, fsd->uid, allowed);
    std::vector<ToverlayEntry> rows;
    for (int i = 0; i < allowed.count(); ++i) {
        auto* rec = reinterpret_cast<Tstylerec*>(allowed.object(i));
        const int at = ssr.IndexOf(styleNumberOf(allowed[i]));
        // Choosing such a style would close a ring of overlays. The check follows overlays
        // inherited through "based on" as well as a style's own.
        if (at >= 0 && overlayLeadsTo(ssr, at, fsd->uid)) continue;
        rows.push_back({allowed[i], rec});
    }
    // Only the candidates are sorted, and as text; "none" is added ahead of them separately
    // because overlaySelected and chooseOverlay both treat row 0 as no overlay.
    std::sort(rows.begin(), rows.end(), [](const ToverlayEntry& a, const ToverlayEntry& b) { return a.text < b.text; });
    foverlays.insert(foverlays.end(), rows.begin(), rows.end());
}

int TfillDataState::overlaySelected() const {
    if (!fsd || !fsd->Fill || fsd->Fill->secondfill.empty()) return 0;
    // Starts at 1 so that stored text is never compared with the "none" row.
    for (std::size_t i = 1; i < foverlays.size(); ++i)
        if (foverlays[i].text == fsd->Fill->secondfill) return static_cast<int>(i);
    return 0;
}

void TfillDataState::write(const std::string& suffix, const std::string& value) {
    if (fsd) ed.setProperty("fill" + suffix, value);
}

void TfillDataState::chooseType(int index) {
    if (!fsd || index < 0 || index >= static_cast<int>(ftypes.size())) return;
    write(".type", ftypes[static_cast<std::size_t>(index)].keyword);
    // Fired after the write, so a listener that refreshes the page runs once the new type has been
    // passed on.
    if (onTypeChange) onTypeChange();
}

bool TfillDataState::setEdgeWidth(const std::string& text) {
    std::string mms;
    if (!fsd || !typedLength(text, mms)) return false;
    write(".edge width", mms);
    return true;
}

void TfillDataState::setFlag(const std::string& suffix, bool value) { write(suffix, yesNo(value)); }
void TfillDataState::setOpacity(const std::string& suffix, double position) { write(suffix, wholeNumber(position)); }
void TfillDataState::setColour(const std::string& suffix, const std::string& colourText) { write(suffix, colourText); }

void TfillDataState::chooseOverlay(int index) {
    if (index < 0 || index >= static_cast<int>(foverlays.size())) return;
    // Row 0 writes a blank value, never the word "none", which is only a label.
    write(".second fill", index == 0 ? std::string() : foverlays[static_cast<std::size_t>(index)].text);
}

// --- the fill tabs ---

const std::vector<TfillTab>& TfillTabsState::tabs() {
    static const std::vector<TfillTab> rows{
        {"Type", TfillPage::type}, {"Hatch", TfillPage::hatch}, {"Symbol", TfillPage::symbol}, {"Dot", TfillPage::dot}};
    return rows;
}

bool TfillTabsState::serves(const Tstyledef* sd) { return sd && sd->obType == 6; }

bool TfillTabsState::grayed(const Tstyledef* sd, TfillPage page) {
    // Answered before the style is looked at, so the type page stays available when there is no
    // style or fill part.
    if (page == TfillPage::type) return false;
    if (!sd || !sd->Fill) return true;
    const int t = sd->Fill->filltype;
    switch (page) {
        case TfillPage::hatch: return !styleman->isHatchFill(t);
        case TfillPage::symbol: return t != kSymbols;
        case TfillPage::dot: return t != kDots;
        default: return false;
    }
}
