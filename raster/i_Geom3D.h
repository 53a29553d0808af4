#pragma once
// The 3D arithmetic under the terrain code: TplaneLite, a plane through three points (or
// given by its coefficients) with its height, slope and bearing, and TgridGeom, the smooth
// surface through a lattice of values it does not own.
//
// Planes: A·x + B·y + C·z + D = 0, (A, B, C) the normal. Points taken anticlockwise seen
// from above give C > 0 and a bearing pointing downhill, clockwise ones C < 0 and a bearing
// pointing uphill. Bearings are degrees from north (+y) towards east (+x), in (-180, 180].
//
// The surface: the evaluator asks its owner, through onWantZ, for the 4 x 4 lattice values
// around the cell of a request (the owner answers up to one step outside its extent) and
// interpolates them with Catmull-Rom cubics along the columns, then along the rows: the
// surface passes through every lattice value, reproduces straight lines and is smooth
// across cells. -999 is the one null it knows: null inner values are replaced from their
// neighbours, and a cell whose four inner values are all null has height 0. The window of
// the last cell asked for is kept: further requests in that cell make no owner calls, so
// callers scan along rows. An owner that holds its values in memory lends them with
// setLattice: windows wholly inside are then read from there, without owner calls, and
// getCurvedZs evaluates four positions at once, one a vector lane, each lane through the
// same operations in the same order as one position alone, so its heights are those of
// getCurvedZ to the last bit. No operation reports an error; arithmetic that fails gives
// height 0 and leaves a normal as it was.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/i_base_types.h"

class TplaneLite : public TObject {
public:
    // The plane through the three points; false when its normal's length could not be
    // worked out (denom is then 1).
    bool init(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3, double z3);
    // The plane of these coefficients.
    bool init(double a, double b, double c, double d);
    // The height at (x, y); 0 for a vertical plane (C = 0).
    double z(double x, double y) const;
    // Sets only A, B and the bearing from three points and returns the bearing.
    double quickbearing(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                        double z3);

    double bearing() const { return fbear; }
    // Degrees from the horizontal, worked out on the first read after init; below 0.0001 is 0.
    double slope() const;

    double A = 0, B = 0, C = 0, D = 0;
    double denom = 1;  // length of the normal

private:
    static constexpr double kSlopeUnknown = 2147483647;
    bool setDenom();
    void setBearing();

    double fbear = 0;
    mutable double fslope = kSlopeUnknown;
};

class TgridGeom : public TObject {
public:
    static constexpr double nullZ = -999;

    TgridGeom(double cell, TNotifyEvent onWantZ);
    ~TgridGeom() override;
    TgridGeom(const TgridGeom&) = delete;
    TgridGeom& operator=(const TgridGeom&) = delete;

    double cell() const { return fcell; }
    // A different spacing forgets the loaded window.
    void setCell(double value) {
        if (value != fcell) fcell = value, forget();
    }
    // Forgets the loaded window, for an owner whose values changed.
    void forget() { lastcol = lastrow = kNoCell; }
    // The owner's values, rows of cols values each from row 0; nullptr to ask for every
    // value. They stay the owner's and must outlive their use.
    void setLattice(const double* values, std::int32_t cols, std::int32_t rows) {
        lattice = values, latticeCols = cols, latticeRows = rows;
    }
    bool validZ() const { return fvalid; }

    // Loads the window of lattice cell (c, r), from the lattice when it lies wholly inside.
    void init(std::int32_t c, std::int32_t r);
    // The smooth height at fractional lattice coordinates, loading the cell's window when
    // another one is loaded.
    double getCurvedZ(double col, double row);
    // The heights at n positions, each as getCurvedZ gives it (0 for NaN); windows wholly
    // inside a lent lattice are read from it for each position without being loaded.
    void getCurvedZs(const double* cols, const double* rows, std::size_t n, double* heights);
    // The same with the upward surface normal (dx, dy, dz), left as it was where there is
    // no height.
    double getCurvedZ(double col, double row, double& dx, double& dy, double& dz);
    // Evaluation in the window already loaded, whichever cell (col, row) lies in.
    double getNextCurvedZ(double col, double row);
    double getNextCurvedZ(double col, double row, bool wantnormal, double& dx, double& dy, double& dz);
    // Slope and bearing (radians; the bearing is where the surface rises) of an upward normal.
    void getSlopeBearing(double dx, double dy, double dz, double& slope, double& bearing) const;

    // What the owner's handler reads and answers: it receives the evaluator as sender.
    std::int32_t col = 0, row = 0;
    double requestedZ = 0;

private:
    static constexpr std::int32_t kNoCell = -2;
    double ask(std::int32_t c, std::int32_t r);
    // Fills raw with the window of cell (c, r) asked of the owner.
    void askWindow(std::int32_t c, std::int32_t r);
    // Loads the window of the cell holding (col, row) unless it is loaded: its validZ, with
    // the position within the cell in (u, v).
    bool loadCellOf(double col, double row, double& u, double& v);
    // The height at (u, v) of the loaded cell, 0 when it is not finite; with the normal when
    // wanted.
    double heightAt(double u, double v) const;
    double heightAt(double u, double v, bool wantnormal, double& dx, double& dy, double& dz);
    bool replaceNull(int j, int i);
    static bool hasNull(const double (&values)[4][4]);
    // The null rules over the window; false when its four inner values are all null.
    bool replaceNulls();
    // Window row i's cubic along the columns at u.
    double rowAt(int i, double u) const;

    double z[4][4] = {};    // [j][i]: lattice column c - 1 + j, row r - 1 + i
    double raw[4][4] = {};  // the values as the owner gave them
    double across[4][4] = {};  // [k][i]: coefficient of u^k of window row i's cubic across the columns
    bool fwindowed = false;  // a window was loaded once
    std::unique_ptr<TplaneLite> pl;
    double fcell;
    bool fvalid = false;
    TNotifyEvent fonWantZ;
    std::int32_t lastcol = kNoCell, lastrow = kNoCell;
    const double* lattice = nullptr;
    std::int32_t latticeCols = 0, latticeRows = 0;
};
