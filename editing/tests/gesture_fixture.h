#pragma once
// Tests of the editing controller's gestures and overlays: a 400 x 300 view of one map unit a
// pixel, its centre at (200, 150), so that pixel (x, y) shows the map at (x, 300 - y); the
// controller edits a layer of squares and points placed in pixels, and mouse events go in
// as the map view sends them (world cursor first, then the call).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/input.h"

class GestureTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        view_ = std::make_unique<Tview>();
        view_->box = {0, 0, 400, 300};
        view_->centrex = 200;
        view_->centrey = 150;
        view_->setmp(1);
        ui = std::make_unique<TrgnUI>();
        ui->setView(view_.get());
        ui->g = &layer;
    }
    void TearDown() override {
        ui.reset();
        view_.reset();
        layer.clearObjects();
        FoundationTest::TearDown();
    }

    static xyrec world(int x, int y) { return {static_cast<double>(x), 300.0 - y}; }
    // A square polygon with its top left at pixel (left, top); its index.
    int addSquare(int left, int top, int side) {
        const int r = left + side, b = top + side;
        return layer.add(6, TpolyXyValues{{world(left, top), world(r, top), world(r, b), world(left, b), world(left, top)}});
    }
    int addLine(int x1, int y1, int x2, int y2) { return layer.add(2, TpolyXyValues{{world(x1, y1), world(x2, y2)}}); }

    // The world cursor of pixel (x, y) in the view, as the host sets it.
    void at(int x, int y) { view_->worldXY(view_->worldx, view_->worldy, x, y); }
    void press(int x, int y, plat::MouseButton b = plat::MouseButton::Left, plat::ShiftState s = 0) {
        at(x, y);
        ui->MouseDown(nullptr, b, s, x, y);
    }
    void moveTo(int x, int y, plat::ShiftState s = 0) {
        at(x, y);
        ui->MouseMove(nullptr, s, x, y);
    }
    bool release(int x, int y, plat::MouseButton b = plat::MouseButton::Left, plat::ShiftState s = 0) {
        at(x, y);
        return ui->MouseUp(nullptr, b, s, x, y);
    }
    void click(int x, int y, plat::MouseButton b = plat::MouseButton::Left, plat::ShiftState s = 0) {
        moveTo(x, y, s);
        press(x, y, b, s);
        release(x, y, b, s);
    }
    // A drag in steps of a few pixels, the button (right: ssRight) held during the moves.
    void drag(int x1, int y1, int x2, int y2, plat::MouseButton b = plat::MouseButton::Left, plat::ShiftState s = 0) {
        moveTo(x1, y1, s);
        press(x1, y1, b, s);
        const plat::ShiftState held = s | (b == plat::MouseButton::Right ? plat::ssRight : plat::ssLeft);
        for (int k = 1; k <= 4; ++k) moveTo(x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4, held);
        release(x2, y2, b, s);
    }

    // The objects in state 3, and the selection's objects, by index.
    std::vector<int> selectedStates() const {
        std::vector<int> out;
        for (int i = 0; i < layer.getcount(); ++i)
            if (layer.getItem(i)->state == 3) out.push_back(i);
        return out;
    }
    std::vector<int> listed() const {
        std::vector<int> out;
        for (const Tgob* g : ui->selection.a) out.push_back(layer.IndexOf(g));
        return out;
    }

    TgobArray layer;
    std::unique_ptr<Tview> view_;  // made once os is up
    std::unique_ptr<TrgnUI> ui;
};
