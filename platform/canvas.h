#pragma once
// Drawing surface of a control's paint or of a bitmap, with GDI meaning.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/pen.h"
#include "platform/rect.h"

namespace plat {

class Bitmap;
class Region;

// Text alignment flags as GDI has them: a horizontal part and a vertical part.
constexpr int taLeft = 0, taRight = 2, taCenter = 6, taHorizontal = 6;
constexpr int taTop = 0, taBottom = 8, taBaseline = 24, taVertical = 24;

// An affine world transform: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
// Stretch modes as GDI numbers them: colour on colour drops pixels, halftone averages.
constexpr int stretchColorOnColor = 3, stretchHalftone = 4;

enum class BrushStyle { Solid, Clear, Cross, BackwardDiagonal };

// Text metrics of the current font in pixels.
struct TextMetrics {
    int ascent = 0, descent = 0, internalLeading = 0;
};

struct Transform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool operator==(const Transform&) const = default;
};

class Canvas {
public:
    explicit Canvas(Bitmap& bitmap);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Logical pixels per inch of the surface; font sizes in points convert with it.
    int pixelsPerInch() const;

    // The font starts as the default face at 8 points.
    const Font& font() const;
    void setFont(const Font& font);
    std::string fontName() const;
    void setFontName(const std::string& name);
    int fontSize() const;  // points, from the height: negative for a cell height
    void setFontSize(int points);
    int fontHeight() const;
    void setFontHeight(int height);
    int fontColour() const;
    void setFontColour(int colour);
    int brushColour() const;
    void setBrushColour(int colour);
    int penColour() const;
    void setPenColour(int colour);
    int penWidth() const;
    void setPenWidth(int width);
    const Pen& pen() const;
    void setPen(const Pen& pen);
    // The brush fills in its colour; a cross hatch draws its lines in the brush colour on
    // the hatch background; a backward diagonal hatch ("/") draws its lines alone, what lies
    // under them showing between.
    BrushStyle brushStyle() const;
    void setBrushStyle(BrushStyle style);
    int hatchBackground() const;
    void setHatchBackground(int colour);
    // Invert mode: everything drawn inverts the pixels under it (drawing twice restores them).
    bool invertMode() const;
    void setInvertMode(bool invert);

    int textAlign() const;  // ta… flags
    void setTextAlign(int flags);
    // Opaque text fills its cell with the brush colour first; it starts opaque.
    bool opaqueText() const;
    void setOpaqueText(bool opaque);
    // Pixels added after every character.
    int characterExtra() const;
    void setCharacterExtra(int pixels);

    // Advance width in pixels of the text in the current font, extra space included.
    int textWidth(const std::string& text) const;
    TextMetrics textMetrics() const;
    // Draws the text in the font colour, its reference point at (x, y) by the text
    // alignment, turned by the font's escapement. Inside a path bracket the outlines are
    // added to the path instead.
    void textOut(int x, int y, const std::string& text);
    // A character and the point textOut would draw it alone at.
    struct PlacedChar {
        char32_t ch = 0;
        int x = 0, y = 0;
    };
    // Draws each character in turn as textOut would draw it alone at its point, the same
    // pixels; transparent untransformed text of printable ASCII goes in one call.
    void charactersOut(const std::vector<PlacedChar>& chars);
    // The device box of the ink of the text drawn at (x, y) by textOut, from the boxes of
    // its glyphs (quicker than outlining the text as a path); none for text without ink.
    std::optional<Rect> textInkBox(int x, int y, const std::string& text) const;
    // The text wrapped at word boundaries to the width by the toolkit's own text layout and
    // drawn from (x, y) in the font colour; returns the height it takes. For comparisons.
    int drawToolkitWrappedText(int x, int y, int width, const std::string& text);

    // The path bracket: beginPath drops any earlier path and starts recording.
    void beginPath();
    void endPath();
    // Outlines the closed path with the pen (round ends and joins) and drops it.
    void strokePath();
    // Bounding box of the region the closed path encloses, and drops the path; none when
    // there is no closed path or it encloses nothing.
    std::optional<Rect> pathToRegionBox();
    // The closed path with its curves flattened into lines, one list of device pixels per
    // figure (a closed figure without its repeated first point); the path stays. Empty
    // without a closed path.
    std::vector<std::vector<PointF>> flattenedPath() const;

    Transform worldTransform() const;
    void setWorldTransform(const Transform& transform);
    // Multiplies from the left: the given transform applies first, then the one in place.
    void modifyWorldTransform(const Transform& transform);

    // Fills the rectangle with the brush, inside the clip.
    void fillRect(const Rect& rect);
    // Lines with the pen through the points; inside a path bracket they are added to the
    // path as an open figure instead.
    void polyline(const std::vector<Point>& points);
    // One polyline per count of consecutive points.
    void polyPolyline(const std::vector<Point>& points, const std::vector<int>& counts);
    // Filled with the brush (odd-even rule) and outlined with the pen; counts split the
    // points into parts filled as one. Inside a path bracket they are added to the path instead.
    void polygon(const std::vector<Point>& points);
    void polyPolygon(const std::vector<Point>& points, const std::vector<int>& counts);
    // The ring filled with the brush as polygon fills it with no pen, then the polyline
    // through it (not joined where it closes) stroked with the pen over it, the pixels of
    // those two calls, in one pass: for a solid brush and a solid pen wider than a pixel with
    // flat ends and round joins, on a 24-bit image (one that lends no directPixels) drawn on
    // plainly within the one rectangle of its clip, the ring inside it. False, nothing drawn,
    // otherwise.
    bool filledRingOutlined(const std::vector<Point>& ring);
    // Whether filledRingOutlined can draw on this canvas at all (a 24-bit image), so that a
    // caller need not make its ring and pen for a canvas that refuses every one.
    bool fillsRingsOutlined() const;
    // The rectangle filled with the brush and outlined with the pen along its inner edge.
    void rectangle(const Rect& rect);
    // The ellipse inside the rectangle, filled and outlined.
    void ellipse(const Rect& rect);
    // Draws the source part of the bitmap stretched into the target rectangle.
    void stretchDraw(const Rect& target, const Bitmap& bitmap, const Rect& source, int stretchMode);
    // Draws the bitmap at (x, y) leaving its pixels of the see-through colour out.
    void drawTransparent(int x, int y, const Bitmap& bitmap, int seeThrough);
    // Copies the device rectangle of this surface, stretched, over the whole bitmap; white
    // where the surface cannot be read.
    void copyTo(const Rect& source, Bitmap& bitmap) const;
    // Takes the rectangle out of the clip region.
    void excludeClipRect(const Rect& rect);

    struct Impl;
    explicit Canvas(std::unique_ptr<Impl> impl);
    // For platform sources that paint through the canvas's painter.
    Impl& impl() const;

private:
    std::unique_ptr<Impl> impl_;

public:
    // --- Device-context state, clipping and bitmap transfers ---
    // Graphics modes; the world transform is kept in both.
    static constexpr int gmCompatible = 1, gmAdvanced = 2;
    int graphicsMode() const;
    int setGraphicsMode(int mode);  // returns the mode it had
    // Stretch modes: halftone smooths stretched bitmaps, the others pick pixels.
    static constexpr int smBlackOnWhite = 1, smColorOnColor = 3, smHalftone = 4;
    int stretchMode() const;
    int setStretchMode(int mode);  // returns the mode it had

    // Saves world transform, graphics and stretch modes and clip; returns the state's
    // identifier (1 for the first). Pen, brush and font are left as they are.
    int saveState();
    // Restores the state of the identifier and drops it and every later one; false when
    // there is no such state.
    bool restoreState(int id);
    // Narrows the clip region to the rectangle, in device pixels.
    void intersectClipRect(const Rect& rect);
    // Combines the clip region with the region, in device pixels, by the region mode (rgnAnd
    // … rgnCopy of platform/region.h): rgnCopy makes it the clip, rgnDiff takes it out.
    void selectClipRegion(const Region& region, int mode);
    // Narrows the clip region to the closed path (alternate fill) and drops the path;
    // false, the clip unchanged, when there is no closed path.
    bool clipToPath();
    // Drops the clip region: the whole surface is drawable again.
    void removeClip();
    // Whether the point, in logical coordinates, lies on the surface inside the clip region.
    bool ptVisible(int x, int y) const;

    // The surface's box in device pixels.
    Rect surfaceRect() const;
    // Pixels in device coordinates; -1 outside the surface or where it cannot be read.
    int pixel(int x, int y) const;
    void setPixel(int x, int y, int colour);
    // Row y of the surface for direct reading and writing when it is a 24- or 32-bit image:
    // width pixels of pixelBytes bytes, blue, green and red first. No bytes for other
    // surfaces and rows outside. Valid until the next drawing call.
    struct ScanRow {
        std::uint8_t* bytes = nullptr;
        int pixelBytes = 0, width = 0;
    };
    ScanRow scanLine(int y);
    // The 32-bit pixels of a bitmap surface drawn on as it stands: no world transform, no
    // path being recorded, plain painting (neither inverted nor see-through nor smoothed). The clip comes as
    // rectangles cut to the surface, in bands from top to bottom, each band's left to
    // right; whole marks a clip of the entire surface. Lent until the next call on the
    // canvas; none (false) for other surfaces and states.
    struct DirectPixels {
        std::uint32_t* bits = nullptr;
        std::ptrdiff_t stride = 0;  // pixels from a row to the next
        int width = 0, height = 0;
        bool whole = true;
        const std::vector<Rect>* clip = nullptr;
        bool opaque = false;  // RGB32: the fourth bytes carry no alpha
    };
    bool directPixels(DirectPixels& out);
    // The 32-bit pixel that drawing a colour writes.
    static std::uint32_t pixelOf(int colour) {
        return 0xFF000000u | std::uint32_t(colour & 0xFF) << 16 | std::uint32_t(colour & 0xFF00) |
               std::uint32_t(colour >> 16 & 0xFF);
    }

    // Raster operations of block transfers (GDI codes).
    static constexpr std::uint32_t srcCopy = 0x00CC0020, srcAnd = 0x008800C6, srcPaint = 0x00EE0086,
                                   srcInvert = 0x00660046, srcErase = 0x00440328, dstAndNotSrc = 0x00220326,
                                   patCopy = 0x00F00021, mergeCopy = 0x00C000CA, dstCopy = 0x00AA0029;
    // Transfers the source rectangle onto the target rectangle (stretching when the sizes
    // differ, smoothed in halftone mode) through the world transform and the clip. Takes
    // srcCopy, srcAnd, srcPaint, srcInvert, srcErase and dstAndNotSrc; false for other
    // operations or a source that cannot be read.
    bool copyRect(const Rect& target, const Canvas& source, const Rect& sourceRect, std::uint32_t rop);
    bool copyRect(const Rect& target, const Bitmap& source, const Rect& sourceRect, std::uint32_t rop);
    // Lays the source rectangle over the target one at alpha / 255 (0..255), stretching.
    // With perPixelAlpha the source's fourth bytes are premultiplied alpha, as GDI's
    // source-alpha blend reads them.
    bool alphaBlend(const Rect& target, const Canvas& source, const Rect& sourceRect, int alpha,
                    bool perPixelAlpha = false);
    // Lays the colour at alpha / 255 (0..255) over each box within the clip, as alphaBlend of
    // a bitmap of the colour mixes it (boxes that overlap take it twice). False, nothing drawn,
    // unless the surface is a 32- or 24-bit bitmap painted plainly and untransformed, and a
    // painter lent with it clips nothing.
    bool tintRects(std::span<const Rect> boxes, int colour, int alpha);
    // tintRects of the box, then its outline, the closed polyline through (left, top), (right,
    // top), (right, bottom) and (left, bottom), drawn with the pen as polyline draws it: in one
    // call for a solid pen a pixel wide with square or round ends and a box that, grown by a
    // pixel, lies inside the surface and the one rectangle of its clip. False, nothing drawn,
    // otherwise, and for an empty box.
    bool tintFramedRect(const Rect& box, int colour, int alpha);
    // Per target pixel from (left, top) on, width x height in device pixels: the
    // foreground operation where the mask (white = 1) is 1, the background one where it
    // is 0. Operations: dstCopy, srcCopy, patCopy (brush) and mergeCopy (source AND
    // brush); false for others or a source that cannot be read.
    bool maskBlt(int left, int top, int width, int height, const Canvas& source, int sourceX, int sourceY,
                 const Bitmap& mask, int maskX, int maskY, std::uint32_t foreground, std::uint32_t background);
};

}  // namespace plat
