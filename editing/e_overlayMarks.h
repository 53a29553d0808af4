#pragma once
// The marks, labels and frames the editing controller draws over the map, one routine each,
// on a canvas in device pixels: vertex and hover marks, circles and squares, texts centred
// on a point (optionally on a highlight or over a white tint, optionally turned along a
// segment), the selection gesture's outlines and the pan frame.
//
// Rules: every routine sets the pen, brush and font it needs and leaves them changed;
// circles of radius r are the ellipses of the box (x - r, y - r, x + r, y + r); a "dotted"
// pen sets every other pixel; texts turned along a segment never read upside down.
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/rect.h"

// The overlay colours, Windows colour values.
namespace editColour {
constexpr int black = 0x000000, white = 0xFFFFFF, red = 0x0000FF, green = 0x008000, lime = 0x00FF00,
              yellow = 0x00FFFF, aqua = 0xFFFF00, blue = 0xFF0000, silver = 0xC0C0C0, lightRed = 0x8080FF,
              lightOrange = 0x0080FF, darkGrey = 4210752;
// The mixed colours, from the foundation's colour fade.
int paleRed();      // white toward red, 40 %
int orange();       // red toward yellow, 40 %
int paleLime();     // lime toward yellow, 20 %
int yellowGreen();  // lime toward yellow, 50 %
int amber();        // red toward yellow, 70 %
}  // namespace editColour

// A pixel coordinate held within a billion pixels of the origin, so that boxes between such
// pixels keep a width in the integer range; the box of half-side half around (x, y) likewise,
// however far off the surface the point lies.
int clampPixel(double v);
plat::Rect boxAround(double x, double y, double half);

// No fill for the shapes below.
constexpr int kNoFill = -1;

// A circle of radius r around (x, y) with the pen, filled with fill unless kNoFill.
void drawCircle(plat::Canvas& canvas, int x, int y, int r, const plat::Pen& pen, int fill);
// A square of half-side half around (x, y).
void drawSquare(plat::Canvas& canvas, int x, int y, int half, const plat::Pen& pen, int fill);
// The vertex mark: a 2-pixel red circle of radius 3, then a black one filled aqua.
void drawVertexMark(plat::Canvas& canvas, int x, int y);
void drawLine(plat::Canvas& canvas, int x1, int y1, int x2, int y2, const plat::Pen& pen);
void drawPolyline(plat::Canvas& canvas, const std::vector<plat::Point>& points, const plat::Pen& pen);

// The angle, in degrees anticlockwise on the screen, of text running along the screen
// segment (dx, dy), turned by 180 where the segment points left so that it reads left to right.
double readableAngle(double dx, double dy);

// A text in the canvas's font and font colour whose middle lies at (x, y); highlight fills
// its cell first unless kNoFill.
void drawCentredText(plat::Canvas& canvas, int x, int y, const std::string& text, int highlight);
// A text with its left (taLeft), middle (taCenter) or right (taRight) end at x, vertically
// centred on y, on the highlight unless kNoFill.
void drawTextAt(plat::Canvas& canvas, int x, int y, int align, const std::string& text, int highlight);
// An 8-point black text turned by angle (degrees anticlockwise) whose middle lies at (cx, cy),
// over a white tint of 60 % of half-size (text width / 2 + 4) x (text height / 2 + 2), turned
// with it.
void drawTurnedLabel(plat::Canvas& canvas, double cx, double cy, double angle, const std::string& text);
// The middle of a label lying `gap` pixels above the segment's midpoint, as text along it reads.
plat::PointF labelAbove(double x1, double y1, double x2, double y2, double gap);
