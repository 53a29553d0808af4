// Re-projection beside GDAL: a 4000 x 4000 height grid and a 5000 x 5000 bitmap taken from
// UTM zone 30 into latitude and longitude by TLLter and TLLbits, beside gdalwarp -et 0 on the
// same data and target lattice (-r cubic with its kernel at one source cell for the grid,
// -r near for the bitmap). The bitmap is 5000 pixels square, not 10,000: bitmaps are held to
// the image limit (128 MB). Aim: within 1.5 times gdalwarp.
//   taskset -c 3 build/release/bench/raster_peers_reproject
// Times are processor seconds, the fastest of the runs: ours of this process, GDAL's of its
// child processes. The inputs are made under the temporary folder and deleted at the end.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "geometry/i_LL.h"
#include "peers_support.h"
#include "platform/bitmap.h"
#include "platform/process.h"
#include "raster/p_3d.h"
#include "raster/p_LatLong.h"
#include "raster/p_LatLong_bits.h"
#include "services_support.h"

namespace {

constexpr int kGridSide = 4000, kBitmapSide = 5000;
constexpr double kX1 = 300000, kY1 = 5400000, kCell = 100;

std::string number(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

double hills(int c, int r) { return 300 + 150 * std::sin(c / 310.0) * std::cos(r / 270.0) + 20 * std::sin((c + r) / 37.0); }

// An ESRI .hdr labelled raster of side x side cells of `bytes` bytes each, from the north.
void writeLabelled(const std::string& base, int side, int bits, double cell, const std::string& pixelType,
                   const std::function<void(std::ofstream&, int, int)>& value) {
    std::ofstream out(base + ".bil", std::ios::binary);
    for (int line = 0; line < side; ++line)
        for (int c = 0; c < side; ++c) value(out, c, side - 1 - line);
    std::ofstream(base + ".hdr") << "NROWS " << side << "\nNCOLS " << side << "\nNBANDS 1\nNBITS " << bits
                                 << "\nPIXELTYPE " << pixelType << "\nBYTEORDER I\nLAYOUT BIL\nULXMAP "
                                 << number(kX1 + cell / 2) << "\nULYMAP " << number(kY1 + (side - 0.5) * cell)
                                 << "\nXDIM " << number(cell) << "\nYDIM " << number(cell) << "\n";
}

class ReprojectBench : public OsScope {
public:
    void run() {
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
        writeLabelled(path("grid"), kGridSide, 32, kCell, "FLOAT", [](std::ofstream& out, int c, int r) {
            const float v = float(hills(c, r));
            out.write(reinterpret_cast<const char*>(&v), 4);
        });
        TLLter ll;
        ll.sLL = &utm, ll.tLL = &wgs;
        bool ok = true;
        const Tmeasure ours = bestOf(3, [&] { ok = ll.setsource(source) && ll.convert() && ok; });
        if (!ok) return (void)std::printf("grid not re-projected: %s\n", ll.err().c_str());
        const Tgrid& target = *ll.target();
        const double half = ll.tmp / 2;
        const std::string te = number(ll.tx1 - half) + " " + number(ll.ty1 - half) + " " +
                               number(ll.tx1 + (target.cols() - 0.5) * ll.tmp) + " " +
                               number(ll.ty1 + (target.rows() - 0.5) * ll.tmp);
        const Tmeasure theirs =
            peerBestOf(3, "gdalwarp -q -overwrite -s_srs EPSG:32630 -t_srs EPSG:4326 -r cubic -et 0 -wo XSCALE=1 "
                          "-wo YSCALE=1 -te " + te + " -tr " + number(ll.tmp) + " " + number(ll.tmp) + " '" +
                              path("grid.bil") + "' '" + path("warped.tif") + "'");
        printSideBySide("grid 4000 x 4000, UTM to lat/long", ours, "gdalwarp", theirs);
        std::printf("%-44s target %u x %u\n", "", target.cols(), target.rows());
    }

    void bitmap() {
        plat::Bitmap bm(kBitmapSide, kBitmapSide);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        const auto shade = [](int c, int r) { return ((c / 64 + r / 64) % 2) ? 200 : 40; };
        for (int y = 0; y < kBitmapSide; ++y)
            for (int x = 0; x < kBitmapSide; ++x) bm.setPixel(x, y, shade(x, kBitmapSide - 1 - y) * 0x010101);
        writeLabelled(path("board"), kBitmapSide, 8, kCell, "UNSIGNEDINT",
                      [&](std::ofstream& out, int c, int r) { out.put(char(shade(c, r))); });
        TLLbits ll;
        ll.sLL = &utm, ll.tLL = &wgs;
        bool ok = true;
        const Tmeasure ours = bestOf(3, [&] { ok = ll.setsource(bm, kX1, kY1, kCell) && ll.convert() && ok; });
        if (!ok) return (void)std::printf("bitmap not re-projected: %s\n", ll.err().c_str());
        const plat::Bitmap& target = *ll.target();
        const Tmeasure theirs = peerBestOf(
            3, "gdalwarp -q -overwrite -s_srs EPSG:32630 -t_srs EPSG:4326 -r near -et 0 -te " + number(ll.tx1) + " " +
                   number(ll.ty2 - target.height() * ll.tmp) + " " + number(ll.tx2) + " " + number(ll.ty2) + " -ts " +
                   std::to_string(target.width()) + " " + std::to_string(target.height()) + " '" + path("board.bil") +
                   "' '" + path("board.tif") + "'");
        printSideBySide("bitmap 5000 x 5000, UTM to lat/long", ours, "gdalwarp", theirs);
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
