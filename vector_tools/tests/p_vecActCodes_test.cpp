// The utility codes: which dialog each opens with what, the number of a code without one,
// and the three file actions on drawings.
#include <gtest/gtest.h>

#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_index.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

// Checks what the dispatcher's display does with a code: hand over to a registered dialog, report
// the bare number, or run one of three actions on a drawing. The dialog tests register openers
// that record dialog, caption and argument; the file tests supply the chosen path and count the
// done signals, then read the files again to see the effect. The registry is shared between tests,
// so what set-up registers, tear-down withdraws.
struct Opened {
    std::string dialog, caption;
    int argument = -1;
};

class VecActCodesTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        for (const char* dialog : {"TvecOneStyle", "TvecCaptions", "TvecNodes", "TvecStyleNum", "TvecStyleNames"})
            registerVecDialog(dialog, [this, dialog](int argument, const std::string& caption) {
                opened.push_back({dialog, caption, argument});
            });
    }
    void TearDown() override {
        // The names must match those of the set-up; one left out would keep an opener that writes
        // to a destroyed fixture.
        for (const char* dialog : {"TvecOneStyle", "TvecCaptions", "TvecNodes", "TvecStyleNum", "TvecStyleNames"})
            registerVecDialog(dialog, nullptr);
        VecActTest::TearDown();
    }
    std::vector<Opened> opened;
};

TEST_F(VecActCodesTest, CodesOpenTheirDialogsWithTheirArguments) {
    struct Case {
        int code;
        const char* dialog;
        int argument;
        const char* caption;
    };
    // The argument is not simply the code: 241 and 242 share a dialog and differ by 1 and 0, while
    // 3006 passes its own number on.
    const Case cases[] = {
        {87, "TvecOneStyle", 0, "Set objects to one style"},
        {241, "TvecCaptions", 1, "Modify captions"},
        {242, "TvecCaptions", 0, "Modify captions"},
        {3006, "TvecNodes", 3006, ""},
        {3008, "TvecStyleNum", 0, ""},
        {3009, "TvecStyleNames", 0, ""},
    };
    for (const Case& c : cases) {
        freeVecAct();  // the style utilities make no dispatcher first
        opened.clear();
        vecActor().display(c.code);
        ASSERT_EQ(opened.size(), 1u) << c.code;
        EXPECT_EQ(opened[0].dialog, c.dialog) << c.code;
        EXPECT_EQ(opened[0].argument, c.argument) << c.code;
        EXPECT_EQ(opened[0].caption, c.caption) << c.code;
    }
}

TEST_F(VecActCodesTest, ACodeWithoutDialogShowsItsNumberOnly) {
    for (int code : {81, 106, 4242, 86}) {
        // A new recorder for each code, so the count of one report holds for that code alone.
        TreportRecorder recorder;
        vecActor().display(code);
        ASSERT_EQ(recorder.reports.size(), 1u) << code;
        EXPECT_EQ(recorder.reports[0].text, std::to_string(code));
    }
    EXPECT_TRUE(opened.empty());
}

class VecActFileActionsTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        TvecAct& act = vecActor();
        // Reads chosen at the time of the call, so a test can change the file between two
        // commands; an empty name stands for a cancelled choice.
        act.pickDrawing = [this] { return chosen; };
        act.showDone = [this] { ++dones; };
    }
    std::string chosen;
    int dones = 0;
};

TEST_F(VecActFileActionsTest, MakesTheIndexAndLeavesANewerOneAlone) {
    TgobArray g;
    add(g, 1, {{1, 1}});
    chosen = drawing("a.dra", g);
    vecActor().display(201);
    const std::string index = TdraIndex::indexName(chosen);
    ASSERT_TRUE(os->FileExists(index));
    EXPECT_EQ(dones, 1);
    // The text is no real index, so a rebuild would be seen by its loss.
    writeFileBytes(index, "newer");  // newer than the drawing
    vecActor().display(201);
    EXPECT_EQ(readFileBytes(index), "newer");
    chosen.clear();  // no choice: nothing
    vecActor().display(201);
    // The run that kept the newer index still signalled done and made this 2; the cancelled choice
    // added nothing.
    EXPECT_EQ(dones, 2);
    chosen = path("text.dra");  // no drawing: no index, and no "DONE"
    writeFileBytes(chosen, "not a drawing");
    TreportRecorder recorder;
    vecActor().display(201);
    EXPECT_FALSE(os->FileExists(TdraIndex::indexName(chosen)));
    EXPECT_EQ(dones, 2);
}

TEST_F(VecActFileActionsTest, TogglesTheReadOnlyMarkTwice) {
    TgobArray g;
    add(g, 1, {{1, 1}});
    chosen = drawing("a.dra", g);
    TreportRecorder recorder;
    vecActor().display(233);
    TreadDra first;
    first.read(first, chosen);
    EXPECT_TRUE(first.readOnly);
    vecActor().display(233);
    // A second reader, so the flag comes from the file and not from the state of the first.
    TreadDra second;
    second.read(second, chosen);
    EXPECT_FALSE(second.readOnly);
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].text, "The file is now marked as read-only");
    EXPECT_EQ(recorder.reports[1].text, "The file is no longer marked as read-only");
}

TEST_F(VecActFileActionsTest, ResetsLabelsAndLeavesAnEmptyDrawingAlone) {
    TgobArray g;
    // One object is moved in x and the other in y, so resetting a single axis would not pass.
    add(g, 1, {{1, 1}}).setLabelx(5);
    add(g, 6, {{0, 0}, {0, 4}, {4, 4}, {0, 0}}).setLabely(-3);
    chosen = drawing("a.dra", g);
    vecActor().display(240);
    TgobArray back;
    ASSERT_TRUE(readDra(back, chosen));
    for (int i = 0; i < back.getcount(); ++i) {
        EXPECT_EQ(back.getItem(i)->labelx(), 0) << i;
        EXPECT_EQ(back.getItem(i)->labely(), 0) << i;
    }
    EXPECT_EQ(dones, 1);
    TgobArray none;
    chosen = drawing("empty.dra", none);
    // There is no object to look at in an empty drawing, so its bytes are compared, and the done
    // count must stay at 1.
    const std::string before = readFileBytes(chosen);
    vecActor().display(240);
    EXPECT_EQ(readFileBytes(chosen), before);
    EXPECT_EQ(dones, 1);
}

}  // namespace
