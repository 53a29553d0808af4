#pragma once
// The scale bar's "Style" tab, widget-free (TscaleBarRules): the designs it offers, what its
// controls show of the item's bar, what each change writes into the bar at once, and which
// controls each design and sizing mode enables. TscaleSample sets the bar up for one sample
// of the design list and puts it back afterwards.
//
// Rules:
// - The designs are listed 4, 0, 1, 2, 3; the colour is open for designs 2 and 3, the minor
//   scale for 0, 1 and 2; the step and unit lists only outside "automatic" sizing.
// - The font height is shown in the paper unit and taken only when it is at least 1 mm;
//   another text is ignored and the bar keeps its height.
// - A fixed step that is no entry of the step list shows "5"; the bar keeps its own step
//   until one is chosen.
// - A sample draws at the map's scale; in "automatic" sizing it leaves the bar's imposed
//   unit and fixed step at 0 (as every sample sets them), its design and minor scale as
//   they were.
#include <string>
#include <vector>

#include "layout/p_pageControl.h"

class Tscalebar;

class TscaleBarRules {
public:
    static const std::vector<int>& designIds();
    static const std::vector<int>& steps();
    // The unit codes of the unit list, in order.
    static const std::vector<int>& unitCodes();
    // The sizing modes as stored, by option index.
    static const std::vector<std::string>& sizingModes();

    // Fills the controls from the bar (not owned).
    explicit TscaleBarRules(Tscalebar& bar);

    void fill();
    void updateButtons();

    // Each writes at once; a choice out of its list changes nothing.
    void chooseDesign(int index);
    void setColour(const std::string& colour);
    void setMinorScale(bool ticked);
    void setNumericScale(bool ticked);
    void setFont(const std::string& name);
    void setBold(bool ticked);
    void setItalic(bool ticked);
    void typeHeight(const std::string& text);
    void chooseSizing(int index);
    void chooseStep(int index);
    void chooseUnit(int index);

    Tscalebar& bar() const { return bar_; }

    TpageControl listbox, colBut, boldbox, italicbox, minorBox, numericBox, fixedBox, sizeEdit, stepBox, unitsBox;
    std::string fontname;

private:
    Tscalebar& bar_;
};

// One sample of the design list, for as long as it lives: the bar in the entry's design at
// the map's scale.
class TscaleSample {
public:
    TscaleSample(Tscalebar& bar, int design, double mapScale);
    ~TscaleSample();
    TscaleSample(const TscaleSample&) = delete;
    TscaleSample& operator=(const TscaleSample&) = delete;

private:
    Tscalebar& bar_;
    int scaleType_;
    bool withMinorscale_;
};
