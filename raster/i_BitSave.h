#pragma once
// Raster files loaded into bitmaps with their calibration, optionally magnified, and bitmaps
// saved with a georeference; convertFile does both. TrasterSaving holds these entry points
// of the raster manager (TbitMan derives from it).
//
// Codecs by os.getFileType: BMP, TIFF, JPEG and PNG through Twic (BMP files also through the
// bitmap's own reader); ECW and JPEG 2000 through Tecw (saved only when fIsECW); MrSID
// through Tsid (read only); GIF saved only. Other types: false, nothing touched.
//
// Rules:
// - One corner per save: world file, trailer, GeoTIFF directory and ECW origin all take
//   the image's outer upper-left corner, centrex - mp x width / 2, centrey + mp x height / 2;
//   the corner forms take (x1, y1) as the outer lower-left corner.
// - An image is written whole, with its GeoTIFF tags in its own directory and its trailer,
//   to a temporary beside the target, and its world file to another; the two are committed
//   as one set (TsaveSet), so that after a kill the image and its world file are both of
//   the old save or both of the new. savetofile reports whether they were written, the
//   reason of a failure in err(). ECW and JPEG 2000 files are written by their compressor.
// - Sizes, magnified sizes and boxes are held to plat::kImageByteLimit before a bitmap is
//   allocated; beyond it the load is refused with the reason in err().
// - GetAsBmp leaves bm as it was when it gives false.
// - convertFile of a TIFF or BMP to a TIFF reads and writes it in bands of rows, so it is
//   not held to the limit; other conversions go through one whole bitmap. saveTiffInBands
//   is the same for an image its caller makes band by band.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster/i_BitCalibrate.h"

class Twic;
class TsaveTemporary;
namespace plat {
class TiffStripWriter;
}

class TrasterSaving : public TrasterCalibration {
public:
    // Bits of a pixel format: 1, 4, 8, 16, 24, 32; 0 for 15-bit.
    static int depthFromFormat(plat::PixelFormat format);
    // The pixel format of a depth; any other depth gives the device format (32-bit).
    static plat::PixelFormat PixelFormat(int depth);

    // Saves bm by the type of the file name with the georeference of an image centred on
    // (centrex, centrey), mp world units a pixel, turned `rotation` degrees: BMP, TIFF, JPEG
    // and PNG get a world file (a TIFF also its GeoTIFF directory), or with UseQVcalibration
    // the trailer instead (PNG keeps the world file); nothing but the image when mp is 0.
    bool savetofile(const plat::Bitmap& bm, const std::string& filename, double centrex, double centrey, double mp,
                    double rotation, bool UseQVcalibration = false);
    // From the outer lower-left corner (x1, y1), unrotated.
    bool savetofile(const plat::Bitmap& bm, const std::string& filename, double x1, double y1, double mp,
                    bool UseQVcalibration = false);
    bool savetofile(const plat::Bitmap& bm, const std::string& filename);
    // As savetofile from the lower-left corner, the image's resolution dpi dots an inch both
    // ways (none for 0; ECW files keep none).
    bool saveWithResolution(const plat::Bitmap& bm, const std::string& filename, double x1, double y1, double mp,
                            double dpi);
    // A TIFF of width x height pixels of the format (indexed ones with their colours) whose
    // rows `write` hands to the strip writer band by band, giving it a resolution if it has
    // one; georeferenced from the lower-left corner as saveWithResolution, and committed with
    // its world file as one set. False when the file is no TIFF, the format is one the strip
    // writer does not take, or `write` fails (its reason is its own).
    bool saveTiffInBands(const std::string& filename, int width, int height, plat::PixelFormat format,
                         const std::vector<int>& colours, double x1, double y1, double mp,
                         const std::function<bool(plat::TiffStripWriter&)>& write);
    // The rows of a band of an image `width` pixels wide: as many as hold about a quarter of a
    // million pixels, as files are converted.
    static int bandRows(int width);
    // Saves bm with every calibration the image can carry, as CalibrateAllWays writes them
    // onto a saved image: the world file; unrotated, also the trailer and, for a TIFF, the
    // GeoTIFF tags; the image and its world file committed as one set.
    bool saveCalibratedAllWays(const plat::Bitmap& bm, const std::string& filename, double centrex, double centrey,
                               double mp, double rotation);

    // Loads the file into bm with its calibration (the pixel box with mp 1 when it has none),
    // magnified by `magnify` (mp divided alike): smoothly with smoothen when enlarging, else
    // stretched (colour on colour enlarging, halftone reducing).
    bool GetAsBmp(plat::Bitmap& bm, const std::string& filename, double& x1, double& y1, double& mp,
                  double magnify = 1, bool smoothen = false);
    bool GetAsBmp(plat::Bitmap& bm, const std::string& filename);
    // One pixel box (left, top, right, bottom) of the file.
    bool GetAsBmp(plat::Bitmap& bm, const std::string& filename, const plat::Rect& box);
    // The image of a file of type `format` held in memory, whole or one box.
    bool GetAsBmp(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem);
    bool GetAsBmp(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem, const plat::Rect& box);

    // Converts a raster file into the type of the target's name with the source's
    // calibration; unless the target is a PNG, its trailer is written too.
    bool convertFile(const std::string& source, const std::string& target);

    // The bitmap being built during a magnified load, and nullptr when the load ends.
    std::function<bool(plat::Bitmap*)> onPreview;

private:
    // The whole image of a file, or the box of it when box is given, into target.
    bool loadByType(plat::Bitmap& target, int type, const std::string& filename, const plat::Rect* box);
    bool loadByWic(plat::Bitmap& target, const std::string& filename, const std::vector<std::uint8_t>* mem,
                   const plat::Rect* box);
    bool loadEcw(plat::Bitmap& target, const std::string& filename, const plat::Rect* box);
    bool loadSid(plat::Bitmap& target, const std::string& filename, const plat::Rect* box);
    bool loadFromMemory(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem, const plat::Rect* box);
    // bm := source magnified; false, bm untouched, when the size is refused.
    bool magnified(plat::Bitmap& bm, const plat::Bitmap& source, double magnify, bool smoothen);
    // What a save puts into and beside an image centred on (centrex, centrey).
    struct Tplacement {
        int width = 0, height = 0;
        double centrex = 0, centrey = 0, mp = 0, rotation = 0;
        bool worldFile = false, tags = false, trailer = false;
        double dpi = 0;  // the image's resolution; none for 0
    };
    // By savetofile's rules; withTrailer adds the trailer to any type but PNG (convertFile).
    static Tplacement placementOf(int type, int width, int height, double centrex, double centrey, double mp,
                                  double rotation, bool UseQVcalibration, bool withTrailer);
    // bm saved with the placement that `place` gives for its type and size.
    bool saveBitmap(const plat::Bitmap& bm, const std::string& filename,
                    const std::function<Tplacement(int type, int width, int height)>& place);
    // The image written by `fill` into its temporary, with its tags and trailer there, and its
    // world file, committed as one set.
    bool commitImage(const std::string& filename, int type, const Tplacement& placement,
                     const std::function<bool(TsaveTemporary&)>& fill);
    // A TIFF or BMP converted to a TIFF band by band, never held whole: done false when the
    // files are not converted so (other types, forms the strip writer does not take).
    bool convertInBands(const std::string& source, const std::string& target, double& x1, double& y1, double& mp,
                        int& width, int& height, bool& done);
    bool writeInBands(Twic& wic, TsaveTemporary& temporary);
    bool refuse(const std::string& why);
};

// The colour of the bitmap at the real position (x, y) by bilinear interpolation of its four
// neighbours, edges held; white outside 0 <= x < width, 0 <= y < height.
int SmoothenColour(const plat::Bitmap& bm, double x, double y);
