#pragma once
// The preview of an RTF document: its first page, A4 with 25 mm margins, laid out and drawn
// at three times the bitmap's size and reduced onto it with half-tone stretching, fitted and
// centred in the bitmap less 4 pixels a side, on the background colour.
#include <string>

#include "foundation/i_base_types.h"

namespace plat {
class Canvas;
}

// Onto the canvas of a bitmap of width x height (nothing on one too small for a page). False,
// nothing drawn, when the file cannot be read or is not a whole RTF document (it does not
// start as RTF, or its outer group is not closed at its end).
bool drawDocumentPage(plat::Canvas& target, int width, int height, const std::string& filename, TColor background);

// The bytes start as RTF and the group they open closes at their end (blanks may follow).
bool wholeRtf(const std::string& bytes);
