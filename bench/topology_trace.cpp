// Tracing, buffer zones and flood capture beside their peers. A line map of 10,000 x 10,000
// pixels (roads 3 to 5 pixels wide on a grid, bends and rings) thinned beside skimage's
// skeletonize(method='zhang') timed in python3 on the same bits, and traced whole (convert);
// zones of 10,000 points and of 10,000 lines, merged and not, beside GEOSBuffer_r with 22
// quadrant segments (4 degree arcs) and GEOSUnaryUnion_r for the merged; a capture click in a
// 3840 x 2160 drawing (mask, region, loops and rings). Items are pixels, objects or clicks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/process.h"
#include "geos_support.h"
#include "platform/bitmap.h"
#include "services_support.h"
#include "topology/i_Flood.h"
#include "topology/p_buffer.h"
#include "topology/p_geomBits.h"
#include "vector/i_Dra_layers.h"

namespace {

constexpr int kMap = 10000;
constexpr int kZoneObjects = 10000;

// Set bits are ink; the table holds white first, so the bits stand as they are.
plat::Bitmap blankMono(int width, int height, bool inkSet) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    bm.setColourTable(inkSet ? std::vector<int>{0xFFFFFF, 0} : std::vector<int>{0, 0xFFFFFF});
    for (int y = 0; y < height; ++y) std::fill_n(bm.scanLine(y), bm.bytesPerLine(), inkSet ? 0 : 0xFF);
    return bm;
}

void setBit(plat::Bitmap& bm, int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height()) return;
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    std::uint8_t& b = bm.scanLine(y)[x >> 3];
    b = on ? b | bit : b & static_cast<std::uint8_t>(~bit);
}

void disc(plat::Bitmap& bm, double cx, double cy, double r, bool on) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) setBit(bm, x, y, on);
}

// The line map: roads along a wavy grid every 250 pixels, 3 to 5 pixels wide, and rings.
const plat::Bitmap& lineMap() {
    static const plat::Bitmap map = [] {
        plat::Bitmap bm = blankMono(kMap, kMap, true);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> width(1.5, 2.5);
        for (int k = 125; k < kMap; k += 250) {
            const double w = width(rng);
            for (int t = 0; t < kMap; ++t) {
                const double bend = 20 * std::sin(t / 300.0 + k);
                disc(bm, t, k + bend, w, true);
                disc(bm, k + bend, t, w, true);
            }
        }
        for (int n = 0; n < 400; ++n) {
            const double cx = std::uniform_real_distribution<double>(0, kMap)(rng),
                         cy = std::uniform_real_distribution<double>(0, kMap)(rng);
            for (int a = 0; a < 360; ++a)
                disc(bm, cx + 40 * std::cos(a * std::numbers::pi / 180), cy + 40 * std::sin(a * std::numbers::pi / 180),
                     2, true);
        }
        return bm;
    }();
    return map;
}

struct TraceScope {
    OsScope services;
};

// python3 runs the program once an iteration; the seconds it prints are the iteration's time.
void pythonIterations(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments,
                      std::int64_t items) {
    std::vector<std::string> command = {"-c", program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    for (auto _ : state) {
        std::string output;
        if (!plat::runProgramForOutput("/usr/bin/python3", command, output, 30 * 60 * 1000))
            return state.SkipWithError(("python3 failed: " + output).c_str());
        state.SetIterationTime(std::atof(output.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_thinLineMap(benchmark::State& state) {
    TraceScope scope;
    for (auto _ : state) {
        state.PauseTiming();
        plat::Bitmap bm = lineMap();
        Tr2v r2v;
        state.ResumeTiming();
        r2v.Thin(bm, 1);
        benchmark::DoNotOptimize(bm.scanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMap) * kMap);
}
BENCHMARK(BM_thinLineMap)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_thinLineMapSkimage(benchmark::State& state) {
    TraceScope scope;
    const std::string file = scope.services.path("map.bits");
    {
        std::ofstream out(file, std::ios::binary);
        const plat::Bitmap& bm = lineMap();
        for (int y = 0; y < kMap; ++y)
            out.write(reinterpret_cast<const char*>(bm.scanLine(y)), (kMap + 7) / 8);
    }
    const std::string program =
        "import sys, time, numpy as np\n"
        "from skimage.morphology import skeletonize\n"
        "n = int(sys.argv[2])\n"
        "bits = np.unpackbits(np.fromfile(sys.argv[1], dtype=np.uint8).reshape(n, -1), axis=1)[:, :n].astype(bool)\n"
        "start = time.perf_counter()\n"
        "skeletonize(bits, method='zhang')\n"
        "print(time.perf_counter() - start)\n";
    pythonIterations(state, program, {file, std::to_string(kMap)}, static_cast<std::int64_t>(kMap) * kMap);
}
BENCHMARK(BM_thinLineMapSkimage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_traceLineMap(benchmark::State& state) {
    TraceScope scope;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plat::Bitmap bm = lineMap();
        Tr2v r2v;
        TgobArray g;
        state.ResumeTiming();
        r2v.convert(bm, 0, kMap, 1, g);
        benchmark::DoNotOptimize(lines = g.getcount());
    }
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMap) * kMap);
}
BENCHMARK(BM_traceLineMap)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- zones ---

struct ZoneSources {
    Txyvalues points;
    TpolyXyValues lines;
    ZoneSources() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(0, 100000), step(-300, 300);
        for (int i = 0; i < kZoneObjects; ++i) {
            points.push_back({at(rng), at(rng)});
            Txyvalues line{{at(rng), at(rng)}};
            for (int k = 0; k < 4; ++k) line.push_back({line.back().x + step(rng), line.back().y + step(rng)});
            lines.push_back(std::move(line));
        }
    }
};

const ZoneSources& zoneSources() {
    static const ZoneSources sources;
    return sources;
}

constexpr double kWidth = 100;

void zones(benchmark::State& state, bool ofLines, bool merged) {
    TgobArray g, out;
    for (int i = 0; i < kZoneObjects; ++i)
        ofLines ? g.add(2, zoneSources().lines[i]) : g.addPoint(zoneSources().points[i].x, zoneSources().points[i].y);
    int count = 0;
    for (auto _ : state) {
        Tbuffer2 buffer;
        buffer.g1 = &out;
        buffer.bufferType = 1;
        buffer.bufwidth = kWidth;
        buffer.asPolygons = true;
        buffer.mergeBuffers = merged;
        buffer.execute(&g, 1);
        benchmark::DoNotOptimize(count = out.getcount());
    }
    state.counters["zones"] = count;
    state.SetItemsProcessed(state.iterations() * kZoneObjects);
}

void zonesGeos(benchmark::State& state, bool ofLines, bool merged) {
    GeosContext geos;
    std::vector<GEOSGeometry*> sources;
    for (int i = 0; i < kZoneObjects; ++i) {
        const xyrec& p = zoneSources().points[i];
        sources.push_back(ofLines ? geos.lineString(zoneSources().lines[i])
                                  : geos.keep(GEOSGeom_createPointFromXY_r(geos.handle, p.x, p.y)));
    }
    int count = 0;
    for (auto _ : state) {
        std::vector<GEOSGeometry*> zones;
        for (GEOSGeometry* source : sources) zones.push_back(GEOSBuffer_r(geos.handle, source, kWidth, 22));
        if (merged) {
            GEOSGeometry* all = GEOSGeom_createCollection_r(geos.handle, GEOS_GEOMETRYCOLLECTION, zones.data(),
                                                            static_cast<unsigned>(zones.size()));
            GEOSGeometry* merged = GEOSUnaryUnion_r(geos.handle, all);
            count = GEOSGetNumGeometries_r(geos.handle, merged);
            geos.discard(merged);
            geos.discard(all);
        } else {
            count = static_cast<int>(zones.size());
            for (GEOSGeometry* zone : zones) geos.discard(zone);
        }
    }
    state.counters["zones"] = count;
    state.SetItemsProcessed(state.iterations() * kZoneObjects);
}

void BM_zonesPoints(benchmark::State& state) { zones(state, false, false); }
void BM_zonesPointsGeos(benchmark::State& state) { zonesGeos(state, false, false); }
void BM_zonesLines(benchmark::State& state) { zones(state, true, false); }
void BM_zonesLinesGeos(benchmark::State& state) { zonesGeos(state, true, false); }
void BM_zonesPointsMerged(benchmark::State& state) { zones(state, false, true); }
void BM_zonesPointsMergedGeos(benchmark::State& state) { zonesGeos(state, false, true); }
void BM_zonesLinesMerged(benchmark::State& state) { zones(state, true, true); }
void BM_zonesLinesMergedGeos(benchmark::State& state) { zonesGeos(state, true, true); }
BENCHMARK(BM_zonesPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zonesPointsGeos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zonesLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zonesLinesGeos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zonesPointsMerged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_zonesPointsMergedGeos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zonesLinesMerged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_zonesLinesMergedGeos)->Unit(benchmark::kMillisecond);

// --- capture ---

// A 3840 x 2160 drawing, white on black lines: a frame 20 pixels in from the edge and a
// hundred small islands inside it; the lines as objects of a layer, one map unit a pixel.
struct CaptureScene {
    static constexpr int kWide = 3840, kHigh = 2160;
    plat::Bitmap drawing = blankMono(kWide, kHigh, false);
    TgobArray lines;
    CaptureScene() {
        const auto line = [&](double x1, double y1, double x2, double y2) {
            lines.add(2, Txyvalues{{x1, kHigh - y1}, {x2, kHigh - y2}});
            const int n = static_cast<int>(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)));
            for (int k = 0; k <= n; ++k)
                setBit(drawing, static_cast<int>(x1 + (x2 - x1) * k / n), static_cast<int>(y1 + (y2 - y1) * k / n), false);
        };
        line(10, 20, kWide - 10, 20);
        line(kWide - 20, 10, kWide - 20, kHigh - 10);
        line(kWide - 10, kHigh - 20, 10, kHigh - 20);
        line(20, kHigh - 10, 20, 10);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const double x = 200 + i * 340, y = 150 + j * 190;
                line(x, y, x + 60, y), line(x + 60, y, x + 60, y + 40), line(x + 60, y + 40, x, y + 40),
                    line(x, y + 40, x, y);
            }
    }
};

void BM_captureClick(benchmark::State& state) {
    TraceScope scope;
    const CaptureScene scene;
    TgobArrays layers;
    layers.add(const_cast<TgobArray*>(&scene.lines));
    Tview view;
    view.box = {0, 0, CaptureScene::kWide, CaptureScene::kHigh};
    view.centrex = CaptureScene::kWide / 2.0;
    view.centrey = CaptureScene::kHigh / 2.0;
    view.setmp(1);
    std::size_t rings = 0;
    for (auto _ : state) {
        Tflood flood;
        flood.checkForCuts = flood.checkSelfCuts = true;
        plat::Bitmap& mask = flood.getMask(scene.drawing, 100, 100);
        const std::unique_ptr<plat::MonoRegion> region = flood.MaskToRgn(mask);
        TpolyPoints loops;
        TpolyXyValues xy;
        if (flood.RgnToXY(mask, region.get(), loops)) flood.PointsToXY(view, layers, flood.box, loops, xy);
        benchmark::DoNotOptimize(rings = xy.size());
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_captureClick)->Unit(benchmark::kMillisecond);

}  // namespace
