/*
 * Mediates between a scale bar and the controls that edit it. fill copies the bar into the
 * controls; each setter writes the bar and its control together, so neither needs a separate apply
 * step. A list choice travels as an index, which the static lists turn into the stored value and
 * indexOf turns back. The sample class shares the same bar: it overwrites fields for its lifetime
 * and restores the design and minor scale on destruction.
 */
#include "layout/p_scaleBarRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_units.h"
#include "furniture/i_scalebar.h"

namespace {

// Gives -1 for a value the list lacks, which inList later refuses as an index.
int indexOf(const std::vector<int>& list, int value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The sign is tested before the cast, since -1 cast to size_t would become a huge number.
bool inList(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

constexpr int kStepShownWhenAbsent = 1;  // "5"

}  // namespace

// A position in this list is the control's index, not the design: index 0 stands for design 4,
// index 1 for design 0. Reordering it changes what each index writes.
const std::vector<int>& TscaleBarRules::designIds() {
    static const std::vector<int> ids = {4, 0, 1, 2, 3};
    return ids;
}

const std::vector<int>& TscaleBarRules::steps() {
    static const std::vector<int> list = {1, 5, 10, 25, 50, 100, 250, 500, 1000, 2500};
    return list;
}

const std::vector<int>& TscaleBarRules::unitCodes() {
    static const std::vector<int> codes = {Tscalebar::metres, Tscalebar::kilometres, Tscalebar::feet, 62,
                                           Tscalebar::yards, Tscalebar::miles};
    return codes;
}

const std::vector<std::string>& TscaleBarRules::sizingModes() {
    static const std::vector<std::string> modes = {"automatic", "fixed size", "fixed step"};
    return modes;
}

TscaleBarRules::TscaleBarRules(Tscalebar& bar) : bar_(bar) { fill(); }

void TscaleBarRules::fill() {
    minorBox.ticked = bar_.withMinorscale;
    numericBox.ticked = bar_.showNumericScale;
    colBut.text = bar_.colour.getS();
    sizeEdit.text = units->PaperDim(bar_.fontsizeMM / 1000);
    boldbox.ticked = bar_.bold;
    italicbox.ticked = bar_.italic;
    fontname = bar_.fontname;
    listbox.index = indexOf(designIds(), bar_.scaleType);
    const auto& modes = sizingModes();
    // The search skips entry 0, so "automatic" and an unknown text both end at index 0, while
    // "fixed step" gives 2.
    const auto mode = std::find(modes.begin() + 1, modes.end(), bar_.sizingmode);
    fixedBox.index = mode == modes.end() ? 0 : static_cast<int>(mode - modes.begin());
    // The stored step is rounded before the lookup: 9.7 becomes 10 and shows index 2.
    stepBox.index = indexOf(steps(), static_cast<int>(std::lround(bar_.fixedstep)));
    if (stepBox.index < 0) stepBox.index = kStepShownWhenAbsent;
    unitsBox.index = indexOf(unitCodes(), bar_.imposedUnit);
    updateButtons();
}

// Reads the design from the bar but the sizing from fixedBox, so callers must set these before
// calling.
void TscaleBarRules::updateButtons() {
    stepBox.enabled = unitsBox.enabled = fixedBox.index > 0;
    const int design = bar_.scaleType;
    colBut.enabled = design == 2 || design == 3;
    minorBox.enabled = design == 0 || design == 1 || design == 2;
}

void TscaleBarRules::chooseDesign(int index) {
    if (!inList(designIds().size(), index)) return;
    listbox.index = index;
    bar_.scaleType = designIds()[index];
    updateButtons();
}

void TscaleBarRules::setColour(const std::string& colour) {
    bar_.colour.setS(colour);
    // Read back from the bar, so the button shows the colour as the bar reports it.
    colBut.text = bar_.colour.getS();
}

void TscaleBarRules::setMinorScale(bool ticked) { minorBox.ticked = bar_.withMinorscale = ticked; }

void TscaleBarRules::setNumericScale(bool ticked) { numericBox.ticked = bar_.showNumericScale = ticked; }

void TscaleBarRules::setFont(const std::string& name) { fontname = bar_.fontname = name; }

void TscaleBarRules::setBold(bool ticked) { boldbox.ticked = bar_.bold = ticked; }

void TscaleBarRules::setItalic(bool ticked) { italicbox.ticked = bar_.italic = ticked; }

void TscaleBarRules::typeHeight(const std::string& text) {
    // The typed text stays in the edit even when its height is refused below.
    sizeEdit.text = text;
    const double mm = units->PaperValue(text) * 1000;
    if (mm >= 1) bar_.fontsizeMM = mm;
}

void TscaleBarRules::chooseSizing(int index) {
    if (!inList(sizingModes().size(), index)) return;
    fixedBox.index = index;
    bar_.sizingmode = sizingModes()[index];
    updateButtons();
}

void TscaleBarRules::chooseStep(int index) {
    if (!inList(steps().size(), index)) return;
    stepBox.index = index;
    bar_.fixedstep = steps()[index];
}

void TscaleBarRules::chooseUnit(int index) {
    if (!inList(unitCodes().size(), index)) return;
    unitsBox.index = index;
    bar_.imposedUnit = unitCodes()[index];
}

// The initialisers save the design and minor scale before the body overwrites anything. The bar is
// held by reference and must outlive the sample.
TscaleSample::TscaleSample(Tscalebar& bar, int design, double mapScale)
    : bar_(bar), scaleType_(bar.scaleType), withMinorscale_(bar.withMinorscale) {
    bar.scaleType = design;
    // A map scale of zero or less leaves the bar's own scale in place.
    if (mapScale > 0) bar.scale = mapScale;
    if (bar.sizingmode == "automatic") {
        bar.imposedUnit = 0;
        bar.fixedstep = 0;
    }
}

TscaleSample::~TscaleSample() {
    bar_.withMinorscale = withMinorscale_;
    bar_.scaleType = scaleType_;
}
