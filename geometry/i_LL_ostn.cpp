/*
 * Converts between ETRS89 degrees and National Grid metres by a transverse Mercator projection
 * followed by a shift interpolated from a grid of nodes. Going forward, getXY projects and then
 * adds the shift found at the projected point. Going back, OSGBtoETRS has to find the shift by
 * iteration, as the grid is indexed by the unshifted coordinates, before getLL undoes the
 * projection. Both ways meet in shiftIn, which loads the grid on its first call and keeps it for
 * later ones.
 */
#include "geometry/i_LL_ostn.h"

#include <vector>

#include <cmath>
#include <cstring>

#include "foundation/i_base_os.h"

Tostn02* ostn = nullptr;

namespace {

// No stored shift can come near this, as a 32-bit count of micrometres stays below 2148 metres, so
// the first look-up never passes for converged.
constexpr double kUnknownShift = 2147483647;
constexpr double kConverged = 0.0001;  // metres
constexpr int kMaxLookups = 10;

std::int32_t littleEndian32(const unsigned char* bytes) {
    const std::uint32_t u = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                            std::uint32_t(bytes[3]) << 24;
    std::int32_t value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

}  // namespace

Tostn02::Tostn02() : dir(os ? os->basedir() : std::string()) {
    Long0 = -2 * M_PI / 180;
    lat0 = 49 * M_PI / 180;
    tm.F0 = F0;
    tm.setRefLat(49);
    tm.setRefLong(-2);
    tm.e0 = e0;
    tm.n0 = n0;
    setAiry(false);
}

Tostn02::~Tostn02() {
    if (f > 0 && os) os->FileClose(f);
}

void Tostn02::setAiry(bool value) {
    fAiry = value;
    Aa = value ? 6377563.396 : 6378137;
    Ab = value ? 6356256.909 : 6356752.314;
    Ae2 = (Aa * Aa - Ab * Ab) / (Aa * Aa);
    An = (Aa - Ab) / (Aa + Ab);
    tm.init(Aa, Ab);
}

void Tostn02::ETRSgetXY(double lon, double lat, double& x, double& y) { tm.getXY(lon, lat, x, y); }

bool Tostn02::getXY(double lon, double lat, double& x, double& y) {
    ETRSgetXY(lon, lat, x, y);
    double dx = 0, dy = 0;
    const bool ok = getShifts(x, y, dx, dy);
    x += dx;
    y += dy;
    return ok;
}

bool Tostn02::OSGBtoETRS(double x, double y, double& ex, double& ey) {
    ex = x, ey = y;
    double dx = kUnknownShift, dy = kUnknownShift;
    bool ok = false;
    Tcell cell;
    for (int lookup = 1; lookup <= kMaxLookups; ++lookup) {
        const double previousDx = dx, previousDy = dy;
        ok = shiftIn(cell, ex, ey, dx, dy);
        // The shift is taken at the latest estimate but subtracted from the original x and y, so
        // errors do not add up from one pass to the next.
        ex = x - dx, ey = y - dy;
        if (!ok || (std::abs(dx - previousDx) < kConverged && std::abs(dy - previousDy) < kConverged)) break;
    }
    return ok;
}

bool Tostn02::getLL(double& lon, double& lat, double x, double y) {
    double ex = 0, ey = 0;
    if (!OSGBtoETRS(x, y, ex, ey)) {
        lon = 0, lat = 0;
        return false;
    }
    tm.getLL(lon, lat, ex, ey);
    return true;
}

void Tostn02::openGrid() {
    f = -1;
    if (!os || !os->fileOpen(f, dir + "gb.dat")) {
        // Stays -1 rather than 0, or every later look-up would try to open the file again.
        f = -1;
        return;
    }
    const std::int64_t size = os->filesize(f);
    rows = static_cast<std::int32_t>(std::llround(double(size) / kRowBytes));
    // The whole grid is read once (7 MB) straight into the shifts, each then put in the
    // machine's order in place, so that conversions read memory, not the file.
    shifts.resize(static_cast<std::size_t>(size) / 4);
    os->FileSeek(f, 0);
    // After a short read the vector shrinks to what arrived, and node tests its index against that
    // size.
    shifts.resize(os->FileRead(f, shifts.data(), static_cast<std::uint32_t>(4 * shifts.size())) / 4);
    for (std::int32_t& shift : shifts) shift = littleEndian32(reinterpret_cast<const unsigned char*>(&shift));
}

bool Tostn02::node(std::int64_t e, std::int64_t n, double& dx, double& dy) {
    dx = 0, dy = 0;
    if (e < 0 || e >= kNodesPerRow || n < 0 || n >= rows) return false;
    // Two values per node, row by row: e = 400, n = 100 gives (100 * 701 + 400) * 2 = 141000.
    const std::size_t at = static_cast<std::size_t>(n * kNodesPerRow + e) * 2;
    if (at + 1 >= shifts.size()) return false;
    const std::int32_t east = shifts[at], north = shifts[at + 1];
    dx = east / 1000000.0;
    dy = north / 1000000.0;
    return east != -1;
}

bool Tostn02::getShifts(double x, double y, double& dx, double& dy) {
    Tcell cell;
    return shiftIn(cell, x, y, dx, dy);
}

bool Tostn02::shiftIn(Tcell& cell, double x, double y, double& dx, double& dy) {
    if (f == 0) openGrid();
    dx = 0, dy = 0;
    const double ex = x / 1000, ny = y / 1000;
    // far outside (or not a number): no node can be inside the grid
    if (!(std::abs(ex) < 1e9 && std::abs(ny) < 1e9)) return false;
    const auto E = static_cast<std::int64_t>(ex), N = static_cast<std::int64_t>(ny);
    if (!cell.read || cell.E != E || cell.N != N) {
        cell.read = true, cell.E = E, cell.N = N;
        // node is called before && so that it runs for all four corners; skipping one would leave
        // the former cell's shift in its slot.
        cell.ok = node(E, N, cell.sx[0], cell.sy[0]);
        cell.ok = node(E + 1, N, cell.sx[1], cell.sy[1]) && cell.ok;
        cell.ok = node(E + 1, N + 1, cell.sx[2], cell.sy[2]) && cell.ok;
        cell.ok = node(E, N + 1, cell.sx[3], cell.sy[3]) && cell.ok;
    }
    const double t = ex - E, u = ny - N;
    // Bilinear weights in the node order above, adding up to 1: t = 0.25 and u = 0.5 give 0.375,
    // 0.125, 0.125, 0.375.
    const double w[4] = {(1 - t) * (1 - u), t * (1 - u), t * u, (1 - t) * u};
    for (int i = 0; i < 4; ++i) dx += w[i] * cell.sx[i], dy += w[i] * cell.sy[i];
    return cell.ok;
}
