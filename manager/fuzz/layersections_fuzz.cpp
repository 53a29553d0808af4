// A project file's layer section of any lines, read into a map over one drawing and bound to
// the layer set-up's rules as the Project manager binds them: the tabs, the Visibility page
// (its scale texts shown, read back and shown again alike), the About page's kind and box,
// "Change files" keeping every file (nothing removed, nothing new) and choosing none (no
// change), the mask's enabling, and the layer list's refill over the layer's name.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/fuzz_support.h"
#include "manager/p_layerRows.h"
#include "manager/p_setupRules.h"
#include "project/p_layer.h"
#include "project/p_mask.h"
#include "project/testing/map_layer.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

// A scale as the Visibility page shows it reads back to a value shown the same way.
void checkScale(double scale) {
    if (!std::isfinite(scale)) return;
    const std::string shown = TsetupRules::scaleText(scale);
    double back = 0;
    fuzzCheck(TsetupRules::readScale(shown, back), "a scale the page shows does not read back");
    fuzzCheck(TsetupRules::scaleText(back) == shown, "a scale read back shows otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TfuzzMap scope;
    Tlayer* lay = scope.read(bytes);
    if (!lay) return 0;

    const TsetupTabs tabs = TsetupRules::tabs(lay->fileclass, lay->fileType, lay->getcount());
    fuzzCheck(tabs.dataEnabled == (lay->fileclass == 1), "the Data tab follows the layer's class");
    const TvisControls vis = TsetupRules::visibility(lay->fileclass, lay->fileType, lay->hidden);
    fuzzCheck(vis.scalesEnabled == !lay->hidden && vis.opacityEnabled == !lay->hidden, "hiding leaves controls enabled");
    fuzzCheck(lay->opacity >= 0 && lay->opacity <= 100, "the opacity is outside the slider");
    checkScale(lay->dropin);
    checkScale(lay->dropout);

    (void)TsetupRules::kindWord(lay->fileclass, lay->isMono, lay->grayscale);
    const std::string box = TsetupRules::boxText(lay->x1, lay->y1, lay->x2, lay->y2);
    std::size_t commas = 0;
    for (std::size_t at = box.find(", "); at != std::string::npos; at = box.find(", ", at + 2)) ++commas;
    fuzzCheck(commas == 3, "the bounding box is not four numbers");

    std::vector<std::string> names;
    for (const std::string& f : lay->fileNames) names.push_back(TsetupRules::bareName(f));
    const TfileChange keep = TsetupRules::changeFiles(lay->fileNames, lay->dir, names);
    fuzzCheck(keep.remove.empty(), "keeping every file removes one");
    fuzzCheck(keep.chosen.size() == lay->fileNames.size(), "keeping every file chooses otherwise");
    fuzzCheck(!TsetupRules::changeFiles(lay->fileNames, lay->dir, {}).changes(), "choosing nothing changes the files");

    const Tmask* mask = lay->mask();
    fuzzCheck(!mask || mask->fname.empty() || lay->getMask().fname == mask->fname, "binding the mask page renames it");

    TlayerRows rows;
    const std::vector<std::string> texts{"Live layer", lay->name};
    const int row = rows.refill(texts, lay->name, true, false);
    fuzzCheck(row >= 0 && row < static_cast<int>(texts.size()), "a refill selects no row of the list");
    return 0;
}
