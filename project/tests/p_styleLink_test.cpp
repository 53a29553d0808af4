// The style link: style numbers by option, criteria, label visibility, its keys read, set
// and written.
#include "project/p_styleLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "map_fixture.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// Drives one style link through its whole cycle: options go in as key text, prepareToDraw readies
// the link for the objects in g, and applyStyle loads the style chosen for an object into sd,
// where the tests read it. SetUp gives the link the map's style set and sd as its target, so each
// test starts from the same twelve-line set. Settings are checked twice, in the link's fields and
// in the lines that saveToIni gives back. After a change of option or data the tests call
// prepareToDraw before they ask for a style.
class StyleLinkTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The numbers fall into bands by type: polygons below 10000, lines from 10000, points from
        // 20000 and texts from 30000. Several tests rest on 5 being the first style and on gaps
        // such as 10005, so a style added or moved here changes their results.
        loadMapStyles({"5.type=polygon", "5.name=fields", "7.type=polygon", "7.name=woods", "10007.type=line",
                       "10007.name=track", "20005.type=point", "20005.name=well", "20007.type=point",
                       "20007.name=spring", "30007.type=text", "30007.name=label", "10002.type=line",
                       "10002.name=road"});
        link.ssr = map->ssr.get();
        // applyStyle writes the loaded style here, which lets a test tell by sd.name or a property
        // what was loaded.
        link.fsd = &sd;
        link.labelOption = 1;  // as its owners make it
        // This is column 0, the one that add() fills and that options such as "number by
        // data:code" name.
        g.addColumn("code", "", 1);
    }
    // One object of the type with its stored style number and code value.
    Tgob& add(int obType, int styleNumber, const std::string& code = "") {
        // Every type gets the same closed triangle, points and texts too, since only type, number
        // and code matter to most tests. Callers hold the returned reference across later adds, so
        // the array must leave its objects where they are.
        Tgob& ob = *g.getItem(g.add(obType, TpolyXyValues{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}));
        ob.styleNumber = styleNumber;
        if (!code.empty()) ob.setcol(0, code);
        return ob;
    }
    // The section's lines as a link writes them.
    std::vector<std::string> saved() const {
        TStringList list;
        // Only key lines arrive in the list, without a section heading, so a test can compare it
        // whole or take back() for the key written last.
        link.saveToIni(list);
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    static TQVini section(const std::vector<std::string>& lines) {
        // The heading must match the name passed to loadFromIni, "layer 1" in these tests.
        std::string text = "[layer 1]\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        return TQVini(std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    TgobArray g;
    Tstyledef sd;
    TstyleLink link;
};

// 20005 lies in the point band, so it replaces the point's 20007 while the line keeps 10002 and
// the polygon 7.
TEST_F(StyleLinkTest, OneStyleDrawsItsTypeAndKeepsTheStoredStylesOfTheRest) {
    Tgob& point = add(1, 20007);
    Tgob& line = add(2, 10002);
    Tgob& polygon = add(6, 7);
    link.setProperty("style option", "one style:20005");
    link.prepareToDraw(g);
    EXPECT_EQ(link.getStyleNumber(point), 20005);
    EXPECT_EQ(link.getStyleNumber(line), 10002);
    EXPECT_EQ(link.getStyleNumber(polygon), 7);
    EXPECT_TRUE(link.applyStyle(point, false, true));
    EXPECT_EQ(sd.name, "well");
}

TEST_F(StyleLinkTest, AOneStyleNumberTheSetLacksTurnsTheLinkInternalForGood) {
    Tgob& point = add(1, 20007);
    link.setProperty("style option", "one style:20099");
    // The option is checked against the set here. 20099 is not in it, so the link falls back to
    // stored numbers, and a later save writes "internal" in place of the option that was set.
    link.prepareToDraw(g);
    EXPECT_EQ(link.getStyleNumber(point), 20007);
    EXPECT_EQ(saved().front(), "style option=internal");
}

TEST_F(StyleLinkTest, NumberByDataPutsTheValueIntoTheBandOfEachType) {
    link.setProperty("style option", "number by data:code");
    struct Case {
        int obType;
        std::string code;
        int expected;
    };
    // The band start is added to the value: "7" gives 7, 10007, 20007 and 30007 for types 6, 2, 1
    // and 20. Empty or unreadable text counts as 0 and gives the bare band start, and 10007 on a
    // polygon is brought back into its band as 7.
    for (const Case& c : {Case{6, "7", 7}, Case{2, "7", 10007}, Case{1, "7", 20007}, Case{20, "7", 30007},
                          Case{1, "", 20000}, Case{2, "x", 10000}, Case{6, "10007", 7}}) {
        // The stored number 3 appears in no expected result, which shows that the data value alone
        // decides.
        Tgob& ob = add(c.obType, 3, c.code);
        link.prepareToDraw(g);
        EXPECT_EQ(link.getStyleNumber(ob), c.expected) << c.obType << " " << c.code;
    }
}

TEST_F(StyleLinkTest, NameByDataTakesTheNamedStyleOrTheSetsFirstInTheBand) {
    link.setProperty("style option", "name by data:code");
    Tgob& known = add(1, 0, "spring");
    Tgob& unknown = add(1, 0, "no such style");
    Tgob& empty = add(2, 0);
    link.prepareToDraw(g);
    EXPECT_EQ(link.getStyleNumber(known), 20007);
    // The set's first style, 5, is moved into the point band: 20000 + 5 = 20005.
    EXPECT_EQ(link.getStyleNumber(unknown), 20005) << "the first style of the set is 5";
    // The same fallback for a line gives 10005, although the set holds only 10002 and 10007 in
    // that band. The number returned is therefore no promise that the style exists.
    EXPECT_EQ(link.getStyleNumber(empty), 10005);
}

TEST_F(StyleLinkTest, WantedStylesHideOthersFromALayerWhileTheLiveLayerStillLoadsThem) {
    Tgob& wanted = add(6, 5);
    Tgob& other = add(6, 7);
    // An entry here limits drawing to the listed numbers, held as text. With "5" alone, style 7 is
    // refused.
    link.criteria.Styleswanted.add("5");
    link.prepareToDraw(g);
    EXPECT_TRUE(link.applyStyle(wanted, false, true));
    EXPECT_FALSE(link.applyStyle(other, false, true));
    EXPECT_EQ(sd.name, "fields") << "a layer loads nothing for a style it hides";

    Tlivelayer live;
    link.livelayer = &live;
    // No style has the number -1, so the next applyStyle cannot take the wanted style as already
    // loaded.
    link.lastStyle = -1;
    // The result is still false, so a caller must not read a loaded style as leave to draw.
    EXPECT_FALSE(link.applyStyle(other, false, true));
    EXPECT_EQ(sd.name, "woods") << "the live layer loads the style all the same";
}

TEST_F(StyleLinkTest, StylesInViewAreNotedOnceInTheOrderMet) {
    for (int n : {7, 5, 7, 5}) add(6, n);
    Tgob& far = add(6, 7);
    far.xy = {{{5000, 5000}, {5010, 5000}, {5010, 5010}, {5000, 5000}}};
    // A style that no other object has would show up as a third entry if the object outside the
    // view were counted.
    far.styleNumber = 10002;
    // The points were replaced directly, so the bounds have to be worked out again before the view
    // test can find the object far away.
    far.updateBounds();
    map->view->box = {0, 0, 100, 100};
    // The centre (5, 5) lies within the extent of the four near triangles, while the far one
    // starts at 5000.
    map->view->centrex = map->view->centrey = 5;
    map->view->setmp(1);
    link.getInView(*map->view, g);
    ASSERT_EQ(link.stylesUsed.count(), 2);
    EXPECT_EQ(link.stylesUsed[0], "7");
    EXPECT_EQ(link.stylesUsed[1], "5");
}

TEST_F(StyleLinkTest, AStyleNameTheSetLacksIsTheUnknownTextWithItsNumber) {
    EXPECT_EQ(link.getStyleName(add(6, 5)), "fields");
    EXPECT_EQ(link.getStyleName(add(6, 42)), "unknown style (42)");
}

TEST_F(StyleLinkTest, StyleNamesOfALayersDrawingsAreCountedByNumber) {
    Tlivelayer live;
    for (int n : {5, 7, 5}) live.getItem(live.add(6, TpolyXyValues{{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}))->styleNumber = n;
    // This state marks the one object that the later call with true is to count.
    live.getItem(2)->state = 3;
    link.livelayer = &live;
    TStringList names;
    link.getStyleNames(names, false);
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[0], "fields");
    EXPECT_EQ(names.object(0), 5);
    // The counts run parallel to names: entry 0 is style 5 with two objects, entry 1 is style 7
    // with one.
    EXPECT_EQ(link.styleCnt, (std::vector<int>{2, 1}));
    // The second call replaces both the names and the counts of the first instead of adding to
    // them.
    link.getStyleNames(names, true);
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(link.styleCnt, (std::vector<int>{1}));
}

TEST_F(StyleLinkTest, AVectorLayersStylesAreCountedOverItsFilesInOrder) {
    // Saves a drawing with one point for each number given and returns its path, ready for
    // attachFile.
    const auto drawing = [&](const std::string& name, std::vector<int> styles) {
        TgobArray d;
        for (int n : styles) d.getItem(d.addPoint(1, 1))->styleNumber = n;
        EXPECT_TRUE(TwriteDra().write(d, path(name)));
        return path(name);
    };
    Tlayer layer;
    // The layer has a style link of its own, apart from the fixture's, and it needs the set to
    // turn numbers into names.
    layer.styleLink->ssr = map->ssr.get();
    layer.attachFile(drawing("a.dra", {20005, 20007}));
    layer.attachFile(drawing("b.dra", {20005}));
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_TRUE(layer.getitem(0)->isFirst);
    EXPECT_FALSE(layer.getitem(1)->isFirst);
    TStringList names;
    layer.styleLink->getStyleNames(names, false);
    EXPECT_EQ(names.count(), 0) << "not a vector layer";
    // Until the class is 1 the call above gives no names, even with both drawings attached.
    layer.fileclass = 1;
    layer.styleLink->getStyleNames(names, false);
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[0], "well");
    EXPECT_EQ(names[1], "spring");
    // 20005 occurs once in each file and is summed to 2 under a single name. 20007 occurs only in
    // the first file.
    EXPECT_EQ(layer.styleLink->styleCnt, (std::vector<int>{2, 1}));
}

TEST_F(StyleLinkTest, LabelsShowFromTheirDropInUpToButNotAtTheirDropOut) {
    link.setProperty("label drop in", "1000");
    link.setProperty("label drop out", "50000");
    // The range is closed below and open above: 1000 shows labels, 50000 no longer does.
    for (const auto& [scale, visible] : {std::pair{999.0, false}, {1000.0, true}, {49999.0, true}, {50000.0, false}}) {
        map->view->setscale(scale);
        EXPECT_EQ(link.getlabelvis(), visible) << scale;
    }
    // 2000 lies inside the range, so the false result below can come only from the hidden flag.
    map->view->setscale(2000);
    link.setProperty("label hidden", "yes");
    EXPECT_FALSE(link.getlabelvis());
}

TEST_F(StyleLinkTest, ASectionWithoutLabelOptionLabelsByCaptionAndNoneWritesOneLabelLine) {
    link.loadFromIni("layer 1", section({"style option=internal", "label drop in=500"}));
    EXPECT_EQ(link.labelOption, 1);
    // Label option 1 is the default and gets no line of its own, so the section comes back as it
    // was read.
    EXPECT_EQ(saved(), (std::vector<std::string>{"style option=internal", "label drop in=500"}));
    link.setProperty("label option", "none");
    link.setProperty("x offset", "2");
    link.setProperty("label style", "circle");
    // With labels off, the drop in, offset and label style are left out of the save, although they
    // were set before.
    EXPECT_EQ(saved(), (std::vector<std::string>{"style option=internal", "label option=none"}));
}

TEST_F(StyleLinkTest, ACircleLabelStyleReadsItsDefaultsAndWritesItsDiameterWithOneDecimal) {
    // Only the colour is given. The bottom colour follows it, and the save leaves out a bottom
    // colour equal to the first and an opacity of 100.
    link.setProperty("label style", "circle,colour=red");
    EXPECT_EQ(link.labelStyleOption, TstyleLink::labelCircles);
    EXPECT_EQ(link.labelDiameter, 10);
    EXPECT_EQ(link.labelCircleopacity, 100);
    EXPECT_EQ(link.labelCircleColour, 255);
    EXPECT_EQ(link.labelCircleColour2, 255);
    EXPECT_EQ(saved().back(), "label style=circle,diameter=10,colour=red");

    // Values out of range are clamped, 250 to 100, while an unreadable diameter goes back to 10.
    // The missing colour keeps the red set earlier.
    link.setProperty("label style", "circle,diameter=x,bottom colour=blue,opacity=250");
    EXPECT_EQ(link.labelDiameter, 10) << "a diameter that does not read";
    EXPECT_EQ(link.labelCircleopacity, 100) << "opacities are held to 0..100";
    EXPECT_EQ(saved().back(), "label style=circle,diameter=10,colour=red,bottom colour=blue") << "colours stay";
    link.setProperty("label style", "circle,opacity=-5");
    // The lower limit differs from the default of 100, so this opacity does get written.
    EXPECT_EQ(link.labelCircleopacity, 0);
    EXPECT_EQ(saved().back(), "label style=circle,diameter=10,colour=red,bottom colour=blue,opacity=0");
}

TEST_F(StyleLinkTest, AnOwnLabelStyleTravelsAsBarredLines) {
    // Each part between bars is one property line of the label's own style. The option changes
    // from circles to labelStyle because the text does not begin with "circle".
    link.setProperty("label style", "caption.hjustify=left|caption.font.colour=red");
    EXPECT_EQ(link.labelStyleOption, TstyleLink::labelStyle);
    EXPECT_EQ(saved().back(), "label style=caption.hjustify=left|caption.font.colour=red");
    // The word stands for an own style without any lines, so the two set before are gone, yet the
    // option stays labelStyle.
    link.setProperty("label style", "default");
    EXPECT_EQ(link.labelStyleOption, TstyleLink::labelStyle);
    EXPECT_EQ(saved().back(), "label style=default");
}

TEST_F(StyleLinkTest, AnOwnLabelStyleDropsLinesThatWouldReadBackAsCircles) {
    // A saved value that begins with "circle" is read as the circle form. Such lines are dropped
    // even in second place, where they would do no harm yet.
    link.setProperty("label style", "caption.hjustify=left|circlecaption.font.colour=red");
    EXPECT_EQ(link.labelStyleOption, TstyleLink::labelStyle);
    EXPECT_EQ(saved().back(), "label style=caption.hjustify=left");
    link.setProperty("label style", "x|circle.size=2");
    EXPECT_EQ(link.labelStyleOption, TstyleLink::labelStyle);
    EXPECT_EQ(saved().back(), "label style=default") << "written first, the line would read as circles";
}

TEST_F(StyleLinkTest, HideEdgeIsWrittenOnlyWhenSet) {
    link.setProperty("modify hide edge", "no");
    // "no" fills the slot without being saved, whereas the empty value below clears the slot
    // itself.
    ASSERT_TRUE(link.fmods[kHideEdgeSlot]);
    EXPECT_EQ(saved(), (std::vector<std::string>{"style option=internal"}));
    link.setProperty("modify hide edge", "yes");
    EXPECT_EQ(saved().back(), "modify hide edge=yes");
    link.setProperty("modify hide edge", "");
    EXPECT_FALSE(link.fmods[kHideEdgeSlot]);
}

TEST_F(StyleLinkTest, AVersionThreeLayerReadsTheOlderLabelKeys) {
    Tlayer layer;
    layer.styleLink->ssr = map->ssr.get();
    // The older keys are read under this mode, which belongs to the project and not to the layer,
    // so it is set before the load and reset at the end.
    project->qv3mode = true;
    layer.styleLink->loadFromIni("layer 1", section({"label=No label", "label y=2", "label x=1.5",
                                                     "label drop out scale=25000", "label justify=Left"}));
    const TstyleLink& old = *layer.styleLink;
    EXPECT_EQ(old.labelOption, 0);
    // The older key counts the other way up: y=2 becomes -2, while x keeps its sign.
    EXPECT_EQ(old.offsetYmm, -2);
    EXPECT_EQ(old.offsetXmm, 1.5);
    EXPECT_EQ(old.labeldropOut, 25000);
    // The older justify key has no field of its own. It becomes a property of an own label style,
    // with its value in lower case.
    EXPECT_EQ(old.labelStyleOption, TstyleLink::labelStyle);
    EXPECT_EQ(old.labelSd->getProperty("caption.hjustify"), "left");
    project->qv3mode = false;
}

TEST_F(StyleLinkTest, KeysRoundTripInTheirOrderWithTheCriteriaLast) {
    // The lines stand in the order in which saveToIni writes them, and none holds a default that
    // would be left out. A new key needs its line at its place in that order.
    const std::vector<std::string> lines = {
        "style option=number by data:code",
        "smart boundary=levels=3",
        "label option=multiple:data:code|area",
        "multi-label centred=yes",
        "label drop in=1000",
        "label drop out=50000",
        "x offset=1.5",
        "y offset=-2",
        "label hidden=yes",
        "label style=circle,diameter=12.5,colour=red,bottom colour=blue,opacity=40",
        "modify fill=simple,min colour=red,min data=1,max colour=blue,max data=2.5,data=code",
        "modify symbol size=fixed,size=3.25",
        "modify hide edge=yes",
        "criteria 1=`code` = 'a'"};
    link.loadFromIni("layer 1", section(lines));
    EXPECT_EQ(saved(), lines);
    ASSERT_EQ(link.labelFields.count(), 2);
    EXPECT_EQ(link.labelFields[0], "code");
    // The number beside each name tells the kind of field: 21 for a data column, as in labelOption
    // for "data:code", and 3 for area.
    EXPECT_EQ(link.labelFields.object(0), 21);
    EXPECT_EQ(link.labelFields[1], "area");
    EXPECT_EQ(link.labelFields.object(1), 3);
    EXPECT_EQ(link.ExtLabelFields.size(), 2u);
}

TEST_F(StyleLinkTest, SetPropertiesTakesEachLineAndItsCriteria) {
    TStringList list;
    for (const char* line : {"label option=data:code", "unknown key=7", "criteria 1=`code` = 'a'", "x offset=3"})
        list.add(line);
    link.setProperties(&list);
    // A null list is accepted and leaves the settings from the call before in place, as the checks
    // below show.
    link.setProperties(nullptr);
    // The unknown key in the list stops nothing: the lines before and after it are all taken.
    EXPECT_EQ(link.labelOption, 21);
    EXPECT_EQ(link.labelField, "code");
    EXPECT_EQ(link.offsetXmm, 3);
    EXPECT_EQ(link.criteria.count(), 1);
}

TEST_F(StyleLinkTest, ModifiersSetTheirPropertiesOnTheLoadedStyle) {
    Tgob& small = add(6, 5, "10");
    Tgob& big = add(6, 5, "20");
    // The data range 10 to 20 maps to widths 1 to 3, and the two objects sit at its ends.
    link.setProperty("modify line width", "simple,min size=1,min data=10,max size=3,max data=20,data=code");
    link.setProperty("modify fill", "fixed,colour=red");
    link.setProperty("modify hide edge", "yes");
    link.prepareToDraw(g);
    EXPECT_TRUE(link.usesMods);
    EXPECT_TRUE(link.applyStyle(small, false, true));
    EXPECT_EQ(Tos::StrToDoubleUK(sd.getProperty("line.width")), 1);
    EXPECT_EQ(sd.getProperty("line.type"), "none");
    // Both objects have style 5, so the width must be set for each object and not just when the
    // style number changes.
    EXPECT_TRUE(link.applyStyle(big, false, true));
    EXPECT_EQ(Tos::StrToDoubleUK(sd.getProperty("line.width")), 3);
    // The colour is compared as a number, so the test does not depend on how the style spells red.
    EXPECT_EQ(styleman->colourFromName(sd.getProperty("fill.colour")), 255);
}

TEST_F(StyleLinkTest, PointsCarryTheirRotationAndHeightToTheNextObjectOfTheStyle) {
    Tgob& turned = add(1, 20005);
    turned.setTextrotation(45);
    turned.setTextheight(6);
    // This point shares style 20005 but has no rotation or height of its own. The 45 and 6 of the
    // first must not remain in sd, even though the style number stays the same.
    Tgob& plain = add(1, 20005);
    link.prepareToDraw(g);
    link.applyStyle(turned, false, true);
    EXPECT_EQ(Tos::StrToDoubleUK(sd.getProperty("symbol.rotation")), 45);
    link.applyStyle(plain, false, true);
    EXPECT_EQ(Tos::StrToDoubleUK(sd.getProperty("symbol.rotation")), 0) << "written back for the next object";
    EXPECT_EQ(Tos::StrToDoubleUK(sd.getProperty("symbol.size")), styleman->defSymbolSize);
}

TEST_F(StyleLinkTest, ClearKeepsOffsetsAndTakesTheMapStyleSet) {
    link.setProperty("x offset", "2");
    link.setProperty("label option", "area");
    link.setProperty("style option", "mastermap");
    // With no set at all, clear() has to fetch the map's, as the last check shows.
    link.ssr = nullptr;
    link.clear();
    EXPECT_EQ(link.offsetXmm, 2);
    // After clear() the option is 0, no labels, and not the 1 that a section without the key
    // gives.
    EXPECT_EQ(link.labelOption, 0);
    EXPECT_EQ(link.styleOption, TstyleLink::internal);
    EXPECT_EQ(link.ssr, map->ssr.get());
}

}  // namespace
