// Shapefiles and CSV tables beside GDAL: a million points and 100,000 polygons of 100
// vertices written by TwriteSHP and read back by TReadShp, and a CSV table of a million rows
// read by TreadCsv; beside ogr2ogr -f Memory reading the same files (the CSV with
// X_POSSIBLE_NAMES and Y_POSSIBLE_NAMES) and ogr2ogr -f "ESRI Shapefile" writing a copy of
// our shapefile (which includes its reading). Ours runs in this process, ogr2ogr as a child
// timed from its resource use; processor seconds, best of three. Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_shapes [points] [polygons] [CSV rows]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/i_csv.h"
#include "exchange/p_shp.h"
#include "vector/i_Dra_layer.h"
#include "peers_support.h"
#include "points_support.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 3;

template <class Task>
double bestCpu(Task&& task) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const double cpu = processSeconds();
        task();
        best = std::min(best, processSeconds() - cpu);
    }
    return best;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// ogr2ogr with the arguments, run to its end as a child: its processor time, best of three.
double ogr2ogrBest(const std::vector<std::string>& arguments, const std::string& target) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        std::filesystem::remove_all(target);
        std::vector<char*> argv{const_cast<char*>("ogr2ogr")};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execvp("ogr2ogr", argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("ogr2ogr failed\n");
            return best;
        }
        best = std::min(best, seconds(usage.ru_utime) + seconds(usage.ru_stime));
    }
    return best;
}

void print(const char* task, double ours, double gdal, const char* aim) {
    std::printf("%-36s ours %8.3f s  ogr2ogr %8.3f s  ratio ogr2ogr/ours %.2f (%s)\n", task, ours, gdal, gdal / ours, aim);
}

void makePolygons(TgobArray& g, int count) {
    g.addColumn("kind", "", 1);
    for (int i = 0; i < count; ++i) {
        const double cx = (i % 300) * 100.0, cy = (i / 300) * 100.0;
        Txyvalues ring;
        for (int v = 0; v < 99; ++v) {
            const double a = -2 * M_PI * v / 99;  // clockwise
            ring.push_back({cx + 40 * std::cos(a), cy + 40 * std::sin(a)});
        }
        ring.push_back(ring.front());
        Tgob& p = *g.getItem(g.add(6, TpolyXyValues{ring}));
        p.setcol(0, i % 2 ? "wood" : "water");
    }
    g.updateBounds();
}

void shapeRow(const std::string& name, TgobArray& layer, const std::string& dir) {
    const std::string file = dir + "/" + name + ".shp";
    const double write = bestCpu([&] {
        TwriteSHP writer;
        writer.Write(layer, file);
    });
    const double read = bestCpu([&] {
        TgobArray back;
        TReadShp reader;
        reader.Read(back, file);
    });
    const double gdalRead = ogr2ogrBest({"-f", "Memory", dir + "/mem", file}, dir + "/mem");
    const double gdalWrite = ogr2ogrBest({"-f", "ESRI Shapefile", dir + "/copy.shp", file}, dir + "/copy.shp");
    print((name + " read").c_str(), read, gdalRead, "aim at least 2");
    print((name + " written").c_str(), write, gdalWrite, "aim at least 1");
}

}  // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const int polygons = argc > 2 ? std::stoi(argv[2]) : 100'000;
    const int rows = argc > 3 ? std::stoi(argv[3]) : 1'000'000;
    const WidgetFreeScope scope;
    const std::string dir = scope.path("");
    {
        TgobArray layer;
        makePoints(layer, points);
        shapeRow("points", layer, dir);
    }
    {
        TgobArray layer;
        makePolygons(layer, polygons);
        shapeRow("polygons", layer, dir);
    }
    const std::string csv = scope.path("rows.csv");
    {
        std::ofstream out(csv, std::ios::binary);
        out << "x,y,name,kind\r\n";
        for (int i = 0; i < rows; ++i)
            out << 400000 + (i % 1000) * 10.5 << ',' << 100000 + (i / 1000) * 10.25 << ",pt" << i << ",k" << i % 7 << "\r\n";
    }
    const double ours = bestCpu([&] {
        TgobArray layer;
        TreadCsv reader(layer);
        reader.delimiter = ',';
        reader.setFilename(csv);
        reader.doImport();
    });
    const double gdal = ogr2ogrBest({"-f", "Memory", "-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", dir + "/mem", csv},
                                    dir + "/mem");
    print("CSV rows read", ours, gdal, "aim at least 2");
    return 0;
}
