/*
 * Resamples a height grid into another coordinate system by working backwards: each target point
 * is taken into the source system and the source's smooth height is read there. A setsource call
 * has to come first; it fixes the target extent, cell and empty grid, which convert then fills row
 * by row and saveToFile writes out. The two coordinate systems and any change to c must be in
 * place before setsource, while maxError is read only during convert. A failed setsource leaves no
 * target, so a later convert or save refuses.
 */
#include "raster/p_LatLong.h"

#include <algorithm>
#include <cmath>

#include "geometry/i_LL.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"

TLLter::TLLter() = default;

TLLter::~TLLter() = default;

// For a width of 1000 over 300 columns the spacing is 3.33, so the search starts at exponent 1,
// where 50, 25, 12.5 and 10 are all too large, and at exponent 0 passes 5 and returns 2.5. The
// comparison is strict: a spacing of exactly 2.5 gives 1.25.
double TLLter::neatCell(double width, std::uint32_t cols) {
    if (cols == 0 || !(width > 0) || !std::isfinite(width)) return 0;
    const double spacing = width / cols;
    // Down the series from the decade above, to the last value 7 decimals hold.
    for (int exponent = int(std::floor(std::log10(spacing))) + 1; exponent >= -7; --exponent) {
        // Dividing by a positive power, which is a whole number, gives the double nearest to 0.1,
        // 0.01 and so on.
        const double decade = exponent >= 0 ? std::pow(10.0, exponent) : 1 / std::pow(10.0, -exponent);
        for (const double mantissa : {5.0, 2.5, 1.25, 1.0}) {
            // Values that 7 decimals would change are not in the series.
            const double value = mantissa * decade, cell = std::nearbyint(value * 1e7) / 1e7;
            // A value such as 1.25e-7 rounds to 1e-7 at seven decimals, differs from itself by far
            // more than one part in 10^9, and is passed over.
            if (cell > 0 && std::fabs(cell - value) <= value * 1e-9 && cell < spacing) return cell;
        }
    }
    return 0;
}

bool convertBetween(TlatLong& from, TlatLong& to, double x, double y, double& tx, double& ty) {
    double lon = x, lat = y;
    // lon and lat start as x and y, so a system that leaves them alone passes the coordinates on.
    // validLL belongs to the system object and is read straight after the call that it describes.
    from.getLL(lon, lat, x, y);
    if (!from.validLL || !std::isfinite(lon) || !std::isfinite(lat)) return false;
    tx = lon, ty = lat;
    return to.getXY(lon, lat, tx, ty) && std::isfinite(tx) && std::isfinite(ty);
}

bool edgeBox(TlatLong& from, TlatLong& to, double x1, double y1, double x2, double y2, int n, double& tx1,
             double& ty1, double& tx2, double& ty2) {
    n = std::max(1, n);
    bool first = true;
    const auto take = [&](double x, double y) {
        double tx = 0, ty = 0;
        if (!convertBetween(from, to, x, y, tx, ty)) return;
        // The first converted point replaces whatever the caller's box held; without this the old
        // values would take part in the minimum and maximum.
        if (first) tx1 = tx2 = tx, ty1 = ty2 = ty;
        tx1 = std::min(tx1, tx), tx2 = std::max(tx2, tx);
        ty1 = std::min(ty1, ty), ty2 = std::max(ty2, ty);
        first = false;
    };
    for (int i = 0; i <= n; ++i) take(x1, y1 + (y2 - y1) * i / n);
    for (int i = 0; i <= n; ++i) take(x2, y1 + (y2 - y1) * i / n);
    for (int i = 0; i <= n; ++i) take(x1 + (x2 - x1) * i / n, y1);
    for (int i = 0; i <= n; ++i) take(x1 + (x2 - x1) * i / n, y2);
    return !first;
}

// Expects tx1, ty1 and tmp to be final. A grid that comes back without columns counts as refused,
// and tT is assigned only after that check.
bool TLLter::makeTarget(std::uint32_t cols, std::uint32_t rows) {
    auto grid = std::make_unique<Tgrid>(cols, rows, tx1, ty1, tmp);
    if (grid->cols() == 0) {
        setErr(grid->err().empty() ? std::string("the target grid has no cells") : grid->err());
        return false;
    }
    tT = std::move(grid);
    return true;
}

bool TLLter::setsource(Tgrid& value) {
    // The old target goes first, so that every refusal below leaves none.
    tT.reset();
    // The file overload passes the converter's own grid in here, which must survive; any other
    // grid makes the owned one superfluous.
    if (ownedSource.get() != &value) ownedSource.reset();
    sT = &value;
    sx1 = value.minx(), sy1 = value.miny(), sx2 = value.maxx(), sy2 = value.maxy();
    smp = value.cellsize();
    if (!sLL || !tLL || value.cols() == 0 || value.rows() == 0) {
        setErr("the source grid or a coordinate system is missing");
        return false;
    }
    // Equal definitions skip the neat cell, so the lattice is not shifted or resized. The heights
    // still go through convert.
    if (sLL->getdef() == tLL->getdef()) {
        tx1 = sx1, ty1 = sy1, tx2 = sx2, ty2 = sy2;
        tmp = smp;
        return makeTarget(value.cols(), value.rows());
    }
    if (!edgeBox(*sLL, *tLL, sx1, sy1, sx2, sy2, int(c), tx1, ty1, tx2, ty2)) {
        setErr("no point of the source's edges converts into the target system");
        return false;
    }
    tmp = neatCell(tx2 - tx1, value.cols());
    if (!(tmp > 0)) {
        setErr("the target cell size would be 0");
        return false;
    }
    // The lattice on multiples of the cell, from at or below the lowest values.
    tx1 = std::floor(tx1 / tmp) * tmp;
    // With a cell of 2.5 and an extent of 12 to 1003, tx1 becomes 10 and tx2 becomes (401 + 1) x
    // 2.5 = 1005, which makes 398 columns. A positive upper bound already on a multiple still
    // moves up one cell.
    tx2 = (std::trunc(tx2 / tmp) + 1) * tmp;
    ty1 = std::floor(ty1 / tmp) * tmp;
    ty2 = (std::trunc(ty2 / tmp) + 1) * tmp;
    const double cols = std::nearbyint((tx2 - tx1) / tmp), rows = std::nearbyint((ty2 - ty1) / tmp);
    // The product is tested as a double, before the casts to 32 bits, and the negated form also
    // refuses NaN.
    if (!(cols * rows <= double(Tgrid::maxCells))) {
        setErr("the target grid would hold more than " + std::to_string(Tgrid::maxCells) + " values");
        return false;
    }
    return makeTarget(std::uint32_t(cols), std::uint32_t(rows));
}

bool TLLter::setsource(const std::string& value) {
    auto grid = std::make_unique<TTer>();
    if (!grid->setFilename(value)) {
        tT.reset();
        setErr(grid->err());
        return false;
    }
    // The file is read into a local grid first, so a failed read leaves the grid owned so far
    // alive for sT. The call below repoints sT at once.
    ownedSource = std::move(grid);
    return setsource(*ownedSource);
}

void TLLter::land(double ty, std::uint32_t k, Tlanding& at) const {
    at.ok = convertBetween(*tLL, *sLL, tx1 + k * tmp, ty, at.x, at.y);
}

void TLLter::landBetween(double ty, std::uint32_t k1, std::uint32_t k2, std::vector<Tlanding>& row) const {
    // Neighbouring columns have nothing between them, which ends the recursion and also covers a
    // row of one column.
    if (k2 - k1 < 2) return;
    const std::uint32_t m = k1 + (k2 - k1) / 2;
    land(ty, m, row[m]);
    const Tlanding &a = row[k1], &b = row[k2], &mid = row[m];
    const double share = double(m - k1) / (k2 - k1), tolerance = maxError * smp;
    // For k1 = 0 and k2 = 9 the middle is 4 and its share 4/9, since the halfway column need not
    // lie at one half. A point that did not convert fails the test, so the span is halved down to
    // exact landings around it.
    if (a.ok && b.ok && mid.ok && std::fabs(a.x + (b.x - a.x) * share - mid.x) <= tolerance &&
        std::fabs(a.y + (b.y - a.y) * share - mid.y) <= tolerance) {
        const double dx = (b.x - a.x) / (k2 - k1), dy = (b.y - a.y) / (k2 - k1);
        for (std::uint32_t k = k1 + 1; k < k2; ++k) row[k] = {a.x + dx * (k - k1), a.y + dy * (k - k1), true};
        return;
    }
    // Both halves rely on row[m] holding the exact landing, which is their common end.
    landBetween(ty, k1, m, row);
    landBetween(ty, m, k2, row);
}

void TLLter::landRow(double ty, std::vector<Tlanding>& row) const {
    const std::uint32_t cols = std::uint32_t(row.size());
    if (!(maxError > 0)) {
        for (std::uint32_t k = 0; k < cols; ++k) land(ty, k, row[k]);
        return;
    }
    land(ty, 0, row[0]);
    land(ty, cols - 1, row[cols - 1]);
    landBetween(ty, 0, cols - 1, row);
}

bool TLLter::convert() {
    if (!tT || !sT) {
        setErr("there is no target to fill");
        return false;
    }
    Tgrid& target = *tT;
    const Tgrid& source = *sT;
    const std::uint32_t width = target.cols();
    std::vector<Tlanding> row(width);
    // Where the points of a row land in source cells, NaN for those outside the source.
    std::vector<double> cols(width), rows(width), heights(width);
    // The extent as taken and as the source stands now, in locals the rows cannot reach.
    const double left = std::max(sx1, source.minx()), right = std::min(sx2, source.maxx());
    const double bottom = std::max(sy1, source.miny()), top = std::min(sy2, source.maxy());
    const double minx = source.minx(), miny = source.miny(), cell = source.cellsize(), null = target.nullvalue;
    for (std::uint32_t r = 0; r < target.rows(); ++r) {
        setpercent(int(std::lround(r * 100.0 / target.rows())));
        landRow(ty1 + r * tmp, row);
        for (std::uint32_t k = 0; k < width; ++k) {
            const auto [x, y, ok] = row[k];
            // Only points within both extents are read, so a source that has shrunk since
            // setsource is not read beyond its present bounds.
            const bool inside = ok && x >= left && x <= right && y >= bottom && y <= top;
            cols[k] = inside ? (x - minx) / cell : NAN;
            rows[k] = inside ? (y - miny) / cell : NAN;
        }
        sT->CurvedZs(cols.data(), rows.data(), width, heights.data());
        // The NaN in cols marks the points outside, whatever height came back for them.
        for (std::uint32_t k = 0; k < width; ++k) heights[k] = std::isnan(cols[k]) ? null : heights[k];
        target.setRow(r, heights.data());
    }
    setpercent(0);
    return true;
}

bool TLLter::saveToFile(const std::string& filename) {
    if (!tT) {
        setErr("there is no target to save");
        return false;
    }
    TTer writer;
    if (writer.saveAs(*tT, filename)) return true;
    // The reason is copied because the writer ends with this call.
    setErr(writer.err());
    return false;
}
