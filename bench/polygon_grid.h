#pragma once
// The benchmarks' layer of many polygons: a grid of regular polygons (closed rings of
// `vertices` points, clockwise) over a width × height box, style 5, added to an array or
// written as a drawing.
#include <cmath>
#include <numbers>
#include <string>

#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

// The side of a grid cell; each polygon's radius is 0.4 of it.
inline double polygonGridCell(int polygons, double width, double height) {
    return width / std::ceil(std::sqrt(polygons * width / height));
}

inline void addPolygonGrid(TgobArray& g, int polygons, int vertices, double width, double height) {
    const double cell = polygonGridCell(polygons, width, height);
    const int columns = static_cast<int>(std::lround(width / cell));
    g.reserveObjects(polygons);
    for (int i = 0; i < polygons; ++i) {
        const double cx = (i % columns + 0.5) * cell, cy = (i / columns + 0.5) * cell;
        Txyvalues ring;
        for (int k = vertices - 1; k >= 0; --k) {
            const double a = 2 * std::numbers::pi * k / (vertices - 1);
            ring.push_back({cx + 0.4 * cell * std::cos(a), cy + 0.4 * cell * std::sin(a)});
        }
        ring.back() = ring.front();
        g.getItem(g.add(6, ring))->styleNumber = 5;
    }
}

inline void writePolygonGrid(const std::string& file, int polygons, int vertices, double width, double height) {
    TgobArray g;
    addPolygonGrid(g, polygons, vertices, width, height);
    TwriteDra().write(g, file);
}
