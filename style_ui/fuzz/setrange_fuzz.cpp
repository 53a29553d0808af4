// The range band editor over range definitions of any lines, then values typed into the top
// and minimum edits with Return, bands divided and deleted, the bar dragged, and the bands
// fitted to extents of any numbers (NaN, infinities, huge, equal bounds): every band start
// and the top stay finite, and every number the record holds for them reads back as a
// number. No file is written.
//
// Input: a range definition; the bytes also give the numbers of the changes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_colour_range.h"
#include "style/i_def_items.h"
#include "style/i_styleset.h"
#include "style_ui/p_rangeBands.h"
#include "style_ui/p_rangeBar.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;

const double kValues[] = {0, 1, -1, 0.5, 100, -100, 1e308, -1e308, 5e-324,
                          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};

double valueOf(Tbytes& in) {
    const std::uint8_t pick = in.take<std::uint8_t>();
    if (pick < sizeof(kValues) / sizeof(kValues[0])) return kValues[pick];
    return in.take<double>();
}

std::string textOf(double v) { return std::isfinite(v) ? Tos::DoubleToStringUK(v, 6) : "nan"; }

void check(const TcolourRange& cr, const Tstylerec& rec) {
    fuzzCheck(std::isfinite(cr.topvalue), "a top that is not finite");
    for (const Tbandrec& b : cr.bands) fuzzCheck(std::isfinite(b.min), "a band start that is not finite");
    const auto number = [](const std::string& text) {
        double d = 0;
        return Tos::StrToDoubleUK(text, d);
    };
    for (int i = 0; i < rec.a.count(); ++i) {
        const std::string& line = rec.a[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "top value") fuzzCheck(number(value), "a top written that is no number");
        if (!key.starts_with("band ")) continue;
        for (const auto& [item, text] : defitems::split(value))
            if (item == "min") fuzzCheck(number(text), "a band start written that is no number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tstylesetrec set;
    Tstylerec* rec = set.add(14);
    TcolourRange cr;
    cr.setdef(bytes);
    if (cr.getcount() == 0 || cr.getcount() > 200) return 0;
    for (const Tbandrec& b : cr.bands)
        if (!std::isfinite(b.min)) return 0;
    TrangeBands ed;
    ed.ssr = &set;
    ed.setRange(&cr, rec);
    TrangeBar bar(ed);
    bar.layout(640, 480);
    Tbytes in{bytes};
    for (int step = 0; step < 24 && !in.done(); ++step) {
        const double v = valueOf(in);
        switch (in.take<std::uint8_t>() % 9) {
            case 0: ed.typeTop(textOf(v)); break;
            case 1: ed.returnTop(textOf(v)); break;
            case 2: ed.typeMin(textOf(v)); break;
            case 3: ed.returnMin(textOf(v)); break;
            case 4: ed.imposeRange(v, valueOf(in)); break;
            case 5: ed.select(in.take<std::uint8_t>() % cr.getcount()); break;
            case 6: in.take<std::uint8_t>() % 2 ? ed.divide() : ed.deleteSelected(); break;
            case 7: {
                const int x = (bar.box().left + bar.box().right) / 2;
                bar.move(x, in.take<std::int16_t>());
                bar.down();
                bar.move(x, in.take<std::int16_t>());
                bar.tick();
                bar.up(x, in.take<std::int16_t>());
                break;
            }
            default: bar.layout(in.take<std::uint16_t>() % 2000, in.take<std::uint16_t>() % 2000); break;
        }
        if (cr.getcount() > 400) break;
        check(cr, *rec);
    }
    return 0;
}
