// Raster tiles at scale: 16 24-bit TIFF tiles of 2,500 x 2,500 pixels merged into one of
// 10,000 x 10,000 (beyond the image limit: written in bands) beside gdal_merge.py and
// gdalbuildvrt + gdal_translate of the same tiles (aim 1.5 s), and the flood page's span fill
// of a 10,000 x 10,000 white area (aim 300 ms; no peer fills a bitmap so). The merge's
// counter ours_peak_MiB is the growth of our peak resident memory while it runs.
//   taskset -c 3 build/release/bench/raster_tools_peers_tiles
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "platform/bitmap.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_extractImage.h"
#include "raster_tools/p_tracePage.h"
#include "gdal_shell_support.h"
#include "services_support.h"

namespace {

constexpr int kTiles = 4, kTile = 2500, kBand = 250, kSide = kTiles * kTile;

class Inputs : public OsScope, public KeptReports {
public:
    Inputs() {
        ok = true;
        for (int j = 0; j < kTiles && ok; ++j)
            for (int i = 0; i < kTiles && ok; ++i) ok = writeTile(i, j);
    }
    ~Inputs() {
        freeBitman();
    }
    std::string tile(int i, int j) const { return path("t" + std::to_string(j) + std::to_string(i) + ".tif"); }

    bool ok = false;
    std::map<std::string, double> oursMs;

private:
    // Tile (i, j), j from the north: 1 m pixels whose colour follows their place in the whole,
    // placed by its world file.
    bool writeTile(int i, int j) {
        plat::Bitmap band(kTile, kBand);
        band.setPixelFormat(plat::PixelFormat::pf24bit);
        plat::TiffStripWriter writer;
        if (!writer.open(tile(i, j), kTile, kTile, plat::PixelFormat::pf24bit, {})) return false;
        for (int top = 0; top < kTile; top += kBand) {
            for (int y = 0; y < kBand; ++y) {
                std::uint8_t* row = band.scanLine(y);
                const int gy = j * kTile + top + y;
                for (int x = 0; x < kTile; ++x) {
                    const int gx = i * kTile + x;
                    row[3 * x] = std::uint8_t(gx), row[3 * x + 1] = std::uint8_t(gy);
                    row[3 * x + 2] = std::uint8_t(gx ^ gy);
                }
            }
            if (!writer.writeRows(band, kBand)) return false;
        }
        const double x1 = i * kTile, y2 = kSide - j * kTile;
        return writer.close() &&
               saveFileAtomically(path("t" + std::to_string(j) + std::to_string(i) + ".tfw"),
                                  "1\n0\n0\n-1\n" + std::to_string(x1 + 0.5) + "\n" + std::to_string(y2 - 0.5) + "\n");
    }

};

Inputs& inputs() {
    static const std::unique_ptr<Inputs> made = std::make_unique<Inputs>();
    return *made;
}

void BM_MergeRasterTiles(benchmark::State& state) {
    Inputs& in = inputs();
    if (!in.ok) return state.SkipWithError("inputs not made");
    TmergeImage mg;
    mg.fileclass = mergeClass::raster;
    mg.format = os->getFileType("x.tif");
    for (int j = 0; j < kTiles; ++j)
        for (int i = 0; i < kTiles; ++i) mg.filelist.add(in.tile(i, j));
    double total = 0;
    resetPeakResident();
    const double before = peakResidentMiB();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mg.clear();
        for (int j = 0; j < kTiles; ++j)
            for (int i = 0; i < kTiles; ++i) mg.filelist.add(in.tile(i, j));
        mg.RefreshTiles();
        mg.centrex = mg.centrey = kSide / 2.0;
        mg.extentx = mg.extenty = kSide;
        mg.target = in.path("merged.tif");
        if (!mg.makeExtract()) return state.SkipWithError(("merge failed: " + mg.err()).c_str());
        total += msSince(start);
    }
    in.oursMs["merge"] = total / double(state.iterations());
    state.counters["ours_peak_MiB"] = peakResidentMiB() - before;
}

void peer(benchmark::State& state, const std::string& commands) {
    Inputs& in = inputs();
    if (!in.ok) return state.SkipWithError("inputs not made");
    const auto it = in.oursMs.find("merge");
    timePeerAgainst(state, in.path(""), commands, it != in.oursMs.end() ? it->second : 0);
}

void BM_GdalMerge(benchmark::State& state) { peer(state, "gdal_merge.py -q -o peer_merge.tif t*.tif"); }

void BM_GdalbuildvrtTranslate(benchmark::State& state) {
    peer(state, "gdalbuildvrt -q -overwrite tiles.vrt t*.tif\ngdal_translate -q tiles.vrt peer_vrt.tif");
}

// The span fill from the middle of a white 24-bit bitmap of 10,000 x 10,000.
void BM_FloodWhiteArea(benchmark::State& state) {
    plat::Bitmap bm(kSide, kSide);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    if (bm.width() != kSide) return state.SkipWithError("no bitmap of 10,000 x 10,000");
    for (auto _ : state) {
        state.PauseTiming();
        bm.fill(0xFFFFFF);
        state.ResumeTiming();
        const plat::Rect box = spanFill(bm, kSide / 2, kSide / 2, 180);
        if (box.width() != kSide || box.height() != kSide) return state.SkipWithError("the flood missed pixels");
    }
}

}  // namespace

BENCHMARK(BM_MergeRasterTiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalMerge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalbuildvrtTranslate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloodWhiteArea)->Unit(benchmark::kMillisecond)->Iterations(3);
