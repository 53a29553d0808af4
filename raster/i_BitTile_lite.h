#pragma once
// The image of a location map (TbitTile): a bitmap reader that knows where its image lies
// and draws the part of it a view shows. The decoded image is freed whenever the image
// falls outside the view, and the file is decoded again by the next draw that needs it.
#include <cstdint>
#include <string>

#include "foundation/i_base_bitmapread.h"

class Tview;

class TbitTile : public TBitmapRead {
public:
    // Reads the size from the header (GIF files from their decoded image) and the
    // calibration; without one the pixel box.
    explicit TbitTile(const std::string& filename);

    // Frees the decoded image; the file name stays.
    void clear();
    // The part of the image inside the view, stretched smoothly to its place; false, the
    // image freed, when none of it is inside.
    bool draw(Tview& view);

    bool fcalib = false;
    std::int32_t width = 0, height = 0;
    std::int32_t depth = 24;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1.0;
    std::int32_t ftype = 0;
};
