// Macros over the instance's channel: 1,000 macro messages sent one after the other, each
// waiting for its answer, to a receiving instance in a process of its own that runs them
// through the macro processor (the map view's commands handed to an event that counts).
#include <benchmark/benchmark.h>


#include <string>

#include "app/p_instanceChannel.h"
#include "app/p_macro.h"
#include "bench/channel_process.h"
#include "foundation/i_base_macromessage.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/local_channel.h"
#include "platform/process.h"

namespace {

constexpr int kMacros = 1000;

class CountingHost : public TmacroHost {
public:
    void closeMainWindow() override {}
    void selectTool(int) override {}
    void loadProject(const std::string&) override {}
    void clearProject() override {}
    void bringToFront() override {}
    std::string projectFileName() const override { return {}; }
    void saveProject(const std::string&) override {}
    int layerCount() const override { return 0; }
    int findLayer(const std::string&) const override { return -1; }
    void addLayer(const std::vector<std::string>&) override {}
    void applyLayerSettings(int, const TStringList&) override {}
    void deleteLayer(int) override {}
    void swapLayers(int, int) override {}
    void toggleHidden(int) override {}
    bool holdsVectorFiles(int) const override { return false; }
    void appendFilesToLiveLayer(int) override {}
    void updateLayerPage() override {}
    bool printerInstalled(const std::string&) const override { return false; }
    std::string currentPrinter() const override { return {}; }
    void setPrinter(const std::string&) override {}
    void printPage(const std::string&) override {}
    void printView(const std::string&) override {}
    void saveViewImage(const std::string&, int) override {}
    void viewInGoogleEarth(bool, const std::string&) override {}
    void runUtility(int, const TStringList&) override {}
};

// The receiving instance: macros run through the macro processor until it is stopped.
void receive(const ChannelProcess::Ready& ready) {
    plat::Application::ensure();
    new Tos(plat::programFile(), Tos::widgetFree);
    CountingHost host;
    TMapMacro macro(host);
    long zooms = 0;
    macro.onMapViewMacro = [&](int code, const TStringList&) { zooms += code == 3; };
    TinstanceChannel channel;
    channel.onMacro = [&](const std::string& text) { macro.processMacro(text); };
    ready(channel.name());
    plat::Application::run();  // the program's own event loop, until the process is stopped
}

void BM_MacrosOverTheChannel(benchmark::State& state) {
    const ChannelProcess receiver(receive);
    if (receiver.name.empty()) return state.SkipWithError("no receiver");
    plat::Application::ensure();
    const std::string message = plat::channelMessage(macroMessageFrame(macroDataWord, "command=zoom relative,factor=2"));
    long answered = 0;
    for (auto _ : state)
        for (int i = 0; i < kMacros; ++i) answered += plat::sendToChannel(receiver.name, message).value_or(0);
    if (answered != static_cast<long>(state.iterations()) * kMacros) state.SkipWithError("a macro was not answered 1");
    state.SetItemsProcessed(state.iterations() * kMacros);
}
BENCHMARK(BM_MacrosOverTheChannel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
