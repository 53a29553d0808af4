// The Preferences window made with every tab and each tab shown in turn; 10,000 reads of keys
// the preferences hold; 1,000 first reads of missing keys, each written back into the main
// settings file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/i_tabs.h"
#include "controls_support.h"
#include "foundation/i_base_ini.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_preferencesForm.h"

namespace {

// A project with its map, the preferences on the main settings store.
class PrefsScope {
public:
    // The address of project_ goes to map_, so project_ has to be declared, and therefore
    // constructed, before it.
    PrefsScope() : map_(&project_) {
        ::project = &project_;
        // The preferences are built over the store that settings() returns, the one freeSettings()
        // releases in the destructor.
        prefs_ = std::make_unique<Tpreferences>(*settings());
        preferences = prefs_.get();
    }
    ~PrefsScope() {
        preferences = nullptr;
        // Reset by hand because members are destroyed only after the destructor's body, which
        // would be after freeSettings() had released the store the preferences were built on.
        prefs_.reset();
        ::project = nullptr;
        freeSettings();
    }
    Tpreferences& prefs() { return *prefs_; }

private:
    Tproject project_;
    Tmap map_;
    std::unique_ptr<Tpreferences> prefs_;
};

void BM_PreferencesWindowWithEveryTab(benchmark::State& state) {
    ControlsScope services;
    RecentScope recentFiles;
    PrefsScope scope;
    // The form is a local of the loop body, so building it and tearing it down are both timed
    // along with the tab changes.
    for (auto _ : state) {
        TpreferencesForm form(*settings(), {});
        form.setVisible(true);
        for (Ttab* tab : {form.newT, form.serverT, form.langT, form.startT}) {
            form.tabs->setSel(tab);
            form.doClick(tab);
        }
        benchmark::DoNotOptimize(form.height());
    }
}
BENCHMARK(BM_PreferencesWindowWithEveryTab)->Unit(benchmark::kMillisecond);

void BM_PresentKeyReads(benchmark::State& state) {
    ControlsScope services;
    PrefsScope scope;
    Tpreferences& p = scope.prefs();
    // With 100 stored keys and i % 100, each key is read 100 times a pass: "key 0" at reads 0, 100
    // and so on up to 9900. The key strings are made before the loop so that the timing holds only
    // the lookups.
    for (int i = 0; i < 100; ++i) p.write("key " + std::to_string(i), "yes");
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back("key " + std::to_string(i % 100));
    for (auto _ : state)
        for (const std::string& k : keys) benchmark::DoNotOptimize(p.readB(k, false));
}
BENCHMARK(BM_PresentKeyReads)->Unit(benchmark::kMillisecond);

void BM_MissingKeyFirstReads(benchmark::State& state) {
    ControlsScope services;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A first read stores its key, so a repeated key would no longer be missing. Each
        // iteration therefore gets new preferences and its own prefix: round 0 reads "missing 0 0"
        // to "missing 0 999", round 1 starts at "missing 1 0". The scope is held by pointer so
        // that its teardown can also fall in paused time.
        auto scope = std::make_unique<PrefsScope>();
        const std::string prefix = "missing " + std::to_string(round++) + " ";
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(scope->prefs().read(prefix + std::to_string(i), "no"));
        state.PauseTiming();
        scope.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissingKeyFirstReads)->Unit(benchmark::kMillisecond);

}  // namespace
