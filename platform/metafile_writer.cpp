/*
 * Builds an enhanced metafile in memory as one growing byte vector, out. The constructor reserves
 * zeroed space for the header, the calls after it append records framed by begin and end, and
 * finish adds the closing record and copies the real header over the reserved space once the
 * totals are known. Polygons, polylines, boxes and pictures also widen bounds on the way, through
 * toDevice when it is set. The mapping and transform records are written without being tracked, so
 * toDevice must match them at each drawing call. finish comes last, because it moves out away.
 */
#include "platform/metafile_writer.h"

#include <algorithm>
#include <cmath>

namespace plat {

using namespace emf;

namespace {

// The range of a signed 16-bit coordinate, both ends included.
constexpr std::int32_t kSmallest = -32768, kLargest = 32767;

// One coordinate outside the range, such as 40000, sends the whole list to the 32-bit form. An
// empty list counts as fitting.
bool fitsSixteenBits(const std::vector<Point>& points) {
    return std::all_of(points.begin(), points.end(), [](const Point& p) {
        return p.x >= kSmallest && p.x <= kLargest && p.y >= kSmallest && p.y <= kLargest;
    });
}

// The points must not be empty, since the box starts from the first one. Its right and bottom are
// the largest coordinates themselves, not one past them.
Rect boxOf(const std::vector<Point>& points) {
    Rect box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

void putRect(std::vector<std::uint8_t>& out, const Rect& r) {
    putI32(out, r.left);
    putI32(out, r.top);
    putI32(out, r.right);
    putI32(out, r.bottom);
}

}  // namespace

// Sizes below 1 become 1 and a resolution that is not positive becomes 96, so finish never
// computes with a zero or negative size.
MetafileWriter::MetafileWriter(int widthHundredthsMm, int heightHundredthsMm, double dpi)
    : widthHmm(std::max(widthHundredthsMm, 1)), heightHmm(std::max(heightHundredthsMm, 1)), dpi(dpi > 0 ? dpi : 96) {
    out.assign(kHeaderSize, 0);
    // The header counts as a record itself.
    records = 1;
}

void MetafileWriter::begin(std::uint32_t type) {
    // Only one start is remembered, so records cannot nest: each begin needs its end before the
    // next begin.
    recordStart = out.size();
    put32(out, type);
    put32(out, 0);  // the size, set by end
}

// Pads first and measures afterwards, so the stored size includes the padding: 8 bytes of type and
// size with a 10-byte payload give 18, padded to 20. Testing the whole vector's length is enough
// because the header and each ended record are multiples of 4.
void MetafileWriter::end() {
    while (out.size() % 4) out.push_back(0);
    set32(out, recordStart + 4, static_cast<std::uint32_t>(out.size() - recordStart));
    ++records;
}

void MetafileWriter::record(std::uint32_t type, const std::vector<std::uint8_t>& payload) {
    begin(type);
    out.insert(out.end(), payload.begin(), payload.end());
    end();
}

void MetafileWriter::includeBounds(const Rect& deviceBox) {
    // The first box replaces the initial one instead of joining it; otherwise a lone box at (10,
    // 10) would be stretched to take in a corner nobody drew.
    if (!anyBounds) {
        bounds = deviceBox;
        anyBounds = true;
        return;
    }
    bounds.left = std::min(bounds.left, deviceBox.left);
    bounds.top = std::min(bounds.top, deviceBox.top);
    bounds.right = std::max(bounds.right, deviceBox.right);
    bounds.bottom = std::max(bounds.bottom, deviceBox.bottom);
}

// Gives the lowest free slot: with 1, 2 and 3 in use and 2 deleted, the next object gets 2. The
// vector never shrinks, so its size stays at the peak that finish puts in the header.
std::uint32_t MetafileWriter::newHandle() {
    for (std::size_t i = 1; i < handles.size(); ++i)
        if (!handles[i]) {
            handles[i] = true;
            return static_cast<std::uint32_t>(i);
        }
    handles.push_back(true);
    return static_cast<std::uint32_t>(handles.size() - 1);
}

std::uint32_t MetafileWriter::createPen(int style, int width, int colour) {
    const std::uint32_t handle = newHandle();
    // The emf:: prefix is needed wherever a method has the same name as its record type; inside
    // the class the plain name would find the method.
    begin(emf::createPen);
    put32(out, handle);
    put32(out, static_cast<std::uint32_t>(style));
    // The record holds the width as a point, of which only x is used.
    putI32(out, width);
    putI32(out, 0);
    // A colour takes the low 24 bits; the top byte is cleared because it would change how the
    // colour is read.
    put32(out, static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    end();
    return handle;
}

std::uint32_t MetafileWriter::extCreatePen(int style, int width, int colour) {
    // Marks the pen as geometric; it is merged with the caller's style below, which therefore
    // needs to carry only line style, caps and joins.
    constexpr std::uint32_t geometric = 0x10000;
    const std::uint32_t handle = newHandle();
    begin(emf::extCreatePen);
    put32(out, handle);
    // The offsets and sizes of the bitmap header and its bits, all zero.
    for (int i = 0; i < 4; ++i) put32(out, 0);  // no brush bitmap
    put32(out, geometric | static_cast<std::uint32_t>(style));
    putI32(out, width);
    put32(out, bsSolid);
    put32(out, static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    put32(out, 0);  // hatch
    put32(out, 0);  // no style entries
    end();
    return handle;
}

std::uint32_t MetafileWriter::createBrush(int style, int colour, int hatch) {
    const std::uint32_t handle = newHandle();
    begin(emf::createBrushIndirect);
    put32(out, handle);
    put32(out, static_cast<std::uint32_t>(style));
    put32(out, static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    put32(out, static_cast<std::uint32_t>(hatch));
    end();
    return handle;
}

std::uint32_t MetafileWriter::createFont(const MetafileFont& font) {
    const std::uint32_t handle = newHandle();
    begin(emf::extCreateFontIndirectW);
    put32(out, handle);
    putI32(out, font.height);
    putI32(out, font.width);
    putI32(out, font.escapement);
    putI32(out, font.orientation);
    putI32(out, font.weight);
    // Eight one-byte fields: the last four, for precisions, quality and pitch, stay at their
    // default of 0.
    for (std::uint8_t b : {std::uint8_t(font.italic), std::uint8_t(font.underline), std::uint8_t(font.strikeOut),
                           font.charSet, std::uint8_t(0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0)})
        out.push_back(b);
    // The name field has a fixed 32 units. Shorter names are filled up with zeros, and the last
    // unit is 0 even for a longer name, so the name always ends.
    for (std::size_t i = 0; i < 32; ++i) {
        const char16_t u = i < 31 && i < font.faceName.size() ? font.faceName[i] : 0;
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    end();
    return handle;
}

void MetafileWriter::selectObject(std::uint32_t handle) {
    begin(emf::selectObject);
    put32(out, handle);
    end();
}

void MetafileWriter::deleteObject(std::uint32_t handle) {
    begin(emf::deleteObject);
    put32(out, handle);
    end();
    // Stock handles have the top bit set and lie beyond the vector, so they free no slot. The slot
    // is free for newHandle from here on.
    if (handle < handles.size()) handles[handle] = false;
}

namespace {

// Builds the payload for records that consist of a few 32-bit integers, ready for record.
std::vector<std::uint8_t> ints(std::initializer_list<std::int32_t> values) {
    std::vector<std::uint8_t> payload;
    for (std::int32_t v : values) putI32(payload, v);
    return payload;
}

}  // namespace

void MetafileWriter::setMapMode(int mode) { record(emf::setMapMode, ints({mode})); }
void MetafileWriter::setWindowExt(int x, int y) { record(setWindowExtEx, ints({x, y})); }
void MetafileWriter::setWindowOrg(int x, int y) { record(setWindowOrgEx, ints({x, y})); }
void MetafileWriter::setViewportExt(int x, int y) { record(setViewportExtEx, ints({x, y})); }
void MetafileWriter::setViewportOrg(int x, int y) { record(setViewportOrgEx, ints({x, y})); }
void MetafileWriter::saveDC() { record(emf::saveDC, {}); }
void MetafileWriter::restoreDC(int relative) { record(emf::restoreDC, ints({relative})); }
void MetafileWriter::setBkMode(int mode) { record(emf::setBkMode, ints({mode})); }
void MetafileWriter::setBkColor(int colour) { record(emf::setBkColor, ints({colour & 0xFFFFFF})); }
void MetafileWriter::setTextColor(int colour) { record(emf::setTextColor, ints({colour & 0xFFFFFF})); }
void MetafileWriter::setTextAlign(int flags) { record(emf::setTextAlign, ints({flags})); }
void MetafileWriter::setPolyFillMode(int mode) { record(emf::setPolyFillMode, ints({mode})); }
void MetafileWriter::setStretchBltMode(int mode) { record(emf::setStretchBltMode, ints({mode})); }

// The six floats go out in the order m11, m12, m21, m22, dx, dy, which readers rely on;
// modifyWorldTransform adds the mode after them.
void MetafileWriter::setWorldTransform(const MetafileTransform& t) {
    begin(emf::setWorldTransform);
    for (float f : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}) putF32(out, f);
    end();
}

void MetafileWriter::modifyWorldTransform(const MetafileTransform& t, int mode) {
    begin(emf::modifyWorldTransform);
    for (float f : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}) putF32(out, f);
    putI32(out, mode);
    end();
}

// Must directly follow begin, because the bounds are the first field of these records. An empty
// list still writes a box to keep the layout, but does not widen the picture's bounds.
void MetafileWriter::putBounds(const std::vector<Point>& points) {
    Rect box = points.empty() ? Rect{} : boxOf(points);
    if (toDevice) box = toDevice(box);
    if (!points.empty()) includeBounds(box);
    putRect(out, box);
}

void MetafileWriter::putPoints(const std::vector<Point>& points, bool small) {
    for (const Point& p : points) {
        if (small) {
            // The casts keep the low 16 bits of negative values, and x goes in the low half: (-1,
            // 2) becomes 0x0002FFFF.
            const std::uint32_t x = static_cast<std::uint16_t>(p.x), y = static_cast<std::uint16_t>(p.y);
            put32(out, x | y << 16);
        } else {
            putI32(out, p.x);
            putI32(out, p.y);
        }
    }
}

void MetafileWriter::poly(std::uint32_t type16, std::uint32_t type32, const std::vector<Point>& points) {
    // The same answer picks the record type and the point size; if the two differed, a reader
    // would misread the points.
    const bool small = fitsSixteenBits(points);
    begin(small ? type16 : type32);
    putBounds(points);
    put32(out, static_cast<std::uint32_t>(points.size()));
    putPoints(points, small);
    end();
}

// The points of all the figures follow each other in one list, split by counts: {3, 4} means the
// first three points, then the next four. The counts must add up to points.size().
void MetafileWriter::polyPoly(std::uint32_t type16, std::uint32_t type32, const std::vector<Point>& points,
                              const std::vector<int>& counts) {
    const bool small = fitsSixteenBits(points);
    begin(small ? type16 : type32);
    putBounds(points);
    put32(out, static_cast<std::uint32_t>(counts.size()));
    put32(out, static_cast<std::uint32_t>(points.size()));
    for (int n : counts) put32(out, static_cast<std::uint32_t>(n));
    putPoints(points, small);
    end();
}

void MetafileWriter::polygon(const std::vector<Point>& points) { poly(polygon16, emf::polygon, points); }
void MetafileWriter::polyline(const std::vector<Point>& points) { poly(polyline16, emf::polyline, points); }

void MetafileWriter::polyPolygon(const std::vector<Point>& points, const std::vector<int>& counts) {
    polyPoly(polyPolygon16, emf::polyPolygon, points, counts);
}

void MetafileWriter::polyPolyline(const std::vector<Point>& points, const std::vector<int>& counts) {
    polyPoly(polyPolyline16, emf::polyPolyline, points, counts);
}

void MetafileWriter::boxRecord(std::uint32_t type, const Rect& box) {
    begin(type);
    putRect(out, box);
    // The record keeps the logical box, while the picture's bounds take the device one.
    includeBounds(toDevice ? toDevice(box) : box);
    end();
}

void MetafileWriter::rectangle(const Rect& box) { boxRecord(emf::rectangle, box); }
void MetafileWriter::ellipse(const Rect& box) { boxRecord(emf::ellipse, box); }

void MetafileWriter::moveTo(int x, int y) { record(moveToEx, ints({x, y})); }
void MetafileWriter::lineTo(int x, int y) { record(emf::lineTo, ints({x, y})); }

void MetafileWriter::extTextOut(int x, int y, const std::u16string& text, const std::vector<std::int32_t>& dx,
                                std::uint32_t options) {
    // The fixed fields before the text, counted from the record's start: 8 of type and size, 16 of
    // bounds, 12 of mode and scales, and 40 from the reference point to the offset of the
    // advances.
    constexpr std::uint32_t kStringAt = 76;
    // Rounded up to 4 so that the advances start aligned: 3 units take 6 bytes, stored as 8.
    const std::uint32_t textBytes = static_cast<std::uint32_t>((text.size() * 2 + 3) / 4 * 4);
    // Advances are written only when there is exactly one for each unit; otherwise the whole list
    // is left out.
    const bool withDx = dx.size() == text.size() && !text.empty();
    begin(emf::extTextOutW);
    Rect box{x, y, x, y};
    if (withDx) {
        // Summed in 64 bits and clamped, so large advances cannot overflow the box's right edge.
        std::int64_t advance = 0;
        for (std::int32_t d : dx) advance += d;
        box.right = static_cast<int>(std::clamp<std::int64_t>(x + advance, INT32_MIN, INT32_MAX));
    }
    if (toDevice) box = toDevice(box);
    putRect(out, box);
    put32(out, 1);  // compatible graphics mode
    putF32(out, 1);
    putF32(out, 1);
    putI32(out, x);
    putI32(out, y);
    put32(out, static_cast<std::uint32_t>(text.size()));
    put32(out, kStringAt);
    put32(out, options);
    putRect(out, {});
    // Offset of the advances, or 0 for none. For 3 units it is 76 + 8 = 84, which matches the
    // padding written after the text.
    put32(out, withDx ? kStringAt + textBytes : 0);
    for (char16_t u : text) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    while (out.size() % 4) out.push_back(0);
    if (withDx)
        for (std::int32_t d : dx) putI32(out, d);
    end();
}

// bgrRows holds width * 3 bytes a row without padding, and at least height rows.
void MetafileWriter::stretchDIBits(const Rect& box, int width, int height, const std::vector<std::uint8_t>& bgrRows) {
    constexpr std::uint32_t kInfoAt = 80, kInfoSize = 40, kBitsAt = kInfoAt + kInfoSize, kSrcCopy = 0x00CC0020;
    // Bitmap rows are padded to 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const std::uint32_t stride = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t bitsSize = stride * static_cast<std::uint32_t>(height);
    begin(emf::stretchDIBits);
    // The two corners go in as points, so boxOf puts the edges in order even for a mirrored box.
    putBounds({{box.left, box.top}, {box.right, box.bottom}});
    for (std::int32_t v : {box.left, box.top, 0, 0, width, height}) putI32(out, v);
    for (std::uint32_t v : {kInfoAt, kInfoSize, kBitsAt, bitsSize, 0u, kSrcCopy}) put32(out, v);
    putI32(out, box.width());
    putI32(out, box.height());
    // The bitmap's header: bottom-up rows of 24 bits.
    for (std::uint32_t v : {kInfoSize, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        put32(out, v);
    // Two 16-bit fields in one: 1 plane in the low half, 24 bits a pixel in the high half.
    put32(out, 1 | 24 << 16);
    for (std::uint32_t v : {0u, bitsSize, 0u, 0u, 0u, 0u}) put32(out, v);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // A positive height in the bitmap header means bottom-up rows, so the last row of the input
    // goes first.
    for (int row = height - 1; row >= 0; --row) {
        const std::size_t at = static_cast<std::size_t>(row) * rowBytes;
        out.insert(out.end(), bgrRows.begin() + at, bgrRows.begin() + at + rowBytes);
        for (std::size_t pad = rowBytes; pad < stride; ++pad) out.push_back(0);
    }
    end();
}

std::vector<std::uint8_t> MetafileWriter::finish() {
    begin(emf::eof);
    put32(out, 0);   // no palette
    put32(out, 16);  // where it would be
    put32(out, 20);  // this record's size
    end();

    // An inch has 2540 hundredths of a millimetre: at 96 dpi a width of 21000 gives 793.7, rounded
    // to 794 pixels.
    const double pxPerHmm = dpi / 2540;
    const int devW = std::max(1, static_cast<int>(std::lround(widthHmm * pxPerHmm)));
    const int devH = std::max(1, static_cast<int>(std::lround(heightHmm * pxPerHmm)));
    // When nothing widened the bounds they cover the whole device, less 1 because the edges are
    // inclusive.
    if (!anyBounds) bounds = {0, 0, devW - 1, devH - 1};
    std::vector<std::uint8_t> head;
    put32(head, emf::header);
    put32(head, kHeaderSize);
    putRect(head, bounds);
    putRect(head, {0, 0, widthHmm, heightHmm});
    put32(head, kSignature);
    put32(head, kVersion);
    // Read after the end record is closed, so both totals include it, and the header too.
    put32(head, static_cast<std::uint32_t>(out.size()));
    put32(head, static_cast<std::uint32_t>(records));
    // The count includes reserved slot 0. The cap keeps it within its 16 bits, so the upper half
    // stays 0.
    put32(head, static_cast<std::uint32_t>(std::min<std::size_t>(handles.size(), 0xFFFF)));  // and reserved 0
    put32(head, 0);  // no description
    put32(head, 0);
    put32(head, 0);  // no palette
    putI32(head, devW);
    putI32(head, devH);
    // Rounded to whole millimetres, at least 1: 12345 gives 123, while the micrometres below keep
    // 123450.
    putI32(head, std::max(1, (widthHmm + 50) / 100));
    putI32(head, std::max(1, (heightHmm + 50) / 100));
    put32(head, 0);  // no pixel format
    put32(head, 0);
    put32(head, 0);  // no OpenGL
    putI32(head, widthHmm * 10);
    putI32(head, heightHmm * 10);
    // head is exactly kHeaderSize bytes long, so it fills the reserved space and stops short of
    // the first record.
    std::copy(head.begin(), head.end(), out.begin());
    return std::move(out);
}

}  // namespace plat
