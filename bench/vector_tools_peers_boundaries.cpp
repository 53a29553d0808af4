// The boundary utilities beside GEOS through its C API, in this process:
// - 100,000 lines of 20 vertices (a brick pattern of wavy lines, each crossing a few others):
//   the spaghetti's load and first polygons (Tspaghetti::open), and the rebuild after one
//   boundary is switched off, beside GEOSUnaryUnion_r of the lines then GEOSPolygonize_r, and
//   beside shapely's unary_union then polygonize, which times its own calls;
// - 50,000 squares merged by a column (blocks of 4 by 4) beside GEOSUnaryUnion_r of each group;
// - a flood capture on a preview of 2,000 by 1,500 pixels (aim: 100 ms at most).
// Processor time, best of three, and the peak resident memory; each row is followed by what
// both sides counted. Run on one core:
//   taskset -c 6 build/release/bench/vector_tools_peers_boundaries
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "foundation/i_base_view.h"
#include "geos_support.h"
#include "peers_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_floodFill.h"
#include "vector_tools/p_polyBoundaries.h"
#include "vector_tools/p_spaghetti.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;

// A wavy line of 20 vertices from (x, y) along the axis, length 120 (a cell of 100 and a
// tenth beyond either end), waving by 3 across it.
Txyvalues wavy(double x, double y, bool horizontal) {
    Txyvalues xy;
    for (int k = 0; k < 20; ++k) {
        const double along = -10 + 120.0 * k / 19, across = 3 * std::sin(k * 1.3);
        xy.push_back(horizontal ? xyrec{x + along, y + across} : xyrec{x + across, y + along});
    }
    return xy;
}

// n lines: a grid of side cells, a horizontal and a vertical line a cell.
void bricks(TgobArray& g, int n) {
    const int side = static_cast<int>(std::sqrt(n / 2.0));
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            g.getItem(g.add(2, wavy(i * 100.0, j * 100.0, true)))->updateBounds();
            g.getItem(g.add(2, wavy(i * 100.0, j * 100.0, false)))->updateBounds();
        }
    g.updateBounds();
}

void spaghettiRows() {
    TgobArray lines;
    bricks(lines, 100000);
    int ours = 0, afterSwitch = 0, theirs = 0;
    Tspaghetti spag;
    const Tmeasure load = bestOf(kRuns, [&] {
        spag.open(lines);
        ours = spag.gb->getcount();
    });
    const Tmeasure rebuild = bestOf(kRuns, [&] {
        TlinksLite& nl = spag.links();
        for (const auto& link : nl.links)
            if (link->rightIndex >= 0 && link->leftIndex >= 0) {
                link->enabled = !link->enabled;
                break;
            }
        spag.changed = true;
        spag.rebuild();
        afterSwitch = spag.gb->getcount();
    });
    const Tmeasure peer = bestOfAbove(kRuns, [&] {
        GeosContext geos;
        std::vector<GEOSGeometry*> parts;
        for (int i = 0; i < lines.getcount(); ++i)
            parts.push_back(GEOSGeom_clone_r(geos.handle, geos.lineString(lines.getItem(i)->xy[0])));
        GEOSGeometry* collection = GEOSGeom_createCollection_r(geos.handle, GEOS_MULTILINESTRING, parts.data(),
                                                               static_cast<unsigned>(parts.size()));
        GEOSGeometry* noded = GEOSUnaryUnion_r(geos.handle, collection);
        const GEOSGeometry* input[] = {noded};
        GEOSGeometry* faces = GEOSPolygonize_r(geos.handle, input, 1);
        theirs = GEOSGetNumGeometries_r(geos.handle, faces);
        geos.discard(faces);
        geos.discard(noded);
        geos.discard(collection);
    });
    // shapely's unary_union then polygonize, timing its own calls once (the lines read first).
    const fs::path dir = fs::temp_directory_path() / "qv-boundaries-peers";
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "lines.txt");
        out.precision(17);
        for (int i = 0; i < lines.getcount(); ++i) {
            for (const xyrec& p : lines.getItem(i)->xy[0]) out << p.x << " " << p.y << " ";
            out << "\n";
        }
        std::ofstream(dir / "polygonize.py")
            << "import sys,time\nfrom shapely.geometry import LineString\nfrom shapely.ops import unary_union,polygonize\n"
               "ls=[]\nfor row in open(sys.argv[1]):\n  v=[float(t) for t in row.split()]\n"
               "  ls.append(LineString(list(zip(v[0::2],v[1::2]))))\n"
               "t=time.process_time(); faces=list(polygonize(unary_union(ls))); print(time.process_time()-t, len(faces))\n";
    }
    double shapelySeconds = 0;
    long shapelyFaces = 0;
    if (!runTimedPython((dir / "polygonize.py").string(), (dir / "lines.txt").string(), shapelySeconds, shapelyFaces))
        shapelySeconds = 0;
    printSideBySide("spaghetti: 100,000 lines, load and polygons", load, "union+polygon.", peer);
    printSideBySide("spaghetti: 100,000 lines, load and polygons", load, "shapely", Tmeasure{shapelySeconds, 0});
    printSideBySide("spaghetti: rebuild after one switch", rebuild, "union+polygon.", peer);
    std::printf("  faces: ours %d (%d after the switch), GEOS %d, shapely %ld (its memory is not measured)\n", ours,
                afterSwitch, theirs, shapelyFaces);
}

void mergeRow() {
    TgobArray squares;
    squares.addColumn("block", "", 1);
    const int side = 224;  // 50,176 squares
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            Tgob& gob = *squares.getItem(squares.add(
                6, TpolyXyValues{{{i * 10.0, j * 10.0}, {i * 10.0, j * 10.0 + 10}, {i * 10.0 + 10, j * 10.0 + 10},
                                  {i * 10.0 + 10, j * 10.0}, {i * 10.0, j * 10.0}}}));
            gob.setcol(0, std::to_string(i / 4) + "," + std::to_string(j / 4));
            gob.updateBounds();
        }
    squares.updateBounds();
    int ours = 0, theirs = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        TpolyBoundaries merge(232);
        TgobArrays layers;
        layers.owned = false;
        layers.add(&squares);
        merge.load(layers, "", true);
        merge.mergeCode = 0;
        merge.merge();
        TgobArray result;
        merge.mergedResult(result);
        ours = result.getcount();
    });
    const Tmeasure peer = bestOfAbove(kRuns, [&] {
        GeosContext geos;
        std::map<std::string, std::vector<GEOSGeometry*>> groups;
        for (int i = 0; i < squares.getcount(); ++i)
            groups[squares.getItem(i)->getcol(0)].push_back(
                GEOSGeom_clone_r(geos.handle, geos.polygon(squares.getItem(i)->xy[0])));
        theirs = 0;
        for (auto& [key, members] : groups) {
            GEOSGeometry* collection = GEOSGeom_createCollection_r(geos.handle, GEOS_MULTIPOLYGON, members.data(),
                                                                   static_cast<unsigned>(members.size()));
            GEOSGeometry* merged = GEOSUnaryUnion_r(geos.handle, collection);
            theirs += GEOSGetNumGeometries_r(geos.handle, merged);
            geos.discard(merged);
            geos.discard(collection);
        }
    });
    printSideBySide("merge: 50,176 squares by a column", mine, "union by group", peer);
    std::printf("  merged polygons: ours %d, GEOS %d\n", ours, theirs);
}

void floodRow() {
    TgobArray lines;
    bricks(lines, 2000);
    TgobArrays layers;
    layers.add(&lines);
    Tview view;
    view.box = {0, 0, 2000, 1500};
    view.centrex = lines.x2 / 2;
    view.centrey = lines.y2 / 2;
    view.setmp(lines.x2 / 1500);
    TfloodFill flood;
    int captured = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        flood.sourceLoaded(&layers);
        flood.polys.clearObjects();
        flood.drawMono(view, 2000, 1500);
        flood.mouseMove(view, 1000, 750);
        flood.mouseUp(view, 1000, 750, false);
        captured = flood.polys.getcount();
    });
    std::printf("%-44s ours %8.3f s %7.1f MiB (drawing the picture included; aim 0.100 s)\n",
                "flood capture on 2,000 x 1,500 pixels", mine.seconds, mine.peakMiB);
    std::printf("  captured: %d polygon\n", captured);
}

}  // namespace

int main() {
    const WidgetFreeScope services;
    floodRow();
    mergeRow();
    spaghettiRows();
    return 0;
}
