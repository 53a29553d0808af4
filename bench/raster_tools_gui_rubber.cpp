// The Rubber sheet page's drag frame on a drawing of 1,000,000 vertices (aim 16 ms a frame):
// the page shown offscreen on 1,000 lines of 1,000 vertices with its first grid, the Edit
// tool pressed on the grid's middle node, then one pointer move with the button down a frame,
// as the page gets it from the preview: the node moved, the drawing bent around it (the local
// update over the view), the modified drawing drawn over the cached background and the
// close-up box drawn again.
//   taskset -c 3 build/release/bench/raster_tools_gui_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "platform/application.h"
#include "platform/event_hooks.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_triDlg.h"
#include "controls_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kObjects = 1000, kVerticesPerObject = 1000;

// 1,000 lines of 1,000 vertices each, within 0..1000 both ways.
void writeLines(const std::string& file) {
    TgobArray g;
    for (int i = 0; i < kObjects; ++i) {
        Txyvalues xy;
        for (int k = 0; k < kVerticesPerObject; ++k) xy.push_back({k * 0.999 + 0.3, i * 0.999 + 0.2 + (k % 7) * 0.05});
        g.add(2, xy);
    }
    g.updateBounds();
    TwriteDra writer;
    writer.withPercent = false;
    writer.write(g, file);
}

void BM_RubberSheetDragFrame(benchmark::State& state) {
    OsScope services;
    const RecentScope recent;
    {
        const std::string file = services.path("lines.dra");
        writeLines(file);
        auto* page = new TtriDlg();  // freed with its dialogue
        const std::unique_ptr<TqvDialogue> dialogue(page->show());
        plat::Application::processEvents(50);
        if (!page->load(file)) {
            state.SkipWithError("the drawing did not load");
            return;
        }
        plat::Application::processEvents(50);
        page->setTool(TtriDlg::toolEdit);
        const xyrec node = page->sheet.tf.tri.fxy[static_cast<std::size_t>(page->sheet.tf.current)];
        std::int32_t x = 0, y = 0;
        page->preview->View()->screenXY(node.x, node.y, x, y);
        TpreviewBox& box = *page->preview;
        plat::sendMouseMove(box, x, y);
        plat::sendMouseButton(box, plat::MouseButton::Left, true, x, y);
        int step = 0;
        for (auto _ : state) {
            ++step;
            plat::sendMouseMove(box, x + step % 20, y + step % 7, plat::ShiftState{plat::ssLeft});
        }
        plat::sendMouseButton(box, plat::MouseButton::Left, false, x + step % 20, y + step % 7);
        if (!page->sheet.changed) state.SkipWithError("the drag bent nothing");
    }
    freeBitman();
    finalizeEdit();
}
BENCHMARK(BM_RubberSheetDragFrame)->Unit(benchmark::kMillisecond);

// The frame's first share alone: the node moved and the drawing bent round it, without drawing.
void BM_RubberSheetDragUpdate(benchmark::State& state) {
    OsScope services;
    const std::string file = services.path("lines.dra");
    writeLines(file);
    TgobArray drawing;
    TrubberSheet sheet;
    if (!readDra(drawing, file) || !sheet.load(drawing)) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    Tview view;
    view.box = {0, 0, 1600, 1000};
    view.centrex = view.centrey = 500;
    view.setmp(1.2);
    const xyrec node = sheet.tf.tri.fxy[static_cast<std::size_t>(sheet.tf.current)];
    sheet.press(node.x, node.y, 3 * view.mp());
    int step = 0;
    for (auto _ : state) {
        ++step;
        sheet.drag(view, node.x + (step % 20) * view.mp(), node.y + (step % 7) * view.mp());
    }
}
BENCHMARK(BM_RubberSheetDragUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
