#pragma once
// The preview box's saved view (TPreviewState) and the arithmetic of its zoom and scrolling,
// which draws nothing.
//
// Image units are the owner's; the zoom is canvas pixels per image unit. An axis whose
// zoomed total (image plus both margins) is wider than the canvas scrolls, its raw origin
// minus the scroll position; one that fits is centred and does not scroll. Every pixel
// figure is rounded to the nearest integer with halves to even; a figure that does not fit
// an integer (an extreme zoom) throws std::overflow_error, and the box then zooms to extent.
#include <optional>
#include <string>

#include "platform/rect.h"

struct TPreviewState {
    double zoom = 1;
    int imagewidth = 0, imageheight = 0;
    int hPosition = 0, vPosition = 0;
    int hPage = 0, vPage = 0;
    plat::Point origin;  // the raw origin
    bool trackscroll = true;
};

// The rounded value; throws std::overflow_error when it is not a finite 32-bit integer.
int pixelRound(double value);

// One axis after a change of image size, margin, zoom or canvas.
struct TaxisLayout {
    bool scrolls = false;
    int maximum = 0, page = 0;  // the bar's range: positions 0 .. maximum - page
    int position = 0;
    int origin = 0;  // the raw origin on this axis
};
TaxisLayout axisLayout(int image, int margin, double zoom, int canvas, int position);

// A line or page click on a bar whose positions run 0 .. range: a fortieth of the range
// for a line, a tenth for a page, at least 1, held inside the range.
int steppedPosition(int position, int range, bool page, bool down);

// The zoom that fits the totals into the canvas; with plus 5 % to spare, and a result
// within 5 % of actual size made exactly 1. None for an empty total or canvas.
std::optional<double> fitZoom(int canvasWidth, int canvasHeight, int totalWidth, int totalHeight, bool plus);

// The zoom onto a w × h rectangle dragged on the canvas, leaving it about 83 % of the
// canvas; none for a rectangle without width and height.
std::optional<double> boxZoom(int w, int h, int canvasWidth, int canvasHeight, double zoom);

// The zoom-percent readout: "150%".
std::string percentText(double zoom);

// A drag with the left button has moved the picture beyond 3 pixels across or 4 down.
bool dragHasPanned(int dx, int dy);
// A release this far from its press pans; a nearer one is a click.
bool releasePans(int dx, int dy);
