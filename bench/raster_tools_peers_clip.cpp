// The raster utilities beside GDAL on a 5,000 x 5,000 8-bit TIFF (the largest that loads
// whole within the image limit): the clip to a box of 4,000 x 4,000 pixels beside
// gdal_translate -srcwin of the same box, the clip to 1,000 polygons, both also from a
// 10,000 x 10,000 file (read only where the clip takes pixels) beside gdal_translate
// -srcwin, the four-corner stretch (method 5; on the 10,000² file band by band, beside gdalwarp
// of its four corners as ground control points), the stretch through 50 reference points
// (method 6, 24 bits a pixel, written in bands) beside gdalwarp -tps with the same points as
// ground control points, and "Remove spots" on a 5,000² monochrome image and on a 10,000² one
// (worked in bands from its file) beside gdal_sieve.py removing groups below 13 pixels. Each
// of ours loads the file, works and saves (image and world file). Aims, for 10,000² images:
// box 1 s, polygons 1.5 s, method 5 0.5 s, spots 1 s; method 6 on 5,000² 2 s.
//   taskset -c 3 build/release/bench/raster_tools_peers_clip
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "controls/i_waitstate.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_calibImage.h"
#include "raster_tools/p_clipImage.h"
#include "raster_tools/p_modifyImage.h"
#include "vector/i_Dra_layer.h"
#include "gdal_shell_support.h"
#include "services_support.h"

namespace {

constexpr int kSide = 5000, kLarge = 10000, kBand = 500;

class Inputs : public OsScope, public KeptReports {
public:
    Inputs() {
        plat::Bitmap grey;
        grey.setPixelFormat(plat::PixelFormat::pf8bit);
        grey.setSize(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>((x ^ y) & 255);
        plat::Bitmap mono(kSide, kSide);
        mono.setPixelFormat(plat::PixelFormat::pf1bit);
        mono.fill(0xFFFFFF);
        specks(mono, 0, kSide, false);
        TbitMan& man = sharedBitman();
        ok = man.savetofile(grey, image(), 0, 0, 1) && man.savetofile(mono, path("mono.tif"), 0, 0, 1) &&
             writeLarge(grey.colourTable()) && writeLargeMono();
        for (int i = 0; i < 1000; ++i) {
            const double x = 100 + (i % 40) * 120.0, y = 100 + (i / 40) * 190.0;
            polygons.add(6, TpolyXyValues{{{x, y}, {x + 100, y}, {x + 100, y + 150}, {x, y + 150}, {x, y}}});
        }
        for (int i = 0; i < 50; ++i) {
            TcalibPt p;
            p.px = 250 + (i % 10) * 500.0;
            p.py = 250 + (i / 10) * 1000.0;
            p.wx = p.px + 3 * std::sin(i);
            p.wy = kSide - p.py + 3 * std::cos(i);
            points.push_back(p);
        }
    }
    ~Inputs() {
        freeBitman();
    }
    std::string image() const { return path("grey.tif"); }
    std::string large() const { return path("large.tif"); }

    bool ok = false;
    TgobArray polygons;
    TcalibPts points;
    std::map<std::string, double> oursMs;

private:
    // The 10,000 x 10,000 8-bit image, beyond the image limit: written in bands, 1 m a
    // pixel from (0, 0) by its world file.
    bool writeLarge(const std::vector<int>& colours) {
        plat::Bitmap band;
        band.setPixelFormat(plat::PixelFormat::pf8bit);
        band.setColourTable(colours);
        band.setSize(kLarge, kBand);
        plat::TiffStripWriter writer;
        if (!writer.open(large(), kLarge, kLarge, plat::PixelFormat::pf8bit, colours)) return false;
        for (int top = 0; top < kLarge; top += kBand) {
            for (int y = 0; y < kBand; ++y)
                for (int x = 0; x < kLarge; ++x) band.scanLine(y)[x] = static_cast<std::uint8_t>((x ^ (top + y)) & 255);
            if (!writer.writeRows(band, kBand)) return false;
        }
        return writer.close() && saveFileAtomically(path("large.tfw"), "1\n0\n0\n-1\n0.5\n9999.5\n");
    }

    // Specks of 1 and of 2 x 2 pixels every 7 rows and 11 columns of an image `side` pixels
    // high, into the band whose first row is image row top; with bars, also lines 3 pixels
    // wide every 500 rows and columns.
    static void specks(plat::Bitmap& band, int top, int side, bool bars) {
        const int w = band.width(), end = top + band.height();
        const auto black = [&](int x, int row) {
            if (row >= top && row < end) band.setPixel(x, row - top, 0);
        };
        for (int y = 0; y + 1 < side; y += 7) {
            if (y + 1 < top || y >= end) continue;
            for (int x = (y * 13) % 11; x + 1 < w; x += 11) {
                black(x, y);
                if (x % 2) black(x + 1, y), black(x, y + 1), black(x + 1, y + 1);
            }
        }
        for (int row = top; row < end && bars; ++row)
            for (int x = 0; x < w; ++x)
                if (row % 500 < 3 || x % 500 < 3) black(x, row);
    }
    // The 10,000 x 10,000 monochrome image of specks and bars, written in bands.
    bool writeLargeMono() {
        plat::Bitmap band(kLarge, kBand);
        band.setPixelFormat(plat::PixelFormat::pf1bit);
        plat::TiffStripWriter writer;
        if (!writer.open(path("monolarge.tif"), kLarge, kLarge, plat::PixelFormat::pf1bit, band.colourTable()))
            return false;
        for (int top = 0; top < kLarge; top += kBand) {
            band.fill(0xFFFFFF);
            specks(band, top, kLarge, true);
            if (!writer.writeRows(band, kBand)) return false;
        }
        return writer.close() && saveFileAtomically(path("monolarge.tfw"), "1\n0\n0\n-1\n0.5\n9999.5\n");
    }

};

Inputs& inputs() {
    static const std::unique_ptr<Inputs> made = std::make_unique<Inputs>();
    return *made;
}

// Times the work, failing the row when it fails; keeps our mean for the peers' rows.
template <class Work>
void timed(benchmark::State& state, const std::string& name, Work&& work) {
    Inputs& in = inputs();
    if (!in.ok) return state.SkipWithError("inputs not made");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) return state.SkipWithError((name + " failed").c_str());
        total += msSince(start);
    }
    in.oursMs[name] = total / double(state.iterations());
}

void BM_ClipBox(benchmark::State& state) {
    timed(state, "box", [] {
        plat::Bitmap bm;
        if (!sharedBitman().GetAsBmp(bm, inputs().image())) return false;
        TclipBox clip;
        clip.open({0, 0, kSide, kSide}, 1);
        clip.box = {500, 500, 4500, 4500};
        return TclipImage().save(bm, clip, nullptr, false, inputs().path("box.tif"));
    });
}

void BM_ClipPolygons(benchmark::State& state) {
    timed(state, "polygons", [] {
        plat::Bitmap bm;
        if (!sharedBitman().GetAsBmp(bm, inputs().image())) return false;
        TclipBox clip;
        clip.open({0, 0, kSide, kSide}, 1);
        return TclipImage().save(bm, clip, &inputs().polygons, false, inputs().path("polygons.tif"));
    });
}

// The 10,000² image clipped from its file: to a box of 4,000 x 4,000 pixels, and to the
// 1,000 polygons.
void BM_ClipBoxLarge(benchmark::State& state) {
    timed(state, "large box", [] {
        TclipBox clip;
        clip.open({0, 0, kLarge, kLarge}, 1);
        clip.box = {3000, 3000, 7000, 7000};
        return TclipImage().saveFromFile(inputs().large(), clip, nullptr, false, inputs().path("largebox.tif"));
    });
}

void BM_ClipPolygonsLarge(benchmark::State& state) {
    timed(state, "large polygons", [] {
        TclipBox clip;
        clip.open({0, 0, kLarge, kLarge}, 1);
        return TclipImage().saveFromFile(inputs().large(), clip, &inputs().polygons, false,
                                         inputs().path("largepolygons.tif"));
    });
}

void BM_FourCorners(benchmark::State& state) {
    timed(state, "corners", [] {
        return TcalibImage().saveFourCorners(inputs().image(), placedPoints(5, kSide, kSide), inputs().path("corners.tif"),
                                             false);
    });
}

// The four corners of the 10,000² image moved off their places by up to 40 pixels: the
// stretch read and written band by band from its file.
TcalibPts largeCorners() {
    TcalibPts pts = placedPoints(5, kLarge, kLarge);
    pts[1].wx += 40, pts[1].wy += 25;
    pts[2].wy -= 30;
    pts[3].wx -= 20;
    return pts;
}

void BM_FourCornersLarge(benchmark::State& state) {
    timed(state, "large corners", [] {
        return TcalibImage().saveFourCorners(inputs().large(), largeCorners(), inputs().path("largecorners.tif"), false);
    });
}

void BM_ManyPoints(benchmark::State& state) {
    timed(state, "points", [] {
        return TcalibImage().saveManyPoints(inputs().image(), inputs().points, inputs().path("points.tif"), false);
    });
}

void BM_RemoveSpots(benchmark::State& state) {
    timed(state, "spots", [] {
        TmodifyImage page(15);
        return page.open(inputs().path("mono.tif")) && page.clean() && page.save(inputs().path("clean.tif"));
    });
}

// The 10,000² monochrome image cleaned from its file a band at a time.
void BM_RemoveSpotsLarge(benchmark::State& state) {
    timed(state, "large spots", [] {
        TmodifyImage page(15);
        return page.open(inputs().path("monolarge.tif")) && page.inBands && page.clean() &&
               page.save(inputs().path("cleanlarge.tif"));
    });
}

void peer(benchmark::State& state, const std::string& ours, const std::string& commands) {
    Inputs& in = inputs();
    if (!in.ok) return state.SkipWithError("inputs not made");
    const auto it = in.oursMs.find(ours);
    timePeerAgainst(state, in.path(""), commands, it != in.oursMs.end() ? it->second : 0);
}

void BM_GdalTranslateSrcwin(benchmark::State& state) {
    peer(state, "box", "gdal_translate -q -srcwin 500 500 4000 4000 grey.tif peer_box.tif");
}

void BM_GdalTranslateSrcwinLarge(benchmark::State& state) {
    peer(state, "large box", "gdal_translate -q -srcwin 3000 3000 4000 4000 large.tif peer_largebox.tif");
}

void BM_GdalwarpTps(benchmark::State& state) {
    std::string gcps;
    for (const TcalibPt& p : inputs().points)
        gcps += " -gcp " + std::to_string(p.px) + " " + std::to_string(p.py) + " " + std::to_string(p.wx) + " " +
                std::to_string(p.wy);
    peer(state, "points",
         "gdal_translate -q -of VRT" + gcps + " grey.tif gcps.vrt\ngdalwarp -q -overwrite -tps -r near gcps.vrt peer_tps.tif");
}

void BM_GdalwarpCornersLarge(benchmark::State& state) {
    std::string gcps;
    for (const TcalibPt& p : largeCorners())
        gcps += " -gcp " + std::to_string(p.px) + " " + std::to_string(p.py) + " " + std::to_string(p.wx) + " " +
                std::to_string(p.wy);
    peer(state, "large corners",
         "gdal_translate -q -of VRT" + gcps + " large.tif corners.vrt\n"
         "gdalwarp -q -overwrite -r near corners.vrt peer_corners.tif");
}

void BM_GdalSieveLarge(benchmark::State& state) {
    peer(state, "large spots", "gdal_sieve.py -q -st 13 -8 monolarge.tif peer_sieve.tif");
}

}  // namespace

BENCHMARK(BM_ClipBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalTranslateSrcwin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipBoxLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalTranslateSrcwinLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipPolygonsLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FourCorners)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FourCornersLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalwarpCornersLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalwarpTps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveSpots)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveSpotsLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalSieveLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
