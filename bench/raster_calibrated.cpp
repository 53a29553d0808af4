// `calibrated` over 10,000 files in 100 folders, a third each GeoTIFF (tags), JPEG with a
// jgw world file and BMP with a calibration trailer, the files warm; beside it python3-gdal
// opening the same files and reading their geotransform (gdal.Open + GetGeoTransform), timed
// by python3 in one loop after a warming loop. Aim: 10 times GDAL's rate, 20 us a file.
//   taskset -c 3 build/release/bench/raster_bench
// GDAL's side reports its time and ratio, its time over ours (counter gdal_over_ours).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text_encoding.h"
#include "raster/i_BitCalibrate.h"
#include "services_support.h"

namespace {

constexpr int kFolders = 100, kPerFolder = 100;
constexpr int kFiles = kFolders * kPerFolder;
constexpr int kLimitMs = 10 * 60 * 1000;

// The python3-gdal side: the files one a line in argv[1]; prints the seconds of its loop.
constexpr const char* kGdalLoop = R"(
import sys, time
from osgeo import gdal
files = open(sys.argv[1]).read().split('\n')
def sweep():
    for f in files:
        ds = gdal.Open(f)
        ds.GetGeoTransform()
        ds = None
sweep()
start = time.perf_counter()
sweep()
print(time.perf_counter() - start)
)";

// GDAL's programs and python3-gdal write no side files (.aux.xml).
bool runShell(const std::string& commands, std::string& output) {
    setenv("GDAL_PAM_ENABLED", "NO", 1);
    return plat::runProgramForOutput("/bin/sh", {"-c", "set -e\n" + commands}, output, kLimitMs);
}

// The files, made once: GDAL makes a GeoTIFF, a JPEG and a BMP of 256 x 256 pixels, copied
// into each folder with their calibrations.
class BenchFiles : public WidgetFreeScope {
public:
    BenchFiles() {
        const std::string made = path("made");
        std::filesystem::create_directories(made);
        ok = runShell("cd '" + made +
                          "'\ngdal_create -q -outsize 256 256 -bands 3 -ot Byte -a_srs EPSG:27700 "
                          "-a_ullr 500000 200000 500640 199360 geo.tif\n"
                          "gdal_translate -q -of JPEG -a_ullr 0 256 256 0 geo.tif plain.jpg\n"
                          "gdal_translate -q -of BMP -a_ullr 0 256 256 0 geo.tif plain.bmp",
                      error);
        if (!ok) return;
        TrasterCalibration calibration;
        std::string list;
        for (int folder = 0; folder < kFolders; ++folder) {
            const std::string dir = path("f" + std::to_string(folder)) + "/";
            std::filesystem::create_directories(dir);
            for (int i = 0; i < kPerFolder; ++i) {
                const std::string stem = dir + "tile" + std::to_string(i);
                const double x = 500000 + i * 640.0, y = 200000 - folder * 640.0;
                std::string file;
                switch (i % 3) {
                    case 0:
                        std::filesystem::copy_file(made + "/geo.tif", file = stem + ".tif");
                        break;
                    case 1:
                        std::filesystem::copy_file(made + "/plain.jpg", file = stem + ".jpg");
                        ok = ok && calibration.MakeWorldFile(file, 256, 256, x, y - 640, 2.5);
                        break;
                    default:
                        std::filesystem::copy_file(made + "/plain.bmp", file = stem + ".bmp");
                        ok = ok && calibration.QVcalibrate(file, 256, 256, x, y, 2.5);
                }
                files.push_back(file);
                list += (list.empty() ? "" : "\n") + file;
            }
        }
        listFile = path("files.txt");
        plat::writeFileBytes(listFile, list);
        if (!ok) error = calibration.err();
    }

    // Seconds of one sweep of `calibrated` over the files; false when one is not calibrated.
    bool sweep(double& seconds) const {
        TrasterCalibration calibration;
        int width = 0, height = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        bool all = true;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) all = calibration.calibrated(file, width, height, x1, y1, x2, y2, mp) && all;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(x2);
        return all;
    }

    bool ok = false;
    std::string error;
    std::vector<std::string> files;
    std::string listFile;
};

const BenchFiles& benchFiles() {
    static const std::unique_ptr<BenchFiles> files = std::make_unique<BenchFiles>();
    return *files;
}

void perFile(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["per_file"] =
        benchmark::Counter(double(state.iterations() * kFiles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Calibrated(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    if (!files.ok) return state.SkipWithError(("files not made: " + files.error).c_str());
    double seconds = 0;
    files.sweep(seconds);  // warms the files
    for (auto _ : state) {
        if (!files.sweep(seconds)) return state.SkipWithError("a file was not calibrated");
        state.SetIterationTime(seconds);
    }
    perFile(state);
}

void GdalGeoTransform(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    if (!files.ok) return state.SkipWithError(("files not made: " + files.error).c_str());
    double ours = 0;
    files.sweep(ours);
    files.sweep(ours);
    for (auto _ : state) {
        std::string output;
        if (!plat::runProgramForOutput("/usr/bin/python3", {"-c", kGdalLoop, files.listFile}, output, kLimitMs))
            return state.SkipWithError(("python3-gdal failed: " + output).c_str());
        const double seconds = std::atof(output.c_str());
        state.SetIterationTime(seconds);
        state.counters["gdal_over_ours"] = seconds / ours;
    }
    perFile(state);
}

}  // namespace

BENCHMARK(Calibrated)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(GdalGeoTransform)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
