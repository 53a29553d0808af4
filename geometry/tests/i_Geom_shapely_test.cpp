// Cross-checks areas, lengths, centroids, distances and point in polygon against GEOS (through
// Debian's python3-shapely) on generated polygons: concave stars with and without a hole,
// spikes, slivers with repeated points, tiny and far-from-origin shapes, and axis-aligned
// integer polygons with holes, whose boundary points are compared exactly; and offset lines
// against GEOS's offset curves and buffers (the end of the file).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"
#include "geometry/i_Geom_clip.h"
#include "geometry/i_Geom_buffer.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "shapely_support.h"

namespace {

struct GeomCase {
    TpolyXyValues polygon;  // ring 0 clockwise, holes anticlockwise
    Txyvalues chain;        // an open chain
    Txyvalues points;
    std::string kind;
    bool axisAligned = false;  // every boundary point lies on an axis-aligned edge
};

// GEOS's answers for one case.
struct GeosAnswer {
    double area = 0, length = 0, cx = 0, cy = 0, chainLength = 0;
    Tdlist ringAreas;  // positive for anticlockwise
    std::vector<int> relations;  // 0 outside, 1 on the boundary, 2 inside
    Tdlist ringDistances, chainDistances;
};

// A ring star-shaped about (cx, cy), its vertices at increasing angle steps of at most
// 2pi / 3, so that every edge keeps at least half of rmin from the centre.
Txyvalues starRing(Draw& draw, double cx, double cy, double rmin, double rmax, int n, bool clockwise) {
    Txyvalues ring;
    const double step = 2 * std::numbers::pi / n;
    for (int i = 0; i < n; ++i) {
        const double angle = (clockwise ? -1 : 1) * (i * step + draw.real(0, 0.9 * step));
        const double r = draw.real(rmin, rmax);
        ring.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

Txyvalues openChain(const Txyvalues& ring) { return Txyvalues(ring.begin(), ring.end() - 2); }

double extent(TpolyXyView polygon) {
    TlineMan man;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    man.bounds(x1, y1, x2, y2, polygon);
    return std::hypot(x2 - x1, y2 - y1);
}

// Random points over the bounds and beside the boundary: just off edge middles, and straight
// above and below vertices, where the crossing count meets the vertex.
Txyvalues queryPoints(Draw& draw, TpolyXyView polygon) {
    TlineMan man;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    man.bounds(x1, y1, x2, y2, polygon);
    const double margin = (x2 - x1 + y2 - y1) / 10, off = 1e-7 * extent(polygon);
    Txyvalues points;
    for (int i = 0; i < 16; ++i)
        points.push_back({draw.real(x1 - margin, x2 + margin), draw.real(y1 - margin, y2 + margin)});
    for (const Txyvalues& ring : polygon) {
        for (int k = 0; k < 4; ++k) {
            const std::size_t i = static_cast<std::size_t>(draw.integer(0, static_cast<int>(ring.size()) - 2));
            const xyrec& p = ring[i];
            const xyrec& q = ring[i + 1];
            const double length = std::hypot(q.x - p.x, q.y - p.y);
            if (length > 0) {
                const double nx = -(q.y - p.y) / length * off, ny = (q.x - p.x) / length * off;
                points.push_back({(p.x + q.x) / 2 + nx, (p.y + q.y) / 2 + ny});
                points.push_back({(p.x + q.x) / 2 - nx, (p.y + q.y) / 2 - ny});
            }
            points.push_back({p.x, p.y + off});
            points.push_back({p.x, p.y - off});
            points.push_back({p.x, draw.real(y1 - margin, y2 + margin)});
        }
    }
    return points;
}

GeomCase starCase(Draw& draw, int kind) {
    double scale = draw.real(1, 1000), cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    if (kind == 4) {  // projected coordinates of a small shape
        scale = 10;
        cx = 4e5 + draw.real(0, 1e5);
        cy = 5e6 + draw.real(0, 1e5);
    }
    if (kind == 5) scale = 1e-6;
    const int n = draw.integer(6, 40);
    GeomCase c;
    static const char* const kinds[] = {"star", "star with hole", "spike", "", "far from origin", "tiny"};
    c.kind = kinds[kind];
    c.polygon.push_back(starRing(draw, cx, cy, scale / 2, scale, n, true));
    if (kind == 1) c.polygon.push_back(starRing(draw, cx, cy, scale / 20, scale / 5, draw.integer(6, 12), false));
    if (kind == 2) {  // a spike far out between two near neighbours
        xyrec& tip = c.polygon[0][static_cast<std::size_t>(draw.integer(1, n - 1))];
        tip = {cx + (tip.x - cx) * 50, cy + (tip.y - cy) * 50};
    }
    c.chain = openChain(c.polygon[0]);
    c.points = queryPoints(draw, c.polygon);
    return c;
}

// A thin triangle or quadrilateral with a repeated vertex.
GeomCase sliverCase(Draw& draw) {
    const double length = draw.real(1, 1000), height = length * draw.real(1e-9, 1e-6);
    const double x0 = draw.real(-1000, 1000), y0 = draw.real(-1000, 1000);
    GeomCase c;
    c.kind = "sliver";
    Txyvalues ring = {{x0, y0}, {x0 + length / 3, y0 + height}, {x0 + length / 3, y0 + height},
                      {x0 + length, y0 + height / 2}, {x0 + length, y0}, {x0, y0}};
    c.polygon.push_back(ring);
    c.chain = openChain(ring);
    c.points = queryPoints(draw, c.polygon);
    return c;
}

// Columns x in [i, i + 1] from a bottom below -1 to a top above 1, with rectangular holes
// in the band y in [-1, 1]; the query points are every whole and half point of the bounds
// and one around them.
GeomCase axisAlignedCase(Draw& draw) {
    const int n = draw.integer(1, 8);
    std::vector<int> top, bottom;
    for (int i = 0; i < n; ++i) {
        top.push_back(draw.integer(2, 5));
        bottom.push_back(-draw.integer(2, 5));
    }
    Txyvalues ring;
    const auto add = [&ring](double x, double y) {
        if (ring.empty() || !(ring.back() == xyrec{x, y})) ring.push_back({x, y});
    };
    add(0, bottom[0]);
    for (int i = 0; i < n; ++i) {
        add(i, top[i]);
        add(i + 1, top[i]);
    }
    for (int i = n - 1; i >= 0; --i) {
        add(i + 1, bottom[i]);
        add(i, bottom[i]);
    }
    add(0, bottom[0]);
    GeomCase c;
    c.kind = "axis-aligned";
    c.axisAligned = true;
    c.polygon.push_back(ring);
    for (int x = 1; x + 1 < n; x += 2) {
        if (draw.integer(0, 1) == 0) continue;
        const double lo = draw.integer(-1, 0), hi = lo + draw.integer(1, 1 - static_cast<int>(lo));
        c.polygon.push_back({{double(x), lo}, {x + 1.0, lo}, {x + 1.0, hi}, {double(x), hi}, {double(x), lo}});
    }
    c.chain = openChain(ring);
    for (int x2 = -2; x2 <= 2 * n + 2; ++x2)
        for (int y2 = -12; y2 <= 12; ++y2) c.points.push_back({x2 / 2.0, y2 / 2.0});
    return c;
}

std::vector<GeomCase> generateCases() {
    Draw draw;
    std::vector<GeomCase> cases;
    for (int i = 0; i < 240; ++i) cases.push_back(i % 6 == 3 ? sliverCase(draw) : starCase(draw, i % 6));
    for (int i = 0; i < 100; ++i) cases.push_back(axisAlignedCase(draw));
    return cases;
}

std::string casesText(const std::vector<GeomCase>& cases) {
    std::ostringstream out;
    for (const GeomCase& c : cases) {
        out << "polygon " << c.polygon.size() << '\n';
        for (const Txyvalues& ring : c.polygon) writeXy(out, "ring", ring);
        writeXy(out, "chain", c.chain);
        writeXy(out, "points", c.points);
    }
    return out.str();
}

// Reads whitespace-separated words and numbers; any mismatch sets failed.
class Reader {
public:
    explicit Reader(std::string text) : in(std::move(text)) {}
    bool expect(const std::string& word) {
        std::string got;
        in >> got;
        failed = failed || got != word;
        return !failed;
    }
    double real() {
        std::string word;
        in >> word;
        double v = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
        failed = failed || error != std::errc() || end != word.data() + word.size();
        return v;
    }
    bool failed = false;

private:
    std::istringstream in;
};

std::vector<GeosAnswer> readAnswers(const std::string& text, std::size_t count) {
    Reader in(text);
    std::vector<GeosAnswer> answers(count);
    for (GeosAnswer& a : answers) {
        if (!in.expect("measures")) break;
        a.area = in.real();
        a.length = in.real();
        a.cx = in.real();
        a.cy = in.real();
        a.chainLength = in.real();
        a.ringAreas.resize(static_cast<std::size_t>(in.real()));
        for (double& r : a.ringAreas) r = in.real();
        if (!in.expect("points")) break;
        const auto n = static_cast<std::size_t>(in.real());
        for (std::size_t i = 0; i < n && !in.failed; ++i) {
            a.relations.push_back(static_cast<int>(in.real()));
            a.ringDistances.push_back(in.real());
            a.chainDistances.push_back(in.real());
        }
    }
    if (in.failed) answers.clear();
    return answers;
}

// Whether the point lies on one of the holes; exact, for axis-aligned integer rings.
bool onHoleBoundary(TlineMan& man, const xyrec& p, TpolyXyView polygon) {
    for (std::size_t r = 1; r < polygon.size(); ++r)
        if (man.DistanceTo(p.x, p.y, polygon[r]) == 0) return true;
    return false;
}

enum class Measure { Area, Length, Centroid, Distance, PointInPolygon, HoleBoundary };

const char* measureName(Measure m) {
    static const char* const names[] = {"area", "length", "centroid", "distance", "point in polygon",
                                        "point on a hole's boundary"};
    return names[static_cast<int>(m)];
}

// The worst error of a measure over a case in units of its tolerance (agreement when at
// most 1), with the worst item described. Areas and lengths are relative; centroids and
// distances are to 1e-9 of the shape's extent plus a few units in the last place of its
// coordinates; point in polygon counts the disagreeing points.
class Comparison {
public:
    Comparison(TlineMan& man, const GeomCase& c, const GeosAnswer& a) : man(man), c(c), a(a) {}

    double worst(Measure m) {
        worstRatio = 0;
        detail.clear();
        switch (m) {
        case Measure::Area: compareAreas(); break;
        case Measure::Length: compareLengths(); break;
        case Measure::Centroid: compareCentroid(); break;
        case Measure::Distance: compareDistances(); break;
        case Measure::PointInPolygon: comparePoints(false); break;
        case Measure::HoleBoundary: comparePoints(true); break;
        }
        return worstRatio;
    }
    std::string detail;

private:
    void note(double ratio, const std::string& what, double toolbox, double geos) {
        if (!(ratio > worstRatio) && !std::isnan(ratio)) return;
        worstRatio = std::isnan(ratio) ? INFINITY : ratio;
        detail = what + ": toolbox " + number(toolbox) + ", GEOS " + number(geos);
    }
    void relative(const std::string& what, double toolbox, double geos) {
        note(std::fabs(toolbox - geos) / (1e-9 * std::max(std::fabs(toolbox), std::fabs(geos))), what, toolbox, geos);
    }
    void absolute(const std::string& what, double toolbox, double geos) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        man.bounds(x1, y1, x2, y2, c.polygon);
        const double magnitude = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
        const double tolerance = 1e-9 * extent(c.polygon) + 8 * magnitude * 0x1p-52;
        note(std::fabs(toolbox - geos) / tolerance, what, toolbox, geos);
    }
    void compareAreas() {
        relative("polygon", man.area(c.polygon), a.area);
        for (std::size_t r = 0; r < c.polygon.size(); ++r)  // opposite sign conventions
            relative("ring " + std::to_string(r), man.area(c.polygon[r]), -a.ringAreas[r]);
    }
    void compareLengths() {
        relative("polygon", man.linelength(c.polygon), a.length);
        relative("chain", man.linelength(c.chain), a.chainLength);
    }
    void compareCentroid() {
        double x = 0, y = 0;
        man.Centroid(c.polygon, x, y);
        absolute("x", x, a.cx);
        absolute("y", y, a.cy);
    }
    void compareDistances() {
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const xyrec& p = c.points[i];
            const std::string at = " from " + number(p.x) + " " + number(p.y);
            absolute("rings" + at, man.DistanceTo(p.x, p.y, c.polygon), a.ringDistances[i]);
            absolute("chain" + at, man.DistanceTo(p.x, p.y, c.chain), a.chainDistances[i]);
        }
    }
    // Boundary points count as outside; those on slanted edges are left out, since rounding
    // decides them.
    void comparePoints(bool holeBoundary) {
        int wrong = 0;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const int relation = a.relations[i];
            const xyrec& p = c.points[i];
            if (relation == 1 && !c.axisAligned) continue;
            if ((relation == 1 && onHoleBoundary(man, p, c.polygon)) != holeBoundary) continue;
            if (man.inPolygon(p.x, p.y, c.polygon) == (relation == 2)) continue;
            if (wrong++ == 0)
                detail = "point " + number(p.x) + " " + number(p.y) + " relation " + std::to_string(relation);
        }
        worstRatio = wrong;
    }

    TlineMan& man;
    const GeomCase& c;
    const GeosAnswer& a;
    double worstRatio = 0;
};

class ShapelyCheckTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        const std::string python = pythonWithShapely();
        if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
        cases = generateCases();
        const std::filesystem::path input = root / "cases.txt";
        writeFileBytes(input, casesText(cases));
        const std::filesystem::path script = shapelyScript();
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output)) << script;
        answers = readAnswers(output, cases.size());
        ASSERT_EQ(answers.size(), cases.size()) << "unreadable answers:\n" << output.substr(0, 2000);
    }

    // Every case outside the known differences agrees.
    void expectAgreement(Measure m) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            Comparison compare(man, cases[k], answers[k]);
            const double worst = compare.worst(m);
            EXPECT_LE(worst, 1) << measureName(m) << ", case " << k << " (" << cases[k].kind
                                << "): " << compare.detail;
        }
    }

    std::vector<GeomCase> cases;
    std::vector<GeosAnswer> answers;
};

}  // namespace

TEST_F(ShapelyCheckTest, Areas) { expectAgreement(Measure::Area); }

TEST_F(ShapelyCheckTest, Lengths) { expectAgreement(Measure::Length); }

TEST_F(ShapelyCheckTest, Centroids) { expectAgreement(Measure::Centroid); }

TEST_F(ShapelyCheckTest, DistancesToRingsAndChains) { expectAgreement(Measure::Distance); }

TEST_F(ShapelyCheckTest, PointInPolygonWithBoundaryOutside) { expectAgreement(Measure::PointInPolygon); }


// --- offset lines against GEOS's offset curves and buffers ---
// Every point of an offset lies at the offset distance from the source or closer. Where no
// part of the source comes near another ("clean" cases) it lies exactly at the distance,
// the offset is one chain, and its length (a chain's) or area (a ring's) agrees with GEOS's
// within the difference of drawing arcs of small angles in two steps rather than one.

namespace {


struct OffsetCase {
    std::string kind;
    Txyvalues source;
    double v = 0;         // the toolbox's distance: right of a chain, left of a ring
    bool closed = false;
    bool outward = false;  // a ring's offset grows it
    bool clean = false;
    TpolyXyValues results;
};

struct GeosOffset {
    double length = 0, area = 0;
    Tdlist distances;  // of every result point, in order
};

// A chain heading within 45 degrees of east, its sides 4 to 20 times the distance long, so
// that only neighbouring sides come within twice the distance of each other; some points
// repeated and some sides split in two. A zigzag turns by 24 degrees or more at each corner.
OffsetCase gentleLine(Draw& draw, const std::string& kind, double scale, double x0, double y0, bool zigzag) {
    OffsetCase c;
    c.kind = kind;
    c.clean = true;
    const double v = draw.real(1, 10) * scale;
    c.v = draw.integer(0, 1) == 0 ? v : -v;
    xyrec p{x0, y0};
    c.source.push_back(p);
    const int n = draw.integer(1, 120);
    for (int i = 0; i < n; ++i) {
        constexpr double pi = std::numbers::pi;
        const double a = zigzag ? (i % 2 == 0 ? 1 : -1) * draw.real(pi / 15, pi / 4) : draw.real(-pi / 4, pi / 4);
        const double length = draw.real(4, 20) * v;
        const xyrec q{p.x + length * std::cos(a), p.y + length * std::sin(a)};
        const int twist = draw.integer(0, 9);
        if (twist == 0) c.source.push_back(p);
        if (twist == 1) c.source.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2});
        c.source.push_back(q);
        p = q;
    }
    return c;
}

// A clockwise convex ring of 3 to 12 points on an ellipse, offset outward.
OffsetCase convexRing(Draw& draw) {
    OffsetCase c;
    c.kind = "convex ring";
    c.closed = c.outward = c.clean = true;
    const double rx = draw.real(1, 1000), ry = rx * draw.real(0.7, 1);
    const double cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    const int n = draw.integer(3, 12);
    for (int i = 0; i < n; ++i) {
        const double a = -(i + draw.real(-0.25, 0.25)) * 2 * std::numbers::pi / n;
        c.source.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    c.source.push_back(c.source.front());
    c.v = -draw.real(0.001, 2) * rx;  // left of a clockwise ring
    return c;
}

// A star-shaped clockwise ring offset by a small distance inward or outward.
OffsetCase starOffset(Draw& draw) {
    OffsetCase c;
    c.kind = "star ring";
    c.closed = c.clean = true;
    const double r = draw.real(1, 1000);
    c.source = starRing(draw, draw.real(-1000, 1000), draw.real(-1000, 1000), r / 2, r, draw.integer(6, 40), true);
    double shortest = INFINITY;
    for (std::size_t i = 0; i + 1 < c.source.size(); ++i)
        shortest = std::min(shortest, std::hypot(c.source[i + 1].x - c.source[i].x, c.source[i + 1].y - c.source[i].y));
    const double v = std::min(0.005 * r, shortest / 8);
    c.outward = draw.integer(0, 1) == 0;
    c.v = c.outward ? -v : v;
    return c;
}

// Lines that fold back onto themselves within the distance: noise much finer than the
// distance, random walks, a hairpin and a reversal.
OffsetCase foldedLine(Draw& draw, int kind) {
    OffsetCase c;
    const double v = draw.real(1, 10);
    c.v = draw.integer(0, 1) == 0 ? v : -v;
    if (kind == 0) {
        c.kind = "fine noise";
        double x = 0;
        for (int i = draw.integer(20, 300); i > 0; --i, x += draw.real(0.05, 0.3) * v)
            c.source.push_back({x, draw.real(-0.5, 0.5) * v});
    } else if (kind == 1) {
        c.kind = "random walk";
        xyrec p{0, 0};
        double heading = 0;
        for (int i = draw.integer(3, 200); i > 0; --i) {
            c.source.push_back(p);
            heading += draw.real(-std::numbers::pi, std::numbers::pi);
            const double length = draw.real(0.2, 5) * v;
            p = {p.x + length * std::sin(heading), p.y + length * std::cos(heading)};
        }
    } else if (kind == 2) {
        c.kind = "hairpin";
        const double gap = draw.real(0.2, 3) * v, length = draw.real(3, 30) * v;
        c.source = {{0, 0}, {length, 0}, {length + gap / 2, gap / 2}, {length, gap}, {0, gap}};
    } else {
        c.kind = "reversal";
        const double length = draw.real(2, 30) * v;
        c.source = {{0, 0}, {length, 0}, {length / 3, 0}, {length / 3, length}};
    }
    return c;
}

std::vector<OffsetCase> generateOffsetCases() {
    Draw draw;
    std::vector<OffsetCase> cases;
    for (int i = 0; i < 60; ++i) cases.push_back(gentleLine(draw, "gentle", 1, draw.real(-1000, 1000), 0, i % 2 == 0));
    for (int i = 0; i < 20; ++i) {
        const double x = 4e5 + draw.real(0, 1e5), y = 5e6 + draw.real(0, 1e5);
        cases.push_back(gentleLine(draw, "far from origin", 1, x, y, i % 2 == 0));
    }
    for (int i = 0; i < 20; ++i)
        cases.push_back(gentleLine(draw, "tiny", 0.01, draw.real(-1, 1), draw.real(-1, 1), i % 2 == 0));
    for (int i = 0; i < 40; ++i) cases.push_back(convexRing(draw));
    for (int i = 0; i < 40; ++i) cases.push_back(starOffset(draw));
    for (int i = 0; i < 80; ++i) cases.push_back(foldedLine(draw, i % 4));
    TbufferLite buffer;
    for (OffsetCase& c : cases) {
        buffer.execute(c.source, c.v, c.closed);
        c.results = buffer.results;
    }
    return cases;
}

std::string offsetCasesText(const std::vector<OffsetCase>& cases) {
    std::ostringstream out;
    for (const OffsetCase& c : cases) {
        const double geosDistance = c.closed ? (c.outward ? 1 : -1) * std::fabs(c.v) : c.v;
        out << "offset " << number(geosDistance) << ' ' << (c.closed ? 1 : 0) << ' ' << c.results.size() << '\n';
        writeXy(out, "chain", c.source);
        for (const Txyvalues& result : c.results) writeXy(out, "result", result);
    }
    return out.str();
}

std::vector<GeosOffset> readOffsetAnswers(const std::string& text, std::size_t count) {
    Reader in(text);
    std::vector<GeosOffset> answers(count);
    for (GeosOffset& a : answers) {
        if (!in.expect("offset")) break;
        a.length = in.real();
        a.area = in.real();
        const auto n = static_cast<std::size_t>(in.real());
        for (std::size_t i = 0; i < n && !in.failed; ++i) a.distances.push_back(in.real());
    }
    if (in.failed) answers.clear();
    return answers;
}

class ShapelyOffsetTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        const std::string python = pythonWithShapely();
        if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
        cases = generateOffsetCases();
        const std::filesystem::path input = root / "offsets.txt";
        writeFileBytes(input, offsetCasesText(cases));
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker(python, {shapelyScript().string(), "offsets", input.string()}, output));
        answers = readOffsetAnswers(output, cases.size());
        ASSERT_EQ(answers.size(), cases.size()) << "unreadable answers:\n" << output.substr(0, 2000);
    }

    // What the length of a chain's offset or the area between a ring and its offset gains
    // over GEOS's: GEOS draws an arc of less than 22.5 degrees as one chord, the toolbox as
    // two, otherwise both in the same steps.
    static double arcDifference(const OffsetCase& c) {
        Txyvalues points;
        for (const xyrec& p : c.source)
            if (points.empty() || !(points.back() == p)) points.push_back(p);
        const std::size_t n = points.size();
        const auto at = [&](std::size_t i) -> const xyrec& { return points[c.closed ? i % (n - 1) : i]; };
        const double r = std::fabs(c.v);
        double difference = 0;
        for (std::size_t i = 0; i + 2 < n + (c.closed ? 1 : 0); ++i) {
            const xyrec &a = at(i), &b = at(i + 1), &d = at(i + 2);
            const double turn = trig->changeOfDirection(a.x, a.y, b.x, b.y, d.x, d.y), w = std::fabs(turn);
            if (turn * c.v >= 0 || w >= std::numbers::pi / 8) continue;  // an inner corner, or drawn alike
            difference += c.closed ? r * r / 2 * (2 * std::sin(w / 2) - std::sin(w))
                                  : 2 * r * (2 * std::sin(w / 4) - std::sin(w / 2));
        }
        return difference;
    }

    // The rounding allowance of distances: relative to the distance and to the coordinates.
    double allowance(const OffsetCase& c) const {
        double magnitude = 0;
        for (const xyrec& p : c.source) magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
        return 1e-9 * std::fabs(c.v) + 8 * magnitude * 0x1p-52;
    }

    std::vector<OffsetCase> cases;
    std::vector<GeosOffset> answers;
};

}  // namespace

TEST_F(ShapelyOffsetTest, NoPointLiesFartherThanTheDistance) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const OffsetCase& c = cases[k];
        const double limit = std::fabs(c.v) + allowance(c);
        for (double d : answers[k].distances) EXPECT_LE(d, limit) << "case " << k << " (" << c.kind << ")";
    }
}

TEST_F(ShapelyOffsetTest, CleanOffsetsLieAtTheDistanceAndMatchGeos) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const OffsetCase& c = cases[k];
        if (!c.clean) continue;
        const std::string label = "case " + std::to_string(k) + " (" + c.kind + ")";
        ASSERT_EQ(c.results.size(), 1u) << label;
        const double limit = std::fabs(c.v) - allowance(c);
        for (double d : answers[k].distances) EXPECT_GE(d, limit) << label;
        if (c.closed) {
            EXPECT_TRUE(man.closed(c.results[0])) << label;
            const double area = answers[k].area + (c.outward ? 1 : -1) * arcDifference(c);
            EXPECT_NEAR(std::fabs(man.area(c.results[0])), area, 1e-9 * area) << label;
        } else {
            const double length = answers[k].length + arcDifference(c);
            EXPECT_NEAR(man.linelength(c.results[0]), length, 1e-9 * length) << label;
        }
    }
}

// --- clipping: polygons against boxes and polygons, compared with GEOS's intersection ---

namespace {

struct ClipCase {
    TpolyXyValues subject, clip;
    std::string kind;
};

struct ClipAnswer {
    double area = 0;
    int polygons = 0, rings = 0;
};

TpolyXyValues boxPolygon(double x1, double y1, double x2, double y2) {
    return {{{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}};
}

// A random box across the subject's bounds.
TpolyXyValues boxAcross(Draw& draw, TpolyXyView subject) {
    TlineMan man;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    man.bounds(x1, y1, x2, y2, subject);
    const double w = x2 - x1, h = y2 - y1;
    const double bx1 = draw.real(x1 - w / 4, x1 + w / 2), by1 = draw.real(y1 - h / 4, y1 + h / 2);
    return boxPolygon(bx1, by1, bx1 + draw.real(w / 8, w), by1 + draw.real(h / 8, h));
}

// Stars with and without a hole against boxes; the box's edges through some of the vertices.
ClipCase starBoxCase(Draw& draw, int kind) {
    const double scale = draw.real(10, 1000), cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    ClipCase c;
    c.kind = kind == 0 ? "star and box" : kind == 1 ? "holed star and box" : "star with vertices on the box";
    c.subject.push_back(starRing(draw, cx, cy, scale / 2, scale, draw.integer(6, 40), true));
    if (kind == 1) c.subject.push_back(starRing(draw, cx, cy, scale / 20, scale / 5, draw.integer(6, 12), false));
    c.clip = boxAcross(draw, c.subject);
    if (kind == 2) {  // the box's left and top edges through vertices
        Txyvalues& ring = c.subject[0];
        const xyrec left = ring[static_cast<std::size_t>(draw.integer(0, static_cast<int>(ring.size()) - 2))];
        const xyrec top = ring[static_cast<std::size_t>(draw.integer(0, static_cast<int>(ring.size()) - 2))];
        Txyvalues& box = c.clip[0];
        box[0].x = box[1].x = box[4].x = std::min(left.x, box[2].x - 1);
        box[1].y = box[2].y = std::max(top.y, box[0].y + 1);
    }
    return c;
}

// Integer axis-aligned polygons with holes against integer boxes: edges along box edges,
// vertices on them and shared corners.
ClipCase axisAlignedClipCase(Draw& draw) {
    ClipCase c;
    c.kind = "axis-aligned on the grid";
    c.subject = axisAlignedCase(draw).polygon;
    TlineMan man;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    man.bounds(x1, y1, x2, y2, c.subject);
    const int bx1 = draw.integer(static_cast<int>(x1) - 1, static_cast<int>(x2) - 1);
    const int by1 = draw.integer(static_cast<int>(y1) - 1, static_cast<int>(y2) - 1);
    c.clip = boxPolygon(bx1, by1, draw.integer(bx1 + 1, static_cast<int>(x2) + 1),
                        draw.integer(by1 + 1, static_cast<int>(y2) + 1));
    return c;
}

// A square turned by a small angle against a box whose edges cross its near-parallel edges;
// at the square's corners the edges stay more than the segment tester's tolerance (0.0001)
// apart, within which two edges count as one line.
ClipCase nearParallelCase(Draw& draw) {
    ClipCase c;
    c.kind = "near-parallel edges";
    const double size = draw.real(100, 1000), angle = draw.real(1e-5, 1e-3) * (draw.integer(0, 1) ? 1 : -1);
    const double cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    Txyvalues ring;
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
        const double x = dx * size / 2, y = dy * size / 2;
        ring.push_back({cx + x * std::cos(angle) - y * std::sin(angle), cy + x * std::sin(angle) + y * std::cos(angle)});
    }
    c.subject = {ring};
    const double shift = draw.real(-size / 4, size / 4);
    c.clip = boxPolygon(cx - size / 2 + shift, cy - size / 2, cx + size / 2 + shift, cy + size / 4);
    return c;
}

// Stars against stars, the subject or the clip polygon with a hole.
ClipCase starStarCase(Draw& draw, int kind) {
    const double scale = draw.real(10, 1000), cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    ClipCase c;
    c.kind = kind == 0 ? "star and star" : kind == 1 ? "holed star and star" : "star and holed star";
    c.subject.push_back(starRing(draw, cx, cy, scale / 2, scale, draw.integer(6, 40), true));
    const double ox = cx + draw.real(-scale, scale), oy = cy + draw.real(-scale, scale);
    c.clip.push_back(starRing(draw, ox, oy, scale / 2, scale, draw.integer(6, 40), true));
    TpolyXyValues& holed = kind == 1 ? c.subject : c.clip;
    if (kind > 0) {
        const xyrec centre = kind == 1 ? xyrec{cx, cy} : xyrec{ox, oy};
        holed.push_back(starRing(draw, centre.x, centre.y, scale / 20, scale / 5, draw.integer(6, 12), false));
    }
    return c;
}

std::vector<ClipCase> generateClipCases() {
    Draw draw;
    std::vector<ClipCase> cases;
    for (int i = 0; i < 150; ++i) cases.push_back(starBoxCase(draw, i % 3));
    for (int i = 0; i < 100; ++i) cases.push_back(axisAlignedClipCase(draw));
    for (int i = 0; i < 50; ++i) cases.push_back(nearParallelCase(draw));
    for (int i = 0; i < 150; ++i) cases.push_back(starStarCase(draw, i % 3));
    return cases;
}

std::string clipCasesText(const std::vector<ClipCase>& cases) {
    std::ostringstream out;
    for (const ClipCase& c : cases) {
        out << "clip " << c.subject.size() << ' ' << c.clip.size() << '\n';
        for (const Txyvalues& ring : c.subject) writeXy(out, "ring", ring);
        for (const Txyvalues& ring : c.clip) writeXy(out, "ring", ring);
    }
    return out.str();
}

std::vector<ClipAnswer> readClipAnswers(const std::string& text, std::size_t count) {
    Reader in(text);
    std::vector<ClipAnswer> answers(count);
    for (ClipAnswer& a : answers) {
        if (!in.expect("clip")) break;
        a.area = in.real();
        a.polygons = static_cast<int>(in.real());
        a.rings = static_cast<int>(in.real());
    }
    if (in.failed) answers.clear();
    return answers;
}

// Ours: the result polygons, the subject itself when it lies wholly inside.
ClipAnswer clipped(TlineMan& man, Tclipper& clipping, const ClipCase& c) {
    const bool box = c.kind.find("box") != std::string::npos || c.kind.find("grid") != std::string::npos ||
                     c.kind.find("parallel") != std::string::npos;
    const Txyvalues& b = c.clip[0];
    const int code = box ? clipping.clipToBox(b[0].x, b[0].y, b[2].x, b[2].y, c.subject, 6)
                         : clipping.clipToPolygon(c.clip, c.subject, 6);
    TpolyPolyXYvalues polygons;
    if (code == 4) polygons = {c.subject};
    if (code == 1 || code == 3) polygons = clipping.results;
    ClipAnswer a;
    for (const TpolyXyValues& p : polygons) {
        a.area += man.area(p);
        ++a.polygons;
        a.rings += static_cast<int>(p.size());
    }
    return a;
}

class ShapelyClipTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        const std::string python = pythonWithShapely();
        if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
        cases = generateClipCases();
        const std::filesystem::path input = root / "clip cases.txt";
        writeFileBytes(input, clipCasesText(cases));
        const std::filesystem::path script = shapelyScript();
        std::string output;
        ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), "clip", input.string()}, output)) << script;
        answers = readClipAnswers(output, cases.size());
        ASSERT_EQ(answers.size(), cases.size()) << "unreadable answers:\n" << output.substr(0, 2000);
    }

    std::vector<ClipCase> cases;
    std::vector<ClipAnswer> answers;
};

}  // namespace

// Known difference, left out of the topology: a piece that touches itself at a subject vertex
// on the box's edge is one ring here, two polygons in GEOS.
TEST_F(ShapelyClipTest, IntersectionAreasAndTopologyAgree) {
    Tclipper clipping;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const ClipAnswer ours = clipped(man, clipping, cases[k]);
        const ClipAnswer& geos = answers[k];
        const std::string what = "case " + std::to_string(k) + " (" + cases[k].kind + ")";
        const bool areaAgrees =
            std::fabs(ours.area - geos.area) <= 1e-9 * std::max(std::fabs(ours.area), std::fabs(geos.area));
        EXPECT_TRUE(areaAgrees) << what << ": area " << number(ours.area) << ", GEOS " << number(geos.area);
        if (areaAgrees && ours.polygons < geos.polygons && cases[k].kind == "star with vertices on the box") continue;
        EXPECT_EQ(ours.polygons, geos.polygons) << what;
        EXPECT_EQ(ours.rings, geos.rings) << what;
    }
}

// ---------------------------------------------------------------- cutting polygons

namespace {

struct CutCase {
    std::string kind;
    TpolyXyValues polygon;
    Txyvalues cutter;
};

// Squares and stars, half of them with a hole, cut by rings and by open arcs of rings drawn
// about random centres (never crossing themselves), some started inside the hole.
CutCase cutCase(Draw& draw, int k) {
    CutCase c;
    const double scale = draw.real(10, 1000), cx = draw.real(-1000, 1000), cy = draw.real(-1000, 1000);
    const bool star = k % 2 == 1, holed = k % 4 >= 2;
    c.polygon.push_back(star ? starRing(draw, cx, cy, scale / 2, scale, draw.integer(6, 30), true)
                             : Txyvalues{{cx - scale, cy - scale}, {cx - scale, cy + scale}, {cx + scale, cy + scale},
                                         {cx + scale, cy - scale}, {cx - scale, cy - scale}});
    if (holed) c.polygon.push_back(starRing(draw, cx, cy, scale / 8, scale / 4, draw.integer(4, 10), false));
    const bool fromHole = holed && k % 8 >= 6;
    const double ox = fromHole ? cx : cx + draw.real(-scale, scale), oy = fromHole ? cy : cy + draw.real(-scale, scale);
    Txyvalues ring = starRing(draw, ox, oy, scale / 3, 1.2 * scale, draw.integer(4, 12), draw.integer(0, 1) == 1);
    const bool closedCutter = k % 3 == 0;
    c.kind = std::string(star ? "star" : "square") + (holed ? " with a hole" : "") +
             (closedCutter ? ", ring cutter" : ", open cutter") + (fromHole ? " from the hole" : "");
    if (fromHole) ring[0] = ring.back() = {cx + draw.real(-scale / 20, scale / 20), cy + draw.real(-scale / 20, scale / 20)};
    if (!closedCutter) ring.erase(ring.end() - draw.integer(1, static_cast<int>(ring.size()) - 3), ring.end());
    c.cutter = ring;
    return c;
}

// Ours: the faces of the cut, the polygon itself when it is not cut.
std::vector<double> ourFaces(TlineMan& man, Tclipper& clipping, const CutCase& c) {
    const int code = clipping.cutPolygon(c.polygon, c.cutter);
    std::vector<double> areas;
    if (code == 3 || code == 4)
        for (const TpolyXyValues& face : clipping.results) areas.push_back(man.area(face));
    else
        areas.push_back(man.area(c.polygon));
    std::sort(areas.begin(), areas.end());
    return areas;
}

}  // namespace

TEST_F(GeomTest, CutFacesAgreeWithShapely) {
    const std::string python = pythonWithShapely();
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261215);
    std::vector<CutCase> cases;
    for (int k = 0; k < 400; ++k) cases.push_back(cutCase(draw, k));
    std::ostringstream asked;
    for (const CutCase& c : cases) {
        asked << "cut " << c.polygon.size() << '\n';
        for (const Txyvalues& ring : c.polygon) writeXy(asked, "ring", ring);
        writeXy(asked, "chain", c.cutter);
    }
    const std::filesystem::path input = root / "cut cases.txt";
    writeFileBytes(input, asked.str());
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {shapelyScript().string(), "cuts", input.string()}, output));
    Reader in(output);
    Tclipper clipping;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        ASSERT_TRUE(in.expect("faces")) << "unreadable answers:\n" << output.substr(0, 2000);
        std::vector<double> geos(static_cast<std::size_t>(in.real()));
        for (double& area : geos) area = in.real();
        const std::vector<double> ours = ourFaces(man, clipping, cases[k]);
        const std::string what = "case " + std::to_string(k) + " (" + cases[k].kind + ")";
        ASSERT_EQ(ours.size(), geos.size()) << what;
        for (std::size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], geos[i], 1e-9 * std::fabs(geos[i])) << what << ", face " << i;
    }
}
