// The project model's timed tasks, each against its aim, printed as a table:
// - 100,000 markers read from a CSV file, beside Python's csv module reading the same file
//   into floats and texts (aim: 0.3 s);
// - the undo copy of a layer of 1,000,000 points (aim: 200 MB/s of drawing file written);
// - the spatial criteria of 100,000 points tested against a drawing of 10,000 polygons
//   (aim: 0.5 s).
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/i_base_os.h"
#include "peers_support.h"
#include "project/p_backup.h"
#include "project/p_criteria.h"
#include "project/p_markers.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// Passed to bestOf and peerBestOf alike, so both sides of a comparison get the same number of
// tries.
constexpr int kRuns = 5;

void markersCsv(const WidgetFreeScope& scope) {
    Tmarkers markers;
    for (int i = 0; i < 100'000; ++i) {
        markers.add(400000 + i * 0.125, 200000 - i * 0.5, 25000);
        // The comma inside each caption puts the CSV delimiter within a text value, so a reader
        // can't simply split rows at commas.
        markers.getItem(i)->setCaption("Marker, number " + std::to_string(i));
    }
    const std::string file = scope.path("markers.csv");
    markers.saveTo(file);
    const Tmeasure ours = bestOf(kRuns, [&] {
        // A new Tmarkers for each run keeps rows from an earlier run out of the load.
        Tmarkers back;
        back.loadfrom(file, true);
    });
    // next(r) passes over one header row. Columns 1, 2 and 6 must parse as floats, and a row of
    // fewer than seven fields ends the script with an error.
    const Tmeasure python = peerBestOf(kRuns, "/usr/bin/python3 -c '\n"
                                              "import csv, sys\n"
                                              "rows = []\n"
                                              "with open(sys.argv[1], newline=\"\", encoding=\"utf-8\") as f:\n"
                                              "    r = csv.reader(f)\n"
                                              "    next(r)\n"
                                              "    for row in r: rows.append((float(row[1]), float(row[2]), row[3], row[5], float(row[6])))\n"
                                              "' " + file);
    printSideBySide("100,000 markers from CSV (aim 0.3 s)", ours, "python csv", python);
}

void undoCopy(const WidgetFreeScope&) {
    TgobArray layer;
    layer.reserveObjects(1'000'000);
    // Integer division makes a grid of 1000 by 1000 points, 1.5 apart: i = 1234 gives column 234,
    // row 1, so (400351, 200001.5).
    for (int i = 0; i < 1'000'000; ++i) layer.addPoint(400000 + (i % 1000) * 1.5, 200000 + (i / 1000) * 1.5);
    TbackUp backup;
    backup.supressClear = false;
    backup.clear();
    const Tmeasure ours = bestOf(kRuns, [&] {
        backup.backUp(layer, false);
    });
    // Read before the last clear(), since file_size throws if the file is missing. Megabytes here
    // are 10^6 bytes, unlike the MiB of the peak memory.
    const double mb = static_cast<double>(std::filesystem::file_size(backup.tempName(0))) / 1e6;
    std::printf("%-44s ours %8.3f s %7.1f MiB | %.1f MB, %.0f MB/s (aim 200)\n", "undo copy of 1,000,000 points",
                ours.seconds, ours.peakMiB, mb, mb / ours.seconds);
    backup.clear();
}

void spatialCriteria(const WidgetFreeScope& scope) {
    TgobArray zones;
    for (int i = 0; i < 10'000; ++i) {
        const double x = (i % 100) * 100.0, y = (i / 100) * 100.0;
        // Squares of side 60 at a pitch of 100, each ring closed by repeating its first vertex: i
        // = 205 starts at (500, 200).
        zones.add(6, TpolyXyValues{{{x, y}, {x, y + 60}, {x + 60, y + 60}, {x + 60, y}, {x, y}}});
    }
    const std::string file = scope.path("zones.dra");
    saveDra(zones, file);
    TgobArray points;
    // The added 0.5 keeps points off the squares' whole-numbered edges. Point 300 is (1100.5,
    // 7300.5), inside a square; point 2 is (74.5, 182.5), in a gap. The pattern puts 37 of every
    // 100 consecutive points inside, 37,000 in all, a check on the printed count.
    for (int i = 0; i < 100'000; ++i) points.addPoint((i * 37 % 10000) * 1.0 + 0.5, (i * 91 % 10000) * 1.0 + 0.5);
    Tcriteria criteria;
    criteria.add().setdef("inside '" + file + "'");
    int met = 0;
    const Tmeasure ours = bestOf(kRuns, [&] {
        // Reset in each run, so the printed count is one run's and not the sum of all.
        met = 0;
        for (int i = 0; i < points.getcount(); ++i) {
            const Tgob& g = *points.getItem(i);
            met += criteria.MeetsSpatialCriteria(g.obType(), g.xy, g.x1, g.y1, g.x2, g.y2);
        }
    });
    std::printf("%-44s ours %8.3f s %7.1f MiB | %d met (aim 0.5 s)\n", "100,000 points inside 10,000 polygons",
                ours.seconds, ours.peakMiB, met);
}

}  // namespace

int main() {
    const WidgetFreeScope scope;
    std::printf("Project model (processor seconds, best of %d)\n", kRuns);
    markersCsv(scope);
    undoCopy(scope);
    spatialCriteria(scope);
    // The aims are only printed: a missed one leaves the exit code at 0.
    return 0;
}
