// A layer section's style-link lines of any bytes ("style option", "modify ...", "label
// ...") read into the live layer's style link, bound to the rules of the Style, Modify style
// and Labels pages, written and read again: binding changes nothing, and both readings
// write the same lines.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "manager/p_labelRules.h"
#include "manager/p_modRules.h"
#include "manager/p_styleRules.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

std::string written(const TstyleLink& link) {
    TStringList list;
    link.saveToIni(list);
    return list.text();
}

TQVini store(const std::string& text) { return TQVini(std::vector<std::uint8_t>(text.begin(), text.end())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    // Criteria are another unit's: only the style-link keys of the pages are read here.
    if (bytes.find("criteria") != std::string::npos) return 0;

    Tlivelayer live;
    live.addColumn("code", "", 1);
    live.addColumn("pop", "", 1);
    live.styleLink->loadFromIni("layer", store("[layer]\r\n" + bytes));
    const std::string first = written(*live.styleLink);

    TstyleChoiceState choice;
    choice.setLive(&live);
    TlabelChoiceState labels;
    labels.setLive(&live);
    for (const int type : {6, 2, 1})
        for (const bool size : {false, true}) {
            TmodEditState mod;
            mod.setType(nullptr, &live, type, size);
            mod.setMod(mod.slotMod());
        }
    TlabVisState vis;
    vis.bind(live.styleLink.get());
    for (const TlabVisEdit e : {TlabVisEdit::dropIn, TlabVisEdit::dropOut, TlabVisEdit::x, TlabVisEdit::y}) (void)vis.text(e);
    fuzzCheck(written(*live.styleLink) == first, "binding the pages changed the style link");

    TstyleLink again;
    again.loadFromIni("layer", store("[layer]\r\n" + first));
    fuzzCheck(written(again) == first, "the lines read again write otherwise");
    return 0;
}
