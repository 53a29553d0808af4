/*
 * Tests the cache that turns GML files into drawing entries, along with the style file and the
 * heights table that go with it. The fixture points the cache at a folder of the test and counts
 * conversions through an event, so a test can tell a fresh conversion from a reused entry. Most
 * tests write or copy a GML file, open or convert it, and then inspect the resulting layer, the
 * entry's path or the reported progress. The variable that names the cache folder has to be set
 * before the manager is built.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/p_gml.h"
#include "exchange_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// Sets an environment variable for its scope.
class TenvironmentGuard {
public:
    // Stores the pointer to the name, not its text, so the name must outlive the guard, as a
    // string literal does. The old value is copied before setenv runs because that call may
    // invalidate what getenv returned.
    TenvironmentGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~TenvironmentGuard() {
        // An empty optional means the variable was unset, which is not the same as set to an empty
        // string, so it is removed again instead of being restored.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test its own cache folder and manager, so conversions start from zero and no entry is
// left over from another test.
class GmlCacheTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // Must come after the base SetUp, which provides root, and before man is built, so that
        // its dir falls under root.
        cacheHome.emplace("XDG_CACHE_HOME", (root / "cache").string());
        man.emplace();
        // Counts an event only if the sender is the manager itself. The hook belongs to this
        // instance: a test that replaces it or rebuilds man no longer counts.
        man->onConverting = [this](TObject* sender) { conversions += sender == &*man; };
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager goes while the variable still names the test's
        // folder, and the variable is restored before the base cleans up.
        man.reset();
        cacheHome.reset();
        ExchangeTest::TearDown();
    }
    // A copy of a fixture in a folder of the test.
    std::string copyOf(const char* fixture, const std::string& folder = "") {
        std::filesystem::create_directories(root / folder);
        return file((std::filesystem::path(folder) / fixture).string(),
                    readFileBytes(std::string(plat::testing::testDir()) + "data/" + fixture));
    }
    static void makeNewer(const std::string& path, int seconds) {
        // Shifts the stored time instead of waiting, so the result does not depend on the clock's
        // resolution or the speed of the test.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }

    // Optionals delay construction until SetUp, and let a test destroy and rebuild man halfway
    // through.
    std::optional<TenvironmentGuard> cacheHome;
    std::optional<TgmlMan> man;
    int conversions = 0;
};

struct Drawn {
    int type, style;
    std::string fid;
};

// Reduces a layer to the values worth comparing, in item order, so that comparing two lists checks
// the draw order too. Column 0 holds the fid.
std::vector<Drawn> drawnOf(const TgobArray& g) {
    std::vector<Drawn> drawn;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        drawn.push_back({gob.obType(), gob.styleNumber, gob.getcol(0)});
    }
    return drawn;
}

bool operator==(const Drawn& a, const Drawn& b) { return a.type == b.type && a.style == b.style && a.fid == b.fid; }
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Drawn; failures then show the values instead of raw bytes.
void PrintTo(const Drawn& d, std::ostream* os) { *os << "{" << d.type << ", " << d.style << ", " << d.fid << "}"; }

}  // namespace

TEST_F(GmlCacheTest, TheCacheFolderAndItsEntries) {
    EXPECT_EQ(man->dir, (root / "cache").string() + "/Quorvale/gml cache/");
    EXPECT_TRUE(std::filesystem::is_directory(man->dir));
    // Starts as the opposite of the expected answer, so the check proves that cachedFile sets it.
    bool exists = true;
    const std::string entry = man->cachedFile("/maps/tile.gml", exists);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(entry.starts_with(man->dir + "tile.")) << entry;
    EXPECT_TRUE(entry.ends_with(".dra")) << entry;
    // One folder however written; another folder another entry.
    EXPECT_EQ(man->cachedFile("\\maps\\tile.gml", exists), entry);
    EXPECT_EQ(man->cachedFile("/maps/./tile.gml", exists), entry);
    // The entry name has a part between "tile." and ".dra" that depends on the folder, which keeps
    // equal file names apart.
    EXPECT_NE(man->cachedFile("/other/tile.gml", exists), entry);
}

TEST_F(GmlCacheTest, ConvertedOnceUntilTheFileIsNewer) {
    const std::string gml = copyOf("topographic.gml");
    TgobArray g;
    ASSERT_TRUE(man->open(g, gml)) << man->err();
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(g.getcount(), 7);
    ASSERT_TRUE(man->open(g, gml)) << man->err();
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(g.getcount(), 7);

    // Ten seconds puts the source's time past that of the entry just written, which makes the
    // entry stale.
    makeNewer(gml, 10);
    ASSERT_TRUE(man->open(g, gml));
    EXPECT_EQ(conversions, 2);

    std::filesystem::remove(gml);
    ASSERT_TRUE(man->open(g, gml)) << man->err();  // the entry of a file that is gone
    EXPECT_EQ(conversions, 2);
    EXPECT_EQ(g.getcount(), 7);

    // With neither a source nor an entry, open fails with a message and does not raise the
    // conversion event.
    EXPECT_FALSE(man->open(g, path("never.gml")));
    EXPECT_FALSE(man->err().empty());
    EXPECT_EQ(conversions, 2);
}

TEST_F(GmlCacheTest, FilesOfOneNameInTwoFoldersKeepTheirEntries) {
    const std::string first = copyOf("topographic.gml", "a");
    const std::string second = file("b/topographic.gml", readFileBytes(copyOf("openmap.gml", "b")));
    TgobArray g;
    ASSERT_TRUE(man->open(g, first));
    EXPECT_EQ(g.getcount(), 7);
    ASSERT_TRUE(man->open(g, second));
    EXPECT_EQ(g.getcount(), 3);
    // Opening the first file again gives 7 objects with the count still at 2, so the second
    // conversion did not overwrite the first entry.
    ASSERT_TRUE(man->open(g, first));
    EXPECT_EQ(g.getcount(), 7);
    EXPECT_EQ(conversions, 2);
}

TEST_F(GmlCacheTest, ObjectsInDrawOrderWithTheirStyles) {
    const std::string gml = copyOf("topographic.gml");
    // The heights are found by name: the GML file's name without its extension, plus "
    // heights.csv", in the same folder.
    file("topographic heights.csv",
         "osgb1000000000000001,a,b,c,d,e,f,7.5\r\n"
         "osgb1000000000000002,a,b,c,d,e,f,9\r\n"  // not a building
         "short,line\r\n");
    TgobArray g;
    ASSERT_TRUE(man->open(g, gml)) << man->err();
    // Areas come first, then lines, points and texts, whatever their fids: the line ending in 7
    // precedes the point ending in 4.
    const std::vector<Drawn> expected = {
        {6, 21, "osgb1000000000000001"},    {6, 56, "osgb1000000000000002"},
        {2, 10017, "osgb1000000000000003"}, {2, 10999, "osgb1000000000000007"},
        {1, 20022, "osgb1000000000000004"}, {20, 30026, "osgb1000000000000005"},
        {20, 30020, "osgb1000000000000006"},
    };
    EXPECT_EQ(drawnOf(g), expected);
    ASSERT_EQ(g.getcount(), 7);
    EXPECT_EQ(g.getItem(0)->z(), 7.5);
    // The table gives 9 for this fid, but the object has style 56 and not the building style 21,
    // so its height stays 0.
    EXPECT_EQ(g.getItem(1)->z(), 0);
    EXPECT_EQ(g.getItem(0)->xy.size(), 2u);
    EXPECT_EQ(g.getItem(4)->textrotation(), 45);
    const Tgob& text = *g.getItem(5);
    EXPECT_EQ(text.caption(), "Mill & Yard");
    EXPECT_NEAR(text.textheight(), 1.5, 1e-9);  // the drawing's six-byte reals
    EXPECT_EQ(text.textrotation(), -90);
    EXPECT_EQ(text.hjustify(), 0);  // the drawing keeps no vertical justification of texts
    ASSERT_NE(g.columns(), nullptr);
    EXPECT_EQ(g.columns()->count(), 1);
    EXPECT_EQ(g.getColumns().getName(0), "fid");
}

TEST_F(GmlCacheTest, StyleNumbersOfTheFeatureCodes) {
    const std::string gml = file("codes.gml", R"(<osgb:FeatureCollection xmlns:osgb="o" xmlns:gml="g">
<osgb:pointMember><osgb:Point><osgb:featureCode>15000</osgb:featureCode><osgb:point><gml:Point><gml:coordinates>1,2</gml:coordinates></gml:Point></osgb:point></osgb:Point></osgb:pointMember>
<osgb:cartographicMember><osgb:Unknown/></osgb:cartographicMember>
<osgb:lineMember><osgb:Line><osgb:featureCode>10999</osgb:featureCode><osgb:polyline><gml:LineString><gml:coordinates>0,0 1,1</gml:coordinates></gml:LineString></osgb:polyline></osgb:Line></osgb:lineMember>
</osgb:FeatureCollection>)");
    const std::string dra = path("codes.dra");
    ASSERT_TRUE(man->convert(gml, dra)) << man->err();
    TgobArray g;
    TreadDra reader;
    ASSERT_TRUE(reader.read(g, dra));
    // The line keeps its code 10999 while the point's 15000 becomes 25000. The line is drawn first
    // although it comes second in the file, and the unknown cartographic member adds no object
    // without failing the conversion.
    EXPECT_EQ(drawnOf(g), (std::vector<Drawn>{{2, 10999, ""}, {1, 25000, ""}}));
}

TEST_F(GmlCacheTest, AFileThatDoesNotLoadGivesNoEntry) {
    const std::string gml = file("broken.gml", "<osgb:FeatureCollection><osgb:areaMember>");
    TgobArray g;
    g.addPoint(1, 1);
    EXPECT_FALSE(man->open(g, gml));
    EXPECT_NE(man->err().find("broken.gml"), std::string::npos) << man->err();
    // The event is raised before the load fails, so a failed attempt counts as well.
    EXPECT_EQ(conversions, 1);
    bool exists = true;
    EXPECT_FALSE(std::filesystem::exists(man->cachedFile(gml, exists)));
    EXPECT_FALSE(exists);
    EXPECT_EQ(g.getcount(), 1);  // the layer as it was
}

TEST_F(GmlCacheTest, OpenPointsAReaderAtTheEntry) {
    const std::string gml = copyOf("topographic.gml");
    TreadDra dra;
    std::string keyAtConversion;
    // Replaces the counting hook and reads the key during the event, which shows that it is set
    // before the event is raised.
    man->onConverting = [&](TObject*) { keyAtConversion = man->key; };
    ASSERT_TRUE(man->open(dra, gml)) << man->err();
    EXPECT_EQ(keyAtConversion, "Importing " + gml);
    bool exists = false;
    // Given a reader instead of a layer, open converts if needed and leaves the reader's filename
    // at the cache entry.
    EXPECT_EQ(dra.filename(), man->cachedFile(gml, exists));
    EXPECT_TRUE(exists);
}

TEST_F(GmlCacheTest, TheStyleFile) {
    EXPECT_EQ(man->stylefile(), os->appDataDir() + "mastermap.QVstyles");
    const std::vector<std::string> lines = linesOf(readFileBytes(man->stylefile()));
    ASSERT_GT(lines.size(), 10u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 11);
    EXPECT_EQ(head, (std::vector<std::string>{"[styles]", "21.type=polygon", "21.name=Building", "21.fill.type=empty",
                                              "21.line.width=0.5", "10017.type=line", "10017.name=Building",
                                              "10017.line.width=0.5", "20022.type=point", "20022.name=Building",
                                              "20016.type=point"}));
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"20214.type=point", "20214.name=Unclassified", "30213.type=text",
                                              "30213.name=Unclassified"}));
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("10018.name=Building  Line  Division"));
    EXPECT_TRUE(has("56.fill.color=green:10"));
    EXPECT_TRUE(has("53.fill.colour=green:10"));
    EXPECT_TRUE(has("10175.line.typ=none"));
    EXPECT_TRUE(has("20066.name=Height Control  Bench Mark"));
    EXPECT_TRUE(has("30074.text.font=Times New Roman"));
    EXPECT_TRUE(has("89.fill.colour=220,240,255"));
    EXPECT_TRUE(has("10211.name=Tidal Water Mean High Water (Springs)"));
    // Pins the total at 1 + 346 + 41 = 388 lines, so a line added to or dropped from the generated
    // file fails here.
    EXPECT_EQ(lines.size(), 1u + 173 * 2 + 41);

    // A style file of the program's folder is used as it is.
    man.reset();
    // Removing the generated file first lets the last check prove that none is written again when
    // the program's folder has its own.
    std::filesystem::remove(os->appDataDir() + "mastermap.QVstyles");
    std::filesystem::create_directories(root / "program");
    file("program/mastermap.QVstyles", "[styles]\n1.type=line\n");
    os->setBaseDir((root / "program").string() + "/");
    man.emplace();
    EXPECT_EQ(man->stylefile(), os->basedir() + "mastermap.QVstyles");
    EXPECT_FALSE(std::filesystem::exists(os->appDataDir() + "mastermap.QVstyles"));
}

TEST(GmlHeights, ItemsOneAndEight) {
    // Item one is the key and item eight the height, both trimmed and unquoted. Of seven rows five
    // remain: "c" is too short and one has no key. A height that is no number ("x") or out of
    // range (1e999) is stored as 0, and the ninth item of "d" is ignored.
    const auto heights = gmlHeights("a,2,3,4,5,6,7,7.5\n b ,,,,,,, 12 \nc,1,2\nd,1,2,3,4,5,6,x,9\n,1,2,3,4,5,6,8\n"
                                    "\"e\",1,2,3,4,5,6,\"2.5\"\nf,1,2,3,4,5,6,1e999\n");
    EXPECT_EQ(heights.size(), 5u);
    EXPECT_EQ(heights.at("e"), 2.5);
    EXPECT_EQ(heights.at("f"), 0);
    EXPECT_EQ(heights.at("a"), 7.5);
    EXPECT_EQ(heights.at("b"), 12);
    EXPECT_EQ(heights.at("d"), 0);
    EXPECT_EQ(heights.count("c"), 0u);
}

TEST_F(GmlCacheTest, ConversionReportsItsProgress) {
    const std::string gml = copyOf("topographic.gml");
    std::vector<std::pair<std::string, int>> seen;
    // Key and percent are captured inside the event, since both change as the conversion goes on.
    man->onPercent = [&](TObject*) { seen.emplace_back(man->key, man->percent()); };
    ASSERT_TRUE(man->convert(gml, path("tile.dra"))) << man->err();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), std::make_pair("Loading " + gml + "...", 1));
    EXPECT_EQ(seen.back(), std::make_pair("Importing " + gml, 100));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        // Only the first report speaks of loading; all later ones must say importing and rise
        // strictly up to 100.
        EXPECT_EQ(seen[i].first, "Importing " + gml);
        EXPECT_GT(seen[i].second, seen[i - 1].second);  // each percent once
    }
}
