#pragma once
// TLLter moves a height grid from one coordinate system to another through latitude and
// longitude (TlatLong, geometry/i_LL.h): the target extent is that of the source's edges
// taken into the target system, 20 samples an edge, its cell the neat value (1, 1.25, 2.5 or
// 5 x 10^n, seven decimals) just below the extent's width over the source's columns, its
// lattice on multiples of that cell; each target value is the source's smooth height (Tgrid,
// p_3d) where the target point lands, so the resampling is the Catmull-Rom surface. Systems
// of the same definition keep the source's extent, cell, columns and rows.
//
// Where the target points land in the source is worked out exactly for each of them unless
// maxError is above 0: then, along each target row, the span between two exact landings is
// filled by linear interpolation when the exact landing halfway lies within maxError source
// cells of the interpolated one in x and in y, and is halved until it does. At gdalwarp's
// default of 0.125 the landings keep within about an eighth of a cell of the exact ones.
//
// Target points outside the source's extent, or that either system cannot convert, get the
// null value -999. Refused, with the reason in err() and no target: a source without cells,
// no edge point that converts, a neat cell of 0 (a spacing below 10^-7), and a target of
// more than Tgrid::maxCells values.
//
// The two systems are the caller's and must outlive the converter; a source grid given is the
// caller's too, a source file is read into a grid of the converter's own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"

class TlatLong;
class Tgrid;
class TTer;

// (x, y) of system `from` into system `to` through latitude and longitude, a system without a
// projection passing the coordinates on as they are; false when a step cannot convert or
// gives a number that is not finite.
bool convertBetween(TlatLong& from, TlatLong& to, double x, double y, double& tx, double& ty);

// The box in system `to` of the four edges of the box (x1, y1)-(x2, y2) of system `from`,
// each edge sampled at n + 1 points (at least 2); points that do not convert are left out.
// False, the box unchanged, when none converts.
bool edgeBox(TlatLong& from, TlatLong& to, double x1, double y1, double x2, double y2, int n, double& tx1,
             double& ty1, double& tx2, double& ty2);

class TLLter : public TqvObject {
public:
    TLLter();
    ~TLLter() override;
    TLLter(const TLLter&) = delete;
    TLLter& operator=(const TLLter&) = delete;

    // Takes the grid as source and makes the empty target; false without a target.
    bool setsource(Tgrid& value);
    // Reads a .ter file as source (p_3d_files).
    bool setsource(const std::string& value);
    // Fills every target value; false without a target.
    bool convert();
    // Writes the target as a .ter file.
    bool saveToFile(const std::string& filename);
    Tgrid* target() const { return tT.get(); }

    // The largest neat cell strictly below width / cols; 0 when there is none.
    static double neatCell(double width, std::uint32_t cols);

    std::int32_t c = 20;  // samples an edge: c + 1 points
    double maxError = 0;  // in source cells; 0 converts every target point exactly
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    double smp = 0;
    double tmp = 0;
    TlatLong* sLL = nullptr;  // not owned
    TlatLong* tLL = nullptr;  // not owned
    double tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;

private:
    // Where a target point lands in the source system; ok false when it does not convert.
    struct Tlanding {
        double x = 0, y = 0;
        bool ok = false;
    };
    bool makeTarget(std::uint32_t cols, std::uint32_t rows);
    void land(double ty, std::uint32_t k, Tlanding& at) const;
    // The landing points of target row ty, in row.
    void landRow(double ty, std::vector<Tlanding>& row) const;
    // Those strictly between k1 and k2, both landed, exact or interpolated.
    void landBetween(double ty, std::uint32_t k1, std::uint32_t k2, std::vector<Tlanding>& row) const;

    Tgrid* sT = nullptr;
    std::unique_ptr<TTer> ownedSource;
    std::unique_ptr<Tgrid> tT;
};
