// The first start with an empty language file: 500 interface texts looked up, each missing
// term written into the file at once under its lock (a whole write, flushed, a term), and
// the same while learning is held, as over the program's start-up (one write for them all).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/p_session.h"
#include "foundation/i_base_os.h"

namespace {

class Alone : public TinstanceLink {
public:
    std::string ownHandle() const override { return "1 bench"; }
    bool live(const std::string&) const override { return false; }
    void bringForward(const std::string&) override {}
};

// held: the lookups made with learning held and the terms then written in one save.
void firstLookups(benchmark::State& state, bool held) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qv-bench-language";
    std::filesystem::create_directories(root / "bin");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    const std::string program = (root / "bin" / "Quorvale4").string();
    new Tos(program, Tos::widgetFree);
    Alone link;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tsession session("Quorvale Vantor 4", {}, link, program);
        session.startexe();
        std::filesystem::remove(session.languageFile());
        session.closeexe();
        session.startexe();
        ++round;
        state.ResumeTiming();
        if (held) session.holdLearning();
        for (int i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(os->wd("menu", "Term " + std::to_string(i)));
        if (held) session.writeLearnt();
        state.PauseTiming();
        session.closeexe();
        state.ResumeTiming();
    }
    delete os;
    std::filesystem::remove_all(root);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_FirstLookupsIntoAnEmptyLanguageFile(benchmark::State& state) { firstLookups(state, false); }
void BM_FirstLookupsHeldOverTheStartUp(benchmark::State& state) { firstLookups(state, true); }
BENCHMARK(BM_FirstLookupsIntoAnEmptyLanguageFile)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstLookupsHeldOverTheStartUp)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
