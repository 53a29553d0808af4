// Drawing-file reads beside GDAL's Shapefile and GeoPackage drivers on the same objects:
// 100,000 and 1,000,000 polygons of 10 vertices and 5 values (2 integers, 2 reals, a text),
// written once as .dra by our writer and as .shp and .gpkg through GDAL, then read back with
// every vertex and value touched on both sides, the file opened and everything freed again
// inside the clock. Processor time of the process, best of five; the peak resident memory
// of the read beside its time. Run on one core:
//   taskset -c 5 build/rel/bench/vector_peers_dra
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_support.h"

namespace {

constexpr int kVertices = 10;
constexpr int kRuns = 5;

struct Tvalues {
    int count;
    double value;
    int code;
    double share;
    std::string name;
};

Tvalues valuesOf(int i) { return {i, i * 0.25, i % 977, i / 7.0, "object " + std::to_string(i % 5000)}; }

xyrec centreOf(int i) { return {i % 1000 * 25.0, i / 1000 * 25.0}; }

void writeDra(int objects, const std::string& file) {
    TgobArray layer;
    layer.addColumn("count", "", 3);
    layer.addColumn("value", "", 6);
    layer.addColumn("code", "", 3);
    layer.addColumn("share", "", 6);
    layer.addColumn("name", "", 1);
    for (int i = 0; i < objects; ++i) {
        const xyrec c = centreOf(i);
        Tgob& gob = *layer.getItem(layer.add(6, TpolyXyValues{benchRing(c.x, c.y, kVertices)}));
        const Tvalues v = valuesOf(i);
        gob.setcol(0, std::to_string(v.count));
        gob.setcol(1, std::to_string(v.value));
        gob.setcol(2, std::to_string(v.code));
        gob.setcol(3, std::to_string(v.share));
        gob.setcol(4, v.name);
    }
    TwriteDra writer;
    writer.withPercent = false;
    if (!writer.write(layer, file)) std::fprintf(stderr, "the .dra write failed\n");
}

void addField(OGRLayerH layer, const char* name, OGRFieldType type) {
    OGRFieldDefnH field = OGR_Fld_Create(name, type);
    if (type == OFTString) OGR_Fld_SetWidth(field, 16);
    OGR_L_CreateField(layer, field, TRUE);
    OGR_Fld_Destroy(field);
}

void writeGdal(const char* driver, int objects, const std::string& file) {
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName(driver), file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (!ds) {
        std::fprintf(stderr, "GDAL cannot make %s\n", file.c_str());
        return;
    }
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "polygons", nullptr, wkbPolygon, nullptr);
    addField(layer, "count", OFTInteger);
    addField(layer, "value", OFTReal);
    addField(layer, "code", OFTInteger);
    addField(layer, "share", OFTReal);
    addField(layer, "name", OFTString);
    GDALDatasetStartTransaction(ds, FALSE);
    int failed = 0;
    for (int i = 0; i < objects; ++i) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        const Tvalues v = valuesOf(i);
        OGR_F_SetFieldInteger(feature, 0, v.count);
        OGR_F_SetFieldDouble(feature, 1, v.value);
        OGR_F_SetFieldInteger(feature, 2, v.code);
        OGR_F_SetFieldDouble(feature, 3, v.share);
        OGR_F_SetFieldString(feature, 4, v.name.c_str());
        OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
        const xyrec c = centreOf(i);
        for (const xyrec& p : benchRing(c.x, c.y, kVertices)) OGR_G_AddPoint_2D(ring, p.x, p.y);
        OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
        OGR_G_AddGeometryDirectly(polygon, ring);
        OGR_F_SetGeometryDirectly(feature, polygon);
        failed += OGR_L_CreateFeature(layer, feature) != OGRERR_NONE;
        OGR_F_Destroy(feature);
    }
    if (failed > 0) std::fprintf(stderr, "GDAL did not write %d objects of %s\n", failed, file.c_str());
    GDALDatasetCommitTransaction(ds);
    GDALClose(ds);
}

// What a read gives back: sums over every vertex and value, so that none is skipped.
struct Ttouched {
    double coordinates = 0;
    double numbers = 0;
    std::size_t textBytes = 0;
    long long objects = 0;
};

Ttouched readDraFile(const std::string& file) {
    Ttouched t;
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(file);
    for (int i = 0; i < reader.getcount(); ++i) {
        const Tgob& gob = *reader.getItem(i);
        for (const Txyvalues& part : gob.xy)
            for (const xyrec& v : part) t.coordinates += v.x + v.y;
        for (int c = 0; c < gob.dataList.count(); ++c) t.textBytes += gob.dataList[c].size();
        ++t.objects;
    }
    return t;
}

Ttouched readGdalFile(const std::string& file) {
    Ttouched t;
    GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) return t;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        OGRGeometryH polygon = OGR_F_GetGeometryRef(feature);
        for (int r = 0; polygon && r < OGR_G_GetGeometryCount(polygon); ++r) {
            OGRGeometryH ring = OGR_G_GetGeometryRef(polygon, r);
            for (int k = 0; k < OGR_G_GetPointCount(ring); ++k) t.coordinates += OGR_G_GetX(ring, k) + OGR_G_GetY(ring, k);
        }
        t.numbers += OGR_F_GetFieldAsInteger(feature, 0) + OGR_F_GetFieldAsDouble(feature, 1) +
                     OGR_F_GetFieldAsInteger(feature, 2) + OGR_F_GetFieldAsDouble(feature, 3);
        t.textBytes += std::strlen(OGR_F_GetFieldAsString(feature, 4));
        ++t.objects;
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return t;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's peak resident memory from here on starts at what it holds now.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Tmeasure {
    double seconds = 1e300;
    double peakMiB = 0;
    long long objects = 0;
};

// The peak is that of the first run, started with the heap given back to the system; the
// later runs may reuse what the earlier ones freed, as a program that opens files again does.
Tmeasure bestOf(const std::function<Ttouched()>& read) {
    Tmeasure m;
    malloc_trim(0);
    for (int run = 0; run < kRuns; ++run) {
        resetPeakResident();
        const double start = processSeconds();
        const Ttouched t = read();
        m.seconds = std::min(m.seconds, processSeconds() - start);
        if (run == 0) m.peakMiB = peakResidentMiB();
        m.objects = t.objects;
    }
    return m;
}

void compare(int objects) {
    const std::filesystem::path folder = benchFolder();
    const std::string name = "polygons" + std::to_string(objects);
    const std::string dra = (folder / (name + ".dra")).string();
    const std::string shp = (folder / (name + ".shp")).string();
    const std::string gpkg = (folder / (name + ".gpkg")).string();
    writeDra(objects, dra);
    writeGdal("ESRI Shapefile", objects, shp);
    writeGdal("GPKG", objects, gpkg);
    const Tmeasure ours = bestOf([&] { return readDraFile(dra); });
    std::printf("%9d polygons  .dra %7.3f s %7.1f MiB  (%lld read, file %.1f MB)\n", objects, ours.seconds,
                ours.peakMiB, ours.objects, static_cast<double>(std::filesystem::file_size(dra)) / 1e6);
    for (const auto& [peer, file] : {std::pair{"Shapefile", shp}, std::pair{"GeoPackage", gpkg}}) {
        const Tmeasure theirs = bestOf([&] { return readGdalFile(file); });
        std::printf("%9s %-10s %7.3f s %7.1f MiB  ratio %.2f  (%lld read)\n", "", peer, theirs.seconds, theirs.peakMiB,
                    theirs.seconds / ours.seconds, theirs.objects);
    }
    std::fflush(stdout);
}

}  // namespace

int main() {
    GDALAllRegister();
    std::printf("processor time, best of %d; peak resident memory of that read; ratio = peer time / ours\n", kRuns);
    for (int objects : {100'000, 1'000'000}) compare(objects);
    return 0;
}
