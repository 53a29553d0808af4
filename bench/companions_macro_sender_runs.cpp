// The macro sender QVmacro4 started 1,000 times one after the other, each sending one macro to
// a receiving channel in a process of its own that answers at once; the sender finds it as it
// finds the main program, through the folders of settings.ini and the sections of session.ini.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/channel_process.h"
#include "foundation/i_base_instances.h"
#include "platform/process.h"
#include "platform/testing/channel_receiver.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 1000;

// The receiving instance: every frame answered at once until it is stopped.
void receive(const ChannelProcess::Ready& ready) {
    const plat::testing::ChannelReceiver receiver;
    ready(receiver.channel.name());
    plat::testing::ChannelReceiver::serveForever();
}

void BM_SenderStartedForEachMacro(benchmark::State& state) {
    std::string home = (fs::temp_directory_path() / "qv-sender-XXXXXX").string();
    if (!mkdtemp(home.data())) return state.SkipWithError("no folder");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    const ChannelProcess receiver(receive);
    if (receiver.name.empty()) return state.SkipWithError("no receiver");
    fs::create_directories(mainLogFolder());
    std::ofstream(mainLogFolder() + "settings.ini") << "[locations]\nconfig directory=" << home << "/\n";
    std::ofstream(home + "/session.ini") << "[1]\nhandle=" << instanceHandle(receiver.pid, receiver.name) << "\n";
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i) plat::runProgramAndWait(QV_SENDER, {"command=zoom relative,factor=2"});
    fs::remove_all(home);
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_SenderStartedForEachMacro)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
