#pragma once
// The map box's "Collar" tab, widget-free (TcollarRules): the six collar types, what the
// controls show of a collar, what each change writes, which controls each type enables, and
// the frame the preview draws into.
//
// Rules:
// - Widths are shown in the paper unit; any number typed is stored in millimetres, 0 too.
// - Colour and collar width need types 4 or 5, the border width a type above 0, the grid
//   frame width a type above 1; true-north indicators need type 5 on a projected grid
//   (projection codes 0 to 98 and 201 to 599).
// - The lat/long grid is drawn only with type 5: the preview switches it off in the data
//   for any other type.
#include <string>
#include <vector>

#include "layout/p_pageControl.h"
#include "platform/rect.h"

class TcollarData;

class TcollarRules {
public:
    // The option list's entries (English terms of the group "publish"), by collar type.
    static const std::vector<std::string>& typeNames();
    // Whether a map in that projection can show true-north indicators.
    static bool projectedGrid(int projection);
    // The frame of the preview in a bitmap of that size: from (40, 40) past the right and
    // bottom edges, so only the collar's top-left corner shows.
    static plat::Rect previewFrame(int width, int height);

    // Fills the controls from the data (not owned); projection: the map's code.
    TcollarRules(TcollarData& data, int projection);

    void fill();
    void updateButtons();

    // A type outside 0 to 5 (no entry chosen) changes nothing.
    void chooseType(int type);
    void setColour(const std::string& colour);
    void setOpacity(int opacity);
    void typeBorder(const std::string& text);
    void typeInner(const std::string& text);
    void typeOuter(const std::string& text);
    void setTrueNorth(bool ticked);
    // Before each preview drawing.
    void beforePreview();

    TcollarData& data() const { return data_; }

    TpageControl optionBox, colBut, slider, borderEdit, innerEdit, outerEdit, trueBox;

private:
    void typeWidth(TpageControl& edit, double& field, const std::string& text);

    TcollarData& data_;
    int projection_;
};
