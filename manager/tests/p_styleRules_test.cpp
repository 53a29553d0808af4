// The Style set and Choice of style pages' rules: the box a layer's style source ticks, the
// internal set's caption, a file without styles refused, and the column lists' ids and
// selections.
#include "manager/p_styleRules.h"

#include "project/p_livelayer.h"
#include "project/p_modRec.h"
#include "style/i_styleset.h"
#include "style_rules_fixture.h"

namespace {

using StyleSetRules = StyleRulesTest;
using StyleChoiceRules = StyleRulesTest;

TEST_F(StyleSetRules, AOneFileDrawingThatIsItsOwnStyleFileTicksTheInternalSet) {
    const std::string dra = drawing("own.dra", {}, {{"a"}}, true);
    Tlayer& layer = layerOf({dra});
    // The style file has the same path as the layer's only drawing, and that match is what ticks
    // internal; another drawing with styles ticks the file box, as the next test shows.
    layer.setstylefile(dra);
    TstyleSetState state;
    state.setLay(&layer);
    EXPECT_EQ(state.ticked, TsetBox::internal);
    EXPECT_TRUE(state.intEnabled);
    EXPECT_TRUE(state.editEnabled);
    EXPECT_EQ(state.intCaption, "Use internal style set - own.dra");
    EXPECT_FALSE(state.chooseEnabled);

    state.clickProject();
    EXPECT_EQ(layer.fstyleFile, "");
    EXPECT_EQ(state.intCaption, "Use internal style set");
    EXPECT_FALSE(state.editEnabled);
}

TEST_F(StyleSetRules, AnotherDrawingWithStylesTicksTheFileAndAGoneFileFallsBack) {
    const std::string other = drawing("other.dra", {}, {{"a"}}, true);
    Tlayer& layer = layerOf({drawing("plain.dra", {}, {{"a"}})});
    layer.setstylefile(other);
    TstyleSetState state;
    state.setLay(&layer);
    EXPECT_EQ(state.ticked, TsetBox::file);
    EXPECT_TRUE(state.chooseEnabled);
    EXPECT_FALSE(state.intEnabled) << "the layer's drawing embeds no styles";
    EXPECT_EQ(state.shownFile(), other);

    // The field is written directly, with a path nothing has created, so a second setLay is needed
    // to look at it. That call also changes the layer: it empties fstyleFile besides ticking
    // project.
    layer.fstyleFile = path("gone.QVstyles");
    state.setLay(&layer);
    EXPECT_EQ(state.ticked, TsetBox::project);
    EXPECT_EQ(layer.fstyleFile, "");
}

TEST_F(StyleSetRules, AChosenFileWithoutStylesIsRefusedUnlessOneIsSet) {
    Tlayer& layer = layerOf({drawing("plain.dra", {}, {{"a"}})});
    TstyleSetState state;
    state.setLay(&layer);
    state.clickFile();
    std::string message;
    const std::string bare = drawing("bare.dra", {}, {{"b"}});
    EXPECT_FALSE(state.fileChosen(bare, message));
    EXPECT_EQ(message, "This file does not contain a style set: \"" + bare + "\"");
    EXPECT_EQ(state.ticked, TsetBox::project);

    const std::string styled = drawing("styled.dra", {}, {{"c"}}, true);
    EXPECT_TRUE(state.fileChosen(styled, message));
    EXPECT_EQ(layer.fstyleFile, styled);
    // The drawing refused above now passes without a message, because the layer already has a
    // style file; true here means the current choice stands, not that bare was taken.
    EXPECT_TRUE(state.fileChosen(bare, message)) << "a style file already set stays";
    EXPECT_EQ(message, "");
    EXPECT_EQ(layer.fstyleFile, styled);
}

TEST_F(StyleSetRules, TheLiveLayersOwnSetIsSelfAndTheProjectSetClearsIt) {
    Tlivelayer live;
    TstyleSetState state;
    int changes = 0;
    // Counts the notices: one for each of the two clicks below and none for setLive, so filling
    // the page does not report a change.
    state.onSetChange = [&] { ++changes; };
    state.setLive(&live);
    EXPECT_EQ(state.ticked, TsetBox::project);
    EXPECT_FALSE(state.editShown);
    state.clickInternal();
    EXPECT_EQ(live.fstylefile, "self");
    EXPECT_EQ(state.shownFile(), "") << "self is not shown as a path";
    state.clickProject();
    EXPECT_EQ(live.fstylefile, "");
    EXPECT_EQ(changes, 2);
}

TEST_F(StyleChoiceRules, ColumnsThenExternalFieldsAndTheirStoredNames) {
    Tlayer& layer = layerOf({drawing("a.dra", {"code", "pop"}, {{"A1", "5"}})});
    linkTable(layer, "code,name\nA1,Ayr\n");
    TstyleChoiceState state;
    state.setLay(&layer);
    // The drawing's own columns come first with ids from 10000, the table's fields after them with
    // ids from 0. Both have a code, so the id and not the text tells them apart.
    const std::vector<TidItem> want{{"code", 10000}, {"pop", 10001}, {"code", 0}, {"name", 1}};
    EXPECT_EQ(state.columns, want);
    EXPECT_TRUE(state.dataEnabled);

    struct Case {
        const char* field;
        int index;
    };
    // The index is a position in the joined list, so external:code gives 2 and external:name 3.
    // Plain name gives -1 although the table has it: without the prefix only the drawing's own
    // columns match.
    const Case cases[] = {{"external:code", 2}, {"code", 0}, {"pop", 1}, {"external:name", 3}, {"name", -1}, {"gone", -1}};
    for (const Case& c : cases) EXPECT_EQ(styleFieldIndex(state.columns, c.field), c.index) << c.field;

    layer.styleLink->setProperty("style option", "number by data:external:code");
    state.init();
    EXPECT_EQ(state.numIndex, 2);
    EXPECT_TRUE(state.boxTicked(2));
    state.pickColumn(2, 1);
    EXPECT_EQ(layer.styleLink->styleField, "pop");
    state.clickBox(3);
    state.pickColumn(3, 3);
    EXPECT_EQ(saved(*layer.styleLink)[0], "style option=name by data:external:name");
}

TEST_F(StyleChoiceRules, TwoFilesOrNoColumnsDisableTheDataOptionsAndOption4TicksNone) {
    // Both drawings have a code column and the data options are still off: it is the second file
    // that disables them, not a lack of columns.
    Tlayer& two = layerOf({drawing("a.dra", {"code"}, {{"A1"}}), drawing("b.dra", {"code"}, {{"B2"}})});
    TstyleChoiceState state;
    state.setLay(&two);
    EXPECT_FALSE(state.dataEnabled);
    EXPECT_FALSE(state.boxEnabled(2) || state.boxEnabled(3));
    state.clickBox(2);
    EXPECT_EQ(two.styleLink->styleOption, TstyleLink::internal) << "a disabled box does nothing";

    // Adding a layer may move the fixture's vector, but that holds owning pointers, so the layers
    // themselves stay put and earlier references remain good.
    Tlayer& bare = layerOf({drawing("c.dra", {}, {{"x"}})});
    state.setLay(&bare);
    EXPECT_FALSE(state.dataEnabled);

    bare.styleLink->setProperty("style option", "mastermap");
    state.init();
    for (int option = 0; option <= 3; ++option) {
        EXPECT_FALSE(state.boxTicked(option)) << option;
        EXPECT_FALSE(state.comboEnabled(option)) << option;
    }
}

TEST_F(StyleChoiceRules, OneStyleStoresTheStyleNumber) {
    const std::string text = "[styles]\r\n10003.type=line\r\n10003.line.colour=255\r\n7.type=polygon\r\n7.fill.colour=255\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    // The styles go into the map's set before setLay lists them. The line style is first in the
    // text and the polygon second, so the order checked below comes from the list and not from the
    // file.
    map->ssr->loadFromFile(ini);
    Tlayer& layer = layerOf({drawing("a.dra", {}, {{"x"}})});
    TstyleChoiceState state;
    state.setLay(&layer);
    ASSERT_GE(state.styles.size(), 2u);
    EXPECT_EQ(state.styles[0].text, "7") << "polygon styles before line styles";
    EXPECT_EQ(state.oneIndex, 0);
    state.clickBox(1);
    EXPECT_EQ(layer.styleLink->styleOption, TstyleLink::oneStyle);
    EXPECT_EQ(layer.styleLink->styleField, state.styles[0].text);
    state.clickBox(0);
    EXPECT_EQ(saved(*layer.styleLink)[0], "style option=internal");
}

}  // namespace

namespace {

TEST_F(StyleRulesTest, NamesFromOtherFilesNeverBreakOrSplitTheSectionsLines) {
    Tlayer& layer = layerOf({drawing("a.dra", {"x,y=z"}, {{"1"}})});
    TstyleChoiceState choice;
    choice.setLay(&layer);
    choice.clickBox(2);
    TstyleLink& link = *layer.styleLink;
    link.styleField = "a\nb";  // a column of a table read from elsewhere
    link.labelOption = 21;
    link.labelField = "c\r\nd";
    link.setProperty("modify fill", "");
    auto& fill = link.fmods[0];
    fill = std::make_unique<TmodRec>(&link, 0);
    fill->option = TmodRec::simple;
    fill->datasource = TmodRec::columnSource;
    fill->dataField = "x,y=z";
    const std::vector<std::string> lines = saved(link);
    for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
    EXPECT_EQ(lines[0], "style option=number by data:a b");
    // Each break character becomes one space, so a carriage return with its line feed leaves two
    // spaces between c and d.
    EXPECT_EQ(lines[1], "label option=data:c  d");
    TStringList list;
    for (const std::string& l : lines) list.add(l);
    // A fresh link reads the saved lines, so the comma and equals sign in the column name have to
    // survive both writing and parsing.
    TstyleLink back;
    back.setProperties(&list);
    ASSERT_NE(back.fmods[0], nullptr);
    EXPECT_EQ(back.fmods[0]->dataField, "x,y=z") << "a name holding a comma or an equals sign reads back whole";
}

}  // namespace
