/*
 * Finds where an image lies on the map by trying its sources in turn, and writes those sources.
 * The short overloads of `calibrated` lead step by step to the longest one, which sets calibType,
 * so that member speaks of the last call on the object. Boxes worked out here are held in a Tbox
 * and copied to the caller's references by `give`. CalibrateAllWays builds on the centre form of
 * MakeWorldFile and on QVcalibrate, and the writers pass the reason of a failure to setErr.
 */
#include "raster/i_BitCalibrate.h"

#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_saveset.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate_tilename.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "raster/i_BitCalibrate_worldfile.h"
#include "raster/i_geotiff.h"

namespace {

// A map rectangle and its pixel size. y2 is the top edge: y grows upwards, against the row order
// of an image.
struct Tbox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
};

Tbox pixelBox(int width, int height) { return {0, 0, double(width), double(height), 1}; }

// The box of an image of that size whose left and top edges and pixel size are known.
Tbox boxFromTopLeft(int width, int height, double x1, double y2, double mp) {
    // Rows run down while y runs up, so the height is subtracted from the top: 200 by 100 pixels
    // at x1 = 1000, y2 = 5000, mp = 2 give x2 = 1400 and y1 = 4800.
    return {x1, y2 - height * mp, width * mp + x1, y2, mp};
}

void give(const Tbox& box, double& x1, double& y1, double& x2, double& y2, double& mp) {
    x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2, mp = box.mp;
}

// Tells the file manager, on every way out of a writer, that the image has changed.
class TchangedOnExit {
public:
    explicit TchangedOnExit(const std::string& filename) : filename_(filename) {}
    ~TchangedOnExit() {
        // Runs when the writer's locals go, after its result is settled, so the news follows the
        // writing. Without a file manager nobody is told.
        if (fileMan) fileMan->changed(filename_);
    }
    TchangedOnExit(const TchangedOnExit&) = delete;
    TchangedOnExit& operator=(const TchangedOnExit&) = delete;

private:
    // A reference, not a copy: the string must outlive the guard, so never construct one from a
    // temporary. The writers pass their own parameter, which does.
    const std::string& filename_;
};

// The first world file of the type's extensions that reads as one.
bool worldFileOf(const std::string& filename, int type, TworldFile& world) {
    // The order of the list decides between several world files; one that does not read is passed
    // over for the next.
    for (const std::string& ext : worldFileExtensions(type))
        if (readWorldFile(worldFileName(filename, ext), world)) return true;
    return false;
}

// The box a decoder found; a file without georeference or tile name is not placed.
bool placeDecoded(const TdecodedCalibration& found, Tbox& box) {
    // A decoder reports mp 0 for a file it could not place. The box is filled either way, so the
    // caller can hand it out without a second test.
    const bool placed = found.mp > 0;
    box = placed ? Tbox{found.x1, found.y1, found.x2, found.y2, found.mp} : pixelBox(found.width, found.height);
    return placed;
}

// The trailer, else the grid tile name, of a file that opens; calibType's code, 0 for none.
int trailerOrTileName(TprobeFile& image, const std::string& filename, int width, int height, Tbox& box) {
    if (!image.isOpen()) return 0;
    if (TtrailerValues trailer; readTrailer(image, trailer)) {
        // Version 3 keeps the bottom edge, so the height is added: y = 200 with 100 rows at mp 2
        // gives a top of 400. Version 4 keeps the top itself.
        const double top = trailer.version == 3 ? trailer.y + height * trailer.mp : trailer.y;
        box = boxFromTopLeft(width, height, trailer.x1, top, trailer.mp);
        // This is the code of the source, not the trailer's version: a version-3 trailer gives 4
        // too.
        return 4;
    }
    // tileCalibration sets its outputs only on success, so the pixel box that the caller put into
    // `box` survives a name that is no tile.
    return tileCalibration(filename, width, box.x1, box.y1, box.x2, box.y2, box.mp) ? 5 : 0;
}

}  // namespace

bool TrasterCalibration::calibrated(const std::string& filename, int& width, int& height, int& bitdepth, double& x1,
                                    double& y1, double& x2, double& y2, double& mp) {
    // Cleared before anything can return, so that no result of an earlier call shows through.
    bitdepth = 0;
    calibType = 0;
    const int type = os->getFileType(filename);
    Tbox box;
    if (type == rasterType::ecw || type == rasterType::jpeg2000 || type == rasterType::mrsid) {
        const bool sid = type == rasterType::mrsid;
        const TcalibrationDecoder& decoder = sid ? sidDecoder : ecwDecoder;
        TdecodedCalibration found;
        // Both the flag and a bound decoder are needed, since calling an empty std::function
        // throws. On this way out the size and box references are not set.
        if (!(sid ? fIsSid : fIsECW) || !decoder || !decoder(filename, found)) return false;
        width = found.width;
        height = found.height;
        bitdepth = 24;
        calibType = placeDecoded(found, box) ? 2 : 0;
        give(box, x1, y1, x2, y2, mp);
        return calibType != 0;
    }

    // Has to come before the image is opened, so that the size and the world file are read from
    // the completed set.
    completeSavedSet(filename);  // an image and world file a killed save left half committed
    // One open of the image serves its size, trailer and GeoTIFF tags.
    TprobeFile image(filename);
    TimageSize size;
    const bool sized = probeImageSize(image, type, size);
    // When the probe gives no size, the caller's width and height stand and serve as the image's
    // size below; the overloads without a size start them at 0.
    if (sized) width = size.width, height = size.height, bitdepth = size.bitdepth;
    TworldFile world;
    if (sized && worldFileOf(filename, type, world)) {
        // A world file in feet is brought to metres. Corner and pixel size are scaled alike, or
        // the box would not fit the image: a pixel of 10 feet becomes 3.048.
        const double feet = os->worldfilesinfeet ? 0.3048 : 1;
        box = boxFromTopLeft(width, height, world.x1 * feet, world.y2 * feet, world.mp * feet);
        calibType = 1;
    } else {
        box = pixelBox(width, height);
        calibType = trailerOrTileName(image, filename, width, height, box);
    }
    Tbox tags;
    // Read into a box of its own, so that a failed read cannot disturb the pixel box already held
    // in `box`.
    if (calibType == 0 && type == rasterType::tiff && GetGeoTiff(image, tags.x1, tags.y1, tags.x2, tags.y2, tags.mp)) {
        box = tags;
        calibType = 3;
    }
    give(box, x1, y1, x2, y2, mp);
    return calibType != 0;
}

bool TrasterCalibration::calibrated(const std::string& filename, int& width, int& height, double& x1, double& y1,
                                    double& x2, double& y2, double& mp) {
    int bitdepth = 0;
    return calibrated(filename, width, height, bitdepth, x1, y1, x2, y2, mp);
}

bool TrasterCalibration::calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2,
                                    double& mp) {
    int width = 0, height = 0;
    return calibrated(filename, width, height, x1, y1, x2, y2, mp);
}

bool TrasterCalibration::calibrated(const std::string& filename) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // The box is dropped, but calibType still tells the source afterwards.
    return calibrated(filename, x1, y1, x2, y2, mp);
}

bool TrasterCalibration::MakeWorldFile(const std::string& filename, int /*width*/, int height, double x1, double y1,
                                       double mp) {
    const TchangedOnExit changed(filename);
    const std::string ext = writtenWorldFileExtension(os->getFileType(filename));
    if (ext.empty()) {
        setErr("no world file for the type of " + filename);
        return false;
    }
    std::string err;
    // The corner form wants the upper-left corner, so the height is added to the lower edge: y1 =
    // 1000 with 50 rows at mp 2 gives 1100.
    if (saveWorldFile(worldFileName(filename, ext), worldFileText(worldFileFromCorner(x1, y1 + height * mp, mp)), err))
        return true;
    setErr(err);
    return false;
}

bool TrasterCalibration::MakeWorldFile(const std::string& filename, int width, int height, double centrex,
                                       double centrey, double mp, double rotation) {
    const TchangedOnExit changed(filename);
    const std::string ext = writtenWorldFileExtension(os->getFileType(filename));
    // Written as !(mp > 0) so that a NaN is refused along with zero and negative sizes.
    if (width <= 0 || height <= 0 || !(mp > 0) || ext.empty()) {
        setErr("no world file for " + filename);
        return false;
    }
    std::string err;
    const std::string text = worldFileText(worldFileFromCentre(width, height, centrex, centrey, mp, rotation));
    if (saveWorldFile(worldFileName(filename, ext), text, err)) return true;
    setErr(err);
    return false;
}

bool TrasterCalibration::QVcalibrate(const std::string& filename, int /*width*/, int height, double x1, double y2,
                                     double mp) {
    const TchangedOnExit changed(filename);
    std::string err;
    if (writeTrailer(filename, height, x1, y2, mp, err)) return true;
    setErr(err);
    return false;
}

bool TrasterCalibration::CalibrateAllWays(const std::string& filename, int width, int height, double centrex,
                                          double centrey, double mp, double rotation) {
    // The writers called below have guards of their own, so the file manager can hear of one call
    // more than once.
    const TchangedOnExit changed(filename);
    const int type = os->getFileType(filename);
    // A type without world files counts as success, having no such calibration to miss.
    // MakeWorldFile has still called setErr by then, so go by the result and not by the message.
    bool ok = MakeWorldFile(filename, width, height, centrex, centrey, mp, rotation) ||
              writtenWorldFileExtension(type).empty();
    // The trailer is written with rotation 0 and the tags are given no angle, so a turned image
    // gets its world file alone.
    if (rotation != 0) return ok;
    // The corner of the unrotated world file.
    const double x1 = centrex - mp * width / 2, y2 = centrey + mp * height / 2;
    // A failure here is remembered in ok and does not keep the trailer from being written.
    if (TgeoTiff tags; type == rasterType::tiff && !tags.setcalibration(filename, mp, x1, y2)) {
        setErr(tags.err());
        ok = false;
    }
    // The trailer is known by the last bytes of the file, so it is written after the tags. It
    // stands left of && so that an earlier failure does not skip it.
    return QVcalibrate(filename, width, height, x1, y2, mp) && ok;
}

bool getCalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp) {
    const int type = getfiletype(filename);
    completeSavedSet(filename);
    TimageSize image;
    probeImageSize(filename, type, image);
    const int width = image.width, height = image.height;
    const std::vector<std::string>& exts = worldFileExtensions(type);
    double left = 0, top = 0, size = 1;
    // Just the first extension of the list is tried here, where `calibrated` goes through them
    // all.
    if (!exts.empty() && getWorldFile(worldFileName(filename, exts.front()), left, top, size)) {
        give(boxFromTopLeft(width, height, left, top, size), x1, y1, x2, y2, mp);
        return true;
    }
    // Probes the size again for itself, and sets the outputs only when it succeeds.
    if (OScalibration(filename, x1, y1, x2, y2, mp)) return true;
    Tbox tags;
    if (type == rasterType::tiff && GetGeoTiff(filename, tags.x1, tags.y1, tags.x2, tags.y2, tags.mp)) {
        give(tags, x1, y1, x2, y2, mp);
        return true;
    }
    const bool byTrailer = getQVcalibration(filename, left, top, size);
    // Whatever the world file attempt left in left, top and size does no harm: getQVcalibration
    // sets all three on success, and otherwise they are not used.
    give(byTrailer ? boxFromTopLeft(width, height, left, top, size) : pixelBox(width, height), x1, y1, x2, y2, mp);
    return byTrailer;
}
