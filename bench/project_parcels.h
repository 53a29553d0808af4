#pragma once
// The parcels of the data-link and style-link benchmarks: a CSV table of 100,000 rows
// "P<i>,<i % 50>,owner <i>", one point a row captioned with its id in another order, and the
// definition of a link on the table through the captions.
#include <string>

#include "foundation/i_base_os.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace parcels {

constexpr int kRows = 100'000;

inline std::string tableFile(const BenchServices& services) {
    const std::string file = services.path("parcels.csv");
    std::string text = "id,style,owner\n";
    text.reserve(static_cast<std::size_t>(kRows) * 24);
    for (int i = 0; i < kRows; ++i) text += "P" + std::to_string(i) + "," + std::to_string(i % 50) + ",owner " + std::to_string(i) + "\n";
    os->WriteTextFile(file, text);
    return file;
}

inline void fillLayer(TgobArray& g) {
    g.reserveObjects(kRows);
    for (int i = 0; i < kRows; ++i) g.getItem(g.addPoint(i % 1000, i / 1000))->setCaption("P" + std::to_string((i * 7919) % kRows));
}

inline std::string definition(const std::string& file) { return "file=" + file + ",ext field=id,int field=caption"; }

}  // namespace parcels
