// Terrain beside GDAL: a 10,000 x 10,000 ESRI ASCII grid and a 3601 x 3601 SRTM tile read by
// TArcGrid and THgtGrid beside gdal_translate -of GTiff of the same files; contours at 10
// levels on a 4000 x 4000 grid beside gdal_contour on the same levels (its lines kept in
// memory, -f Memory, from a GeoTIFF of the grid); and 10 million smooth heights scanned by
// rows, with the owner calls they cost. Aims: reading no slower than GDAL, contours within
// 1.5 times gdal_contour, no owner calls inside a loaded window.
//   taskset -c 3 build/release/bench/raster_peers_terrain [esri|srtm|smooth|contours]
// Times are processor seconds, the fastest of the runs: ours of this process, GDAL's of its
// child processes (with gdal_startup, one run doing nothing). The inputs (about 1 GB) are
// made once under the temporary folder and deleted at the end.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "peers_support.h"
#include "platform/process.h"
#include "raster/p_3d_files.h"
#include "services_support.h"

namespace {

constexpr int kArcSide = 10000, kTileSide = 3601, kContourSide = 4000;
constexpr int kLevels = 10;
constexpr long kSmoothHeights = 10'000'000;
constexpr int kLimitMs = 60 * 60 * 1000;

// A terrain of hills and valleys, in metres with two decimals.
double terrain(int c, int r) {
    const double h = 600 + 250 * std::sin(c / 410.0) * std::cos(r / 370.0) + 80 * std::sin((c + 2 * r) / 97.0) +
                     15 * std::cos((3 * c - r) / 23.0);
    return std::round(h * 100) / 100;
}

void writeArcGrid(const std::string& name, int side) {
    std::ofstream out(name, std::ios::binary);
    out << "ncols " << side << "\nnrows " << side << "\nxllcorner 400000\nyllcorner 100000\ncellsize 5\n";
    std::string line;
    char number[32];
    for (int r = side - 1; r >= 0; --r) {
        line.clear();
        for (int c = 0; c < side; ++c) {
            const auto end = std::to_chars(number, number + sizeof number, terrain(c, r), std::chars_format::fixed, 2).ptr;
            line.append(number, end);
            line += c + 1 < side ? ' ' : '\n';
        }
        out << line;
    }
}

void writeTile(const std::string& name, int side) {
    std::string bytes;
    bytes.reserve(std::size_t(side) * side * 2);
    for (int line = 0; line < side; ++line)
        for (int c = 0; c < side; ++c) {
            const auto h = std::uint16_t(std::int16_t(std::lround(terrain(c, side - 1 - line))));
            bytes += char(h >> 8);
            bytes += char(h & 0xFF);
        }
    std::ofstream(name, std::ios::binary) << bytes;
}

class TerrainBench : public WidgetFreeScope {
public:
    // Every case, or only those whose name holds `only`.
    void run(const std::string& only) {
        const auto wanted = [&](const char* name) { return only.empty() || std::string(name).find(only) != std::string::npos; };
        const std::string arc = path("big.asc"), tile = path("N46E007.hgt"), contour = path("contour.asc");
        std::printf("making the inputs in %s ...\n", path("").c_str());
        const Tmeasure startup = peerBestOf(5, "gdal_translate --version > /dev/null");
        std::printf("%-44s %8.3f s\n", "gdal_startup", startup.seconds);
        if (wanted("esri")) {
            writeArcGrid(arc, kArcSide);
            reading<TArcGrid>("ESRI grid 10000 x 10000", arc, 3);
        }
        if (wanted("srtm") || wanted("smooth")) writeTile(tile, kTileSide);
        if (wanted("srtm")) reading<THgtGrid>("SRTM tile 3601 x 3601", tile, 5);
        if (wanted("smooth")) smoothHeights(tile);
        if (wanted("contours")) {
            writeArcGrid(contour, kContourSide);
            contours(contour);
        }
    }

private:
    template <class Reader>
    void reading(const char* task, const std::string& file, int runs) {
        bool ok = true;
        const Tmeasure ours = bestOf(runs, [&] {
            Reader grid;
            ok = grid.setFilename(file) && ok;
        });
        const Tmeasure theirs = peerBestOf(runs, "gdal_translate -q -of GTiff '" + file + "' '" + path("out.tif") + "'");
        std::filesystem::remove(path("out.tif"));
        if (!ok) std::printf("%s: not read\n", task);
        printSideBySide(task, ours, "gdal_translate", theirs);
    }

    void smoothHeights(const std::string& file) {
        THgtGrid grid;
        grid.setFilename(file);
        const int perCell = 4;
        const long rows = kSmoothHeights / ((kTileSide - 1) * perCell);
        double sum = 0;
        const Tmeasure ours = bestOf(3, [&] {
            for (long r = 0; r < rows; ++r)
                for (int k = 0; k < (kTileSide - 1) * perCell; ++k) sum += grid.CurvedZ(double(k) / perCell, r + 0.5);
        });
        // The same scan on an evaluator of our own, counting what it asks the grid.
        long asked = 0;
        TgridGeom g(grid.cellsize(), [&](TObject* sender) {
            auto* e = static_cast<TgridGeom*>(sender);
            ++asked;
            e->requestedZ = grid.fetchZ(e->col, e->row);
        });
        for (long r = 0; r < rows; ++r)
            for (int k = 0; k < (kTileSide - 1) * perCell; ++k) sum += g.getCurvedZ(double(k) / perCell, r + 0.5);
        const long cells = rows * (kTileSide - 1);
        std::printf("%-44s ours %8.3f s %7.1f MiB | %ld owner calls for %ld cells: %.1f a window, %ld more%s\n",
                    "10M smooth heights by rows", ours.seconds, ours.peakMiB, asked, cells, double(asked) / cells,
                    asked - cells * 16, sum == 0 ? " (no heights)" : "");
    }

    void contours(const std::string& file) {
        TArcGrid grid;
        grid.setFilename(file);
        std::vector<double> levels;
        std::string list;
        for (int i = 0; i < kLevels; ++i) {
            levels.push_back(grid.minz() + (grid.maxz() - grid.minz()) * (i + 0.5) / kLevels + 0.005);
            char number[32];
            list += " " + std::string(number, std::to_chars(number, number + sizeof number, levels.back()).ptr);
        }
        std::size_t chains = 0, points = 0;
        const Tmeasure ours = bestOf(3, [&] {
            chains = points = 0;
            for (const double level : levels) {
                TpolyXyValues xy;
                grid.GetContour(level, xy);
                chains += xy.size();
                for (const Txyvalues& chain : xy) points += chain.size();
            }
        });
        const std::string tif = path("contour.tif");
        std::string output;
        plat::runProgramForOutput("/bin/sh", {"-c", "gdal_translate -q -of GTiff '" + file + "' '" + tif + "'"}, output,
                                  kLimitMs);
        const Tmeasure theirs = peerBestOf(3, "gdal_contour -q -f Memory -fl" + list + " '" + tif + "' mem");
        printSideBySide("contours 4000 x 4000 at 10 levels", ours, "gdal_contour", theirs);
        std::printf("%-44s %zu lines of %zu points\n", "", chains, points);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    TerrainBench bench;
    bench.run(argc > 1 ? argv[1] : "");
    return 0;
}
