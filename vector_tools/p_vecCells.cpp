/*
 * Fills a rectangular area with polygon cells from settings kept as typed text. count() and
 * apply() each parse that text through read() and use the same step formulas, so the number
 * checked and reserved is the number made. apply() empties the layer, counts, refuses too many,
 * and only then builds row by row around the centre. For triangles and rectangles the formulas
 * stand in both methods and must change together; for hexagons both take them from hexGrid().
 */
#include "vector_tools/p_vecCells.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_layer.h"

namespace {

const double r3 = std::sqrt(3.0);
constexpr int kPolygon = 6;

// A count of whole steps, 0 for a step that is not positive or a span too short.
double steps(double span, double step) {
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0) || !std::isfinite(span)) return 0;
    const double n = std::trunc(span / step);
    return n > 0 ? n : 0;
}

void addRing(TgobArray& layer, Txyvalues ring) {
    ring.push_back(ring.front());
    layer.add(kPolygon, ring);
}

// The hexagons' layout: columns, rows, steps and the odd rows' count.
struct ThexGrid {
    double n, m, sx, sy, oddN;
};

// The hexagons stand on a corner, so rows interlock. With w = h = 1000, e = 100 and no gap, sx is
// 173.2 and sy 150, giving n = trunc(5.77) = 5 and m = trunc(950 / 150) = 6.
ThexGrid hexGrid(double w, double h, double e, double g) {
    ThexGrid t{};
    t.sx = e * r3 + g;
    t.sy = r3 * g / 2 + 1.5 * e;
    t.n = steps(w + g, t.sx);
    t.m = steps(h - e / 2, t.sy);
    // Odd rows start half a step further in and lose a cell when the width left over is smaller
    // than that. In the example 1000 - 866 = 134 exceeds 86.6, so they keep all 5.
    t.oddN = t.sx / 2 > w - (t.n * t.sx - g) ? t.n - 1 : t.n;
    // With n = 0 the line above can give -1.
    if (t.oddN < 0) t.oddN = 0;
    return t;
}

}  // namespace

void TvecCells::setCentre(double x, double y, double scale) {
    const int places = units->appropriateDecPlaces(scale);
    xText = units->LengthStrEx(x, places, false);
    yText = units->LengthStrEx(y, places, false);
}

TvecCells::Tread TvecCells::read() const {
    const auto v = [](const std::string& s) {
        const double d = units->LinearValue(s);
        return std::isfinite(d) ? d : 0.0;
    };
    return {v(xText), v(yText), v(widText), v(heiText), v(edgeText), v(edge2Text), v(gapText)};
}

double TvecCells::count() const {
    const Tread r = read();
    switch (option) {
        case hexagons: {
            const ThexGrid t = hexGrid(r.w, r.h, r.e, r.g);
            if (t.n == 0 || t.m == 0 || !(t.sy > 0)) return 0;
            // Row 0 counts as even, so even rows take the larger half: 5 rows of 5 and 4 cells
            // make 3 * 5 + 2 * 4 = 23.
            return std::ceil(t.m / 2) * t.n + std::floor(t.m / 2) * t.oddN;
        }
        case triangles:
            return steps(r.w + r.g / r3, r.g * r3 / 2 + r.e / 2) * steps(r.h + r.g, r.e * r3 / 2 + 1.5 * r.g);
        default:
            return steps(r.w + r.g, r.e + r.g) * steps(r.h + r.g, r.e2 + r.g);
    }
}

bool TvecCells::apply(TgobArray& layer) const {
    layer.clearObjects();
    const double total = count();
    // The count is a double up to here, so a huge one is caught before the casts to int below.
    if (total > kMaxCells) {
        reportError(os->wd("actions", "Too many cells") + ": " + std::to_string(static_cast<long long>(total)) +
                    " > " + std::to_string(static_cast<long long>(kMaxCells)));
        layer.updateBounds();
        return false;
    }
    const Tread r = read();
    const double e = r.e, g = r.g;
    if (total > 0) layer.reserveObjects(static_cast<std::size_t>(total));
    if (total > 0 && option == hexagons) {
        const ThexGrid t = hexGrid(r.w, r.h, e, g);
        const double x0 = r.xc - (t.n * t.sx - g) / 2;
        double y = r.yc - (t.m * t.sy + e / 2) / 2;
        for (int i = 0; i < static_cast<int>(t.m); ++i, y += t.sy) {
            const bool odd = i % 2 == 1;
            double x = odd ? x0 + t.sx / 2 : x0;
            const int cells = static_cast<int>(odd ? t.oddN : t.n);
            for (int j = 0; j < cells; ++j, x += t.sx)
                addRing(layer, {{x, y + e / 2}, {x, y + 1.5 * e}, {x + e * r3 / 2, y + 2 * e}, {x + e * r3, y + 1.5 * e},
                                {x + e * r3, y + e / 2}, {x + e * r3 / 2, y}});
        }
    } else if (total > 0 && option == triangles) {
        const double sx = g * r3 / 2 + e / 2, sy = e * r3 / 2 + 1.5 * g;
        const int n = static_cast<int>(steps(r.w + g / r3, sx)), m = static_cast<int>(steps(r.h + g, sy));
        const double x0 = r.xc - (n * sx - g / r3) / 2;
        double y = r.yc - (m * sy - g) / 2;
        const double top = e * r3 / 2;
        for (int i = 0; i < m; ++i, y += sy)
            for (int j = 0; j < n; ++j) {
                const double x = x0 + j * sx;
                // Triangles alternate between the two orientations along a row and from row to
                // row, so their slanted edges run side by side.
                if ((i + j) % 2 == 0) addRing(layer, {{x, y}, {x + e / 2, y + top}, {x + e, y}});
                else addRing(layer, {{x, y + top + g / 2}, {x + e, y + top + g / 2}, {x + e / 2, y + g / 2}});
            }
    } else if (total > 0) {
        const double e2 = r.e2;
        // n cells have n - 1 gaps, so one gap is added to the span: w = 1000, e = 100 and g = 25
        // give trunc(1025 / 125) = 8 cells, 975 wide.
        const int n = static_cast<int>(steps(r.w + g, e + g)), m = static_cast<int>(steps(r.h + g, e2 + g));
        const double x0 = r.xc - (n * e + (n - 1) * g) / 2;
        double y = r.yc - (m * e2 + (m - 1) * g) / 2;
        for (int i = 0; i < m; ++i, y += e2 + g) {
            double x = x0;
            for (int j = 0; j < n; ++j, x += e + g) addRing(layer, {{x, y}, {x, y + e2}, {x + e, y + e2}, {x + e, y}});
        }
    }
    layer.updateBounds();
    return true;
}
