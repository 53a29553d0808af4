#pragma once
// The editing benchmarks' scene: a widget-free services object for the whole run and the
// editing controller over a layer of 400 x 250 squares of 10 metres, in a 3840 x 2160 view
// of one metre a pixel.
#include <memory>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "vector/i_Dra_layer.h"

inline constexpr int kSquares = 100000;
inline constexpr int kSquareColumns = 400;

inline Txyvalues benchSquare(double x0, double y0, double size) {
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

struct SquaresScene {
    SquaresScene() {
        if (!os) os = new Tos("/tmp/editing-bench/bin/Quorvale4", Tos::widgetFree);
        view = std::make_unique<Tview>();
        view->box = {0, 0, 3840, 2160};
        view->setmp(1);
        view->centrex = 1920;
        view->centrey = 1080;
        g.reserveObjects(kSquares);
        addSquares(0);
        g.updateBounds();
        ui.g = &g;
        ui.setView(view.get());
    }
    // The squares from index `first` to the last, appended.
    void addSquares(int first) {
        for (int i = first; i < kSquares; ++i)
            g.add(6, benchSquare(10.0 * (i % kSquareColumns), 10.0 * (i / kSquareColumns), 10));
    }

    std::unique_ptr<Tview> view;
    TgobArray g;
    TrgnUI ui;
};
