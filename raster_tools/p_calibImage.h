#pragma once
// What the calibration page writes: a calibration of the image in place (its world file, or
// the program's own record appended to the image), or a new georeferenced image, turned
// (two points), stretched by four corners or by a rubber sheet through many points.
//
// Rules:
// - Every write goes through a temporary committed over the target, the own record too,
//   also when the target is the open image: a kill leaves the old file or the new one whole.
// - A new image written into a file that a layer of the project shows is reloaded there,
//   and the project redraws.
// - The stretches report progress to the wait manager and test its abort flag before each
//   grid point and each cell; an aborted stretch writes nothing and gives false with no
//   reason. The wait manager is cleared when a stretch ends.
// - Failures give false with the reason's term in reason (and err()) ("Invalid values", "too large",
//   or what the raster manager said).
#include <string>

#include "foundation/i_base_object.h"
#include "raster_tools/p_calibMath.h"

namespace plat {
class Bitmap;
enum class PixelFormat;
}
struct TstretchSource;

class TcalibImage : public TqvObject {
public:
    // The calibration of the image of w x h pixels in place: by the own record when asked,
    // else by a world file.
    bool saveCalibration(const std::string& image, int w, int h, const TcalibResult& r, bool ownRecord);
    // Method 3 with a rotation: the image turned about A's map position, into target.
    bool saveTurned(const std::string& image, const TcalibPts& pts, const TcalibResult& r, double rotation,
                    const std::string& target, bool ownRecord);
    // Method 5 into target. An 8- or 24-bit TIFF or BMP stretched into a TIFF is read and
    // written band by band of the target's rows when it or its stretch is beyond the image
    // limit, or when forcedBandRows is set: each band reads only the source box its triangles need
    // (in parts of its columns where one box would pass the limit, as for a much turned image),
    // and its pixels are those of the whole-image stretch; the image and its world file are
    // committed as one set (with the own record asked, it is written after, into a copy
    // committed over it).
    bool saveFourCorners(const std::string& image, const TcalibPts& pts, const std::string& target, bool ownRecord);
    // Method 6 into target, 24 bits a pixel, each pixel read once from the image (the turn by
    // A and B is taken into the triangles, not drawn). Into a TIFF it is written band by band
    // as method 5's, from the image held whole or, beyond the image limit (an 8- or 24-bit
    // TIFF or BMP), from the source box each band needs; other types are made whole.
    bool saveManyPoints(const std::string& image, const TcalibPts& pts, const std::string& target, bool ownRecord);

    // Whether the last stretch was aborted.
    bool aborted = false;
    // The term or text of the last refusal, as the page shows it.
    std::string reason;
    // The most target rows of a band of a banded stretch; with 0, bands of about a quarter of a
    // million pixels from an image held whole, and bands holding a third of the image limit
    // from an image read box by box. With it set, the four-corner stretches of 8- and 24-bit
    // TIFFs and BMPs into TIFFs go in bands.
    int forcedBandRows = 0;

private:
    // The triangles of the plan warped from source into a new bitmap of the format (8- and
    // 24-bit sources copied directly, others through the triangle warper's canvases); cells
    // advance the progress from `from` to 100 %.
    bool warp(plat::Bitmap& source, const TwarpPlan& plan, plat::PixelFormat format, plat::Bitmap& out,
              double from, int trianglesPerStep);
    // The plan written into the TIFF target band by band in the format, progress from `from`
    // to 100 % a band; then the own record when asked, and the file reloaded where shown.
    bool warpInBands(const TstretchSource& source, const TwarpPlan& plan, plat::PixelFormat format, double from,
                     const std::string& target, bool ownRecord);
    bool saveNew(const plat::Bitmap& bm, const std::string& target, double x1, double y1, double mp, bool ownRecord);
    bool refuse(const std::string& why);
};

// One triangle of an 8-bit image copied onto another image of its palette (warpTriangle).
void warpIndexed(const plat::Bitmap& source, plat::Bitmap& target, const TwarpTriangle& t);
// Reloads the file in every layer of the project's map that shows it; the project redraws
// when any did.
void refreshShownFile(const std::string& filename);
// The own calibration record written into a copy of the image committed over it.
bool writeOwnRecord(const std::string& image, int w, int h, double x1, double y2, double mp, std::string& err);
