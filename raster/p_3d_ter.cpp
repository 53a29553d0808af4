// .ter terrain files: a little-endian header, float or coded cells, an optional footer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/i_base_os.h"
#include "raster/p_3d_files.h"

namespace {

constexpr std::size_t kHeaderSize = 36, kFooterSize = 8;
constexpr std::uint8_t kVersion = 3, kFloatCells = 2;
// The marker assumed when the file has no footer to state one.
constexpr double kNoNull = -999;
constexpr std::size_t kWriteChunk = 1 << 20;

// Putting the value together byte by byte works at an unaligned address and on a host of either
// byte order.
std::uint32_t u32At(const std::uint8_t* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
float f32At(const std::uint8_t* b) { return std::bit_cast<float>(u32At(b)); }

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}
void putF32(std::string& out, float v) { putU32(out, std::bit_cast<std::uint32_t>(v)); }

struct TterHeader {
    bool floats = false;
    float leftX = 0, bottomY = 0, stepX = 0, stepY = 0;
    std::uint32_t rows = 0, cols = 0;

    std::size_t cellBytes() const { return floats ? 4 : 2; }
    // The widening to 64 bits comes before the multiplication. 100 rows of 200 float cells end at
    // 36 + 4 x 20000 = 80036, coded cells at 40036.
    std::uint64_t cellsEnd() const { return kHeaderSize + cellBytes() * std::uint64_t(rows) * cols; }
};

// Needs kHeaderSize readable bytes, which callers check first. Bytes 12 to 19, where saveAs puts
// the lowest and highest value, are not read.
TterHeader headerOf(const std::uint8_t* b) {
    TterHeader h;
    h.floats = (b[1] & kFloatCells) != 0;
    h.leftX = f32At(b + 4);
    h.bottomY = f32At(b + 8);
    h.stepX = f32At(b + 20);
    h.stepY = f32At(b + 24);
    h.rows = u32At(b + 28);
    h.cols = u32At(b + 32);
    return h;
}

// The reason a file of `size` bytes with this header is refused; empty when it is not.
std::string refusal(const TterHeader& h, std::uint64_t size) {
    if (h.rows == 0 || h.cols == 0) return "The header states no cells";
    // Comes before cellsEnd is used: two 32-bit counts multiplied fit 64 bits, but times the cell
    // size they might not.
    if (std::uint64_t(h.rows) * h.cols > Tgrid::maxCells)
        return "The header states more than " + std::to_string(Tgrid::maxCells) + " cells";
    if (size < h.cellsEnd()) return "The file is shorter than its header and cells";
    return {};
}

}  // namespace

// Piecewise linear, coarser away from sea level, with the pieces meeting at their limits: 9000 is
// -100, 10000 is 0, 40000 is 3000 and 60000 is 7000. Code 50000 gives 3000 + 10000 / 5 = 5000, and
// code 8000 gives -100 - 1000 / 2 = -600.
double terCodeHeight(std::uint16_t code) {
    const double c = code;
    if (code > 60000) return 7000 + (c - 60000) / 2.5;
    if (code > 40000) return 3000 + (c - 40000) / 5;
    if (code > 10000) return (c - 10000) / 10;
    if (code >= 9000) return (c - 10000) / 10;
    if (code >= 5000) return -100 - (10000 - c - 1000) / 2;
    return -2100 - (10000 - c - 5000);
}

// Loads just the header but checks it against the size of the whole file. The results are written
// after the checks, so a refusal leaves the caller's variables alone.
bool TTer::getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& cellsize) {
    std::string head;
    std::uint64_t size = 0;
    if (!loadFile(filename, kHeaderSize, head, size)) return false;
    if (head.size() < kHeaderSize) {
        setErr("The file is shorter than its header");
        return false;
    }
    const TterHeader h = headerOf(reinterpret_cast<const std::uint8_t*>(head.data()));
    if (const std::string why = refusal(h, size); !why.empty()) {
        setErr(why);
        return false;
    }
    x1 = h.leftX;
    y1 = h.bottomY;
    // Cells are values at points, so n columns span n - 1 steps: leftX 100, step 10 and 5 columns
    // end at 140.
    x2 = x1 + (double(h.cols) - 1) * h.stepX;
    y2 = y1 + (double(h.rows) - 1) * h.stepY;
    cellsize = h.stepX;
    return true;
}

bool TTer::setFilename(const std::string& name) {
    fname = name;
    // The old cells go before the new file is checked, so a failed load leaves the grid empty,
    // with fname already naming the new file.
    clearCells();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    if (!getBounds(name, x1, y1, x2, y2, cell)) return false;
    std::string bytes;
    if (!loadFile(name, bytes)) return false;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const TterHeader h = headerOf(b);
    // Checked again on the bytes now in memory, because the file may have changed since getBounds
    // read it; the cell loop relies on this for its bounds.
    if (const std::string why = refusal(h, bytes.size()); !why.empty()) {
        setErr(why);
        return false;
    }
    fminx = x1;
    fminy = y1;
    fstep = cell;
    if (!setSize(h.cols, h.rows)) return false;
    fmaxx = x2;
    fmaxy = y2;
    float marker = float(kNoNull);
    // The footer holds four bytes that are skipped, then the marker as a float.
    if (bytes.size() >= h.cellsEnd() + kFooterSize) marker = f32At(b + h.cellsEnd() + 4);
    const std::uint8_t* at = b + kHeaderSize;
    for (std::uint32_t row = 0; row < h.rows; ++row) {
        // Looked at once per row. Stopping early still returns true, with the remaining rows as
        // setSize left them.
        if (aborted) break;
        rowDone(double(row) * 100 / h.rows);
        for (std::uint32_t col = 0; col < h.cols; ++col, at += h.cellBytes()) {
            // Coded heights are narrowed to float as well, so both kinds compare with the float
            // marker. Bytes 0x58 0x1B make code 7000, a height of -1100.
            const float v = h.floats ? f32At(at) : float(terCodeHeight(std::uint16_t(at[0] | at[1] << 8)));
            setItem(col, row, v == marker ? nullvalue : double(v));
        }
    }
    return true;
}

bool TTer::saveAs(const std::string& filename) { return saveAs(*this, filename); }

bool TTer::saveAs(const Tgrid& grid, const std::string& filename) {
    const std::uint32_t cols = grid.cols(), rows = grid.rows();
    if (cols == 0 || rows == 0) {
        setErr("A grid without values is not written");
        return false;
    }
    float low = 0, high = 0;
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) {
            const float v = float(grid.getItem(col, row));
            if ((row == 0 && col == 0) || v < low) low = v;
            if ((row == 0 && col == 0) || v > high) high = v;
        }
    std::string out;
    out += char(kVersion);
    out += char(kFloatCells);
    out += std::string(2, '\0');
    // Field order is fixed by headerOf. The cell size is written twice because the format has
    // separate x and y steps.
    for (const double v : {grid.minx(), grid.miny(), double(low), double(high), grid.cellsize(), grid.cellsize()})
        putF32(out, float(v));
    putU32(out, rows);
    putU32(out, cols);

    int f = -1;
    std::string temporary;
    // Writing goes to a temporary file that takes the place of filename at fileCommit, so a failed
    // write does not leave a half-written target.
    if (!os->fileCreateBeside(f, filename, temporary)) {
        setErr("Cannot write " + filename);
        return false;
    }
    bool ok = true;
    // Collects cells into chunks of about 1 MiB instead of one write per cell. After a failure ok
    // stays false and further calls do nothing.
    const auto flush = [&](bool always) {
        if (ok && (always || out.size() >= kWriteChunk)) {
            ok = os->FileWrite(f, out.data(), std::uint32_t(out.size()));
            out.clear();
        }
    };
    for (std::uint32_t row = 0; row < rows && ok; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) {
            putF32(out, float(grid.getItem(col, row)));
            flush(false);
        }
    putU32(out, kFooterSize);
    // Null cells were written through the same cast to float, so they equal this marker exactly
    // when setFilename reads them back.
    putF32(out, float(nullvalue));
    flush(true);
    if (!ok) {
        os->fileDiscard(f, temporary);
        setErr("Cannot write " + filename);
        return false;
    }
    if (!os->fileCommit(f, temporary, filename)) {
        setErr("Cannot write " + filename);
        return false;
    }
    return true;
}
