// A project file of any text, read into a project with its map and page, written and read
// again: the second reading finds the same metadata, tokens, layers, live objects and link
// sections.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "input_folder.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr std::size_t kMaxInput = 128 * 1024;

// Layers with files: a group without files makes no layer, so empty ones are not written back.
int layersWithFiles(const Tmap& map) {
    int n = 0;
    for (int i = 0; i < map.getcount(); ++i) n += map.getitem(i)->getcount() > 0;
    return n;
}

// The live objects as a reading gives them: type, place, caption, style and justification.
bool sameLiveObjects(const Tlivelayer& a, const Tlivelayer& b) {
    if (a.getcount() != b.getcount()) return false;
    for (int i = 0; i < a.getcount(); ++i) {
        const Tgob &x = *a.getItem(i), &y = *b.getItem(i);
        if (x.obType() != y.obType() || x.xy != y.xy || x.caption() != y.caption() ||
            x.styleNumber != y.styleNumber || x.hjustify() != y.hjustify() || x.vjustify() != y.vjustify())
            return false;
    }
    return true;
}

// Every link section the second reading holds, the first held with the same lines (one that
// names no layer is not written back).
bool sameLinkSections(const TQVini& first, const TQVini& second) {
    for (const TQVini::Tsection& section : second.sections()) {
        const TStringList* lines = first.getSection(section.name);
        if (!lines || lines->text() != section.lines->text()) return false;
    }
    return true;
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
    fuzzCheck(sameLiveObjects(*a.map.liveLayer, *b.map.liveLayer), "live objects changed on the way back");
    fuzzCheck(sameLinkSections(*a.own.linkIni, *b.own.linkIni), "link sections changed on the way back");
    return 0;
}
