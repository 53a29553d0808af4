#pragma once
// Raster calibration: where an image lies on the map, and the writing of its calibrations.
// TrasterCalibration holds the raster manager's calibration entry points; the manager
// (TbitMan) derives from it and binds the decoders of ECW, JPEG 2000 and MrSID files.
//
// Sources of `calibrated`, tried in this order, the first that gives one wins (calibType):
//   BMP, TIFF, JPEG, PNG: world file (1), trailer (4), grid tile name (5), GeoTIFF tags
//   (3, TIFF only); other types except the decoded ones: trailer, grid tile name.
//   ECW and JPEG 2000 (fIsECW), MrSID (fIsSid): their decoder alone (2), which gives the
//   file's georeference or the box of a grid tile name.
// Both readers first complete an image and its world file that a killed save left half
// committed (completeSavedSet). An image without a calibration gets its pixel box: x1 = 0, y1 = 0, x2 = width,
// y2 = height, mp = 1, and false. Every calibration keeps x2 = x1 + width x mp and
// y1 = y2 - height x mp (the decoders report their own box).
//
// Writers (world file, trailer, GeoTIFF tags) take the outer upper-left corner of the
// image, and each tells the file manager (fileMan.changed) that the image's remembered
// calibration is stale. They return success and leave the reason of a failure in err().
#include <functional>
#include <string>

#include "foundation/i_base_object.h"

// What a decoder reports of a file: its size and its box, from the file's georeference or
// from a grid tile name in its file name; mp 0 when it has neither.
struct TdecodedCalibration {
    int width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
};
// Reads the file with the decoder; false when the decoder cannot open it.
using TcalibrationDecoder = std::function<bool(const std::string& filename, TdecodedCalibration& found)>;

class TrasterCalibration : public TqvObject {
public:
    bool calibrated(const std::string& filename, int& width, int& height, int& bitdepth, double& x1, double& y1,
                    double& x2, double& y2, double& mp);
    bool calibrated(const std::string& filename, int& width, int& height, double& x1, double& y1, double& x2,
                    double& y2, double& mp);
    bool calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
    bool calibrated(const std::string& filename);

    // The world file of an unrotated image from its lower-left corner; false for a type
    // without world files (GIF and the rest) or when the file cannot be written.
    bool MakeWorldFile(const std::string& filename, int width, int height, double x1, double y1, double mp);
    // The world file from the image's centre, turned `rotation` degrees clockwise on the
    // map; false, nothing written, unless width, height and mp are positive and the type
    // has world files.
    bool MakeWorldFile(const std::string& filename, int width, int height, double centrex, double centrey, double mp,
                       double rotation);
    // Writes or replaces the version-4 trailer of an existing, writable file.
    bool QVcalibrate(const std::string& filename, int width, int height, double x1, double y2, double mp);
    // Every calibration the image can carry: the world file; unrotated, also the trailer
    // and, for a TIFF, the GeoTIFF tags. True when each of them was written.
    bool CalibrateAllWays(const std::string& filename, int width, int height, double centrex, double centrey,
                          double mp, double rotation);

    int calibType = 0;   // the source of the last calibration that `calibrated` found
    bool fIsECW = false;  // the ECW library was found: ecwDecoder reads ECW and JPEG 2000
    bool fIsSid = false;  // the MrSID library was found: sidDecoder reads MrSID
    TcalibrationDecoder ecwDecoder, sidDecoder;
};

// The second reader, of the bitmap utilities; its order of sources: world file (without
// bmw, jpw and pgw; with the projection file's units), grid tile name, GeoTIFF tags (TIFF),
// trailer. Without a calibration: the pixel box and false.
bool getCalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
