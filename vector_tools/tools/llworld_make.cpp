// Makes the world outline drawing "llworld.dra" from a shapefile of countries in latitude and
// longitude: every shape read by the shapefile import, captioned with its "name" value and
// given style 1, written as a drawing. Used by scripts/make_llworld.sh at build time.
#include <iostream>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: llworld_make COUNTRIES.shp OUTLINE.dra\n";
        return 2;
    }
    new Tos(argv[0], Tos::widgetFree);
    setReporter([](const Treport& r) {
        std::cerr << r.text << '\n';
        return false;
    });
    TgobArray g;
    if (!vecActor().ImportFile(g, argv[1]) || g.getcount() == 0) {
        std::cerr << "llworld_make: no shapes read from " << argv[1] << '\n';
        return 1;
    }
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        gob.setCaption(gob.getdata("name"));
        gob.styleNumber = 1;
    }
    g.updateBounds();
    TwriteDra writer;
    writer.withPercent = false;
    if (!writer.write(g, argv[2])) {
        std::cerr << "llworld_make: " << writer.err() << '\n';
        return 1;
    }
    std::cout << g.getcount() << " countries written to " << argv[2] << '\n';
    return 0;
}
