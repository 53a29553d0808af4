#pragma once
// The independent raster tools the tests check against (GDAL's gdal_translate and gdalinfo,
// libtiff's tiffcp and tiffdump, libgeotiff's listgeo), run as one shell script a sweep:
// each command's output follows a line "== <name>", and a command that fails adds a line
// "== failed".
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster_fixture.h"

inline bool haveRasterTools(const std::vector<std::string>& tools) {
    for (const std::string& tool : tools)
        if (plat::findExecutable(tool).empty()) return false;
    return !plat::findExecutable("sh").empty();
}

// A command of a sweep: its name and the shell line, run in the test's folder.
struct TtoolRun {
    std::string name, line;
};

// A sweep's output split at its "== <name>" lines: each name's lines.
inline std::map<std::string, std::string> bySweepName(const std::string& output) {
    std::map<std::string, std::string> byName;
    std::istringstream in(output);
    std::string name;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0 && line != "== failed") name = line.substr(3);
        else byName[name] += line + '\n';
    }
    return byName;
}

// The output of each command by name; empty when the script could not run.
inline std::map<std::string, std::string> runTools(const std::filesystem::path& folder,
                                                   const std::vector<TtoolRun>& runs) {
    std::string script = "cd '" + folder.string() + "' || exit 1\n";
    for (const TtoolRun& run : runs)
        script += "echo '== " + run.name + "'\n" + run.line + " 2>&1 || echo '== failed'\n";
    writeFileBytes(folder / "sweep.sh", script);
    std::string output;
    if (!plat::testing::runChecker("sh", {(folder / "sweep.sh").string()}, output)) return {};
    return bySweepName(output);
}

// An image of a GDAL sweep: made from source with gdal_translate's options (no options: the
// file as it stands), then read as gdalinfo reads it.
struct TgdalImage {
    std::string name, options, source;
};

// The gdalinfo text of each image by name, the whole sweep in one Python process through
// GDAL's bindings (gdal.Translate and gdal.Info, the code of the two tools); a failed image
// reads "== failed" and its error. Empty without the bindings.
inline std::map<std::string, std::string> gdalInfos(const std::filesystem::path& folder,
                                                    const std::vector<TgdalImage>& images) {
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) return {};
    std::string jobs;
    for (const TgdalImage& image : images) jobs += image.name + "\t" + image.source + "\t" + image.options + "\n";
    writeFileBytes(folder / "gdal_jobs.txt", jobs);
    writeFileBytes(folder / "gdal_sweep.py",
                   "import os, sys\n"
                   "from osgeo import gdal\n"
                   "gdal.UseExceptions()\n"
                   "os.chdir(sys.argv[1])\n"
                   "for line in open('gdal_jobs.txt', encoding='utf-8'):\n"
                   "    name, source, options = line.rstrip('\\n').split('\\t')\n"
                   "    print('== ' + name)\n"
                   "    try:\n"
                   "        if options:\n"
                   "            gdal.Translate(name, source, options=options)\n"
                   "        print(gdal.Info(name))\n"
                   "    except RuntimeError as error:\n"
                   "        print('== failed')\n"
                   "        print(error)\n");
    std::string output;
    if (!plat::testing::runChecker(python, {(folder / "gdal_sweep.py").string(), folder.string()}, output))
        return {};
    return bySweepName(output);
}
