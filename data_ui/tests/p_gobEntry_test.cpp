// The object attribute editor through real typing: no columns gives natural height 0, a
// short value list is filled with the defaults, two selected objects differing in a column
// show "various", and one edit with both selected writes both and raises onChanged once.
#include "data_ui/p_gobEntry.h"

#include <gtest/gtest.h>

#include "controls/i_textedit.h"
#include "data_ui/p_entry.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/native_probe.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

class GobEntryTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        for (int i = 0; i < 3; ++i) layer.addPoint(i, i);
    }
    void columns() {
        Tcolumn& name = *layer.getColumns().Add(1);
        name.name = "name";
        name.Default = "none";
        layer.getColumns().Add(1)->name = "kind";
    }
    TgobArray layer;
};

TEST_F(GobEntryTest, NoColumnsNoHeight) {
    TQVgobEntry editor(nullptr);
    editor.setgob(layer.getItem(0));
    EXPECT_EQ(editor.naturalHeight(), 0);
    EXPECT_TRUE(editor.fieldList().empty());
}

TEST_F(GobEntryTest, ShortListsAreFilledAndMixedColumnsMarked) {
    columns();
    Tgob& a = *layer.getItem(0);
    Tgob& b = *layer.getItem(1);
    a.dataList.clear();
    b.dataList.clear();
    b.dataList.add("Bob");
    b.dataList.add("x");
    a.state = b.state = 3;
    TQVgobEntry editor(nullptr);
    editor.setBounds(0, 0, 300, 200);
    editor.setVisible(true);
    editor.setgob(&a);
    ASSERT_EQ(editor.fieldList().size(), 2u);
    EXPECT_EQ(a.getcol(0), "none");
    EXPECT_EQ(editor.fieldList()[0]->value(), "none");
    EXPECT_GT(editor.naturalHeight(), 4);
    editor.setga(&layer);
    // "none" against "Bob"; "" (a default of nothing) against "x".
    ASSERT_TRUE(editor.fieldList()[0]->edit);
    EXPECT_TRUE(editor.fieldList()[0]->edit->various());
    b.setcol(0, "none");
    b.dataList.set(1, "");
    editor.setga(&layer);
    EXPECT_FALSE(editor.fieldList()[0]->edit->various());
    EXPECT_FALSE(editor.fieldList()[1]->edit->various());
    b.dataList.set(1, "x");
    editor.setga(&layer);
    EXPECT_TRUE(editor.fieldList()[1]->edit->various());

    int changed = 0;
    editor.onChanged = [&](TObject*) { ++changed; };
    TentryField& kind = *editor.fieldList()[1];
    ASSERT_TRUE(kind.edit);
    plat::userFocus(*kind.edit);
    kind.edit->selectAll();
    plat::userTypes(*kind.edit, "y\r");
    EXPECT_EQ(a.getcol(1), "y");
    EXPECT_EQ(b.getcol(1), "y");
    EXPECT_EQ(layer.getItem(2)->getcol(1), "");
    EXPECT_EQ(changed, 1);
}

}  // namespace
