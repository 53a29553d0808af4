/*
 * Places an image by its file name alone: the name is reduced to a grid reference, looked up as a
 * tile, and the tile gives the box.
 */
#include "raster/i_BitCalibrate_tilename.h"

#include "foundation/i_base_os.h"
#include "geometry/i_LL_gridref.h"
#include "raster/i_BitBase.h"

namespace {

constexpr std::size_t kLongName = 9, kReferenceChars = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool tileNameBox(const std::string& name, double& x1, double& y1, double& x2, double& y2) {
    const bool lettered = !name.empty() && !isDigit(name[0]);
    // TQ3580NE has eight characters and stays whole; a name that starts with a digit is not cut at
    // any length.
    const std::string tile = lettered && name.size() >= kLongName ? name.substr(0, kReferenceChars) : name;
    return TukGridRef().getTileBox(tile, x1, y1, x2, y2);
}

bool tileCalibration(const std::string& filename, int width, double& x1, double& y1, double& x2, double& y2,
                     double& mp) {
    // Locals keep the caller's box as it was on failure, which trailerOrTileName relies on.
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    if (width <= 0 || !tileNameBox(Tos::ExtractFilePrefix(filename), bx1, by1, bx2, by2)) return false;
    x1 = bx1, y1 = by1, x2 = bx2, y2 = by2;
    // A tile 1000 wide under an image of 4000 pixels gives 0.25.
    mp = (x2 - x1) / width;
    return true;
}

bool OScalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp) {
    TimageSize size;
    probeImageSize(filename, getfiletype(filename), size);
    return tileCalibration(filename, size.width, x1, y1, x2, y2, mp);
}
