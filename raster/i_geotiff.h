#pragma once
// TgeoTiff: a georeference written into an existing TIFF, in its first image directory as
// GeoTIFF readers look for it (plat::writeGeoTiffTags: 33550 ModelPixelScale mp, mp, mp;
// 33922 ModelTiepoint 0, 0, 0, x1, y2, 0; the GeoKeys of a pixel that is an area), and read
// back. The pixels and the other directories stay as they were; a calibration trailer that
// ended the file ends it again.
//
// A write is all or nothing: the file must exist and be a TIFF that libtiff can update, the
// values must be finite with a positive pixel size, and the tags written must read back as
// written. The TIFF is updated in a copy beside it that is then renamed over it, so the file
// is the old one or the new one whole, never a part. Failures give false with the reason in
// err(). Callers tell fileMan that the file changed.
#include <string>

#include "foundation/i_base_object.h"

class TsaveTemporary;

class TgeoTiff : public TqvObject {
public:
    std::string imageDescription;

    // The GeoTIFF box, pixel size and description of the file's first directory (GetGeoTiff);
    // false always, the reason of a refused file in err().
    bool getcalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
    // Writes the georeference of left edge x1, top edge y2 and pixel size mp (see above).
    bool setcalibration(const std::string& filename, double mp, double x1, double y2);
    // The same into a TIFF written to a temporary of the caller's, before its commit.
    bool tagTemporary(TsaveTemporary& temporary, double mp, double x1, double y2);

private:
    bool fail(const std::string& why);
};
