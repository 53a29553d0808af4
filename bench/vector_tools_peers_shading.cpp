// Image re-projection and terrain shading beside GDAL:
// - a square image in UTM zone 30 read, re-projected to latitude and longitude and written
//   with its world file by TllImageConvert, beside gdalwarp -t_srs EPSG:4326 on the same TIFF;
//   5000 pixels a side by default: the image limit (128 MiB at four bytes a pixel, some 5790
//   a side) refuses 8000 a side before any pixel is allocated;
// - a grid of 4000 x 4000 cells read, shaded (altitude colours, slope and direction) and
//   written as a GeoTIFF by the terrain shading page, beside gdaldem hillshade and gdaldem
//   color-relief of the same grid as a GeoTIFF.
// Ours runs in this process, the peers as children timed from their resource use; processor
// seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/vector_tools_peers_shading [image side] [grid side]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "controls/i_forms.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "geometry/i_LL.h"
#include "peers_support.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "services_support.h"
#include "vector_tools/p_3Dbitmap.h"
#include "vector_tools/p_llConvert.h"
#include "vector_tools/p_llConvertImage.h"

namespace {

constexpr int kRuns = 3;

void imageRow(const OsScope& scope, int side) {
    const std::string source = scope.path("utm.tif"), ours = scope.path("ours-ll.tif"), theirs = scope.path("gdal-ll.tif");
    {
        plat::Bitmap image(side, side);
        image.setPixelFormat(plat::PixelFormat::pf24bit);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) image.setPixel(x, y, (x & 255) | ((y & 255) << 8) | (((x ^ y) & 255) << 16));
        if (!sharedBitman().savetofile(image, source, 500000.0, 5700000.0, 1.0)) {
            std::printf("the source image was not written: %s\n", sharedBitman().err().c_str());
            return;
        }
    }
    int width = 0, height = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        TllConvert state;
        TllImageConvert image(state);
        if (!image.open(source)) return;
        TlatLong utm, ll;
        utm.setdef("UTM,zone=N30");
        ll.setcode(101);
        state.setSource(utm.getP());
        state.setTarget(ll.getP());
        if (!image.convert() || !image.save(ours)) return;
        width = image.target()->width();
        height = image.target()->height();
    });
    const Tmeasure peer = peerBestOf(kRuns, "rm -f '" + theirs + "'; gdalwarp -q -overwrite -s_srs EPSG:32630 -t_srs EPSG:4326 '" +
                                                source + "' '" + theirs + "'");
    std::printf("%d x %d pixels\n", side, side);
    printSideBySide("image re-projected to latitude and longitude", mine, "gdalwarp -t_srs", peer);
    std::printf("  ours %d x %d pixels\n", width, height);
}

void shadingRow(const OsScope& scope, int side) {
    const std::string ter = scope.path("hill.ter"), asc = scope.path("hill.asc"), tif = scope.path("hill.tif");
    const std::string colours = scope.path("colours.txt");
    {
        Tgrid grid(side, side, 400000, 300000, 10);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) grid.setItem(c, r, 300 + 250 * std::sin(c / 300.0) * std::cos(r / 200.0));
        TTer().saveAs(grid, ter);
        std::ofstream out(asc);
        out << "ncols " << side << "\nnrows " << side << "\nxllcorner 400000\nyllcorner 300000\ncellsize 10\n";
        char value[32];
        for (int r = side - 1; r >= 0; --r) {
            for (int c = 0; c < side; ++c) {
                std::snprintf(value, sizeof value, "%.3f ", grid.getItem(c, r));
                out << value;
            }
            out << '\n';
        }
    }
    std::ofstream(colours) << "0 0 97 71\n100 16 122 47\n200 232 215 125\n400 161 67 0\n600 255 255 255\n";
    std::string output;
    TchildUse use;
    if (!runMeasuredShell("gdal_translate -q -of GTiff '" + asc + "' '" + tif + "'", output, use)) {
        std::printf("the grid was not translated: %s\n", output.c_str());
        return;
    }
    auto* page = new T3Dbitmap(0);
    page->display();
    const Tmeasure mine = bestOf(kRuns, [&] {
        if (page->openSurface(ter)) page->saveTo(scope.path("ours-relief.tif"));
    });
    const Tmeasure peer = peerBestOf(kRuns, "gdaldem hillshade -q '" + tif + "' '" + scope.path("hs.tif") +
                                                "'\ngdaldem color-relief -q '" + tif + "' '" + colours + "' '" +
                                                scope.path("cr.tif") + "'");
    page->dlg->close();  // frees the page
    plat::Application::processEvents(20);
    delete recent;  // the file buttons' recent files, before the services go
    recent = nullptr;
    std::printf("%d x %d cells\n", side, side);
    printSideBySide("grid shaded and written", mine, "gdaldem hs+cr", peer);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int imageSide = argc > 1 ? std::stoi(argv[1]) : 5000;
    const int gridSide = argc > 2 ? std::stoi(argv[2]) : 4000;
    const OsScope scope;
    if (imageSide > 0) imageRow(scope, imageSide);
    if (gridSide > 0) shadingRow(scope, gridSide);
    return 0;
}
