#pragma once
// The data grid's tests: a services object, a shown form to put the grid on, a synthetic
// owner answering the grid's requests from a table of texts and states, and pixel counts of
// the grid's bitmap.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "data_ui/p_grid.h"
#include "foundation/i_File.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "platform/form.h"

class GridTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 900, 600);
        form->show();
    }
    void TearDown() override {
        form.reset();
        delete recent;  // the file buttons' recent files, made on first need
        recent = nullptr;
        finalizeEdit();
        FoundationTest::TearDown();
    }
    std::unique_ptr<plat::Form> form;
};

// Answers a grid's value requests: the value of (col, row) is cells(col, row), its state
// state(col, row); counts the requests.
struct TsyntheticOwner {
    std::function<std::string(int col, int row)> cells = [](int c, int r) {
        return std::to_string(c) + "," + std::to_string(r);
    };
    std::function<int(int col, int row)> state = [](int, int) { return 0; };
    int asked = 0, rowsAsked = 0;
    std::vector<std::string> edits;

    void attach(TQVgrid& g) {
        g.onNeedRow = [this](TObject*) { ++rowsAsked; };
        g.onNeedValue = [this, &g](TObject*) {
            ++asked;
            g.pendingValue = cells(g.pendingcol, g.pendingrow);
            const int s = state(g.pendingcol, g.pendingrow);
            g.pendingValid = s == 0;
            g.possibleLink = s == 2;
        };
        g.onEdited = [this, &g](TObject*) {
            edits.push_back(std::to_string(g.pendingcol) + "," + std::to_string(g.pendingrow) + "=" + g.pendingValue);
        };
    }
};

inline int red(int pixel) { return pixel & 0xFF; }
inline int green(int pixel) { return pixel >> 8 & 0xFF; }
inline int blue(int pixel) { return pixel >> 16 & 0xFF; }

// The pixels of the box that pass the test.
inline int countPixels(const plat::Bitmap& bm, const plat::Rect& box, const std::function<bool(int)>& test) {
    int n = 0;
    for (int y = std::max(0, box.top); y < std::min(bm.height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(bm.width(), box.right); ++x) n += test(bm.pixel(x, y)) ? 1 : 0;
    return n;
}

// The darkest red channel in the box: the ink of text drawn there.
inline int darkest(const plat::Bitmap& bm, const plat::Rect& box) {
    int least = 255;
    for (int y = std::max(0, box.top); y < std::min(bm.height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(bm.width(), box.right); ++x) least = std::min(least, red(bm.pixel(x, y)));
    return least;
}

inline bool bluish(int p) { return blue(p) > 150 && red(p) < 110 && green(p) < 110; }
inline bool greenish(int p) { return green(p) > 90 && red(p) < 80 && blue(p) < 80; }
inline bool maroonish(int p) { return red(p) > 90 && green(p) < 60 && blue(p) < 60; }
inline bool dark(int p) { return red(p) < 100 && green(p) < 100 && blue(p) < 100; }

// A left click on the control at (x, y), as the window system delivers one.
inline void clickAt(plat::Control& c, int x, int y, plat::MouseButton button = plat::MouseButton::Left) {
    plat::sendMouseMove(c, x, y);
    plat::sendMouseButton(c, button, true, x, y);
    plat::sendMouseButton(c, button, false, x, y);
    plat::Application::processEvents(0);
}
