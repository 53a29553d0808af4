#include "project/p_mask.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "project/p_Map.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPolygon = 6;

// One channel of a pixel inside or outside the mask, from the source's s and the target's t,
// in the order of the blend rule, before rounding.
using TchannelRule = double (*)(double tint, double layer, int s, int t);

double insideChannel(double tint, double layer, int s, int t) {
    double c = 255;
    if (tint > 0) {
        c = s;
        if (tint < 1) c = c + (1 - tint) * (255 - c);
    }
    if (layer < 1) c = c + (1 - layer) * (t - c);
    return c;
}

double outsideChannel(double tint, double layer, int s, int t) {
    double c = t;
    if (tint > 0) {
        c = s;
        if (tint < 1) c = c + (1 - tint) * (t - c);
    }
    if (layer < 1) c = c + (1 - layer) * (t - c);
    return c;
}

std::uint8_t toByte(double c) { return static_cast<std::uint8_t>(std::clamp(roundEven(c), 0, 255)); }

// How the pixels of one side of the mask are written, decided once per apply: the channel
// rule tabled over the inputs it reads (the source's channel, the target's, or both), as
// bytes, or as unrounded values when the side is greyed.
class TmaskSide {
public:
    TmaskSide(TchannelRule rule, double tint, double layer, bool grey, bool readsSource, bool readsTarget)
        : grey_(grey), readsSource_(readsSource), readsTarget_(readsTarget) {
        const int sources = readsSource ? 256 : 1, targets = readsTarget ? 256 : 1;
        values_.resize(std::size_t(sources) * targets);
        bytes_.resize(values_.size());
        bool identity = true;
        for (int s = 0; s < sources; ++s)
            for (int t = 0; t < targets; ++t) {
                const double c = rule(tint, layer, s, t);
                const std::size_t i = std::size_t(s) * targets + t;
                values_[i] = c;
                bytes_[i] = toByte(c);
                identity = identity && bytes_[i] == (readsTarget ? t : s);
            }
        // A side that gives back the pixel it reads: the source copied, or the target kept.
        copies_ = identity && !grey && readsSource != readsTarget;
    }

    // Writes count pixels from source over target.
    void run(const std::uint8_t* s, std::uint8_t* t, int count) const {
        if (copies_) {
            if (readsSource_) std::memcpy(t, s, std::size_t(count) * 3);
            return;
        }
        if (grey_) {
            for (int i = 0; i < count * 3; i += 3) {
                const double c = (value(s[i], t[i]) + value(s[i + 1], t[i + 1]) + value(s[i + 2], t[i + 2])) / 3;
                t[i] = t[i + 1] = t[i + 2] = toByte(c);
            }
            return;
        }
        for (int i = 0; i < count * 3; ++i) t[i] = bytes_[index(s[i], t[i])];
    }

private:
    std::size_t index(int s, int t) const {
        return readsSource_ ? (readsTarget_ ? std::size_t(s) << 8 | t : s) : (readsTarget_ ? t : 0);
    }
    double value(int s, int t) const { return values_[index(s, t)]; }

    bool grey_, readsSource_, readsTarget_;
    bool copies_ = false;
    std::vector<double> values_;
    std::vector<std::uint8_t> bytes_;
};

// What each pixel of a row is: left alone, inside the mask or outside it.
enum class Tclass : std::uint8_t { unpainted, inside, outside };

struct Trun {
    Tclass kind;
    int start, end;  // columns, end outside
};

// Bit x of a one-bit row, most significant bit first.
bool bitAt(const std::uint8_t* row, int x) { return row[x >> 3] & (0x80 >> (x & 7)); }

// The runs of one row over columns c0..c1: insideRow the mask raster's row (none outside its
// box) with its columns insideFrom..insideTo, paintedRow the vector layer's (none: every
// pixel painted) with its width.
void rowRuns(int c0, int c1, const std::uint8_t* insideRow, int insideFrom, int insideTo,
             const std::uint8_t* paintedRow, int paintedWidth, std::vector<Trun>& runs) {
    runs.clear();
    auto classAt = [&](int x) {
        if (paintedRow && (x >= paintedWidth || !bitAt(paintedRow, x))) return Tclass::unpainted;
        return insideRow && x >= insideFrom && x < insideTo && bitAt(insideRow, x) ? Tclass::inside
                                                                                 : Tclass::outside;
    };
    auto add = [&](Tclass kind, int from, int to) {
        if (!runs.empty() && runs.back().kind == kind && runs.back().end == from)
            runs.back().end = to;
        else
            runs.push_back({kind, from, to});
    };
    int x = c0;
    while (x < c1) {
        // Eight pixels of one byte alike in both maps at once.
        if ((x & 7) == 0 && x + 8 <= c1) {
            const int b = x >> 3;
            const bool painted = !paintedRow || (x + 8 <= paintedWidth && paintedRow[b] == 0xFF);
            const bool unpainted = paintedRow && (x >= paintedWidth || paintedRow[b] == 0);
            const bool wholeBox = insideRow && x >= insideFrom && x + 8 <= insideTo;
            const bool noneInside = !insideRow || x >= insideTo || x + 8 <= insideFrom || (wholeBox && insideRow[b] == 0);
            const bool allInside = wholeBox && insideRow[b] == 0xFF;
            if (unpainted || (painted && (noneInside || allInside))) {
                add(unpainted ? Tclass::unpainted : allInside ? Tclass::inside : Tclass::outside, x, x + 8);
                x += 8;
                continue;
            }
        }
        add(classAt(x), x, x + 1);
        ++x;
    }
}

// The row of a one-bit map that holds no pixel.
const std::uint8_t kNoPixels = 0;

bool is24bit(const plat::Bitmap* bm) { return bm && bm->pixelFormat() == plat::PixelFormat::pf24bit; }

}  // namespace

Tmask::Tmask() { vecMask.setPixelFormat(plat::PixelFormat::pf1bit); }

Tmask::~Tmask() = default;

void Tmask::setname(const std::string& value) {
    fname = value;
    f.reset();
    if (value.empty()) return;
    f = std::make_unique<Tfile>();
    f->load(value);
}

void Tmask::update() {
    if (f) f->update(fname);
}

bool Tmask::inForce() const {
    return !fname.empty() && (insideGrayscale || insideTint < 100 || outsideGrayscale || outsideTint < 100);
}

void Tmask::makeMaskRaster(Tview& view, const TgobArray& drawing) {
    maskRaster.startMask(width, height);
    Tpoints points;
    TiList polys;
    for (int i = 0; i < drawing.getcount(); ++i) {
        const Tgob* g = drawing.getItem(i);
        if (!g || g->obType() != kPolygon) continue;
        points.clear();
        polys.clear();
        if (view.screenXY(g->xy, points, polys)) maskRaster.add(points, polys);
    }
}

void Tmask::makeVecMask() { makeVecMask(makeRenderMan().baseBM()); }

void Tmask::makeVecMask(const plat::Bitmap& base) {
    vecMask.setSize(std::max(width, 0), std::max(height, 0));
    const bool readable = is24bit(&base);
    const int rows = readable ? std::min(height, base.height()) : 0;
    const int columns = readable ? std::min(width, base.width()) : 0;
    for (int y = 0; y < vecMask.height(); ++y) {
        std::uint8_t* bits = vecMask.scanLine(y);
        std::memset(bits, 0, std::size_t(vecMask.bytesPerLine()));
        // Pixels beyond the base bitmap read as black: painted.
        for (int x = y < rows ? columns : 0; x < width; ++x) bits[x >> 3] |= 0x80 >> (x & 7);
        if (y >= rows) continue;
        const std::uint8_t* p = base.scanLine(y);
        for (int x = 0; x < columns; ++x, p += 3)
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) bits[x >> 3] |= 0x80 >> (x & 7);
    }
}

void Tmask::apply(const plat::Bitmap* source, plat::Bitmap* target, int targetx, int targety, int opacity) {
    if (!is24bit(source)) {
        reportWarning("mask source missing");
        return;
    }
    if (!is24bit(target)) {
        reportWarning("mask target missing");
        return;
    }
    const double insidef = insideTint / 100.0, outsidef = outsideTint / 100.0, layerf = opacity / 100.0;
    const TmaskSide inside(insideChannel, insidef, layerf, insideGrayscale, insidef > 0, layerf < 1);
    const TmaskSide outside(outsideChannel, outsidef, layerf, outsideGrayscale, outsidef > 0,
                            outsidef < 1 || layerf < 1);

    const int c0 = std::max(0, -targetx), r0 = std::max(0, -targety);
    const int c1 = std::min({width, source->width(), target->width() - targetx});
    const int r1 = std::min({height, source->height(), target->height() - targety});
    const plat::Rect box = maskRaster.fbox();
    const plat::Bitmap& raster = maskRaster.bm();
    std::vector<Trun> runs;
    for (int row = r0; row < r1; ++row) {
        const bool rasterRow = row >= box.top && row < box.bottom && row < raster.height();
        const std::uint8_t* insideRow = rasterRow ? raster.scanLine(row) : nullptr;
        const int insideTo = std::min(box.right, raster.width());
        // Rows beyond the one-bit map are unpainted: rows no pixel wide.
        const bool paintedMap = isVector && row < vecMask.height();
        const std::uint8_t* paintedRow = !isVector ? nullptr : paintedMap ? vecMask.scanLine(row) : &kNoPixels;
        rowRuns(c0, c1, insideRow, box.left, insideTo, paintedRow, paintedMap ? vecMask.width() : 0, runs);
        const std::uint8_t* s = source->scanLine(row);
        std::uint8_t* t = target->scanLine(row + targety) + std::ptrdiff_t(targetx) * 3;
        for (const Trun& r : runs) {
            if (r.kind == Tclass::unpainted) continue;
            (r.kind == Tclass::inside ? inside : outside).run(s + r.start * 3, t + r.start * 3, r.end - r.start);
        }
    }
}
