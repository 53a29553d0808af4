// The import and extract pages on a shown form: the drawing and data chosen through their
// buttons fill the link lists and the ticked field list, the buttons follow the ticks; the
// extract page ticks its default items and writes through saveAs.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "data_ui/p_draExtract.h"
#include "data_ui/p_draImportData.h"
#include "data_ui/tests/grid_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Drives both pages through their public controls on the fixture's form, without opening a file
// dialog or sending real clicks: file names are put into the buttons and handlers are called
// directly. The import page must get its drawing before its data file, because the data button
// stays disabled until then. The extract page takes its drawing on construction and writes the
// ticked items to a CSV file.
class DraPagesTest : public GridTest {
protected:
    // One point and one extra column are enough: the tests look at lists and headers, not at
    // geometry.
    std::string drawing() {
        TgobArray g;
        g.addColumn("ref", "", 1);
        g.getItem(g.add(1, Txyvalues{{0, 0}}))->setCaption("Wood");
        const std::string file = (root / "a.dra").string();
        TwriteDra w;
        EXPECT_TRUE(w.write(g, file));
        return file;
    }
    // Stands in for a finished file dialog. The name has to be set first, since the handler
    // receives only the button and must find the file there.
    static void choose(TopenFileButton& button, const std::string& file) {
        button.files.fname = file;
        button.onResult(&button);
    }
    // Each selected item adds 1 to the sum.
    static int ticked(TlistBox& list) {
        int n = 0;
        for (int i = 0; i < list.count(); ++i) n += list.selected(i);
        return n;
    }
};

TEST_F(DraPagesTest, TheImportPageFillsItsListsFromTheChosenFiles) {
    const std::string csv = (root / "owners.csv").string();
    // Three header fields account for the three data links and the three ticks expected below.
    writeFileBytes(csv, "name,owner,rooms\nWOOD,Forestry,4\n");
    TdraImportData page(form.get(), 27);
    page.setBounds(0, 0, 300, 500);
    EXPECT_FALSE(page.tableBox->visible());  // one table in a CSV file
    EXPECT_FALSE(page.dataBut->enabled());
    choose(*page.draBut, drawing());
    EXPECT_TRUE(page.dataBut->enabled());
    ASSERT_EQ(page.draLinkBox->count(), 3);  // caption, style number, "ref"
    EXPECT_EQ(page.draLinkBox->itemIndex(), 0);
    // The drawing alone does not enable the field list; its items come from the data file.
    EXPECT_FALSE(page.listBox->enabled());
    choose(*page.dataBut, csv);
    EXPECT_EQ(page.linkbox->count(), 3);
    EXPECT_EQ(page.linkbox->itemIndex(), 0);
    ASSERT_EQ(page.listBox->count(), 3);
    EXPECT_EQ(ticked(*page.listBox), 3);
    EXPECT_FALSE(page.allBut->enabled());
    EXPECT_TRUE(page.clearBut->enabled());
    page.clearBut->onClick(page.clearBut);
    EXPECT_EQ(ticked(*page.listBox), 0);
    EXPECT_TRUE(page.allBut->enabled());
    EXPECT_FALSE(page.clearBut->enabled());
    EXPECT_FALSE(page.state.canImport());
    // The box is checked before its handler runs, so the page reacts to the new state. In sequence
    // no keys are compared, so both link lists are disabled.
    page.seqBox->setchecked(true);
    page.seqBox->onClick(page.seqBox);
    EXPECT_FALSE(page.draLinkBox->getEnabled());
    EXPECT_FALSE(page.linkbox->getEnabled());
}

TEST_F(DraPagesTest, TheExtractPageTicksItsDefaultsAndSaves) {
    const std::string dra = drawing();
    TdraExtract page(form.get(), dra);
    page.setBounds(0, 0, 300, 350);
    ASSERT_EQ(page.listBox->count(), 9);  // eight fixed items without the id, then "ref"
    // Items 2 and 4 are the two left unticked at the start: 9 less 2 gives the 7 below, and
    // ticking all brings them in.
    EXPECT_FALSE(page.listBox->selected(2));
    EXPECT_FALSE(page.listBox->selected(4));
    EXPECT_EQ(ticked(*page.listBox), 7);
    EXPECT_TRUE(page.allBut->enabled());
    page.allBut->onClick(page.allBut);
    EXPECT_EQ(ticked(*page.listBox), 9);
    EXPECT_FALSE(page.allBut->enabled());
    const std::string out = (root / "a.csv").string();
    ASSERT_TRUE(page.saveAs(out));
    const std::string text = readFileBytes(out);
    // Only the header line is compared, cut at its carriage return. It has ten names for nine
    // ticked items, so list positions and CSV columns do not correspond one to one.
    EXPECT_EQ(text.substr(0, text.find('\r')),
              "Object type,Caption,Area in square metres,hectares,acres,length,x,y,Style number,ref");
}

}  // namespace
