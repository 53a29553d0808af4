#pragma once
// TgridRender paints a terrain surface on a view's canvas: a height grid (Tgrid, p_3d) as
// squares or colour-gradient triangles, a triangulated surface (TTriangles3d, p_3d_tin) as
// gradient triangles, and the contour lines of a layer.
//
// The colour of a point starts white; by height (showAltitude) it lies on the ramp from
// mincolour to maxcolour, or is the colour range cr's faded towards white, over the
// surface's height range (or mincolourZ .. maxcolourZ when that range is set); a flat surface
// is $DCDCDC. Slopes darken it towards black by slopeIntensity percent per 40 degrees
// (showSlope), and slopes rising towards the north-east by up to directionIntensity percent
// (showDirection). Percentages are held to 0 .. 100.
//
// A grid is sampled resolution times a cell (at most Tgrid::maxResolution): sub-cells of 4
// pixels or more become two gradient triangles, smaller ones plain squares of at least 2
// pixels; samples outside the view are skipped before any height is fetched. The previews clip
// to the view's box (and the surface's extent) and restore the canvas's clip afterwards.
// Settings are public fields set between previews; minz and maxz keep the height range of the
// last surface drawn.
#include <cstdint>
#include <memory>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TcolourRange;
class Tgob;
class TgobArray;
class Tgradient;
class Tgrid;
class TplaneLite;
class TTriangles3d;
class Tview;

class TgridRender : public TqvObject {
public:
    TgridRender();
    ~TgridRender() override;
    TgridRender(const TgridRender&) = delete;
    TgridRender& operator=(const TgridRender&) = delete;

    // The grid, clipped to its extent.
    void Preview(Tview& view, Tgrid& g) { Preview(view, g, true); }
    void Preview(Tview& view, Tgrid& g, bool clipIt);
    // The triangles of data nodes, with the edges between data nodes when showedges.
    void Preview(Tview& view, TTriangles3d& tri);
    // The line objects of the layer, in maroon.
    void PreviewContours(Tview& view, const TgobArray& g);

    // The colour of a point at height z over minz .. maxz, darkened by the plane when slope or
    // direction is shown and there is one.
    int pointColour(double z, const TplaneLite* plane) const;
    // The drawn size of a sub-cell spanning d pixels: trunc(d) + 1, at least 2.
    static int subCellSize(double d);

    std::unique_ptr<Tgradient> grad;  // for triangulated surfaces, made on first need
    double minz = 0, maxz = 0;
    bool showedges = false;
    bool showAltitude = true;
    bool showSlope = false;
    bool showDirection = false;
    TcolourRange* cr = nullptr;  // not owned
    int mincolour = 0;
    int maxcolour = 0xFFFFFF;
    std::int32_t altIntensity = 40;
    std::int32_t slopeIntensity = 40;
    std::int32_t directionIntensity = 7;
    std::int32_t resolution = 1;  // held to 1 .. Tgrid::maxResolution
    double mincolourZ = 0, maxcolourZ = 0;

private:
    int heightColour(double z) const;
    // The height and colour of a grid sample at (x, y), the lattice point (k, r) at resolution 1.
    int sampleColour(Tgrid& g, int res, double x, double y, std::int64_t k, std::int64_t r) const;
};
