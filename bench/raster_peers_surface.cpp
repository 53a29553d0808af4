// Height points gridded beside GDAL: 100,000 scattered points triangulated and gridded into
// 1000 x 1000 values by T3dPoints (the triangulation with its context ring, then GridFromTin
// walking from each value's triangle to the next) beside gdal_grid -a linear on the same
// points and the same lattice (cell centres on multiples of 100 m). Aim: no slower than
// gdal_grid.
//   taskset -c 3 build/release/bench/raster_peers_surface
// Times are processor seconds, the fastest of three runs: ours of this process, GDAL's of its
// child processes. The inputs are made under the temporary folder and deleted at the end.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "peers_support.h"
#include "platform/process.h"
#include "raster/p_3d.h"
#include "raster/p_3d_points.h"
#include "raster/p_3d_tin.h"
#include "services_support.h"

namespace {

constexpr int kPoints = 100000, kSide = 1000;
constexpr double kCell = 100;

class SurfaceBench : public WidgetFreeScope {
public:
    void run() {
        // Points over the lattice's extent, its four corners among them, with relief.
        std::mt19937_64 random(100000);
        const double far = (kSide - 1) * kCell;
        std::uniform_real_distribution<double> across(0, far);
        Txyzvalues points = {{0, 0, 0}, {far, 0, 0}, {far, far, 0}, {0, far, 0}};
        while (points.size() < kPoints) {
            const double x = across(random), y = across(random);
            points.push_back({x, y, 300 + 200 * std::sin(x / 9000) * std::cos(y / 7000) + 30 * std::sin((x + y) / 1300)});
        }
        std::ofstream csv(path("points.csv"));
        csv << "x,y,z\n";
        char number[32];
        const auto text = [&number](double v) {
            return std::string(number, std::to_chars(number, number + sizeof number, v).ptr);
        };
        for (const xyzrec& p : points) csv << text(p.x) << ',' << text(p.y) << ',' << text(p.z) << '\n';
        csv.close();
        std::ofstream(path("points.vrt")) << "<OGRVRTDataSource><OGRVRTLayer name=\"points\"><SrcDataSource>"
                                          << path("points.csv")
                                          << "</SrcDataSource><GeometryType>wkbPoint25D</GeometryType>"
                                             "<GeometryField encoding=\"PointFromColumns\" x=\"x\" y=\"y\" z=\"z\"/>"
                                             "</OGRVRTLayer></OGRVRTDataSource>\n";

        double sum = 0;
        Tmeasure triangulating{}, gridding{};
        const Tmeasure ours = bestOf(3, [&] {
            T3dPoints surface;
            triangulating = bestOf(1, [&] { surface.setXyz(points); });
            gridding = bestOf(1, [&] { surface.GridFromTin(kCell); });
            sum = surface.grid() ? surface.grid()->getItem(kSide / 2, kSide / 2) : -1;
        });
        const std::string half = std::to_string(kCell / 2), edge = std::to_string(far + kCell / 2);
        const Tmeasure theirs = peerBestOf(3, "gdal_grid -q -a linear -l points -txe -" + half + " " + edge + " -tye -" +
                                                  half + " " + edge + " -outsize " + std::to_string(kSide) + " " +
                                                  std::to_string(kSide) + " -of GTiff '" + path("points.vrt") +
                                                  "' '" + path("grid.tif") + "'");
        printSideBySide("100,000 points into 1000 x 1000", ours, "gdal_grid", theirs);
        std::printf("%-44s triangulation %.3f s, grid %.3f s (of the last run); middle value %.2f\n", "",
                    triangulating.seconds, gridding.seconds, sum);
    }
};

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SurfaceBench bench;
    bench.run();
    return 0;
}
