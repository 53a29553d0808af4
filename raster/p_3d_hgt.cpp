// SRTM height tiles: n x n big-endian 16-bit heights, placed by the file's name.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "raster/p_3d_files.h"

namespace {

constexpr std::int16_t kMissing = -32768;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Does no checking of its own: the caller has already made sure that the characters are there and
// are digits.
int digitsAt(const std::string& s, std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// The south-west corner from a name starting [NS]dd[EW]ddd, either case; false otherwise.
bool tileCorner(const std::string& filename, double& longitude, double& latitude) {
    const std::string name = Tos::ExtractFilePrefix(filename);
    if (name.size() < 7) return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so N and n compare alike.
    const char ns = char(name[0] | 0x20), ew = char(name[3] | 0x20);
    if ((ns != 'n' && ns != 's') || (ew != 'e' && ew != 'w')) return false;
    for (const std::size_t i : {1, 2, 4, 5, 6})
        if (!isDigit(name[i])) return false;
    // South and west count as negative: S34W070 gives latitude -34 and longitude -70.
    latitude = digitsAt(name, 1, 2) * (ns == 's' ? -1 : 1);
    longitude = digitsAt(name, 4, 3) * (ew == 'w' ? -1 : 1);
    return true;
}

// The side of a tile of that many bytes: 2 n x n, n at least 2; 0 for any other size.
std::uint32_t tileSide(std::uint64_t bytes) {
    // The rounded root is only a candidate, proved by the exact product: 2884802 bytes give 1201,
    // while 2884804 also round to 1201 but fail the test. At least 2 keeps the divisor n - 1 of
    // the cell size above zero.
    const auto n = std::uint64_t(std::llround(std::sqrt(double(bytes) / 2)));
    return n >= 2 && 2 * n * n == bytes && n * n <= Tgrid::maxCells ? std::uint32_t(n) : 0;
}

}  // namespace

bool THgtGrid::getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2,
                         double& cellsize) {
    double longitude = 0, latitude = 0;
    if (!tileCorner(filename, longitude, latitude)) {
        setErr("The name of " + filename + " does not start with a tile position such as N51W001");
        return false;
    }
    int f = -1;
    if (!os->fileOpen(f, filename)) {
        setErr("Cannot open " + filename);
        return false;
    }
    // The size alone settles the cell size, so no height is read here; the outputs are set only
    // once every check has passed.
    const std::int64_t size = os->filesize(f);
    os->FileClose(f);
    const std::uint32_t n = tileSide(size > 0 ? std::uint64_t(size) : 0);
    if (n == 0) {
        setErr("The size of " + filename + " is not that of a height tile (2 x n x n bytes)");
        return false;
    }
    x1 = longitude;
    y1 = latitude;
    x2 = x1 + 1;
    y2 = y1 + 1;
    cellsize = 1.0 / (n - 1);
    return true;
}

bool THgtGrid::setFilename(const std::string& name) {
    fname = name;
    // Stays false through every early return below.
    fvalid = false;
    clearCells();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    if (!getBounds(name, x1, y1, x2, y2, cell)) return false;
    std::string bytes;
    if (!loadFile(name, bytes)) return false;
    // The file was opened a second time to load it, so the side comes from the bytes actually
    // held, which the loop below indexes.
    const std::uint32_t n = tileSide(bytes.size());
    if (n == 0) {
        setErr("The size of " + name + " changed while it was read");
        return false;
    }
    fminx = x1;
    fminy = y1;
    fstep = 1.0 / (n - 1);
    if (!setSize(n, n)) return false;
    fmaxx = fminx + 1;
    fmaxy = fminy + 1;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The file starts with the north row while grid row 0 is the south one: with n = 1201, row
    // 1200 is read from offset 0 and row 0 from offset 2882400.
    for (std::int64_t row = std::int64_t(n) - 1; row >= 0; --row) {
        // Looked at before each row, so a flag set during rowDone still lets that row be filled,
        // and the grid ends up valid with the rest unread.
        if (aborted) break;
        rowDone(100.0 * double(std::int64_t(n) - row) / n);
        const std::uint8_t* at = b + std::size_t(n - 1 - row) * n * 2;
        for (std::uint32_t col = 0; col < n; ++col, at += 2) {
            // High byte first, then taken as signed: FF FE is 65534, which becomes -2.
            const auto height = std::int16_t(std::uint16_t(at[0] << 8 | at[1]));
            setItem(col, row, height == kMissing ? nullvalue : double(height));
        }
    }
    fvalid = true;
    return true;
}
