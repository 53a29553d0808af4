// MapInfo interchange files beside GDAL: a million points with two fields written by
// TwriteMapInfo and read back by TreadMapInfo, beside ogr2ogr -f Memory reading the same
// pair and ogr2ogr -f "MapInfo File" -dsco FORMAT=MIF writing a copy of it (which includes
// its reading). Ours runs in this process, ogr2ogr as a child timed from its resource use;
// processor seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_mapinfo [points]
#include <cstdio>
#include <filesystem>
#include <string>

#include "exchange/p_mitab.h"
#include "peers_support.h"
#include "points_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRuns = 3;

}  // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const WidgetFreeScope scope;
    const std::string file = scope.path("points.mif");
    Tmeasure write, read;
    {
        TgobArray layer;
        makePoints(layer, points);
        write = bestOf(kRuns, [&] {
            TwriteMapInfo writer;
            if (!writer.write(layer, file)) std::printf("write failed: %s\n", writer.err().c_str());
        });
    }
    int count = 0;
    read = bestOf(kRuns, [&] {
        TreadMapInfo reader;
        reader.open(file);
        count = reader.g->getcount();
    });
    if (count != points) std::printf("read %d of %d points\n", count, points);
    const std::string dir = scope.path("");
    const Tmeasure gdalRead = peerBestOf(kRuns, "rm -rf '" + dir + "mem'\nogr2ogr -f Memory '" + dir + "mem' '" + file + "'");
    const Tmeasure gdalWrite = peerBestOf(
        kRuns, "rm -f '" + dir + "copy.mif' '" + dir + "copy.mid'\nogr2ogr -f 'MapInfo File' -dsco FORMAT=MIF '" + dir +
                   "copy.mif' '" + file + "'");
    printSideBySide("MIF points read (aim ratio >= 1.5)", read, "ogr2ogr Memory", gdalRead);
    printSideBySide("MIF points written (aim ratio >= 1)", write, "ogr2ogr MIF", gdalWrite);
    return 0;
}
