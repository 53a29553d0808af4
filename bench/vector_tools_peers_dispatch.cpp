// Layers through the vector action dispatcher beside GDAL: a million points and 100,000
// polygons of 100 vertices, each a shapefile, imported by ImportFile beside ogr2ogr -f Memory,
// and exported by ExportFile to a shapefile, DXF and KML beside ogr2ogr -f "ESRI Shapefile",
// -f DXF and -f KML (whose reading of the source is taken off as well); then the utility
// frame's first preview of the polygons (aim 300 ms). Ours runs in this process, the peers as
// children timed from their resource use; processor seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/vector_tools_peers_dispatch [points] [polygons]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "exchange/p_shp.h"
#include "foundation/i_File.h"
#include "peers_support.h"
#include "platform/application.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecDlg.h"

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
