#pragma once
// Flood-fill polygon capture (unit i_Flood): the polygon enclosed by drawn lines under a click.
//
// Tflood works in four steps that its caller runs in order on one click: getMask (the area of
// the monochrome drawing connected to the clicked pixel), MaskToRgn (its region), RgnToXY (the
// pixel loops round the region, and its box) and PointsToXY (the loops snapped to the vertices
// of the lines near the area: world rings, ring 0 the outer one clockwise, holes anticlockwise).
// Monochrome bitmaps hold white as index 1 and black (lines) as index 0.
//
// TcutLines inserts the crossing points of lines as vertices, so that a ring can turn exactly
// at a crossing; crossings closer than 0.001 in both coordinates are one.
//
// The loop walk of RgnToXY is bounded by four steps a pixel of the region's box: a walk that
// has not come back to its start by then is abandoned.
#include <memory>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "geometry/i_Geom_intersect.h"
#include "platform/bitmap.h"
#include "platform/mono_region.h"
#include "platform/rect.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"

class Tview;

class TcutLines : public TqvObject {
public:
    struct Tcut {
        double x = 0, y = 0;
        Txyzvalues index;  // per place: object, part, position along the part
    };

    TcutLines();
    ~TcutLines() override;
    TcutLines(const TcutLines&) = delete;
    TcutLines& operator=(const TcutLines&) = delete;

    // Inserts the crossing points into the chains of g's lines and polygons; true when two
    // different objects cross (nothing is inserted otherwise).
    bool InsertIntersections(TgobArray& g);

    bool checkSelfCuts = false;
    std::vector<Tcut> cuts;
    TpolyXyValues results;

private:
    void record(double x, double y, int object, int part, double position);
    void insertCuts(TgobArray& g);

    std::unique_ptr<TpolyIntersect> pi;
};

class Tflood : public TqvObject {
public:
    Tflood();
    ~Tflood() override;
    Tflood(const Tflood&) = delete;
    Tflood& operator=(const Tflood&) = delete;

    // The owned mask: the pixels of mono's white area 4-connected to the seed set, lines and
    // the rest clear. Valid until the next call.
    plat::Bitmap& getMask(const plat::Bitmap& mono, int seedx, int seedy);
    // The region of the mask's set pixels, each row run widened by a pixel right and down;
    // none when no pixel is set.
    std::unique_ptr<plat::MonoRegion> MaskToRgn(const plat::Bitmap& mask) const;
    // Sets box and fills the pixel loops round the region; mono is redrawn. False without a
    // region or with an empty box.
    bool RgnToXY(plat::Bitmap& mono, const plat::MonoRegion* r, TpolyPoints& xy);
    // The loops pp of the area with pixel box t as world rings snapped to the vertices of the
    // lines and polygons of gg (and temp) near it.
    void PointsToXY(const Tview& view, const TgobArrays& gg, plat::Rect t, const TpolyPoints& pp,
                    TpolyXyValues& xy);

    TgobArray* temp = nullptr;  // the caller's temporary lines, not owned
    plat::Rect box;             // pixels: the box of the last region given to RgnToXY
    bool checkForCuts = false;
    bool checkSelfCuts = false;
    TgobArray g1;  // the working copy of the lines near the area
    TcutLines cL;

private:
    struct vrec {
        double x = 0, y = 0;
        double d = 2147483647;
        int loop = -1, index = 0;
    };
    void copyNear(const TgobArray& g, double x1, double y1, double x2, double y2);

    plat::Bitmap mono;
};
