// Layers through the vector action dispatcher beside GDAL: a million points and 100,000
// polygons of 100 vertices, each a shapefile, imported by ImportFile beside ogr2ogr -f Memory,
// and exported by ExportFile to a shapefile, DXF and KML beside ogr2ogr -f "ESRI Shapefile",
// -f DXF and -f KML (whose reading of the source is taken off as well); 1,000,000 vertices of
// latitude and longitude through the import dialog's pre-save step into the British grid
// beside ogr2ogr -t_srs EPSG:27700, and exported from it to KML by the export dialog beside
// ogr2ogr -f KML -s_srs EPSG:27700 -t_srs EPSG:4326 (each peer's plain copy or read taken
// off); a million points read and searched by an SQL condition (the SQL extract) beside
// ogr2ogr -f Memory -where on the same points in a GeoPackage; then the utility frame's first preview of the polygons (aim
// 300 ms). Ours runs in
// this process, the peers as
// children timed from their resource use; processor seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/vector_tools_peers_dispatch [points] [polygons]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "exchange/p_shp.h"
#include "foundation/i_File.h"
#include "peers_support.h"
#include "platform/application.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "geometry/i_LL.h"
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecExport.h"
#include "vector_tools/p_vecExtract.h"
#include "vector_tools/p_vecImport.h"

namespace {

constexpr int kRuns = 3;
constexpr int kPolygonVertices = 100;

void print(const char* task, const Tmeasure& ours, const char* peer, const Tmeasure& theirs) {
    printSideBySide(task, ours, peer, theirs);
}

void writeSource(const std::string& file, int count, bool polygons) {
    TgobArray g;
    g.addColumn("name", "", 1);
    for (int i = 0; i < count; ++i) {
        const double cx = 400000 + (i % 1000) * 100.0, cy = 100000 + (i / 1000) * 100.0;
        int at;
        if (polygons) {
            Txyvalues ring;
            for (int v = 0; v < kPolygonVertices; ++v) {
                const double a = -2 * M_PI * v / kPolygonVertices;
                ring.push_back({cx + 40 * std::cos(a), cy + 40 * std::sin(a)});
            }
            ring.push_back(ring.front());
            at = g.add(6, TpolyXyValues{ring});
        } else {
            at = g.addPoint(cx, cy);
        }
        g.getItem(at)->setcol(0, "n" + std::to_string(i));
    }
    g.updateBounds();
    TwriteSHP().Write(g, polygons ? 6 : 1, file);
}

// Ours: the import, then each export of the layer read.
std::unique_ptr<TgobArray> sideBySide(const std::string& dir, const std::string& name, int type) {
    const std::string source = dir + name + ".shp";
    std::unique_ptr<TgobArray> layer;
    const Tmeasure read = bestOf(kRuns, [&] {
        auto fresh = std::make_unique<TgobArray>();
        vecActor().ImportFile(*fresh, source);
        layer = std::move(fresh);
    });
    std::printf("%s: %d objects\n", name.c_str(), layer->getcount());
    const Tmeasure gdalRead = peerBestOf(kRuns, "rm -rf '" + dir + "mem'; ogr2ogr -f Memory '" + dir + "mem' '" + source + "'");
    print((name + " imported").c_str(), read, "ogr2ogr Memory", gdalRead);
    vecActor().shpType = type;
    struct Target {
        const char* ext;
        const char* driver;
    };
    for (const Target& t : {Target{"shp", "ESRI Shapefile"}, Target{"dxf", "DXF"}, Target{"kml", "KML"}}) {
        const std::string ours = dir + name + "_ours." + t.ext, theirs = dir + name + "_gdal." + t.ext;
        const Tmeasure write = bestOf(kRuns, [&] { vecActor().ExportFile(*layer, ours); });
        const Tmeasure copy =
            peerBestOf(kRuns, "rm -f '" + theirs + "'; ogr2ogr -f '" + t.driver + "' '" + theirs + "' '" + source + "'");
        const Tmeasure gdalWrite{copy.seconds - gdalRead.seconds, copy.peakMiB};
        const std::string task = name + " exported to " + t.ext;
        print(task.c_str(), write, (std::string("ogr2ogr ") + t.ext).c_str(), gdalWrite);
    }
    return layer;
}

// Lines of latitude and longitude over Britain, 100 vertices each.
void llLines(TgobArray& ll, int lines) {
    for (int i = 0; i < lines; ++i) {
        Txyvalues xy;
        for (int v = 0; v < 100; ++v) xy.push_back({-5 + (i % 100) * 0.05 + v * 0.0004, 50.5 + (i / 100) * 0.07});
        ll.add(2, TpolyXyValues{xy});
    }
    ll.updateBounds();
}

// The British grid's shifts from the build's data (beside the program, ../app/) into the
// benchmark's program folder, where the coordinate system looks for them.
void provideGridShifts() {
    namespace fs = std::filesystem;
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "gb.dat";
    fs::copy_file(built, os->basedir() + "gb.dat", fs::copy_options::overwrite_existing);
}

void projectedSideBySide(const std::string& dir, int lines) {
    constexpr int kKml = 125, kLines = 2;
    provideGridShifts();
    TgobArray ll;
    llLines(ll, lines);
    TwriteSHP().Write(ll, kLines, dir + "ll.shp");
    std::printf("%d vertices of latitude and longitude\n", lines * 100);

    TvecImport import(kKml);
    import.projection = std::make_unique<TlatLong>();
    import.projection->setdef("uk national grid");
    std::vector<TgobArray> copies(kRuns);
    for (TgobArray& copy : copies) copy.append(ll, true, false);
    std::size_t run = 0;
    const Tmeasure ours = bestOf(kRuns, [&] { import.preSave(copies[run++]); });
    const Tmeasure copy = peerBestOf(kRuns, "rm -f '" + dir + "copy.shp'; ogr2ogr '" + dir + "copy.shp' '" + dir + "ll.shp'");
    const Tmeasure converted = peerBestOf(
        kRuns, "rm -f '" + dir + "bng.shp'; ogr2ogr -s_srs EPSG:4326 -t_srs EPSG:27700 '" + dir + "bng.shp' '" + dir + "ll.shp'");
    printSideBySide("import's pre-save step to the British grid", ours, "ogr2ogr -t_srs",
                    Tmeasure{converted.seconds - copy.seconds, converted.peakMiB});

    TgobArray& grid = copies.front();
    grid.updateBounds();
    std::printf("British grid box %.0f %.0f .. %.0f %.0f\n", grid.x1, grid.y1, grid.x2, grid.y2);
    TwriteSHP().Write(grid, kLines, dir + "grid.shp");
    TvecExport exporter(kKml);
    const Tmeasure write = bestOf(kRuns, [&] { exporter.save(grid, dir + "ours.kml", "", "uk national grid"); });
    const Tmeasure read = peerBestOf(kRuns, "rm -rf '" + dir + "mem'; ogr2ogr -f Memory '" + dir + "mem' '" + dir + "grid.shp'");
    const Tmeasure kml = peerBestOf(kRuns, "rm -f '" + dir + "gdal.kml'; ogr2ogr -f KML -s_srs EPSG:27700 -t_srs EPSG:4326 '" +
                                               dir + "gdal.kml' '" + dir + "grid.shp'");
    printSideBySide("KML export from the British grid", write, "ogr2ogr -f KML -t_srs",
                    Tmeasure{kml.seconds - read.seconds, kml.peakMiB});
}

// Points with an owner and a number of rooms (0..99), read and searched for rooms > 49 and
// one owner of ten.
void sqlSideBySide(const std::string& dir, int count) {
    const std::string source = dir + "rooms.shp", condition = "rooms > 49 AND owner = 'owner3'";
    {
        TgobArray g;
        g.addColumn("owner", "", 1);
        g.addColumn("rooms", "", 3);
        for (int i = 0; i < count; ++i) {
            Tgob& gob = *g.getItem(g.addPoint(400000 + (i % 1000) * 10.0, 100000 + (i / 1000) * 10.0));
            gob.setcol(0, "owner" + std::to_string(i % 10));
            gob.setcol(1, std::to_string((i * 7) % 100));
        }
        g.updateBounds();
        TwriteSHP().Write(g, 1, source);
    }
    int found = 0;
    const Tmeasure ours = bestOf(kRuns, [&] {
        TgobArray layer;
        vecActor().ImportFile(layer, source);
        TsqlCriteria search;
        search.setLayer(&layer);
        found = search.apply(condition);
    });
    // The peer reads the same points from a GeoPackage, its own SQLite form.
    const std::string package = dir + "rooms.gpkg";
    std::system(("ogr2ogr -f GPKG '" + package + "' '" + source + "'").c_str());
    const Tmeasure theirs = peerBestOf(
        kRuns, "rm -rf '" + dir + "found'; ogr2ogr -f Memory -where \"" + condition + "\" '" + dir + "found' '" + package + "'");
    std::printf("%d points, %d found\n", count, found);
    printSideBySide("points read and searched by SQL", ours, "ogr2ogr -where", theirs);
}

}  // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const int polygons = argc > 2 ? std::stoi(argv[2]) : 100'000;
    const OsScope scope;
    const std::string dir = scope.path("");
    writeSource(dir + "points.shp", points, false);
    writeSource(dir + "polygons.shp", polygons, true);
    sideBySide(dir, "points", 1);
    std::unique_ptr<TgobArray> layer = sideBySide(dir, "polygons", 6);
    projectedSideBySide(dir, points / 100);
    sqlSideBySide(dir, points);

    // The frame's first preview: the loaded layer fitted and drawn once.
    auto* page = new TvecDlg();
    page->frame.g.getitem(page->frame.g.add())->take(*layer);
    page->display();
    const Tmeasure preview = bestOf(kRuns, [&] {
        page->initPreview();
        page->preview->redraw();
    });
    std::printf("%-44s ours %8.3f s %7.1f MiB | aim 0.300 s\n", "polygons' first preview", preview.seconds, preview.peakMiB);
    page->dlg->close();
    plat::Application::processEvents(50);  // the page is freed once the dialogue closed
    delete recent;  // made by the page's file buttons, before the services go
    recent = nullptr;
    return 0;
}
