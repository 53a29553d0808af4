// The layer data pages' state over a real layer of one drawing: choosing the same layer
// again, the link refresh's pace and its limit on rebuilding, the attribute table's edits
// reaching the objects by column with z and the id shown or not, Update writing the drawing or reporting and keeping the layer, and
// "Save as CSV" read back by Python's csv.
#include "data_ui/p_layDataState.h"
#include "data_ui/p_dataStr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sql_core.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Fixture for two kinds of test: some drive TlayDataState over layers attached to files that
// drawing() writes, the others hand an in-memory TgobArray to TdataStr or objects to saveLayerCsv.
// SetUp starts the OS layer and fixes the separators before a test body runs. Two globals, showZ
// and showQV3id, decide what a column number means, so they are put back after each test.
class LayDataTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // Pinned here so that number texts such as "2.5" and "2.5000" below do not depend on the
        // machine's own settings.
        setSeparators(u'.', u',');
    }
    void TearDown() override {
        // Both are globals that outlive the fixture; left on, they would shift the column numbers
        // in whichever test runs next.
        showZ = showQV3id = false;
        FoundationTest::TearDown();
    }
    // Writes a drawing of one closed 250 by 100 polygon, captioned "old", under the test's root
    // folder and returns its path. A failed write is recorded by EXPECT_TRUE, but the path is
    // still returned.
    std::string drawing(const std::string& name) {
        TgobArray g;
        g.addColumn("owner", "", 1);
        Tgob& o = *g.getItem(g.add(6, Txyvalues{{0, 0}, {0, 100}, {250, 100}, {250, 0}, {0, 0}}));
        o.setCaption("old");
        const std::string file = (root / name).string();
        TwriteDra w;
        EXPECT_TRUE(w.write(g, file));
        return file;
    }
};

TEST_F(LayDataTest, TheSameLayerAgainOnlySelectsAttributes) {
    Tlayer one, two;
    one.attachFile(drawing("a.dra"));
    two.attachFile(drawing("b.dra"));
    // With a second file attached this layer is no longer a single drawing, and setLay answers
    // recordOnly for it instead of bind.
    two.attachFile(drawing("c.dra"));
    TlayDataState state;
    EXPECT_EQ(state.setLay(&one), TlayShow::bind);
    EXPECT_EQ(state.pending(), &one);
    // Takes the layer as the page would when it loads its table. After that, setting the same
    // layer again must leave nothing pending, or the table would be loaded twice.
    EXPECT_EQ(state.takePending(), &one);
    EXPECT_EQ(state.setLay(&one), TlayShow::selectAttributes);
    EXPECT_EQ(state.pending(), nullptr);  // the table stays loaded
    EXPECT_EQ(state.setLay(&two), TlayShow::recordOnly);
    EXPECT_EQ(state.layer(), &two);
    EXPECT_EQ(state.setLay(nullptr), TlayShow::unbind);
    EXPECT_EQ(state.layer(), nullptr);
    EXPECT_EQ(state.pending(), nullptr);
}

// Times are passed in, so no real waiting is needed. A fresh state is due at once; after a refresh
// at 5000, 5999 is 999 later and too early, while 6000 is exactly 1000 later and due. The rebuild
// limit is just as sharp: 999 is rebuilt, 1000 is not.
TEST_F(LayDataTest, TheLinkIsReadAgainAtMostOnceASecondAndRebuildsSmallArraysOnly) {
    TlayDataState state;
    EXPECT_TRUE(state.linkRefreshDue(5000));
    state.linkRefreshed(5000);
    EXPECT_FALSE(state.linkRefreshDue(5999));
    EXPECT_TRUE(state.linkRefreshDue(6000));
    EXPECT_TRUE(TlayDataState::rebuildsColumns(999));
    EXPECT_FALSE(TlayDataState::rebuildsColumns(1000));
}

struct EditCase {
    bool z, id;  // the z and id columns shown
    // Columns 0 to 2 are object type, style number and caption; z and the id follow when shown,
    // then the array's own columns. So "owner" is column 3 with neither shown, 4 with one of them
    // and 5 with both.
    int col;
    const char* value;
    const char* expected;  // caption/style/id/z/owner after the edit
};

// Each case edits row 0 of a fresh one-object array and then compares five fields joined into one
// text, so a value landing in the wrong field fails the case as surely as one that is lost. The
// last case edits column 0, the object type, and expects no change.
TEST_F(LayDataTest, AnEditGoesToTheObjectsFieldByColumn) {
    const EditCase cases[] = {
        {false, false, 2, "new", "new/5/id7/0/x"},     {false, false, 1, "12", "old/12/id7/0/x"},
        {false, false, 3, "Smith", "old/5/id7/0/Smith"},
        {false, true, 3, "id9", "old/5/id9/0/x"},      {false, true, 4, "Smith", "old/5/id7/0/Smith"},
        {true, false, 3, "2.5", "old/5/id7/2.5/x"},    {true, false, 4, "Smith", "old/5/id7/0/Smith"},
        {true, true, 3, "2.5", "old/5/id7/2.5/x"},     {true, true, 4, "id9", "old/5/id9/0/x"},
        {true, true, 5, "Smith", "old/5/id7/0/Smith"}, {false, false, 0, "line", "old/5/id7/0/x"},
    };
    for (const EditCase& c : cases) {
        // Set before the data string is bound to the array, because the meaning of c.col depends
        // on both.
        showZ = c.z;
        showQV3id = c.id;
        TgobArray g;
        g.addColumn("owner", "", 1);
        Tgob& o = *g.getItem(g.add(1, Txyvalues{{0, 0}}));
        o.setCaption("old");
        o.styleNumber = 5;
        o.setId("id7");
        o.setcol(0, "x");
        TdataStr ds;
        ds.setGob(&g);
        ds.edit(c.col, 0, c.value);
        const std::string seen = o.caption() + "/" + std::to_string(o.styleNumber) + "/" + o.id() + "/" +
                                 Tos::DoubleToStringUK(o.z(), 2) + "/" + o.getcol(0);
        EXPECT_EQ(seen, c.expected) << "z " << c.z << ", id " << c.id << ", column " << c.col;
    }
}

TEST_F(LayDataTest, UpdateWritesTheDrawingAndAFailedWriteKeepsTheLayer) {
    const std::string file = drawing("a.dra");
    Tlayer layer;
    layer.attachFile(file);
    TlayDataState state;
    state.setLay(&layer);
    // Changes the drawing in memory; the file on disk still says "old" until update() writes it.
    layer.getitem(0)->dra->getItem(0)->setCaption("new");
    state.updateEnabled = true;
    ASSERT_TRUE(state.update());
    EXPECT_FALSE(state.updateEnabled);
    // Reading the file into a separate array proves the caption reached the disk, not just the
    // layer's own copy.
    TgobArray back;
    ASSERT_TRUE(readDra(back, file));
    EXPECT_EQ(back.getItem(0)->caption(), "new");

    // The folder "gone" is not created, so the write has nowhere to go and must fail. The state
    // has to report this, keep the layer with its unsaved "newer" caption, and leave Update
    // enabled for another try.
    layer.fileNames.front() = (root / "gone" / "a.dra").string();
    layer.getitem(0)->dra->getItem(0)->setCaption("newer");
    state.updateEnabled = true;
    TreportRecorder recorder;
    EXPECT_FALSE(state.update());
    EXPECT_FALSE(recorder.reports.empty());
    EXPECT_EQ(state.layer(), &layer);
    EXPECT_TRUE(state.updateEnabled);
    EXPECT_EQ(layer.getitem(0)->dra->getItem(0)->caption(), "newer");
}

// The polygon is 250 by 100, that is 25,000 square metres or 2.5 hectares, hence "2.5000". The
// line has no area and gives a plain "0". The null object still gets its row and serial number,
// with an empty type.
TEST_F(LayDataTest, SaveAsCsvNumbersFromOneWithHectaresToFourDecimals) {
    TgobArray g;
    Tgob* square = g.getItem(g.add(6, Txyvalues{{0, 0}, {0, 100}, {250, 100}, {250, 0}, {0, 0}}));
    Tgob* line = g.getItem(g.add(2, Txyvalues{{0, 0}, {3, 4}}));
    const std::string file = (root / "t.csv").string();
    // Three headings go in but five come out: the serial number and the area are added by
    // saveLayerCsv. The callback supplies just the cells after the object type, for rows counted
    // from 0.
    ASSERT_TRUE(saveLayerCsv(file, {"object type", "caption", "owner"}, {square, line, nullptr},
                             [](int row, std::vector<std::string>& cells) {
                                 // The comma inside "Smith, J" checks quoting: unquoted, the
                                 // reader would split it into two cells.
                                 cells = {"c" + std::to_string(row), row == 0 ? "Smith, J" : ""};
                             }));
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("csv"),
                                          {"-c", "import csv,sys\nprint(list(csv.reader(open(sys.argv[1], newline=''))))", file},
                                          output))
        << output;
    EXPECT_EQ(output,
              "[['serial', 'object type', 'area (Ha)', 'caption', 'owner'], ['1', 'polygon', '2.5000', 'c0', 'Smith, J'], "
              "['2', 'line', '0', 'c1', ''], ['3', '', '0', 'c2', '']]\n");
}

}  // namespace
