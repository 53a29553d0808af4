// Polygons of any bytes drawn as the quick canvas draw draws them. The bytes give a canvas
// (its size, 32 or 24 bits, a clip of its own), the tint's box, band and strength, a view
// (centre and scale as doubles), then rings: each ring's points as small pixel offsets about
// the canvas, as whole pixels anywhere in int, or as map coordinates of any double (NaN,
// infinities, huge). Every ring, as map coordinates, goes into polygons and lines that the
// quick canvas draw draws. The rings of whole pixels are also tinted by the path-clipped tint
// on a 32-bit canvas, which must draw what the clip to their path around the plain tint draws,
// pixel for pixel; and the spans of their path region must be the pixels that clip keeps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "foundation/testing/path_tint_reference.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region_polygon.h"
#include "raster/i_Draw.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 4 * 1024;
constexpr TColor kBlack = 0, kRed = 0x0000FF;

struct Tsetting {
    int width = 1, height = 1;
    bool bits24 = false, ownClip = false, marks = false, graded = false;
    int percent = 50, edgewidth = 6;
    TColor colour = 0, edge = 0;
    plat::Rect clip, box;
    double centrex = 0, centrey = 0, mp = 1;
};

Tsetting readSetting(Tbytes& in) {
    Tsetting s;
    s.width = 1 + in.take<std::uint8_t>() % 72;
    s.height = 1 + in.take<std::uint8_t>() % 56;
    const auto flags = in.take<std::uint8_t>();
    s.bits24 = flags & 1;
    s.ownClip = flags & 2;
    s.marks = flags & 4;
    s.graded = flags & 8;
    s.percent = (flags & 16) ? 100 : 50;
    s.edgewidth = in.take<std::uint8_t>() % 16;
    s.colour = (flags & 32) ? -1 : TColor(in.take<std::uint16_t>()) << 8 | 0x40;
    s.edge = (flags & 64) ? s.colour : kRed;
    const int l = in.take<std::int8_t>(), t = in.take<std::int8_t>(), r = in.take<std::int8_t>(),
              b = in.take<std::int8_t>();
    s.clip = {l / 4, t / 4, s.width + r / 4, s.height + b / 4};
    s.box = {l, t, s.width + r, s.height + b};
    s.centrex = in.take<double>();
    s.centrey = in.take<double>();
    s.mp = in.take<double>();
    return s;
}

// The rings: all as map coordinates, polygons and lines of the layer; those of whole pixels
// also as points and counts.
struct Trings {
    TgobArray layer;
    std::vector<plat::Point> points;
    std::vector<int> counts;
};

void readRings(Tbytes& in, const Tsetting& s, Trings& rings) {
    TpolyXyValues parts;
    int obType = 6;
    const auto flush = [&] {
        if (parts.empty()) return;
        rings.layer.getItem(rings.layer.add(obType, parts))->updateBounds();
        parts.clear();
    };
    while (!in.done()) {
        const auto head = in.take<std::uint8_t>();
        const int kind = head & 3, count = head >> 3;
        if (head & 4) {
            flush();
            obType = count % 2 ? 2 : 6;
        }
        Txyvalues ring;
        for (int i = 0; i < count && !in.done(); ++i) {
            plat::Point p;
            if (kind == 0) {
                p = {in.take<std::int8_t>() + s.width / 2, in.take<std::int8_t>() + s.height / 2};
            } else if (kind == 1) {
                p = {in.take<std::int32_t>(), in.take<std::int32_t>()};
            } else {
                const double x = in.take<double>(), y = in.take<double>();
                ring.push_back({x, y});
                continue;
            }
            rings.points.push_back(p);
            ring.push_back({double(p.x), double(p.y)});
        }
        if (kind < 2) rings.counts.push_back(int(ring.size()));
        parts.push_back(std::move(ring));
    }
    flush();
    rings.layer.updateBounds();
}

void patterned(plat::Bitmap& b, plat::PixelFormat format) {
    b.setPixelFormat(format);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, (x * 7 & 0xFF) | (y * 5 & 0xFF) << 8 | 0x400000);
}

void quickDraw(const Tsetting& s, Trings& rings) {
    plat::Bitmap bitmap(s.width, s.height);
    patterned(bitmap, s.bits24 ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bitmap);
    if (s.ownClip) canvas.intersectClipRect(s.clip);
    TdrawFile drawer;
    drawer.highlightVertices = s.marks;
    if (s.colour >= 0) drawer.brushcolour = s.colour;
    drawer.QuickDraw(canvas, s.width, s.height, rings.layer, s.centrex, s.centrey, s.mp);
    drawer.QuickDraw(canvas, s.width, s.height, rings.layer);
    fuzzCheck(canvas.worldTransform() == plat::Transform{}, "the quick draw left the canvas transformed");
}

// The path-clipped tint against the clip to the path around the plain tint.
void tintBothWays(const Tsetting& s, const Trings& rings) {
    plat::Bitmap ours(s.width, s.height), theirs(s.width, s.height);
    patterned(ours, plat::PixelFormat::pf32bit);
    patterned(theirs, plat::PixelFormat::pf32bit);
    {
        plat::Canvas canvas(ours), path(theirs);
        if (s.ownClip)
            for (plat::Canvas* on : {&canvas, &path}) on->intersectClipRect(s.clip);
        Tblend direct, reference;
        direct.PathClippedTint(canvas, s.box, rings.points, rings.counts, s.colour, s.edge, s.edgewidth, s.graded,
                               s.percent);
        tintThroughPathClip(reference, path, s.box, rings.points, rings.counts, s.colour, s.edge, s.edgewidth, s.graded,
                            s.percent);
        // A clip left behind would keep this out.
        for (plat::Canvas* on : {&canvas, &path}) {
            on->setBrushStyle(plat::BrushStyle::Solid);
            on->setBrushColour(kBlack);
            on->fillRect({0, 0, 1, s.height});
        }
    }
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            fuzzCheck(ours.pixel(x, y) == theirs.pixel(x, y), "the path-clipped tint differs from the clipped tint");
}

// The spans of the path region against the pixels that the clip to the path keeps.
void spansAgainstClip(const Tsetting& s, const Trings& rings) {
    plat::Bitmap clipped(s.width, s.height);
    clipped.setPixelFormat(plat::PixelFormat::pf32bit);
    clipped.fill(0xFFFFFF);
    {
        plat::Canvas canvas(clipped);
        canvas.beginPath();
        canvas.polyPolygon(rings.points, rings.counts);
        canvas.endPath();
        if (canvas.clipToPath()) {
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setBrushColour(kBlack);
            canvas.fillRect({0, 0, s.width, s.height});
        }
    }
    const plat::Rect box = intersect(s.box, {0, 0, s.width, s.height});
    plat::PathRegionSpans spans;
    if (!spans.make(rings.points, rings.counts, box)) return;
    std::vector<bool> in(std::size_t(s.width) * std::size_t(s.height));
    plat::RowSpan last{box.top - 1, 0, 0};
    for (const plat::RowSpan& span : spans.spans()) {
        fuzzCheck(span.y > last.y || (span.y == last.y && span.first > last.last), "spans out of order");
        fuzzCheck(span.y >= box.top && span.y < box.bottom && span.first >= box.left && span.last < box.right &&
                      span.first <= span.last,
                  "a span outside the box");
        for (int x = span.first; x <= span.last; ++x) in[std::size_t(span.y) * std::size_t(s.width) + x] = true;
        last = span;
    }
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            fuzzCheck(in[std::size_t(y) * std::size_t(s.width) + x] == (clipped.pixel(x, y) == kBlack),
                      "the path region's spans differ from the clip to the path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    Tbytes in{bytes};
    const Tsetting s = readSetting(in);
    Trings rings;
    readRings(in, s, rings);
    quickDraw(s, rings);
    tintBothWays(s, rings);
    spansAgainstClip(s, rings);
    return 0;
}
