// Selection by criteria over any bytes: each line a criterion in its text form, and the whole
// input as the value of a style-number list and of a style-name list, tested over a small
// live layer of every kind. Query drawings are looked for in the input's own, empty folder;
// inputs naming other folders are skipped.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/fuzz/input_folder.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "vector/i_criteria_codes.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;

void fill(Tlivelayer& live) {
    live.addColumn("owner", "", 1);
    const Txyvalues ring = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    for (int style : {1, 5, 17, 20000}) {
        Tgob& g = *live.getItem(live.add(6, ring));
        g.styleNumber = style;
        g.setCaption("North Road");
        g.setcol(0, "Ann");
    }
    live.getItem(live.add(2, Txyvalues{{0, 0}, {5, 5}}))->styleNumber = 10003;
    live.getItem(live.addPoint(3, 3))->styleNumber = 20002;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const TinputFolder folder(bytes);
    if (!folder.entered()) return 0;

    Tlivelayer live;
    fill(live);
    Tcriteria criteria;
    for (const std::string& line : fuzzLines(bytes)) criteria.add().setdef(line);
    live.selectByCriteria(criteria);
    for (int kind : {6, 18})
        for (int opcode : {criterionOp::equal, criterionOp::notEqual, 10, criterionOp::greater}) {
            Tcriteria lists;
            Tcriterion& c = lists.add();
            c.dataType = kind;
            c.opcode = opcode;
            c.value = bytes;
            const bool any = live.selectByCriteria(lists);
            int selected = 0;
            for (int i = 0; i < live.getcount(); ++i) selected += live.getItem(i)->state == 3;
            fuzzCheck(any == (selected > 0), "the answer and the selection disagree");
        }
    return 0;
}
