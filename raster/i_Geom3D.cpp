#include "raster/i_Geom3D.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom_sinuous.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180 / kPi;
constexpr double kFlatSlope = 0.0001;
// The step of the normal's samples, in cells.
constexpr double kNormalStep = 0.01;
// Cells further out than this have no window: its positions would not be 32-bit.
constexpr double kFarCell = 1 << 30;

// 90 degrees less the absolute elevation of a normal, in radians.
double slopeOfNormal(double horizontal, double vertical) {
    const double t = trig->arcTan(vertical, horizontal);
    return t >= 0 ? kPi / 2 - t : kPi / 2 + t;
}

}  // namespace

// --- TplaneLite ---

bool TplaneLite::setDenom() {
    denom = std::sqrt(A * A + B * B + C * C);
    if (std::isfinite(denom)) return true;
    denom = 1;
    return false;
}

void TplaneLite::setBearing() {
    fbear = trig->inPi(trig->arcTan(A, B)) * kDegrees;
    fslope = kSlopeUnknown;
}

bool TplaneLite::init(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                      double z3) {
    A = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
    B = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
    C = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
    D = -(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1));
    setBearing();
    return setDenom();
}

bool TplaneLite::init(double a, double b, double c, double d) {
    A = a;
    B = b;
    C = c;
    D = d;
    setBearing();
    return setDenom();
}

double TplaneLite::z(double x, double y) const { return C == 0 ? 0 : -(A * x + B * y + D) / C; }

double TplaneLite::quickbearing(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                double y3, double z3) {
    A = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
    B = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
    setBearing();
    return fbear;
}

double TplaneLite::slope() const {
    if (fslope == kSlopeUnknown) {
        const double s = slopeOfNormal(std::sqrt(A * A + B * B), C) * kDegrees;
        fslope = std::fabs(s) < kFlatSlope ? 0 : s;
    }
    return fslope;
}

// --- TgridGeom ---

TgridGeom::TgridGeom(double cell, TNotifyEvent onWantZ)
    : pl(std::make_unique<TplaneLite>()), fcell(cell), fonWantZ(std::move(onWantZ)) {}

TgridGeom::~TgridGeom() = default;

void TgridGeom::setCell(double value) {
    if (value == fcell) return;
    fcell = value;
    forget();
}

double TgridGeom::ask(std::int32_t c, std::int32_t r) {
    col = c;
    row = r;
    requestedZ = 0;
    if (fonWantZ) fonWantZ(this);
    return requestedZ;
}

// The null rule for window value (j, i): the owner's value when it is not null, else a
// substitute from the raw neighbours and the straight continuation of the inner values.
bool TgridGeom::replaceNull(int j, int i) {
    if (raw[j][i] != nullZ) {
        z[j][i] = raw[j][i];
        return true;
    }
    double v = 0;
    if (j == 1) {
        v = raw[2][i];
        if (v == nullZ) v = i == 1 ? raw[1][2] : raw[1][1];
    }
    if (j == 2) {
        v = raw[1][i];
        if (v == nullZ) v = i == 1 ? raw[2][2] : raw[2][1];
    }
    if (j == 0) v = 2 * z[1][i] - z[2][i];
    if (j == 3) v = 2 * z[2][i] - z[1][i];
    if (i == 0) v = 2 * z[j][1] - z[j][2];
    if (i == 3) v = 2 * z[j][2] - z[j][1];
    z[j][i] = v;
    return false;
}

void TgridGeom::init(std::int32_t c, std::int32_t r) {
    if (!bz) bz = std::make_unique<Tsinuous>();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) z[j][i] = raw[j][i] = ask(c - 1 + j, r - 1 + i);
    static constexpr int kInner[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    static constexpr int kEdgeMiddles[8][2] = {{0, 1}, {3, 1}, {0, 2}, {3, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}};
    bool found = false;
    for (const auto& [j, i] : kInner)
        if (replaceNull(j, i)) found = true;
    fvalid = found;
    if (fvalid) {
        for (const auto& [j, i] : kEdgeMiddles) replaceNull(j, i);
        for (int i = 0; i < 4; ++i) {
            zb[0][i] = z[1][i];
            zb[1][i] = z[1][i] + (z[2][i] - z[0][i]) / 6;
            zb[2][i] = z[2][i] + (z[1][i] - z[3][i]) / 6;
            zb[3][i] = z[2][i];
        }
    }
    lastcol = c;
    lastrow = r;
}

double TgridGeom::bezier(double p0, double p1, double p2, double p3, double t) const {
    double x = 0, y = 0;
    bz->GetBezier(x, y, t, 0, p0, fcell / 3, p1, 2 * fcell / 3, p2, fcell, p3);
    return y;
}

double TgridGeom::rowBezier(int i, double u) const { return bezier(zb[0][i], zb[1][i], zb[2][i], zb[3][i], u); }

bool TgridGeom::loadCellOf(double col, double row) {
    const double c = std::trunc(col), r = std::trunc(row);
    if (!(std::fabs(c) < kFarCell && std::fabs(r) < kFarCell)) return false;
    if (c != lastcol || r != lastrow) init(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
    return fvalid;
}

double TgridGeom::getCurvedZ(double col, double row) { return loadCellOf(col, row) ? getNextCurvedZ(col, row) : 0; }

double TgridGeom::getCurvedZ(double col, double row, double& dx, double& dy, double& dz) {
    return loadCellOf(col, row) ? getNextCurvedZ(col, row, true, dx, dy, dz) : 0;
}

double TgridGeom::getNextCurvedZ(double col, double row) {
    double dx = 0, dy = 0, dz = 0;
    return getNextCurvedZ(col, row, false, dx, dy, dz);
}

double TgridGeom::getNextCurvedZ(double col, double row, bool wantnormal, double& dx, double& dy, double& dz) {
    if (!bz) return 0;
    const double u = col - std::trunc(col), v = row - std::trunc(row);
    double zc[4];
    for (int i = 0; i < 4; ++i) zc[i] = rowBezier(i, u);
    const double p1 = zc[1] + (zc[2] - zc[0]) / 6, p2 = zc[2] + (zc[1] - zc[3]) / 6;
    const double height = bezier(zc[1], p1, p2, zc[2], v);
    if (!std::isfinite(height)) return 0;
    if (!wantnormal) return height;
    const double h = kNormalStep * fcell;
    const double zN = bezier(zc[1], p1, p2, zc[2], v + kNormalStep);
    const double e1 = rowBezier(1, u + kNormalStep) - zc[1];
    const double e2 = rowBezier(2, u + kNormalStep) - zc[2];
    const double zE = height + e1 + v * (e2 - e1);
    pl->init(0, 0, height, h, 0, zE, 0, h, zN);
    if (!(std::isfinite(pl->A) && std::isfinite(pl->B) && std::isfinite(pl->C))) return 0;
    dx = pl->A;
    dy = pl->B;
    dz = pl->C;
    return height;
}

void TgridGeom::getSlopeBearing(double dx, double dy, double dz, double& slope, double& bearing) const {
    bearing = trig->inPi(trig->arcTan(dx, dy) + kPi);
    slope = slopeOfNormal(std::sqrt(dx * dx + dy * dy), dz);
}
