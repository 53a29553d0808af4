/*
 * Builds the table of predefined symbols, each with a name, an id and the definition strings of
 * its shapes. Small helpers turn point lists into strings that begin with "type="; further
 * functions compose trees, buildings and vessels from them by formula or fixed outline.
 * basicSymbolTable puts these together with strings written out by hand and returns a new table on
 * each call. Coordinates follow the symbol grid, with y up and 100 as the nominal reach from the
 * centre.
 */
#include "style/i_symbol_basic.h"

#include <cmath>
#include <utility>

#include "foundation/i_base_os.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Writes "x y" pairs parted by commas, with two decimals asked for. Commas also part the keys of a
// definition, and the strings here put xy last.
std::string pointsText(const Points& points) {
    std::string text;
    for (const auto& [x, y] : points)
        text += (text.empty() ? "" : ",") + Tos::DoubleToStrUK(x, 2) + " " + Tos::DoubleToStrUK(y, 2);
    return text;
}

// Gives no line width, unlike widthLine and polygon, which both ask for 10.00.
std::string line(const Points& points) { return "type=line,xy=" + pointsText(points); }
std::string widthLine(const Points& points) { return "type=line,line width=10.00,xy=" + pointsText(points); }
std::string polygon(const Points& points) { return "type=polygon,line width=10.00,xy=" + pointsText(points); }

// n points round an ellipse turned by angle (radians), the last repeating the first.
Points ellipse(double cx, double cy, double rx, double ry, double angle, int n) {
    // n includes the closing point and must be at least 2. With n = 37 the step is 360 / 36 = 10
    // degrees, and the remainder turns i = 36 back into 0, so the last point equals the first
    // exactly instead of differing by rounding.
    Points points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * (i % (n - 1)) / (n - 1);
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        points.emplace_back(cx + x * std::cos(angle) - y * std::sin(angle),
                            cy + x * std::sin(angle) + y * std::cos(angle));
    }
    return points;
}

Points circle(double cx, double cy, double r, int n) { return ellipse(cx, cy, r, r, 0, n); }

// Scales and turns about the origin, anticlockwise for a positive angle, then shifts. The shift is
// neither scaled nor turned.
Points transformed(const Points& points, double scale, double angle, double dx = 0, double dy = 0) {
    Points out;
    for (const auto& [x, y] : points)
        out.emplace_back(dx + scale * (x * std::cos(angle) - y * std::sin(angle)),
                         dy + scale * (x * std::sin(angle) + y * std::cos(angle)));
    return out;
}

std::string stroke(double x1, double y1, double x2, double y2) { return line({{x1, y1}, {x2, y2}}); }

// Three strokes of a tuft of grass standing on (x, y).
std::vector<std::string> tuft(double x, double y) {
    // The outer blades lean outwards, from 6 beside the foot to 18 at the tip, and the middle one
    // is the tallest at 32.
    return {stroke(x - 18, y + 25, x - 6, y), stroke(x, y + 32, x, y), stroke(x + 18, y + 25, x + 6, y)};
}

// head and shaft are half widths: arrow(100, 50) has a head from -100 to 100 and a shaft from -50
// to 50. The head's base lies at y = 0 in all sizes, so the narrower arrows differ only in width.
std::string arrow(double head, double shaft) {
    return polygon({{0, 100}, {head, 0}, {shaft, 0}, {shaft, -100}, {-shaft, -100}, {-shaft, 0}, {-head, 0}, {0, 100}});
}

// An aircraft seen from above, nose up: 21 points.
Points aircraft(double scale) {
    // The right half from nose to tail; its first and last points lie on the axis x = 0.
    const Points half{{0, 100},  {6, 90},  {10, 70},  {10, 30},  {90, 0},  {90, -15},
                      {10, 5},   {8, -60}, {35, -80}, {35, -92}, {0, -90}};
    Points outline = half;
    // Mirrors the inner points from tail to nose and skips the two on the axis, which would
    // otherwise appear twice: 11 + 9 + 1 closing point = 21.
    for (int i = int(half.size()) - 2; i >= 1; --i) outline.emplace_back(-half[i].first, half[i].second);
    outline.push_back(half.front());
    return transformed(outline, scale, 0);
}

// A sword along the y axis, tip up: 14 points.
Points sword() {
    // The guard is the bar between y = -50 and -40, with the blade above it and the grip below.
    // The two halves mirror each other in x, so turning it by opposite angles gives a symmetric
    // pair.
    return {{0, 100},  {6, 85},    {6, -40},   {25, -40}, {25, -50}, {6, -50},   {6, -85},
            {-6, -85}, {-6, -50},  {-25, -50}, {-25, -40}, {-6, -40}, {-6, 85}, {0, 100}};
}

// Keeps the order of the groups and of the strings within each.
std::vector<std::string> join(std::vector<std::vector<std::string>> groups) {
    std::vector<std::string> all;
    for (auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// These outlines end on their first point, so they close when drawn as a line too. They are built
// at program start, so basicSymbolTable must not be called from another file's static
// initialisation, which may run earlier.
const Points kSquare{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}};
// The corners lie at distance 100 from the centre: 86.6 squared plus 50 squared is about 10000.
const Points kTriangle{{0, 100}, {86.6, -50}, {-86.6, -50}, {0, 100}};
// Ten corners 36 degrees apart, alternately at distance 100 and 50 from the centre, then the first
// again.
const Points kStar{{0, 100},     {29.4, 40.5},  {95.1, 30.9},  {47.6, -15.5}, {58.8, -80.9}, {0, -50},
                   {-58.8, -80.9}, {-47.6, -15.5}, {-95.1, 30.9}, {-29.4, 40.5}, {-0.0, 100}};
const char* const kEmptyCircle = "type=circle,line width=10.00,cx=0.00,cy=0.00,radius=95.00,transparent=yes";

std::vector<std::string> deciduousTree() {
    Points crown;
    for (int i = 0; i < 26; ++i) {
        const double t = 2 * M_PI * (i % 25) / 25;
        // The radius swings between 51 and 65 five times round, which gives the crown five lobes.
        const double r = 58 + 7 * std::cos(5 * t);
        crown.emplace_back(r * std::cos(t), 35 + r * std::sin(t));
    }
    // The trunk starts where the crown's curve crosses the axis below its centre: the radius there
    // is 58, and 35 - 58 = -23.
    return {line(crown), stroke(0, -23, 0, -100)};
}

std::vector<std::string> coniferousTree() {
    std::vector<std::string> lines{stroke(0, -60, 0, -100)};
    for (int k = 0; k < 4; ++k) {
        // Each tier is 45 high, 35 lower and 20 wider on each side than the one above. The first
        // runs from 100 down to 55 and the second starts at 65, so tiers overlap; the last ends at
        // -50, above the trunk.
        const double top = 100 - 35 * k, half = 25 + 20 * k;
        lines.push_back(line({{-half, top - 45}, {0, top}, {half, top - 45}}));
    }
    return lines;
}

std::vector<std::string> mound() {
    std::vector<std::string> lines;
    // Separate strokes every 15 degrees from radius 45 to 100. Nothing has to close, so no
    // direction is repeated.
    for (int k = 0; k < 24; ++k) {
        const double t = 2 * M_PI * k / 24;
        lines.push_back(stroke(45 * std::cos(t), 45 * std::sin(t), 100 * std::cos(t), 100 * std::sin(t)));
    }
    return lines;
}

std::vector<std::string> lighthouse() {
    std::vector<std::string> lines{
        stroke(-100, -100, 100, -100),
        line({{-40, -100}, {-32, -30}, {-26, 10}, {-20, 40}, {20, 40}, {26, 10}, {32, -30}, {40, -100}}),
        line({{-20, 40}, {-20, 70}, {0, 72}, {20, 70}, {20, 40}, {-20, 40}}),
        line({{-26, 70}, {-12, 84}, {0, 90}, {12, 84}, {26, 70}, {-26, 70}})};
    for (const double side : {-1.0, 1.0})
        for (int k = 0; k < 4; ++k) {
            // The four beams fan out evenly at about -0.53, -0.18, 0.18 and 0.53 radians from the
            // horizontal. side mirrors only x, so both sides get the same heights.
            const double t = (k - 1.5) * 0.35;
            lines.push_back(stroke(side * 30, 57, side * (30 + 60 * std::cos(t)), 57 + 60 * std::sin(t)));
        }
    return lines;
}

std::vector<std::string> windGenerator() {
    // The mast ends at y = 20, which is also the lower tip of the upright blade: centre 62 less
    // half length 42.
    return {stroke(0, -100, 0, 20),
            line(ellipse(0, 62, 10, 42, 0, 10)),
            line(ellipse(36, 2, 10, 42, 2 * M_PI / 3, 12)),
            line({{-10, 14}, {-10, 26}, {10, 26}, {10, 14}}),
            line({{-25, -100}, {-6, -88}, {6, -88}, {25, -100}}),
            line({{0, 20}, {-38, 2}, {-72, -18}}),
            line({{0, 20}, {-34, -6}, {-72, -18}})};
}

std::vector<std::string> heliport() {
    // The closed outline of the letter: legs 15 wide and a crossbar from y = -8 to 8. It is drawn
    // inside a circle of 36 sides.
    const Points h{{-40, -50}, {-40, 0},  {-40, 50}, {-25, 50}, {-25, 8},  {25, 8},   {25, 50},  {40, 50},
                   {40, 0},    {40, -50}, {25, -50}, {25, -8},  {-25, -8}, {-25, -50}, {-33, -50}, {-40, -50}};
    return {line(h), stroke(-60, 70, 60, 70), stroke(0, 50, 0, 70), line(circle(0, 0, 100, 37))};
}

std::vector<std::string> lightship() {
    std::vector<std::string> lines{stroke(0, -40, 0, 60),
                                   stroke(-60, -40, 60, -40),
                                   stroke(-20, 60, 20, 60),
                                   line({{-90, -40}, {-70, -70}, {70, -70}, {90, -40}, {-90, -40}}),
                                   stroke(-30, 20, 30, 20),
                                   line({{-15, 60}, {-15, 80}, {15, 80}, {15, 60}}),
                                   line({{-20, -40}, {-20, -15}, {0, -5}, {20, -15}, {20, -40}}),
                                   line({{-10, 80}, {0, 95}, {10, 80}, {-10, 80}})};
    for (int k = 0; k < 6; ++k) {
        // k from 0 to 2 gives the left side and 3 to 5 the right, each with beams at -0.4, 0 and
        // 0.4 radians. For k = 4 the beam runs level from (25, 70) to (75, 70).
        const double side = k < 3 ? -1 : 1, t = ((k % 3) - 1) * 0.4;
        lines.push_back(stroke(side * 25, 70, side * (25 + 50 * std::cos(t)), 70 + 50 * std::sin(t)));
    }
    return lines;
}

std::vector<std::string> windmill() {
    std::vector<std::string> lines{line({{-30, -100}, {-22, -20}, {-16, 15}, {0, 30}, {16, 15}, {22, -20}, {30, -100}}),
                                   line({{-10, -100}, {-10, -70}, {-5, -62}, {0, -60}, {5, -62}, {10, -70}, {10, -100},
                                         {-10, -100}})};
    const Points sail{{0, 0}, {12, 12}, {60, 60}, {48, 72}, {0, 0}};
    // Turns the sail about its own origin by quarter turns and only then lifts it to (0, 30), the
    // top of the tower. The corner (60, 60) lands on (60, 90) for k = 0 and on (-60, 90) for k =
    // 1.
    for (int k = 0; k < 4; ++k) lines.push_back(line(transformed(sail, 1, M_PI / 2 * k, 0, 30)));
    return lines;
}

std::vector<std::string> pasture() { return join({tuft(-60, -50), tuft(0, 10), tuft(60, -50)}); }

std::vector<std::string> marsh() {
    // The tufts stand at y = -60, the height of the ground line.
    return join({{line({{-100, -60}, {-50, -60}, {0, -60}, {50, -60}, {100, -60}})}, tuft(-60, -60), tuft(0, -60),
                 tuft(60, -60)});
}

}  // namespace

// Rows are in display-name and id pairs, not in id order throughout, so a row's position must not
// be used as its id. "none" has an id but no shapes.
std::vector<TbasicSymbol> basicSymbolTable(bool withSplitCircle) {
    std::vector<TbasicSymbol> table{
        {"none", 1000, {}},
        {"solid circle", 1, {"type=circle,line width=10.00,cx=0.00,cy=0.00,radius=95.00"}},
        {"empty circle", 2, {kEmptyCircle}},
        {"solid square", 3, {polygon(kSquare)}},
        {"empty square", 4, {widthLine(kSquare)}},
        {"solid triangle", 5, {polygon(kTriangle)}},
        {"empty triangle", 6, {widthLine(kTriangle)}},
        {"solid star", 7, {polygon(kStar)}},
        {"empty star", 8, {widthLine(kStar)}},
        {"arrow", 9, {arrow(100, 50)}},
        {"narrow arrow 75%", 10, {arrow(75, 37.5)}},
        {"narrow arrow 50%", 11, {arrow(50, 25)}},
        {"narrow arrow 25%", 12, {arrow(25, 12.5)}},
        {"arrow head", 13, {polygon({{0, 100}, {60, -40}, {0, 0}, {-60, -40}, {0, 100}})}},
        {"question mark", 14,
         {"type=text,font=Arial,font height=190,bold=yes,width=184.53,height=190.00,cx=0.00,cy=-95,text=?"}},
        {"target", 16, {kEmptyCircle, "type=circle,line width=10.00,cx=0.00,cy=0.00,radius=25.00"}},
        {"diagonal cross", 17,
         {"type=line,line width=35.00,xy=-90.00 90.00,90.00 -90.00",
          "type=line,line width=35.00,xy=90.00 90.00,-90.00 -90.00"}},
        {"deciduous tree", 100, deciduousTree()},
        {"coniferous tree", 102, coniferousTree()},
        {"pasture", 104, pasture()},
        {"rock", 106,
         {line({{35, 45}, {45, 0}, {60, -60}}),
          line({{-30, 55}, {-20, 20}, {-10, 0}, {0, -20}, {10, -35}, {20, -45}, {30, -60}}),
          line({{-100, -60}, {-80, -10}, {-55, 30}, {-30, 55}, {-5, 70}, {15, 60}, {35, 45}, {55, 30}, {70, 10},
                {85, -20}, {100, -60}, {60, -60}, {20, -60}, {-40, -60}, {-100, -60}})}},
        {"marsh", 108, marsh()},
        {"radio tower", 110,
         {line({{-50, -100}, {-35, -55}, {-20, -10}, {0, 60}, {20, -10}, {35, -55}, {50, -100}, {-35, -55}}),
          stroke(-70, -100, 70, -100), line({{-25, 80}, {0, 100}, {25, 80}, {0, 60}, {-25, 80}})}},
        {"lighthouse", 111, lighthouse()},
        {"wind generator", 112, windGenerator()},
        {"mound", 113, mound()},
        {"airstrip", 114, {line(aircraft(1))}},
        {"airport", 115, {line(circle(0, 0, 100, 37)), line(aircraft(0.6))}},
        {"heliport", 116, heliport()},
        {"lightship", 117, lightship()},
        {"windmill", 118, windmill()},
        {"battle", 119, {line(transformed(sword(), 0.95, M_PI / 4)), line(transformed(sword(), 0.95, -M_PI / 4))}},
        {"benchmark", 120,
         {"type=line,xy=-0 -0,-0 -100", "type=line,xy=-50 -50,-0 -0,50 -50", "type=line,xy=-50 0,50 -0"}},
        {"flow arrow", 121,
         {"type=line,xy=77.8 -0.2,-100 0.2", "type=line,xy=-78.4 21.4,-100 0.2,-77.8 -21.4",
          "type=line,xy=99.4 21.4,78.4 -0.2,100 -21.4", "type=line,xy=77.2 21.4,56.2 0.2,77.2 -21.4"}},
        {"cross", 122, {"type=line,xy=-0.4 100,-0.4 -100", "type=line,xy=-99 0,99 0"}},
        {"boundary post", 123, {stroke(0, -50, 0, 50), line(circle(0, 72, 22, 37)), line(circle(0, -72, 22, 37))}},
        {"pylon", 124,
         {line({{-50, -100}, {-20, 0}, {-10, 80}, {10, 80}, {20, 0}, {50, -100}}),
          line({{-70, 20}, {-20, 35}, {20, 35}, {70, 20}, {-70, 20}}),
          line({{-50, 60}, {-12, 70}, {12, 70}, {50, 60}, {-50, 60}})}},
        {"flow direction", 125,
         {"type=line,xy=-78.6 0.8,20.8 99.2,-57.2 0.8,21.4 -100,-78.6 0",
          "type=line,xy=-20.8 0.8,77.8 100,0 0.8,78.6 -99.2,-20.8 0.8"}},
    };
    // The ids 20, 18 and 15 equal Tsymbol's kSplitCircle, kBitmapSymbol and kFontSymbol and must
    // stay equal to them. These kinds are drawn without elements, so their lists are empty.
    if (withSplitCircle) table.push_back({"split circle", 20, {}});
    table.push_back({"bitmap symbol", 18, {}});
    table.push_back({"font symbol", 15, {}});
    return table;
}
