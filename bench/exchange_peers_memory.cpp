// The memory a layer takes, beside GDAL holding the same features: a million shapefile
// points with two columns (a text and a number), a million GPX waypoints with a name, a
// symbol and a description, and a DXF drawing of a million LINEs, each read into a layer by
// our readers (TReadShp, TreadGpx, TReadDxf) and by GDAL into a list of its features kept in
// memory. Each read runs in a fresh process of this program, so that no freed memory of an
// earlier read is counted or reused: "held" is the resident memory the layer (or GDAL's
// features) keeps once read, "peak" the high-water mark of the read above what was resident
// before it, "B/object" held bytes an object. Lines also give the size of the layer written
// as a drawing file (.dra) and held memory over that size. "heap" is what the allocator has
// handed out and not taken back (mallinfo2) in the first run, beside what stays resident; the
// rest of "held" is mostly the objects' arena slots, whose size the first line gives. Processor
// time, best of three processes; the memory of the largest. Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_memory [objects]
#include <gdal.h>
#include <malloc.h>
#include <ogr_api.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/p_dxf.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "vector/i_Dra_gobarena.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "peers_support.h"
#include "points_support.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 3;

// What one read in a child process measured.
struct Tread {
    double seconds = 1e300, heldMiB = 0, peakMiB = 0;
    long long objects = 0;
    double draMiB = 0;  // the layer written as a drawing file; 0 for GDAL
    double heapMiB = 0;
};

double heapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

void makeShapefile(const std::string& file, int count) {
    TgobArray layer;
    makePoints(layer, count);
    TwriteSHP writer;
    writer.Write(layer, file);
}

void makeGpx(const std::string& file, int count) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    char line[300];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line,
                      " <wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><name>WP%07d</name><desc>Stop %d</desc>"
                      "<sym>%s</sym></wpt>\n",
                      51.0 + (i / 1000) * 1e-4, -1.0 + (i % 1000) * 1e-4, 100.0 + i % 50, i, i % 977,
                      i % 3 ? "Flag" : "Summit");
        out << line;
    }
    out << "</gpx>\n";
}

void pair(std::string& out, const char* code, const std::string& value) {
    out += code;
    out += "\r\n";
    out += value;
    out += "\r\n";
}

std::string number(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", d);
    return buffer;
}

void makeDxf(const std::string& file, int count) {
    std::string out;
    for (const char* text : {"  0", "SECTION", "  2", "ENTITIES"}) out += std::string(text) + "\r\n";
    for (int i = 0; i < count; ++i) {
        const double x = 400000 + (i % 1000) * 10.5, y = 100000 + (i / 1000) * 10.25;
        pair(out, "  0", "LINE");
        pair(out, "  8", i % 2 ? "Roads" : "Paths");
        pair(out, " 10", number(x));
        pair(out, " 20", number(y));
        pair(out, " 11", number(x + 7.5));
        pair(out, " 21", number(y + 3.25));
    }
    out += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    std::ofstream(file, std::ios::binary) << out;
}

// Reads the file into a layer with the reader of its kind: the objects read.
long long readOurs(const std::string& kind, const std::string& file, TgobArray& layer) {
    if (kind == "shp") {
        TReadShp reader;
        reader.Read(layer, file);
    } else if (kind == "gpx") {
        TreadGpx reader(layer);
        reader.filename = file;
        reader.doImport();
    } else {
        TReadDxf reader(layer);
        reader.filename = file;
        reader.useOriginalUnits = true;
        reader.doImport();
    }
    return layer.getcount();
}

// GDAL's features of the file, every one kept: the number kept.
long long readGdal(const std::string& file, std::vector<OGRFeatureH>& kept) {
    GDALAllRegister();
    GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) return 0;
    for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, l);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) kept.push_back(feature);
    }
    GDALClose(ds);
    return static_cast<long long>(kept.size());
}

// The child's part: one read, its figures printed on one line.
int child(const std::string& kind, const std::string& file, const std::string& dra) {
    const WidgetFreeScope scope;
    if (kind == "gdal") GDALAllRegister();
    resetPeakResident();
    const double before = residentMiB(), heapBefore = heapInUseMiB();
    const double start = processSeconds();
    Tread r;
    auto layer = std::make_unique<TgobArray>();
    std::vector<OGRFeatureH> kept;
    r.objects = kind == "gdal" ? readGdal(file, kept) : readOurs(kind, file, *layer);
    r.seconds = processSeconds() - start;
    r.heldMiB = residentMiB() - before;
    r.peakMiB = peakResidentMiB() - before;
    r.heapMiB = heapInUseMiB() - heapBefore;
    if (!dra.empty() && kind != "gdal") {
        TwriteDra writer;
        writer.withPercent = false;
        writer.write(*layer, dra);
        r.draMiB = static_cast<double>(std::filesystem::file_size(dra)) / 1048576.0;
        std::filesystem::remove(dra);
    }
    std::printf("%.6f %.3f %.3f %lld %.3f %.3f\n", r.seconds, r.heldMiB, r.peakMiB, r.objects, r.draMiB, r.heapMiB);
    std::fflush(stdout);
    for (OGRFeatureH feature : kept) OGR_F_Destroy(feature);
    return 0;
}

// The best of kRuns child processes of this program reading the file.
Tread measure(const std::string& self, const std::string& kind, const std::string& file, const std::string& dra) {
    Tread best;
    for (int i = 0; i < kRuns; ++i) {
        const std::string command = "'" + self + "' --child " + kind + " '" + file + "' '" + dra + "'";
        FILE* out = popen(command.c_str(), "r");
        Tread r;
        const bool read = out && std::fscanf(out, "%lf %lf %lf %lld %lf %lf", &r.seconds, &r.heldMiB, &r.peakMiB,
                                              &r.objects, &r.draMiB, &r.heapMiB) == 6;
        if (out) pclose(out);
        if (!read) {
            std::printf("%s read failed\n", kind.c_str());
            return {};
        }
        best.seconds = std::min(best.seconds, r.seconds);
        best.heldMiB = std::max(best.heldMiB, r.heldMiB);
        best.peakMiB = std::max(best.peakMiB, r.peakMiB);
        best.objects = r.objects;
        best.draMiB = r.draMiB;
        if (i == 0) best.heapMiB = r.heapMiB;
    }
    return best;
}

double bytesEach(const Tread& r) { return r.objects ? r.heldMiB * 1048576.0 / static_cast<double>(r.objects) : 0; }

void row(const char* task, const std::string& self, const std::string& kind, const std::string& file,
         const std::string& dra) {
    const Tread ours = measure(self, kind, file, dra);
    const Tread gdal = measure(self, "gdal", file, "");
    if (!ours.objects || !gdal.objects) return;
    std::printf("%-16s ours %7.3f s held %7.1f MiB peak %7.1f MiB %6.0f B/object heap %7.1f MiB | GDAL %7.3f s held %7.1f "
                "MiB peak %7.1f MiB %6.0f B/object heap %7.1f MiB | time ratio %.2f, held ratio %.2f\n",
                task, ours.seconds, ours.heldMiB, ours.peakMiB, bytesEach(ours), ours.heapMiB, gdal.seconds, gdal.heldMiB,
                gdal.peakMiB, bytesEach(gdal), gdal.heapMiB, gdal.seconds / ours.seconds, gdal.heldMiB / ours.heldMiB);
    if (ours.draMiB > 0)
        std::printf("%-16s .dra %.1f MiB, held / .dra %.2f (aim at most 2.5)\n", "", ours.draMiB,
                    ours.heldMiB / ours.draMiB);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child") return child(argv[2], argv[3], argv[4]);
    const int objects = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const WidgetFreeScope scope;
    const std::string shp = scope.path("points.shp"), gpx = scope.path("waypoints.gpx"), dxf = scope.path("lines.dxf");
    makeShapefile(shp, objects);
    makeGpx(gpx, objects);
    makeDxf(dxf, objects);
    std::printf("%d objects; shapefile %.1f MB (+ .dbf %.1f MB), GPX %.1f MB, DXF %.1f MB\n", objects,
                static_cast<double>(std::filesystem::file_size(shp)) / 1e6,
                static_cast<double>(std::filesystem::file_size(scope.path("points.dbf"))) / 1e6,
                static_cast<double>(std::filesystem::file_size(gpx)) / 1e6,
                static_cast<double>(std::filesystem::file_size(dxf)) / 1e6);
    std::printf("an object's arena slot %zu B (the object %zu B, a single part in it, up to %u vertices in the part); "
                "more vertices, values and texts on the heap\n",
                TgobArena::slotBytes(), sizeof(Tgob), unsigned(Txyvalues::kInPlace));
    row("shapefile points", self, "shp", shp, scope.path("points.dra"));
    row("GPX waypoints", self, "gpx", gpx, scope.path("waypoints.dra"));
    row("DXF lines", self, "dxf", dxf, scope.path("lines.dra"));
    return 0;
}
