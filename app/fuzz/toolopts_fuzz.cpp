// The tool options panel's numeric edits with any text: the first byte picks the locale's
// decimal comma (',') or point (anything else), the rest is typed into the distance and the
// height edit. Text that is not a finite number writes nothing and leaves the controller's
// buffer as it was; accepted text stores a finite distance with a point.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/m_toolOptionsRules.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 4096, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    const bool comma = bytes[0] == ',';
    os->decimalseparator = comma ? u',' : u'.';
    os->thousandseparator = comma ? u'.' : u',';
    const std::string text = bytes.substr(1);
    TQVini store(std::vector<std::uint8_t>{});
    Tpreferences prefs(store);
    TrgnUI ui;
    TtoolOptionsState state(prefs, ui, nullptr);
    for (Topt edit : {Topt::cursorDistance, Topt::textHeight}) {
        const std::string key = edit == Topt::cursorDistance ? "cursor buffer" : "text height";
        const std::string before = prefs.read(key, "20");
        const double buffer = ui.cursorBuffer;
        if (!state.setText(edit, text)) {
            fuzzCheck(prefs.read(key, "") == before, "refused text written");
            fuzzCheck(ui.cursorBuffer == buffer, "refused text changed the buffer");
            continue;
        }
        double typed = 0;
        fuzzCheck(os->StrToDouble(text, typed) && std::isfinite(typed), "text that is not a number accepted");
        if (edit != Topt::cursorDistance) continue;
        double metres = 0;
        fuzzCheck(Tos::StrToDoubleUK(prefs.read(key, ""), metres) && std::isfinite(metres), "a distance not stored with a point");
        fuzzCheck(std::isfinite(ui.cursorBuffer) && ui.cursorBuffer >= 0, "a buffer that is not a finite distance");
    }
    return 0;
}
