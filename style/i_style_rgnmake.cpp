#include "style/i_style_rgnmake.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "platform/pen.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0;

// Widens and heightens the 1-bit bitmap to at least columns by rows; false when that
// would pass the image limit (at four bytes a pixel, the form the canvas paints it in).
bool growBitmap(plat::Bitmap& bm, std::int64_t columns, std::int64_t rows) {
    columns = std::max<std::int64_t>(columns, bm.width());
    rows = std::max<std::int64_t>(rows, bm.height());
    if (!plat::fitsImageLimit(columns, rows)) return false;
    if (columns != bm.width() || rows != bm.height()) bm.setSize(int(columns), int(rows));
    return bm.width() == columns && bm.height() == rows;
}

TbitRows rowsOf(plat::Bitmap& bm) { return {bm.scanLine(0), bm.bytesPerLine()}; }

// Sets the rows of the box black (the bytes they share with pixels beside the box too).
void clearBox(plat::Bitmap& bm, const plat::Rect& box) {
    if (box.width() <= 0) return;
    const TbitRows rows = rowsOf(bm);
    const int first = box.left >> 3, bytes = ((box.right - 1) >> 3) - first + 1;
    for (int y = box.top; y < box.bottom; ++y)
        std::memset(rows.rows + std::ptrdiff_t(y) * rows.rowBytes + first, 0, bytes);
}

// The first column of x .. end - 1 whose bit is set (clear for set false); end for none.
// Runs of 64 columns are tested a word at a time.
int findBit(const std::uint8_t* row, int x, int end, bool set) {
    const std::uint64_t flip = set ? 0 : ~std::uint64_t(0);
    while (x < end) {
        const int byte = x >> 3;
        if ((x & 7) == 0 && x + 64 <= end) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + byte, sizeof word);
            word = __builtin_bswap64(word) ^ flip;  // the row's first column in the top bit
            if (word) return x + std::countl_zero(word);
            x += 64;
            continue;
        }
        const std::uint8_t bits = std::uint8_t((row[byte] ^ flip) & (0xFFu >> (x & 7)));
        if (bits) return std::min(byte * 8 + std::countl_zero(bits), end);
        x = (byte + 1) * 8;
    }
    return end;
}

bool inBox(const plat::Rect& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

bool bitAt(const plat::Bitmap& bm, int x, int y) { return bm.scanLine(y)[x >> 3] & (0x80 >> (x & 7)); }

// One line through each ring (all points one line without ring counts).
void strokeRings(plat::Bitmap& bm, const Tpoints& a, const TiList& polys, int linewidth) {
    plat::Canvas canvas(bm);
    canvas.setPen(plat::Pen{false, linewidth, kWhite, plat::PenStyle::Solid, {}});
    std::vector<plat::Point> points;
    points.reserve(a.size());
    for (const TPoint& p : a) points.push_back({p.x, p.y});
    if (polys.empty()) {
        canvas.polyline(points);
    } else {
        canvas.polyPolyline(points, std::vector<int>(polys.begin(), polys.end()));
    }
}

// Blackens the pixels of the box that other, combined with the whole bitmap by the mode,
// leaves out.
void keepOnly(plat::Bitmap& bm, const plat::Rect& box, const plat::Region& other, int mode) {
    const plat::Region whole(plat::Rect{0, 0, bm.width(), bm.height()});
    const plat::Region kept = mode == plat::rgnCopy ? other : plat::Region::combined(whole, other, mode);
    plat::Canvas canvas(bm);
    canvas.selectClipRegion(kept, plat::rgnDiff);
    canvas.setBrushColour(kBlack);
    canvas.fillRect(box);
}

}  // namespace

TrgnMake::TrgnMake() : yxx_(kFirstLimit), rd_(std::size_t(kFirstLimit) * 16 + 36) {
    bm_.setPixelFormat(plat::PixelFormat::pf1bit);
}

const plat::Region* TrgnMake::PolyRgn(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys,
                                      const plat::Region* other, int mode, int linewidth) {
    r_.reset();
    cnt_ = 0;
    fbox_ = {};
    if (a.size() < 4) return nullptr;
    minx = std::max(minx, 0);
    miny = std::max(miny, 0);
    if (maxx < minx || maxy < miny) return nullptr;
    if (!growBitmap(bm_, std::int64_t(maxx) + 1, std::int64_t(maxy) + 1)) {
        setErr("box too large");
        return nullptr;
    }
    fbox_ = {minx, miny, maxx + 1, maxy + 1};
    paint(a, polys, other, mode, linewidth);
    if (cnt_ > 0) makeRegion();
    return r_ ? &*r_ : nullptr;
}

const plat::Region* TrgnMake::PolyRgn(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys) {
    return PolyRgn(minx, miny, maxx, maxy, a, polys, nullptr, 0, 0);
}

const plat::Region* TrgnMake::PolyRgn(int width, int height, const Tpoints& a, const TiList& polys) {
    return PolyRgn(0, 0, width - 1, height - 1, a, polys);
}

// A run that continues the last one on its row lengthens it.
inline void TrgnMake::addRun(int xStart, int xEnd, int y) {
    if (cnt_ > 0 && yxx_[cnt_ - 1].y == y && yxx_[cnt_ - 1].xEnd + 1 == xStart) {
        yxx_[cnt_ - 1].xEnd = xEnd;
        return;
    }
    if (cnt_ == limit_) {
        limit_ += kLimitStep;
        yxx_.resize(limit_);
        rd_.assign(std::size_t(limit_) * 16 + 36, 0);
    }
    yxx_[cnt_++] = {xStart, xEnd, y};
}

// A plain fill gives its runs straight from its scan lines; strokes and masked fills are
// scanned from the bitmap afterwards.
void TrgnMake::paint(const Tpoints& a, const TiList& polys, const plat::Region* other, int mode, int linewidth) {
    clearBox(bm_, fbox_);
    const bool masked = other && mode >= plat::rgnAnd && mode <= plat::rgnCopy;
    if (linewidth < 1 && !masked) {
        fill_.fill(rowsOf(bm_), fbox_, a, polys, [this](int y, int first, int last) { addRun(first, last, y); });
        return;
    }
    if (linewidth < 1) {
        fill_.fill(rowsOf(bm_), fbox_, a, polys);
    } else {
        strokeRings(bm_, a, polys, linewidth);
    }
    if (masked) keepOnly(bm_, fbox_, *other, mode);
    scan();
}

// Rows top to bottom, each left to right, a run at a time.
void TrgnMake::scan() {
    const int end = fbox_.right;
    for (int y = fbox_.top; y < fbox_.bottom; ++y) {
        const std::uint8_t* row = std::as_const(bm_).scanLine(y);
        for (int x = fbox_.left; x < end;) {
            const int start = findBit(row, x, end, true);
            if (start == end) break;
            x = findBit(row, start, end, false);
            addRun(start, x - 1, y);
        }
    }
}

// The header's bounds are the smallest x start and row and the largest x end and row
// (inclusive); the runs come row by row.
void TrgnMake::makeRegion() {
    std::uint8_t* out = rd_.data();
    const auto put = [&out](std::int32_t value) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &value, sizeof value);
            out += sizeof value;
        } else {
            for (int i = 0; i < 4; ++i) *out++ = std::uint8_t(std::uint32_t(value) >> (8 * i));
        }
    };
    int left = yxx_[0].xStart, right = yxx_[0].xEnd;
    for (int i = 1; i < cnt_; ++i) {
        left = std::min(left, yxx_[i].xStart);
        right = std::max(right, yxx_[i].xEnd);
    }
    put(32);
    put(1);
    put(cnt_);
    put(cnt_ * 16);
    put(left);
    put(yxx_[0].y);
    put(right);
    put(yxx_[cnt_ - 1].y);
    for (int i = 0; i < cnt_; ++i) {
        const TyxxRun& run = yxx_[i];
        put(run.xStart);
        put(run.y);
        put(run.xEnd + 1);
        put(run.y + 1);
    }
    r_.emplace();
    if (!r_->setData(rd_.data(), std::size_t(cnt_) * 16 + 32)) r_.reset();
}

bool TrgnMake::ptInRgn(int x, int y) const { return inBox(fbox_, x, y) && bitAt(bm_, x, y); }

plat::Region TrgnMake::CopyRgn(const plat::Region& source) { return source; }

void TrgnMake::ProcessRgn(const TNotifyEvent& onPixel) {
    if (!onPixel) return;
    for (int i = 0; i < cnt_; ++i) {
        const TyxxRun run = yxx_[i];
        pendingY = run.y;
        for (pendingX = run.xStart; pendingX <= run.xEnd; ++pendingX) onPixel(this);
    }
}

TMaskMake::TMaskMake() { bm_.setPixelFormat(plat::PixelFormat::pf1bit); }

bool TMaskMake::start(const plat::Rect& box) {
    fbox_ = {};
    pt_ = nullptr;
    clearCache();
    if (!growBitmap(bm_, std::int64_t(box.right) + 1, std::int64_t(box.bottom) + 1)) {
        setErr("box too large");
        return false;
    }
    fbox_ = box;
    clearBox(bm_, fbox_);
    pt_ = bm_.scanLine(0);
    rowL_ = bm_.bytesPerLine();
    return true;
}

void TMaskMake::clearCache() {
    lasty_ = -1;
    lastb_ = -1;
}

bool TMaskMake::startMask(int width, int height) { return start({0, 0, std::max(width, 0), std::max(height, 0)}); }

void TMaskMake::add(const Tpoints& a, const TiList& polys) {
    if (!pt_) return;
    fill_.fill({pt_, rowL_}, fbox_, a, polys);
    clearCache();
}

bool TMaskMake::ptInMask(int x, int y) {
    if (!inBox(fbox_, x, y)) return false;
    if (y != lasty_) {
        pt1_ = pt_ + std::ptrdiff_t(y) * rowL_;
        lasty_ = y;
        lastb_ = -1;
    }
    if ((x >> 3) != lastb_) {
        lastb_ = x >> 3;
        b_ = pt1_[lastb_];
    }
    return b_ & (0x80 >> (x & 7));
}

bool TMaskMake::PolyMask(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys) {
    if (!start({std::max(minx, 0), std::max(miny, 0), std::max(maxx, 0), std::max(maxy, 0)})) return false;
    add(a, polys);
    return true;
}
