#pragma once
// The extract tool's decisions (tool 59): the pop-up's six items, whether a release was a
// click (the whole view) or a dragged rectangle, the rectangle put in order, the image's
// factor, and the calibration an extract image carries. Pure arithmetic and texts; the map
// view's extract menu (m_mapViewExtract.cpp) applies them.
//
// Rules:
// - A release within 4 pixels of the press on both axes is a click.
// - A dragged rectangle is the same whichever corner it was dragged from.
// - The calibration trailer goes only with an unturned view; the world file always.
#include <vector>

#include "platform/rect.h"

struct TviewExtractItem {
    int code;                  // 1, 3, 2 images; 11, 12, 13 drawings
    const char* afterClick;    // interface words of group "actions"
    const char* afterDrag;
};
// In the order the menu shows them.
const std::vector<TviewExtractItem>& extractItems();

bool extractIsClick(int dx, int dy);
// The whole top bitmap for a click, else the press point to the last corner, in order.
plat::Rect extractRect(bool click, int downx, int downy, int boxx, int boxy, int topWidth, int topHeight);
// 3 for the × 3 image, else 1.
int extractFactor(int code);
bool extractIsImage(int code);
// Codes 11 and 13 take the live layer, 12 and 13 the visible drawing layers.
bool extractTakesLive(int code);
bool extractTakesLayers(int code);

// The image's georeference: its centre and metres per pixel, and the trailer's corner.
struct TextractCalibration {
    double mp = 0;          // the map view's ÷ factor
    bool trailer = false;   // only for an unturned view
    double x1 = 0, y2 = 0;  // the image's top-left corner
};
TextractCalibration extractCalibration(double centrex, double centrey, int width, int height, double viewMp,
                                       int factor, double rotation);
