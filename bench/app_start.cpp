// The program itself (the Quorvale4 built beside this benchmark) started offscreen in a home of
// its own until its log says "timer end": an empty start (aim 400 ms) and a start on a project
// of one layer of 100,000 polygons, shown whole, to its first drawn map (aim 1 s). Warm: one
// start before the timed ones. Times are wall clock from the fork; "log ms" is the program's
// own count at "timer end".
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/i_base_view.h"
#include "polygon_grid.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "services_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPolygons = 100'000, kVertices = 20;
constexpr double kWidth = 3840, kHeight = 2160;

class StartScope : public OsScope {
public:
    // project: a project of the polygon grid, shown whole, is the program's argument.
    explicit StartScope(bool withProject) {
        home = path("home");
        std::filesystem::create_directories(home + "/Documents");
        std::filesystem::create_directories(path("run"));
        std::filesystem::permissions(path("run"), std::filesystem::perms::owner_all);
        if (withProject) writeProject();
    }
    // One start to "timer end", then the close; false when it did not get there in 30 s.
    bool start(double& seconds, double& logMs) {
        const std::string log = home + "/Documents/Quorvale/configuration/Quorvale Vantor 4/log.txt";
        std::filesystem::remove(log);
        const auto began = Clock::now();
        const pid_t pid = launch();
        bool reached = false;
        while (!reached && Clock::now() - began < std::chrono::seconds(30)) {
            reached = timerEnd(log, logMs);
            if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        seconds = std::chrono::duration<double>(Clock::now() - began).count();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return reached;
    }

private:
    void writeProject() {
        Tproject own;
        Tmap map(&own);
        own.fmap = &map;
        writePolygonGrid(path("fields.dra"), kPolygons, kVertices, kWidth, kHeight);
        map.addLayer("fields", path("fields.dra"));
        Tview& view = *map.view;
        view.setmp(kWidth / 1000);
        view.centrex = kWidth / 2;
        view.centrey = kHeight / 2;
        project = path("fields.geo");
        own.saveToFile(project);
        own.fmap = nullptr;
    }
    pid_t launch() const {
        std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home + "/.local/share",
                                        "XDG_CONFIG_HOME=" + home + "/.config", "XDG_RUNTIME_DIR=" + path("run"),
                                        "TMPDIR=" + path("run"), "QT_QPA_PLATFORM=offscreen"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = QV_PROGRAM, argument = project;
        std::vector<char*> argv = {program.data()};
        if (!argument.empty()) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }
    // The log's own milliseconds at "timer end", once the line is there.
    static bool timerEnd(const std::string& log, double& ms) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(" timer end") == std::string::npos) continue;
            std::istringstream(line) >> ms;
            return true;
        }
        return false;
    }

    std::string home, project;
};

void startBench(benchmark::State& state, bool withProject) {
    StartScope scope(withProject);
    double seconds = 0, logMs = 0, logTotal = 0;
    if (!scope.start(seconds, logMs)) {
        state.SkipWithError("no \"timer end\" within 30 s");
        return;
    }
    for (auto _ : state) {
        if (!scope.start(seconds, logMs)) {
            state.SkipWithError("no \"timer end\" within 30 s");
            return;
        }
        state.SetIterationTime(seconds);
        logTotal += logMs;
    }
    state.counters["log ms"] = logTotal / static_cast<double>(state.iterations());
}

void BM_emptyStart(benchmark::State& state) { startBench(state, false); }
BENCHMARK(BM_emptyStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_startTo100kPolygonsDrawn(benchmark::State& state) { startBench(state, true); }
BENCHMARK(BM_startTo100kPolygonsDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
