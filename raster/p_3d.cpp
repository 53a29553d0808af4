/*
 * Holds the heights of a regular grid and answers for heights, slopes and tangent planes between
 * them. setSize allocates the cells, then setItem and setRow fill them, widening the z range and
 * dropping what was derived from the former values. Queries turn map units into grid coordinates
 * and go through surface(), which hands the cells to a TgridGeom made on first use. That object
 * calls back into fetchZ, which reads a neighbour grid or extends the edge values.
 */
#include "raster/p_3d.h"

#include <algorithm>
#include <cmath>
#include <new>

Tgrid::Tgrid() = default;

Tgrid::Tgrid(std::uint32_t cols, std::uint32_t rows, double minx, double miny, double cellsize) {
    fminx = minx;
    fminy = miny;
    fstep = cellsize;
    // Comes last because setSize derives fmaxx and fmaxy from the origin and step set above.
    setSize(cols, rows);
}

Tgrid::~Tgrid() = default;

// The origin, step and extent maximum keep their values; the surface goes too, as it was given a
// pointer into these cells.
void Tgrid::clearCells() {
    cells.clear();
    cells.shrink_to_fit();
    fcols = frows = 0;
    fminz = kStartMinZ;
    fmaxz = kStartMaxZ;
    hasnulls = false;
    g.reset();
    fblocks.clear();
}

bool Tgrid::setSize(std::uint32_t cols, std::uint32_t rows) {
    clearCells();
    // Widened before multiplying, so that two large 32-bit counts cannot wrap round and pass the
    // limit. A refused size leaves the grid empty, since the old cells are already gone.
    const std::uint64_t count = std::uint64_t(cols) * rows;
    if (count > maxCells) {
        setErr("A grid of " + std::to_string(cols) + " x " + std::to_string(rows) + " values is more than " +
               std::to_string(maxCells) + " values");
        return false;
    }
    try {
        cells.assign(count, 0.0);
    } catch (const std::bad_alloc&) {
        setErr("No memory for a grid of " + std::to_string(cols) + " x " + std::to_string(rows) + " values");
        return false;
    }
    fcols = cols;
    frows = rows;
    // The extent runs from first to last value, not over whole cells: 3 columns from 10 at step 5
    // end at 20.
    fmaxx = fminx + (double(cols) - 1) * fstep;
    fmaxy = fminy + (double(rows) - 1) * fstep;
    return true;
}

double Tgrid::getItem(std::int64_t col, std::int64_t row) const {
    if (cells.empty()) return nullvalue;
    // A negative index also goes to the last column, not the first: with 4 columns, -1 reads
    // column 3.
    if (col < 0 || col >= fcols) col = fcols - 1;
    if (row < 0 || row >= frows) row = frows - 1;
    return stored(col, row);
}

void Tgrid::setItem(std::int64_t col, std::int64_t row, double value) {
    if (col < 0 || row < 0 || col >= fcols || row >= frows) return;
    cells[std::size_t(col + row * fcols)] = value;
    // A null stays out of the z range. The range here can widen but not shrink, so overwriting the
    // highest value leaves fmaxz until updateMinMax.
    if (value == nullvalue) {
        hasnulls = true;
    } else {
        if (value > fmaxz) fmaxz = value;
        if (value < fminz) fminz = value;
    }
    if (g) g->forget();
    fblocks.clear();
}

void Tgrid::setRow(std::int64_t row, const double* values) {
    if (row < 0 || row >= frows) return;
    std::copy(values, values + fcols, &cells[std::size_t(row * fcols)]);
    // In locals, which the copy cannot reach.
    const double null = nullvalue;
    double low = fminz, high = fmaxz;
    bool nulls = false;
    for (std::uint32_t c = 0; c < fcols; ++c) {
        const double value = values[c];
        const bool isNull = value == null;
        nulls |= isNull;
        // The running bound stands first because std::max and std::min return their first argument
        // when a comparison with NaN fails, so a NaN leaves the range alone.
        high = isNull ? high : std::max(high, value);
        low = isNull ? low : std::min(low, value);
    }
    fminz = low, fmaxz = high;
    hasnulls = hasnulls || nulls;
    if (g) g->forget();
    fblocks.clear();
}

void Tgrid::updateMinMax() {
    fminz = kStartMinZ;
    fmaxz = kStartMaxZ;
    for (const double v : cells) {
        fmaxz = std::max(fmaxz, v);
        fminz = std::min(fminz, v);
    }
}

// --- values one step outside ---

double Tgrid::neighbourZ(std::int32_t col, std::int32_t row) {
    // Steps sideways first and then up or down from the grid reached, so a corner position ends in
    // the diagonal neighbour. Indexes shift by this grid's own size, which requires neighbours of
    // equal size: column -1 of 100 becomes column 99 of wGrid. A neighbour still absent after its
    // handler ran gives 0.
    Tgrid* grid = this;
    if (col < 0) {
        if (!wGrid && onNeedWgrid) onNeedWgrid(this);
        grid = wGrid;
        col += std::int32_t(fcols);
    } else if (col >= std::int64_t(fcols)) {
        if (!eGrid && onNeedEgrid) onNeedEgrid(this);
        grid = eGrid;
        col -= std::int32_t(fcols);
    }
    if (!grid) return 0;
    if (row < 0) {
        if (!grid->sGrid && onNeedSgrid) onNeedSgrid(grid);
        grid = grid->sGrid;
        row += std::int32_t(frows);
    } else if (row >= std::int64_t(frows)) {
        if (!grid->nGrid && onNeedNgrid) onNeedNgrid(grid);
        grid = grid->nGrid;
        row -= std::int32_t(frows);
    }
    return grid ? grid->getItem(col, row) : 0;
}

// Beside the west or east edge, on a row inside.
double Tgrid::edgeColumnZ(std::int32_t col, std::int32_t row) const {
    const std::int64_t last = std::int64_t(fcols) - 1;
    // Edge value 10 with 12 next to it continues as 2 * 10 - 12 = 8. In a single column getItem
    // turns both indexes into that column, so the value continues level.
    return col < 0 ? 2 * getItem(0, row) - getItem(1, row) : 2 * getItem(last, row) - getItem(last - 1, row);
}

// Beside the south or north edge, in a column inside.
double Tgrid::edgeRowZ(std::int32_t col, std::int32_t row) const {
    const std::int64_t last = std::int64_t(frows) - 1;
    return row < 0 ? 2 * getItem(col, 0) - getItem(col, 1) : 2 * getItem(col, last) - getItem(col, last - 1);
}

// The straight continuation of the edge values; beyond a corner both continuations added,
// so that a plane continues as that plane.
double Tgrid::extrapolatedZ(std::int32_t col, std::int32_t row) const {
    const bool colOut = col < 0 || col >= std::int64_t(fcols);
    const bool rowOut = row < 0 || row >= std::int64_t(frows);
    const std::int32_t c = std::clamp<std::int32_t>(col, 0, std::int32_t(fcols - 1));
    const std::int32_t r = std::clamp<std::int32_t>(row, 0, std::int32_t(frows - 1));
    // With 10 at the corner, 12 beside it and 13 above it, the continuations are 8 and 7, and 8 +
    // 7 - 10 = 5 lies on the same plane.
    if (colOut && rowOut) return edgeColumnZ(col, r) + edgeRowZ(c, row) - getItem(c, r);
    if (colOut) return edgeColumnZ(col, r);
    if (rowOut) return edgeRowZ(c, row);
    return stored(c, r);
}

double Tgrid::fetchZ(std::int32_t col, std::int32_t row) {
    if (cells.empty()) return nullvalue;
    return onNeedNgrid ? neighbourZ(col, row) : extrapolatedZ(col, row);
}

// --- the smooth surface ---

TgridGeom& Tgrid::surface() {
    if (!g)
        g = std::make_unique<TgridGeom>(fstep, [this](TObject* sender) {
            auto* asking = static_cast<TgridGeom*>(sender);
            asking->requestedZ = fetchZ(asking->col, asking->row);
        });
    // Passed again on each call, because setSize may have replaced the cells' storage or the step
    // since the last one.
    g->setCell(fstep);
    g->setLattice(cells.data(), std::int32_t(fcols), std::int32_t(frows));
    return *g;
}

double Tgrid::CurvedZ(double col, double row) { return surface().getCurvedZ(col, row); }

void Tgrid::CurvedZs(const double* cols, const double* rows, std::size_t n, double* heights) {
    surface().getCurvedZs(cols, rows, n, heights);
}

bool Tgrid::GetZ(double x, double y, double& z) {
    // Written as a negated conjunction so that a NaN coordinate is refused as well.
    if (cells.empty() || !(x >= fminx && x <= fmaxx && y >= fminy && y <= fmaxy)) return false;
    z = CurvedZ((x - fminx) / fstep, (y - fminy) / fstep);
    return true;
}

bool Tgrid::GetZ(double x, double y, double& z, double& slope, double& bearing) {
    if (cells.empty() || !(x >= fminx && x <= fmaxx && y >= fminy && y <= fmaxy)) return false;
    TgridGeom& s = surface();
    double dx = 0, dy = 0, dz = 1;
    z = s.getCurvedZ((x - fminx) / fstep, (y - fminy) / fstep, dx, dy, dz);
    s.getSlopeBearing(dx, dy, dz, slope, bearing);
    return true;
}

TplaneLite* Tgrid::getPlane(double x, double y) { return getPlane(x, y, 1); }

TplaneLite* Tgrid::getPlane(double x, double y, double resolution) {
    double z0 = 0;
    if (!(resolution > 0) || !GetZ(x, y, z0)) return nullptr;
    const double d = fstep / resolution;
    // Asks CurvedZ rather than GetZ, since a point north or east of a position on the edge lies
    // outside the extent, where GetZ would refuse it. A height that is not finite is replaced by
    // z0, leaving the plane level in that direction.
    const auto sample = [&](double px, double py) {
        const double z = CurvedZ((px - fminx) / fstep, (py - fminy) / fstep);
        return std::isfinite(z) ? z : z0;
    };
    const double zN = sample(x, y + d), zE = sample(x + d, y);
    fPlane.init(x, y, z0, x, y + d, zN, x + d, y, zE);
    return &fPlane;
}
