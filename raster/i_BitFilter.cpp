/*
 * Filters for whole bitmaps, plus two that work from files row by row: scaling, turning, blending
 * a grey image into a colour one, speck removal, joining three bands, palette changes and colours
 * for altitudes. The long loops report through progress and preview, either of which can set the
 * shared abort flag, and they test it before going on. Failures pass through refused, which stores
 * the reason. Results are mostly built in a separate bitmap that replaces the caller's only at the
 * end; speck removal on a bitmap writes in place.
 */
#include "raster/i_BitFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>

#include "controls/i_wait.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitFilter_rows.h"
#include "raster/i_BitDots.h"
#include "raster/i_BitTile.h"

namespace {

constexpr int white = 0xFFFFFF;

constexpr int grey(int level) { return level | level << 8 | level << 16; }
// Red is the low byte: rgb(192, 156, 64) is 0x409CC0.
constexpr int rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// Counts four bytes a pixel whatever the format. Taking doubles keeps the product from overflowing
// an int, and a NaN fails the first comparisons.
bool fits(double width, double height) {
    return width >= 1 && height >= 1 && width * height * 4 <= double(plat::kImageByteLimit);
}

// The step of rows between previews: every row below `parts` rows.
int previewStep(int rows, int parts) { return std::max(1, rows / parts); }

// A black-and-white image's rows as black flags and back. Packed 1-bit rows go by their bits:
// an index is black when its colour is; a pixel made white takes the index a white pixel
// would (Bitmap::setPixel). Other bitmaps go by their pixels' colours.
class TmonoRows {
public:
    explicit TmonoRows(const std::vector<int>& colours) {
        // An entry missing from a short colour table counts as not black.
        for (std::size_t i = 0; i < 2 && i < colours.size(); ++i) black[i] = (colours[i] & 0xFFFFFF) == 0;
        // A one-pixel bitmap with the same colours is painted white to learn which index the
        // platform picks for white, so that write can set bits directly and agree with setPixel.
        plat::Bitmap probe(1, 1);
        probe.setPixelFormat(plat::PixelFormat::pf1bit);
        probe.setColourTable(colours);
        probe.setPixel(0, 0, white);
        whiteBit = probe.scanLine(0)[0] >> 7;
        for (int byte = 0; byte < 256; ++byte) {
            // Each bit is set where the pixel is black. If only index 0 is black, the byte 0xF0
            // gives 0x0F; if both are, every byte gives 0xFF.
            const unsigned mask = (black[1] ? byte : 0) | (black[0] ? ~byte & 0xFF : 0);
            blackBits[byte] = std::uint8_t(mask);
            // The leftmost pixel of a packed byte is its highest bit, so flag k comes from bit 7 -
            // k.
            for (int k = 0; k < 8; ++k) flagsOf[byte][k] = std::uint8_t(mask >> (7 - k) & 1);
        }
    }
    void read(const std::uint8_t* packed, int width, std::uint8_t* flags) const {
        int x = 0;
        for (; x + 8 <= width; x += 8) std::memcpy(flags + x, flagsOf[packed[x / 8]].data(), 8);
        // The last, partial byte fills only the flags that are left, so nothing is written past
        // width.
        if (x < width) std::memcpy(flags + x, flagsOf[packed[x / 8]].data(), std::size_t(width - x));
    }
    // Pixels black in the row but not in flags made white.
    void write(std::uint8_t* packed, int width, const std::uint8_t* flags) const {
        for (int x = 0; x < width; x += 8) {
            const unsigned blackOnes = blackBits[packed[x / 8]];
            if (!blackOnes) continue;
            unsigned kept = 0;
            for (int k = 0; k < 8 && x + k < width; ++k) kept |= (flags[x + k] ? 1u : 0u) << (7 - k);
            // Bits beyond the width count as kept, so the row's unused bits do not change: with a
            // width of 10 the second byte keeps its low six bits, 0x3F.
            if (x + 8 > width) kept |= 0xFFu >> (width - x);
            const unsigned gone = blackOnes & ~kept & 0xFF;
            // Black bits take white's index, by setting or clearing them. Other pixels are never
            // touched, so writing the same flags again changes nothing.
            if (gone) packed[x / 8] = std::uint8_t(whiteBit ? packed[x / 8] | gone : packed[x / 8] & ~gone);
        }
    }

private:
    bool black[2] = {false, false};
    unsigned whiteBit = 1;
    std::array<std::uint8_t, 256> blackBits{};
    std::array<std::array<std::uint8_t, 8>, 256> flagsOf{};
};

// A bitmap's rows as black flags: packed 1-bit ones by TmonoRows, the others by colour.
class TbitmapFlags {
public:
    // Holds a reference, so the bitmap must outlive this object. The tables of a 1-bit image come
    // from the colours it has now, and a later change of its colour table would not be seen.
    explicit TbitmapFlags(plat::Bitmap& bm_) : bm(bm_) {
        if (bm.pixelFormat() == plat::PixelFormat::pf1bit) mono.emplace(bm.colourTable());
    }
    void read(int y, std::uint8_t* flags) const {
        if (mono) return mono->read(bm.scanLine(y), bm.width(), flags);
        for (int x = 0; x < bm.width(); ++x) flags[x] = (bm.pixel(x, y) & 0xFFFFFF) == 0;
    }
    void write(int y, const std::uint8_t* flags) {
        if (mono) return mono->write(bm.scanLine(y), bm.width(), flags);
        for (int x = 0; x < bm.width(); ++x)
            if (!flags[x] && (bm.pixel(x, y) & 0xFFFFFF) == 0) bm.setPixel(x, y, white);
    }

private:
    plat::Bitmap& bm;
    std::optional<TmonoRows> mono;
};

// The low byte comes first, so 0x34, 0x12 reads as 0x1234. Reading by bytes also works at odd
// addresses.
std::uint16_t wordAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A grey file's sample: the byte, the 16-bit value or the first (blue) byte; 0 for other depths.
int greySample(const std::uint8_t* row, int depth, int x) {
    switch (depth) {
        case 8: return row[x];
        case 16: return wordAt(row + 2 * std::size_t(x));
        case 24: return row[3 * std::size_t(x)];
        default: return 0;
    }
}

// A band's sample: the 4-bit value (the left pixel in the high four bits), the byte or the
// 16-bit value; 0 for other depths.
int bandSample(const std::uint8_t* row, int depth, int x) {
    switch (depth) {
        case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
        case 8: return row[x];
        case 16: return wordAt(row + 2 * std::size_t(x));
        default: return 0;
    }
}

}  // namespace

// --- sampling ---

int TrasterFilters::doSmoothen(const plat::Bitmap* bm, bool smoothen, bool continuous, double x, double y) {
    // Written as !(x >= 0) so that a NaN coordinate also gives white instead of reaching the int
    // casts.
    if (!bm || !(x >= 0) || !(y >= 0) || x >= bm->width() || y >= bm->height()) return white;
    if (smoothen) return Tos::SmoothenColour(bm, x, y, continuous);
    return bm->pixel(int(x), int(y)) & 0xFFFFFF;
}

// --- whole images ---

void TrasterFilters::preview(plat::Bitmap* bm) {
    // A false answer aborts only when a bitmap was shown; the answer to a null one is ignored.
    if (onPreview && !onPreview(bm) && bm) abort = true;
}

// Only ever sets abort, never clears it, so each filter that polls it has to reset it before its
// loop.
void TrasterFilters::progress(double value) {
    setpercent(int(std::lround(value)));
    waitMan()->setpercent(value);
    if (waitMan()->aborted()) abort = true;
}

// Returns false so that a caller can store the reason and leave in one statement.
bool TrasterFilters::refused(const std::string& why) {
    setErr(why);
    return false;
}

bool TrasterFilters::Smoothen(plat::Bitmap& bm, double magnify) {
    if (!(magnify > 0) || !std::isfinite(magnify)) return refused("the factor must be above 0");
    // Kept as doubles until fits has passed them, since a large factor could give a size beyond
    // int.
    const double w = std::nearbyint(bm.width() * magnify), h = std::nearbyint(bm.height() * magnify);
    if (!fits(w, h)) return refused("bitmap too large");
    const bool mono = bm.pixelFormat() == plat::PixelFormat::pf1bit;
    plat::Bitmap out(static_cast<int>(w), static_cast<int>(h));
    // Blending makes shades between black and white, which a 1-bit format could not hold, so such
    // an image becomes 8-bit grey.
    out.setPixelFormat(mono ? plat::PixelFormat::pf8bit : plat::PixelFormat::pf24bit);
    if (mono) out.setColourTable(grayPalette());
    if (magnify >= 1) {
        abort = false;
        for (int r = 0; r < out.height() && !abort; ++r) {
            progress(r * 100.0 / out.height());
            if (abort) break;
            // Works backwards from the output: at a factor of 2, output column 5 samples the
            // source at 2.5.
            for (int c = 0; c < out.width(); ++c) out.setPixel(c, r, SmoothenColour(&bm, c / magnify, r / magnify));
        }
        setpercent(0);
        if (abort) return false;
    } else {
        // The change to 8 bits is made on a copy, so bm keeps its format until the result replaces
        // it.
        plat::Bitmap source = bm;
        if (mono) source.setPixelFormat(plat::PixelFormat::pf8bit);
        plat::Canvas canvas(out);
        canvas.setStretchMode(plat::Canvas::smHalftone);
        canvas.copyRect({0, 0, out.width(), out.height()}, source, {0, 0, source.width(), source.height()},
                        plat::Canvas::srcCopy);
    }
    // Reached only on success; an aborted enlargement has already returned with bm unchanged.
    bm = out;
    return true;
}

// Computes the size of the turned image, where the unturned source goes inside it, and the new
// lower-left world corner that keeps the fixed point in place. It touches no pixels, and frame is
// left unset when the result is false.
bool turnFrame(int width, int height, double degrees, double fixedx, double fixedy, double x1, double y1, double mp,
               TturnFrame& frame) {
    if (!std::isfinite(degrees) || !(mp > 0) || !std::isfinite(mp) || !std::isfinite(fixedx) ||
        !std::isfinite(fixedy) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    const double theta = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const int w = width, h = height;
    // The span of the corners turned clockwise on the screen about (0, 0).
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The corner (0, 0) stays put under the turn, which is why the extremes start at 0 and only
    // three corners are turned.
    for (const auto& [cx, cy] : {std::array<double, 2>{double(w), 0}, {double(w), double(h)}, {0, double(h)}}) {
        const double tx = cx * cs - cy * sn, ty = cx * sn + cy * cs;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    const double ow = std::nearbyint(maxX - minX), oh = std::nearbyint(maxY - minY);
    // Checked before the casts, because converting a double beyond int's range is undefined.
    if (!(ow < 2147483647.0 && oh < 2147483647.0)) return false;
    frame.width = static_cast<int>(ow), frame.height = static_cast<int>(oh);
    frame.cs = cs, frame.sn = sn;
    // Centres the source in the turned image, so either value can be negative: 100 x 50 turned by
    // 90 degrees becomes 50 x 100 with left -25 and top 25.
    frame.left = std::floor((ow - w) / 2), frame.top = std::floor((oh - h) / 2);
    // The fixed point's bearing from the source's centre (from up, clockwise) turns with it.
    const double px = (fixedx - x1) / mp, py = (fixedy - y1) / mp;
    // World y grows upwards from y1, the lower edge, so dy is positive above the centre, unlike
    // bitmap rows.
    const double dx = px - w / 2.0, dy = py - h / 2.0;
    const double distance = std::hypot(dx, dy), bearing = std::atan2(dx, dy) + theta;
    // For 100 x 50 pixels at (0, 0) with mp 1, turned by 90 degrees about (100, 25): the distance
    // is 50 and the bearing goes from 90 to 180, so the point lies at (25, 0) in the new image and
    // the corner moves to (75, 25).
    const double npx = ow / 2 + distance * std::sin(bearing), npy = oh / 2 + distance * std::cos(bearing);
    frame.x1 = fixedx - npx * mp;
    frame.y1 = fixedy - npy * mp;
    return true;
}

void TturnFrame::toSource(double x, double y, double& sx, double& sy) const {
    // the turn is about the turned bitmap's centre
    const double mx = width / 2.0, my = height / 2.0;
    // The inverse of the turn RotateBitmap draws with, followed by removal of the centring offset.
    // In the 100 x 50 example turned by 90 degrees, the turned centre (25, 50) gives the source
    // centre (50, 25). Points in the white corners give coordinates outside the source, which the
    // caller has to expect.
    sx = mx + cs * (x - mx) + sn * (y - my) - left;
    sy = my - sn * (x - mx) + cs * (y - my) - top;
}

bool TrasterFilters::RotateBitmap(plat::Bitmap& bm, double degrees, double fixedx, double fixedy, double& x1,
                                  double& y1, double mp) {
    TturnFrame f;
    if (!turnFrame(bm.width(), bm.height(), degrees, fixedx, fixedy, x1, y1, mp, f))
        return refused("the angle, fixed point and world units a pixel must be finite numbers");
    if (!fits(f.width, f.height)) return refused("bitmap too large");
    const int w = bm.width(), h = bm.height();
    plat::Bitmap out(f.width, f.height);
    out.setPixelFormat(plat::PixelFormat::pf24bit);
    // The turned source does not cover the corners of its frame; what it leaves free stays white.
    out.fill(white);
    {
        // The canvas lives only in this block, so it has let go of the bitmap before out is copied
        // into bm.
        plat::Canvas canvas(out);
        canvas.setGraphicsMode(plat::Canvas::gmAdvanced);
        canvas.setStretchMode(plat::Canvas::smHalftone);
        const double mx = f.width / 2.0, my = f.height / 2.0, cs = f.cs, sn = f.sn;
        // The last two terms make the centre (mx, my) map to itself, which turns the drawing about
        // the centre instead of the upper-left corner.
        canvas.setWorldTransform({cs, sn, -sn, cs, mx - mx * cs + my * sn, my - mx * sn - my * cs});
        const int left = static_cast<int>(f.left), top = static_cast<int>(f.top);
        constexpr int kBlock = 300;
        for (int by = 0; by < h; by += kBlock)
            for (int bx = 0; bx < w; bx += kBlock) {
                // Blocks at the right and lower edges are cut to what is left. Source and target
                // rectangles have the same size, so the world transform alone changes the shape.
                const int bw = std::min(kBlock, w - bx), bh = std::min(kBlock, h - by);
                canvas.copyRect({left + bx, top + by, left + bx + bw, top + by + bh}, bm, {bx, by, bx + bw, by + bh},
                                plat::Canvas::srcCopy);
            }
        canvas.setWorldTransform({});
    }
    bm = out;
    // The caller's corner changes only together with the bitmap; a refusal leaves all three as
    // they were.
    x1 = f.x1;
    y1 = f.y1;
    return true;
}

// Takes the grey image from a file, one row at a time, and hands the shared version below a reader
// and the value that counts as full brightness.
bool TrasterFilters::Sharpen(plat::Bitmap& bm, const std::string& grayFile, int percent) {
    TfilterRows grey;
    if (!grey.open(grayFile, *this)) return refused(grey.err());
    const int depth = grey.depth();
    const auto samples = [&grey, depth](int r, std::vector<int>& out) {
        const std::uint8_t* row = grey.row(r);
        if (!row) return false;
        for (int c = 0; c < int(out.size()); ++c) out[c] = greySample(row, depth, c);
        return true;
    };
    // Too large an image is refused before its limit is sought.
    if (!fits(grey.width(), grey.height())) return Sharpen(bm, grey.width(), grey.height(), samples, 255, "", percent);
    // Depths 8 and 24 supply single bytes, so 255 is their limit without a search.
    int limit = 255;
    if (depth != 8 && depth != 24) {
        // The largest sample of the whole image; one of only zeros leaves every level at 30 %.
        std::vector<int> line(static_cast<std::size_t>(grey.width()));
        // Starts at 1 because the limit is a divisor.
        limit = 1;
        // The search goes through the whole file before the blending reads it again from row 0.
        for (int r = 0; r < grey.height(); ++r) {
            if (!samples(r, line)) return refused(grayFile + ": row " + std::to_string(r) + " cannot be read");
            limit = std::max(limit, *std::max_element(line.begin(), line.end()));
        }
    }
    return Sharpen(bm, grey.width(), grey.height(), samples, limit, "", percent);
}

bool TrasterFilters::Sharpen(plat::Bitmap& bm, const plat::Bitmap& graybm, const std::string& target, int percent) {
    const auto samples = [&graybm](int r, std::vector<int>& out) {
        // Takes the third byte, blue, as the grey level; in a true grey all three bytes are equal.
        for (int c = 0; c < int(out.size()); ++c) out[c] = graybm.pixel(c, r) >> 16 & 0xFF;
        return true;
    };
    // An empty target puts the result in bm; otherwise it goes to that file and bm stays as it is.
    return Sharpen(bm, graybm.width(), graybm.height(), samples, 255, target, percent);
}

bool TrasterFilters::Sharpen(plat::Bitmap& bm, int width, int height, const TsampleRows& samples, int limit,
                             const std::string& target, int percent) {
    abort = false;
    if (!fits(width, height) || bm.width() < 1 || bm.height() < 1) {
        reportError("bitmap too large");
        return refused("bitmap too large");
    }
    // The result has the grey image's size: the colour image is stretched to it first, then each
    // pixel is blended with the grey one at the same place.
    plat::Bitmap work(width, height);
    work.setPixelFormat(plat::PixelFormat::pf24bit);
    {
        plat::Canvas canvas(work);
        canvas.setStretchMode(plat::Canvas::smHalftone);
        canvas.copyRect({0, 0, work.width(), work.height()}, bm, {0, 0, bm.width(), bm.height()}, plat::Canvas::srcCopy);
    }
    const int step = previewStep(height, 25);
    std::vector<int> line(static_cast<std::size_t>(width));
    bool read = true;
    for (int r = 0; r < height && !abort; ++r) {
        progress(r * 100.0 / height);
        if (abort) break;
        // `read` tells a failed row from an abort: after a failure no last preview is shown, and
        // either one keeps the result from being stored.
        if (!(read = samples(r, line))) {
            refused("row " + std::to_string(r) + " of the grey image cannot be read");
            break;
        }
        for (int c = 0; c < width; ++c) {
            // Grey levels are lifted to the range from 30 % to full, so dark samples do not go to
            // black. With a limit of 2000 a sample of 1000 gives 0.65 * 255 = 165.75, so 166.
            const int level = roundEven((0.3 + 0.7 * line[c] / limit) * 255);
            work.setPixel(c, r, Tos::FadeColour(work.pixel(c, r) & 0xFFFFFF, grey(level), percent));
        }
        if (r % step == 0 || r == bm.height() - 1) preview(&work);
    }
    if (read) preview(&work);
    // Decided before abort is cleared below, since the flag is reset for the next filter on every
    // way out of here.
    bool done = read && !abort;
    if (done && !target.empty()) done = savetofile(work, target);
    else if (done) bm = work;
    abort = false;
    setpercent(0);
    waitMan()->clear();
    // The null call comes while work still exists, so a callback can drop the pointer it was
    // shown.
    if (onPreview) onPreview(nullptr);
    return done;
}

// Cleans the bitmap in place. Its result says whether the first pass whitened a 2 x 2 block, not
// whether anything changed.
bool TrasterFilters::removeDots(plat::Bitmap& bm) {
    abort = false;
    const int rows = bm.height(), step = previewStep(rows, 20);
    TbitmapFlags pixels(bm);
    // A window of all rows lets the first pass finish the whole image before the second begins, so
    // the lead between the passes needs no care here.
    TspeckCleaner cleaner(bm.width(), rows, rows);
    for (int y = 0; y < rows; ++y) pixels.read(y, cleaner.load(y));
    bool blocks = false;
    int written = 0;  // rows before it hold the first pass's changes
    const auto writeTo = [&](int end) {
        for (; written < end; ++written) pixels.write(written, cleaner.flags(written));
    };
    for (int y = 0; y < rows && !abort; ++y) {
        progress(y * 50.0 / rows);
        if (abort) break;
        if (cleaner.firstPass(y)) blocks = true;
        if (y % step == 0 || y == rows - 1) {
            // Row y is final for the first pass now, but row y + 1 can still change, so writing
            // stops before it.
            writeTo(y + 1);
            preview(&bm);
        }
    }
    // Also runs after an abort, so the bitmap keeps the changes made up to then.
    writeTo(rows);
    for (int y = 0; y < rows && !abort; ++y) {
        progress(50 + y * 50.0 / rows);
        if (abort) break;
        cleaner.secondPass(y);
    }
    // The second pass can change a row below the one it works on, so every row is written again
    // from the top.
    written = 0;
    writeTo(rows);
    setpercent(0);
    if (onPreview) onPreview(nullptr);
    return blocks && !abort;
}

// The same cleaning from file to file, with only a window of rows in memory. The rows are pulled:
// bands asks finish for a row, finish runs the passes as far as that row needs, and they call
// load. An empty target does all the work except the writing, which only finds out `blocks`.
bool TrasterFilters::removeDots(const std::string& source, const std::string& target, double x1, double y1,
                                double mp, bool& blocks) {
    abort = blocks = false;
    Twic wic;
    if (!wic.loadFromFile(source)) return refused(wic.err().empty() ? "cannot read " + source : wic.err());
    if (!wic.isMonochrome()) return refused(source + " is not monochrome");
    const int width = int(wic.fwid), rows = int(wic.fhei), bytes = (width + 7) / 8;
    const std::vector<int> colours = wic.fbm->colourTable();
    const TmonoRows mono(colours);
    TspeckCleaner cleaner(width, rows, TspeckCleaner::kBandWindow);
    const int window = std::min(rows, TspeckCleaner::kBandWindow);
    // Keeps the packed original rows in step with the cleaner's window, because a row is written
    // long after it was read and its white pixels must keep their own bits.
    std::vector<std::uint8_t> stored(std::size_t(window) * bytes), band;
    int loaded = 0, first = 0, second = 0;  // the next row to read, to clean first, to clean second
    plat::ImageLock lock;
    int lockTop = 0, lockCount = 0;
    const auto load = [&](int end) {
        for (; loaded < std::min(end, rows); ++loaded) {
            // Source rows are locked a band at a time; a new lock is taken only when the next row
            // lies beyond the current one.
            if (loaded >= lockTop + lockCount) {
                lockTop = loaded, lockCount = std::min(bandRows(width), rows - loaded);
                if (!wic.lockRows(lockTop, lockCount, lock)) return refused(wic.err());
            }
            std::uint8_t* kept = stored.data() + std::size_t(loaded % window) * bytes;
            std::memcpy(kept, lock.data + std::size_t(loaded - lockTop) * lock.stride, std::size_t(bytes));
            mono.read(kept, width, cleaner.load(loaded));
        }
        return true;
    };
    // Row y, once both passes have done with it.
    const auto finish = [&](int y) {
        // Row 0 needs the first pass up to row 13, which in turn reads row 15, so 16 rows are
        // loaded before the first row is final. `first` and `second` only move forward, so asking
        // for rows in order does no work twice.
        for (; second <= y; ++second) {
            for (; first <= std::min(rows - 1, second + TspeckCleaner::kSecondLead); ++first) {
                progress(first * 100.0 / rows);
                if (abort) return refused("aborted");
                // The end is exclusive: first + 3 loads rows up to first + 2, the lowest one
                // firstPass reads.
                if (!load(first + 3)) return false;
                if (cleaner.firstPass(first)) blocks = true;
            }
            cleaner.secondPass(second);
        }
        return true;
    };
    // The rows of each band, cleaned, to `write` (none without a target).
    const auto bands = [&](const std::function<bool(const std::uint8_t*, std::uint32_t, int)>& write) {
        // Rows are padded to a multiple of four bytes: a width of 100 takes 13 bytes and a stride
        // of 16. The assign below zeroes the padding.
        const int step = bandRows(width), stride = (bytes + 3) / 4 * 4;
        for (int top = 0; top < rows; top += step) {
            const int count = std::min(step, rows - top);
            band.assign(std::size_t(count) * stride, 0);
            for (int y = top; y < top + count; ++y) {
                // Has to come before the copy, since it both loads row y and settles its flags.
                if (!finish(y)) return false;
                std::uint8_t* out = band.data() + std::size_t(y - top) * stride;
                std::memcpy(out, stored.data() + std::size_t(y % window) * bytes, std::size_t(bytes));
                mono.write(out, width, cleaner.flags(y));
            }
            if (write && !write(band.data(), std::uint32_t(stride), count)) return false;
        }
        return true;
    };
    const bool written =
        target.empty() ? bands(nullptr)
                       : saveTiffInBands(target, width, rows, plat::PixelFormat::pf1bit, colours, x1, y1, mp,
                                         [&](plat::TiffStripWriter& writer) {
                                             return bands([&](const std::uint8_t* data, std::uint32_t stride, int count) {
                                                 return writer.writeRows(data, stride, count, false) ||
                                                        refused("cannot write " + target);
                                             });
                                         });
    abort = false;
    setpercent(0);
    // The first pass may have set this before a failure or an abort, so it is cleared unless the
    // whole image went through.
    if (!written) blocks = false;
    return written;
}

// Joins three single-band files into one 24-bit image. Returns null with the reason stored when a
// file cannot be used, but a full-sized image when the user aborts after the first row.
std::unique_ptr<plat::Bitmap> TrasterFilters::multiChannel(const std::string& redfile, const std::string& greenfile,
                                                           const std::string& bluefile) {
    abort = false;
    const auto none = [this](const std::string& why) {
        refused(why);
        return std::unique_ptr<plat::Bitmap>();
    };
    // Each band has its own reader, so the three rows of one y can be held at the same time.
    std::array<TfilterRows, 3> bands;
    const std::array<const std::string*, 3> files = {&redfile, &greenfile, &bluefile};
    for (int i = 0; i < 3; ++i)
        if (!bands[i].open(*files[i], *this)) return none(bands[i].err());
    const int w = bands[0].width(), h = bands[0].height();
    for (const TfilterRows& band : bands)
        if (band.width() != w || band.height() != h) return none("the three bands differ in size");
    if (!fits(w, h)) return none("bitmap too large");
    std::array<const std::uint8_t*, 3> rows{};
    const auto readRows = [&](int y) {
        for (int i = 0; i < 3; ++i)
            if (!(rows[i] = bands[i].row(y))) return refused(*files[i] + ": row " + std::to_string(y) + " cannot be read");
        return true;
    };
    // Only the blue band is searched for its largest sample, and the limit drawn from it serves
    // all three, so the bands keep their brightness relative to each other.
    int top = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bands[2].row(y);
        if (!row) return none(bluefile + ": row " + std::to_string(y) + " cannot be read");
        for (int x = 0; x < w; ++x) top = std::max(top, bandSample(row, bands[2].depth(), x));
    }
    // 80 % of the peak becomes full brightness: a peak of 1000 gives a limit of 800, so 200
    // becomes 64 and anything from 800 up is capped at 255. An all-zero band falls back to 255,
    // which avoids dividing by 0.
    const int limit = std::max(1, top > 0 ? roundEven(top * 0.8) : 255);
    const auto scaled = [&](int band, int x) {
        return std::min(255, roundEven(bandSample(rows[band], bands[band].depth(), x) * 255.0 / limit));
    };
    auto out = std::make_unique<plat::Bitmap>(w, h);
    out->setPixelFormat(plat::PixelFormat::pf24bit);
    const int step = previewStep(h, 25);
    int last = -1;
    for (int y = 0; y < h; ++y) {
        progress(y * 100.0 / h);
        // After an abort the remaining rows repeat the last finished one, so none is left unset.
        // While last is -1 there is nothing to repeat, and row 0 is still read.
        if (abort && last >= 0) {
            for (int x = 0; x < w; ++x) out->setPixel(x, y, out->pixel(x, last));
            continue;
        }
        if (!readRows(y)) return nullptr;
        for (int x = 0; x < w; ++x) out->setPixel(x, y, rgb(scaled(0, x), scaled(1, x), scaled(2, x)));
        last = y;
        if (y % step == 0 || y == h - 1) preview(out.get());
    }
    setpercent(0);
    return out;
}

// --- palettes ---

std::vector<int> TrasterFilters::grayPalette() {
    std::vector<int> table(256);
    for (int n = 0; n < 256; ++n) table[n] = grey(n);
    return table;
}

void TrasterFilters::InvertMonoPalette(plat::Bitmap& bm) {
    std::vector<int> table = bm.colourTable();
    if (table.size() < 2) return;
    // Only the two colours change places; the pixel bits stay, so the picture inverts without
    // touching a row.
    std::swap(table[0], table[1]);
    bm.setColourTable(table);
}

void TrasterFilters::copyPalette(const plat::Bitmap& source, plat::Bitmap& target) {
    const int depth = depthFromFormat(source.pixelFormat());
    // Only these depths use a colour table; for others the target is left as it is.
    if (depth != 1 && depth != 4 && depth != 8) return;
    // The target takes the source's pixel format as well, so its depth can change along with its
    // colours.
    target.setPixelFormat(source.pixelFormat());
    target.setColourTable(source.colourTable());
}

bool TrasterFilters::modifyPalette(plat::Bitmap& bm, int oldColour, int newColour) {
    const int depth = depthFromFormat(bm.pixelFormat());
    if (depth != 1 && depth != 4 && depth != 8) return false;
    std::vector<int> table = bm.colourTable();
    bool matched = false;
    // Entries are compared whole, with no mask, and every match is replaced, not just the first.
    // Pixels keep their indices and so take the new colour at once.
    for (int& entry : table)
        if (entry == oldColour) entry = newColour, matched = true;
    if (matched) bm.setColourTable(table);
    return matched;
}

void TrasterFilters::applyPalette(plat::Bitmap& bm, const Ttile& tile) {
    // The monochrome image wins when the tile has both; a tile with neither leaves bm unchanged.
    if (const plat::Bitmap* image = tile.monochromeBm ? tile.monochromeBm.get() : tile.bm.get()) copyPalette(*image, bm);
}

int TrasterFilters::defaultZcolour(double z) {
    struct Tband {
        double from;  // the band's lowest altitude
        // Decides who owns a boundary: exactly -2000 falls to the band below, where the fraction
        // is 0.
        bool fromIncluded;
        int low, high;
        double start, span;  // fraction (z - start) / span
    };
    // Ordered from high to low, because the first band whose lower end is reached is taken. Below
    // 0 the spans are negative, so the fraction grows with depth.
    static constexpr Tband kBands[] = {
        {4000, true, rgb(192, 156, 64), rgb(216, 208, 255), 4000, 2000},
        {2000, true, rgb(208, 188, 144), rgb(192, 156, 64), 2000, 2000},
        {0, true, rgb(0, 128, 0), rgb(208, 188, 144), 0, 2000},
        {-2000, false, rgb(240, 245, 255), rgb(128, 128, 255), 0, -2000},
        {-INFINITY, true, rgb(128, 128, 255), rgb(0, 0, 64), -2000, -5000},
    };
    for (const Tband& b : kBands)
        if (z > b.from || (b.fromIncluded && z == b.from))
            return Tos::FadeColour(b.low, b.high, (z - b.start) / b.span * 100);
    // Only a NaN gets here, as it fails every comparison; it takes the colour of altitude 0.
    return kBands[2].low;
}
