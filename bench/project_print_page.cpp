// A map page at 600 dpi: one layer of 100,000 polygons of 20 vertices, filled green and
// outlined black 0.25 mm wide (6 pixels), drawn over a page 297 mm wide (7016 x 4961 pixels)
// into the 24-bit bitmap a print renders into (aim: twice as fast as cairo); beside it cairo
// filling and stroking the same screen polygons into its image without antialiasing, and as
// vectors onto its PDF surface. Our page's outline and fill pixels are counted against cairo's
// image of it (within 2 %: cairo's joins are true arcs, its rings joined where they close).
// Each reports the peak resident memory of its runs, its setup's included; ours, a hash of
// its page's pixels too. A last one draws ours and cairo's image in turns, for their ratio
// under the same load.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cairo_rings.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "peers_support.h"
#include "polygon_grid.h"
#include "renderer_support.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kWidth = 7016, kHeight = 4961, kPolygons = 100'000, kVertices = 20;
constexpr double kPpmm = 600 / 25.4, kLineMm = 0.25;

// The map of the page, one world unit a millimetre, its page bitmap and canvas.
class PageScope : public RendererScope {
public:
    PageScope() : map(&own) {
        project = &own;
        const std::string text =
            "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.type=solid\r\n5.fill.colour=65280\r\n"
            "5.fill.opacity=100\r\n5.line.colour=0\r\n5.line.width=0.25\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.ssr->loadFromFile(ini);
        writePolygonGrid(path("fields.dra"), kPolygons, kVertices, kWidth / kPpmm, kHeight / kPpmm);
        map.addLayer("fields", path("fields.dra"))->styleLink->setProperty("label option", "none");
        page = plat::Bitmap(kWidth, kHeight);
        page.setPixelFormat(plat::PixelFormat::pf24bit);
        canvas = std::make_unique<plat::Canvas>(page);
        Tview& view = *map.view;
        view.neatScale = false;
        view.fIsScreen = false;
        view.box = {0, 0, kWidth, kHeight};
        view.canvas = canvas.get();
        view.bm = &page;
        view.setppmm(kPpmm);
        view.setmp(1 / kPpmm);
        view.centrex = kWidth / kPpmm / 2;
        view.centrey = kHeight / kPpmm / 2;
    }
    ~PageScope() {
        map.view->canvas = nullptr;
        project = nullptr;
    }
    // Every polygon's ring in the page's pixels.
    std::vector<Tpoints> screenRings() {
        Tview& view = *map.view;
        TgobArray& g = *map.getitem(0)->drawingOf(0);
        std::vector<Tpoints> rings(std::size_t(g.getcount()));
        TiList polys;
        for (int i = 0; i < g.getcount(); ++i) view.screenXY(g.getItem(i)->xy, rings[std::size_t(i)], polys);
        return rings;
    }

    Tproject own;
    Tmap map;
    plat::Bitmap page;
    std::unique_ptr<plat::Canvas> canvas;
};

// The rings filled and stroked with flat ends and round joins on cairo's context.
void cairoRings(cairo_t* cr, const std::vector<Tpoints>& rings) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, std::lround(kLineMm * kPpmm));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairoFieldRings(cr, rings);
}

// The pixels of a page in the outline's black and the fill's green.
struct Inks {
    double outline = 0, fill = 0;
    void count(int red, int green, int blue) {
        outline += red == 0 && green == 0 && blue == 0;
        fill += red == 0 && green == 255 && blue == 0;
    }
};

Inks inksOf(const plat::Bitmap& page) {
    Inks inks;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* p = page.scanLine(y);  // blue, green, red
        for (int x = 0; x < kWidth; ++x, p += 3) inks.count(p[2], p[1], p[0]);
    }
    return inks;
}

// A hash of the page's pixels (FNV-1a, 32 bits): equal figures, the same page.
double pageHash(const plat::Bitmap& page) {
    std::uint32_t hash = 2166136261u;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* p = page.scanLine(y);
        for (int i = 0; i < 3 * kWidth; ++i) hash = (hash ^ p[i]) * 16777619u;
    }
    return hash;
}

// cairo's image of the scope's page.
Inks cairoInks(PageScope& scope) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairoRings(cr, scope.screenRings());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Inks inks;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < kWidth; ++x) inks.count(row[x] >> 16 & 0xFF, row[x] >> 8 & 0xFF, row[x] & 0xFF);
    }
    cairo_surface_destroy(surface);
    return inks;
}

// The least time of a benchmark's repetitions, beside their mean: on a loaded machine, ours
// and cairo's each measured at their least disturbed.
double least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void BM_mapPageAt600Dpi(benchmark::State& state) {
    resetPeakResident();
    PageScope scope;
    for (auto _ : state) scope.map.Draw();
    state.counters["peakMiB"] = peakResidentMiB();
    if (scope.map.visiblepolys.size() != kPolygons) state.SkipWithError("not every polygon drawn");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
    state.SetItemsProcessed(state.iterations() * kPolygons);
    const Inks ours = inksOf(scope.page), cairo = cairoInks(scope);
    state.counters["pageHash"] = pageHash(scope.page);
    state.counters["outline/cairo"] = ours.outline / cairo.outline;
    state.counters["fill/cairo"] = ours.fill / cairo.fill;
    if (std::abs(ours.outline / cairo.outline - 1) > 0.02 || std::abs(ours.fill / cairo.fill - 1) > 0.02)
        state.SkipWithError("the page's outline or fill pixels are not cairo's");
}
BENCHMARK(BM_mapPageAt600Dpi)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);

void BM_cairoImagePageAt600Dpi(benchmark::State& state) {
    resetPeakResident();
    PageScope scope;
    const std::vector<Tpoints> rings = scope.screenRings();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairoRings(cr, rings);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    state.counters["peakMiB"] = peakResidentMiB();
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_cairoImagePageAt600Dpi)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);

// The median of the values.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Ours and cairo's image of the page drawn in turns, each timed by the process's processor
// time, so that the two meet the same load on a shared machine: the median of each, and the
// median of the turns' ratios of cairo's time to ours.
void BM_pageInTurnsWithCairoAt600Dpi(benchmark::State& state) {
    PageScope scope;
    const std::vector<Tpoints> rings = scope.screenRings();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    std::vector<double> ours, cairo, ratios;
    for (auto _ : state) {
        const double start = processSeconds();
        scope.map.Draw();
        const double middle = processSeconds();
        cairo_t* cr = cairo_create(surface);
        cairoRings(cr, rings);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const double end = processSeconds();
        ours.push_back(middle - start);
        cairo.push_back(end - middle);
        ratios.push_back(cairo.back() / ours.back());
    }
    cairo_surface_destroy(surface);
    state.counters["ours_ms"] = 1000 * median(ours);
    state.counters["cairo_ms"] = 1000 * median(cairo);
    state.counters["cairo/ours"] = median(ratios);
}
BENCHMARK(BM_pageInTurnsWithCairoAt600Dpi)->Unit(benchmark::kMillisecond)->Iterations(7);

// The same page as vectors on cairo's PDF surface, in points, written to a file.
void BM_cairoPdfPageAt600Dpi(benchmark::State& state) {
    resetPeakResident();
    PageScope scope;
    const std::vector<Tpoints> rings = scope.screenRings();
    const std::string file = scope.path("page.pdf");
    const double scale = 72.0 / 600;
    for (auto _ : state) {
        cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), kWidth * scale, kHeight * scale);
        cairo_t* cr = cairo_create(pdf);
        cairo_scale(cr, scale, scale);
        cairoRings(cr, rings);
        cairo_destroy(cr);
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
    state.counters["peakMiB"] = peakResidentMiB();
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_cairoPdfPageAt600Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
