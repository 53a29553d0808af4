// Criteria lines over any bytes, read as a list (loadFromList, each value through setdef),
// written and read again: the list form is a fixed point after one round. Query drawings
// are looked for in the input's own folder, which holds one small drawing "zone.dra";
// inputs naming other folders are skipped.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/fuzz/input_folder.h"
#include "project/p_criteria.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const TinputFolder folder(bytes);
    if (!folder.entered()) return 0;
    TgobArray zone;
    zone.add(6, TpolyXyValues{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}});
    saveDra(zone, folder.folder() + "/zone.dra");
    TStringList lines;
    lines.setText(bytes);
    Tcriteria list;
    list.loadFromList(&lines);
    TStringList once;
    list.savetoList(once);
    Tcriteria back;
    back.loadFromList(&once);
    fuzzCheck(back.count() <= list.count(), "more criteria on the way back");
    TStringList twice;
    back.savetoList(twice);
    Tcriteria third;
    third.loadFromList(&twice);
    TStringList thrice;
    third.savetoList(thrice);
    fuzzCheck(thrice.text() == twice.text(), "the list form changes on every round");
    TgobArray objects;
    objects.addPoint(5, 5);
    objects.add(6, TpolyXyValues{{{2, 2}, {2, 40}, {40, 40}, {40, 2}, {2, 2}}});
    for (int i = 0; i < objects.getcount(); ++i) {
        Tgob& g = *objects.getItem(i);
        list.MeetsSpatialCriteria(g.obType(), g.xy, g.x1, g.y1, g.x2, g.y2);
        for (int k = 0; k < list.count(); ++k) list.MeetsSeedCriteria(list.getitem(k), g);
    }
    return 0;
}
