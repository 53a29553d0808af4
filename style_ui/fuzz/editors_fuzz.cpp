// The property editors' loads over resolved styles of any lines (unknown keywords and codes,
// NaN and huge sizes, type values of 100000 and above, absent parts), then one change of each
// through the item editor's routing: every line written has a key of the editor's prefix and
// reads back from a definition list as written. No file is written.
//
// Input: the lines of a [styles] section.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_fontEditState.h"
#include "style_ui/p_justifyState.h"
#include "style_ui/p_lineEffectState.h"
#include "style_ui/p_simpleLineState.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/p_symbolDataState.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

// Checks each line on its way to the item editor.
struct Checker : TpropReceiver {
    explicit Checker(TstyleItemState& item) : item(item) {}
    void setproperty(const std::string& key, const std::string& value) override {
        fuzzCheck(!key.empty() && key.find('=') == std::string::npos, "a key that no line can hold");
        TStringList def;
        Tos::WriteS(&def, key, value);
        fuzzCheck(value.empty() || Tos::ReadS(&def, key, "") == value, "a line that does not read back");
        item.setproperty(key, value);
    }
    TstyleItemState& item;
};

void lines(TpropEdit& ed, Tstyledef* sd) {
    for (const char* key : {"line", "line.left", "line.right", "line.centre", "fill.hatch", "fill.hatch2",
                            "caption.panel.border"}) {
        TsimpleLineState line(ed, key);
        line.setsd(sd);
        (void)line.controls();
        (void)line.lengthText(TlineLength::width);
        line.chooseType(line.selected() < 0 ? 0 : line.selected());
        line.setLength(TlineLength::gap, "1.5");
        line.setAutocolour(40);
    }
    TbackLineState back(ed, "line");
    back.setsd(sd);
    (void)back.extraShown();
    back.setOpacity(50, false);
    for (const char* key : {"line.left.effect", "line.right.effect", "line.centre.effect"}) {
        TeffectState effect(ed, key);
        effect.setsd(sd);
        (void)effect.widthShown();
        (void)effect.controlsShown();
        effect.chooseType(1);
        effect.setRandom(30);
    }
}

void texts(TpropEdit& ed, Tstyledef* sd) {
    for (const char* key : {"caption", "text"}) {
        TfontEditState font(ed, key);
        font.setsd(sd);
        (void)font.haloEnabled();
        font.setHeight(font.font().height);
        font.setEffect(font.font().effect);
    }
    ToutlineState outline(ed);
    outline.setsd(sd);
    outline.setWidth(outline.widthShown());
    TjustifyState just(ed);
    just.setsd(sd);
    just.setExtent(plat::Rect{0, 0, 100, 40}, {50, 20});
    (void)just.ringAt();
    just.hover(0, 0);
    just.click();
}

void symbols(TpropEdit& ed, Tstyledef* sd) {
    for (const char* key : {"symbol", "caption.symbol", "line.symbol", "line.symbol2", "fill.symbol", "fill.symbol2"}) {
        TsymbolDataState symbol(ed, key);
        symbol.setsd(sd);
        (void)symbol.sizeShown();
        (void)symbol.colourEnabled();
        symbol.chooseType(symbol.selected());
        symbol.chooseBitmap(0);
    }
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
    item.ed.ed = &checker;
    for (int i = 0; i < set.getcount() && i < 4; ++i) {
        item.setSR(set.getrec(i));
        if (!item.sd) continue;
        lines(item.ed, item.sd);
        texts(item.ed, item.sd);
        symbols(item.ed, item.sd);
    }
    return 0;
}
