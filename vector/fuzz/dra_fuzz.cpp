// Drawing files and their .drx index as the reader takes them: whole, lazily with every
// object loaded, and through an index built from them; and the input as an index beside a
// drawing of our own. A whole read that is complete writes back and reads again to the same
// objects; read whole into a layer (as undo copies are), it replaces the layer's objects
// only when it read whole.
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_index.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

void readWhole(const std::string& file) {
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(file);
    if (!reader.complete()) return;
    const std::string copy = (freshFuzzFolder() / "copy.dra").string();
    TwriteDra writer;
    writer.withPercent = false;
    if (!writer.write(reader, copy)) return;
    TreadDra again;
    again.readOnly = true;
    again.setFilename(copy);
    fuzzCheck(again.complete(), "a file the writer made reads as damaged");
    fuzzCheck(again.getcount() == reader.getcount(), "a file written back holds other objects");
}

void readIntoALayer(const std::string& file) {
    TgobArray g;
    g.addPoint(1, 2);
    g.addPoint(3, 4);
    TreadDra reader;
    if (!readDraWhole(reader, g, file)) {
        fuzzCheck(g.getcount() == 2 && g.getItem(1)->x1 == 3, "a copy that did not read whole changed the layer");
        return;
    }
    fuzzCheck(reader.complete(), "a damaged copy replaced the layer");
    for (int i = 0; i < g.getcount(); ++i)
        fuzzCheck(g.getItem(i)->g == &g && g.getItem(i)->index == static_cast<std::uint32_t>(i),
                  "an object taken into the layer is not the layer's");
}

void readLazily(const std::string& file, bool useIndex) {
    TreadDra reader;
    reader.readOnly = true;
    reader.ReadAtOnce = false;
    reader.forcereadAtOnce = true;
    reader.useIndex = useIndex;
    reader.setFilename(file);
    for (int i = 0; i < reader.getcount(); ++i) reader.onGet(reader.getItem(i));
    reader.onGet(nullptr);
}

// A drawing of our own for the input taken as its index.
const std::string& ownDrawing() {
    static const std::string file = [] {
        const std::string name = (fuzzRoot() / "own.dra").string();
        TgobArray g;
        g.addColumn("name", "", 1);
        g.addPoint(1, 2);
        g.add(2, Txyvalues{{0, 0}, {5, 5}});
        TwriteDra writer;
        writer.withPercent = false;
        writer.write(g, name);
        return name;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("layer.dra", bytes);
    readWhole(file);
    readIntoALayer(file);
    readLazily(file, false);
    TdraIndex().save(file);
    readLazily(file, true);

    const std::string& own = ownDrawing();
    writeFuzzFile(TdraIndex::indexName(own), bytes);
    readLazily(own, true);
    return 0;
}
