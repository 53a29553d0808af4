#pragma once
// Legends saved as images at 300 dots per inch: a 24-bit bitmap of the legend's size, filled
// white and drawn by the caller at 300 / 25.4 pixels a millimetre, encoded by the file's
// extension (bmp, tif, jpg) and written whole through the atomic save, so that a kill leaves
// the old file or the new.
//
// Rules:
// - A size refused by legendImageSize is reported and nothing is written.
// - An encoding or writing failure is reported; the file stays as it was.
#include <functional>
#include <string>

#include "style_ui/p_legendImage.h"

namespace plat {
class Canvas;
}

// The legend drawn with its top-left corner at (0, 0).
using TlegendPainter = std::function<void(plat::Canvas& canvas, double ppmm)>;

bool saveLegendImage(const TlegendImageSize& size, const TlegendPainter& draw, const std::string& filename);
