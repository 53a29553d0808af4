#pragma once
// The pixels a circle of a point leaves (TpointStamp), taken once from the canvas's own
// drawing and laid at each point straight into the pixels a canvas lends: what the circle
// covers takes its colour, what it partly covers is blended as the canvas blended it. A
// stamp holds for the pen and brush it was taken with; taking it again for others renews it.
// Patterned pens start their pattern where the canvas places it: they are not stamped.
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/pen.h"
#include "style/i_style_spans.h"

class TpointStamp {
public:
    // The circle the canvas's ellipse draws in the box (x - r, y - r, x + r, y + r), with the
    // canvas's pen and brush; taken again only when they changed. False, for a pen that is
    // not solid, when there is no stamp to lay.
    bool take(const plat::Canvas& canvas, int r);
    // Lays it round (x, y) on the lent pixels, inside their clip.
    void lay(const plat::Canvas::DirectPixels& pixels, int x, int y);

private:
    struct Tpixel {
        int dx, dy;
        std::uint32_t ink;      // what the circle adds: its colour times its cover
        std::uint8_t keep[3];   // how much of the pixel under it stays, of 255: red, green, blue
    };
    struct Tkey {
        plat::Pen pen;
        plat::BrushStyle brush = plat::BrushStyle::Clear;
        int brushColour = 0, hatchBackground = 0, r = -1;
        bool operator==(const Tkey&) const = default;
    };
    void layPixel(std::uint32_t* row, int x, const Tpixel& p) const;

    Tkey key_;
    std::vector<Tpixel> pixels_;
    TspanClip clip_;
};
