#pragma once
// What the rich-text editor (TRtfEdit, i_RtfEdit) decides without drawing: the size box's
// entries and how its typed text is read, the line spacing for a size, and the layout of its
// tools and boxes for a size of the control, the special-character panel open or closed.
//
// Rules:
// - the sizes are 5 to 16 and 18, 20, 24, 28, 32, 36, 48, 60, 72 and 96 points, shown as the
//   number and " pt"; the eighth (12) is chosen at the first layout;
// - of a typed size only digits, commas and points are read (a comma as the point), rounded
//   to the even whole number; sizes of 4 and less are not applied;
// - a size of p points has its lines exactly 20 p twips apart, a quarter of that (integer
//   division) before each paragraph and nothing after.
#include <functional>
#include <string>
#include <vector>

#include "platform/rect.h"

struct TRtfSpacing {
    int lineTwips = 0, beforeTwips = 0, afterTwips = 0;
    bool operator==(const TRtfSpacing&) const = default;
};

// The sizes a layout needs of the tools that size themselves, in pixels.
struct TRtfEditMeasures {
    int width = 0, height = 0;   // the control's client area
    int underlineWidth = 0;      // of the Underline check box
    int rowHeight = 0;           // of the font picker, size box and buttons
    int specialWidth = 0;        // of the special-character button
    int colourWidth = 0;         // of the colour button
    int importWidth = 0, exportWidth = 0;
};

// Where each tool goes.
struct TRtfEditBoxes {
    plat::Rect fontPick, special, sizeBox, colour;
    plat::Rect checks[3];   // Bold, Italic, Underline
    plat::Rect justify[3];  // left, centre, right
    plat::Rect editor, charPicker;
    bool charPickerShown = false;
    plat::Rect importButton, exportButton;
};

class TRtfEditState {
public:
    static constexpr int firstSize = 7;  // the entry chosen at the first layout: 12 pt

    static const std::vector<int>& sizes();
    static std::string sizeCaption(int points);
    // The size a typed text holds; 0 for none.
    static int sizeOfText(const std::string& text);
    static bool applies(int points) { return points > 4; }
    static TRtfSpacing spacingFor(int points);
    // The justification box under a point: 0 left, 1 centre, 2 right, -1 none.
    static int justifyAt(const TRtfEditBoxes& boxes, int x, int y);

    // The layout for the measures; distances are scaled by gp (the services' gp).
    TRtfEditBoxes layOut(const TRtfEditMeasures& m, const std::function<int(int)>& gp) const;
    // The hint of the special-character button (an interface text of group "publish").
    const char* specialHint() const { return panelOpen ? "Hide special characters" : "Show special characters"; }

    bool panelOpen = false;  // the special-character panel
};
