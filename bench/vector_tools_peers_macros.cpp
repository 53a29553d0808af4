// The utility macros beside their peers: "convert file" of a million points from a drawing
// to a shapefile and to CSV beside ogr2ogr converting the same points from a shapefile, and
// "set attribute" over a million objects (a drawing read, its column set by an SQL
// expression through the guarded search table, written again) beside the sqlite3 shell
// running the same UPDATE on a database file of the same values. Ours runs in this process,
// the peers as children timed from their resource use; processor seconds, best of three.
// Run on one core:
//   taskset -c 5 build/release/bench/vector_tools_peers_macros [objects]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/p_shp.h"
#include "peers_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_attributeMacro.h"
#include "vector_tools/p_utility.h"

namespace {

constexpr int kRuns = 3;

TStringList lines(std::initializer_list<std::string> items) {
    TStringList list;
    for (const std::string& item : items) list.add(item);
    return list;
}

// The points, a column n of their numbers, as a drawing and a shapefile; the same numbers
// as a table of an SQLite file.
void writeSources(const std::string& dir, int count) {
    TgobArray g;
    g.addColumn("n", "", 3);
    for (int i = 0; i < count; ++i)
        g.getItem(g.addPoint(400000 + (i % 1000) * 10.0, 100000 + (i / 1000) * 10.0))->setcol(0, std::to_string(i));
    g.updateBounds();
    TwriteDra().write(g, dir + "points.dra");
    TwriteSHP().Write(g, 1, dir + "points.shp");
    std::string output;
    TchildUse use;
    runMeasuredShell("rm -f '" + dir + "points.db'; sqlite3 '" + dir +
                         "points.db' 'CREATE TABLE dra(n INTEGER); WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                         "FROM c WHERE i < " + std::to_string(count - 1) + ") INSERT INTO dra SELECT i FROM c;'",
                     output, use);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const OsScope scope;
    const std::string dir = (std::filesystem::temp_directory_path() / "qv_bench_macros/").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeSources(dir, count);
    std::printf("%d points\n", count);
    TutilityMan man;
    for (const char* ext : {"shp", "csv"}) {
        const std::string ours = dir + "ours." + ext, theirs = dir + "gdal." + ext;
        const Tmeasure convert = bestOf(kRuns, [&] {
            std::filesystem::remove(ours);
            man.runMacro(38, lines({"source=" + dir + "points.dra", "target=" + ours}));
        });
        const std::string driver = std::string(ext) == "shp" ? "ESRI Shapefile" : "CSV";
        const Tmeasure peer = peerBestOf(kRuns, "rm -f '" + theirs + "'; ogr2ogr -f '" + driver + "' '" + theirs + "' '" +
                                                    dir + "points.shp'");
        printSideBySide(("convert file to " + std::string(ext)).c_str(), convert, "ogr2ogr", peer);
    }
    const Tmeasure set = bestOf(kRuns, [&] {
        man.runMacro(57, lines({"filename=" + dir + "points.dra", "target=" + dir + "set.dra", "n=n * 2"}));
    });
    const Tmeasure update = peerBestOf(kRuns, "sqlite3 '" + dir + "points.db' 'UPDATE dra SET n = n * 2;'");
    printSideBySide("set attribute, drawing to drawing", set, "sqlite3", update);
    TgobArray layer;
    {
        TgobArray g;
        g.addColumn("n", "", 3);
        for (int i = 0; i < count; ++i) g.getItem(g.addPoint(i, i))->setcol(0, std::to_string(i));
        layer.take(g);
    }
    const Tmeasure inMemory = bestOf(kRuns, [&] { doAttribute(57, layer, lines({"n=n * 2"})); });
    printSideBySide("set attribute, layer in memory", inMemory, "sqlite3", update);
    std::filesystem::remove_all(dir);
    return 0;
}
