// The export dialog's state: the CSV attributes and their columns, the name features get,
// the shapefile's kinds by the styles the source holds, and unchecked styles left out of the
// KML, GPX, OSM and CSV targets (read back by ogrinfo and Python's csv), one file a source
// into a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/testing/checker_run.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecExport.h"

namespace {

TStringList listOf(std::initializer_list<const char*> texts) {
    TStringList list;
    for (const char* t : texts) list.add(t);
    return list;
}

// The fixture's drawing puts the same text in the caption and in column 0, so a feature is called
// "lane", "road" or "alley" whichever of the two a target takes its name from.
class VecExportTest : public VecActTest {
protected:
    // Two lines of style 12 and one of style 13 (in the line band) in latitude and longitude.
    static void roads(TgobArray& g) {
        g.addColumn("name", "", 1);
        // The style numbers carry the line band's offset of 10000: 10012 is the dialog's "line:
        // style 12" and 10013 is style 13.
        const struct {
            double x;
            int style;
            const char* name;
        } lines[] = {{-1.0, 10012, "lane"}, {-1.1, 10013, "road"}, {-1.2, 10012, "alley"}};
        for (const auto& l : lines) {
            Tgob& gob = add(g, 2, {{l.x, 51.0}, {l.x + 0.05, 51.05}}, l.style, l.name);
            gob.dataList.set(0, l.name);
        }
        g.updateBounds();
    }
};

TEST_F(VecExportTest, CsvAttributesStartWithAreaUncheckedAndSeedXyGivesTwoColumns) {
    TvecExport e(27);
    e.sourceOpened(listOf({"10012"}), listOf({"owner"}));
    // Seven attributes of the exporter's own come first, then the source's column "owner" as the
    // eighth, at index 7.
    ASSERT_EQ(e.attributes.size(), 8u);
    EXPECT_EQ(e.attributes[4].text, "area");
    EXPECT_FALSE(e.attributes[4].checked);
    EXPECT_EQ(e.attributes[7].text, "owner");
    // Eight attributes less the unchecked area leave seven, and the seed point counts twice, as x
    // and y, which makes eight columns. commaText puts quotes round the names that hold a space.
    EXPECT_EQ(e.csvColumns().commaText(), "type,caption,\"style number\",\"seed x\",\"seed y\",hectares,length,owner");
    e.attributes[0].checked = false;
    e.attributes[4].checked = true;
    // The columns follow the order of the attribute list, not the order of ticking: area comes
    // back between the seed point and hectares.
    EXPECT_EQ(e.csvColumns().commaText(), "caption,\"style number\",\"seed x\",\"seed y\",area,hectares,length,owner");
}

TEST_F(VecExportTest, TheNameChoiceGivesTheFeatureField) {
    TvecExport e(125);
    TgobArray g;
    roads(g);
    e.sourceOpened(listOf({"10012", "10013"}), listOf({"name", "gone"}));
    EXPECT_EQ(e.nameItems.front(), "Single feature name");
    // With the choice left at its first entry the field is a fixed name led by an asterisk. The
    // other choices below give a column's name or a "use ..." word without one.
    EXPECT_EQ(e.featureField(g), "*QUORVALE");
    e.singleName.clear();
    // An emptied single name falls back to the default instead of giving a bare asterisk.
    EXPECT_EQ(e.featureField(g), "*QUORVALE");
    e.singleName = "Roads";
    EXPECT_EQ(e.featureField(g), "*Roads");
    // Choices from 3 up are the source's own columns in order. Choice 3 is "name", which g has.
    // Choice 4 is "gone", listed at opening but no column of g, so the field falls back to the
    // style.
    const std::pair<int, std::string> choices[] = {{1, "use style"}, {2, "use caption"}, {3, "name"}, {4, "use style"}};
    for (const auto& [choice, field] : choices) {
        e.nameChoice = choice;
        EXPECT_EQ(e.featureField(g), field) << choice;
    }
    EXPECT_EQ(TvecExport(7).offer->names, true);
}

TEST_F(VecExportTest, ALinesOnlySourceChoosesExportLinesAndListsItsStyles) {
    TvecExport e(6);
    e.sourceOpened(listOf({"10013", "10012"}), TStringList());
    // Lines are the one kind present, so kind 2 is chosen at once and polygons (6) and points (1)
    // stay disabled.
    EXPECT_EQ(e.shpType, 2);
    EXPECT_TRUE(e.kindEnabled(2));
    EXPECT_FALSE(e.kindEnabled(6));
    EXPECT_FALSE(e.kindEnabled(1));
    ASSERT_EQ(e.styles.size(), 2u);
    // The styles were given as 10013, 10012 and come out sorted, with the band's offset taken off
    // in the text but kept in the number.
    EXPECT_EQ(e.styles[0].text, "line: style 12");
    EXPECT_EQ(e.styles[0].number, 10012);
    // Opening a second source chooses the kind afresh: the earlier choice of lines is dropped for
    // polygons although 10012 is still there. The list holds the chosen kind's styles only, so
    // each kind shows one of these three.
    e.sourceOpened(listOf({"5", "10012", "20001"}), TStringList());
    EXPECT_EQ(e.shpType, 6);
    ASSERT_EQ(e.styles.size(), 1u);
    e.chooseKind(1);
    ASSERT_EQ(e.styles.size(), 1u);
    EXPECT_EQ(e.styles[0].number, 20001);
}

TEST_F(VecExportTest, AnUncheckedLineStyleIsMissingFromKmlGpxOsmAndCsv) {
    if (!gdalPresent()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    std::vector<std::string> files;
    std::string csvFile;
    for (const int type : {125, 146, 182, 27}) {
        TvecExport e(type);
        TgobArray g;
        roads(g);
        e.sourceOpened(listOf({"10012", "10013"}), listOf({"name"}));
        // Only 10013 stays checked, so "lane" and "alley" must be missing from each target and
        // "road" must be there.
        for (TcheckEntry& s : e.styles) s.checked = s.number != 10012;
        const std::string file = path("out." + Tos::getEXT(type));
        ASSERT_TRUE(e.save(g, file, "", "")) << file;
        for (int i = 0; i < g.getcount(); ++i) EXPECT_EQ(g.getItem(i)->state, 0) << "states put back";
        (type == 27 ? csvFile : files.emplace_back()) = file;
    }
    // Per file, the features named after the excluded lines, then those named "road".
    std::vector<std::string> arguments = {
        "-c",
        "for f; do echo \"== $f\"; o=$(ogrinfo -ro -al -q \"$f\"); echo \"$(echo \"$o\" | grep -cE '= (lane|alley)$')"
        " $(echo \"$o\" | grep -cE '= road$')\"; done",
        "sh"};
    // The "sh" before the files becomes $0 of the script, so the loop over its arguments sees only
    // the files.
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::string output;
    plat::testing::runChecker("sh", arguments, output);
    std::istringstream in(output);
    std::vector<std::string> counts;
    // Each file gives a "== path" line, skipped here, and one line of two counts. Three files must
    // leave three lines.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("== ", 0) != 0) counts.push_back(line);
    ASSERT_EQ(counts.size(), 3u) << output;
    for (const std::string& c : counts) {
        // The first two characters "0 " demand exactly no excluded feature. The second count need
        // only differ from 0, since grep counts lines and a name may stand in several fields of
        // one feature.
        EXPECT_EQ(c.substr(0, 2), "0 ") << output;
        EXPECT_NE(c.substr(2), "0") << output;
    }
    std::string rows;
    ASSERT_TRUE(plat::testing::runChecker(
        "python3", {"-c", "import csv,sys; r=list(csv.DictReader(open(sys.argv[1]))); print(len(r), r[0].get('caption'))", csvFile},
        rows))
        << rows;
    EXPECT_EQ(rows, "1 road\n");
}

TEST_F(VecExportTest, SeveralSourcesGoToAFolderOneFileEach) {
    TgobArrays gg;
    TStringList sources;
    for (const char* name : {"a", "b", "c"}) {
        // Drawings and source paths are added in step, so the entry at one index in gg belongs to
        // the path at the same index, and its base name becomes that of the DXF file.
        roads(*gg.getitem(gg.add()));
        sources.add(path(std::string(name) + ".dra"));
    }
    TvecExport e(7);
    e.sourceOpened(listOf({"10012", "10013"}), listOf({"name"}));
    const std::string folder = path("out");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(e.saveToDirectory(gg, sources, folder, "", ""));
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".dxf")) << name;
}

}  // namespace
