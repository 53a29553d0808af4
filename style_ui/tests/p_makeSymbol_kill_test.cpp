// The symbol maker's writers killed part-way: a style-set file and a drawing given a new
// symbol, and outlines saved as a drawing, each leave the old file or the new, read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "style/i_styleset.h"
#include "style_ui/p_makeSymbol.h"
#include "style_ui/tests/style_ui_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Stops three ways of saving part-way and checks that the file left behind reads as the old
// content or the new, never a mixture. One sweep is set up per writer, with putOld laying down the
// starting file and save being the call that gets killed; runKillSweeps runs them and hands the
// resulting files to reading(), which boils each down to a count of objects and symbols. Old and
// new must therefore differ in those counts, or a sweep could not tell them apart.
class MakeSymbolKillTest : public StyleUiTest {};

// A drawing of n squares side by side.
void squares(const std::string& file, int n) {
    TgobArray g;
    // Squares are 5 wide and start 10 apart, so number 1 spans 10 to 15 and none touch. The first
    // corner is repeated to close the ring.
    for (int i = 0; i < n; ++i)
        g.add(6, TpolyXyValues{{{10.0 * i, 0}, {10.0 * i, 5}, {10.0 * i + 5, 5}, {10.0 * i + 5, 0}, {10.0 * i, 0}}});
    g.updateBounds();
    TwriteDra().write(g, file);
}

// "<objects> objects, <symbols> symbols" of a drawing or a style-set file.
std::string reading(const std::filesystem::path& file) {
    int objects = 0, symbols = 0;
    if (file.extension() == ".dra") {
        TreadDra reader;
        // A drawing that cannot be read gets a text of its own, which matches neither the old
        // counts nor the new.
        if (!reader.read(reader, file.string())) return "unreadable";
        objects = reader.getcount();
        if (reader.getIni().sectionExists("styles")) {
            Tstylesetrec set(reader.getIni(), true);
            set.setFileName("");
            symbols = set.getcount();
        }
    } else {
        // For a style-set file the object count stays 0 and the symbols alone tell old from new.
        TQVini ini(file.string(), true);
        Tstylesetrec set(ini, true);
        set.setFileName("");
        symbols = set.getcount();
    }
    return std::to_string(objects) + " objects, " + std::to_string(symbols) + " symbols";
}

TEST_F(MakeSymbolKillTest, AKilledSaveLeavesTheOldFileOrTheNew) {
    const std::string source = file("source.dra");
    squares(source, 3);
    TmakeSymbol maker;
    maker.Load(source);
    ASSERT_EQ(maker.g.getcount(), 3);
    std::vector<TkillSweep> sweeps(3);
    for (std::size_t i = 0; i < sweeps.size(); ++i) std::filesystem::create_directories(root / ("kill" + std::to_string(i)));
    sweeps[0].writer = "symbol into a style-set file (TmakeSymbol::saveTo)";
    sweeps[0].target = root / "kill0" / "set.QVstyles";
    // The old file is made by the same writer, so the killed save adds to a set that already holds
    // a symbol.
    sweeps[0].putOld = [&] { maker.saveTo(sweeps[0].target.string()); };
    sweeps[0].save = [&] { return maker.saveTo(sweeps[0].target.string()); };
    sweeps[0].companions = {"-journal"};
    sweeps[1].writer = "symbol into a drawing (TmakeSymbol::saveTo)";
    sweeps[1].target = root / "kill1" / "map.dra";
    // Old is one square without a symbol; new is the same square plus the symbol in the embedded
    // set.
    sweeps[1].putOld = [&] { squares(sweeps[1].target.string(), 1); };
    sweeps[1].save = [&] { return maker.saveTo(sweeps[1].target.string()); };
    sweeps[2].writer = "outlines as a drawing (TmakeSymbol::SaveAsDRA)";
    sweeps[2].target = root / "kill2" / "outlines.dra";
    // Old holds one square and new the maker's three, so the object count tells them apart.
    sweeps[2].putOld = [&] { squares(sweeps[2].target.string(), 1); };
    sweeps[2].save = [&] { return maker.SaveAsDRA(sweeps[2].target.string()); };
    // Gives one reading per file, in the order the files came.
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(reading(f));
        return out;
    });
    for (const TkillFigures& f : figures) {
        // Guards against an empty pass: with no kill tried, the zero counts below would prove
        // nothing.
        EXPECT_GT(f.tried, 0);
        EXPECT_EQ(f.cut, 0) << testing::PrintToString(f.cutReadings);
        EXPECT_EQ(f.left, 0);
    }
}

}  // namespace
