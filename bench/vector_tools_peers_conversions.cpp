// The transform, resample, conversion and inherit utilities beside their peers:
// - a two-point calibration of 10,000,000 vertices, drawing to drawing, beside ogr2ogr -ct with
//   the same similarity as a PROJ affine step, shapefile to shapefile;
// - "Divide segments longer than" over 20,000 lines beside GEOS's densify (what shapely's
//   segmentize calls), in this process;
// - "Points to triangles" of 100,000 points beside Qhull through scipy.spatial.Delaunay, which
//   times its own call;
// - inheriting from 10,000 squares to 100,000 points beside GEOS's prepared contains on the
//   candidates of an STRtree, in this process.
// Processor time, best of three, and the peak resident memory; each row is followed by what
// both sides counted. Run on one core:
//   taskset -c 6 build/release/bench/vector_tools_peers_conversions
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "geos_support.h"
#include "peers_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecConvert.h"
#include "vector_tools/p_vecInherit.h"
#include "vector_tools/p_vecResample.h"
#include "vector_tools/p_vecTransform.h"

namespace {

namespace fs = std::filesystem;
// The Delaunay script in trianglesRow carries its own literal 3 for its repeats, so a change here
// has to be made there too.
constexpr int kRuns = 3;

// The path is the same on every call and this program does not empty it, so files left by one run
// are there for the next; calibrationRow relies on that.
fs::path folder() {
    const fs::path dir = fs::temp_directory_path() / "qv-conversions-peers";
    fs::create_directories(dir);
    return dir;
}

// Counts the vertices of all parts as stored, so a closed ring's repeated end point counts too.
int vertexCount(const TgobArray& g) {
    int n = 0;
    for (int i = 0; i < g.getcount(); ++i)
        for (const Txyvalues& part : g.getItem(i)->xy) n += static_cast<int>(part.size());
    return n;
}

// 100,000 lines of 100 vertices across a 100 km square.
void longLines(TgobArray& g) {
    // The fixed seed gives the same lines on each run, so timings from different runs compare the
    // same work.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> at(0, 100000), step(-50, 50);
    for (int i = 0; i < 100000; ++i) {
        Txyvalues line;
        double x = at(rng), y = at(rng);
        // A random walk: the start itself is not stored, and each vertex lies at most 50 from the
        // one before on either axis. Braces evaluate left to right, so x takes its draw before y.
        for (int k = 0; k < 100; ++k) line.push_back({x += step(rng), y += step(rng)});
        g.getItem(g.add(2, line))->updateBounds();
    }
    g.updateBounds();
}

void calibrationRow() {
    const fs::path dir = folder();
    const std::string dra = (dir / "lines.dra").string(), moved = (dir / "ours-moved.dra").string();
    const std::string shp = (dir / "lines.shp").string(), shpMoved = (dir / "moved.shp").string();
    // Writing 10,000,000 vertices twice is slow, so existing sources are reused. Existence is the
    // sole test: after a change to longLines, delete both files or the old lines are measured.
    if (!fs::exists(dra) || !fs::exists(shp)) {
        TgobArray g;
        longLines(g);
        TwriteDra().write(g, dra);
        vecActor().shpType = 2;  // lines
        vecActor().ExportFile(g, shp);
    }
    // (0, 0) to (1000, 2000) and (1000, 0) to (1999.9, 2010): a turn, a scale and a shift.
    const double sx1 = 0, sy1 = 0, sx2 = 1000, sy2 = 0, tx1 = 1000, ty1 = 2000, tx2 = 1999.9, ty2 = 2010;
    // The source segment is horizontal, so its length alone divides the target's differences: a =
    // 999.9 / 1000 = 0.9999 and b = 10 / 1000 = 0.01. A source segment with sy1 unequal to sy2
    // would need the full rotation formula.
    const double a = (tx2 - tx1) / (sx2 - sx1), b = (ty2 - ty1) / (sx2 - sx1);
    int ours = 0;
    // Reading and writing are timed along with the transform because ogr2ogr does all three. The
    // drawing is read afresh in each run, so the shift is not applied to points already moved.
    const Tmeasure mine = bestOf(kRuns, [&] {
        TgobArray g;
        readDra(g, dra);
        TvecTransform().TwoPoint(g, sx1, sy1, sx2, sy2, tx1, ty1, tx2, ty2);
        TwriteDra writer;
        writer.withPercent = false;
        writer.write(g, moved);
        ours = vertexCount(g);
    });
    char ct[256];
    // PROJ computes x' = xoff + s11 x + s12 y and y' = yoff + s21 x + s22 y. For (1000, 0) that
    // gives 1000 + 999.9 = 1999.9 and 2000 + 10 = 2010, the second target point. The target's
    // first point serves as the offset because the source's first point is the origin.
    std::snprintf(ct, sizeof ct, "+proj=affine +xoff=%.10g +yoff=%.10g +s11=%.10g +s12=%.10g +s21=%.10g +s22=%.10g", tx1,
                  ty1, a, -b, b, a);
    // The pattern is unquoted so that the shell expands it to the shapefile's companion files as
    // well; ours-moved.dra does not match it. Naming one system on both sides leaves the affine
    // step as the only change to the coordinates.
    const Tmeasure peer = peerBestOf(kRuns, "rm -f " + (dir / "moved.*").string() + "\nogr2ogr -s_srs EPSG:27700 -t_srs EPSG:27700 -ct '" +
                                                std::string(ct) + "' " + shpMoved + " " + shp);
    printSideBySide("two-point calibration of 10,000,000 vertices", mine, "ogr2ogr -ct", peer);
    TgobArray back;
    // Read back from the file, so the printed point shows what was written and not what was in
    // memory.
    readDra(back, moved);
    std::printf("  vertices: ours %d; first moved to (%.3f, %.3f)\n", ours, back.getItem(0)->xy[0][0].x,
                back.getItem(0)->xy[0][0].y);
}

void divideRow() {
    TgobArray g;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> at(0, 100000), step(-500, 500);
    for (int i = 0; i < 20000; ++i) {
        Txyvalues line;
        double x = at(rng), y = at(rng);
        for (int k = 0; k < 20; ++k) line.push_back({x += step(rng), y += step(rng)});
        g.getItem(g.add(2, line))->updateBounds();
    }
    constexpr double kLength = 10;
    TvecResampleRules rules;
    rules.method = 2;  // "Divide segments longer than"
    rules.value = kLength;
    long ours = 0, theirs = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        // The body runs several times, so the count starts again here; otherwise it would add up
        // over the runs.
        ours = 0;
        for (int i = 0; i < g.getcount(); ++i) {
            // The rules change the shape in place. Working on a copy keeps g undivided for the
            // next run and for the peer's lines below.
            TpolyXyValues shape(g.getItem(i)->xy);
            rules.apply(2, shape);
            ours += static_cast<long>(shape[0].size());
        }
    });
    GeosContext geos;
    std::vector<GEOSGeometry*> lines;
    // Built once before the timing, so the peer's figure leaves out the conversion of the vertices
    // into GEOS lines.
    for (int i = 0; i < g.getcount(); ++i) lines.push_back(geos.lineString(g.getItem(i)->xy[0]));
    const Tmeasure peer = bestOfAbove(kRuns, [&] {
        theirs = 0;
        for (GEOSGeometry* line : lines) {
            GEOSGeometry* dense = GEOSDensify_r(geos.handle, line, kLength);
            theirs += GEOSGeomGetNumPoints_r(geos.handle, dense);
            geos.discard(dense);
        }
    });
    printSideBySide("20,000 lines divided every 10 m", mine, "GEOSDensify", peer);
    std::printf("  vertices: ours %ld, GEOS %ld\n", ours, theirs);
}

void trianglesRow() {
    const fs::path dir = folder();
    TgobArrays layers;
    TgobArray& points = *layers.getitem(layers.add());
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> at(0, 100000);
    std::ofstream xy(dir / "points.txt");
    // Seventeen significant digits bring a double back exactly from text, so Qhull gets the very
    // points that ours gets.
    xy.precision(17);
    for (int k = 0; k < 100000; ++k) {
        const double x = at(rng), y = at(rng);
        points.getItem(points.addPoint(x, y))->updateBounds();
        xy << x << " " << y << "\n";
    }
    // Closing flushes the stream; without it the script could read a file with its last points
    // missing.
    xy.close();
    int ours = 0;
    TvecConvert convert(1);
    convert.opt = convertOption::triangles;
    convert.setSource(layers);
    const Tmeasure mine = bestOf(kRuns, [&] {
        TgobArrays g;
        convert.apply(g);
        ours = 0;
        // The comparison adds 1 for each object of type 6, the type this program gives its closed
        // rings, so other objects in the result are not counted as triangles.
        for (int i = 0; i < g.getitem(0)->getcount(); ++i) ours += g.getitem(0)->getItem(i)->obType() == 6;
    });
    // The interpreter's start and the points' reading are left out: the script times its call.
    const std::string script = "import sys,time,numpy\nfrom scipy.spatial import Delaunay\n"
                               "p=numpy.loadtxt(sys.argv[1])\nbest=1e300\n"
                               "for _ in range(3):\n  t=time.process_time(); d=Delaunay(p); best=min(best,time.process_time()-t)\n"
                               "print(best, len(d.simplices))\n";
    std::ofstream(dir / "delaunay.py") << script;
    double seconds = 0;
    long theirs = 0;
    // A failed script, for instance where scipy is not installed, shows as 0 seconds and does not
    // stop the remaining rows.
    if (!runTimedPython((dir / "delaunay.py").string(), (dir / "points.txt").string(), seconds, theirs)) seconds = 0;
    printSideBySide("100,000 points to triangles", mine, "Qhull (scipy)", Tmeasure{seconds, 0});
    std::printf("  triangles: ours %d, Qhull %ld (the peer's memory is not measured)\n", ours, theirs);
}

void inheritRow() {
    TgobArrays sources, targets;
    TgobArray& squares = *sources.getitem(sources.add());
    squares.addColumn("name", "", 1);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            // Squares of 60 on a pitch of 100 never touch, so a point falls in one at most. Square
            // i = 1, j = 0 spans 110 to 170 by 10 to 70 and is named 100. They cover 36 % of the
            // area, so about 36,000 points should inherit.
            const double x = i * 100 + 10, y = j * 100 + 10;
            Tgob& s = *squares.getItem(squares.add(6, Txyvalues{{x, y}, {x, y + 60}, {x + 60, y + 60}, {x + 60, y}, {x, y}}));
            s.setcol(0, std::to_string(i * 100 + j));
            s.updateBounds();
        }
    squares.updateBounds();
    TgobArray& points = *targets.getitem(targets.add());
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> at(0, 10000);
    for (int k = 0; k < 100000; ++k) points.getItem(points.addPoint(at(rng), at(rng)))->updateBounds();
    points.updateBounds();
    int ours = 0, theirs = 0;
    TvecInheritRules rules;
    rules.useLines = rules.usePoints = false;
    rules.setSources(sources);
    const Tmeasure mine = bestOf(kRuns, [&] {
        rules.setTargets(targets);
        ours = 0;
        for (int k = 0; k < points.getcount(); ++k) ours += rules.found(0, k);
    });
    std::vector<Txyvalues> rings;
    for (int i = 0; i < squares.getcount(); ++i) rings.push_back(squares.getItem(i)->xy[0]);
    std::vector<xyrec> spots;
    for (int k = 0; k < points.getcount(); ++k) spots.push_back(points.getItem(k)->xy[0][0]);
    // GEOS's contains is false for a point exactly on an edge, which is worth remembering if the
    // two counts ever differ by a few.
    const Tmeasure peer = bestOfAbove(kRuns, [&] { theirs = pointsInPreparedPolygons(rings, spots, GEOSPreparedContains_r); });
    printSideBySide("100,000 points inherit from 10,000 squares", mine, "GEOS prepared", peer);
    std::printf("  inherited: ours %d, GEOS %d\n", ours, theirs);
}

}  // namespace

// Rows by name (calibration, divide, triangles, inherit), all without arguments.
int main(int argc, char** argv) {
    // Output to a pipe or file is fully buffered by default; flushing at each line shows a row as
    // soon as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const WidgetFreeScope services;
    // With names given, the rows still run in the order below, and a name that matches none is
    // ignored without a message.
    const auto wanted = [&](const char* row) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == row) return true;
        return false;
    };
    if (wanted("calibration")) calibrationRow();
    if (wanted("divide")) divideRow();
    if (wanted("triangles")) trianglesRow();
    if (wanted("inherit")) inheritRow();
    // Called before the return because services is destroyed only when main ends, so it still
    // exists during this release.
    freeVecAct();
    return 0;
}
