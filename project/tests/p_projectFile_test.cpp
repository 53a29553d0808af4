// The project file read and written: new projects, the project group, metadata, tokens and
// preferences, ids and names, the page size, version 3 files and their legacy text, link
// sections, read-only refusals, the changed flags, the file's encodings, and two programs
// saving one project.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "map_fixture.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_markers.h"
#include "project/p_pageItem.h"
#include "project/testing/stl_file.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

class ProjectFileTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        root = std::make_unique<TpageItem>(ownProject.get());
        root->widthmm = 297;
        root->heightmm = 210;
    }
    void TearDown() override {
        root.reset();
        MapTest::TearDown();
    }
    Tproject& p() { return *ownProject; }
    // Saves into the test's folder and gives the file's lines.
    std::vector<std::string> saved(const std::string& name) {
        EXPECT_TRUE(p().saveToFile(path(name))) << name;
        return linesOf(readFileBytes(path(name)));
    }
    bool load(const std::string& file, bool asTemplate = false) {
        return p().loadFromFile(root.get(), file, asTemplate);
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int countOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // A drawing of one point.
    std::string drawing(const std::string& name) const {
        TgobArray g;
        g.addPoint(100, 200);
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    std::unique_ptr<TpageItem> root;
};

TEST_F(ProjectFileTest, NewProjectHasOneMapItemInsideTheMargin) {
    ASSERT_TRUE(load(""));
    EXPECT_EQ(root->fType, TpageItem::page);
    ASSERT_EQ(root->getcount(), 1);
    const TpageItem& item = *root->getItem(0);
    EXPECT_EQ(p().mapBox, &item);
    EXPECT_EQ(item.fType, TpageItem::mapBox);
    EXPECT_DOUBLE_EQ(item.leftmm, 10);
    EXPECT_DOUBLE_EQ(item.topmm, 10);
    EXPECT_DOUBLE_EQ(item.widthmm, 277);
    EXPECT_DOUBLE_EQ(item.heightmm, 185);
    EXPECT_EQ(item.map, map.get());
    EXPECT_DOUBLE_EQ(item.viewMp, 1);
    EXPECT_DOUBLE_EQ(map->view->centrex, 400000);
    EXPECT_DOUBLE_EQ(map->view->centrey, 400000);
    EXPECT_TRUE(map->LL->isUK());
    EXPECT_TRUE(p().fname.empty());
    EXPECT_NE(p().id, 0);
}

TEST_F(ProjectFileTest, AMarginOverFiftyIsTenAndLeavesTheOptions) {
    Tos::WriteS(os->options(), "margin", "60");
    ASSERT_TRUE(load(""));
    EXPECT_DOUBLE_EQ(root->getItem(0)->leftmm, 10);
    EXPECT_DOUBLE_EQ(root->getItem(0)->widthmm, 277);
    EXPECT_LT(Tos::IndexOfKey(os->options(), "margin"), 0);
    Tos::WriteS(os->options(), "margin", "20");
    ASSERT_TRUE(load(""));
    EXPECT_DOUBLE_EQ(root->getItem(0)->widthmm, 257);
    EXPECT_DOUBLE_EQ(root->getItem(0)->heightmm, 160);
    EXPECT_EQ(Tos::ReadS(os->options(), "margin", ""), "20");
}

TEST_F(ProjectFileTest, AMissingFileLoadsNothing) {
    EXPECT_FALSE(load(path("nowhere.geo")));
    EXPECT_FALSE(p().qv3mode);
}

// Without metadata, tokens or preferences none of their sections is written; with them
// each comes back as written, and metadata gains its title in memory too.
TEST_F(ProjectFileTest, SectionsOnlyWhenTheyHaveLines) {
    ASSERT_TRUE(load(""));
    const std::vector<std::string> bare = saved("bare.geo");
    ASSERT_FALSE(bare.empty());
    EXPECT_EQ(bare[0], "[version 4 project]");
    EXPECT_EQ(bare[1], "id=" + std::to_string(p().id));
    EXPECT_EQ(bare[2], "filename=<root>bare.geo");
    EXPECT_EQ(bare[3], "paper width=297.00");
    EXPECT_EQ(bare[4], "paper height=210.00");
    EXPECT_TRUE(bare[5].starts_with("screen="));
    EXPECT_EQ(bare[6], "type=map");
    EXPECT_EQ(bare[7], "relative paths=yes");
    EXPECT_EQ(bare[8], "original filename=<root>bare.geo");
    for (const char* section : {"[metadata]", "[tokens]", "[preferences]", "[version 3 legacy project]"})
        EXPECT_FALSE(has(bare, section)) << section;
    EXPECT_TRUE(has(bare, "[map 1]"));
    EXPECT_TRUE(p().metadata.empty());

    p().metadata.add("author=Ann|Bo");
    p().tokenList.add("kind=survey");
    p().prefer.add("Highlight objects with blue dots=no");
    p().prefer.add("Highlight vertices=yes");
    const std::vector<std::string> full = saved("full.geo");
    for (const char* line : {"[metadata]", "author=Ann|Bo", "title=full", "[tokens]", "kind=survey", "[preferences]"})
        EXPECT_TRUE(has(full, line)) << line;
    EXPECT_EQ(Tos::ReadS(&p().metadata, "title", ""), "full");

    ASSERT_TRUE(load(path("full.geo")));
    EXPECT_EQ(p().metadata.text(), "author=Ann|Bo\r\ntitle=full\r\n");
    EXPECT_EQ(p().tokenList.text(), "kind=survey\r\n");
    EXPECT_FALSE(map->liveLayer->withBlueDots);
    EXPECT_TRUE(map->liveLayer->showvertices);
    EXPECT_EQ(p().fname, path("full.geo"));
    EXPECT_EQ(p().fdir, path("") );
}

// Saving under another name draws a new id, under its own keeps it; the id read stays
// for the temporary project and templates, which load unnamed; a file without an id gets one.
TEST_F(ProjectFileTest, IdsAndNames) {
    ASSERT_TRUE(load(""));
    saved("first.geo");
    const std::int32_t first = p().id;
    saved("first.geo");
    EXPECT_EQ(p().id, first);
    saved("second.geo");
    EXPECT_NE(p().id, first);
    EXPECT_EQ(p().fname, path("second.geo"));

    const std::string temp = os->tempdir() + "temp.geo";
    fs::copy_file(path("first.geo"), temp);
    ASSERT_TRUE(load(temp));
    EXPECT_EQ(p().id, first);
    EXPECT_TRUE(p().fname.empty());
    ASSERT_TRUE(load(path("first.geo"), true));
    EXPECT_EQ(p().id, first);
    EXPECT_TRUE(p().fname.empty());
    ASSERT_TRUE(load(path("first.geo")));
    EXPECT_EQ(p().fname, path("first.geo"));

    ASSERT_TRUE(load(file("noid.geo", "[version 4 project]\r\ntype=map\r\n\r\n[map 1]\r\nlayers=0\r\n")));
    EXPECT_NE(p().id, 0);
    const std::int32_t drawn = p().id;
    EXPECT_TRUE(has(saved("noid.geo"), "id=" + std::to_string(drawn)));
}

TEST_F(ProjectFileTest, PageSizeFromPageGroupOrPrinter) {
    const struct {
        const char* text;
        double width, height;
    } cases[] = {
        {"[version 4 project]\r\npaper width=420\r\npaper height=297\r\n[page]\r\npage width=100\r\npage height=50\r\n"
         "[map 1]\r\n",
         100, 50},
        {"[version 4 project]\r\npaper width=420\r\npaper height=297\r\n[map 1]\r\n", 420, 297},
        {"[Project]\r\nid=5\r\n[Map]\r\nlayers=0\r\n[Printer]\r\nsheet width=210\r\nsheet height=297\r\n", 297, 210},
        {"[version 4 project]\r\nid=5\r\n[map 1]\r\n", 297, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(load(file("page.geo", c.text)));
        EXPECT_DOUBLE_EQ(root->widthmm, c.width);
        EXPECT_DOUBLE_EQ(root->heightmm, c.height);
    }
}

// A version 3 file is read through its own groups, written as version 4 with its sections
// kept at the end under the legacy header, once however often it is saved.
TEST_F(ProjectFileTest, VersionThreeFilesKeepTheirSectionsOnceAtTheEnd) {
    const std::string v3 = file("old.geo",
                                "[Project]\r\nid=77\r\nrelative paths=no\r\n\r\n[Map]\r\nlayers=0\r\ncentre x=1000\r\n"
                                "[Map-layer 1]\r\nname=gone\r\n[Navigate]\r\nstep=5\r\n[other]\r\nkept=no\r\n");
    bool modeWhileReading = false;
    p().onNeedFurniture = [&](TObject*) { modeWhileReading = p().qv3mode && p().ini != nullptr; };
    ASSERT_TRUE(load(v3));
    EXPECT_TRUE(modeWhileReading);
    EXPECT_FALSE(p().qv3mode);
    EXPECT_EQ(p().id, 77);
    EXPECT_FALSE(p().UseRelativePaths);
    ASSERT_TRUE(p().legacy);
    EXPECT_TRUE(p().legacy->indexOf("[Navigate]") >= 0);
    EXPECT_LT(p().legacy->indexOf("[other]"), 0);
    std::vector<std::string> lines;
    for (int round = 0; round < 3; ++round) {
        lines = saved("old.geo");
        ASSERT_TRUE(load(path("old.geo")));
    }
    EXPECT_EQ(lines[0], "[version 4 project]");
    EXPECT_EQ(countOf(lines, "[version 3 legacy project]"), 1);
    EXPECT_EQ(countOf(lines, "[Map]"), 1);
    EXPECT_EQ(countOf(lines, "[Navigate]"), 1);
    const auto header = std::find(lines.begin(), lines.end(), "[version 3 legacy project]");
    const auto firstSection = std::find_if(lines.begin() + 1, lines.end(), [](const std::string& l) {
        return l.starts_with("[") && l != "[map 1]" && !l.starts_with("[version");
    });
    for (auto at = header + 1; at != lines.end(); ++at)
        if (at->starts_with("[")) {
            EXPECT_TRUE(*at == "[Map]" || at->starts_with("[Map-") || *at == "[Project]" || *at == "[Navigate]")
                << *at;
        }
    EXPECT_TRUE(firstSection != lines.end());
    EXPECT_EQ(p().id, 77);  // saved under its own name each time
}

// Reading never changes the file; a Windows-1252 file reads as UTF-8 text, and the file is
// written UTF-8.
TEST_F(ProjectFileTest, EncodingsOfTheFile) {
    const std::string text = "[version 4 project]\r\nid=9\r\n\r\n[metadata]\r\ntitle=Caf\xe9\r\n\r\n[map 1]\r\n";
    const std::string old = file("1252.geo", text);
    ASSERT_TRUE(load(old));
    EXPECT_EQ(readFileBytes(old), text);
    EXPECT_EQ(Tos::ReadS(&p().metadata, "title", ""), "Caf\xc3\xa9");
    const std::vector<std::string> lines = saved("1252.geo");
    EXPECT_TRUE(has(lines, "title=Caf\xc3\xa9"));
    ASSERT_TRUE(load(path("1252.geo")));
    EXPECT_EQ(Tos::ReadS(&p().metadata, "title", ""), "Caf\xc3\xa9");
}

// The mend: a failed write keeps the work marked unsaved and says so.
TEST_F(ProjectFileTest, ChangedFlagsClearOnlyOnceTheFileIsWhole) {
    ASSERT_TRUE(load(""));
    map->setChanged(true);
    {
        TreportRecorder recorder;
        EXPECT_FALSE(p().saveToFile(path("no folder/x.geo")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
        EXPECT_NE(recorder.reports[0].text.find("x.geo"), std::string::npos);
    }
    EXPECT_TRUE(map->fchanged);
    EXPECT_TRUE(map->lastingChanged);
    saved("x.geo");
    EXPECT_FALSE(map->fchanged);
    EXPECT_FALSE(map->lastingChanged);
}

// The mend: a "read only" project over itself and a file the user may not write are
// reported, and nothing is written; the back-up is made first all the same.
TEST_F(ProjectFileTest, ReadOnlyProjectsAndFilesAreReported) {
    ASSERT_TRUE(load(""));
    p().metadata.add("read only=yes");
    const std::vector<std::string> first = saved("locked.geo");
    const std::string before = readFileBytes(path("locked.geo"));
    {
        TreportRecorder recorder;
        EXPECT_FALSE(p().saveToFile(path("locked.geo")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text,
                  "This project is set to \"read only\", you should use \"Save project as\"");
    }
    EXPECT_EQ(readFileBytes(path("locked.geo")), before);
    EXPECT_TRUE(p().saveToFile(path("copy.geo")));  // "Save project as" writes

    const std::string plain = path("plain.geo");
    Tos::clearKey(&p().metadata, "read only");
    saved("plain.geo");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        TreportRecorder recorder;
        EXPECT_FALSE(p().saveToFile(plain));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("plain.geo"), std::string::npos);
    }
    fs::permissions(plain, fs::perms::owner_write, fs::perm_options::add);
}

// The page layout's events: furniture read while the file is open, written after the live
// layer's sections and before the layers.
TEST_F(ProjectFileTest, FurnitureEventsPlaceThePageLayout) {
    ASSERT_TRUE(load(""));
    p().onSaveFurniture = [](TStringList& list) {
        list.add("[furniture 1]");
        list.add("type=7");
        list.add("");
    };
    const std::vector<std::string> lines = saved("page.geo");
    const auto live = std::find(lines.begin(), lines.end(), "[live]");
    const auto furniture = std::find(lines.begin(), lines.end(), "[furniture 1]");
    EXPECT_TRUE(live < furniture && furniture != lines.end());
    std::string typeRead;
    p().onNeedFurniture = [&](TObject* sender) {
        EXPECT_EQ(sender, &p());
        typeRead = p().ini ? p().ini->readString("furniture 1", "type", "") : "none";
    };
    ASSERT_TRUE(load(path("page.geo")));
    EXPECT_EQ(typeRead, "7");
    EXPECT_EQ(p().ini, nullptr);
}

// Markers and measurement units travel in their sections; a project with neither layers
// nor live objects is empty.
TEST_F(ProjectFileTest, MarkersAndUnitsTravel) {
    ASSERT_TRUE(load(""));
    EXPECT_TRUE(p().isEmpty());
    map->liveLayer->markers->add(10, 20, 5000);
    map->units.LinearDecPlaces = 4;
    const std::vector<std::string> lines = saved("marks.geo");
    EXPECT_TRUE(has(lines, "[markers]"));
    EXPECT_TRUE(has(lines, "[measurement units]"));
    map->liveLayer->markers->clear();
    map->units.clear();
    ASSERT_TRUE(load(path("marks.geo")));
    EXPECT_EQ(map->liveLayer->markers->getcount(), 1);
    EXPECT_EQ(map->units.LinearDecPlaces, 4);
}

// The gazetteers travel: their count and the last used in the map group, before the markers
// each gazetteer a section of its own; a map without any writes none of it.
TEST_F(ProjectFileTest, GazetteersTravelInTheMapGroupAndTheirOwnSections) {
    ASSERT_TRUE(load(""));
    map->gaz.clear();
    const std::vector<std::string> none = saved("none.geo");
    EXPECT_FALSE(std::any_of(none.begin(), none.end(), [](const std::string& l) { return l.rfind("gazetteer", 0) == 0; }));
    EXPECT_FALSE(std::any_of(none.begin(), none.end(), [](const std::string& l) { return l.rfind("[gazetteer:", 0) == 0; }));

    map->gaz.add("Towns", "Castle", 512.678, 168, 2500);
    map->gaz.lastGaz = "Towns";
    map->liveLayer->markers->add(10, 20, 5000);
    const std::vector<std::string> lines = saved("gaz.geo");
    const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at("[map 1]"), at("gazetteers=1"));
    EXPECT_EQ(at("last gazetteer=Towns"), at("gazetteers=1") + 1);
    EXPECT_LT(at("[gazetteer:Towns]"), at("[markers]"));
    EXPECT_EQ(at("Castle=512.68,168.00,2500"), at("[gazetteer:Towns]") + 1);

    map->gaz.clear();
    ASSERT_TRUE(load(path("gaz.geo")));
    double x = 0, y = 0, scale = 0;
    EXPECT_TRUE(map->gaz.find("towns", "castle", x, y, scale));
    EXPECT_DOUBLE_EQ(x, 512.68);
    EXPECT_DOUBLE_EQ(scale, 2500);
    EXPECT_EQ(map->gaz.lastGaz, "Towns");
}

// The button panel's section is read with the map and written after the layers, so a project
// saved again keeps its panel; a new project has none.
TEST_F(ProjectFileTest, TheButtonPanelSectionTravelsAfterTheLayers) {
    ASSERT_TRUE(load(file("panel.geo", "[version 4 project]\r\ntype=map\r\n\r\n[map 1]\r\nlayers=0\r\n\r\n"
                                       "[button panel]\r\nalign=top left\r\ntitle=Tour\r\n"
                                       "button 1=Zoom|command=zoom,scale=1000\r\n")));
    EXPECT_EQ(map->buttonPanel.title, "Tour");
    const std::vector<std::string> lines = saved("again.geo");
    const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    ASSERT_LT(at("[button panel]"), static_cast<long>(lines.size()));
    EXPECT_LT(at("[map 1]"), at("[button panel]"));
    EXPECT_TRUE(has(lines, "button 1=Zoom|command=zoom,scale=1000"));
    ASSERT_TRUE(load(path("again.geo")));
    ASSERT_EQ(map->buttonPanel.buttons.size(), 1U);
    EXPECT_EQ(map->buttonPanel.buttons[0].command, "command=zoom,scale=1000");

    ASSERT_TRUE(load(""));
    EXPECT_TRUE(map->buttonPanel.buttons.empty());
    EXPECT_FALSE(has(saved("plain.geo"), "[button panel]"));
}

// A project without a style set takes the older style file of its name in its folder,
// converted; without one, the default set. A template loads unnamed and takes the default.
TEST_F(ProjectFileTest, AProjectWithoutStylesTakesTheOlderStyleFileOfItsName) {
    std::vector<TstlRecord> records(2);
    records[1].text(stl::name, "second");
    writeFileBytes(path("old.stl"), stlFile(records));
    const std::string text = "[version 4 project]\r\ntype=map\r\n\r\n[map 1]\r\nlayers=0\r\n";
    ASSERT_TRUE(load(file("old.geo", text)));
    EXPECT_EQ(map->ssr->IndexOf(6, "second"), 1);  // the polygons first, as the file has them
    EXPECT_GE(map->ssr->IndexOf(1, "second"), 0);  // and every other kind
    ASSERT_TRUE(load(path("old.geo"), true));
    EXPECT_LT(map->ssr->IndexOf(6, "second"), 0);
    ASSERT_TRUE(load(file("other.geo", text)));
    EXPECT_LT(map->ssr->IndexOf(6, "second"), 0);
}

// Cancelling the changes clears the map's flags and those of the .dra layers' drawings;
// clearing empties the project but for its preferences.
TEST_F(ProjectFileTest, CancelAndClear) {
    ASSERT_TRUE(load(""));
    Tlayer& roads = *map->addLayer("roads", drawing("roads.dra"));
    ASSERT_EQ(roads.fileType, 1);
    roads.getitem(0)->dra->setChanged(true);
    map->setChanged(true);
    EXPECT_FALSE(p().isEmpty());
    p().cancelChanges();
    EXPECT_FALSE(roads.getitem(0)->dra->changed());
    EXPECT_FALSE(map->fchanged);
    EXPECT_TRUE(map->lastingChanged);  // only saving clears it
    p().metadata.add("title=x");
    p().tokenList.add("a=b");
    p().prefer.add("kept=yes");
    p().UseRelativePaths = false;
    p().linkIni->addSection("links:roads:kind", TStringList());
    p().clear();
    EXPECT_TRUE(p().isEmpty());
    EXPECT_TRUE(p().metadata.empty());
    EXPECT_TRUE(p().tokenList.empty());
    EXPECT_FALSE(p().linkIni->sectionExists("links:roads:kind"));
    EXPECT_TRUE(p().UseRelativePaths);
    EXPECT_EQ(p().prefer.count(), 1);
}

// The file's forms of values: white for no background, scale limits only when set, no
// image for an empty live layer, blanks of an "exe:" prefix as "~".
TEST_F(ProjectFileTest, FormsOfTheValues) {
    ASSERT_TRUE(load(""));
    Tlayer& roads = *map->addLayer("Roads", drawing("roads.dra"));
    Tlayer& rivers = *map->addLayer("rivers", drawing("rivers.dra"));
    rivers.dropout = 10000;
    Tlivelayer& live = *map->liveLayer;
    live.clickOption = 5;
    live.clickField = "name";
    live.urlPrefix = "run this tool";
    std::vector<std::string> lines = saved("forms.geo");
    EXPECT_TRUE(has(lines, "background colour=16777215"));
    EXPECT_TRUE(has(lines, "drop out=10000.00"));
    EXPECT_EQ(countOf(lines, "drop out=10000.00"), 1);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("drop in=")) << line;
        EXPECT_FALSE(line.starts_with("data=")) << line;  // the empty live layer's image is 32 bytes at most
    }
    EXPECT_TRUE(has(lines, "on click=exe:name"));
    EXPECT_TRUE(has(lines, "url prefix=run~this~tool"));
    EXPECT_DOUBLE_EQ(roads.dropout, 10000000);

    live.add(2, Txyvalues{{1, 1}, {5, 5}, {9, 1}});
    live.getItem(0)->setCaption("lane");
    live.getItem(0)->state = 3;
    lines = saved("forms.geo");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("data="); }), 1);
    ASSERT_TRUE(load(path("forms.geo")));
    EXPECT_EQ(map->backgroundColour, 16777215);
    ASSERT_EQ(map->getcount(), 2);
    EXPECT_DOUBLE_EQ(map->getitem(1)->dropout, 10000);
    EXPECT_DOUBLE_EQ(map->getitem(0)->dropin, 0);
    EXPECT_EQ(map->liveLayer->clickOption, 5);
    EXPECT_EQ(map->liveLayer->clickField, "name");
    EXPECT_EQ(map->liveLayer->urlPrefix, "run this tool");
    ASSERT_EQ(map->liveLayer->getcount(), 1);
    EXPECT_EQ(map->liveLayer->getItem(0)->caption(), "lane");
    EXPECT_EQ(map->liveLayer->getItem(0)->state, 0);
}

// The live layer's own styles travel inside its image, even without objects.
TEST_F(ProjectFileTest, OwnStylesOfAnEmptyLiveLayerTravel) {
    ASSERT_TRUE(load(""));
    Tlivelayer& live = *map->liveLayer;
    loadStyles(*live.internalSSR, {"polygon style=5", "5.type=polygon", "5.name=own fields"});
    live.setstylefile("self");
    const std::vector<std::string> lines = saved("own.geo");
    EXPECT_TRUE(has(lines, "styles=self"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("data="); }), 1);
    live.internalSSR->clear();
    ASSERT_TRUE(load(path("own.geo")));
    EXPECT_EQ(map->liveLayer->fstylefile, "self");
    EXPECT_EQ(map->liveLayer->internalSSR->getcount(), 1);
    EXPECT_EQ(map->liveLayer->getcount(), 0);
}

// The click actions of the live layer as written and read, by option.
TEST_F(ProjectFileTest, LiveClickActions) {
    const struct {
        int option;
        const char* prefix;
        const char* written;  // "" for no "on click"
        int read;
    } cases[] = {
        {1, "", "on click=internal", 1}, {2, "", "", 1},          {3, "", "on click=internal", 1},
        {4, "", "on click=internal", 1}, {6, "a b", "on click=url:f", 6}, {7, "", "on click=file:f", 7},
        {0, "", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(load(""));
        map->liveLayer->clickOption = c.option;
        map->liveLayer->clickField = "f";
        map->liveLayer->urlPrefix = c.prefix;
        const std::vector<std::string> lines = saved("click.geo");
        const auto onClick = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("on click="); });
        EXPECT_EQ(onClick == lines.end() ? std::string() : *onClick, c.written);
        if (c.option == 6) {
            EXPECT_TRUE(has(lines, "url prefix=a b"));
        }
        ASSERT_TRUE(load(path("click.geo")));
        EXPECT_EQ(map->liveLayer->clickOption, c.read);
    }
}

// Link sections: every layer of the name takes the lines (names compared in lower case),
// the live layer its own; a section naming no layer is not written again.
TEST_F(ProjectFileTest, LinkSectionsAttachToEveryLayerOfTheirName) {
    drawing("a.dra");
    drawing("b.dra");
    const std::string text =
        "[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\nlayers=2\r\n\r\n"
        "[layer 1]\r\nname=Roads\r\ndirectory=<root>\r\nfiles=1\r\nfile 1=a.dra\r\n\r\n"
        "[layer 2]\r\nname=roads\r\ndirectory=<root>\r\nfiles=1\r\nfile 1=b.dra\r\n\r\n"
        "[links:ROADS:kind]\r\nA=alpha\r\n\r\n[links:Live Layer:owner]\r\n7=Ann\r\n\r\n"
        "[links:nowhere:kind]\r\nB=beta\r\n";
    ASSERT_TRUE(load(file("links.geo", text)));
    ASSERT_EQ(map->getcount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TStringList* lines = findDataLink(map->getitem(i)->dataLinks, "kind");
        ASSERT_NE(lines, nullptr) << i;
        EXPECT_EQ(lines->text(), "A=alpha\r\n");
    }
    ASSERT_EQ(map->liveLayer->dataLinks.count(), 1);
    EXPECT_EQ(map->liveLayer->dataLinks[0], "owner");
    EXPECT_TRUE(p().linkIni->sectionExists("links:nowhere:kind"));
    const std::vector<std::string> lines = saved("links.geo");
    EXPECT_TRUE(has(lines, "[links:live layer:owner]"));
    EXPECT_TRUE(has(lines, "7=Ann"));
    EXPECT_FALSE(has(lines, "B=beta"));
    EXPECT_EQ(countOf(lines, "A=alpha"), 2);
    ASSERT_TRUE(load(path("links.geo")));
    EXPECT_EQ(map->liveLayer->dataLinks.count(), 1);
}

// A link section met twice (in any case) is one section: its first copy is read once, saved
// once, and the file settles after one round.
TEST_F(ProjectFileTest, ALinkSectionMetAgainIsReadOnce) {
    drawing("a.dra");
    const std::string head = "[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\nlayers=1\r\n\r\n"
                             "[layer 1]\r\nname=roads\r\ndirectory=<root>\r\nfiles=1\r\nfile 1=a.dra\r\n\r\n";
    const struct {
        const char* what;
        std::string first, repeated;  // the two copies' names
        bool live;
    } cases[] = {
        {"live layer", "links:live layer:kind", "links:live layer:kind", true},
        {"live layer in another case", "links:live layer:kind", "links:Live Layer:KIND", true},
        {"map layer", "links:roads:kind", "links:roads:kind", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = head + "[" + c.first + "]\r\nA=alpha\r\nB=beta\r\n\r\n[" + c.repeated +
                                 "]\r\nC=gamma\r\nD=delta\r\n";
        ASSERT_TRUE(load(file("twice.geo", text)));
        const TStringList& live = map->liveLayer->dataLinks;
        ASSERT_EQ(live.count(), c.live ? 1 : 0);
        const TStringList* lines = c.live ? reinterpret_cast<const TStringList*>(live.object(0))
                                          : findDataLink(map->getitem(0)->dataLinks, "kind");
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->text(), "A=alpha\r\nB=beta\r\n");
        const std::vector<std::string> once = saved("twice.geo");
        EXPECT_EQ(countOf(once, "[" + c.first + "]"), 1);
        EXPECT_EQ(countOf(once, "A=alpha"), 1);
        EXPECT_FALSE(has(once, "C=gamma"));
        ASSERT_TRUE(load(path("twice.geo")));
        EXPECT_EQ(saved("twice.geo"), once);
    }
}

// Questions answered in turn from a list (no once it runs out), the texts kept.
class TscriptedAnswers {
public:
    explicit TscriptedAnswers(std::vector<bool> answers) : answers_(std::move(answers)) {
        previous_ = setReporter([this](const Treport& r) {
            if (r.kind != TreportKind::question) {
                others.push_back(r.text);
                return false;
            }
            asked.push_back(r.text);
            return asked.size() <= answers_.size() && answers_[asked.size() - 1];
        });
    }
    ~TscriptedAnswers() { setReporter(previous_); }
    TscriptedAnswers(const TscriptedAnswers&) = delete;
    TscriptedAnswers& operator=(const TscriptedAnswers&) = delete;
    std::vector<std::string> asked, others;

private:
    std::vector<bool> answers_;
    Treporter previous_;
};

// A second program's project on the same file: a project with its own map and page.
struct TotherProgram {
    TotherProgram() : map(&own), root(&own) {}
    Tproject own;
    Tmap map;
    TpageItem root;
};

// Two programs load one project; the first saves its work. The second's save over it asks
// (save over it, else under another name, else nothing) instead of dropping that work.
TEST_F(ProjectFileTest, ASaveOverAnotherProgramsWorkAsksFirst) {
    const std::string text = "[version 4 project]\r\nid=4\r\n\r\n[metadata]\r\nkind=harbour\r\n\r\n[map 1]\r\n";
    const struct {
        const char* what;
        std::vector<bool> answers;
        bool saved;         // the result of the second program's save
        bool savedAs;       // it went to onSaveAs
        const char* holds;  // the metadata line the file holds after it
    } cases[] = {
        {"save over it", {true}, true, false, "rivers=yes"},
        {"save under another name", {false, true}, true, true, "roads=yes"},
        {"cancel", {false, false}, false, false, "roads=yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = file("shared.geo", text);
        TotherProgram a;
        ASSERT_TRUE(load(shared));
        ASSERT_TRUE(a.own.loadFromFile(&a.root, shared));
        a.own.metadata.add("roads=yes");
        {
            TscriptedAnswers none({});
            ASSERT_TRUE(a.own.saveToFile(shared));
            EXPECT_TRUE(none.asked.empty());
        }
        p().metadata.add("rivers=yes");
        bool wentElsewhere = false;
        p().onSaveAs = [&] {
            wentElsewhere = true;
            return true;
        };
        TscriptedAnswers answers(c.answers);
        EXPECT_EQ(p().saveToFile(shared), c.saved);
        p().onSaveAs = nullptr;
        ASSERT_EQ(answers.asked.size(), c.answers.size());
        EXPECT_NE(answers.asked[0].find("Another program has changed the project file"), std::string::npos);
        EXPECT_NE(answers.asked[0].find("Save over it?"), std::string::npos);
        if (c.answers.size() > 1) {
            EXPECT_EQ(answers.asked[1], "Save the project under another name?");
        }
        EXPECT_TRUE(answers.others.empty());
        EXPECT_EQ(wentElsewhere, c.savedAs);
        const std::vector<std::string> lines = linesOf(readFileBytes(shared));
        EXPECT_TRUE(has(lines, c.holds));
        EXPECT_FALSE(has(lines, std::string(c.holds) == "roads=yes" ? "rivers=yes" : "roads=yes"));
    }
}

// No question where no other program wrote: a project saved again over its own save, a
// file rewritten with the same bytes, a new name, a file gone meanwhile.
TEST_F(ProjectFileTest, SavesOverTheProgramsOwnFileAskNothing) {
    const std::string text = "[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\n";
    const std::string own = file("own.geo", text);
    TscriptedAnswers answers({});
    ASSERT_TRUE(load(own));
    writeFileBytes(own, text);  // touched, the same bytes
    EXPECT_TRUE(p().saveToFile(own));
    p().metadata.add("more=yes");
    EXPECT_TRUE(p().saveToFile(own));
    EXPECT_TRUE(p().saveToFile(path("other.geo")));
    std::filesystem::remove(path("other.geo"));
    EXPECT_TRUE(p().saveToFile(path("other.geo")));
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_TRUE(answers.others.empty());
}

// The save takes its turn behind another program's save into the same folder.
TEST_F(ProjectFileTest, ASaveWaitsForTheFoldersLock) {
    const std::string target = file("locked.geo", "[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\n");
    ASSERT_TRUE(load(target));
    const int folder = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    std::thread other([folder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(folder);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(p().saveToFile(target));
    const auto waited = std::chrono::steady_clock::now() - started;
    other.join();
    EXPECT_GE(waited, std::chrono::milliseconds(250));
}

// Projects made on Windows: a folder written with backslashes after its token is found.
TEST_F(ProjectFileTest, BackslashesOfWindowsPathsReadAsSlashes) {
    fs::create_directories(path("sub/deeper"));
    drawing("sub/deeper/a.dra");
    const std::string text = "[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\nlayers=1\r\n\r\n"
                             "[layer 1]\r\nname=a\r\ndirectory=<root>sub\\deeper\\\r\nfiles=1\r\nfile 1=a.dra\r\n";
    ASSERT_TRUE(load(file("windows.geo", text)));
    ASSERT_EQ(map->getcount(), 1);
    ASSERT_EQ(map->getitem(0)->getcount(), 1);
    EXPECT_EQ(map->getitem(0)->fileNames[0], path("sub/deeper/a.dra"));
}

// The mend: an embedded live layer that cannot be read is reported as the file loads,
// before anything can be saved over it.
TEST_F(ProjectFileTest, AnUnreadableLiveLayerIsReported) {
    for (const char* data : {"ABC", "ZZ00", "00112233445566778899"}) {
        SCOPED_TRACE(data);
        const std::string text = std::string("[version 4 project]\r\nid=4\r\n\r\n[map 1]\r\n\r\n[live]\r\ndata=") + data + "\r\n";
        TreportRecorder recorder;
        ASSERT_TRUE(load(file("broken.geo", text)));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("broken.geo"), std::string::npos);
        EXPECT_EQ(map->liveLayer->getcount(), 0);
    }
}

}  // namespace
