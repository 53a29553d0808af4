// The "[button panel]" section of a project file over any bytes, read, written and read
// again: the written section gives back the same page or buttons.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_buttonPanelState.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;
// Both loads and the save get this same folder, so a difference found on the way back cannot come
// from a change of folder.
const std::string kProjectDir = "/fuzz/project/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TQVini ini(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    TbuttonPanelState state;
    state.load(ini, kProjectDir);
    // A page excludes buttons, but a section that gives neither passes.
    fuzzCheck(!(state.page && !state.buttons.empty()), "a page and buttons at once");
    TStringList list;
    state.saveToList(list, kProjectDir);
    TQVini again(list);
    TbuttonPanelState back;
    back.load(again, kProjectDir);
    fuzzCheck(back.page == state.page, "the page changed on the way back");
    // The address is compared only for a page; with buttons, furl may differ without failing the
    // check.
    fuzzCheck(!state.page || back.furl == state.furl, "the address changed on the way back");
    fuzzCheck(back.buttons.size() == state.buttons.size(), "buttons lost on the way back");
    // The sizes were checked as equal just above, which keeps i within state.buttons as well.
    for (std::size_t i = 0; i < back.buttons.size(); ++i)
        fuzzCheck(back.buttons[i].caption == state.buttons[i].caption, "a caption changed on the way back");
    plat::Rect bounds;
    // From here on the results are dropped: the calls only have to get through whatever alignment,
    // address and commands the input gave.
    TbuttonPanelState::place(state.align, 80, 76, 1000, 800, bounds);
    TbuttonPanelState::action(state.furl);
    for (const TpanelButton& b : state.buttons) TbuttonPanelState::action(b.command);
    return 0;
}
