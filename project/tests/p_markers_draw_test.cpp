/*
 * Draws two markers on a small in-memory bitmap and checks the result by reading pixels. The
 * fixture builds the bitmap, a canvas on it, a view that draws through that canvas, and the marker
 * list, in that order, and takes them down in reverse. The tests then draw the whole list or one
 * marker, look at the pixel under a marker's point, and count the pixels of each flag colour.
 */
#include "project/p_markers_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_markers.h"
#include "project_fixture.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_gob.h"

namespace {

// Colours hold red in the lowest byte and blue in the highest, so 0x0000FF is red and 0x00FFFF
// yellow.
constexpr int kWhite = 0xFFFFFF, kYellowDot = 0x00FFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// A white 300 x 300 pixel view, one world unit a pixel, centred on (150, 150).
class MarkerDrawTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        screen = plat::Bitmap(300, 300);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        viewPtr = std::make_unique<Tview>();  // after the services it reads
        Tview& view = *viewPtr;
        view.canvas = canvas.get();
        view.box = {0, 0, 300, 300};
        view.centrex = view.centrey = 150;
        // One unit a pixel and a centre of (150, 150) put both markers well inside the 300 pixel
        // view.
        view.setmp(1.0);
        view.setppmm(4);
        list = std::make_unique<Tmarkers>();  // its date column's default needs the services
        Tmarkers& markers = *list;
        markers.add(100, 100, 25000);
        markers.getItem(0)->setcol(Tmarkers::colourColumn, "red");
        markers.add(200, 200, 25000);
        markers.getItem(1)->setcol(Tmarkers::colourColumn, "blue");
        markers.getItem(1)->setCaption("Camp");
    }
    void TearDown() override {
        list.reset();
        // The view holds a bare pointer to the canvas, so it goes first. The renderer is freed
        // before the base class takes down the services.
        viewPtr.reset();
        canvas.reset();
        freeRenderMan();
        ProjectTest::TearDown();
    }
    int count(int colour) const {
        int n = 0;
        // Only exact matches count, so pixels blended at an edge are left out.
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) n += screen.pixel(x, y) == colour;
        return n;
    }
    // The pixel of a world point.
    int at(double x, double y) const {
        std::int32_t xi = 0, yi = 0;
        viewPtr->screenXY(x, y, xi, yi);
        return screen.pixel(xi, yi);
    }
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
    std::unique_ptr<Tview> viewPtr;
    std::unique_ptr<Tmarkers> list;
};

TEST_F(MarkerDrawTest, EveryMarkerFliesItsColourWithItsDotAtItsPoint) {
    drawMarkers(*list, *viewPtr);
    EXPECT_EQ(at(100, 100), kYellowDot);
    EXPECT_EQ(at(200, 200), kYellowDot);
    // The limit is loose on purpose of shape: it asks for a visible flag, not for an exact
    // outline.
    EXPECT_GT(count(kRed), 20) << "the numbered marker's flag";
    EXPECT_GT(count(kBlue), 20) << "the captioned marker's flag";
}

TEST_F(MarkerDrawTest, OneMarkerIsDrawnAloneAndAnIndexOutsideDrawsNothing) {
    // The list has markers 0 and 1, so 2 is just past the end. All 90000 pixels must still be
    // white.
    drawMarker(*list, *viewPtr, 2);
    drawMarker(*list, *viewPtr, -1);
    EXPECT_EQ(count(kWhite), 300 * 300);
    drawMarker(*list, *viewPtr, 1);
    EXPECT_EQ(at(200, 200), kYellowDot);
    // The other marker's point stays untouched, and no red appears anywhere.
    EXPECT_EQ(at(100, 100), kWhite);
    EXPECT_EQ(count(kRed), 0);
    EXPECT_GT(count(kBlue), 20);
}

}  // namespace
