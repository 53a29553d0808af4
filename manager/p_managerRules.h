#pragma once
// The Project manager window's rules that need no widget (TmanagerRules): the page a
// showPage code opens and the window's width and left edge for a page.
//
// Rules:
// - Codes: 2 layers, 3 style set, 5 units, 6 gazetteers, 13 (and 1, which callers pass for
//   the live layer) the live-layer row of the layers page, 15 that row's "Actions" tab; any
//   other code keeps the page.
// - Colours fade channel by channel: percent 100 gives the colour toward which it fades.
// - The attribute table's tab (id 700) widens the window to the screen less 200 with its left
//   at most 180; every other tab gives width 640.
enum class TmanagerPage { keep, layers, styleSet, units, gazetteers, liveLayer, liveActions };

struct TwindowPlace {
    int left = 0, width = 0;
};

class TmanagerRules {
public:
    static constexpr int attributeTab = 700;
    static constexpr int width = 640, height = 500, bottomBand = 28;
    static TmanagerPage pageOf(int code);
    // The place for a tab id from the window's left edge and the screen's width (scaled
    // pixels: scaled is the interface's scaling of a size).
    static TwindowPlace placeFor(int tabId, int left, int screenWidth, int scaledWidth, int scaledLeftLimit);
    // A colour value faded by percent toward another.
    static int faded(int colour, int toward, int percent);
};
