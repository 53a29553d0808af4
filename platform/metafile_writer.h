#pragma once
// The writer of enhanced metafiles (EMF): a header whose frame is in hundredths of a
// millimetre, then records appended one by one, and the end-of-file record; finish() fills
// in the header's size, record count, handle count and bounds.
//
// Rules:
// - Handles of created objects start at 1; a deleted handle is given again to the next
//   object created. Stock objects are selected by emf::kStockObject | number.
// - Point lists go into the 16-bit record forms when every coordinate fits them.
// - Record bounds are device pixels: the writer maps logical boxes through toDevice, which
//   the caller sets while it uses a mapping of its own (identity by default).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/metafile_records.h"
#include "platform/rect.h"

namespace plat {

// A logical font as metafiles hold it (heights in logical units, GDI meaning).
struct MetafileFont {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    std::uint8_t charSet = 1;  // the default character set
    std::u16string faceName;   // at most 31 units are written
    bool operator==(const MetafileFont&) const = default;
};

// x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct MetafileTransform {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

class MetafileWriter {
public:
    // A picture of the size in hundredths of a millimetre on a reference device of the
    // resolution (pixels an inch).
    MetafileWriter(int widthHundredthsMm, int heightHundredthsMm, double dpi);

    // --- objects ---
    std::uint32_t createPen(int style, int width, int colour);
    // A geometric pen: style holds the end caps and joins as well.
    std::uint32_t extCreatePen(int style, int width, int colour);
    std::uint32_t createBrush(int style, int colour, int hatch = 0);
    std::uint32_t createFont(const MetafileFont& font);
    void selectObject(std::uint32_t handle);
    void deleteObject(std::uint32_t handle);

    // --- state ---
    void setMapMode(int mode);
    void setWindowExt(int x, int y);
    void setWindowOrg(int x, int y);
    void setViewportExt(int x, int y);
    void setViewportOrg(int x, int y);
    void setWorldTransform(const MetafileTransform& t);
    void modifyWorldTransform(const MetafileTransform& t, int mode);
    void saveDC();
    void restoreDC(int relative);
    void setBkMode(int mode);
    void setBkColor(int colour);
    void setTextColor(int colour);
    void setTextAlign(int flags);
    void setPolyFillMode(int mode);
    void setStretchBltMode(int mode);

    // --- drawing, in logical units ---
    void polygon(const std::vector<Point>& points);
    void polyline(const std::vector<Point>& points);
    void polyPolygon(const std::vector<Point>& points, const std::vector<int>& counts);
    void polyPolyline(const std::vector<Point>& points, const std::vector<int>& counts);
    void rectangle(const Rect& box);
    void ellipse(const Rect& box);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // UTF-16 text at the reference point, with one advance a unit (none: the font's own).
    void extTextOut(int x, int y, const std::u16string& text, const std::vector<std::int32_t>& dx,
                    std::uint32_t options = 0);
    // A 24-bit picture, rows top first, blue-green-red, stretched into the logical box.
    void stretchDIBits(const Rect& box, int width, int height, const std::vector<std::uint8_t>& bgrRows);

    // A record of any type with the payload after its type and size (padded to 4 bytes).
    void record(std::uint32_t type, const std::vector<std::uint8_t>& payload);
    // Widens the picture's bounds by a box in device pixels.
    void includeBounds(const Rect& deviceBox);

    std::function<Rect(const Rect&)> toDevice;
    // The whole metafile, ended; the writer is spent.
    std::vector<std::uint8_t> finish();
    std::size_t recordCount() const { return records; }

private:
    void begin(std::uint32_t type);
    void end();
    std::uint32_t newHandle();
    void putBounds(const std::vector<Point>& points);
    // A record of one logical box (rectangles, ellipses).
    void boxRecord(std::uint32_t type, const Rect& box);
    void poly(std::uint32_t type16, std::uint32_t type32, const std::vector<Point>& points);
    void polyPoly(std::uint32_t type16, std::uint32_t type32, const std::vector<Point>& points,
                  const std::vector<int>& counts);
    void putPoints(const std::vector<Point>& points, bool small);

    std::vector<std::uint8_t> out;
    std::size_t recordStart = 0;
    std::size_t records = 0;
    std::vector<bool> handles{true};  // slot 0 is reserved
    Rect bounds;
    bool anyBounds = false;
    int widthHmm, heightHmm;
    double dpi;
};

}  // namespace plat
