// Smart boundaries over 10,000 coded squares of three levels (16 regions of 25 districts of
// 25 parishes): the topology built once, then remade and drawn, both steps, into a view of
// 1000 x 1000 pixels (aim: 300 ms for the remaking and drawing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_boundaries.h"
#include "project/p_styleLink.h"
#include "services_support.h"
#include "style/i_styleset.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

namespace {

// 100 x 100 squares make the 10,000, and 100 x 10 units make a side of 1,000 units, which the
// scene's view is set to show whole.
constexpr int kSide = 100;  // squares a side, 10 units each

void fillLayer(TgobArray& g) {
    g.addColumn("region", "", 1);
    g.addColumn("district", "", 1);
    g.addColumn("parish", "", 1);
    g.reserveObjects(kSide * kSide);
    for (int row = 0; row < kSide; ++row)
        for (int col = 0; col < kSide; ++col) {
            const double x = col * 10, y = row * 10;
            // The ring is closed by repeating its first corner; neighbouring squares compute the
            // same coordinates, so their common sides coincide exactly.
            Tgob& ob = *g.getItem(g.add(6, TpolyXyValues{{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}}}));
            // Integer division groups the squares: row 30, column 60 gives region R6 (1 * 4 + 2),
            // district 7 (1 * 5 + 2) and parish 0. District and parish codes repeat from one
            // region to the next, so only the three together identify a square.
            ob.setcol(0, "R" + std::to_string(row / 25 * 4 + col / 25));
            ob.setcol(1, std::to_string((row % 25) / 5 * 5 + (col % 25) / 5));
            ob.setcol(2, std::to_string(row % 5 * 5 + col % 5));
        }
}

const char* const kStyles =
    "[styles]\r\n"
    "70001.type=division\r\n70001.name=Parishes\r\n"
    "70001.level 0=line.width=0.5\r\n70001.level 1=line.width=0.4,line.colour=red\r\n"
    "70001.level 2=line.width=0.2\r\n70001.level 3=line.width=0.1,line.colour=gray\r\n"
    "70001.level 1 caption=caption.font.size=3\r\n"
    "70001.level 1 edge=width=20,colour=red,opacity=40\r\n";

// The link and the view hold plain pointers to the set and the canvas, so the scene must outlive
// their use; canvas is declared after screen and so is destroyed before it.
struct Tscene {
    Tscene() : screen(1000, 1000) {
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        canvas = std::make_unique<plat::Canvas>(screen);
        fillLayer(layer);
        const std::string text = kStyles;
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
        link.ssr = &set;
        // The style is named as in kStyles and the columns as in fillLayer; a name changed in one
        // place must be changed in the other.
        link.setProperty("smart boundary", "Parishes,level 1=region,level 2=district,level 3=parish");
        view.canvas = canvas.get();
        view.box = {0, 0, 1000, 1000};
        view.centrex = view.centrey = 500;
        // One unit a pixel about the centre (500, 500) puts 0 to 1,000 on both axes into the 1000
        // x 1000 box.
        view.setmp(1.0);
        view.setppmm(4);
    }
    TgobArray layer;
    Tstylesetrec set;
    TstyleLink link;
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

void BM_boundariesBuild(benchmark::State& state) {
    const OsScope services;
    Tscene scene;
    for (auto _ : state) {
        // The constructor alone builds the links, as they are counted straight after it with no
        // style link attached.
        Tboundaries b(&scene.layer);
        benchmark::DoNotOptimize(b.lk->links.size());
    }
}
BENCHMARK(BM_boundariesBuild)->Unit(benchmark::kMillisecond);

void BM_boundariesRemakeAndDraw(benchmark::State& state) {
    const OsScope services;
    Tscene scene;
    Tboundaries b(&scene.layer);
    // Attached before the first Remake; the topology built above is kept for all the passes.
    b.sk = &scene.link;
    for (auto _ : state) {
        scene.canvas->setBrushStyle(plat::BrushStyle::Solid);
        // White covers the lines of the pass before; this fill is part of the measured time.
        scene.canvas->setBrushColour(0xFFFFFF);
        scene.canvas->fillRect({0, 0, 1000, 1000});
        b.Remake();
        b.Draw(scene.view, 0);
        b.Draw(scene.view, 1);
        if (b.lk->maxLevel() != 3) state.SkipWithError("not three levels");
    }
}
BENCHMARK(BM_boundariesRemakeAndDraw)->Unit(benchmark::kMillisecond);

// The same remaking without the fill and the two drawing steps, so the difference from the
// benchmark above is their cost.
void BM_boundariesRemake(benchmark::State& state) {
    const OsScope services;
    Tscene scene;
    Tboundaries b(&scene.layer);
    b.sk = &scene.link;
    for (auto _ : state) b.Remake();
}
BENCHMARK(BM_boundariesRemake)->Unit(benchmark::kMillisecond);

}  // namespace
