// The project file: a project of 1,000 layers (one small drawing each) loaded (aim: 1 s)
// and saved (aim: 100 ms); a live layer whose drawing image is about 50 MB written as
// hexadecimal text (aim: 0.3 s) and read back from it (aim: 0.5 s), and the whole save and
// load of a project holding it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/p_projectLive.h"
#include "renderer_support.h"
#include "vector_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kLayers = 1000;
constexpr int kLiveObjects = 180'000;

// Memory kept by the heap once touched, as the other benchmarks do with QV_BENCH_PREFAULT_GB,
// so that a virtual machine's first touch of fresh pages is not what is measured.
void prefaultOnce() {
    static const bool done = [] {
        if (const char* gigabytes = std::getenv("QV_BENCH_PREFAULT_GB")) prefaultHeap(std::strtoul(gigabytes, nullptr, 10));
        return true;
    }();
    (void)done;
}

class ProjectScope : public RendererScope {
public:
    ProjectScope() : map(&own), root(&own) {
        prefaultOnce();
        project = &own;
        root.widthmm = 297;
        root.heightmm = 210;
        own.loadFromFile(&root, "");
    }
    ~ProjectScope() { project = nullptr; }
    Tproject own;
    Tmap map;
    TpageItem root;
};

// A project file of kLayers layers, each a drawing of ten points in the file's folder.
std::string layersProject(const ProjectScope& scope) {
    const std::string folder = scope.path("layers") + "/";
    std::filesystem::create_directories(folder);
    std::string text = "[version 4 project]\r\nid=5\r\n\r\n[map 1]\r\nlayers=" + std::to_string(kLayers) + "\r\n\r\n";
    for (int i = 1; i <= kLayers; ++i) {
        TgobArray g;
        for (int k = 0; k < 10; ++k) g.addPoint(i * 100 + k, k * 10);
        TwriteDra writer;
        writer.withPercent = false;
        writer.write(g, folder + "layer" + std::to_string(i) + ".dra");
        text += "[layer " + std::to_string(i) + "]\r\nname=layer " + std::to_string(i) +
                "\r\nfile type=dra\r\ndirectory=<root>\r\nfiles=1\r\nfile 1=layer" + std::to_string(i) + ".dra\r\n\r\n";
    }
    const std::string file = folder + "layers.geo";
    plat::StringList lines;
    lines.setText(text);
    lines.saveToFile(file);
    return file;
}

void BM_projectLoad1000Layers(benchmark::State& state) {
    ProjectScope scope;
    const std::string file = layersProject(scope);
    for (auto _ : state) {
        if (!scope.own.loadFromFile(&scope.root, file) || scope.map.getcount() != kLayers)
            state.SkipWithError("the layers did not load");
    }
}
BENCHMARK(BM_projectLoad1000Layers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_projectSave1000Layers(benchmark::State& state) {
    ProjectScope scope;
    const std::string file = layersProject(scope);
    scope.own.loadFromFile(&scope.root, file);
    const std::string target = scope.path("layers/saved.geo");
    for (auto _ : state)
        if (!scope.own.saveToFile(target)) state.SkipWithError("the project was not saved");
}
BENCHMARK(BM_projectSave1000Layers)->Unit(benchmark::kMillisecond)->Iterations(20);

// Lines of three vertices with captions: about 50 MB of drawing image.
void fillLive(Tlivelayer& live) {
    live.dontBackUp = true;
    live.reserveObjects(kLiveObjects);
    for (int i = 0; i < kLiveObjects; ++i) {
        const double x = 1000 + (i % 1000) * 10, y = 2000 + (i / 1000) * 10;
        live.getItem(live.add(2, Txyvalues{{x, y}, {x + 3, y + 2}, {x + 6, y}}))->setCaption("road " + std::to_string(i));
    }
}

void BM_liveImageWrittenAsHex(benchmark::State& state) {
    ProjectScope scope;
    fillLive(*scope.map.liveLayer);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = (liveImageLine(*scope.map.liveLayer).size() - 5) / 2;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_liveImageWrittenAsHex)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_liveImageReadFromHex(benchmark::State& state) {
    ProjectScope scope;
    fillLive(*scope.map.liveLayer);
    const std::string hex = liveImageLine(*scope.map.liveLayer).substr(5);
    Tlivelayer back;
    back.dontBackUp = true;
    std::string why;
    for (auto _ : state)
        if (!loadLiveImage(back, hex, why) || back.getcount() != kLiveObjects) {
            state.SkipWithError(("the image did not read: " + why + " " + std::to_string(back.getcount())).c_str());
            break;
        }
    state.counters["MB"] = static_cast<double>(hex.size() / 2) / 1e6;
}
BENCHMARK(BM_liveImageReadFromHex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole file: the live layer's section among the rest, written and read.
void BM_projectWithLiveLayer(benchmark::State& state) {
    ProjectScope scope;
    fillLive(*scope.map.liveLayer);
    const std::string file = scope.path("live.geo");
    const bool save = state.range(0) == 0;
    if (!save) scope.own.saveToFile(file);
    for (auto _ : state) {
        const bool done = save ? scope.own.saveToFile(file) : scope.own.loadFromFile(&scope.root, file);
        if (!done || scope.map.liveLayer->getcount() != kLiveObjects) state.SkipWithError("the project did not go through");
    }
}
BENCHMARK(BM_projectWithLiveLayer)->Arg(0)->Arg(1)->ArgNames({"load"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
