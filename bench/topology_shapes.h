#pragma once
// The shapes the topology benchmarks overlay and build from, shared by the benchmark program
// and the side-by-side one.
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/i_base_records.h"

// A clockwise closed ring of n vertices round the centre, its radius waving freq times round.
inline Txyvalues wavyRing(double cx, double cy, double radius, int n, int freq) {
    Txyvalues xy;
    for (int k = n; k-- > 0;) {
        const double a = 2 * std::numbers::pi * k / n, r = radius * (1 + 0.05 * std::sin(freq * a));
        xy.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    xy.push_back(xy.front());
    return xy;
}

// A layer of cells x cells polygons from (x0, y0), each gap inside its square of side and
// clockwise, edgeVertices along each of its sides, bent a little between their ends.
inline std::vector<Txyvalues> cellLayer(double x0, double y0, int cells, int edgeVertices, double side, double gap) {
    std::vector<Txyvalues> layer;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const double x1 = x0 + i * side + gap, y1 = y0 + j * side + gap;
            const double x2 = x1 + side - 2 * gap, y2 = y1 + side - 2 * gap;
            const xyrec corners[] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
            Txyvalues ring;
            for (int s = 0; s < 4; ++s)
                for (int k = 0; k < edgeVertices; ++k) {
                    const double t = static_cast<double>(k) / edgeVertices, bend = k % 2 ? 0.3 : 0;
                    const xyrec& p = corners[s];
                    const xyrec& q = corners[s + 1];
                    ring.push_back({p.x + (q.x - p.x) * t + bend, p.y + (q.y - p.y) * t + bend});
                }
            ring.push_back(ring.front());
            layer.push_back(std::move(ring));
        }
    return layer;
}

// An edge of a coverage of cells of side cell from a to b: a chain of n points bent a little
// so that no vertex falls in line with its neighbours.
inline Txyvalues coverageEdge(const xyrec& a, const xyrec& b, int n, double cell) {
    Txyvalues xy;
    for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / (n - 1);
        const double bend = (k % 2 ? 0.5 : -0.5) * (k > 0 && k + 1 < n);
        xy.push_back({a.x + (b.x - a.x) * t - (b.y - a.y) / cell * bend, a.y + (b.y - a.y) * t + (b.x - a.x) / cell * bend});
    }
    return xy;
}

// Random walks of four points of step length from places over a square field of side field.
inline TpolyXyValues randomWalks(int count, double field, double step) {
    std::mt19937_64 rng(74);
    std::uniform_real_distribution<double> place(0, field), turn(0, 2 * std::numbers::pi);
    TpolyXyValues out;
    for (int c = 0; c < count; ++c) {
        Txyvalues xy{{place(rng), place(rng)}};
        for (int k = 0; k < 3; ++k) {
            const double a = turn(rng);
            xy.push_back({xy.back().x + step * std::sin(a), xy.back().y + step * std::cos(a)});
        }
        out.push_back(std::move(xy));
    }
    return out;
}
