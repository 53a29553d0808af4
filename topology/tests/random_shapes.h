#pragma once
// Random shapes for the tests that ask GEOS: a fixed-seed number source, jittered grids, noded
// line sets and clean coverages made of their cells, star-shaped polygons, and the records the
// checker scripts read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "topology/tests/topology_fixture.h"
#include "vector/i_Dra_layer.h"

class Draw {
public:
    explicit Draw(std::uint64_t seed) : rng(seed) {}
    double real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53; }
    int integer(int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return real(0, 1) < p; }

private:
    std::mt19937_64 rng;
};

// Grid vertices moved by up to a fifth of a cell, at a far-off origin now and then.
class Grid {
public:
    Grid(Draw& draw, int size) : size(size) {
        const double cell = draw.real(0.5, 500);
        const bool far = draw.chance(0.3);
        const double x0 = far ? draw.real(4e5, 5e5) : draw.real(-100, 100);
        const double y0 = far ? draw.real(5e6, 6e6) : draw.real(-100, 100);
        for (int i = 0; i <= size; ++i)
            for (int j = 0; j <= size; ++j)
                points.push_back({x0 + (i + draw.real(-0.2, 0.2)) * cell, y0 + (j + draw.real(-0.2, 0.2)) * cell});
    }
    const xyrec& at(int i, int j) const { return points[static_cast<std::size_t>(i * (size + 1) + j)]; }
    const int size;

private:
    Txyvalues points;
};

// The points from a to b with extra vertices between them, moved a little off the line.
inline Txyvalues edge(Draw& draw, const xyrec& a, const xyrec& b, int extra, double bend) {
    Txyvalues xy{a};
    for (int k = 1; k <= extra; ++k) {
        const double t = static_cast<double>(k) / (extra + 1);
        const double off = draw.real(-bend, bend);
        xy.push_back({a.x + (b.x - a.x) * t - (b.y - a.y) * off, a.y + (b.y - a.y) * t + (b.x - a.x) * off});
    }
    xy.push_back(b);
    return xy;
}

// Edges of a jittered grid as lines, some left out, some cells crossed by a diagonal, each
// line with up to two extra vertices, in random order and direction: noded, with dangles.
inline TpolyXyValues lineSet(Draw& draw) {
    const Grid grid(draw, draw.integer(2, 7));
    const double keep = draw.real(0.5, 0.95);
    TpolyXyValues lines;
    const auto add = [&](const xyrec& a, const xyrec& b) {
        Txyvalues xy = edge(draw, a, b, draw.integer(0, 2), 0.05);
        if (draw.chance(0.5)) xy = reversed(xy);
        lines.push_back(std::move(xy));
    };
    for (int i = 0; i <= grid.size; ++i)
        for (int j = 0; j <= grid.size; ++j) {
            if (i < grid.size && draw.chance(keep)) add(grid.at(i, j), grid.at(i + 1, j));
            if (j < grid.size && draw.chance(keep)) add(grid.at(i, j), grid.at(i, j + 1));
            if (i < grid.size && j < grid.size && draw.chance(0.2))
                draw.chance(0.5) ? add(grid.at(i, j), grid.at(i + 1, j + 1))
                                 : add(grid.at(i + 1, j), grid.at(i, j + 1));
        }
    std::shuffle(lines.begin(), lines.end(), std::mt19937(static_cast<unsigned>(draw.integer(0, 1 << 30))));
    return lines;
}

// The cells of a jittered grid, clockwise, each grid edge's extra vertices shared by both of
// its cells, each ring started at a random vertex; a cell is left out by the chance given.
inline std::vector<TpolyXyValues> coverage(Draw& draw, double leaveOut = 0.25) {
    const int size = draw.integer(2, 6);
    const Grid grid(draw, size);
    // The shared vertices of each grid edge, horizontal and vertical.
    std::vector<Txyvalues> across(static_cast<std::size_t>(size * (size + 1))), up(across.size());
    for (int i = 0; i < size; ++i)
        for (int j = 0; j <= size; ++j) {
            across[static_cast<std::size_t>(i * (size + 1) + j)] =
                edge(draw, grid.at(i, j), grid.at(i + 1, j), draw.integer(0, 3), 0.03);
            up[static_cast<std::size_t>(i * (size + 1) + j)] =
                edge(draw, grid.at(j, i), grid.at(j, i + 1), draw.integer(0, 3), 0.03);
        }
    std::vector<TpolyXyValues> cells;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            if (draw.chance(leaveOut)) continue;
            // Clockwise: up the left side, along the top, down the right, back along the bottom.
            Txyvalues ring = up[static_cast<std::size_t>(j * (size + 1) + i)];
            const auto append = [&ring](const Txyvalues& xy, bool backwards) {
                Txyvalues part = backwards ? reversed(xy) : xy;
                ring.insert(ring.end(), part.begin() + 1, part.end());
            };
            append(across[static_cast<std::size_t>(i * (size + 1) + j + 1)], false);
            append(up[static_cast<std::size_t>(j * (size + 1) + i + 1)], true);
            append(across[static_cast<std::size_t>(i * (size + 1) + j)], true);
            const std::size_t start = static_cast<std::size_t>(draw.integer(0, static_cast<int>(ring.size()) - 2));
            Txyvalues turned(ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end() - 1);
            turned.insert(turned.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start) + 1);
            cells.push_back({turned});
        }
    return cells;
}

// The cells of a jittered grid with straight sides, each cell with extra vertices of its own
// along them: neighbours' sides lie on each other without sharing those vertices.
inline std::vector<TpolyXyValues> unsharedCells(Draw& draw) {
    const int size = draw.integer(2, 5);
    const Grid grid(draw, size);
    std::vector<TpolyXyValues> cells;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            if (draw.chance(0.2)) continue;
            const xyrec corners[] = {grid.at(i, j), grid.at(i, j + 1), grid.at(i + 1, j + 1), grid.at(i + 1, j),
                                     grid.at(i, j)};
            Txyvalues ring{corners[0]};
            for (int side = 0; side < 4; ++side) {
                const Txyvalues xy = edge(draw, corners[side], corners[side + 1], draw.integer(0, 2), 0);
                ring.insert(ring.end(), xy.begin() + 1, xy.end());
            }
            cells.push_back({ring});
        }
    return cells;
}

// A star-shaped ring about the centre, clockwise and closed.
inline Txyvalues star(Draw& draw, double cx, double cy, double radius, double inner) {
    const int n = draw.integer(5, 30);
    Txyvalues xy;
    for (int k = n; k-- > 0;) {
        const double a = 2 * std::numbers::pi * (k + draw.real(0, 0.7)) / n, r = radius * draw.real(inner, 1);
        xy.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    xy.push_back(xy.front());
    return xy;
}

inline TpolyXyValues starPolygon(Draw& draw, double cx, double cy, double radius) {
    TpolyXyValues rings{star(draw, cx, cy, radius, 0.5)};
    if (draw.chance(0.3)) rings.push_back(reversed(star(draw, cx, cy, radius * 0.3, 0.6)));
    return rings;
}

inline std::string number(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

inline void writeChain(std::ostringstream& out, const char* name, const Txyvalues& xy) {
    out << name;
    for (const xyrec& p : xy) out << ' ' << number(p.x) << ' ' << number(p.y);
    out << '\n';
}

inline void writePolygon(std::ostringstream& out, TpolyXyView rings) {
    out << "polygon " << rings.size() << '\n';
    for (const Txyvalues& ring : rings) writeChain(out, "ring", ring);
}

inline void writeFaces(std::ostringstream& out, const TgobArray& faces) {
    out << "faces " << faces.getcount() << '\n';
    for (int i = 0; i < faces.getcount(); ++i) writePolygon(out, faces.getItem(i)->xy);
}

// Runs the checker script (shapely_topology.py unless named) over the cases written to the
// folder and expects "ok" for each of them.
inline void expectShapelyAgrees(const std::string& python, const std::string& cases, int count,
                                const std::filesystem::path& folder, const char* checker = "shapely_topology.py") {
    const std::filesystem::path input = folder / "cases.txt";
    writeFileBytes(input, cases);
    const std::filesystem::path script = std::filesystem::path(plat::testing::testDir()) / checker;
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output));
    std::istringstream lines(output);
    int k = 0;
    for (std::string line; std::getline(lines, line); ++k)
        EXPECT_EQ(line.substr(0, 3), "ok ") << "case " << k << ": " << line;
    EXPECT_EQ(k, count) << output.substr(0, 2000);
}
