// Layers drawn into a 1920 x 1080 bitmap by TdrawFile beside gdal_rasterize -ts 1920 1080
// burning the same shapefiles: 1,000,000 points, and 100,000 polygons of 100 vertices (one
// in each cell of a 400 x 250 grid). Ours: the full draw in one style, and the quick draws on
// a view and on a canvas. Aims: the quick draw of the polygons no slower than GDAL's burn,
// the million points within 200 ms.
//   taskset -c 3 build/release/bench/raster_peers_draw
// The shapefiles are made once by ogr2ogr from CSV files of WKT (a few hundred MB under the
// temporary folder, deleted at the end of the run). Each GDAL run is one child process timed
// whole (gdal_startup_ms: one run doing nothing), its rows carry ours_over_peer, our time of
// the same case over theirs. Reports are recorded, not shown; the first one fails our row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/process.h"
#include "raster/i_Draw.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "gdal_shell_support.h"
#include "services_support.h"

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
constexpr double kMp = 10;  // map units a pixel: the map is 19,200 x 10,800
constexpr int kPoints = 1000000, kColumns = 400, kRows = 250, kVertices = 100;

// The layers in memory and as shapefiles, with the reports of the run.
class BenchInputs : public OsScope, public KeptReports {
public:
    BenchInputs() {
        dir = path("made") + "/";
        std::filesystem::create_directories(dir);
        makeLayers();
        ok = runShell("cd '" + dir + "'\nogr2ogr -q -f 'ESRI Shapefile' points.shp points.csv -oo X_POSSIBLE_NAMES=x "
                                     "-oo Y_POSSIBLE_NAMES=y\nogr2ogr -q -f 'ESRI Shapefile' polygons.shp polygons.csv\n"
                                     "rm points.csv polygons.csv",
                      error);
        TStringList lines;
        lines.setText("[styles]\r\n1.type=polygon\r\n1.fill.colour=255\r\n1.fill.opacity=100\r\n1.line.colour=0\r\n"
                      "20001.type=point\r\n20001.symbol.size=1\r\n");
        TQVini ini(lines);
        styles.loadFromFile(ini);
    }

    bool ok = false;
    std::string dir, error;
    TgobArray points, polygons;
    Tstylesetrec styles;
    std::map<std::string, double> oursMs;

private:
    void makeLayers() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0, kViewW * kMp), y(0, kViewH * kMp);
        std::FILE* csv = std::fopen((dir + "points.csv").c_str(), "w");
        std::fprintf(csv, "x,y\n");
        for (int k = 0; k < kPoints; ++k) {
            const double px = std::round(x(random) * 100) / 100, py = std::round(y(random) * 100) / 100;
            Tgob& ob = *points.getItem(points.addPoint(px, py));
            ob.styleNumber = 1;
            std::fprintf(csv, "%.2f,%.2f\n", px, py);
        }
        std::fclose(csv);
        csv = std::fopen((dir + "polygons.csv").c_str(), "w");
        std::fprintf(csv, "id,WKT\n");
        const double cellW = kViewW * kMp / kColumns, cellH = kViewH * kMp / kRows, r = 0.45 * std::min(cellW, cellH);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double cx = (column + 0.5) * cellW, cy = (row + 0.5) * cellH;
                Txyvalues ring;
                std::fprintf(csv, "%d,\"POLYGON ((", row * kColumns + column);
                for (int i = 0; i <= kVertices; ++i) {
                    const double a = -2 * M_PI * (i % kVertices) / kVertices;
                    const double px = std::round((cx + r * std::cos(a)) * 100) / 100;
                    const double py = std::round((cy + r * std::sin(a)) * 100) / 100;
                    ring.push_back({px, py});
                    std::fprintf(csv, "%s%.2f %.2f", i ? "," : "", px, py);
                }
                std::fprintf(csv, "))\"\n");
                polygons.getItem(polygons.add(6, {ring}))->styleNumber = 1;
            }
        std::fclose(csv);
        points.updateBounds();
        polygons.updateBounds();
    }

};

BenchInputs& inputs() {
    static const std::unique_ptr<BenchInputs> made = std::make_unique<BenchInputs>();
    return *made;
}

// A white screen and the view onto the whole map.
struct Screen {
    Screen() : bitmap(kViewW, kViewH) {
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        view.canvas = canvas.get();
        view.box = {0, 0, kViewW, kViewH};
        view.centrex = kViewW * kMp / 2;
        view.centrey = kViewH * kMp / 2;
        view.setmp(kMp);
    }
    // Some pixel of every tenth row and column is no longer white.
    bool drawn() const {
        for (int y = 0; y < kViewH; y += 10)
            for (int x = 0; x < kViewW; x += 10)
                if ((bitmap.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    }
    void clear() {
        canvas->setBrushStyle(plat::BrushStyle::Solid);
        canvas->setBrushColour(0xFFFFFF);
        canvas->fillRect(view.box);
    }
    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

using Tdraw = std::function<void(TdrawFile&, Screen&, TgobArray&)>;

struct DrawCase {
    std::string name;  // kind/layer; the peer's row of the layer has the same layer
    bool polygons;
    Tdraw draw;
};

void OurDraw(benchmark::State& state, const DrawCase& c) {
    BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    TgobArray& layer = c.polygons ? made.polygons : made.points;
    Screen screen;
    TdrawFile drawer;
    const std::size_t reported = made.reports.size();
    double total = 0;
    for (auto _ : state) {
        screen.clear();
        const auto start = std::chrono::steady_clock::now();
        c.draw(drawer, screen, layer);
        const double ms = msSince(start);
        if (made.reports.size() > reported) return state.SkipWithError(("reported: " + made.reports[reported]).c_str());
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    if (!screen.drawn()) return state.SkipWithError("nothing drawn");
    made.oursMs[c.name] = total / double(state.iterations());
}

// gdal_rasterize burning the layer's shapefile, beside each of our cases of the layer.
void GdalBurn(benchmark::State& state, bool polygons) {
    const BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    double startup = 0, total = 0, ms = 0;
    timedShell(state, "gdal_rasterize --version > /dev/null", startup);
    const std::string layer = polygons ? "polygons" : "points";
    const std::string command = "cd '" + made.dir + "'\ngdal_rasterize -q -burn 255 -ot Byte -ts 1920 1080 -te 0 0 " +
                                std::to_string(kViewW * kMp) + " " + std::to_string(kViewH * kMp) + " " + layer +
                                ".shp burn.tif\nrm burn.tif";
    for (auto _ : state) {
        if (!timedShell(state, command, ms)) return;
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    state.counters["gdal_startup_ms"] = startup;
    const double peer = total / double(state.iterations());
    for (const auto& [name, ours] : made.oursMs)
        if (name.substr(name.find('/') + 1) == layer) state.counters[name + " ours_over_peer"] = ours / peer;
}

std::vector<DrawCase> drawCases() {
    const Tdraw full = [](TdrawFile& d, Screen& s, TgobArray& g) {
        d.startDraw(s.view);
        d.Draw(g, &inputs().styles);
        d.EndDraw();
    };
    const Tdraw quickView = [](TdrawFile& d, Screen& s, TgobArray& g) { d.QuickDraw(s.view, g); };
    const Tdraw quickCanvas = [](TdrawFile& d, Screen& s, TgobArray& g) {
        d.QuickDraw(*s.canvas, kViewW, kViewH, g, s.view.centrex, s.view.centrey, kMp);
    };
    std::vector<DrawCase> cases;
    for (bool polygons : {false, true}) {
        const std::string layer = polygons ? "polygons" : "points";
        cases.push_back({"full_styled/" + layer, polygons, full});
        cases.push_back({"quick_view/" + layer, polygons, quickView});
        cases.push_back({"quick_canvas/" + layer, polygons, quickCanvas});
    }
    return cases;
}

const bool registered = [] {
    for (bool polygons : {false, true}) {
        for (const DrawCase& c : drawCases())
            if (c.polygons == polygons)
                benchmark::RegisterBenchmark(("Draw/ours/" + c.name).c_str(), OurDraw, c)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
        benchmark::RegisterBenchmark(polygons ? "Draw/gdal_rasterize/polygons" : "Draw/gdal_rasterize/points",
                                     GdalBurn, polygons)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
