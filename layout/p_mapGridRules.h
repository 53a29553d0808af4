#pragma once
// The map box's "Grid" tab, widget-free (TmapGridRules): what its controls show of a
// collar's grid and lat/long grid, what each change writes into the collar data, and which
// controls are enabled.
//
// Rules:
// - Widths are shown in the paper unit and stored in millimetres only when above 0.
// - The grid spacing is stored as typed (no unit conversion) when above 0; the lat/long
//   spacing is typed in whole seconds above 0 and stored in degrees. Other texts are ignored.
// - Either "Automatic" box, ticked or unticked, sets its spacing to 0 and shows "0".
// - The lat/long group is open only for collar types 4 and 5, the grid font for 3 to 5.
#include <string>

#include "layout/p_pageControl.h"

class TcollarData;

class TmapGridRules {
public:
    // Fills the controls from the data (not owned).
    explicit TmapGridRules(TcollarData& data);

    void fill();
    void updateButtons();

    // Each writes at once and ends with updateButtons.
    void showGrid(bool ticked);
    void showLLgrid(bool ticked);
    void setGridColour(const std::string& colour);
    void setLLcolour(const std::string& colour);
    void autoGrid(bool ticked);
    void autoLL(bool ticked);
    void typeGridStep(const std::string& text);
    void typeLLstep(const std::string& text);
    void typeGridWidth(const std::string& text);
    void typeLLwidth(const std::string& text);
    void setFont(const TpageFont& font);

    TcollarData& data() const { return data_; }

    TpageControl gridBox, colBut, widedit, autoGridBox, gridedit;
    TpageControl llgridBox, LLcolBut, widLLedit, autoLLbox, lledit;
    TpageControl fe;
    TpageFont font;

private:
    TcollarData& data_;
};
