#pragma once
// The georeference and pixels of the images the raster utilities write, as GDAL reads them:
// one Python process a sweep through GDAL's bindings (the code of gdalinfo and
// gdal_translate). Each job is one line:
//   info <file>                     -> "<file> <width> <height> <left> <pixel width> <top> <pixel height>"
//   same <file> <source> x y w h    -> "<file> same" or "<file> differs", the file's pixels
//                                      against gdal_translate -srcwin x y w h of the source
// A failed job answers "<file> failed".
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

struct TgdalRead {
    int width = 0, height = 0;
    double left = 0, pixelWidth = 0, top = 0, pixelHeight = 0;
    bool same = false, failed = true;
};

inline std::map<std::string, TgdalRead> gdalSweep(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& jobs) {
    std::map<std::string, TgdalRead> reads;
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) return reads;
    std::string lines;
    for (const std::string& job : jobs) lines += job + "\n";
    writeFileBytes(folder / "gdal_jobs.txt", lines);
    writeFileBytes(folder / "gdal_check.py",
                   "import os, sys\n"
                   "from osgeo import gdal\n"
                   "gdal.UseExceptions()\n"
                   "os.chdir(sys.argv[1])\n"
                   "def pixels(d):\n"
                   "    return [d.GetRasterBand(b + 1).ReadRaster() for b in range(d.RasterCount)]\n"
                   "for line in open('gdal_jobs.txt', encoding='utf-8'):\n"
                   "    job = line.split()\n"
                   "    try:\n"
                   "        d = gdal.Open(job[1])\n"
                   "        if job[0] == 'info':\n"
                   "            g = d.GetGeoTransform()\n"
                   "            print(job[1], d.RasterXSize, d.RasterYSize, repr(g[0]), repr(g[1]), repr(g[3]), repr(g[5]))\n"
                   "        else:\n"
                   "            cut = gdal.Translate('', job[2], format='MEM', srcWin=[int(v) for v in job[3:7]])\n"
                   "            print(job[1], 'same' if pixels(cut) == pixels(d) else 'differs')\n"
                   "    except Exception as e:\n"
                   "        print(job[1], 'failed', e)\n");
    std::string output;
    if (!plat::testing::runChecker(python, {(folder / "gdal_check.py").string(), folder.string()}, output)) return reads;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string file, first;
        words >> file >> first;
        TgdalRead& r = reads[file];
        if (first == "failed") continue;
        r.failed = false;
        if (first == "same" || first == "differs") {
            r.same = first == "same";
            continue;
        }
        r.width = std::stoi(first);
        words >> r.height >> r.left >> r.pixelWidth >> r.top >> r.pixelHeight;
    }
    return reads;
}
