#pragma once
// The main window's layout: where the tool column, the menu bar, the status bar, the layer
// column and the two views (map and page, one visible at a time) go in the client area, and
// the size in pixels of a page in millimetres. Pure arithmetic: the window places its panels
// from these rectangles.
//
// Rules: the tool column runs down the left edge; the menu bar and the status bar share the
// top row of the bar's height (the status bar takes what is right of the bar); the layer
// column stands right of the tool column below the bar; the views fill the rest. No size is
// below 0.
#include "platform/rect.h"

// What the layout depends on, in pixels.
struct TmainLayoutSizes {
    int clientWidth = 0, clientHeight = 0;
    int toolWidth = 0;               // the tool column's own width
    int barWidth = 0, barHeight = 0; // the menu bar's own width and its height
    int layerWidth = 0;              // the layer column's width
};

struct TmainLayout {
    plat::Rect tool, bar, status, layer, view;  // view: the map view and the page view
};

TmainLayout mainLayout(const TmainLayoutSizes& sizes);

// A rectangle from its left, top, width and height (negative sizes taken as 0).
plat::Rect boxOf(int left, int top, int width, int height);

// The pixels a page of widthMm × heightMm takes at ppmm pixels per millimetre, rounded.
plat::Rect pagePixels(double widthMm, double heightMm, double ppmm);
