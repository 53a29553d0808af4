/*
 * Answers the extract menu's questions from plain numbers: whether the mouse was dragged, which
 * rectangle that gives, and what a chosen code saves. The codes listed in extractItems are the
 * ones that extractFactor and the tests after it compare, so a new item may need its code added
 * there too.
 */
#include "app/m_extractRules.h"

#include <algorithm>
#include <cstdlib>

const std::vector<TviewExtractItem>& extractItems() {
    static const std::vector<TviewExtractItem> items{
        {1, "Save current view as image (screen resolution)", "Save extract as image (screen resolution)"},
        {3, "Save current view as image (screen resolution x 3)", "Save extract as image (screen resolution x 3)"},
        {2, "Save current view as image to the clipboard", "Save extract as image to the clipboard"},
        {11, "Save current view of live layer", "Save live layer extract"},
        {12, "Save current view of vector layers", "Save extract of vector layers"},
        {13, "Save current view of vector layers including live layer",
         "Save extract of vector layers including live layer"},
    };
    return items;
}

bool extractIsClick(int dx, int dy) { return std::abs(dx) <= 4 && std::abs(dy) <= 4; }

plat::Rect extractRect(bool click, int downx, int downy, int boxx, int boxy, int topWidth, int topHeight) {
    if (click) return {0, 0, topWidth, topHeight};
    // A drag from (300, 200) up to (100, 50) gives {100, 50, 300, 200}, the same as the drag back.
    return {std::min(downx, boxx), std::min(downy, boxy), std::max(downx, boxx), std::max(downy, boxy)};
}

int extractFactor(int code) { return code == 3 ? 3 : 1; }
bool extractIsImage(int code) { return code == 1 || code == 2 || code == 3; }
bool extractTakesLive(int code) { return code == 11 || code == 13; }
bool extractTakesLayers(int code) { return code == 12 || code == 13; }

TextractCalibration extractCalibration(double centrex, double centrey, int width, int height, double viewMp,
                                       int factor, double rotation) {
    TextractCalibration c;
    c.mp = viewMp / std::max(factor, 1);
    c.trailer = rotation == 0;
    // With viewMp 6 and factor 3, mp is 2; an image 900 pixels wide then starts 450 * 2 = 900
    // metres left of the centre, so width and height must be those of the enlarged image.
    c.x1 = centrex - width / 2.0 * c.mp;
    c.y2 = centrey + height / 2.0 * c.mp;
    return c;
}
