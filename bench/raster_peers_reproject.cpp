// Re-projection beside GDAL: a 4000 x 4000 height grid and a 5000 x 5000 bitmap taken from
// UTM zone 30 into latitude and longitude by TLLter and TLLbits, beside GDALWarp in this
// process on the same data held in memory and the same target lattice, each at its default
// transform: the grid -r cubic with its kernel at one source cell, both approximating the
// transform within 0.125 source cells (GDAL's default error threshold, our maxError set to
// it), the bitmap -r near. The grids are compared point by point away from the source's
// edges, within the rise of a quarter cell. The bitmap is 5000 pixels square, not 10,000:
// bitmaps are held to the image limit (128 MB). Aim: the grid twice GDAL's speed.
//   taskset -c 3 build/release/bench/raster_peers_reproject
// Times are processor seconds, the fastest of three runs; memory is the peak above what was
// resident before each run. GDAL's sources are made in memory datasets before the runs.

#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geometry/i_LL.h"
#include "peers_support.h"
#include "platform/bitmap.h"
#include "raster/p_3d.h"
#include "raster/p_LatLong.h"
#include "raster/p_LatLong_bits.h"
#include "services_support.h"

namespace {

constexpr int kGridSide = 4000, kBitmapSide = 5000;
constexpr double kX1 = 300000, kY1 = 5400000, kCell = 100;
constexpr double kMaxError = 0.125;

std::string number(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

double hills(int c, int r) { return 300 + 150 * std::sin(c / 310.0) * std::cos(r / 270.0) + 20 * std::sin((c + r) / 37.0); }

// A side x side memory dataset in UTM zone 30 of one band of `type`, cell centres from
// (kX1 + cell / 2, kY1 + cell / 2), its rows from the north filled by value(c, r) (r = 0 south).
GDALDatasetH memoryRaster(int side, double cell, GDALDataType type, const std::function<double(int, int)>& value) {
    GDALDatasetH set = GDALCreate(GDALGetDriverByName("MEM"), "", side, side, 1, type, nullptr);
    double corner[6] = {kX1, cell, 0, kY1 + side * cell, 0, -cell};
    GDALSetGeoTransform(set, corner);
    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(utm, 32630);
    GDALSetSpatialRef(set, utm);
    OSRDestroySpatialReference(utm);
    std::vector<double> line(std::size_t(side), 0.0);
    GDALRasterBandH band = GDALGetRasterBand(set, 1);
    for (int y = 0; y < side; ++y) {
        for (int c = 0; c < side; ++c) line[std::size_t(c)] = value(c, side - 1 - y);
        if (GDALRasterIO(band, GF_Write, 0, y, side, 1, line.data(), side, 1, GDT_Float64, 0, 0) != CE_None) return nullptr;
    }
    return set;
}

// gdalwarp's arguments run by GDALWarp into a memory dataset; nullptr when it fails.
GDALDatasetH warp(GDALDatasetH source, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    int usageError = 0;
    GDALDatasetH out = GDALWarp("", nullptr, 1, &source, options, &usageError);
    GDALWarpAppOptionsFree(options);
    return out;
}

class ReprojectBench : public OsScope {
public:
    void run() {
        GDALAllRegister();
        utm.setcode(30);
        wgs.setcode(101);
        grid();
        bitmap();
    }

private:
    void grid() {
        Tgrid source(kGridSide, kGridSide, kX1 + kCell / 2, kY1 + kCell / 2, kCell);
        for (int r = 0; r < kGridSide; ++r)
            for (int c = 0; c < kGridSide; ++c) source.setItem(c, r, hills(c, r));
        GDALDatasetH peerSource = memoryRaster(kGridSide, kCell, GDT_Float64, hills);
        TLLter ll;
        ll.sLL = &utm, ll.tLL = &wgs;
        ll.maxError = kMaxError;
        bool ok = true;
        const Tmeasure ours = bestOfAbove(3, [&] { ok = ll.setsource(source) && ll.convert() && ok; });
        if (!ok) return (void)std::printf("grid not re-projected: %s\n", ll.err().c_str());
        const Tgrid& target = *ll.target();
        const double half = ll.tmp / 2;
        const std::vector<std::string> arguments = {
            "-of", "MEM", "-t_srs", "EPSG:4326", "-r", "cubic", "-wo", "XSCALE=1", "-wo", "YSCALE=1", "-dstnodata",
            "-999", "-te", number(ll.tx1 - half), number(ll.ty1 - half),
            number(ll.tx1 + (target.cols() - 0.5) * ll.tmp), number(ll.ty1 + (target.rows() - 0.5) * ll.tmp), "-tr",
            number(ll.tmp), number(ll.tmp)};
        GDALDatasetH warped = nullptr;
        const Tmeasure theirs = bestOfAbove(3, [&] {
            if (warped) GDALClose(warped);
            warped = warp(peerSource, arguments);
        });
        if (!warped) return (void)std::printf("gdalwarp failed\n");
        printSideBySide("grid 4000 x 4000, UTM to lat/long", ours, "GDALWarp", theirs);
        compare(target, ll, warped);
        GDALClose(warped);
        GDALClose(peerSource);
    }

    // The heights of both at the lattice points two cells inside the source's edges.
    void compare(const Tgrid& target, const TLLter& ll, GDALDatasetH warped) {
        const int cols = int(target.cols()), rows = int(target.rows());
        std::vector<double> theirs(std::size_t(cols) * rows);
        if (GDALRasterIO(GDALGetRasterBand(warped, 1), GF_Read, 0, 0, cols, rows, theirs.data(), cols, rows,
                         GDT_Float64, 0, 0) != CE_None)
            return (void)std::printf("the warped heights were not read\n");
        double rise = 0;  // the largest difference of neighbouring source values
        for (int r = 0; r + 1 < kGridSide; ++r)
            for (int c = 0; c + 1 < kGridSide; ++c)
                rise = std::max({rise, std::fabs(hills(c + 1, r) - hills(c, r)), std::fabs(hills(c, r + 1) - hills(c, r))});
        const double limit = rise / 4;
        double worst = 0;
        long compared = 0;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                double x = 0, y = 0;
                if (!convertBetween(wgs, utm, ll.tx1 + k * ll.tmp, ll.ty1 + r * ll.tmp, x, y)) continue;
                const double col = (x - kX1) / kCell - 0.5, row = (y - kY1) / kCell - 0.5;
                if (col < 2 || row < 2 || col > kGridSide - 3 || row > kGridSide - 3) continue;
                worst = std::max(worst, std::fabs(target.getItem(k, r) - theirs[std::size_t(rows - 1 - r) * cols + k]));
                ++compared;
            }
        std::printf("%-44s target %d x %d; %ld heights compared, largest difference %.4f (limit %.4f)%s\n", "", cols,
                    rows, compared, worst, limit, worst <= limit ? "" : " DIFFERENT");
    }

    void bitmap() {
        plat::Bitmap bm(kBitmapSide, kBitmapSide);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        const auto shade = [](int c, int r) { return ((c / 64 + r / 64) % 2) ? 200 : 40; };
        for (int y = 0; y < kBitmapSide; ++y)
            for (int x = 0; x < kBitmapSide; ++x) bm.setPixel(x, y, shade(x, kBitmapSide - 1 - y) * 0x010101);
        GDALDatasetH peerSource = memoryRaster(kBitmapSide, kCell, GDT_Byte, shade);
        TLLbits ll;
        ll.sLL = &utm, ll.tLL = &wgs;
        bool ok = true;
        const Tmeasure ours = bestOfAbove(3, [&] { ok = ll.setsource(bm, kX1, kY1, kCell) && ll.convert() && ok; });
        if (!ok) return (void)std::printf("bitmap not re-projected: %s\n", ll.err().c_str());
        const plat::Bitmap& target = *ll.target();
        const std::vector<std::string> arguments = {
            "-of", "MEM", "-t_srs", "EPSG:4326", "-r", "near", "-te", number(ll.tx1),
            number(ll.ty2 - target.height() * ll.tmp), number(ll.tx2), number(ll.ty2), "-ts",
            std::to_string(target.width()), std::to_string(target.height())};
        bool warped = true;
        const Tmeasure theirs = bestOfAbove(3, [&] {
            GDALDatasetH out = warp(peerSource, arguments);
            warped = out && warped;
            if (out) GDALClose(out);
        });
        if (!warped) std::printf("gdalwarp failed\n");
        printSideBySide("bitmap 5000 x 5000, UTM to lat/long", ours, "GDALWarp", theirs);
        GDALClose(peerSource);
    }

    TlatLong utm, wgs;
};

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ReprojectBench bench;
    bench.run();
    return 0;
}
