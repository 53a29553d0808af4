// A project file of any text, read into a project with its map and page, written and read
// again: the second reading finds the same metadata, tokens, layers and live objects.
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "input_folder.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

constexpr std::size_t kMaxInput = 128 * 1024;

// Layers with files: a group without files makes no layer, so empty ones are not written back.
int layersWithFiles(const Tmap& map) {
    int n = 0;
    for (int i = 0; i < map.getcount(); ++i) n += map.getitem(i)->getcount() > 0;
    return n;
}

struct TprojectScope {
    TprojectScope() : map(&own), root(&own) { project = &own; }
    ~TprojectScope() { project = nullptr; }
    Tproject own;
    Tmap map;
    TpageItem root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TinputFolder folder(bytes);
    if (!folder.entered()) return 0;
    const std::string first = inputFile("first.geo", bytes);
    TprojectScope a;
    fuzzCheck(a.own.loadFromFile(&a.root, first), "an existing file did not load");
    const std::string second = folder.folder() + "/second.geo";
    if (!a.own.saveToFile(second)) return 0;
    TprojectScope b;
    fuzzCheck(b.own.loadFromFile(&b.root, second), "the written file did not load");
    fuzzCheck(b.own.metadata.text() == a.own.metadata.text(), "the metadata changed on the way back");
    fuzzCheck(b.own.tokenList.text() == a.own.tokenList.text(), "the tokens changed on the way back");
    fuzzCheck(layersWithFiles(b.map) == layersWithFiles(a.map), "layers lost on the way back");
    fuzzCheck(b.map.liveLayer->getcount() == a.map.liveLayer->getcount(), "live objects lost on the way back");
    return 0;
}
