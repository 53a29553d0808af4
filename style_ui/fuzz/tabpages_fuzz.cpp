// The Line, Fill and Label tabs' pages loaded over resolved styles of any lines (unknown
// keywords, overlays that name themselves, each other or nothing, huge and NaN sizes,
// absent parts), then a change on every page through the item editor's routing: every line
// written has a key and reads back from a definition list as written. No file is written.
//
// Input: the lines of a [styles] section.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_fillTabsState.h"
#include "style_ui/p_labelTabsState.h"
#include "style_ui/p_lineTabsState.h"
#include "style_ui/p_styleItemState.h"

namespace {

// Runs the pages' state objects over a style set made from the input, with no controls involved.
// For up to four records the line, fill and label pages are loaded from the item's resolved style,
// asked for their texts and selections, and changed. Changes leave through the item's TpropEdit,
// whose receiver is a Checker that tests a line and then hands it to the item, so later pages work
// over a style that earlier ones have altered.
constexpr std::size_t kMaxInput = 16 * 1024;

// Checks each line on its way to the item editor.
struct Checker : TpropReceiver {
    explicit Checker(TstyleItemState& item) : item(item) {}
    void setproperty(const std::string& key, const std::string& value) override {
        // The first "=" of a line ends its key, so a key holding one would read back as a shorter
        // key with a longer value.
        fuzzCheck(!key.empty() && key.find('=') == std::string::npos, "a key that no line can hold");
        TStringList def;
        // A list of its own keeps the test apart from lines the record already has.
        Tos::WriteS(&def, key, value);
        // An empty value is exempt, since it takes the key away and leaves no line to read back.
        fuzzCheck(value.empty() || Tos::ReadS(&def, key, "") == value, "a line that does not read back");
        item.setproperty(key, value);
    }
    TstyleItemState& item;
};

void linePages(TpropEdit& ed, TstyleItemState& item) {
    for (const char* key : {"line", "fill"}) {
        TlineSymbolsState symbols(ed, key);
        symbols.setsd(item.sd);
        std::string text;
        (void)symbols.spacingText(text);
        (void)symbols.orientation();
        symbols.setSpacing("4");
        // Passing the opposite of the present value makes this a real change whatever the input
        // set.
        symbols.setBoth(!symbols.both());
        symbols.chooseOrientation(3);
        symbols.setRandomness(symbols.randomness());
    }
    for (const char* key : {"line.start", "line.finish"}) {
        TlineEndState end(ed, key);
        end.setsd(item.sd);
        (void)end.sizeText();
        // A negative selection, as for an unknown keyword, becomes 0; a selection of 2 is chosen
        // again as 2.
        end.chooseType(end.selected() < 0 ? 0 : end.selected());
        end.setSize("2.5");
    }
    TlineTabsState::prepareSymbols(item.sd);
    for (const TlineTab& tab : TlineTabsState::tabs()) (void)TlineTabsState::state(item.sd, tab.page);
}

void fillPages(TpropEdit& ed, TstyleItemState& item) {
    ThatchState hatch(ed);
    hatch.setsd(item.sd);
    hatch.setBoth(!hatch.both());
    hatch.chooseKind(hatch.selected() < 0 ? 5 : hatch.selected());
    TdotState dot(ed);
    dot.setsd(item.sd);
    (void)dot.lengthText(TdotValue::size);
    dot.setLength(TdotValue::spacing, "0.7");
    // The other slider's value is used because it is one the state itself gives for a slider.
    dot.setSlider(TdotValue::sizeRandomness, dot.sliderValue(TdotValue::spaceRandomness));
    TfillDataState data(ed);
    data.setsd(item.sd);
    (void)data.controls();
    (void)data.edgeWidthText();
    // Picks the last overlay: index 2 of three, or -1 if the list is empty.
    data.chooseOverlay(static_cast<int>(data.overlays().size()) - 1);
    // Loads item.sd again after the change, so that the selection chosen next is the one the
    // current style gives.
    data.setsd(item.sd);
    data.chooseOverlay(data.overlaySelected());
    data.setEdgeWidth("1");
    data.chooseType(data.selected() < 0 ? 1 : data.selected());
    for (const TfillTab& tab : TfillTabsState::tabs()) (void)TfillTabsState::grayed(item.sd, tab.page);
}

void labelPages(TpropEdit& ed, TstyleItemState& item) {
    TpanelState panel(ed);
    panel.setsd(item.sd);
    (void)panel.sizeText(TpanelSize::shadow);
    panel.setSize(TpanelSize::hmargin, "2");
    panel.chooseType(panel.selected() < 0 ? 0 : panel.selected());
    TcapLocState loc(ed);
    loc.setsd(item.sd);
    (void)loc.sliderPosition();
    (void)loc.hSelected();
    loc.setPosition(loc.sliderPosition());
    loc.chooseOrientation(loc.orientationSelected());
    loc.setShow(!loc.showTicked());
    TarrowState arrow(ed);
    arrow.setsd(item.sd);
    (void)arrow.sizeText(TarrowSize::head);
    arrow.chooseTip(arrow.selected());
    arrow.setSize(TarrowSize::width, "0.3");
    arrow.setColour(arrow.colour(), 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TStringList section;
    section.setText("[styles]\n" + bytes);
    TQVini ini(section);
    Tstylesetrec set(ini, true);
    TstyleItemState item;
    item.setSSR(&set);
    Checker checker(item);
    // Must come before the loop, or the pages' changes would reach the item without being checked.
    item.ed.ed = &checker;
    for (int i = 0; i < set.getcount() && i < 4; ++i) {
        item.setSR(set.getrec(i));
        if (!item.sd) continue;
        linePages(item.ed, item);
        // The style is tested again before each group because the changes just made went through
        // the item that holds it.
        if (item.sd) fillPages(item.ed, item);
        if (item.sd) labelPages(item.ed, item);
    }
    return 0;
}
