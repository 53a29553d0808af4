// Gazetteers: entries added, replaced and found, gazetteers deleted down to the default, and
// the project file's sections read and written.
#include "project/p_gaz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "project_fixture.h"

namespace {

// Holds a fresh gazetteer set for each test and turns string lists into vectors, so that a failed
// comparison prints the lines.
class GazTest : public ProjectTest {
protected:
    static std::vector<std::string> lines(const TStringList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
        return out;
    }
    static TQVini iniOf(const std::vector<std::string>& text) {
        TStringList list;
        for (const std::string& line : text) list.add(line);
        return TQVini(list);
    }
    Tgaz gaz;
};

TEST_F(GazTest, AddStoresTwoDecimalsAndReplacesInAnyCase) {
    gaz.add("Sites", "castle", 1, 2, 3);
    gaz.add("Sites", "Mill", 10, 20, 5000);
    gaz.add("sites", "Castle", 512.678, 168, 2500);
    ASSERT_EQ(gaz.getCount(), 1);  // "sites" is the same gazetteer
    EXPECT_EQ(gaz.getname(0), "Sites");
    EXPECT_EQ(lines(*gaz.getgaz(0)), (std::vector<std::string>{"Castle=512.68,168.00,2500", "Mill=10.00,20.00,5000"}));
}

// A damaged entry is still found, with defaults for what cannot be read: 0 for a coordinate, and
// 10000 for a scale that is missing, zero or negative. "Short=3" thus gives 3, 0, 10000.
TEST_F(GazTest, FindReadsTheEntry) {
    TStringList entries;
    for (const char* line : {"Castle=512.68,168.00,2500", "Flat=1,2,0", "Down=1,2,-5", "Bad=abc,7,100", "Short=3"})
        entries.add(line);
    gaz.addGazetteer("Sites", &entries);
    struct Case {
        const char* name;
        double x, y, scale;
    };
    for (const Case& c : std::vector<Case>{{"castle", 512.68, 168, 2500},
                                           {"Flat", 1, 2, 10000},
                                           {"Down", 1, 2, 10000},
                                           {"Bad", 0, 7, 100},
                                           {"Short", 3, 0, 10000}}) {
        // Started at -1, a value no case expects, so an output that find leaves unset shows up.
        double x = -1, y = -1, scale = -1;
        ASSERT_TRUE(gaz.find("SITES", c.name, x, y, scale)) << c.name;
        EXPECT_DOUBLE_EQ(x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(y, c.y) << c.name;
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.name;
    }
    double x = 0, y = 0, scale = 0;
    EXPECT_FALSE(gaz.find("Sites", "Nowhere", x, y, scale));
    EXPECT_FALSE(gaz.find("Other", "Castle", x, y, scale));
}

// The index comes back whether the gazetteer is new or already there. For an existing one the
// entries passed in are ignored, so B is not added.
TEST_F(GazTest, AddGazetteerKeepsAnExistingOne) {
    TStringList entries;
    entries.add("A=1,2,3");
    EXPECT_EQ(gaz.addGazetteer("Roads", &entries), 0);
    entries.add("B=4,5,6");
    EXPECT_EQ(gaz.addGazetteer("ROADS", &entries), 0);
    EXPECT_EQ(gaz.getgaz(0)->count(), 1);  // a copy was taken, and not taken again
    EXPECT_EQ(gaz.addGazetteer("Rivers"), 1);
    EXPECT_EQ(gaz.getgaz(1)->count(), 0);
}

// A caller can rely on at least one gazetteer after getCount, since the default is made when the
// last one is gone.
TEST_F(GazTest, DeletingTheOnlyGazetteerLeavesTheEmptyDefault) {
    gaz.add("Sites", "Castle", 1, 2, 3);
    gaz.deleteGazetteer(0);
    ASSERT_EQ(gaz.getCount(), 1);
    EXPECT_EQ(gaz.getname(0), "Default gazetteer");
    EXPECT_EQ(gaz.getgaz(0)->count(), 0);
    gaz.deleteGazetteer(5);  // out of range: nothing
    EXPECT_EQ(gaz.getCount(), 1);
    gaz.clear();  // clear makes no default; getCount does
    EXPECT_EQ(gaz.getCount(), 1);
}

// An empty gazetteer must survive too, so its section is written with no entries. A blank line
// closes each section.
TEST_F(GazTest, SectionsRoundTrip) {
    gaz.add("Sites", "Castle", 512.678, 168, 2500);
    gaz.add("Sites", "Mill", -3, 4.5, 100);
    gaz.addGazetteer("Empty");
    TStringList list;
    gaz.savetoList(list);
    EXPECT_EQ(lines(list), (std::vector<std::string>{"[gazetteer:Sites]", "Castle=512.68,168.00,2500",
                                                      "Mill=-3.00,4.50,100", "", "[gazetteer:Empty]", ""}));

    // savetoList writes the gazetteer sections alone. The count and the last name belong to the
    // project's own section, put in front here so that the list reads like a project file.
    list.insert(0, "[map]");
    list.insert(1, "gazetteers=2");
    list.insert(2, "last gazetteer=sites");
    TQVini ini(list);
    Tgaz back;
    back.add("Gone", "X", 1, 1, 1);  // replaced
    back.loadfromIni("map", ini);
    ASSERT_EQ(back.getCount(), 2);
    EXPECT_EQ(back.getname(0), "Sites");
    EXPECT_EQ(back.getname(1), "Empty");
    EXPECT_EQ(back.getgaz(1)->count(), 0);
    EXPECT_EQ(lines(*back.getgaz(0)), lines(*gaz.getgaz(0)));
    // Kept as the file spells it, although the gazetteer itself is named "Sites".
    EXPECT_EQ(back.lastGaz, "sites");
}

// The count of 3 does not fix how many are loaded: "b" repeats "B" in another case and is skipped
// with its entries, leaving two. Sections before and after [map] both count, and other sections
// are passed over.
TEST_F(GazTest, LoadingTakesSectionsInFileOrderOnce) {
    TQVini ini = iniOf({"[gazetteer:B]", "b=1,1,1", "[map]", "gazetteers=3", "[gazetteer:A]", "a=2,2,2",
                        "[gazetteer:b]", "other=3,3,3", "[other]", "x=1"});
    gaz.loadfromIni("map", ini);
    ASSERT_EQ(gaz.getCount(), 2);
    EXPECT_EQ(gaz.getname(0), "B");
    EXPECT_EQ(gaz.getname(1), "A");
    EXPECT_EQ(lines(*gaz.getgaz(0)), std::vector<std::string>{"b=1,1,1"});
    EXPECT_EQ(gaz.lastGaz, "B");  // no "last gazetteer": the default's name, missing, gives the first
}

// A positive count with no sections empties the set and clears lastGaz, even though the file names
// "Sites". The list is saved before getCount is called, because getCount would add the default and
// hide the empty state.
TEST_F(GazTest, CountWithoutSectionsLoadsEmpty) {
    TQVini ini = iniOf({"[map]", "gazetteers=2", "last gazetteer=Sites"});
    gaz.add("Old", "X", 1, 1, 1);
    gaz.loadfromIni("map", ini);
    EXPECT_EQ(gaz.lastGaz, "");
    TStringList list;
    gaz.savetoList(list);
    EXPECT_EQ(list.count(), 0);  // the list is empty until getCount
    ASSERT_EQ(gaz.getCount(), 1);
    EXPECT_EQ(gaz.getname(0), "Default gazetteer");
}

// A zero or absent count means that the sections are not read at all, so "Sites" is ignored both
// as a gazetteer and as the last name. Unlike the case above, lastGaz then names the default.
TEST_F(GazTest, NoCountGivesTheDefault) {
    for (const char* count : {"gazetteers=0", "other=1"}) {
        TQVini ini = iniOf({"[map]", count, "last gazetteer=Sites", "[gazetteer:Sites]", "a=1,2,3"});
        gaz.loadfromIni("map", ini);
        ASSERT_EQ(gaz.getCount(), 1) << count;
        EXPECT_EQ(gaz.getname(0), "Default gazetteer") << count;
        EXPECT_EQ(gaz.lastGaz, "Default gazetteer") << count;
    }
}

}  // namespace
