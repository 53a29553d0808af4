// The style-number row of the palette's data page with any text: applied to an object of each
// type, the number always lies in that type's band and is what the typed whole number gives.
#include <cstdint>
#include <string>

#include "app/m_paletteModel.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, 4 * 1024, text)) return 0;
    TgobArray layer;
    TpalRows rows;
    rows.setLay(&layer);
    for (TpalRow& r : rows.rows) {
        r.sel = r.findex == TpalRows::styleRow;
        r.text = text;
    }
    struct Band {
        int obType, start;
    };
    for (const Band b : {Band{1, 20000}, Band{2, 10000}, Band{6, 0}, Band{20, 30000}, Band{17, 0}}) {
        Tgob& g = *layer.getItem(layer.add(b.obType, Txyvalues{{0, 0}}));
        g.styleNumber = -1;
        rows.apply(g);
        fuzzCheck(g.styleNumber >= b.start && g.styleNumber < b.start + 10000, "a style number outside its band");
        fuzzCheck(g.styleNumber == paletteStyleNumber(text, b.obType), "the row and the entry disagree");
    }
    return 0;
}
