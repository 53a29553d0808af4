#pragma once
// The point layer the exchange benchmarks write and read: points on a grid of 1,000 columns,
// each with a caption, a text column "name" and a number column "height".
#include <string>

#include "vector/i_Dra_layer.h"

inline void makePoints(TgobArray& g, int count) {
    g.addColumn("name", "", 1);
    g.addColumn("height", "", 6);
    for (int i = 0; i < count; ++i) {
        Tgob& p = *g.getItem(g.addPoint(400000 + (i % 1000) * 10.5, 100000 + (i / 1000) * 10.25));
        p.setCaption("pt" + std::to_string(i));
        p.setcol(0, "name " + std::to_string(i % 977));
        p.setcol(1, std::to_string((i % 5000) * 0.5));
    }
    g.updateBounds();
}
