// The text-list pages: a list typed keeps the matching objects after a refresh, a text
// file of name=number lines renumbers by caption, and a style set's names written into a
// new column; a drawing without a style set refused with its message.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecTextListDlg.h"

namespace {

class VecTextListDlgTest : public VecPageTest {
protected:
    // Two of the three captions differ in case alone, so a list that matches in any case takes
    // exactly two objects. The first and third are numbered in the 20000s and the second in the
    // 10000s, which lets the renumbering test see two bands.
    std::string captioned() {
        TgobArray g;
        add(g, 1, {{0, 0}}, 20001, "Road");
        add(g, 2, {{0, 0}, {1, 1}}, 10001, "road");
        add(g, 1, {{1, 0}}, 20001, "lane");
        return drawing("captions.dra", g);
    }
};

TEST_F(VecTextListDlgTest, ATypedListKeepsItsObjectsAfterARefresh) {
    TvecText& page = shown(new TvecText(), captioned());
    EXPECT_TRUE(page.openBut2->enabled());
    page.memo->setText("ROAD");
    page.doClick(page.memo);
    EXPECT_TRUE(page.refreshBut->enabled());
    page.doClick(page.refreshBut);
    EXPECT_TRUE(page.saveBut->enabled());
    choose(*page.saveBut, path("kept.dra"));
    TgobArray back;
    read(back, path("kept.dra"));
    // Asserted, since the next line reads the second object. "Road" and "road" match the typed
    // ROAD and "lane" is dropped; the caption then comes back in its own lower case, not in the
    // list's capitals.
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(1)->caption(), "road");
    close(page);
}

TEST_F(VecTextListDlgTest, ANameNumberFileRenumbersByCaption) {
    TvecStyleNum& page = shown(new TvecStyleNum(), captioned());
    EXPECT_FALSE(page.refreshBut->visible());
    // The number replaces what follows the band: 20001 "Road" becomes 20005, 10001 "road" becomes
    // 10005 and 20001 "lane" becomes 20007.
    choose(*page.openBut2, file("numbers.txt", "ROAD=5\r\nlane=7\r\n"));
    EXPECT_NE(page.memo->text().find("lane=7"), std::string::npos);
    choose(*page.saveBut, path("numbered.dra"));
    TgobArray back;
    read(back, path("numbered.dra"));
    EXPECT_EQ(back.getItem(0)->styleNumber, 20005);
    EXPECT_EQ(back.getItem(1)->styleNumber, 10005);
    EXPECT_EQ(back.getItem(2)->styleNumber, 20007);
    close(page);
}

TEST_F(VecTextListDlgTest, StyleNamesGoIntoANewColumnAndADrawingWithoutASetIsRefused) {
    Tstylesetrec set;
    set.add(1)->a.add("name=Junction");
    ASSERT_TRUE(set.savetofile(path("names.QVstyles")));
    const std::string source = captioned();
    TvecStyleNames& page = shown(new TvecStyleNames(), source);
    EXPECT_FALSE(page.saveBut->enabled()) << "no style set yet";
    {
        // The recorder lives in its own block, so it counts the refusal's report and nothing from
        // the valid set chosen afterwards.
        TreportRecorder recorder;
        choose(*page.openBut2, source);
        EXPECT_EQ(recorder.reports.size(), 1u);
    }
    choose(*page.openBut2, path("names.QVstyles"));
    EXPECT_TRUE(page.saveBut->enabled());
    page.newEdit->settext("kind");
    page.doClick(page.newEdit);
    // Row 0 stands for a new column, and typing a name that no column has selects it.
    EXPECT_EQ(page.fieldBox->itemIndex(), 0);
    choose(*page.saveBut, path("named.dra"));
    TgobArray back;
    read(back, path("named.dra"));
    // The set's one style belongs to the first object's number, 20001. The second object, 10001,
    // has no style there, so its cell in the new column stays empty.
    EXPECT_EQ(back.getItem(0)->getdata("kind"), "Junction");
    EXPECT_EQ(back.getItem(1)->getdata("kind"), "");
    close(page);
}

}  // namespace
