// Projection conversion and surfaces beside GDAL: a drawing of 10,000 lines of 100 vertices in
// latitude and longitude converted to UTM zone 30 by TllConvert beside ogr2ogr -t_srs
// EPSG:32630 on the same lines as a shapefile; 100,000 height points triangulated and gridded
// by T3dPoints beside gdal_grid -a linear over the same extent and cell, and contours of the
// grid beside gdal_contour -i. Ours runs in this process, the peers as children timed from
// their resource use; processor seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/vector_tools_peers_surface [lines] [points]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "exchange/p_shp.h"
#include "peers_support.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_points.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_llConvert.h"

namespace {

constexpr int kRuns = 3, kVertices = 100;

double hill(double x, double y) { return 50 + 50 * std::sin(x / 2000) * std::cos(y / 1500); }

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::stoi(argv[1]) : 10'000;
    const int points = argc > 2 ? std::stoi(argv[2]) : 100'000;
    const OsScope scope;
    const std::string dir = scope.path("");

    TgobArray ll;
    for (int i = 0; i < lines; ++i) {
        Txyvalues xy;
        for (int v = 0; v < kVertices; ++v) xy.push_back({-5 + (i % 100) * 0.04 + v * 0.0004, 50 + (i / 100) * 0.04});
        ll.add(2, TpolyXyValues{xy});
    }
    ll.updateBounds();
    TwriteDra().write(ll, dir + "ll.dra");
    TwriteSHP().Write(ll, 2, dir + "ll.shp");
    TllConvert convert;
    TgobArrays g;
    convert.open(dir + "ll.dra", g);
    TlatLong utm;
    utm.setdef("UTM,zone=N30");
    convert.setTarget(utm.getP());
    const Tmeasure ours = bestOf(kRuns, [&] { convert.convert(g); });
    const Tmeasure theirs = peerBestOf(kRuns, "rm -f '" + dir + "utm.shp'; ogr2ogr -s_srs EPSG:4326 -t_srs EPSG:32630 '" +
                                                  dir + "utm.shp' '" + dir + "ll.shp'");
    std::printf("%d vertices\n", lines * kVertices);
    printSideBySide("drawing converted to UTM 30", ours, "ogr2ogr -t_srs", theirs);

    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 10000);
    Txyzvalues xyz;
    {
        std::ofstream csv(dir + "points.csv");
        csv.precision(12);
        csv << "x,y,z\n";
        for (int i = 0; i < points; ++i) {
            const double x = u(rng), y = u(rng);
            xyz.push_back({x, y, hill(x, y)});
            csv << x << ',' << y << ',' << hill(x, y) << '\n';
        }
    }
    std::ofstream(dir + "points.vrt") << "<OGRVRTDataSource><OGRVRTLayer name=\"points\"><SrcDataSource>" << dir
                                      << "points.csv</SrcDataSource><GeometryType>wkbPoint</GeometryType>"
                                         "<GeometryField encoding=\"PointFromColumns\" x=\"x\" y=\"y\" z=\"z\"/>"
                                         "</OGRVRTLayer></OGRVRTDataSource>";
    T3dPoints pts;
    constexpr double cell = 25;
    const Tmeasure grid = bestOf(kRuns, [&] {
        pts.setXyz(xyz);
        pts.GridFromTin(cell);
    });
    const int n = static_cast<int>(pts.grid()->cols()), m = static_cast<int>(pts.grid()->rows());
    const Tmeasure gdalGrid = peerBestOf(
        kRuns, "gdal_grid -q -a linear -zfield z -txe " + std::to_string(pts.grid()->minx() - cell / 2) + " " +
                   std::to_string(pts.grid()->maxx() + cell / 2) + " -tye " + std::to_string(pts.grid()->miny() - cell / 2) +
                   " " + std::to_string(pts.grid()->maxy() + cell / 2) + " -outsize " + std::to_string(n) + " " +
                   std::to_string(m) + " -l points '" + dir + "points.vrt' '" + dir + "grid.tif'");
    std::printf("%d points onto %d x %d nodes\n", points, n, m);
    printSideBySide("surface from points", grid, "gdal_grid -a linear", gdalGrid);

    TgobArray contours;
    const Tmeasure ourContours = bestOf(kRuns, [&] { pts.SaveAsContours(contours, 5); });
    const Tmeasure gdalContours =
        peerBestOf(kRuns, "rm -f '" + dir + "c.shp'; gdal_contour -q -i 5 '" + dir + "grid.tif' '" + dir + "c.shp'");
    printSideBySide("contours every 5", ourContours, "gdal_contour -i 5", gdalContours);
    return 0;
}
