#include "raster/i_BitFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "controls/i_wait.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "raster/i_BitFilter_rows.h"
#include "raster/i_BitTile.h"

namespace {

constexpr int white = 0xFFFFFF;

constexpr int grey(int level) { return level | level << 8 | level << 16; }
constexpr int rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

bool fits(double width, double height) {
    return width >= 1 && height >= 1 && width * height * 4 <= double(plat::kImageByteLimit);
}

// The step of rows between previews: every row below `parts` rows.
int previewStep(int rows, int parts) { return std::max(1, rows / parts); }

// The pixels of a black-and-white image, those outside reading as `outside`.
struct TblackPixels {
    plat::Bitmap& bm;
    bool black(int x, int y, bool outside) const {
        if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height()) return outside;
        return (bm.pixel(x, y) & 0xFFFFFF) == 0;
    }
    void whiten(int x, int y) { bm.setPixel(x, y, white); }
};

constexpr std::array<std::array<int, 2>, 8> kAround = {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr std::array<std::array<int, 2>, 12> kRing = {
    {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-1, 1}, {-1, 0}}};

constexpr unsigned bits(std::initializer_list<int> members) {
    unsigned mask = 0;
    for (int m : members) mask |= 1u << m;
    return mask;
}

// Black pixels whose black neighbours are only these (numbered round from the top-left).
constexpr unsigned kLoneSides[] = {bits({0, 1, 2}), bits({2, 3, 4}), bits({4, 5, 6}), bits({6, 7, 0})};
// Black blocks of 2 x 2 whose black ring pixels are exactly these.
constexpr unsigned kRingSets[] = {
    bits({0, 1}), bits({0, 11}), bits({2, 3}), bits({3, 4}), bits({5, 6}), bits({6, 7}), bits({8, 9}), bits({9, 10}),
    bits({6, 7, 8, 9}), bits({0, 1, 2, 3}), bits({3, 4, 5, 6}), bits({9, 10, 11, 0}),
    bits({5, 6, 7, 8, 9}), bits({6, 7, 8, 9, 10}), bits({0, 1, 2, 3, 4}), bits({11, 0, 1, 2, 3}),
    bits({3, 4, 5, 6, 7}), bits({2, 3, 4, 5, 6}), bits({9, 10, 11, 0, 1}), bits({8, 9, 10, 11, 0}),
    bits({5, 6, 7, 8, 9, 10}), bits({11, 0, 1, 2, 3, 4}), bits({2, 3, 4, 5, 6, 7}), bits({8, 9, 10, 11, 0, 1})};

template <std::size_t N>
unsigned blackMask(const TblackPixels& px, int x, int y, const std::array<std::array<int, 2>, N>& offsets) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (px.black(x + offsets[i][0], y + offsets[i][1], true)) mask |= 1u << i;
    return mask;
}

// The first pass at one black pixel; true when it whitened a block of 2 x 2.
bool cleanPixel(TblackPixels& px, int x, int y) {
    const unsigned around = blackMask(px, x, y, kAround);
    const int n = std::popcount(around);
    const bool diagonal = around == bits({0}) || around == bits({2}) || around == bits({4}) || around == bits({6});
    if (n == 0 || (n == 1 && diagonal) || std::find(std::begin(kLoneSides), std::end(kLoneSides), around) !=
                                              std::end(kLoneSides)) {
        px.whiten(x, y);
        return false;
    }
    const unsigned ring = blackMask(px, x, y, kRing);
    const int m = std::popcount(ring);
    const bool solid = px.black(x + 1, y, true) && px.black(x, y + 1, true) && px.black(x + 1, y + 1, true);
    const bool cut = m <= 1 || (solid && std::find(std::begin(kRingSets), std::end(kRingSets), ring) !=
                                             std::end(kRingSets));
    if (!cut) return false;
    for (const auto& [dx, dy] : {std::array<int, 2>{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        if (px.black(x + dx, y + dy, false)) px.whiten(x + dx, y + dy);
    return true;
}

// The second pass: a group of at most 12 black pixels joined at sides or corners goes.
void cleanGroup(TblackPixels& px, int x, int y) {
    constexpr std::size_t kMost = 12;
    std::vector<std::array<int, 2>> group = {{x, y}}, stack = {{x, y}};
    while (!stack.empty() && group.size() <= kMost) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        for (const auto& [dx, dy] : kAround) {
            const std::array<int, 2> next = {cx + dx, cy + dy};
            if (!px.black(next[0], next[1], false) || std::find(group.begin(), group.end(), next) != group.end())
                continue;
            group.push_back(next);
            stack.push_back(next);
            if (group.size() > kMost) break;
        }
    }
    if (group.size() > kMost) return;
    for (const auto& [gx, gy] : group) px.whiten(gx, gy);
}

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
    if (!bm || !(x >= 0) || !(y >= 0) || x >= bm->width() || y >= bm->height()) return white;
    if (smoothen) return Tos::SmoothenColour(bm, x, y, continuous);
    return bm->pixel(int(x), int(y)) & 0xFFFFFF;
}

// --- whole images ---

void TrasterFilters::preview(plat::Bitmap* bm) {
    if (onPreview && !onPreview(bm) && bm) abort = true;
}

void TrasterFilters::progress(double value) {
    setpercent(int(std::lround(value)));
    waitMan()->setpercent(value);
    if (waitMan()->aborted()) abort = true;
}

bool TrasterFilters::refused(const std::string& why) {
    setErr(why);
    return false;
}

bool TrasterFilters::Smoothen(plat::Bitmap& bm, double magnify) {
    if (!(magnify > 0) || !std::isfinite(magnify)) return refused("the factor must be above 0");
    const double w = std::nearbyint(bm.width() * magnify), h = std::nearbyint(bm.height() * magnify);
    if (!fits(w, h)) return refused("bitmap too large");
    const bool mono = bm.pixelFormat() == plat::PixelFormat::pf1bit;
    plat::Bitmap out(static_cast<int>(w), static_cast<int>(h));
    out.setPixelFormat(mono ? plat::PixelFormat::pf8bit : plat::PixelFormat::pf24bit);
    if (mono) out.setColourTable(grayPalette());
    if (magnify >= 1) {
        abort = false;
        for (int r = 0; r < out.height() && !abort; ++r) {
            progress(r * 100.0 / out.height());
            if (abort) break;
            for (int c = 0; c < out.width(); ++c) out.setPixel(c, r, SmoothenColour(&bm, c / magnify, r / magnify));
        }
        setpercent(0);
        if (abort) return false;
    } else {
        plat::Bitmap source = bm;
        if (mono) source.setPixelFormat(plat::PixelFormat::pf8bit);
        plat::Canvas canvas(out);
        canvas.setStretchMode(plat::Canvas::smHalftone);
        canvas.copyRect({0, 0, out.width(), out.height()}, source, {0, 0, source.width(), source.height()},
                        plat::Canvas::srcCopy);
    }
    bm = out;
    return true;
}

bool TrasterFilters::RotateBitmap(plat::Bitmap& bm, double degrees, double fixedx, double fixedy, double& x1,
                                  double& y1, double mp) {
    if (!std::isfinite(degrees) || !(mp > 0) || !std::isfinite(fixedx) || !std::isfinite(fixedy))
        return refused("the angle, fixed point and world units a pixel must be finite numbers");
    const double theta = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const int w = bm.width(), h = bm.height();
    // The span of the corners turned clockwise on the screen about (0, 0).
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& [cx, cy] : {std::array<double, 2>{double(w), 0}, {double(w), double(h)}, {0, double(h)}}) {
        const double tx = cx * cs - cy * sn, ty = cx * sn + cy * cs;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    const double ow = std::nearbyint(maxX - minX), oh = std::nearbyint(maxY - minY);
    if (!fits(ow, oh)) return refused("bitmap too large");
    plat::Bitmap out(static_cast<int>(ow), static_cast<int>(oh));
    out.setPixelFormat(plat::PixelFormat::pf24bit);
    out.fill(white);
    {
        plat::Canvas canvas(out);
        canvas.setGraphicsMode(plat::Canvas::gmAdvanced);
        canvas.setStretchMode(plat::Canvas::smHalftone);
        const double mx = ow / 2, my = oh / 2;
        canvas.setWorldTransform({cs, sn, -sn, cs, mx - mx * cs + my * sn, my - mx * sn - my * cs});
        const int left = int(std::floor((ow - w) / 2)), top = int(std::floor((oh - h) / 2));
        constexpr int kBlock = 300;
        for (int by = 0; by < h; by += kBlock)
            for (int bx = 0; bx < w; bx += kBlock) {
                const int bw = std::min(kBlock, w - bx), bh = std::min(kBlock, h - by);
                canvas.copyRect({left + bx, top + by, left + bx + bw, top + by + bh}, bm, {bx, by, bx + bw, by + bh},
                                plat::Canvas::srcCopy);
            }
        canvas.setWorldTransform({});
    }
    // The fixed point's bearing from the source's centre (from up, clockwise) turns with it.
    const double px = (fixedx - x1) / mp, py = (fixedy - y1) / mp;
    const double dx = px - w / 2.0, dy = py - h / 2.0;
    const double distance = std::hypot(dx, dy), bearing = std::atan2(dx, dy) + theta;
    const double npx = ow / 2 + distance * std::sin(bearing), npy = oh / 2 + distance * std::cos(bearing);
    bm = out;
    x1 = fixedx - npx * mp;
    y1 = fixedy - npy * mp;
    return true;
}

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
    int limit = 255;
    if (depth != 8 && depth != 24) {
        // The largest sample of the whole image; one of only zeros leaves every level at 30 %.
        std::vector<int> line(static_cast<std::size_t>(grey.width()));
        limit = 1;
        for (int r = 0; r < grey.height(); ++r) {
            if (!samples(r, line)) return refused(grayFile + ": row " + std::to_string(r) + " cannot be read");
            limit = std::max(limit, *std::max_element(line.begin(), line.end()));
        }
    }
    return Sharpen(bm, grey.width(), grey.height(), samples, limit, "", percent);
}

bool TrasterFilters::Sharpen(plat::Bitmap& bm, const plat::Bitmap& graybm, const std::string& target, int percent) {
    const auto samples = [&graybm](int r, std::vector<int>& out) {
        for (int c = 0; c < int(out.size()); ++c) out[c] = graybm.pixel(c, r) >> 16 & 0xFF;
        return true;
    };
    return Sharpen(bm, graybm.width(), graybm.height(), samples, 255, target, percent);
}

bool TrasterFilters::Sharpen(plat::Bitmap& bm, int width, int height, const TsampleRows& samples, int limit,
                             const std::string& target, int percent) {
    abort = false;
    if (!fits(width, height) || bm.width() < 1 || bm.height() < 1) {
        reportError("bitmap too large");
        return refused("bitmap too large");
    }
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
        if (!(read = samples(r, line))) {
            refused("row " + std::to_string(r) + " of the grey image cannot be read");
            break;
        }
        for (int c = 0; c < width; ++c) {
            const int level = roundEven((0.3 + 0.7 * line[c] / limit) * 255);
            work.setPixel(c, r, Tos::FadeColour(work.pixel(c, r) & 0xFFFFFF, grey(level), percent));
        }
        if (r % step == 0 || r == bm.height() - 1) preview(&work);
    }
    if (read) preview(&work);
    bool done = read && !abort;
    if (done && !target.empty()) done = savetofile(work, target);
    else if (done) bm = work;
    abort = false;
    setpercent(0);
    waitMan()->clear();
    if (onPreview) onPreview(nullptr);
    return done;
}

bool TrasterFilters::removeDots(plat::Bitmap& bm) {
    abort = false;
    TblackPixels px{bm};
    bool blocks = false;
    const int rows = bm.height(), step = previewStep(rows, 20);
    for (int y = 0; y < rows && !abort; ++y) {
        progress(y * 50.0 / rows);
        if (abort) break;
        for (int x = 0; x < bm.width(); ++x)
            if (px.black(x, y, false) && cleanPixel(px, x, y)) blocks = true;
        if (y % step == 0 || y == rows - 1) preview(&bm);
    }
    for (int y = 0; y < rows && !abort; ++y) {
        progress(50 + y * 50.0 / rows);
        if (abort) break;
        for (int x = 0; x < bm.width(); ++x)
            if (px.black(x, y, false)) cleanGroup(px, x, y);
    }
    setpercent(0);
    if (onPreview) onPreview(nullptr);
    return blocks && !abort;
}

std::unique_ptr<plat::Bitmap> TrasterFilters::multiChannel(const std::string& redfile, const std::string& greenfile,
                                                           const std::string& bluefile) {
    abort = false;
    const auto none = [this](const std::string& why) {
        refused(why);
        return std::unique_ptr<plat::Bitmap>();
    };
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
    int top = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bands[2].row(y);
        if (!row) return none(bluefile + ": row " + std::to_string(y) + " cannot be read");
        for (int x = 0; x < w; ++x) top = std::max(top, bandSample(row, bands[2].depth(), x));
    }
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
    std::swap(table[0], table[1]);
    bm.setColourTable(table);
}

void TrasterFilters::copyPalette(const plat::Bitmap& source, plat::Bitmap& target) {
    const int depth = depthFromFormat(source.pixelFormat());
    if (depth != 1 && depth != 4 && depth != 8) return;
    target.setPixelFormat(source.pixelFormat());
    target.setColourTable(source.colourTable());
}

bool TrasterFilters::modifyPalette(plat::Bitmap& bm, int oldColour, int newColour) {
    const int depth = depthFromFormat(bm.pixelFormat());
    if (depth != 1 && depth != 4 && depth != 8) return false;
    std::vector<int> table = bm.colourTable();
    bool matched = false;
    for (int& entry : table)
        if (entry == oldColour) entry = newColour, matched = true;
    if (matched) bm.setColourTable(table);
    return matched;
}

void TrasterFilters::applyPalette(plat::Bitmap& bm, const Ttile& tile) {
    if (const plat::Bitmap* image = tile.monochromeBm ? tile.monochromeBm.get() : tile.bm.get()) copyPalette(*image, bm);
}

int TrasterFilters::defaultZcolour(double z) {
    struct Tband {
        double from;  // the band's lowest altitude
        bool fromIncluded;
        int low, high;
        double start, span;  // fraction (z - start) / span
    };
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
    return kBands[2].low;
}
