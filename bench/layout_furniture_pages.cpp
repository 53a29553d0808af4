// The furniture pages' drawing: the scale bar's list of five samples (aim 10 ms) and the north
// arrow's list of sixteen (aim 20 ms) drawn whole, the character box of a symbol font filled
// (aim 150 ms for some 3,000 glyphs) beside fc-query listing the same font's charset, and a
// template of 50 items previewed in 600 x 300 pixels (aim 30 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "controls/i_listbox.h"
#include "foundation/i_base_savefile.h"
#include "layout/p_furniture.h"
#include "layout/p_northPage.h"
#include "layout/p_pagePreview.h"
#include "layout/p_scaleBarPage.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "services_support.h"

namespace {

constexpr const char* kFont = "DejaVu Sans";

// An item of the type on a page of its own project, and its Style page on a form.
template <class Page>
struct TpageSetup {
    explicit TpageSetup(int type, int listHeight) {
        plat::Application::ensure();
        root.setType(TpageItem::page);
        proj.page = &root;
        item = root.getItem(root.add(type, 10, 10, 80, 20));
        form.setBounds(0, 0, 700, listHeight + 200);
        page = new Page(&form);
        page->setBounds(0, 0, 700, listHeight + 200);
        page->setSelected(item);
        page->listbox->setBounds(0, 0, 400, listHeight);
        form.show();
        bm.setSize(400, listHeight);
    }
    ~TpageSetup() { proj.page = nullptr; }
    void drawList() { page->listbox->renderTo(bm, true); }

    Tproject proj;
    Tmap map{&proj};
    TpageItem root{&proj};
    TpageItem* item = nullptr;
    plat::Form form;
    Page* page = nullptr;
    plat::Bitmap bm;
};

void BM_scaleBarList(benchmark::State& state) {
    const OsScope services;
    TpageSetup<TscaleBarPage> setup(TpageItem::scaleBarBox, 5 * 60);
    for (auto _ : state) setup.drawList();
}
BENCHMARK(BM_scaleBarList)->Unit(benchmark::kMillisecond);

void BM_northList(benchmark::State& state) {
    const OsScope services;
    TpageSetup<TnorthPage> setup(TpageItem::northArrow, 16 * 90);
    for (auto _ : state) setup.drawList();
}
BENCHMARK(BM_northList)->Unit(benchmark::kMillisecond);

void BM_symbolCharacters(benchmark::State& state) {
    const OsScope services;
    plat::Application::ensure();
    std::size_t count = 0;
    for (auto _ : state) count = TnorthPage::drawnCharacters(kFont).size();
    state.counters["glyphs"] = static_cast<double>(count);
}
BENCHMARK(BM_symbolCharacters)->Unit(benchmark::kMillisecond);

// The peer: fc-query listing the charset of the same font file.
void BM_fcQueryCharset(benchmark::State& state) {
    for (auto _ : state) {
        FILE* p = ::popen("fc-query --format='%{charset}' \"$(fc-match -f '%{file}' 'DejaVu Sans')\"", "r");
        if (!p) break;
        char buffer[4096];
        while (std::fread(buffer, 1, sizeof buffer, p) > 0) {
        }
        ::pclose(p);
    }
}
BENCHMARK(BM_fcQueryCharset)->Unit(benchmark::kMillisecond);

void BM_preview50Items(benchmark::State& state) {
    const OsScope services;
    plat::Application::ensure();
    Tfurniture manager;
    furniture = &manager;
    std::string text = "[Page]\r\npaper width=297\r\npaper height=210\r\n";
    for (int i = 1; i <= 50; ++i) {
        const char* type = i % 3 == 0 ? "scale bar" : i % 3 == 1 ? "north" : "blank";
        text += "\r\n[furniture " + std::to_string(i) + "]\r\ntype=" + type + "\r\nleft mm=" +
                std::to_string(5 * (i % 10) * 5.5) + "\r\ntop mm=" + std::to_string(5 + (i / 10) * 38) +
                "\r\nwidth mm=25\r\nheight mm=20\r\nopacity=50\r\npanel colour=yellow\r\n";
    }
    const std::string file = services.path("fifty.QVpage");
    saveFileAtomically(file, text);
    TPagePreview preview;
    preview.load(file);
    plat::Bitmap bm(600, 300);
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        preview.draw(canvas, plat::Rect{0, 0, 600, 300});
    }
    state.counters["items"] = preview.page().getcount();
    furniture = nullptr;
}
BENCHMARK(BM_preview50Items)->Unit(benchmark::kMillisecond);

}  // namespace
