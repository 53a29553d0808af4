#pragma once
// Polygons and thick lines in screen pixels turned into regions (TrgnMake), and masks of
// polygons with quick pixel tests (TMaskMake).
//
// Both paint white (1) on black (0) into a 1-bit bitmap that they keep between calls and
// only ever grow: a call that needs column c and row r widens the bitmap to c + 1 and
// heightens it to r + 1 when it is smaller. Rings are filled by the alternate rule (a ring
// inside another is a hole), a pixel being inside when its centre is. A box whose bitmap
// would pass plat::kImageByteLimit is refused.
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/region.h"
#include "style/i_style_scanfill.h"

// A run of white pixels of one row, both ends inclusive.
struct TyxxRun {
    std::int32_t xStart = 0, xEnd = 0, y = 0;
    bool operator==(const TyxxRun&) const = default;
};

class TrgnMake : public TqvObject {
public:
    // Runs the run array and the region data have room for at first, and their growth.
    static constexpr int kFirstLimit = 2000, kLimitStep = 500;

    TrgnMake();

    // The region of the rings a (ring point counts in polys; empty or one entry: one ring)
    // within the box minx..maxx, miny..maxy (both inclusive; negative ends are raised to 0).
    // Line width below 1 fills the rings; 1 or more strokes them with a pen of that width,
    // one line per ring. With other, only the pixels of other combined with the whole
    // bitmap by the region mode (plat::rgnAnd … rgnCopy) are kept; with another mode other
    // is left out. None (nullptr) for fewer than 4 points or nothing white; the region stays
    // owned and valid until the next call.
    const plat::Region* PolyRgn(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys,
                                const plat::Region* other, int mode, int linewidth);
    const plat::Region* PolyRgn(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys);
    // Over the box 0, 0 .. width - 1, height - 1.
    const plat::Region* PolyRgn(int width, int height, const Tpoints& a, const TiList& polys);

    // Whether the pixel is white in the last call's box (right and bottom edges outside).
    bool ptInRgn(int x, int y) const;
    // A region of its own with the pixels of source.
    static plat::Region CopyRgn(const plat::Region& source);
    // Calls onPixel with this object for every pixel of every run of the last scan, runs in
    // scan order and pixels left to right, with pendingX and pendingY set to the pixel.
    void ProcessRgn(const TNotifyEvent& onPixel);
    int pendingX = 0, pendingY = 0;

    // The last scan: its box (right and bottom just outside), its runs (the first cnt of
    // yxx) and the region data built from them.
    const plat::Rect& fbox() const { return fbox_; }
    int cnt() const { return cnt_; }
    int limit() const { return limit_; }
    const std::vector<TyxxRun>& yxx() const { return yxx_; }
    // A 32-byte header and one 16-byte rectangle per run: x start, y, x end + 1, y + 1.
    const std::vector<std::uint8_t>& rd() const { return rd_; }
    const plat::Bitmap& bm() const { return bm_; }

private:
    void paint(const Tpoints& a, const TiList& polys, const plat::Region* other, int mode, int linewidth);
    void scan();
    void addRun(int xStart, int xEnd, int y);
    void makeRegion();

    std::vector<TyxxRun> yxx_;
    plat::Rect fbox_;
    int cnt_ = 0;
    int limit_ = kFirstLimit;
    plat::Bitmap bm_;
    std::optional<plat::Region> r_;
    std::vector<std::uint8_t> rd_;
    TscanFill fill_;
};

class TMaskMake : public TqvObject {
public:
    TMaskMake();

    // Starts an empty mask over 0, 0 .. width, height (right and bottom outside); false,
    // and a mask that holds nothing, when the box is refused.
    bool startMask(int width, int height);
    // Paints the rings (as TrgnMake fills them) into the mask.
    void add(const Tpoints& a, const TiList& polys);
    // Whether the pixel is inside the mask; false outside its box. The row and the byte of
    // the last test are kept, so that tests along a row fetch each byte once.
    bool ptInMask(int x, int y);
    // A mask of the rings alone over minx, miny .. maxx, maxy (right and bottom outside).
    bool PolyMask(int minx, int miny, int maxx, int maxy, const Tpoints& a, const TiList& polys);

    const plat::Rect& fbox() const { return fbox_; }
    const plat::Bitmap& bm() const { return bm_; }

private:
    bool start(const plat::Rect& box);
    void clearCache();

    plat::Rect fbox_;
    std::uint8_t* pt_ = nullptr;   // row 0
    const std::uint8_t* pt1_ = nullptr;  // the cached row
    std::uint8_t b_ = 0;           // the cached byte
    int lasty_ = -1, lastb_ = -1;  // its row and byte index, -1 for none
    int rowL_ = 0;
    plat::Bitmap bm_;
    TscanFill fill_;
};
