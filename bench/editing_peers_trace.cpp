// Stroke masks traced beside GDAL: the region map's mask to region and rings (1-bit, the
// stroke engine's form) against GDALPolygonize of the same pixels as bytes into a memory
// layer (4-connected, the zero pixels masked out), on the three 1000 x 1000 masks of
// editing_masks.h. Run by hand, e.g. on one core:
//   taskset -c 4 build/release/bench/editing_peers_trace
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <optional>
#include <vector>

#include "editing/e_rgnMap.h"
#include "editing_masks.h"

namespace {

using editing_bench::kSide;

void BM_regionMap(benchmark::State& state) {
    const plat::Bitmap source = editing_bench::strokeMask(static_cast<int>(state.range(0)));
    plat::Bitmap canvas = editing_bench::blankMask();
    TrgnMap rm;
    std::size_t rings = 0;
    for (auto _ : state) {
        const std::optional<plat::MonoRegion> region = rm.MaskToRgn(source);
        TpolyPoints xy;
        rm.RgnToXY(canvas, region ? &*region : nullptr, xy);
        benchmark::DoNotOptimize(rings = xy.size());
    }
    state.counters["rings"] = static_cast<double>(rings);
}
BENCHMARK(BM_regionMap)->Arg(0)->Arg(1)->Arg(2)->ArgName("whole/holes/dabs")->Unit(benchmark::kMillisecond);

void BM_gdalPolygonize(benchmark::State& state) {
    GDALAllRegister();
    const plat::Bitmap source = editing_bench::strokeMask(static_cast<int>(state.range(0)));
    std::vector<GByte> bytes(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) bytes[y * kSide + x] = source.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1;
    GDALDatasetH raster = GDALCreate(GDALGetDriverByName("MEM"), "", kSide, kSide, 1, GDT_Byte, nullptr);
    GDALRasterBandH band = GDALGetRasterBand(raster, 1);
    if (GDALRasterIO(band, GF_Write, 0, 0, kSide, kSide, bytes.data(), kSide, kSide, GDT_Byte, 0, 0) != CE_None) {
        state.SkipWithError("the pixels were not written");
        return;
    }
    GIntBig features = 0;
    for (auto _ : state) {
        GDALDatasetH vectors = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(vectors, "rings", nullptr, wkbPolygon, nullptr);
        OGRFieldDefnH field = OGR_Fld_Create("value", OFTInteger);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
        GDALPolygonize(band, band, layer, 0, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(features = OGR_L_GetFeatureCount(layer, TRUE));
        GDALClose(vectors);
    }
    GDALClose(raster);
    state.counters["polygons"] = static_cast<double>(features);
}
BENCHMARK(BM_gdalPolygonize)->Arg(0)->Arg(1)->Arg(2)->ArgName("whole/holes/dabs")->Unit(benchmark::kMillisecond);

}  // namespace
