// 20,000 cross-hatched polygons drawn into a 1920 x 1080 bitmap as the styled drawing of
// objects draws them: the polygon's region made over its box and selected as the clip, the
// fill drawn over the box, the clip dropped again. The fill drawer is loaded once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_rgnmake.h"
#include "style/i_styledef.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPolygons = 20000;

// Closed hexagons of 8 to 30 pixels radius scattered over the bitmap, as the parcels of a
// busy map view.
std::vector<Tpoints> makeRings() {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), radius(8, 30);
    std::vector<Tpoints> rings(kPolygons);
    for (Tpoints& ring : rings) {
        const int cx = x(random), cy = y(random), r = radius(random);
        for (int k = 0; k < 6; ++k)
            ring.push_back({cx + int(std::lround(r * std::cos(k * M_PI / 3))), cy + int(std::lround(r * std::sin(k * M_PI / 3)))});
        ring.push_back(ring.front());
    }
    return rings;
}

plat::Rect boxOf(const Tpoints& ring) {
    plat::Rect box{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const TPoint& p : ring) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

void CrossHatchedPolygons(benchmark::State& state) {
    OsScope services;
    const std::vector<Tpoints> rings = makeRings();
    Tstyledef sd;
    sd.setProperty("fill.type", "cross hatch");
    sd.setProperty("fill.opacity", "0");
    sd.setProperty("fill.hatch.colour", "red");
    sd.setProperty("fill.hatch.width", "0.25");
    sd.setProperty("fill.hatch.spacing", "1.5");
    styleman->ppmm = 4.0;
    TfillDraw fill;
    fill.load(&sd);
    TrgnMake rm;
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        for (const Tpoints& ring : rings) {
            const plat::Rect box = boxOf(ring);
            const plat::Region* region = rm.PolyRgn(box.left, box.top, box.right, box.bottom, ring, {});
            if (!region) continue;
            canvas.selectClipRegion(*region, plat::rgnCopy);
            fill.Draw(canvas, box);
            canvas.removeClip();
        }
    }
    state.counters["polygons"] = kPolygons;
}
BENCHMARK(CrossHatchedPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
