#pragma once
// The scan converter's fill of rings of screen points into a 1-bit image by scan lines: the edges are sorted once
// by their first row, rows that no edge crosses are passed over, and each row costs its
// crossings and the bytes of its spans.
//
// Pixel (x, y) is set when its centre (x + 0.5, y + 0.5) lies inside an odd number of rings
// (the alternate rule); each ring is closed by an edge from its last point to its first.
#include <cstdint>
#include <functional>

#include "foundation/i_base_records.h"
#include "platform/rect.h"
#include "style/i_style_spans.h"

// Called for the pixels first .. last of row y.
using TspanEvent = std::function<void(int y, int first, int last)>;

// Sets the pixels of the rings that lie within clip (right and bottom outside), which must
// lie within the image. polys holds the number of points of each ring; empty or a single
// entry: all the points form one ring. Counts beyond the points end at the last point.
// onSpan, when given, hears of every span set: rows top to bottom, a row's spans left to
// right; spans that meet are reported apart.
void scanFill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys,
              const TspanEvent& onSpan = {});
