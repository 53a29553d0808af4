// Terrain beside GDAL: a 10,000 x 10,000 ESRI ASCII grid and a 3601 x 3601 SRTM tile read by
// TArcGrid and THgtGrid beside gdal_translate -of GTiff of the same files; contours at 10
// levels on a 4000 x 4000 grid beside GDALContourGenerateEx in this process on the same
// levels (the grid in a memory dataset, the lines in a memory layer, as gdal_contour -f
// Memory -fl), with the lengths of both; and 10 million smooth heights scanned by rows, with
// the owner calls they cost. Aims: reading no slower than GDAL, contours no slower than
// GDAL, no owner calls inside a loaded window.
//   taskset -c 3 build/release/bench/raster_peers_terrain [esri|srtm|smooth|contours]
// Times are processor seconds, the fastest of the runs: ours of this process, GDAL's of its
// child processes (with gdal_startup, one run doing nothing) or in this process for the
// contours, where memory is the peak above what was resident before each run. The inputs (about 1 GB) are
// made once under the temporary folder and deleted at the end.

#include <gdal.h>
#include <cpl_string.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "peers_support.h"
#include "raster/p_3d_files.h"
#include "services_support.h"

namespace {

constexpr int kArcSide = 10000, kTileSide = 3601, kContourSide = 4000;
constexpr int kLevels = 10;
constexpr long kSmoothHeights = 10'000'000;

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
        for (int i = 0; i < kLevels; ++i)
            levels.push_back(grid.minz() + (grid.maxz() - grid.minz()) * (i + 0.5) / kLevels + 0.005);
        std::size_t chains = 0, points = 0;
        double ourLength = 0;
        const Tmeasure ours = bestOfAbove(3, [&] {
            chains = points = 0;
            ourLength = 0;
            // A value stored again, so that every run finds the grid's block ranges anew.
            grid.setItem(0, 0, grid.getItem(0, 0));
            for (const double level : levels) {
                TpolyXyValues xy;
                grid.GetContour(level, xy);
                chains += xy.size();
                for (const Txyvalues& chain : xy) {
                    points += chain.size();
                    for (std::size_t i = 1; i < chain.size(); ++i)
                        ourLength += std::hypot(chain[i].x - chain[i - 1].x, chain[i].y - chain[i - 1].y);
                }
            }
        });
        GDALAllRegister();
        GDALDatasetH heights = memoryGrid(grid);
        double theirLength = 0;
        const Tmeasure theirs = bestOfAbove(3, [&] { theirLength = gdalContours(heights, levels); });
        GDALClose(heights);
        printSideBySide("contours 4000 x 4000 at 10 levels", ours, "GDALContour", theirs);
        std::printf("%-44s %zu lines of %zu points; length %.1f km, theirs %.1f km (%+.3f%%)\n", "", chains, points,
                    ourLength / 1000, theirLength / 1000, 100 * (ourLength - theirLength) / theirLength);
    }

    // The grid's values in a memory dataset, each at its cell's centre.
    static GDALDatasetH memoryGrid(Tgrid& grid) {
        const int cols = int(grid.cols()), rows = int(grid.rows());
        GDALDatasetH set = GDALCreate(GDALGetDriverByName("MEM"), "", cols, rows, 1, GDT_Float64, nullptr);
        const double cell = grid.cellsize();
        double corner[6] = {grid.minx() - cell / 2, cell, 0, grid.maxy() + cell / 2, 0, -cell};
        GDALSetGeoTransform(set, corner);
        std::vector<double> line(std::size_t(cols), 0.0);
        for (int y = 0; y < rows; ++y) {
            for (int c = 0; c < cols; ++c) line[std::size_t(c)] = grid.getItem(c, rows - 1 - y);
            if (GDALRasterIO(GDALGetRasterBand(set, 1), GF_Write, 0, y, cols, 1, line.data(), cols, 1, GDT_Float64, 0,
                             0) != CE_None)
                std::printf("the heights were not copied\n");
        }
        return set;
    }

    // GDALContourGenerateEx at the levels into a memory layer, as gdal_contour -fl does; the
    // lines' length.
    static double gdalContours(GDALDatasetH heights, const std::vector<double>& levels) {
        GDALDatasetH lines = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(lines, "contour", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH id = OGR_Fld_Create("ID", OFTInteger);
        OGR_L_CreateField(layer, id, FALSE);
        OGR_Fld_Destroy(id);
        std::string list;
        for (const double level : levels) list += (list.empty() ? "" : ",") + std::to_string(level);
        char** options = CSLAddNameValue(nullptr, "FIXED_LEVELS", list.c_str());
        options = CSLAddNameValue(options, "ID_FIELD", "0");
        GDALContourGenerateEx(GDALGetRasterBand(heights, 1), layer, options, nullptr, nullptr);
        CSLDestroy(options);
        double length = 0;
        OGR_L_ResetReading(layer);
        for (OGRFeatureH f; (f = OGR_L_GetNextFeature(layer)) != nullptr; OGR_F_Destroy(f))
            length += OGR_G_Length(OGR_F_GetGeometryRef(f));
        GDALClose(lines);
        return length;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    TerrainBench bench;
    bench.run(argc > 1 ? argv[1] : "");
    return 0;
}
