// The scenes of style_lines.cpp and style_fills.cpp drawn by us, by cairo and by the
// toolkit's painter (both with smoothing off) side by side: each drawer's best time of a few
// runs, the peers' times over ours, and the share of inked pixels whose colour differs from
// ours. A share above the tolerance marks the benchmark failed: the pictures no longer show
// the same scene.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/testing/painter_peer.h"
#include "services_support.h"
#include "style_scenes.h"

namespace {

using plat::testing::PeerPicture;

// Ours is timed best of three; the peers, far slower at the lines, once.
constexpr int kOurRuns = 3, kPeerRuns = 1;
// Dash phases and the rims of joins, ends and polygon edges differ between rasterisers.
constexpr double kTolerance = 0.12;

double bestMs(int runs, const std::function<void()>& draw) {
    // Larger than a real timing, so the first run replaces it; with runs at 0 it would be returned
    // as it is.
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Copies the bitmap row by row from the top into packed 0xAARRGGBB values. It reads four bytes a
// pixel in the order blue, green, red, so the bitmap must be pf32bit: bytes 00 FF FF become
// 0xFFFFFF00, yellow. The fourth byte is ignored and alpha set to opaque.
PeerPicture pictureOf(const plat::Bitmap& bm) {
    PeerPicture picture{bm.width(), bm.height(), {}};
    picture.pixels.reserve(std::size_t(bm.width()) * bm.height());
    for (int y = 0; y < bm.height(); ++y) {
        const std::uint8_t* row = bm.scanLine(y);
        for (int x = 0; x < bm.width(); ++x) {
            const std::uint8_t* p = row + 4 * x;
            picture.pixels.push_back(0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]);
        }
    }
    return picture;
}

// Of the pixels inked in either picture, the share whose colours differ.
double differingShare(const PeerPicture& ours, const PeerPicture& theirs) {
    // Both pictures must have the same size, as the index runs over ours and is used for both.
    std::size_t inked = 0, differing = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        // The top byte is forced to FF on both sides because cairo's RGB24 format leaves it
        // unused; only the colour may decide.
        const std::uint32_t a = ours.pixels[i] | 0xFF000000u, b = theirs.pixels[i] | 0xFF000000u;
        // Pixels white in both are left out; otherwise a large empty background would dilute the
        // share. With 1,000 inked pixels of which 50 differ the result is 0.05, however big the
        // bitmap.
        if (a == 0xFFFFFFFFu && b == 0xFFFFFFFFu) continue;
        ++inked;
        differing += a != b;
    }
    // Two blank pictures give 0, not a division by zero.
    return inked ? double(differing) / double(inked) : 0;
}

// Converts the points for the painter, keeping the order of chains and points. Callers do this
// before compare, so the conversion is not counted in the painter's time.
std::vector<std::vector<plat::Point>> platChains(const std::vector<Tpoints>& chains) {
    std::vector<std::vector<plat::Point>> out;
    out.reserve(chains.size());
    for (const Tpoints& chain : chains) {
        std::vector<plat::Point>& points = out.emplace_back();
        for (const TPoint& p : chain) points.push_back({p.x, p.y});
    }
    return out;
}

// A cairo surface over the picture's pixels, cleared to white, smoothing off.
struct CairoPicture {
    explicit CairoPicture(PeerPicture& picture) {
        // The pixels are sized before the surface is made, because cairo draws straight into this
        // buffer and keeps no copy. The vector must not be resized, and the picture must outlive
        // this object.
        picture.pixels.assign(std::size_t(picture.width) * picture.height, 0xFFFFFFFFu);
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()),
                                                      CAIRO_FORMAT_RGB24, picture.width, picture.height, picture.width * 4);
        cr = cairo_create(surface);
        // Smoothed edges would give blended colours, which differingShare would count as
        // differences.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~CairoPicture() {
        // The context goes first, then the surface it draws on. This happens when the drawing
        // function returns, before the picture is compared.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void colour(std::uint32_t rgb) {
        // Splits 0xRRGGBB into cairo's range of 0 to 1: 0xFFFF00 gives 1, 1, 0.
        cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    }
    // Integer points lie on pixel corners, as ours and the painter's do.
    void path(const Tpoints& points) {
        // Needs at least one point. It adds to the context's current path, so the caller must use
        // up the previous path by a stroke, fill or clip first.
        cairo_move_to(cr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

void cairoLines(PeerPicture& picture, const std::vector<Tpoints>& chains) {
    using namespace styleScenes;
    CairoPicture c(picture);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    const double dashes[] = {kDash, kGap};
    // Each chain gets its back line and then its dashes before the next chain starts, so where
    // chains cross the later one covers the earlier.
    for (const Tpoints& chain : chains) {
        c.path(chain);
        c.colour(0xFFFF00);
        cairo_set_line_width(c.cr, kBackWidth);
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        // Dashes stay set in the context, so those of the previous chain must be switched off or
        // this back line would be dashed too.
        cairo_set_dash(c.cr, nullptr, 0, 0);
        // Keeps the path for the dashed stroke below; that one clears it, leaving the next chain
        // an empty path.
        cairo_stroke_preserve(c.cr);
        c.colour(0x000000);
        cairo_set_line_width(c.cr, kLineWidth);
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(c.cr, dashes, 2, 0);
        cairo_stroke(c.cr);
    }
}

void cairoHatches(PeerPicture& picture, const std::vector<Tpoints>& rings) {
    using namespace styleScenes;
    CairoPicture c(picture);
    c.colour(0xFF0000);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Tpoints& ring : rings) {
        const plat::Rect box = boxOf(ring);
        // Clips only ever shrink, each one intersecting the last. Without the save and restore
        // around each ring, the second ring could be drawn only where it overlaps the first.
        cairo_save(c.cr);
        c.path(ring);
        cairo_close_path(c.cr);
        // Clipping also clears the path, so the ring's outline is not part of the fill that
        // follows.
        cairo_clip(c.cr);
        // Starting at a multiple of the pitch keeps the hatch on one grid across all polygons.
        // With a pitch of 8 and a box starting at 21, the first line is at 16 and the clip hides
        // it.
        for (int x = box.left / kHatchPitch * kHatchPitch; x <= box.right; x += kHatchPitch)
            cairo_rectangle(c.cr, x, box.top, 1, box.bottom - box.top + 1);
        for (int y = box.top / kHatchPitch * kHatchPitch; y <= box.bottom; y += kHatchPitch)
            cairo_rectangle(c.cr, box.left, y, box.right - box.left + 1, 1);
        cairo_fill(c.cr);
        cairo_restore(c.cr);
    }
}

// Times ours and the peers and reports the ratios and the pictures' differences.
void compare(benchmark::State& state, plat::Bitmap& bm, const std::function<void()>& ours,
             const std::function<void(PeerPicture&)>& cairo, const std::function<void(PeerPicture&)>& painter) {
    PeerPicture cairoPicture{bm.width(), bm.height(), {}}, painterPicture = cairoPicture;
    for (auto _ : state) {
        // Clearing the bitmap is timed as part of our draw, just as CairoPicture clears its pixels
        // inside cairo's timed draw.
        const double oursMs = bestMs(kOurRuns, [&] {
            bm.fill(0xFFFFFF);
            ours();
        });
        const double cairoMs = bestMs(kPeerRuns, [&] { cairo(cairoPicture); });
        const double painterMs = bestMs(kPeerRuns, [&] { painter(painterPicture); });
        state.counters["ours ms"] = oursMs;
        state.counters["cairo ms"] = cairoMs;
        state.counters["painter ms"] = painterMs;
        // Above 1 the peer is slower: 60 ms against our 20 ms gives 3.
        state.counters["cairo/ours"] = cairoMs / oursMs;
        state.counters["painter/ours"] = painterMs / oursMs;
    }
    // Taken after the timing; the bitmap still holds our last run, since the peers draw into
    // pictures of their own.
    const PeerPicture oursPicture = pictureOf(bm);
    const double cairoShare = differingShare(oursPicture, cairoPicture), painterShare = differingShare(oursPicture, painterPicture);
    state.counters["cairo differing"] = cairoShare;
    state.counters["painter differing"] = painterShare;
    if (cairoShare > kTolerance || painterShare > kTolerance) state.SkipWithError("the pictures differ beyond the tolerance");
}

void DashedLinesSideBySide(benchmark::State& state) {
    using namespace styleScenes;
    OsScope services;
    const std::vector<Tpoints> chains = makeChains();
    const std::vector<std::vector<plat::Point>> points = platChains(chains);
    Tstyledef sd;
    TlineDraw drawer;
    // Loading stays outside compare, so only the drawing is timed.
    loadDashedLine(drawer, sd);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    compare(
        state, bm, [&] { drawLines(bm, drawer, chains); }, [&](PeerPicture& p) { cairoLines(p, chains); },
        [&](PeerPicture& p) {
            plat::testing::painterLines(p, points, {kBackWidth, 0xFFFF00, true, {}},
                                        {kLineWidth, 0x000000, false, {double(kDash), double(kGap)}});
        });
}
// One iteration already makes five draws, three of ours and one by each peer. The library's own
// time covers them all, so read the counters for each drawer.
BENCHMARK(DashedLinesSideBySide)->Unit(benchmark::kMillisecond)->Iterations(1);

void CrossHatchesSideBySide(benchmark::State& state) {
    using namespace styleScenes;
    OsScope services;
    const std::vector<Tpoints> rings = makeRings();
    const std::vector<std::vector<plat::Point>> points = platChains(rings);
    Tstyledef sd;
    TfillDraw fill;
    loadCrossHatch(fill, sd);
    TrgnMake rm;
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    compare(
        state, bm, [&] { drawHatches(bm, fill, rm, rings); }, [&](PeerPicture& p) { cairoHatches(p, rings); },
        [&](PeerPicture& p) { plat::testing::painterHatches(p, points, kHatchPitch, 0xFF0000); });
}
BENCHMARK(CrossHatchesSideBySide)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
