// Capabilities documents of any bytes: reading never throws, a server is valid only with a
// tree, every node sits one level below its parent and no deeper than the nesting limit, every
// key's layer is in the tree, and the layers a request names carry no unencoded "&".
#include <cstdint>
#include <string>
#include <unordered_set>

#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_wms.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 512 * 1024;

void walk(const TwmsLayer& node, std::unordered_set<const TwmsLayer*>& seen) {
    seen.insert(&node);
    fuzzCheck(node.level <= Twms::kMaxLayerDepth, "a layer deeper than the nesting limit");
    for (int i = 0; i < node.childCount(); ++i) {
        const TwmsLayer& child = *node.getChild(i);
        fuzzCheck(child.fparent == &node && child.level == node.level + 1, "a child out of its parent's level");
        walk(child, seen);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;  // empty text would fetch
    startDesktopServices();
    Twms wms;
    wms.setCapabilities("http://127.0.0.1:1/wms", bytes);
    fuzzCheck(wms.valid() == (wms.root != nullptr), "a valid server without a tree, or a tree of an invalid one");
    if (!wms.valid()) return 0;
    std::unordered_set<const TwmsLayer*> seen;
    walk(*wms.root, seen);
    Tview view;
    view.box = {0, 0, 64, 64};
    view.setmp(1);
    for (const TwmsCrs& crs : wms.root->projections) {
        wms.image().clear();
        for (const TwmsLayer* layer : seen) {
            if (layer->name.empty()) continue;
            if (const TwmsLayer* keyed = wms.layerOf(crs.name, layer->name)) {
                // A layer's name may change after its key was made (a second Name element).
                fuzzCheck(seen.count(keyed) == 1, "a key of a layer not in the tree");
                wms.image().addLayer(layer->name);
            }
        }
        const std::string layers = wms.image().layersFor(view, crs.name, false);
        fuzzCheck(layers.find('&') == std::string::npos, "an unencoded name in a request");
    }
    return 0;
}
