#pragma once
// T3dPoints turns a set of height points into surfaces: the triangulated surface with its
// context ring (TTriangles3d, p_3d_tin), a height grid taken from it at a chosen cell size
// (Tgrid, p_3d), previews of either through its TgridRender (p_3d_render), and contour lines
// at a fixed interval written into a layer of vector objects.
//
// Grid lines fall on multiples of the cell size and the grid covers the data's extent; each
// value is the surface's height there, found by the surface's walk from the value before it.
// Contour levels are the multiples of the interval within the height range, captioned with
// the decimals the interval needs and the locale's decimal separator.
//
// Refused, with the reason in err() and nothing changed: a cell size or interval that is not
// above 0, a grid of more than Tgrid::maxCells values and more than maxLevels contour levels.
#include <cstdint>
#include <memory>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tgrid;
class TgridRender;
class TTriangles3d;
class Tview;

class T3dPoints : public TqvObject {
public:
    static constexpr double maxLevels = 10000;

    T3dPoints();
    ~T3dPoints() override;
    T3dPoints(const T3dPoints&) = delete;
    T3dPoints& operator=(const T3dPoints&) = delete;

    bool isGrid() const { return fisGrid; }
    Tgrid* grid() const { return fgrid.get(); }
    TTriangles3d* tin() const { return ftri.get(); }
    const Txyzvalues& xyz() const { return fxyz; }
    // Drops any grid and surface and builds the surface of the points, with its extent,
    // height range and defaultCell.
    void setXyz(const Txyzvalues& points);

    // The grid of the surface at this cell size, replacing any grid; false without a surface.
    bool GridFromTin(double cell);
    // The grid when isGrid, else the surface.
    void Draw(Tview& view);
    // Replaces the objects of g with the contour lines (type 2, z the level) of the grid when
    // there is one, else of the surface; false without either.
    bool SaveAsContours(TgobArray& g, double interval);

    std::unique_ptr<TgridRender> render;
    double minx = 0, miny = 0, minz = 0, maxx = 0, maxy = 0, maxz = 0;
    double defaultCell = 0;  // a neat cell of about a fiftieth of the extent

private:
    bool fisGrid = false;
    std::unique_ptr<Tgrid> fgrid;
    std::unique_ptr<TTriangles3d> ftri;
    Txyzvalues fxyz;
};
