// Cross-checks buffer zones against GEOS's buffers (through python3-shapely, shapely_buffer.py)
// at 4 degree arcs: single points, lines and star-shaped polygons outside, the same polygons
// inside, and clusters of points merged; then lines with a spike (a vertex where the line turns
// back by nearly 180 degrees) and dense clusters of dozens of points merged; one to three zones
// each; and layers of dozens of polygons apart, their zones kept apart or merged.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "topology/p_buffer.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

Txyvalues starRing(Draw& draw, double cx, double cy, double radius) {
    const int n = draw.integer(5, 16);
    Txyvalues xy;
    for (int k = n; k-- > 0;) {
        const double a = 2 * std::numbers::pi * (k + draw.real(0, 0.6)) / n, r = radius * draw.real(0.6, 1);
        xy.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    xy.push_back(xy.front());
    return xy;
}

Txyvalues polyline(Draw& draw, double cx, double cy, double size) {
    Txyvalues xy;
    const int n = draw.integer(2, 6);
    double x = cx, y = cy, heading = draw.real(0, 2 * std::numbers::pi);
    for (int k = 0; k < n; ++k) {
        xy.push_back({x, y});
        heading += draw.real(-1.2, 1.2);
        const double step = size * draw.real(0.3, 1);
        x += step * std::sin(heading), y += step * std::cos(heading);
    }
    return xy;
}

// A line that turns back on itself at one vertex by nearly 180 degrees, to either side.
Txyvalues spikyLine(Draw& draw, double cx, double cy, double size) {
    Txyvalues xy = polyline(draw, cx, cy, size);
    const xyrec& a = xy[xy.size() - 2];
    const xyrec& b = xy.back();
    const double back = std::atan2(a.x - b.x, a.y - b.y) + (draw.chance(0.5) ? 1 : -1) * draw.real(1e-4, 0.06);
    const double step = size * draw.real(0.3, 1);
    xy.push_back({b.x + step * std::sin(back), b.y + step * std::cos(back)});
    if (draw.chance(0.5)) xy.push_back({xy.back().x + size * draw.real(-0.5, 0.5), xy.back().y + size * draw.real(-0.5, 0.5)});
    return xy;
}

void writeSource(std::ostringstream& out, const Tgob& ob) {
    if (ob.obType() == 1) writeChain(out, "point", ob.xy[0]);
    if (ob.obType() == 2) writeChain(out, "line", ob.xy[0]);
    if (ob.obType() == 6) writePolygon(out, ob.xy);
}

// Builds the zones of the source and writes the case for shapely_buffer.py.
void writeCase(std::ostringstream& out, TgobArray& source, Tbuffer2& buffer, int zones) {
    buffer.execute(&source, zones);
    out << "case " << (buffer.bufferType == 0) << ' ' << zones << ' ' << number(buffer.bufwidth) << '\n';
    out << "sources " << source.getcount() << '\n';
    for (int i = 0; i < source.getcount(); ++i) writeSource(out, *source.getItem(i));
    out << "zones " << buffer.g1->getcount() << '\n';
    for (int i = 0; i < buffer.g1->getcount(); ++i) writePolygon(out, buffer.g1->getItem(i)->xy);
}

// A square of the side from (x0, y0) with a square hole, a sixth of the side in; the hole reversed.
TpolyXyValues frameWithHole(double x0, double y0, double side) {
    const double inset = side / 6;
    return {square(x0, y0, side), reversed(square(x0 + inset, y0 + inset, side - 2 * inset))};
}

// An L-shaped island, clockwise, in the middle fifth of the frame's hole.
Txyvalues island(double x0, double y0, double side) {
    const double a = x0 + side * 0.4, b = y0 + side * 0.4, s = side * 0.2;
    return {{a, b}, {a, b + s}, {a + s / 2, b + s}, {a + s / 2, b + s / 2}, {a + s, b + s / 2}, {a + s, b}, {a, b}};
}

class BufferShapelyTest : public TopologyTest {};

TEST_F(BufferShapelyTest, ZonesHaveTheAreasAndDistancesOfGeosBuffers) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261217);
    std::ostringstream out;
    constexpr int kCases = 80, kSpikes = 40, kClusters = 12;
    const auto run = [&](TgobArray& source, Tbuffer2& buffer) { writeCase(out, source, buffer, draw.integer(1, 3)); };
    for (int c = 0; c < kCases; ++c) {
        const int kind = c % 4;
        const double x0 = draw.real(-1000, 1000), y0 = draw.real(-1000, 1000), size = draw.real(5, 200);
        TgobArray source, zones;
        Tbuffer2 buffer;
        buffer.g1 = &zones;
        buffer.asPolygons = true;
        buffer.bufferType = kind == 2 ? 0 : 1;
        buffer.bufwidth = size * (kind == 2 ? draw.real(0.03, 0.12) : draw.real(0.05, 0.6));
        switch (kind) {
            case 0: source.addPoint(x0, y0); break;
            case 1: source.add(2, polyline(draw, x0, y0, size)); break;
            case 2:
            case 3:
                if (kind == 2 || draw.chance(0.5)) {
                    source.add(6, starRing(draw, x0, y0, size));
                } else {
                    buffer.mergeBuffers = true;
                    for (int n = draw.integer(2, 6); n-- > 0;)
                        source.addPoint(x0 + draw.real(-2, 2) * size, y0 + draw.real(-2, 2) * size);
                    buffer.bufwidth = size * draw.real(0.4, 1.2);
                }
        }
        run(source, buffer);
    }
    for (int c = 0; c < kSpikes; ++c) {
        const double size = draw.real(5, 200);
        TgobArray source, zones;
        Tbuffer2 buffer;
        buffer.g1 = &zones;
        buffer.asPolygons = true;
        buffer.bufferType = 1;
        buffer.bufwidth = size * draw.real(0.05, 0.6);
        source.add(2, spikyLine(draw, draw.real(-1000, 1000), draw.real(-1000, 1000), size));
        run(source, buffer);
    }
    for (int c = 0; c < kClusters; ++c) {
        const double x0 = draw.real(-1000, 1000), y0 = draw.real(-1000, 1000), size = draw.real(5, 200);
        TgobArray source, zones;
        Tbuffer2 buffer;
        buffer.g1 = &zones;
        buffer.asPolygons = true;
        buffer.bufferType = 1;
        buffer.mergeBuffers = true;
        buffer.bufwidth = size * draw.real(0.4, 1.2);
        for (int n = draw.integer(20, 40); n-- > 0;)
            source.addPoint(x0 + draw.real(-2, 2) * size, y0 + draw.real(-2, 2) * size);
        run(source, buffer);
    }
    expectShapelyAgrees(python, out.str(), kCases + kSpikes + kClusters, root, "shapely_buffer.py");
}

// Layers of some dozens of polygons in cells far enough apart that their zones never meet,
// so that zones kept apart and merged ones are both GEOS's buffers of the union: concave
// stars, frames whose hole holds an island, tiny triangles, and pairs of squares sharing an
// edge (one outline); up to six zones.
TEST_F(BufferShapelyTest, ZonesOfManyPolygonsApartKeptApartOrMergedHaveGeosAreas) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261220);
    std::ostringstream out;
    constexpr int kLayers = 8;
    constexpr double kCell = 1000, kSide = 300;
    for (int c = 0; c < kLayers; ++c) {
        TgobArray source, zones;
        Tbuffer2 buffer;
        buffer.g1 = &zones;
        buffer.asPolygons = true;
        buffer.bufferType = 1;
        buffer.mergeBuffers = c % 2 == 1;
        const int count = draw.integer(1, 6);
        // The island lies side x 0.23 from the hole's edges: the zones of both stay apart.
        buffer.bufwidth = kSide * draw.real(0.005, 0.1) / count;
        const double x0 = draw.real(-1e4, 1e4), y0 = draw.real(-1e4, 1e4);
        for (int n = 0; n < 36; ++n) {
            const double x = x0 + (n % 6) * kCell, y = y0 + (n / 6) * kCell;
            switch (draw.integer(0, 3)) {
                case 0: source.add(6, starRing(draw, x + kSide / 2, y + kSide / 2, kSide / 2)); break;
                case 1:
                    source.add(6, frameWithHole(x, y, kSide));
                    source.add(6, island(x, y, kSide));
                    break;
                case 2: source.add(6, Txyvalues{{x, y}, {x + 0.5, y + 1}, {x + 1, y}, {x, y}}); break;
                default:
                    source.add(6, square(x, y, kSide / 2));
                    source.add(6, square(x + kSide / 2, y, kSide / 2));
            }
        }
        writeCase(out, source, buffer, count);
    }
    expectShapelyAgrees(python, out.str(), kLayers, root, "shapely_buffer.py");
}

}  // namespace
