/*
 * Holds the state of the map box's grid controls and carries user changes straight into the
 * referenced collar data. fill() loads the controls from that data; afterwards each setter updates
 * what its control shows, stores the value if it is acceptable, and calls updateButtons(), which
 * works out the enabled flags afresh. Rejected typing stays in its edit, so text and data can
 * differ until a valid entry or the next fill().
 */
#include "layout/p_mapGridRules.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "furniture/i_Collar.h"

namespace {

// A typed paper length in millimetres; 0 when not a number.
double paperMM(const std::string& text) { return units->PaperValue(text) * 1000; }

}  // namespace

TmapGridRules::TmapGridRules(TcollarData& data) : data_(data) { fill(); }

void TmapGridRules::fill() {
    gridBox.ticked = data_.withgrid;
    llgridBox.ticked = data_.withLLgrid;
    colBut.text = data_.gridcolour;
    LLcolBut.text = data_.gridLLcolour;
    // PaperDim takes metres, the reverse of paperMM: a stored width of 0.2 mm goes in as 0.0002.
    widedit.text = units->PaperDim(data_.gridwidth / 1000);
    widLLedit.text = units->PaperDim(data_.gridLLwidth / 1000);
    gridedit.text = os->DoubleToStr(data_.gridstep, 2);
    autoGridBox.ticked = data_.gridstep == 0;
    // Rounding hides the error of the division in typeLLstep: 30 seconds is stored as about
    // 0.008333 degrees and shows as 30 again.
    lledit.text = std::to_string(std::lround(data_.gridLLstep * 3600));
    autoLLbox.ticked = data_.gridLLstep == 0;
    font = {data_.gridfontname, data_.gridfontsize, data_.gridbold, data_.griditalic, ""};
    updateButtons();
}

void TmapGridRules::updateButtons() {
    const int type = data_.collarType;
    autoGridBox.enabled = true;
    // Follows the tick, not the stored step, so unticking opens the edit while the step is still
    // 0.
    gridedit.enabled = !autoGridBox.ticked;
    widedit.enabled = gridBox.ticked;
    llgridBox.enabled = type == 4 || type == 5;
    LLcolBut.enabled = autoLLbox.enabled = llgridBox.enabled;
    lledit.enabled = llgridBox.enabled && !autoLLbox.ticked;
    widLLedit.enabled = llgridBox.enabled && llgridBox.ticked;
    fe.enabled = type >= 3 && type <= 5;
}

void TmapGridRules::showGrid(bool ticked) {
    gridBox.ticked = data_.withgrid = ticked;
    updateButtons();
}

void TmapGridRules::showLLgrid(bool ticked) {
    llgridBox.ticked = data_.withLLgrid = ticked;
    updateButtons();
}

void TmapGridRules::setGridColour(const std::string& colour) {
    colBut.text = data_.gridcolour = colour;
    updateButtons();
}

void TmapGridRules::setLLcolour(const std::string& colour) {
    LLcolBut.text = data_.gridLLcolour = colour;
    updateButtons();
}

// Unticking stores 0 as well, so a fill() before a spacing above 0 is typed ticks the box again.
void TmapGridRules::autoGrid(bool ticked) {
    autoGridBox.ticked = ticked;
    data_.gridstep = 0;
    gridedit.text = "0";
    updateButtons();
}

void TmapGridRules::autoLL(bool ticked) {
    autoLLbox.ticked = ticked;
    data_.gridLLstep = 0;
    lledit.text = "0";
    updateButtons();
}

void TmapGridRules::typeGridStep(const std::string& text) {
    gridedit.text = text;
    double step = 0;
    if (os->StrToDouble(text, step) && step > 0) data_.gridstep = step;
    updateButtons();
}

void TmapGridRules::typeLLstep(const std::string& text) {
    lledit.text = text;
    int seconds = 0;
    // Dividing by 3600.0 keeps the fraction: 1800 seconds gives 0.5, where an integer division
    // would give 0.
    if (os->StrToInt(text, seconds) && seconds > 0) data_.gridLLstep = seconds / 3600.0;
    updateButtons();
}

void TmapGridRules::typeGridWidth(const std::string& text) {
    widedit.text = text;
    if (const double mm = paperMM(text); mm > 0) data_.gridwidth = mm;
    updateButtons();
}

void TmapGridRules::typeLLwidth(const std::string& text) {
    widLLedit.text = text;
    if (const double mm = paperMM(text); mm > 0) data_.gridLLwidth = mm;
    updateButtons();
}

void TmapGridRules::setFont(const TpageFont& f) {
    font = f;
    data_.gridfontname = f.name;
    data_.gridbold = f.bold;
    data_.griditalic = f.italic;
    data_.gridfontsize = f.size;
    updateButtons();
}
