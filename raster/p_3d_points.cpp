/*
 * Builds a triangulated surface from height points, then samples it into a grid or cuts it into
 * contour lines on request. setXyz has to come first: it fills ftri, which GridFromTin samples,
 * and drops a grid that belonged to the earlier points. Once GridFromTin has filled fgrid,
 * SaveAsContours works from that grid instead of the triangles.
 */
#include "raster/p_3d_points.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "raster/p_3d.h"
#include "raster/p_3d_render.h"
#include "raster/p_3d_tin.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

T3dPoints::T3dPoints() : render(std::make_unique<TgridRender>()) {}

T3dPoints::~T3dPoints() = default;

void T3dPoints::setXyz(const Txyzvalues& points) {
    fgrid.reset();
    ftri.reset();
    fxyz = points;
    fisGrid = false;
    ftri = std::make_unique<TTriangles3d>();
    // Has to be set before ftri->setXyz, which reads it to decide whether to add the ring of outer
    // nodes.
    ftri->withContext = true;
    ftri->setXyz(fxyz);
    minx = ftri->minx, miny = ftri->miny, maxx = ftri->maxx, maxy = ftri->maxy;
    minz = ftri->minz, maxz = ftri->maxz;
    defaultCell = Tunits::NeatNumber(std::max(maxx - minx, maxy - miny) / 50, 2);
}

bool T3dPoints::GridFromTin(double cell) {
    if (!ftri) {
        setErr("there are no points to grid");
        return false;
    }
    // Written as a negation so that NaN is refused together with zero and negative sizes.
    if (!(cell > 0) || !std::isfinite(cell)) {
        setErr("the cell size must be above 0");
        return false;
    }
    // The lines on multiples of the cell from at or below the data to at or above it.
    const double a = std::floor(minx / cell), b = std::ceil(maxx / cell);
    const double d = std::floor(miny / cell), e = std::ceil(maxy / cell);
    // With minx 12, maxx 47 and cell 10, a is 1 and b is 5: five columns, from x = 10 to x = 50.
    const double cols = b - a + 1, rows = e - d + 1;
    // Compared as doubles before the casts to 32 bits, since a tiny cell can give counts that no
    // integer holds.
    if (!(cols * rows <= double(Tgrid::maxCells))) {
        setErr("a grid of that cell size would hold more than " + std::to_string(Tgrid::maxCells) + " values");
        return false;
    }
    auto grid = std::make_unique<Tgrid>(std::uint32_t(cols), std::uint32_t(rows), a * cell, d * cell, cell);
    if (grid->cols() == 0) {
        setErr(grid->err());
        return false;
    }
    for (std::uint32_t row = 0; row < grid->rows(); ++row) {
        setpercent(int(std::lround(row * 100.0 / grid->rows())));
        const double y = (d + row) * cell;
        for (std::uint32_t col = 0; col < grid->cols(); ++col) grid->setItem(col, row, ftri->getZ((a + col) * cell, y));
    }
    setpercent(0);
    // The old grid stays in place until the new one is full. fisGrid is not changed, so Draw keeps
    // its choice of surface.
    fgrid = std::move(grid);
    return true;
}

void T3dPoints::Draw(Tview& view) {
    if (fisGrid && fgrid) render->Preview(view, *fgrid);
    else if (ftri) render->Preview(view, *ftri);
}

bool T3dPoints::SaveAsContours(TgobArray& g, double interval) {
    if (!(interval > 0) || !std::isfinite(interval)) {
        setErr("the contour interval must be above 0");
        return false;
    }
    if (!fgrid && !ftri) {
        setErr("there is no surface to contour");
        return false;
    }
    const double zlow = fgrid ? fgrid->minz() : ftri->minz, zhigh = fgrid ? fgrid->maxz() : ftri->maxz;
    // Levels interval x k for k from the first multiple not below the lowest height.
    const double first = std::ceil(zlow / interval);
    // Heights 12 to 47 at interval 10 give first = 2 and a count of 4 - 2 + 1 = 3: levels 20, 30
    // and 40. A range lying between two multiples gives 0 levels, which empties g and still
    // returns true.
    const double levelCount = std::floor(zhigh / interval) - first + 1;
    if (!(levelCount <= maxLevels)) {
        setErr("an interval that small would make more than " + std::to_string(int(maxLevels)) + " levels");
        return false;
    }
    g.clearObjects();
    const int decimals = Tos::getdecplaces(interval, 4);
    const double step = fgrid ? fgrid->cellsize() / (fisGrid ? 1 : 4) : 0;
    std::vector<double> levels;
    // Multiplying afresh for each level avoids the rounding drift of repeated addition.
    for (double k = first; interval * k <= zhigh; ++k) levels.push_back(interval * k);
    // A grid's levels are traced in one pass over its samples; a surface of triangles, a level at a time.
    std::vector<TpolyXyValues> lines(levels.size());
    if (fgrid)
        fgrid->GetContours(minx, miny, maxx, maxy, levels, step, lines);
    else
        for (std::size_t k = 0; k < levels.size(); ++k) ftri->GetContour(levels[k], lines[k]);
    for (std::size_t k = 0; k < levels.size(); ++k)
        for (const Txyvalues& chain : lines[k]) {
            Tgob* line = g.getItem(g.add(2, chain));
            line->setZ(levels[k]);
            line->setCaption(os->DoubleToStr(levels[k], decimals));
        }
    return true;
}
