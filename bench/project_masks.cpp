// A layer mask applied to a 3840 x 2160 view, beside a plain copy of the same bytes (aim:
// 15 ms, at most 4 times the copy): inside faded and outside hidden, both sides faded, the
// outside greyed, everything greyed and blended at 40 %, and a vector layer that painted two
// thirds of the pixels, in blocks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/bitmap.h"
#include "project/p_mask.h"
#include "services_support.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

plat::Bitmap viewBitmap(int colour) {
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(colour);
    return bm;
}

// A mask over a diamond of about half the view and a ring inside it.
struct MaskScene {
    OsScope services;
    Tmask mask;
    plat::Bitmap source = viewBitmap(0x3060A0), target = viewBitmap(0xE0D0C0);

    MaskScene() {
        mask.width = kWidth;
        mask.height = kHeight;
        mask.maskRaster.startMask(kWidth, kHeight);
        mask.maskRaster.add({{kWidth / 2, 0}, {kWidth, kHeight / 2}, {kWidth / 2, kHeight}, {0, kHeight / 2},
                             {kWidth / 2, 600}, {kWidth / 2 + 400, kHeight / 2}, {kWidth / 2, kHeight - 600},
                             {kWidth / 2 - 400, kHeight / 2}},
                            {4, 4});
        // White squares of 64 pixels, one in three: the vector layer painted the rest.
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = source.scanLine(y);
            for (int x = 0; x < kWidth; ++x)
                if ((x / 64 + y / 64) % 3 == 0) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 255;
        }
    }
};

MaskScene& scene() {
    static MaskScene s;
    return s;
}

void BM_plainCopy(benchmark::State& state) {
    MaskScene& s = scene();
    for (auto _ : state)
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(s.target.scanLine(y), s.source.scanLine(y), std::size_t(kWidth) * 3);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}
BENCHMARK(BM_plainCopy)->Unit(benchmark::kMillisecond);

void applyWith(benchmark::State& state, int insideTint, int outsideTint, bool grey, int opacity, bool vector) {
    MaskScene& s = scene();
    s.mask.insideTint = insideTint;
    s.mask.outsideTint = outsideTint;
    s.mask.insideGrayscale = s.mask.outsideGrayscale = grey;
    s.mask.isVector = vector;
    if (vector) s.mask.makeVecMask(s.source);
    for (auto _ : state) s.mask.apply(&s.source, &s.target, 0, 0, opacity);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}

void BM_maskFadeInsideHideOutside(benchmark::State& state) { applyWith(state, 50, 0, false, 100, false); }
BENCHMARK(BM_maskFadeInsideHideOutside)->Unit(benchmark::kMillisecond);

void BM_maskFadeBothSides(benchmark::State& state) { applyWith(state, 50, 30, false, 100, false); }
BENCHMARK(BM_maskFadeBothSides)->Unit(benchmark::kMillisecond);

void BM_maskGreyOutside(benchmark::State& state) {
    MaskScene& s = scene();
    s.mask.insideTint = s.mask.outsideTint = 100;
    s.mask.insideGrayscale = false;
    s.mask.outsideGrayscale = true;
    s.mask.isVector = false;
    for (auto _ : state) s.mask.apply(&s.source, &s.target, 0, 0, 100);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}
BENCHMARK(BM_maskGreyOutside)->Unit(benchmark::kMillisecond);

void BM_maskGreyAtOpacity40(benchmark::State& state) { applyWith(state, 70, 30, true, 40, false); }
BENCHMARK(BM_maskGreyAtOpacity40)->Unit(benchmark::kMillisecond);

void BM_maskVectorLayer(benchmark::State& state) { applyWith(state, 50, 30, false, 100, true); }
BENCHMARK(BM_maskVectorLayer)->Unit(benchmark::kMillisecond);

}  // namespace
