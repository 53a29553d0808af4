#pragma once
// The scenes of the style benchmarks, drawn by us here and by peers in bench/style_peers.cpp:
// 100,000 random walks of 50 short steps drawn dashed over an opaque back line, and 20,000
// small hexagons filled with a cross hatch, each on a 1920 x 1080 bitmap.
#include <cmath>
#include <random>
#include <vector>

#include "foundation/i_base_records.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_rgnmake.h"
#include "style/i_styledef.h"

namespace styleScenes {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLines = 100000, kVertices = 50;
constexpr int kPolygons = 20000;
// The drawn sizes at 4 pixels a millimetre: the line 2 pixels wide in dashes of 8 and gaps
// of 4 over a back line 4 wide; hatch lines a pixel wide every 6 pixels.
constexpr int kLineWidth = 2, kBackWidth = 4, kDash = 8, kGap = 4, kHatchPitch = 6;

// Random walks of short steps across the bitmap, as the lines of a busy map view.
inline std::vector<Tpoints> makeChains() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), step(-12, 12);
    std::vector<Tpoints> chains(kLines);
    for (Tpoints& chain : chains) {
        TPoint p{x(random), y(random)};
        for (int k = 0; k < kVertices; ++k) {
            chain.push_back(p);
            p = {p.x + step(random), p.y + step(random)};
        }
    }
    return chains;
}

// Closed hexagons of 8 to 30 pixels radius scattered over the bitmap, as the parcels of a
// busy map view.
inline std::vector<Tpoints> makeRings() {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), radius(8, 30);
    std::vector<Tpoints> rings(kPolygons);
    for (Tpoints& ring : rings) {
        const int cx = x(random), cy = y(random), r = radius(random);
        for (int k = 0; k < 6; ++k)
            ring.push_back({cx + int(std::lround(r * std::cos(k * M_PI / 3))), cy + int(std::lround(r * std::sin(k * M_PI / 3)))});
        ring.push_back(ring.front());
    }
    return rings;
}

inline plat::Rect boxOf(const Tpoints& ring) {
    plat::Rect box{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const TPoint& p : ring) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// The dashed line over its back line, black on yellow.
inline void loadDashedLine(TlineDraw& drawer, Tstyledef& sd) {
    sd.setProperty("line.type", "dashed");
    sd.setProperty("line.width", "0.5");
    sd.setProperty("line.dash", "2");
    sd.setProperty("line.gap", "1");
    sd.setProperty("line.back line", "yes");
    sd.setProperty("line.back colour", "yellow");
    sd.setProperty("line.back extra width", "0.5");
    styleman->ppmm = 4.0;
    styleman->viewBox = {0, 0, kWidth, kHeight};
    drawer.load(&sd);
}

// The red cross hatch, without a base colour.
inline void loadCrossHatch(TfillDraw& fill, Tstyledef& sd) {
    sd.setProperty("fill.type", "cross hatch");
    sd.setProperty("fill.opacity", "0");
    sd.setProperty("fill.hatch.colour", "red");
    sd.setProperty("fill.hatch.width", "0.25");
    sd.setProperty("fill.hatch.spacing", "1.5");
    styleman->ppmm = 4.0;
    fill.load(&sd);
}

inline void drawLines(plat::Bitmap& bm, TlineDraw& drawer, const std::vector<Tpoints>& chains) {
    plat::Canvas canvas(bm);
    for (const Tpoints& chain : chains) drawer.Draw(canvas, chain, false);
}

// As the styled drawing of objects draws them: the polygon's region made over its box and
// selected as the clip, the fill drawn over the box, the clip dropped again.
inline void drawHatches(plat::Bitmap& bm, TfillDraw& fill, TrgnMake& rm, const std::vector<Tpoints>& rings) {
    plat::Canvas canvas(bm);
    for (const Tpoints& ring : rings) {
        const plat::Rect box = boxOf(ring);
        const plat::Region* region = rm.PolyRgn(box.left, box.top, box.right, box.bottom, ring, {});
        if (!region) continue;
        canvas.selectClipRegion(*region, plat::rgnCopy);
        fill.Draw(canvas, box);
        canvas.removeClip();
    }
}

}  // namespace styleScenes
