#pragma once
// The arithmetic of text outlines (TtextPath, i_FontPath): a flattened path read back as
// points and point types split into closed integer rings, and rings in path pixels (y down,
// capital tops at y 0) scaled to a height in map units, justified, turned and moved.
//
// Rules:
// - a point whose type holds both move-to bits starts a ring; every point joins the current
//   ring; a close-figure point appends the ring's first point again. Points before the first
//   move-to start a ring of their own;
// - justification codes: hjustify 2 right, 6 centre, else left; vjustify 6 middle, 8 bottom,
//   else top. Centre and middle take half of the width or height, halved toward zero;
// - rotation is in degrees, clockwise from east; each part of the result is one ring, in
//   path order (rings are not grouped into polygons).
#include <cstdint>
#include <string>

#include "foundation/i_base_records.h"

// Point types of a path as it is read back.
constexpr std::uint8_t ptCloseFigure = 1, ptLineTo = 2, ptMoveTo = 6;

// The codes of the justifications.
constexpr int tjRight = 2, tjCentre = 6, tjMiddle = 6, tjBottom = 8;

// The rings of the points and their types.
TpolyPoints ringsOfPath(const Tpoints& points, const TbList& types);

struct TtextPlacement {
    double x = 0, y = 0;   // the insertion point, map units
    double rotation = 0;   // degrees clockwise from east
    double height = 0;     // map units that the reference height h covers
    int hjustify = 0, vjustify = 0;
};

// The rings of a caption w path pixels wide, of reference height h, placed; xy is replaced.
// A reference height of 0 or less gives no rings.
void placeRings(const TpolyPoints& rings, int w, int h, const TtextPlacement& at, TpolyXyValues& xy);

// The extra space after each character that spreads a caption of textWidth pixels over the
// target length (pixels); none for fewer than two characters.
int stretchSpacing(double targetLength, int textWidth, int characters);
// The rotation (degrees clockwise, above -180 and up to 180) that turns east onto the direction
// from (x1, y1) to (x2, y2); 0 for two equal points.
double stretchRotation(double x1, double y1, double x2, double y2);
// The characters of a caption (UTF-8).
int captionCharacters(const std::string& caption);
