#pragma once
// The toolkit's painter drawing the benchmark scenes beside our own drawing, for comparison
// only (bench/style_peers.cpp): smoothing off, pictures in plain 32-bit pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rect.h"

namespace plat::testing {

// Pixels 0xFFRRGGBB, row after row.
struct PeerPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// A pen: width in pixels, colour 0xRRGGBB, round or flat ends, round joins, and a dash
// pattern in pixels (none: solid).
struct PeerPen {
    int width = 1;
    std::uint32_t colour = 0;
    bool roundEnds = true;
    std::vector<double> dashes;
};

// Each chain stroked with the back pen, then with the front pen, onto a white picture.
void painterLines(PeerPicture& picture, const std::vector<std::vector<Point>>& chains, const PeerPen& back,
                  const PeerPen& front);
// Each ring (odd-even) clipped to, and crossed inside by hairlines of the colour on the
// columns and rows that are multiples of pitch, onto a white picture.
void painterHatches(PeerPicture& picture, const std::vector<std::vector<Point>>& rings, int pitch,
                    std::uint32_t colour);

// The painter's plain solid shapes in turn onto a white picture painted as 32-bit pixels or,
// with bits24, as 24-bit ones: each shape's rings filled odd-even with no pen, or with line
// set its points drawn as one polyline by a one-pixel pen, cosmetic with square ends or
// geometric with flat ones, or by a geometric pen of a greater width with flat ends and
// mitred joins, through a move by shift. Filled rings with outlined are also outlined, as one
// path, by a cosmetic one-pixel pen of outlineColour.
struct PeerShape {
    std::vector<std::vector<Point>> rings;
    bool line = false, squareEnds = true;
    std::uint32_t colour = 0;
    bool outlined = false;
    std::uint32_t outlineColour = 0;
    int width = 1;
    Point shift = {};
};
void painterShapes(PeerPicture& picture, bool bits24, const std::vector<PeerShape>& shapes);

// The same on an image kept from call to call: one of the picture's size and pixel kind is
// painted white again rather than made anew, with the painter's engine it holds.
class PeerShapePainter {
public:
    PeerShapePainter();
    ~PeerShapePainter();
    PeerShapePainter(const PeerShapePainter&) = delete;
    PeerShapePainter& operator=(const PeerShapePainter&) = delete;

    void paint(PeerPicture& picture, bool bits24, const std::vector<PeerShape>& shapes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Transparent black text (UTF-8) of the family at the em height in pixels, without kerning,
// drawn by the toolkit's painter onto a white picture through a frame moved to (x, y): from
// the baseline's left end there, or centred on it by its advance.
void painterText(PeerPicture& picture, const std::string& family, int emPixels, bool centred, int x, int y,
                 const std::string& text);

// A face of a family at an em height in pixels, bold or italic, without kerning.
struct PeerFace {
    std::string family;
    int emPixels = 12;
    bool bold = false, italic = false;
};
// The same text in the face, from the baseline's left end at (x, y).
void painterFaceText(PeerPicture& picture, const PeerFace& face, int x, int y, const std::string& text);
// Text in a face, antialiased or not, in the colour 0xRRGGBB, from the baseline's left end at
// the point (or, hanging, from its line's top left corner, the baseline the font's ascent below) through a frame moved by shift and turned by degrees anticlockwise about the point,
// drawn by the toolkit's painter onto the picture as it stands (its pixels 0xFFRRGGBB painted
// as 32-bit pixels or, with bits24, as 24-bit ones), within the clip rectangles when any are given.
struct PeerTextScene {
    PeerFace face;
    bool antialiased = true;
    std::uint32_t colour = 0;
    bool bits24 = false;
    std::vector<Rect> clip;
    Point shift = {};
    double degrees = 0;
    bool hanging = false;
};
void painterTextOn(PeerPicture& picture, const PeerTextScene& scene, Point at, const std::string& text);
// The text's advance and the box of its ink from the left end of its baseline (pixels rounded
// out; none without ink), as the toolkit's font metrics give them.
struct PeerTextMeasure {
    double advance = 0;
    std::optional<Rect> ink;
};
PeerTextMeasure painterTextMeasure(const PeerFace& face, const std::string& text);

// The outline of each caption (UTF-8) in the family at the em height in pixels, made by the
// toolkit's QPainterPath::addText, and with flatten also read back as flattened polygons
// (bench/topology_peers_outlines.cpp). Returns the path elements, or points, made.
std::size_t painterTextOutlines(const std::string& family, int emPixels, const std::vector<std::string>& captions,
                                bool flatten);

// A 24-bit picture of the toolkit's of the size, filled with a gradient, that scale shrinks
// smoothly (QImage::scaled, Qt::SmoothTransformation) to width x height each time; scale
// answers the first pixel, so that the work is kept.
class PeerScaler {
public:
    PeerScaler(int width, int height);
    ~PeerScaler();
    std::uint32_t scale(int width, int height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::testing
