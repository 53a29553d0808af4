// A metafile of 100,000 records played onto an A4 page at 96 and 150 dpi: line work as a map
// exported as a metafile holds it (pens and brushes made, selected and deleted, polygons,
// polylines, rectangles and now and then a label).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/metafile_writer.h"
#include "services_support.h"

namespace {

constexpr int kRecords = 100000;

// The generator's seed is fixed, so each call builds the same records and both resolutions play
// the same drawing.
plat::Metafile mapLike() {
    plat::MetafileWriter w(21000, 29700, 96);
    w.setMapMode(plat::emf::mmAnisotropic);
    w.setWindowExt(21000, 29700);
    // Window units are hundredths of a millimetre (21000 for 210 mm), mapped to A4 in pixels at 96
    // dpi: 210 / 25.4 * 96 is about 794.
    w.setViewportExt(794, 1123);
    w.setBkMode(plat::emf::bkTransparent);
    plat::MetafileFont font;
    font.height = -250;
    font.faceName = u"DejaVu Sans";
    w.selectObject(w.createFont(font));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 20000), y(0, 29000), step(-300, 300), colour(0, 0xFFFFFF);
    std::uint32_t pen = 0, brush = 0;
    // A group makes at most ten writer calls: six for pen and brush, three shapes and a label.
    // Stopping 12 short leaves room for the last group.
    for (int group = 0; w.recordCount() < kRecords - 12; ++group) {
        if (group % 4 == 0) {
            const std::uint32_t old = pen;
            pen = w.createPen(plat::emf::psSolid, group % 8 == 0 ? 0 : 20, colour(random));
            w.selectObject(pen);
            // Deleted only once its successor is selected, so the current pen is never the one
            // removed; 0 means no pen was made yet.
            if (old) w.deleteObject(old);
            const std::uint32_t oldBrush = brush;
            brush = w.createBrush(plat::emf::bsSolid, colour(random));
            w.selectObject(brush);
            if (oldBrush) w.deleteObject(oldBrush);
        }
        std::vector<plat::Point> ring;
        const int cx = x(random), cy = y(random);
        for (int i = 0; i < 6; ++i) ring.push_back({cx + step(random), cy + step(random)});
        w.polygon(ring);
        std::vector<plat::Point> line;
        int lx = x(random), ly = y(random);
        // A random walk: each vertex starts from the one before, while the ring's vertices all
        // scatter round one centre.
        for (int i = 0; i < 8; ++i) line.push_back({lx += step(random), ly += step(random)});
        w.polyline(line);
        w.rectangle({cx, cy, cx + 200, cy + 150});
        if (group % 50 == 0) w.extTextOut(cx, cy, u"Label", {});
    }
    plat::Metafile meta;
    meta.load(w.finish());
    return meta;
}

void BM_metafilePlay(benchmark::State& state) {
    const OsScope services;
    const plat::Metafile meta = mapLike();
    const double dpi = static_cast<double>(state.range(0));
    // Truncated to whole pixels: 793 x 1122 at 96 dpi, 1240 x 1753 at 150.
    plat::Bitmap bm(static_cast<int>(210 / 25.4 * dpi), static_cast<int>(297 / 25.4 * dpi));  // A4
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    for (auto _ : state) {
        meta.play(canvas, {0, 0, bm.width(), bm.height()});
        benchmark::DoNotOptimize(bm.pixel(10, 10));
    }
    // The count reached, since the loop in mapLike stops short of kRecords.
    state.counters["records"] = static_cast<double>(meta.recordCount());
}
BENCHMARK(BM_metafilePlay)->Arg(96)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
