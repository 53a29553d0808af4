// The Project manager at scale: the layer list refilled over 1,000 layers, the layer set-up
// bound to another of them, the metadata grid rebuilt as after a map redraw, and the back-up
// browser opened over 200 back-ups (listed, the newest loaded and previewed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/i_listbox.h"
#include "manager/p_aboutPages.h"
#include "manager/p_backUpBrowser.h"
#include "manager/p_layerMan.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_manager.h"
#include "platform/application.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "project/p_backup.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

// The members are built in declaration order before the constructor's body runs, so the globals
// point at a finished project and preferences when the body makes the form.
class ManagerScope {
public:
    explicit ManagerScope(int layers) {
        ::project = &proj;
        preferences = &prefs;
        for (int i = 0; i < layers; ++i) map.addlayer("layer " + std::to_string(i))->fileclass = 1;
        form = std::make_unique<TManager>(nullptr);
        form->setproject(&proj);
        form->setVisible(true);
        // Handles the events that showing the form left pending, so they do not fall into a timed
        // loop.
        plat::Application::processEvents(0);
    }
    ~ManagerScope() {
        // The form goes while the globals it was built under are still set; the members they point
        // at are destroyed after this body.
        form.reset();
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        preferences = nullptr;
        ::project = nullptr;
    }

    // Declared first, as the path of the settings file below comes from it.
    OsScope services;
    TQVini settings{services.path("Quorvale4.ini")};
    Tpreferences prefs{settings};
    Tproject proj;
    Tmap map{&proj};
    std::unique_ptr<TManager> form;
};

void BM_layerListRefill1000(benchmark::State& state) {
    ManagerScope s(1000);
    for (auto _ : state) {
        s.form->flayMan->update();
        benchmark::DoNotOptimize(s.form->flayMan->listBox->count());
    }
}
BENCHMARK(BM_layerListRefill1000)->Unit(benchmark::kMillisecond);

void BM_setUpBindOf1000(benchmark::State& state) {
    ManagerScope s(1000);
    TlayerSetUp& setUp = *s.form->flayMan->layerSetup;
    int i = 0;
    // Alternates 100, 900, 100 and so on, so no pass asks for the index the pass before it set.
    for (auto _ : state) setUp.setIndex(++i % 2 ? 100 : 900);
}
BENCHMARK(BM_setUpBindOf1000)->Unit(benchmark::kMillisecond);

void BM_metadataGridAfterRedraw(benchmark::State& state) {
    ManagerScope s(1000);
    for (int i = 0; i < 20; ++i) s.proj.metadata.add("key " + std::to_string(i) + "=value");
    for (auto _ : state) s.form->setView();
}
BENCHMARK(BM_metadataGridAfterRedraw)->Unit(benchmark::kMillisecond);

void BM_backUpBrowserOver200(benchmark::State& state) {
    ManagerScope s(0);
    Tlivelayer& live = *s.map.liveLayer;
    // Separate closed triangles: for i = 1 the corners are (20, 0), (20, 10) and (30, 10), with
    // the first repeated at the end.
    for (int i = 0; i < 200; ++i) live.add(6, Txyvalues{{i * 20.0, 0}, {i * 20.0, 10}, {i * 20.0 + 10, 10}, {i * 20.0, 0}});
    live.backUp->supressClear = false;
    live.backUp->clear();
    live.backUp->clear();
    // Taken one after another of the same unchanged layer, before the timing starts.
    for (int i = 0; i < 200; ++i) live.backUp->backUp(live, false);
    for (auto _ : state) {
        // A new browser in each pass, so the time includes making and destroying it; the list is
        // filled before entry 0 is selected.
        TBackUpBrowser browser(s.form.get(), live);
        browser.fill(false);
        browser.select(0);
        benchmark::DoNotOptimize(browser.findex);
    }
}
BENCHMARK(BM_backUpBrowserOver200)->Unit(benchmark::kMillisecond);

}  // namespace
