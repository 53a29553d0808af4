// The renderer into a 1920 x 1080 bitmap: 100,000 vector symbols of five elements at 20
// pixels, and the tables of a drawing database, 1,000,000 points and 100,000 polygons of 20
// vertices, drawn row by row beside the `sqlite3` shell running the same SELECT of the same
// rows. Aims: the symbols within 250 ms, each table within twice the shell's time.
//   taskset -c 3 build/release/bench/raster_peers_render
// The points are made once by the shell under the temporary folder, the polygons (whose XY
// blobs the shell cannot write) through the database layer. The shell's run is one child
// process timed whole (sqlite3_startup_ms: one run doing nothing); its row carries
// ours_over_peer, our time of the table over the shell's. Reports are recorded, not shown; the first
// one fails our row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/i_sqlite_blob.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"
#include "gdal_shell_support.h"
#include "renderer_support.h"

namespace {

constexpr int kViewW = 1920, kViewH = 1080, kSymbols = 100000, kPoints = 1000000;
constexpr int kColumns = 400, kRows = 250, kVertices = 20;
constexpr double kMp = 10;

class BenchInputs : public RendererScope {
public:
    BenchInputs() {
        file = path("points.QVdra");
        const std::string sql =
            "CREATE TABLE points (id INTEGER PRIMARY KEY, kind TEXT, qv_x REAL, qv_y REAL, qv_xy BLOB, qv_style TEXT,"
            " qv_minx REAL, qv_miny REAL, qv_maxx REAL, qv_maxy REAL);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kPoints - 1) +
            ") INSERT INTO points (kind, qv_x, qv_y, qv_style, qv_minx, qv_miny, qv_maxx, qv_maxy)"
            " SELECT 'point', x, y, '1', x, y, x, y FROM (SELECT (i * 7919 % 19200) + 0.5 AS x,"
            " (i * 104729 % 10800) + 0.5 AS y FROM n);";
        ok = runShell("sqlite3 -batch '" + file + "' \"" + sql + "\"", error) && makePolygons();
    }

    bool ok = false;
    std::string file, error;
    std::map<std::string, double> oursMs;  // by table

private:
    // One polygon of kVertices in each cell of a kColumns x kRows grid over the map.
    bool makePolygons() {
        TliteDB db(TliteDB::forWritingTag);
        db.setfile(file);
        if (!db.ExecSQL("CREATE TABLE polygons (id INTEGER PRIMARY KEY, kind TEXT, qv_x REAL, qv_y REAL, qv_xy BLOB,"
                        " qv_style TEXT, qv_minx REAL, qv_miny REAL, qv_maxx REAL, qv_maxy REAL)") ||
            !db.beginUpdate())
            return false;
        const double cellW = kViewW * kMp / kColumns, cellH = kViewH * kMp / kRows, r = 0.45 * std::min(cellW, cellH);
        TmemStream blob;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double cx = (column + 0.5) * cellW, cy = (row + 0.5) * cellH;
                Txyvalues ring;
                for (int i = 0; i <= kVertices; ++i) {
                    const double a = -2 * M_PI * (i % kVertices) / kVertices;
                    ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
                }
                blob.clear();
                writeXYblob({ring}, blob);
                const auto text = [](double d) { return std::to_string(d); };
                if (!db.ExecSQL("INSERT INTO polygons (kind, qv_xy, qv_style, qv_minx, qv_miny, qv_maxx, qv_maxy)"
                                " VALUES ('polygon', ?, '1', " + text(cx - r) + ", " + text(cy - r) + ", " +
                                    text(cx + r) + ", " + text(cy + r) + ")",
                                memArray{&blob}))
                    return false;
            }
        return db.endUpdate();
    }

};

BenchInputs& inputs() {
    static const std::unique_ptr<BenchInputs> made = std::make_unique<BenchInputs>();
    return *made;
}

struct Screen {
    Screen() : bitmap(kViewW, kViewH) {
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.fill(0xFFFFFF);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        view.canvas = canvas.get();
        view.box = {0, 0, kViewW, kViewH};
        view.centrex = kViewW * kMp / 2;
        view.centrey = kViewH * kMp / 2;
        view.setmp(kMp);
    }
    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

// Five elements: a filled circle, a polygon, a line, a rectangle and an ellipse.
void fiveElements(Tsymbol& s) {
    s.fname = "five";
    const auto add = [&](int kind) -> Telement& {
        Telement& e = s.element(s.add());
        e.obType = kind;
        e.size = 8;
        return e;
    };
    add(Telement::kCircle).width = 180;
    add(Telement::kPolygon).xy = {{{-60, -60}, {0, 80}, {60, -60}, {-60, -60}}};
    add(Telement::kLine).xy = {{{-90, 0}, {90, 0}}};
    Telement& box = add(Telement::kRectangle);
    box.width = box.height = 60;
    Telement& oval = add(Telement::kEllipse);
    oval.width = 120;
    oval.height = 40;
}

void Symbols(benchmark::State& state) {
    BenchInputs& made = inputs();
    Screen screen;
    Tsymbol symbol;
    fiveElements(symbol);
    TsymbolRender& render = renderMan->symbolRender;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kSymbols; ++k)
            render.PlotSymbol(*screen.canvas, symbol, 10 + k * 37 % (kViewW - 20), 10 + k * 53 % (kViewH - 20), 20,
                              k % 360, 255);
        state.SetIterationTime(msSince(start) / 1000);
    }
    if (!made.reports.empty()) state.SkipWithError(made.firstReport().c_str());
}

void Table(benchmark::State& state, const std::string& table) {
    BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("table not made: " + made.error).c_str());
    Screen screen;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderMan->StartDraw(screen.view);
        renderMan->Draw(screen.view, made.file, table);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    if (!made.reports.empty()) return state.SkipWithError(made.firstReport().c_str());
    made.oursMs[table] = total / double(state.iterations());
}

void Shell(benchmark::State& state, const std::string& table) {
    const BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("table not made: " + made.error).c_str());
    Screen screen;
    double startup = 0, total = 0, ms = 0;
    timedShell(state, "sqlite3 -batch '" + made.file + "' 'SELECT 1;' > /dev/null", startup);
    const std::string command = "sqlite3 -batch '" + made.file + "' 'SELECT * FROM `" + table + "` WHERE " +
                                Trender::viewCondition(screen.view) + ";' > /dev/null";
    for (auto _ : state) {
        if (!timedShell(state, command, ms)) return;
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    state.counters["sqlite3_startup_ms"] = startup;
    if (const auto ours = made.oursMs.find(table); ours != made.oursMs.end())
        state.counters["ours_over_peer"] = ours->second / (total / double(state.iterations()));
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Render/ours/symbols_100k", Symbols)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const std::string table : {"points", "polygons"}) {
        benchmark::RegisterBenchmark(("Render/ours/table_" + table).c_str(), Table, table)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Render/sqlite3/select_" + table).c_str(), Shell, table)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
