// The legend editor over legend definitions of any lines, in a set of a few styles: items
// chosen, captions typed, moved, deleted and added, lengths typed; the record's definition
// always reads back with as many items as the editor lists. No file is written.
//
// Input: a legend definition; the bytes also give the changes.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"
#include "style_ui/p_legendEdit.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;

const char* const kTexts[] = {"", "a\nb", "x|y", "\"q,\"", "30", "5", "1e308", "-2", "nan", "100"};

std::string textOf(Tbytes& in) { return kTexts[in.take<std::uint8_t>() % (sizeof(kTexts) / sizeof(kTexts[0]))]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TStringList section;
    section.setText("[styles]\n1.type=polygon\n1.name=Woods\n1.description=Trees\n10001.type=line\n");
    TQVini ini(section);
    Tstylesetrec set(ini, true);
    Tstylerec* rec = set.add(16);
    rec->a.setText(bytes);
    Tlegend leg;
    leg.ssr = &set;
    leg.setDef(bytes);
    if (leg.getcount() > 500) return 0;
    TlegendEditState ed;
    ed.ssr = &set;
    ed.sr = rec;
    ed.setLeg(&leg);
    Tbytes in{bytes};
    for (int step = 0; step < 24 && !in.done(); ++step) {
        const int n = static_cast<int>(ed.entries().size());
        switch (in.take<std::uint8_t>() % 10) {
            case 0: ed.select(n ? in.take<std::uint8_t>() % n : -1); break;
            case 1: ed.setCaption(textOf(in)); break;
            case 2: ed.setSubCaption(textOf(in)); break;
            case 3: ed.moveUp(); break;
            case 4: ed.moveDown(); break;
            case 5: ed.deleteItem(); break;
            case 6: in.take<std::uint8_t>() % 2 ? ed.addColumnBreak() : ed.addItem(6, "1"); break;
            case 7: ed.setColumnWidth(textOf(in)), ed.setPatchWidth(textOf(in)); break;
            case 8: ed.setName(textOf(in)); break;
            default: (void)ed.captionText(), (void)ed.subCaptionText(), ed.reenter(); break;
        }
        fuzzCheck(static_cast<int>(ed.entries().size()) == leg.getcount(), "entries that are not the items");
    }
    ed.save();
    Tlegend back;
    back.setDef(rec->a.text());
    fuzzCheck(back.getcount() == leg.getcount(), "a saved definition that loses items");
    return 0;
}
