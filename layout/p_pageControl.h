#pragma once
// What a property page shows in one control (TpageControl): its text, tick, chosen entry and
// enabled state. The widget-free rules of a page keep one per control; the form copies them
// into its widgets after each fill and change, silently.
#include <string>

struct TpageControl {
    std::string text;
    bool ticked = false;
    bool enabled = true;
    bool visible = true;
    int index = -1;  // the chosen entry of a list; -1 for none
};

// A font as the pickers show it: the size is a character height in millimetres.
struct TpageFont {
    std::string name;
    double size = 0;
    bool bold = false, italic = false;
    std::string colour;
};
