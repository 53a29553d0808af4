#pragma once
// What the editing tests share: a controller over a seeded layer in an 800 x 600 view whose
// world point is its pixel with y turned up (world (x, 600 - y) at pixel (x, y), times the
// metres per pixel), the events it fires counted, and presses and releases at pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

// The square with its lower left corner at (x0, y0), closed, clockwise.
inline Txyvalues square(double x0, double y0, double size) {
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

inline double ringArea(const Txyvalues& xy) { return sharedToolbox().area(xy); }

class EditingTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        view = std::make_unique<Tview>();  // after the services object it reads
        view->box = {0, 0, 800, 600};
        setMetresPerPixel(1);
        ctl.g = &g;
        ctl.setView(view.get());
        ctl.onWantBackup = [this](TgobArray&) { ++backups; };
        ctl.onNeedRedraw = [this](TObject*) { ++redraws; };
        ctl.onNeedRedrawLiveLayer = [this](TObject*) { ++liveRedraws; };
        ctl.onNeedPaint = [this](TObject*) { ++paints; };
        ctl.onSelect = [this](TgobArray*) { ++selects; };
    }

    // The view keeps world (0, 0) at pixel (0, 600) for any metres per pixel.
    void setMetresPerPixel(double mp) {
        view->setmp(mp);
        view->centrex = 400 * mp;
        view->centrey = 300 * mp;
    }
    // The world and screen cursor at the pixel, as the host and a move leave them.
    void at(int x, int y) {
        view->worldXY(view->worldx, view->worldy, x, y);
        view->cursorx = x;
        view->cursory = y;
    }
    // The pixel of a world point.
    TPoint pixel(double x, double y) const {
        TPoint p;
        view->screenXY(x, y, p.x, p.y);
        return p;
    }
    void press(int x, int y, plat::MouseButton button = plat::MouseButton::Left, plat::ShiftState shift = 0) {
        at(x, y);
        ctl.MouseDown(nullptr, button, shift, x, y);
    }
    void pressAt(double wx, double wy, plat::MouseButton button = plat::MouseButton::Left,
                 plat::ShiftState shift = 0) {
        const TPoint p = pixel(wx, wy);
        at(p.x, p.y);
        view->worldx = wx;
        view->worldy = wy;
        ctl.MouseDown(nullptr, button, shift, p.x, p.y);
    }
    bool release(int x, int y, plat::MouseButton button = plat::MouseButton::Left, plat::ShiftState shift = 0) {
        at(x, y);
        return ctl.MouseUp(nullptr, button, shift, x, y);
    }
    // The hover hits a move leaves: edges and vertices within 3 pixels of the world point.
    void hoverAt(double wx, double wy) {
        const TPoint p = pixel(wx, wy);
        at(p.x, p.y);
        view->worldx = wx;
        view->worldy = wy;
        g.hitEdge(wx, wy, 3 * view->mp());
    }
    int addSquare(double x0, double y0, double size) { return g.add(6, square(x0, y0, size)); }

    std::unique_ptr<Tview> view;
    TgobArray g;
    TrgnUI ctl;
    int backups = 0, redraws = 0, liveRedraws = 0, paints = 0, selects = 0;
};
