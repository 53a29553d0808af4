// Older symbol sets: the header and slot table read, symbols written as symbol styles with
// their bytes untouched, new sets, and files refused for what runs past their end.
#include "project/i_QV3_syb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "project_fixture.h"
#include "project/testing/syb_file.h"

namespace {

// Builds symbol files byte by byte, loads them into one TsymbSet and checks the fields it fills
// and the styles it writes. setfname does the reading, so ID, name, entries and list can be looked
// at as soon as load returns, and a later load replaces them. save then writes the symbols in use
// as styles from 40001 on, with their bytes as hex text. The offsets in the tests follow the
// file's layout: a header of 150 bytes, slots of 50 bytes each, then the symbols.
class SybTest : public ProjectTest {
protected:
    void load(const std::string& bytes) { set.setfname(file("old.syb", bytes)); }
    static std::string hexOf(const std::string& bytes) {
        return Tos::hexFromMem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    TsymbSet set;
};

TEST_F(SybTest, HeaderAndSlots) {
    load(sybFile({{"Church", emfSymbol(120, 'a')}, {"Caf\xE9", placeableSymbol(60, 'b')}}, "Old \xE9t", -7, "Me"));
    EXPECT_EQ(set.ID, -7);
    EXPECT_EQ(set.name, "Old \xC3\xA9t");
    EXPECT_EQ(set.creator, "Me");
    EXPECT_DOUBLE_EQ(set.date, 45000.5);
    ASSERT_EQ(set.entries, 2);
    EXPECT_EQ(set.names[1], "Caf\xC3\xA9");
    EXPECT_EQ(set.list[0].size, 120);
    EXPECT_EQ(set.list[0].address, 250);  // after the header and two slots
}

TEST_F(SybTest, EmptySlotsTakeNoNumber) {
    // The shortest symbol comes after the longest, so bytes left over from the 200 of "two" would
    // show up in the 44 of "four".
    const std::string a = emfSymbol(140, 'a'), b = emfSymbol(200, 'b'), d = placeableSymbol(44, 'd');
    load(sybFile({{"one", a}, {"two", b}, {"gap", ""}, {"four", d}}));
    ASSERT_EQ(set.entries, 3);
    TQVini ini;
    ASSERT_TRUE(set.save(ini));
    EXPECT_EQ(ini.readString("styles", "40001.name", ""), "one");
    EXPECT_EQ(ini.readString("styles", "40002.name", ""), "two");
    // The empty slot is skipped in the numbering as well, so the fourth slot becomes the third
    // style.
    EXPECT_EQ(ini.readString("styles", "40003.name", ""), "four");
    EXPECT_EQ(ini.readString("styles", "40004.name", ""), "");
    // Each symbol's own bytes only, one after another of different lengths.
    EXPECT_EQ(ini.readString("styles", "40001.element.0.metafile", ""), hexOf(a));
    EXPECT_EQ(ini.readString("styles", "40002.element.0.metafile", ""), hexOf(b));
    EXPECT_EQ(ini.readString("styles", "40003.element.0.metafile", ""), hexOf(d));
}

TEST_F(SybTest, StyleKeysInOrder) {
    const std::string a = emfSymbol(108, 'x');
    load(sybFile({{"Mill", a}}));
    TQVini ini;
    ini.writestring("styles", "40001.name", "old name");  // replaced
    ini.writestring("styles", "7.type", "polygon");       // kept
    ASSERT_TRUE(set.save(ini));
    const TStringList& lines = *ini.getSection("styles");
    // Two lines were there and nine are new, since the name is written over the old one. Here the
    // section is added to, not cleared as Tstl::save does.
    ASSERT_EQ(lines.count(), 11);
    EXPECT_EQ(lines[0], "40001.name=Mill");
    EXPECT_EQ(lines[1], "7.type=polygon");
    const std::vector<std::string> rest = {"40001.type=symbol", "", "40001.count=1", "40001.element.0.type=image",
                                           "40001.element.0.cx=0", "40001.element.0.cy=0",
                                           "40001.element.0.width=200", "40001.element.0.height=200",
                                           "40001.element.0.metafile=" + hexOf(a)};
    // The old name keeps its place at index 0 and 7.type follows, so the new lines begin at index
    // 2.
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k].empty()) continue;  // the random id, below
        EXPECT_EQ(lines[static_cast<int>(k) + 2], rest[k]);
    }
    const std::string id = lines[3];
    ASSERT_EQ(id.rfind("40001.id=", 0), 0u);
    // The prefix "40001.id=" is 9 characters long, and the number begins after it.
    const long long value = std::stoll(id.substr(9));
    EXPECT_GE(value, 100000);
    EXPECT_LT(value, 100000LL + 2000000000LL);
}

TEST_F(SybTest, NegativeAddressReadsFromItsAbsoluteValue) {
    const std::string a = emfSymbol(130, 'n');
    load(sybFile({{"neg", a, true}}));
    ASSERT_EQ(set.entries, 1);
    // The list keeps the address with its sign as it stands in the file; only getsymbol takes the
    // absolute value.
    EXPECT_LT(set.list[0].address, 0);
    const std::vector<std::uint8_t>* symbol = set.getsymbol(0);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(std::string(symbol->begin(), symbol->end()), a);
    // With one symbol, 0 is the only valid index, and an index on either side gives null.
    EXPECT_EQ(set.getsymbol(1), nullptr);
    EXPECT_EQ(set.getsymbol(-1), nullptr);
}

TEST_F(SybTest, NoSymbolsWriteNothing) {
    load(sybFile({{"gap", ""}, {"gap2", ""}}));
    EXPECT_EQ(set.entries, 0);
    TQVini ini;
    // Having nothing to write counts as success here, while Tstl::save returns false for a file
    // without styles.
    EXPECT_TRUE(set.save(ini));
    EXPECT_FALSE(ini.sectionExists("styles"));
}

TEST_F(SybTest, AMissingFileIsANewSet) {
    for (int round = 0; round < 3; ++round) {
        set.setfname(path("new.syb"));
        EXPECT_EQ(set.name, "unnamed");
        EXPECT_EQ(set.creator, "Quorvale");
        EXPECT_GE(set.ID, 0);
        EXPECT_LE(set.ID, 9999998);
        EXPECT_EQ(set.entries, 0);
        EXPECT_GT(set.date, 46000);  // after 2025
    }
}

TEST_F(SybTest, RefusedFilesHoldNoSymbols) {
    const std::string good = sybFile({{"one", emfSymbol(120, 'a')}, {"two", emfSymbol(120, 'b')}});
    // Changes one 32-bit number in a copy of the good file, so that nothing else is wrong with it.
    // The magic is at 0, the number of slots at 54, and a slot begins with its size, followed by
    // its address 4 bytes on.
    auto with = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        putU32(bytes, at, value);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // -2147483648 has no positive counterpart in 32 bits, so its absolute value cannot be used as
    // an address. A size of 271 from address 250 would reach 521, but the two symbols of 120 bytes
    // end at 490.
    const std::vector<Case> cases = {
        {"wrong magic", with(0, 0xEDCFEDCE)},
        {"address -2147483648", with(150 + 50 + 4, 0x80000000u)},
        {"size past the end", with(150, 121 + 150)},
        {"address past the end", with(154, static_cast<std::uint32_t>(good.size()))},
        {"more slots than the file holds", with(54, 1000)},
        {"a slot name past the end", [&] {
             std::string bytes = sybFile({{"abcdefghij", ""}});
             putU32(bytes, 150, 4);  // a symbol of the first 4 bytes, its name cut short
             putU32(bytes, 154, 0);
             // The cut leaves 3 bytes of the name field, which begins 20 bytes into the slot, too
             // few for ten characters.
             return bytes.substr(0, 150 + 20 + 3);
         }()},
        {"a header past the end", good.substr(0, 60)},
        {"bytes that are no metafile", sybFile({{"one", std::string(120, 'q')}})},
    };
    for (const Case& c : cases) {
        TreportRecorder recorder;
        load(c.bytes);
        TQVini ini;
        const bool saved = set.save(ini);
        // One report for load and save together: a file refused while loading leaves no entries,
        // and save then has nothing more to report. The bytes that are no metafile pass the load
        // and are reported by save.
        ASSERT_EQ(recorder.reports.size(), 1u) << c.what;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning) << c.what;
        EXPECT_EQ(recorder.reports[0].text, path("old.syb") + " is not a valid Quorvale symbol file") << c.what;
        EXPECT_FALSE(ini.sectionExists("styles")) << c.what;
        EXPECT_EQ(saved, set.entries == 0) << c.what;  // only the last case reads, and fails at save
    }
}

}  // namespace
