#pragma once
// The heights of the surface dialogs (TsurfaceSource): from points (option 0) or contour
// lines (option 1) of one layer, each object's height its own z, its caption or one of its
// columns, gathered into the height points a surface is triangulated from; with the default
// cell size and contour interval.
//
// Rules:
// - Points mode takes the first vertex of every point object, with its own object's height.
// - Contours mode resamples every line so that no two neighbouring vertices lie more than
//   half the cell size apart, and moves each vertex by under a ten-thousandth of a map unit
//   (inward where outward would leave the layer's box) so that no two points coincide; the
//   moves come from a generator of its own, started afresh at each build, so that equal input
//   gives equal points.
// - Text that is not a number, and a value that is not finite, give height 0.
// - A cell size typed is taken only when above a thousandth of the extent's larger side.
#include <cstdint>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tgob;
class TgobArray;

class TsurfaceSource {
public:
    enum Toption { fromPoints = 0, fromContours = 1 };
    explicit TsurfaceSource(int option) : option(option) {}

    // The layer read: its box, the fields ("use default caption", then its columns) and,
    // from contours, the cell size (the neat scale of the larger side / 40), else 0.
    void load(const TgobArray& layer);
    // The height of an object by the height source.
    double height(const Tgob& gob) const;
    // The height points of the layer.
    Txyzvalues points(const TgobArray& layer) const;
    // The typed cell size when it is a number above a thousandth of the larger side.
    bool typeCell(const std::string& text);
    double largerSide() const;

    // The neat number (1, 1.25, 2.5 or 5 x 10^n) not below the larger side / 50.
    static double defaultCell(double largerSide);
    // The neat number not below the height range / 25.
    static double defaultInterval(double minz, double maxz);

    int option;
    bool fromZ = true;
    int field = 0;  // 0 the caption, k the k-th column
    TStringList fields;
    double cellsize = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the layer's box

private:
    void addLine(const Txyvalues& line, double z, std::uint32_t& seed, Txyzvalues& into) const;
};
