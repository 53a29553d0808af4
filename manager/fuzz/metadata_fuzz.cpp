// Metadata files of any bytes imported into a project's metadata and shown in the grid: the
// import ends, keeps no empty line, and the grid keeps what it shows.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "manager/p_metaRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 65536, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("metadata.txt", bytes);
    TStringList metadata;
    if (!TmetaRows::importFile(file, metadata)) return 0;
    for (int i = 0; i < metadata.count(); ++i) fuzzCheck(!metadata[i].empty(), "an empty line kept");
    TmetaRows rows;
    TaboutFacts facts;
    facts.isUK = size % 2 == 1;
    rows.build(facts, metadata);
    TStringList kept;
    rows.keep(kept);
    fuzzCheck(kept.count() == metadata.count(), "the grid lost or added a line");
    for (int i = 0; i < kept.count(); ++i) fuzzCheck(kept[i] == metadata[i], "the grid changed a line");
    return 0;
}
