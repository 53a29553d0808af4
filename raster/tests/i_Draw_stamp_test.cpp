// Point stamps: circles laid from a stamp come out pixel for pixel as the canvas draws them,
// over any background, at the edges and inside a clip, for each solid pen and brush; a
// patterned pen gives no stamp.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Draw_stamp.h"
#include "raster/tests/raster_fixture.h"

namespace {

struct StampCase {
    const char* what;
    plat::Pen pen;
    plat::BrushStyle brush;
    bool clipped;
};

// A background of every colour, and the canvas on it.
struct Surface {
    Surface() : bm(40, 30) {
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) bm.setPixel(x, y, (x * 6) | (y * 8) << 8 | ((x + y) * 3) << 16);
        canvas = std::make_unique<plat::Canvas>(bm);
    }
    plat::Bitmap bm;
    std::unique_ptr<plat::Canvas> canvas;
};

class PointStampTest : public RasterTest {};

TEST_F(PointStampTest, StampsLayAsTheCanvasDrawsCircles) {
    const StampCase cases[] = {
        {"clear brush", plat::solidPen(0x102030), plat::BrushStyle::Clear, false},
        {"solid brush", plat::solidPen(0), plat::BrushStyle::Solid, false},
        {"no pen", plat::clearPen(), plat::BrushStyle::Solid, false},
        {"wide pen, clipped", plat::Pen{false, 3, 0xFF00, plat::PenStyle::Solid, {}}, plat::BrushStyle::Solid, true},
    };
    const std::vector<plat::Point> at = {{20, 15}, {0, 0}, {39, 29}, {2, 27}, {-3, 10}, {43, 12}};
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.what);
        Surface drawn, stamped;
        for (Surface* s : {&drawn, &stamped}) {
            s->canvas->setPen(c.pen);
            s->canvas->setBrushStyle(c.brush);
            s->canvas->setBrushColour(0xC0C0C0);
            if (c.clipped) s->canvas->intersectClipRect({5, 4, 30, 26});
        }
        TpointStamp stamp;
        for (const plat::Point& p : at) {
            drawn.canvas->ellipse({p.x - 4, p.y - 4, p.x + 4, p.y + 4});
            plat::Canvas::DirectPixels pixels;
            ASSERT_TRUE(stamped.canvas->directPixels(pixels));
            ASSERT_TRUE(stamp.take(*stamped.canvas, 4));
            stamp.lay(pixels, p.x, p.y);
        }
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) differing += drawn.canvas->pixel(x, y) != stamped.canvas->pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    Surface dotted;
    dotted.canvas->setPen(Tos::dottedpen(0xFF));
    EXPECT_FALSE(TpointStamp().take(*dotted.canvas, 4));
}

}  // namespace
