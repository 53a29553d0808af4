#include "raster/i_Geom3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/i_base_trig.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180 / kPi;
constexpr double kFlatSlope = 0.0001;
// The step of the normal's samples, in cells.
constexpr double kNormalStep = 0.01;
// Cells further out than this have no window: its positions would not be 32-bit.
constexpr double kFarCell = 1 << 30;

// Two doubles at once (the compilers' vector extension).
using Tpair = double __attribute__((vector_size(16)));
using TpairMask = std::int64_t __attribute__((vector_size(16)));
// The positions evaluated at once, one a lane: each lane goes through the same operations in
// the same order as one position alone would, so its height is that of one at a time.
constexpr int kLanes = 4;
using Tlanes = double __attribute__((vector_size(8 * kLanes)));
using TlanesMask = std::int64_t __attribute__((vector_size(8 * kLanes)));
static_assert(kLanes == 4, "a window's values are gathered four lanes at a time");

// The cubic through q1 and q2 of the Catmull-Rom controls of q0 .. q3, in power form: c0 + c1 t
// + c2 t^2 + c3 t^3 for t from 0 at q1 to 1 at q2. Of doubles or of lanes; vectors pass by
// reference, as wide ones cannot pass by value to code made without AVX.
template <class T>
struct Tcubic {
    T c0, c1, c2, c3;
};

template <class T>
void catmullRom(const T& q0, const T& q1, const T& q2, const T& q3, Tcubic<T>& cubic) {
    const T p1 = q1 + (q2 - q0) / 6.0, p2 = q2 + (q1 - q3) / 6.0;
    const T linear = 3.0 * (p1 - q1), quadratic = 3.0 * (p2 - p1) - linear;
    cubic.c0 = q1, cubic.c1 = linear, cubic.c2 = quadratic, cubic.c3 = q2 - q1 - linear - quadratic;
}

template <class T>
void valueAt(const Tcubic<T>& cubic, const T& t, T& value) {
    value = ((cubic.c3 * t + cubic.c2) * t + cubic.c1) * t + cubic.c0;
}

// The Catmull-Rom cubic down the column through the rows' heights zc0 .. zc3, at v.
template <class T>
void columnAt(const T& zc0, const T& zc1, const T& zc2, const T& zc3, const T& v, T& value) {
    Tcubic<T> down;
    catmullRom(zc0, zc1, zc2, zc3, down);
    valueAt(down, v, value);
}

// The heights of positions at[0 .. kLanes - 1], their windows wholly inside the lattice of
// rows stride values apart, as loading their windows would give them: bit p of the result is
// set when the window of at[p] holds no null and its height was set. Made also for processors
// with AVX2, taken where there is one; the vectors only give more lanes to the same
// operations.
__attribute__((target_clones("avx2", "default"))) unsigned windowHeights(const double* lattice,
                                                                          std::ptrdiff_t stride,
                                                                          const std::size_t (&at)[kLanes],
                                                                          const double* cols, const double* rows,
                                                                          double* heights) {
    const double* first[kLanes];
    Tlanes u, v;
    for (int p = 0; p < kLanes; ++p) {
        const double col = cols[at[p]], row = rows[at[p]];
        const auto c = static_cast<std::int32_t>(col), r = static_cast<std::int32_t>(row);
        first[p] = lattice + ((r - 1) * stride + (c - 1));
        u[p] = col - c, v[p] = row - r;
    }
    TlanesMask found = {};
    Tlanes zc[4], z;
    for (int i = 0; i < 4; ++i) {
        const std::ptrdiff_t k = i * stride;
        const Tlanes q0 = {first[0][k], first[1][k], first[2][k], first[3][k]};
        const Tlanes q1 = {first[0][k + 1], first[1][k + 1], first[2][k + 1], first[3][k + 1]};
        const Tlanes q2 = {first[0][k + 2], first[1][k + 2], first[2][k + 2], first[3][k + 2]};
        const Tlanes q3 = {first[0][k + 3], first[1][k + 3], first[2][k + 3], first[3][k + 3]};
        found |= (q0 == TgridGeom::nullZ) | (q1 == TgridGeom::nullZ) | (q2 == TgridGeom::nullZ) |
                 (q3 == TgridGeom::nullZ);
        Tcubic<Tlanes> across;
        catmullRom(q0, q1, q2, q3, across);
        valueAt(across, u, zc[i]);
    }
    columnAt(zc[0], zc[1], zc[2], zc[3], v, z);
    unsigned done = 0;
    for (int p = 0; p < kLanes; ++p)
        if (!found[p]) heights[at[p]] = std::isfinite(z[p]) ? z[p] : 0, done |= 1u << p;
    return done;
}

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

void TgridGeom::askWindow(std::int32_t c, std::int32_t r) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) raw[j][i] = ask(c - 1 + j, r - 1 + i);
}

void TgridGeom::init(std::int32_t c, std::int32_t r) {
    fwindowed = true;
    if (lattice && c >= 1 && r >= 1 && c + 2 < latticeCols && r + 2 < latticeRows) {
        const double* first = lattice + (std::ptrdiff_t(r - 1) * latticeCols + (c - 1));
        for (int i = 0; i < 4; ++i, first += latticeCols)
            for (int j = 0; j < 4; ++j) raw[j][i] = first[j];
    } else {
        askWindow(c, r);
    }
    lastcol = c;
    lastrow = r;
    const double(*from)[4] = raw;
    if (hasNull(raw)) {
        std::copy(&raw[0][0], &raw[0][0] + 16, &z[0][0]);
        fvalid = replaceNulls();
        if (!fvalid) return;
        from = z;
    }
    fvalid = true;
    for (int i = 0; i < 4; ++i) {
        Tcubic<double> cubic;
        catmullRom(from[0][i], from[1][i], from[2][i], from[3][i], cubic);
        across[0][i] = cubic.c0, across[1][i] = cubic.c1, across[2][i] = cubic.c2, across[3][i] = cubic.c3;
    }
}

// Whether a window value is the null, two values compared at once (the compilers' vector
// extension).
bool TgridGeom::hasNull(const double (&values)[4][4]) {
    const Tpair null = {nullZ, nullZ};
    TpairMask found = {0, 0};
    for (int k = 0; k < 16; k += 2) {
        Tpair pair;
        std::memcpy(&pair, &values[0][0] + k, sizeof pair);
        found |= pair == null;
    }
    return found[0] != 0 || found[1] != 0;
}

bool TgridGeom::replaceNulls() {
    static constexpr int kInner[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    static constexpr int kEdgeMiddles[8][2] = {{0, 1}, {3, 1}, {0, 2}, {3, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}};
    bool found = false;
    for (const auto& [j, i] : kInner)
        if (replaceNull(j, i)) found = true;
    if (found)
        for (const auto& [j, i] : kEdgeMiddles) replaceNull(j, i);
    return found;
}

inline double TgridGeom::heightAt(double u, double v) const {
    double height = 0;
    columnAt(rowAt(0, u), rowAt(1, u), rowAt(2, u), rowAt(3, u), v, height);
    return std::isfinite(height) ? height : 0;
}

inline double TgridGeom::rowAt(int i, double u) const { return ((across[3][i] * u + across[2][i]) * u + across[1][i]) * u + across[0][i]; }

inline bool TgridGeom::loadCellOf(double col, double row, double& u, double& v) {
    if (!(std::fabs(col) < kFarCell && std::fabs(row) < kFarCell)) return false;
    // Truncated towards zero, as the cells are numbered.
    const auto c = static_cast<std::int32_t>(col), r = static_cast<std::int32_t>(row);
    if (c != lastcol || r != lastrow) init(c, r);
    u = col - c;
    v = row - r;
    return fvalid;
}

double TgridGeom::getCurvedZ(double col, double row) {
    double u = 0, v = 0;
    return loadCellOf(col, row, u, v) ? heightAt(u, v) : 0;
}

void TgridGeom::getCurvedZs(const double* cols, const double* rows, std::size_t n, double* heights) {
    const auto loaded = [&](std::size_t k) {
        double u = 0, v = 0;
        heights[k] = loadCellOf(cols[k], rows[k], u, v) ? heightAt(u, v) : 0;
    };
    // Positions inside the lattice wait until a lane each is taken.
    std::size_t waiting[kLanes];
    int taken = 0;
    const auto evaluate = [&] {
        const unsigned done = windowHeights(lattice, latticeCols, waiting, cols, rows, heights);
        for (int p = 0; p < taken; ++p)
            if (!(done & (1u << p))) loaded(waiting[p]);
        taken = 0;
    };
    for (std::size_t k = 0; k < n; ++k) {
        if (!(lattice && cols[k] >= 1 && rows[k] >= 1 && cols[k] < latticeCols - 2 && rows[k] < latticeRows - 2)) {
            loaded(k);
            continue;
        }
        waiting[taken++] = k;
        if (taken == kLanes) evaluate();
    }
    if (taken == 0) return;
    for (int p = taken; p < kLanes; ++p) waiting[p] = waiting[0];
    evaluate();
}

double TgridGeom::getCurvedZ(double col, double row, double& dx, double& dy, double& dz) {
    double u = 0, v = 0;
    return loadCellOf(col, row, u, v) ? heightAt(u, v, true, dx, dy, dz) : 0;
}

double TgridGeom::getNextCurvedZ(double col, double row) {
    double dx = 0, dy = 0, dz = 0;
    return getNextCurvedZ(col, row, false, dx, dy, dz);
}

double TgridGeom::getNextCurvedZ(double col, double row, bool wantnormal, double& dx, double& dy, double& dz) {
    if (!fwindowed) return 0;
    return heightAt(col - std::trunc(col), row - std::trunc(row), wantnormal, dx, dy, dz);
}

double TgridGeom::heightAt(double u, double v, bool wantnormal, double& dx, double& dy, double& dz) {
    if (!wantnormal) return heightAt(u, v);
    double zc[4];
    for (int i = 0; i < 4; ++i) zc[i] = rowAt(i, u);
    Tcubic<double> down;
    catmullRom(zc[0], zc[1], zc[2], zc[3], down);
    double height = 0, zN = 0;
    valueAt(down, v, height);
    if (!std::isfinite(height)) return 0;
    const double h = kNormalStep * fcell;
    valueAt(down, v + kNormalStep, zN);
    const double e1 = rowAt(1, u + kNormalStep) - zc[1];
    const double e2 = rowAt(2, u + kNormalStep) - zc[2];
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
