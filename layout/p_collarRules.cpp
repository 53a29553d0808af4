/*
 * Keeps a collar's data and the state of the controls that edit it in step. The constructor fills
 * the controls from the data; after that a change goes through one of the setters, which write the
 * control and the data together. A change of type also works out again which controls are enabled.
 * The data object is held by reference, so it must outlive this one.
 */
#include "layout/p_collarRules.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "furniture/i_Collar.h"

const std::vector<std::string>& TcollarRules::typeNames() {
    static const std::vector<std::string> names{"No border",      "Single line", "Simple frame",
                                                "Numbered frame", "Full collar", "Full collar with lat/long"};
    return names;
}

// Both ranges include their ends: 98 and 201 pass, while 99, 200 and negative codes fail.
bool TcollarRules::projectedGrid(int projection) {
    return (projection >= 0 && projection <= 98) || (projection >= 201 && projection <= 599);
}

// A 300 by 200 bitmap gives a right edge of 520 and a bottom edge of 400. The right edge passes
// the bitmap's own only when the width is above 80.
plat::Rect TcollarRules::previewFrame(int width, int height) { return {40, 40, 2 * width - 80, 2 * height}; }

TcollarRules::TcollarRules(TcollarData& data, int projection) : data_(data), projection_(projection) { fill(); }

void TcollarRules::fill() {
    colBut.text = data_.colourstr;
    slider.index = data_.opacity;
    const int types = static_cast<int>(typeNames().size());
    // A type outside the list shows as no entry chosen (-1), while the data keeps its value.
    optionBox.index = data_.collarType >= 0 && data_.collarType < types ? data_.collarType : -1;
    // The data holds millimetres and the unit functions work in metres, hence the division here
    // and the factor 1000 in typeWidth.
    borderEdit.text = units->PaperDim(data_.OuterBordermm / 1000);
    innerEdit.text = units->PaperDim(data_.innermm / 1000);
    outerEdit.text = units->PaperDim(data_.outermm / 1000);
    trueBox.ticked = data_.withTrueNorth;
    updateButtons();
}

void TcollarRules::updateButtons() {
    const int type = data_.collarType;
    // Disabling a control leaves its value in the data, so it is still there when the type changes
    // back.
    colBut.enabled = outerEdit.enabled = type == 4 || type == 5;
    borderEdit.enabled = type > 0;
    innerEdit.enabled = type > 1;
    trueBox.enabled = type == 5 && projectedGrid(projection_);
}

void TcollarRules::chooseType(int type) {
    if (type < 0 || type >= static_cast<int>(typeNames().size())) return;  // a click beside the entries
    optionBox.index = data_.collarType = type;
    updateButtons();
}

void TcollarRules::setColour(const std::string& colour) { colBut.text = data_.colourstr = colour; }

void TcollarRules::setOpacity(int opacity) { slider.index = data_.opacity = opacity; }

void TcollarRules::typeWidth(TpageControl& edit, double& field, const std::string& text) {
    edit.text = text;
    // Text that is not a number stays in the control, while the field keeps the last number typed.
    if (os->IsNumeric(text)) field = units->PaperValue(text) * 1000;
}

void TcollarRules::typeBorder(const std::string& text) { typeWidth(borderEdit, data_.OuterBordermm, text); }
void TcollarRules::typeInner(const std::string& text) { typeWidth(innerEdit, data_.innermm, text); }
void TcollarRules::typeOuter(const std::string& text) { typeWidth(outerEdit, data_.outermm, text); }

void TcollarRules::setTrueNorth(bool ticked) { trueBox.ticked = data_.withTrueNorth = ticked; }

void TcollarRules::beforePreview() {
    // The flag is cleared in the data itself, so going back to type 5 does not bring the grid
    // back.
    if (data_.withLLgrid && data_.collarType != 5) data_.withLLgrid = false;
}
