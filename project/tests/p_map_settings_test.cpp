// The map's sections of the project file read and written, click actions, changes by macro
// and go-to-id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "map_layer_fixture.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_mask.h"
#include "project/p_project.h"

namespace {

// Each test feeds section lines to loadfromIni through read(), or changes a layer directly, and
// then checks the map's fields or the text that written() gets back from saveToList. Comparing
// text keeps the key names, number formats and line order of the project file under test.
class MapSettingsTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // The base SetUp comes first, as it provides project and root. Paths in the sections are
        // held against this folder, which ends in a slash: a layer of root/a.dra is written as
        // "directory=<root>" and "file 1=a.dra".
        project->fdir = root.string() + "/";
    }
    // A store of the lines, CR LF each.
    static TQVini store(const std::vector<std::string>& lines) {
        std::string text;
        // The last line gets its CR LF too, so every line is ended in the same way.
        for (const std::string& line : lines) text += line + "\r\n";
        return TQVini(std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    bool read(const std::vector<std::string>& lines) {
        TQVini ini = store(lines);
        return map->loadfromIni(ini);
    }
    std::vector<std::string> written(int layerIndex) {
        TStringList list;
        // Layers are counted from 0 in the map but from 1 in the file, so written(0) yields
        // "[layer 1]".
        map->getitem(layerIndex)->saveToList(list, layerIndex + 1);
        return linesIn(list);
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& line) {
        // The whole line must match, case included, so the format of the value is checked along
        // with the key.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static bool holdsKey(const std::vector<std::string>& lines, const std::string& key) {
        // The "=" closes the key: "hidden" is not found in "hidden objects=yes".
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(key + "="); });
    }
};

TEST_F(MapSettingsTest, AScaleOfZeroComesFromMetresAndPixels) {
    ASSERT_TRUE(read({"[map 1]", "scale=0", "metres per pixel=2", "pixels per mm=4", "centre x=10", "centre y=20"}));
    // A scale of 0 is worked out from the other two keys: 2 metres a pixel times 4 pixels a mm
    // times 1000 mm a metre gives 8000. The same figure becomes the design scale and, with two
    // decimals, the project's "initial scale".
    EXPECT_DOUBLE_EQ(map->view->scale(), 8000);
    EXPECT_EQ(Tos::ReadS(&project->metadata, "initial scale", ""), "8000.00");
    EXPECT_DOUBLE_EQ(map->view->designScale, 8000);
    EXPECT_DOUBLE_EQ(map->view->centrex, 10);
    // Without a "background colour" key the map holds -1, meaning none; without a projection it
    // stays on the UK grid.
    EXPECT_EQ(map->backgroundColour, -1);
    EXPECT_TRUE(map->LL->isUK());
}

TEST_F(MapSettingsTest, AGroupWithoutFilesMakesNoLayerAndHiddenOnesComeAfterTheRedraw) {
    drawing("a.dra", {{0, 0}});
    drawing("c.dra", {{50, 50}});
    std::vector<std::string> atRedraw;
    project->onRedraw = [&](TObject*) {
        // The handler notes each layer with its number of loaded files at the moment of the
        // redraw, since the end state alone could not show the order of loading.
        for (int i = 0; i < map->getcount(); ++i)
            atRedraw.push_back(map->getitem(i)->name + ":" + std::to_string(map->getitem(i)->getcount()));
    };
    // The second group has no files and is dropped, so "third" ends up at index 1, not 2.
    ASSERT_TRUE(read({"[map 1]", "layers=3", "scale=1000", "[layer 1]", "name=first", "files=1", "file 1=a.dra",
                      "[layer 2]", "name=none", "files=0", "[layer 3]", "name=third", "files=1", "file 1=c.dra",
                      "hidden=yes"}));
    // The handler writes to a local vector by reference; it is taken off so that no later redraw
    // reaches the vector after the test body ends.
    project->onRedraw = nullptr;
    // "third:0" shows that the hidden layer was already in the list at the redraw but had no file
    // yet; it has its file once the read is done.
    EXPECT_EQ(atRedraw, (std::vector<std::string>{"first:1", "third:0"}));
    ASSERT_EQ(map->getcount(), 2);
    EXPECT_EQ(map->getitem(1)->name, "third");
    EXPECT_EQ(map->getitem(1)->getcount(), 1);
    EXPECT_TRUE(map->getitem(1)->hidden);
}

TEST_F(MapSettingsTest, CountsAreHeldToTheGroupsAndLinesPresent) {
    drawing("a.dra", {{0, 0}});
    // Neither count of 2000000000 may drive a loop or an allocation: reading stops at the groups
    // and file lines that are there. Group numbers need not start at 1 or follow each other.
    ASSERT_TRUE(read({"[map 1]", "layers=2000000000", "[layer 7]", "files=2000000000", "file 1=a.dra",
                      "directory=<root>", "[layer 0]", "files=1", "file 1=a.dra"}));
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_EQ(map->getitem(0)->getcount(), 1);
    // A group without a name takes that of its file, less the folder and extension: a.dra gives
    // "a".
    EXPECT_EQ(map->getitem(0)->name, "a");
}

TEST_F(MapSettingsTest, PathsWrittenOnWindowsAreRead) {
    std::filesystem::create_directories(root / "sub");
    drawing("sub/a.dra", {{0, 0}});
    // The folder ends in a backslash, which must work as a separator on a system that uses slashes
    // too.
    ASSERT_TRUE(read({"[map 1]", "layers=1", "[layer 1]", "directory=<root>sub\\", "files=1", "file 1=a.dra"}));
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_EQ(map->getitem(0)->getcount(), 1);
}

TEST_F(MapSettingsTest, DocumentLinksFillTheObjectAndAreWrittenBack) {
    // The sixth value of each object is its id, so "link-17" belongs to the first object. The
    // second, with id 18, has no link line and its document stays empty.
    drawing("docs.dra", {{0, 0, 10, 5, "", "17"}, {20, 0, 10, 5, "", "18"}});
    ASSERT_TRUE(read({"[map 1]", "layers=1", "[layer 1]", "files=1", "file 1=docs.dra", "on click=file:document",
                      "link-17=C:/papers/deed.pdf"}));
    Tlayer& lay = *map->getitem(0);
    EXPECT_EQ(lay.clickOption, Tlayer::clickFile);
    EXPECT_EQ(lay.clickField, "document");
    TgobArray& g = *lay.getitem(0)->dra;
    EXPECT_EQ(g.getItem(0)->getdata("document"), "C:/papers/deed.pdf");
    EXPECT_EQ(g.getItem(1)->getdata("document"), "");
    // Both the action and the link must come back in the form in which they were read, or saving a
    // project would lose its documents.
    const std::vector<std::string> lines = written(0);
    EXPECT_TRUE(holds(lines, "on click=file:document"));
    EXPECT_TRUE(holds(lines, "link-17=C:/papers/deed.pdf"));
}

TEST_F(MapSettingsTest, AnExePrefixKeepsItsBlanksAsTildes) {
    drawing("a.dra", {{0, 0}});
    // For an exe action a tilde in the prefix stands for a blank. The blank at the end matters,
    // since the value is joined straight on: "notepad~-x~" becomes "notepad -x " and is written
    // with tildes again.
    ASSERT_TRUE(read({"[map 1]", "layers=1", "[layer 1]", "files=1", "file 1=a.dra", "on click=exe:name",
                      "url prefix=notepad~-x~"}));
    Tlayer& lay = *map->getitem(0);
    EXPECT_EQ(lay.clickOption, Tlayer::clickExe);
    EXPECT_EQ(lay.urlPrefix, "notepad -x ");
    const std::vector<std::string> lines = written(0);
    EXPECT_TRUE(holds(lines, "on click=exe:name"));
    EXPECT_TRUE(holds(lines, "url prefix=notepad~-x~"));
}

TEST_F(MapSettingsTest, ClickActionsParseInOrder) {
    // One layer serves all the cases, so option and field carry over from case to case and the
    // order of the table counts. "exe:url:x" is taken as a url action on field x, and "access
    // form:f" changes nothing, leaving 7 and "path" from the case before.
    Tlayer& lay = *map->addLayer("", drawing("a.dra", {{0, 0}}));
    struct Case {
        std::string value;
        int option;
        std::string field;
    };
    // "external" and "both" need an external table: the option stays as it was.
    const Case cases[] = {{"internal", 1, ""}, {"external", 1, ""}, {"both", 1, ""}, {"url:web", 6, "web"},
                          {"exe:url:x", 6, "x"}, {"file:path", 7, "path"}, {"access form:f", 7, "path"}};
    for (const Case& c : cases) {
        map->initOnClick(lay, c.value, nullptr);
        EXPECT_EQ(lay.clickOption, c.option) << c.value;
        EXPECT_EQ(lay.clickField, c.field) << c.value;
    }
}

TEST_F(MapSettingsTest, DefaultsWriteNoKeys) {
    Tlayer& lay = *map->addLayer("roads", drawing("a.dra", {{0, 0}}));
    std::vector<std::string> lines = written(0);
    // Values at their defaults are left out of the section, so a reader must take a missing key as
    // the default.
    for (const char* key : {"drop in", "drop out", "hidden", "hidden objects", "opacity", "mask file", "hitable"})
        EXPECT_FALSE(holdsKey(lines, key)) << key;
    EXPECT_EQ(lines.front(), "[layer 1]");
    EXPECT_TRUE(holds(lines, "name=roads"));
    EXPECT_TRUE(holds(lines, "file type=dra"));
    EXPECT_TRUE(holds(lines, "directory=<root>"));
    EXPECT_TRUE(holds(lines, "file 1=a.dra"));
    EXPECT_TRUE(holds(lines, "styles=default"));
    EXPECT_TRUE(holds(lines, "on click=internal"));
    // An empty line closes the section and parts it from the next.
    EXPECT_EQ(lines.back(), "");

    lay.dropin = 500;
    lay.dropout = 25000;
    lay.opacity = 40;
    lay.hidden = true;
    // "hitable" is no field of the layer: it is written for the layer that the map holds as its
    // click layer.
    map->setClickLayer(&lay);
    lines = written(0);
    // The scales are written with two decimals, the opacity as a whole number.
    for (const char* line : {"drop in=500.00", "drop out=25000.00", "opacity=40", "hidden=yes", "hitable=yes"})
        EXPECT_TRUE(holds(lines, line)) << line;
}

TEST_F(MapSettingsTest, LayersReadBackWhatTheyWrite) {
    drawing("a.dra", {{0, 0}});
    drawing("m.dra", {{0, 0, 5}});
    ASSERT_TRUE(read({"[map 1]", "layers=1", "[layer 1]", "name=roads", "files=1", "file 1=a.dra", "drop in=100",
                      "drop out=90000", "hidden objects=yes", "opacity=55", "mask file=<root>m.dra", "mask inside=30",
                      "mask outside grey=yes", "snap to=yes", "hitable=yes", "on click=url:web",
                      "url prefix=http://a b/"}));
    // The text written after the first read is the reference. It is read in again and written once
    // more, and the two texts must be equal.
    const std::vector<std::string> first = written(0);
    TStringList section;
    for (const std::string& line : first) section.add(line);
    // Both lines go in at position 0, so they are added in reverse: "[map 1]" ends up above
    // "layers=1", ahead of the layer's section.
    section.insert(0, "layers=1");
    section.insert(0, "[map 1]");
    TQVini again(section);
    ASSERT_TRUE(map->loadfromIni(again));
    EXPECT_EQ(written(0), first);
    // Fetched after the second load, so the values below come from the written text and not from
    // the lines at the top.
    Tlayer& lay = *map->getitem(0);
    EXPECT_EQ(lay.getMask().insideTint, 30);
    EXPECT_TRUE(lay.getMask().outsideGrayscale);
    EXPECT_EQ(map->clickLayer(), &lay);
    EXPECT_EQ(lay.urlPrefix, "http://a b/");
    // The blank in a url prefix is written as it is; tildes are used for exe actions.
    EXPECT_TRUE(holds(first, "url prefix=http://a b/"));
}

TEST_F(MapSettingsTest, OlderMaskKeysReadWithoutNewOnes) {
    drawing("a.dra", {{0, 0}});
    drawing("m.dra", {{0, 0, 5}});
    struct Case {
        std::string mask;
        int inside, outside;
        bool outsideGrey;
    };
    // Each row gives the "mask" value and the tints it stands for. 1 tints the inside fully and 2
    // the outside; "mask intensity" has no effect on either. With 3 and 4 the inside is full and
    // the intensity of 40 becomes the outside tint, and 4 also greys the outside.
    const Case cases[] = {{"1", 100, 0, false}, {"2", 0, 100, false}, {"3", 100, 40, false}, {"4", 100, 40, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(read({"[map 1]", "layers=1", "[layer 1]", "files=1", "file 1=a.dra", "mask file=<root>m.dra",
                          "mask=" + c.mask, "mask intensity=40"}));
        Tmask& mask = map->getitem(0)->getMask();
        EXPECT_EQ(mask.insideTint, c.inside) << c.mask;
        EXPECT_EQ(mask.outsideTint, c.outside) << c.mask;
        EXPECT_EQ(mask.outsideGrayscale, c.outsideGrey) << c.mask;
        EXPECT_TRUE(mask.inForce());
    }
}

TEST_F(MapSettingsTest, TheMapSectionWritesAWhiteBackgroundWhenItHasNone) {
    map->view->centrex = 1.5;
    map->view->setscale(2500);
    TStringList list;
    // The 2 is written as "boxes", and 640 and 480 as width and height.
    map->saveMapSection(list, 2, 640, 480);
    const std::vector<std::string> lines = linesIn(list);
    EXPECT_EQ(lines.front(), "[map 1]");
    // 16777215 is 0xFFFFFF, white. It is written because the map has no background colour of its
    // own. The centre and scale carry three decimals, the rotation one.
    for (const char* line : {"background colour=16777215", "boxes=2", "furniture mode=1", "layers=0",
                             "centre x=1.500", "scale=2500.000", "rotation=0.0", "width=640", "height=480",
                             "x max limit=10000.000"})
        EXPECT_TRUE(holds(lines, line)) << line;
    EXPECT_TRUE(holdsKey(lines, "tool"));
    EXPECT_EQ(lines.back(), "");
    TQVini ini(list);
    ASSERT_TRUE(map->loadfromIni(ini));
    // A round trip is not neutral here: the map started with no colour and now holds white as a
    // set value.
    EXPECT_EQ(map->backgroundColour, 16777215);
    EXPECT_DOUBLE_EQ(map->view->scale(), 2500);
}

TEST_F(MapSettingsTest, ModifyingOnlyTheOpacityShowsAHiddenLayer) {
    Tlayer& lay = *map->addLayer("", drawing("a.dra", {{0, 0}}));
    lay.hidden = lay.hiddenObs = true;
    // A list with nothing but an opacity brings the layer and its hidden objects back into view.
    // The second list also holds "hidden=yes", and there the layer ends up hidden. The opacity of
    // 250 is cut to 100.
    map->ModifyLayer(lay, listOf({"opacity=30"}));
    EXPECT_EQ(lay.opacity, 30);
    EXPECT_FALSE(lay.hidden);
    EXPECT_FALSE(lay.hiddenObs);
    map->ModifyLayer(lay, listOf({"new name=lanes", "drop out=5000", "hidden=yes", "opacity=250"}));
    EXPECT_EQ(lay.name, "lanes");
    EXPECT_DOUBLE_EQ(lay.dropout, 5000);
    EXPECT_TRUE(lay.hidden);
    EXPECT_EQ(lay.opacity, 100);
}

TEST_F(MapSettingsTest, ClosingTheTableAndClearingTheMaskRemoveThem) {
    const std::string mask = drawing("m.dra", {{0, 0, 5}});
    Tlayer& lay = *map->addLayer("", drawing("a.dra", {{0, 0}}));
    lay.externalData = new TdataLink(lay.getitem(0)->dra.get());
    // One list closes the table and sets a mask, so the two changes must not get in each other's
    // way. The pointer must be null afterwards, as it would otherwise still lead to a closed
    // table.
    map->ModifyLayer(lay, listOf({"external data=close", "mask file=" + mask, "mask inside=20"}));
    EXPECT_EQ(lay.externalData, nullptr);
    EXPECT_EQ(lay.getMask().fname, mask);
    EXPECT_EQ(lay.getMask().insideTint, 20);
    map->ModifyLayer(lay, listOf({"mask file=clear"}));
    EXPECT_EQ(lay.getMask().fname, "");
    // Clearing drops the mask's file but keeps its tint of 20.
    EXPECT_EQ(lay.getMask().insideTint, 20);
}

TEST_F(MapSettingsTest, GoToIdPrefersAnIdToACaption) {
    // The fifth value is the caption and the sixth the id. The object with the caption K7 comes
    // first in the file, so a plain search in order would stop there.
    map->addLayer("", drawing("a.dra", {{0, 0, 10, 5, "K7"}, {100, 100, 10, 5, "", "K7"}}));
    map->view->setscale(1234);
    ASSERT_TRUE(map->gotoID("K7"));
    // The object with the id spans x from 100 to 110; the captioned one would have put the centre
    // between 0 and 10. The scale must stay at 1234, as going to an object only moves the view.
    EXPECT_GT(map->view->centrex, 100);
    EXPECT_LT(map->view->centrex, 110);
    EXPECT_DOUBLE_EQ(map->view->scale(), 1234);
    EXPECT_FALSE(map->gotoID("none"));
}

TEST_F(MapSettingsTest, GoToIdCentresAnObjectWithoutPartsOnItsBox) {
    Tlivelayer& live = *map->liveLayer;
    Tgob& empty = *live.getItem(live.add());
    empty.setId("E");
    // The object has no parts to find a centre from, so its box is set by hand: (10 + 30) / 2
    // gives x 20, and the flat box gives y 40.
    empty.x1 = 10;
    empty.x2 = 30;
    empty.y1 = empty.y2 = 40;
    ASSERT_TRUE(map->gotoID("E"));
    EXPECT_DOUBLE_EQ(map->view->centrex, 20);
    EXPECT_DOUBLE_EQ(map->view->centrey, 40);
}

TEST_F(MapSettingsTest, LinkSectionsAttachToLayersByName) {
    map->addlayer("Roads");
    map->addlayer("rivers");
    // The section name holds the layer and the field after "links:". Case is ignored, so "roads"
    // finds "Roads"; with no layer "rail" the links are refused and false comes back.
    EXPECT_TRUE(map->attachLinks("links:roads:kind", listOf({"A=motorway"})));
    EXPECT_FALSE(map->attachLinks("links:rail:kind", listOf({"A=x"})));
    const TStringList* link = findDataLink(map->getitem(0)->dataLinks, "KIND");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ((*link)[0], "A=motorway");
    TStringList list;
    saveDataLinks(map->getitem(0)->dataLinks, "Roads", list);
    // The heading takes the layer name passed in and the field as it was attached, "kind", not the
    // "KIND" of the lookup.
    EXPECT_EQ(linesIn(list), (std::vector<std::string>{"[links:Roads:kind]", "A=motorway", ""}));
}

}  // namespace
