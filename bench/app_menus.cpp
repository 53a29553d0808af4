// The File menu brought up to date as it opens (aim 30 ms), with 12 recent files in each of
// its groups: the main window made as the program makes it, once, then its populate handler.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/QVpageMain.h"
#include "app/p_instanceChannel.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "project/p_project.h"
#include "renderer_support.h"

namespace {

constexpr int kRecent = 12;

class MenuScope : public RendererScope {
public:
    MenuScope() {
        const std::string config = path("config/");
        std::filesystem::create_directories(config + "temp");
        os->setconfig(config);
        os->setTempDir(config + "temp/");
        form = std::make_unique<TQuorvaleForm>(channel, std::vector<std::string>{"blank"});
        // Runs the event loop until the form's start-up tag leaves 1, for at most 400 rounds, so a
        // start-up that never finishes cannot hang the benchmark.
        for (int i = 0; i < 400 && form->Timer1Tag == 1; ++i) plat::Application::processEvents(10);
        // Six groups of 12 make 72 files, each written to disk before it is listed.
        for (const char* group : {"layers", "projects", "import layers", "pages", "live", "load live"})
            for (int n = 0; n < kRecent; ++n) {
                const std::string file = path(std::string(group) + " " + std::to_string(n) + ".geo");
                writeText(file);
                recent->add(group, file);
            }
    }
    ~MenuScope() {
        // The form goes while the recent list and the channel it was built with still exist.
        form.reset();
        delete recent;
        recent = nullptr;
    }
    static void writeText(const std::string& file) { os->WriteTextFile(file, "[version 4 project]\r\n"); }

    TinstanceChannel channel;
    std::unique_ptr<TQuorvaleForm> form;
};

void BM_fileMenuPopulated(benchmark::State& state) {
    MenuScope scope;
    // Looked up once, outside the timed loop.
    plat::MenuItem* file = scope.form->menuItem("File1");
    for (auto _ : state) scope.form->doPopulate(file);
    // Expects 14 entries, the 12 files and two more. Checked after all the rounds, so it also
    // fails if populating again piles entries up instead of replacing them.
    if (scope.form->menuItem("Openproject1")->items().size() != kRecent + 2)
        state.SkipWithError("the recent projects were not listed");
}
BENCHMARK(BM_fileMenuPopulated)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
