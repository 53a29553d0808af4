// SQL conditions of any bytes over a seeded layer, and drawings of any bytes as set B of the
// overlay and of the spatial selection. The text up to a line "=====" is the condition, the
// rest the drawing. A condition only ever reads the objects' table: afterwards every object
// is still found by the empty condition and the layer is unchanged; an invalid one finds
// nothing. Every piece of the overlay has its indices, every selection state is 0 or 3.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecExtract.h"
#include "vector_tools/p_vecOverlay.h"
#include "vector_tools/p_vecSpatial.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

Txyvalues square(double x1, double y1, double side) {
    return {{x1, y1}, {x1, y1 + side}, {x1 + side, y1 + side}, {x1 + side, y1}, {x1, y1}};
}

// Two polygons with values, a line and a point.
void seed(TgobArray& g) {
    g.addColumn("owner", "", 1);
    g.addColumn("floors", "", 3);
    const auto add = [&g](int type, const Txyvalues& xy, const char* caption) -> Tgob& {
        Tgob& gob = *g.getItem(g.add(type, xy));
        gob.setCaption(caption);
        gob.updateBounds();
        return gob;
    };
    add(6, square(0, 0, 200), "big").setcol(0, "Ann");
    add(6, square(100, 100, 50), "small").setcol(1, "3");
    add(2, {{0, 0}, {500, 10}}, "road");
    add(1, {{20, 20}}, "well");
    g.updateBounds();
}

std::string layerText(const TgobArray& g) {
    std::string text;
    for (int i = 0; i < g.getcount(); ++i) text += g.getItem(i)->caption() + "|" + g.getItem(i)->dataList.text() + ";";
    return text;
}

void conditionOver(TgobArray& layer, const std::string& condition) {
    const std::string before = layerText(layer);
    TsqlCriteria sql;
    sql.setLayer(&layer);
    const bool valid = sql.valid(condition);
    const int found = sql.apply(condition);
    fuzzCheck(found >= 0 && found <= layer.getcount(), "more objects found than the layer holds");
    fuzzCheck(valid || found == 0, "an invalid condition found objects");
    fuzzCheck(sql.apply("") == layer.getcount(), "the table lost rows");
    fuzzCheck(layerText(layer) == before, "a search changed the layer");
}

void setBOver(TgobArray& layer, const std::string& drawing) {
    TgobArrays layers;
    layers.owned = false;
    layers.add(&layer);
    Toverlay over;
    over.setA(layers);
    over.setB(drawing);
    fuzzCheck(over.ga3 && static_cast<int>(over.indices.size()) == over.ga3->getcount(), "pieces without indices");
    for (std::uint32_t id = 0; id < 8; ++id) over.choose(id);
    over.prepareResult();
    TspatialSelect sel;
    sel.setA(layers);
    sel.setB(drawing, "");
    sel.range = 5;
    for (int id = -1; id <= 9; ++id) {
        sel.refreshSelection(id);
        for (int i = 0; i < sel.ga.getcount(); ++i)
            fuzzCheck(sel.ga.getItem(i)->state == 0 || sel.ga.getItem(i)->state == 3, "a state other than 0 or 3");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t split = bytes.find("\n=====\n");
    const std::string condition = bytes.substr(0, split);
    TgobArray layer;
    seed(layer);
    conditionOver(layer, condition);
    if (split != std::string::npos) setBOver(layer, inputFile("b.dra", bytes.substr(split + 7)));
    return 0;
}
