#pragma once
// What a kept image reads as in the kill sweeps: its pixels' sum and its calibration by our
// reader, then GDAL's pixel checksum and geotransform; equal readings for equal content.
// And GDAL's reading of written images alone: band count, each band's checksum, geotransform.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/testing/kill_sweep.h"
#include "platform/bitmap.h"
#include "raster/i_BitMan.h"

inline std::vector<std::string> imageReadings(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> ours;
    for (const std::filesystem::path& file : files) {
        plat::Bitmap bm;
        std::string text = sharedBitman().GetAsBmp(bm, file.string()) ? "" : "unread ";
        long long sum = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) sum += bm.pixel(x, y) & 0xFFFF;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        const bool calibrated = sharedBitman().calibrated(file.string(), x1, y1, x2, y2, mp);
        text += std::to_string(sum) + " " + std::to_string(calibrated) + " " + std::to_string(mp) + " " +
                std::to_string(x1) + " " + std::to_string(y1);
        ours.push_back(text);
    }
    const std::vector<std::string> gdal = pythonReadings(
        "import sys\n"
        "from osgeo import gdal\n"
        "gdal.SetConfigOption('GDAL_PAM_ENABLED', 'NO')\n"
        "for name in sys.argv[1:]:\n"
        "    ds = gdal.Open(name)\n"
        "    print('%d %s' % (ds.GetRasterBand(1).Checksum(), ds.GetGeoTransform()) if ds else 'unread')\n",
        files);
    for (std::size_t i = 0; i < ours.size() && i < gdal.size(); ++i) ours[i] += " | " + gdal[i];
    return ours;
}

// GDAL's band count, band checksums and geotransform of each file, one line a file; none
// when python3-gdal is missing.
inline std::vector<std::string> gdalBandReadings(const std::vector<std::filesystem::path>& files) {
    return pythonReadings(
        "import sys\n"
        "from osgeo import gdal\n"
        "gdal.SetConfigOption('GDAL_PAM_ENABLED', 'NO')\n"
        "for name in sys.argv[1:]:\n"
        "    ds = gdal.Open(name)\n"
        "    print(ds.RasterCount, [ds.GetRasterBand(i + 1).Checksum() for i in range(ds.RasterCount)],\n"
        "          ds.GetGeoTransform())\n",
        files);
}
