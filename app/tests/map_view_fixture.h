/*
 * Builds a small map in memory and on disk, shows it in a map panel and lets tests act on it as a
 * user would. SetUp makes the project, the map with its styles and one drawing, fixes the view,
 * and then creates the form and the panel. Tests send mouse events through press, dragTo, release
 * and click, and read the result with top and countOf from the panel's top bitmap. The project's
 * furniture callback counts map draws and can make one fail.
 */
#pragma once
// The map view tests' fixture: a 400 x 300 map view on a form over one layer with a black
// square, driven through real input events and read back from its top bitmap.
#include "app/m_mapView.h"
#include "app/m_undoBackUp.h"
#include "editing/e_rgnUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "controls/i_Edit.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/application.h"
#include "platform/event_hooks.h"
#include "platform/process.h"
#include "platform/text_field.h"
#include "platform/timer.h"
#include "project/p_captions.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

// Colours are written blue, green, red from the high byte down, so kRed is 0x0000FF and kNavy is
// 0x800000.
constexpr int kWhite = 0xFFFFFF, kBlack = 0, kNavy = 0x800000, kRed = 0x0000FF, kYellow = 0x00FFFF;
constexpr int kHatchLines = 0xFFF0E1, kHatchBack = 0xFFFAF0;
// 0.7 * 255 = 178.5, rounded to 179, which is 0xB3 in each channel.
constexpr int kPale = 0xB3B3B3;  // black under white at 70 percent
constexpr int kWidth = 400, kHeight = 300, kMargin = 120;
using plat::MouseButton;

// A 400 x 300 map view on a form, margin 120, one world unit a pixel, centred on
// (1000, 1000), over one layer holding a black square from (950, 950) to (1050, 1050): on
// the screen from (150, 100) to (250, 200).
class MapViewTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        map->dragMargin = kMargin;
        loadStyles(*map->ssr);
        map->addLayer("", squareDrawing("square.dra"));
        Tview& v = *map->view;
        v.neatScale = false;
        v.setppmm(4);
        v.setmp(1);
        // World (1000, 1000) falls on pixel (200, 150). World y runs upwards: the square's top
        // edge at 1050 is on row 150 - 50 = 100, its left edge at 950 in column 200 - 50 = 150.
        v.centrex = v.centrey = 1000;
        project->onNeedFurniture = [this](TObject*) {
            // Counted before the throw, so a draw made to fail is counted too.
            ++mapDraws;
            if (failDraw) throw std::runtime_error("layer");
        };
        form = std::make_unique<TqvForm>();
        form->setBounds(0, 0, 500, 400);
        form->setVisible(true);
        view = new TMapPanel2(form.get());
        view->setBounds(0, 0, kWidth, kHeight);
        view->setMap(map.get());
    }
    void TearDown() override {
        // The panel goes first, while the form it sits on and the map it shows still exist.
        delete view;
        form.reset();
        map.reset();
        project.reset();
        freeRenderMan();
        FoundationTest::TearDown();
    }
    // Defines style 5, which the square uses: solid black without an outline, so no line widens
    // its edges.
    static void loadStyles(Tstylesetrec& set) {
        const std::string text =
            "[styles]\r\n5.type=polygon\r\n5.fill.type=solid\r\n5.fill.colour=0\r\n5.fill.opacity=100\r\n"
            "5.line.type=none\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
    }
    std::string squareDrawing(const std::string& name) const {
        TgobArray g;
        // The ring is closed by repeating its first point.
        Tgob& ob = *g.getItem(g.add(6, {{950, 950}, {950, 1050}, {1050, 1050}, {1050, 950}, {950, 950}}));
        ob.styleNumber = 5;
        const std::string file = (root / name).string();
        // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void.
        EXPECT_TRUE(TwriteDra().write(g, file));
        return file;
    }
    int top(int x, int y) const { return view->topbm.pixel(x, y); }
    // Pixels of the top bitmap's rectangle in the colour.
    int countOf(int colour, const plat::Rect& r) const {
        int n = 0;
        // Right and bottom are exclusive: the rectangle 150, 100, 250, 200 covers 100 * 100 =
        // 10000 pixels, exactly the square.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += top(x, y) == colour;
        return n;
    }
    void press(int x, int y, MouseButton b = MouseButton::Left, plat::ShiftState shift = 0) {
        plat::sendMouseButton(*view, b, true, x, y, shift);
    }
    // Moves with the left button held unless told otherwise; pass 0 for a plain move.
    void dragTo(int x, int y, plat::ShiftState shift = plat::ssLeft) { plat::sendMouseMove(*view, x, y, shift); }
    void release(int x, int y, MouseButton b = MouseButton::Left, plat::ShiftState shift = 0) {
        plat::sendMouseButton(*view, b, false, x, y, shift);
    }
    void click(int x, int y, MouseButton b = MouseButton::Left, plat::ShiftState shift = 0) {
        press(x, y, b, shift);
        release(x, y, b, shift);
    }
    Tview& mapView() const { return *map->view; }
    Tlivelayer& live() const { return *map->liveLayer; }

    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TqvForm> form;
    TMapPanel2* view = nullptr;  // the form's child
    int mapDraws = 0;
    bool failDraw = false;
};
