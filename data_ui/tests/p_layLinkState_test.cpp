// The link and click option pages' states over a real layer and CSV tables: the database
// menu with and without recent files, what its items ask for, the link loaded and cleared,
// the link fields' fall-backs; the click options offered, the click field's forms and the
// prefix's blanks.
#include <gtest/gtest.h>

#include "data_ui/p_layClickState.h"
#include "data_ui/p_layLinkState.h"
#include "database/i_sql_core.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_dataLink.h"
#include "vector/i_Dra_layer.h"

namespace {

// Fixture for both option pages, with an array of two points and two columns, "ref" and "doc",
// standing in for a layer's objects. The link page works on the link member through its address,
// so the tests see directly what loading and clearing leave there. The click page is given the
// array's columns and a list of external names, and writes its choices back into variables of the
// test.
class LayPagesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        g.addColumn("ref", "", 1);
        g.addColumn("doc", "", 1);
        // "doc" is left unset; the tests need its name in the field lists, not its values.
        for (const char* ref : {"a", "b"}) g.getItem(g.add(1, Txyvalues{{0, 0}}))->setcol(0, ref);
    }
    void TearDown() override {
        // The fixture owns whatever link a test leaves behind. After a clear the pointer is null,
        // and deleting that does nothing.
        delete link;
        showQV3id = false;
        FoundationTest::TearDown();
    }
    // Writes the text as a file under the test's root folder and returns its path, ready for
    // TlinkState::load.
    std::string csv(const std::string& name, const std::string& text) {
        const std::string file = (root / name).string();
        writeFileBytes(file, text);
        return file;
    }
    TgobArray g;
    // Null means no link; TlinkState fills and empties it through the address given to bind().
    TdataLink* link = nullptr;
};

TEST_F(LayPagesTest, ATypeWithoutRecentFilesBrowsesAndWithThemIsASubmenuLedByBrowse) {
    const std::string recent = (root / "old.csv").string();
    // The lookup is asked for recent files by group name. One group alone answers with a file, so
    // the csv entry alone becomes a submenu and the rest stay plain items.
    const auto menu = linkDatabaseMenu(false, [&](const std::string& group) {
        return group == "data edit csv" ? std::vector<std::string>{recent} : std::vector<std::string>{};
    });
    std::vector<int> tags;
    for (const TlinkMenuItem& i : menu) tags.push_back(i.tag);
    // The tags fix the menu's order, on which the indexes below rest: menu[0] is type 15, menu[1]
    // the csv entry 27 and menu[6] the database entry 138.
    EXPECT_EQ(tags, (std::vector<int>{15, 27, 24, 162, 16, 163, 138, 137}));
    const TlinkChoice dbf = linkMenuChoice(menu[0]);
    EXPECT_EQ(dbf.action, TlinkAction::browse);
    EXPECT_EQ(dbf.type, 15);
    const TlinkMenuItem& csvItem = menu[1];
    // Three entries for one recent file: the browse header, a separator and the file itself.
    ASSERT_EQ(csvItem.items.size(), 3u);
    EXPECT_EQ(linkMenuChoice(csvItem).action, TlinkAction::none);  // a submenu has no click of its own
    EXPECT_TRUE(csvItem.items[0].header);
    EXPECT_EQ(csvItem.items[0].hint, "(csv)");
    EXPECT_EQ(linkMenuChoice(csvItem.items[0]).action, TlinkAction::browse);
    EXPECT_TRUE(csvItem.items[1].separator());
    const TlinkChoice file = linkMenuChoice(csvItem.items[2]);
    EXPECT_EQ(file.action, TlinkAction::loadFile);
    EXPECT_EQ(file.file, recent);
    EXPECT_EQ(linkMenuChoice(menu[6]).action, TlinkAction::pickDatabase);
    EXPECT_EQ(linkMenuChoice(menu[6]).type, 138);
    // With a link present, "Clear" and a separator lead the menu. No recent-file lookup is given
    // here, and the menu must still be built.
    const auto linked = linkDatabaseMenu(true, {});
    EXPECT_EQ(linked[0].caption, "Clear");
    EXPECT_EQ(linkMenuChoice(linked[0]).action, TlinkAction::clear);
    EXPECT_TRUE(linked[1].separator());
}

TEST_F(LayPagesTest, ALinkLoadedFillsTheListsAndClearEmptiesThem) {
    TsqlCore attributes(&g);
    TlinkState state;
    state.bind({&link, &g, &attributes});
    // The first line of the text names the external fields, "key" and "owner"; the first of them
    // is selected until the user chooses another.
    ASSERT_TRUE(state.load(csv("owners.csv", "key,owner\na,x\nb,y\n")));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(state.listsVisible());
    EXPECT_EQ(state.externalFields(), (std::vector<std::string>{"key", "owner"}));
    EXPECT_EQ(state.externalIndex(), 0);
    EXPECT_EQ(link->extLinkField, "key");
    // Three built-in fields come before the array's own columns, so index 3, chosen next, is "ref"
    // and index 4 is "doc".
    EXPECT_EQ(state.internalFields(), (std::vector<std::string>{"object type", "style number", "caption", "ref", "doc"}));
    state.chooseInternal(3);
    state.chooseExternal(1);
    EXPECT_EQ(link->intLinkField, "ref");
    EXPECT_EQ(link->extLinkField, "owner");
    state.reenter();  // both fields stay
    EXPECT_EQ(state.internalIndex(), 3);
    EXPECT_EQ(state.externalIndex(), 1);
    // An empty path is the request to clear: it counts as success, sets the fixture's link pointer
    // to null and empties both lists.
    EXPECT_TRUE(state.load(""));
    EXPECT_EQ(link, nullptr);
    EXPECT_FALSE(state.listsVisible());
    EXPECT_TRUE(state.externalFields().empty());
    EXPECT_TRUE(state.internalFields().empty());
}

// An internal link field the attribute table lacks: "qv_id" when it shows, else the first field.
TEST_F(LayPagesTest, ALostInternalLinkFieldFallsBack) {
    const std::string data = csv("owners.csv", "key,owner\na,x\n");
    // The same lost field is tried with the id column shown and hidden, since the fall-back
    // depends on whether "qv_id" is among the fields.
    for (const auto& [withId, expected] : std::vector<std::pair<bool, std::string>>{{true, "qv_id"}, {false, "object type"}}) {
        // Set before the attribute table and the state are made, so that both work with the fields
        // of this case.
        showQV3id = withId;
        TsqlCore attributes(&g);
        TlinkState state;
        state.bind({&link, &g, &attributes});
        ASSERT_TRUE(state.load(data));
        // Puts a name the table lacks into the link behind the state's back; reenter() has to
        // notice it and correct both the stored name and the selected index.
        link->intLinkField = "gone";
        state.reenter();
        EXPECT_EQ(link->intLinkField, expected) << withId;
        EXPECT_EQ(state.internalFields()[static_cast<std::size_t>(state.internalIndex())], expected);
    }
}

struct ClickCase {
    const char* what;
    bool live, withColumns, withExternal;
    int option;
    const char* field;
    // The option stored for the layer and the one the page shows are kept apart, because a stored
    // option the page does not offer can be shown as 1 without being overwritten.
    int storedAfter, shownAfter;
    const char* fieldAfter;
    // Position in the joined list, columns first and external fields after them: "ref" 0, "doc" 1,
    // "external:owner" 2, "external:photo" 3. It is -1 when there are no fields.
    int fieldIndex;
    std::size_t options;
};

// Each case enters the page with a stored option and field, then checks what was changed in the
// caller's variables as well as what is shown. Option 4 is stored as 1 on the live layer but stays
// 4 on another; a lost field is replaced by the first one available, with the "external:" mark if
// it comes from the external list.
TEST_F(LayPagesTest, ClickOptionsOfferedAndTheClickFieldRead) {
    TStringList external;
    external.add("owner");
    external.add("photo");
    const ClickCase cases[] = {
        {"option 4 on a layer shows 1 and stays", false, true, true, 4, "doc", 4, 1, "doc", 1, 4},
        {"option 4 on the live layer becomes 1", true, true, true, 4, "doc", 1, 1, "doc", 1, 4},
        {"an external field selected", false, true, true, 6, "external:photo", 6, 6, "external:photo", 3, 4},
        {"a lost field: the first column", false, true, true, 7, "gone", 7, 7, "ref", 0, 4},
        {"a lost field, external fields alone", false, false, true, 5, "gone", 5, 5, "external:owner", 0, 4},
        {"no fields: option 1 alone", false, false, false, 6, "", 6, 1, "", -1, 1},
    };
    for (const ClickCase& c : cases) {
        int option = c.option;
        std::string field = c.field, prefix;
        TclickState state;
        // Null stands for a missing list. With both missing, option 1 is the sole choice, and the
        // option box is disabled because there is nothing to choose between.
        state.reenter({&option, &field, &prefix, c.live}, c.withColumns ? g.columns() : nullptr,
                      c.withExternal ? &external : nullptr);
        EXPECT_EQ(option, c.storedAfter) << c.what;
        EXPECT_EQ(state.shownOption(), c.shownAfter) << c.what;
        EXPECT_EQ(field, c.fieldAfter) << c.what;
        EXPECT_EQ(state.fieldIndex(), c.fieldIndex) << c.what;
        EXPECT_EQ(state.options().size(), c.options) << c.what;
        EXPECT_EQ(state.optionBoxEnabled(), c.options > 1) << c.what;
    }
}

TEST_F(LayPagesTest, ChoosingAColumnStoresItsPlainNameAndThePrefixShowsBlanks) {
    TStringList external;
    external.add("owner");
    int option = 1;
    // The prefix is stored with "~" for each blank, so "xdg-open~--new~" must be shown as
    // "xdg-open --new ", trailing blank included.
    std::string field = "external:owner", prefix = "xdg-open~--new~";
    TclickState state;
    state.reenter({&option, &field, &prefix, false}, g.columns(), &external);
    std::vector<int> offered;
    for (const TclickOptionItem& o : state.options()) offered.push_back(o.option);
    // This order matters below: chooseOption takes a position in the list, not an option number,
    // so position 2 stores option 5.
    EXPECT_EQ(offered, (std::vector<int>{1, 7, 5, 6}));
    EXPECT_EQ(state.fieldIndex(), 2);
    // Under option 1 the stored field is still found and selected, but the list is disabled;
    // option 5 enables it and brings up the prefix.
    EXPECT_FALSE(state.fieldListEnabled());
    EXPECT_FALSE(state.prefixVisible());
    state.chooseOption(2);
    EXPECT_EQ(option, 5);
    EXPECT_TRUE(state.fieldListEnabled());
    EXPECT_TRUE(state.prefixVisible());
    EXPECT_EQ(state.fieldCaption(), "Field containing command line");
    EXPECT_EQ(state.prefixCaption(), "Command line prefix");
    EXPECT_EQ(state.prefixShown(), "xdg-open --new ");
    // Position 1 is a column of the array, so the name is stored without the "external:" mark the
    // old value had.
    state.chooseField(1);
    EXPECT_EQ(field, "doc");
    state.setPrefix("viewer ");
    EXPECT_EQ(prefix, "viewer ");
}

}  // namespace
