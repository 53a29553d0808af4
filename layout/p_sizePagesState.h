#pragma once
// The states of the two size pages over millimetres shown in the paper unit: the custom
// paper's width and height (TpagePageState, behind "Custom page size") and an item's
// "Size and position" tab (TsizePageState): its edges, size, centring and, for a legend,
// the automatic height with its maximum.
//
// Rules:
// - A length shows as units->PaperDim(mm / 1000); a typed text that is a finite number n
//   stores 1000 × units->ToMetric(n, paper unit) millimetres, any other text nothing.
// - The item's lengths are stored as typed, zero and negative included; the custom paper
//   keeps only sizes above 0.
// - Centring disables the matching edge's edit and keeps the edge.
// - A legend's maximum is ticked when its height is automatic and the maximum above 0;
//   ticking or unticking it writes nothing: it only enables the maximum's edit or the height's.
#include <string>

class TpageItem;

// The length in the paper unit, without the unit's symbol.
std::string paperText(double mm);
// The typed text as millimetres; false for a text that is no finite number.
bool paperTyped(const std::string& text, double& mm);

class TpagePageState {
public:
    // The width (which 0) or height (1) typed; true when it was taken.
    bool typed(int which, const std::string& text);

    double widthmm = 0, heightmm = 0;
};

class TsizePageState {
public:
    enum Field { left, top, width, height, fixedMax, fieldCount };

    // Fills the state from the item (kept, not owned).
    void select(TpageItem* value);
    TpageItem* selected() const { return item_; }
    std::string text(Field f) const;
    bool enabled(Field f) const;
    // The three legend controls are shown.
    bool isLegend() const;
    // The typed text of an edit; true when it was stored.
    bool typed(Field f, const std::string& text);
    void tickCentredH(bool value);
    void tickCentredV(bool value);
    void tickAuto(bool value);
    void tickMax(bool value);
    // "Set maximum height" can be ticked: a legend's height is automatic.
    bool maxEnabled() const { return isLegend() && autoHeight; }

    bool centredH = false, centredV = false, autoHeight = false, maxTicked = false;

private:
    double* field(Field f) const;
    TpageItem* item_ = nullptr;
};
