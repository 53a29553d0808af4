// The multi-item label editor: the available items, OK's enabling, moving and removing
// items, the label option it writes (names holding "|" quoted) and reading it back.
#include "vector_tools/p_multiLabels.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "project/p_styleLink.h"

namespace {

class MultiLabelsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Runs after the base SetUp, which prepares what the tests share.
        startOs();
    }
    // Each entry pairs a text with an id. init takes the first and last entries to be "none" and
    // "multiple items" and drops them, so index 0 of the available items is "numeric ID".
    const std::vector<TcaptionSource> caller{{"none", 0},
                                             {"numeric ID", 2},
                                             {"internal data: f", 10000},
                                             {"external data: g", 20000},
                                             {"multiple items", 23}};
};

TEST_F(MultiLabelsTest, OkWaitsForAnItemAndTheOptionNamesEachKind) {
    TstyleLink link;
    TmultiLabelsState state;
    state.init(caller, &link);
    ASSERT_EQ(state.available.size(), 3u) << "the caller's first and last are not offered";
    EXPECT_FALSE(state.okEnabled());
    // Adding does not take an item off the available list, so the indexes stay the same and an
    // item can be added twice.
    for (int i = 0; i < 3; ++i) state.add(i);
    EXPECT_TRUE(state.okEnabled());
    // "internal data: f" is written as "data:f"; the other two keep their text. Bars separate the
    // items.
    EXPECT_EQ(state.labelOption(), "multiple:numeric ID|data:f|external data:g");
    state.apply(nullptr);
    EXPECT_EQ(link.labelOption, 23);
    ASSERT_EQ(link.labelFields.count(), 3);

    TmultiLabelsState again;
    // A fresh state has only the link and the caller's list to go by, so the ids show that the
    // option text was matched back to the right entries.
    again.init(caller, &link);
    EXPECT_EQ(again.selected, (std::vector<TcaptionSource>{{"numeric ID", 2}, {"internal data: f", 10000}, {"external data: g", 20000}}));
}

TEST_F(MultiLabelsTest, TheChosenItemMovesAndGoesAndTheButtonsFollowIt) {
    TmultiLabelsState state;
    state.init(caller, nullptr);
    state.add(0);
    state.add(1);
    state.add(0);
    EXPECT_EQ(state.chosen, 2);
    EXPECT_FALSE(state.downEnabled());
    state.up();
    EXPECT_EQ(state.chosen, 1);
    // The selection was ID, f, ID. Moving the last item up swaps it with f, which lands at index
    // 2.
    EXPECT_EQ(state.selected[2].id, 10000);
    state.choose(0);
    EXPECT_FALSE(state.upEnabled());
    state.remove();
    EXPECT_EQ(state.selected.size(), 2u);
    std::vector<TcaptionSource> names;
    // Without a link the choice is handed back through the vector.
    state.apply(&names);
    EXPECT_EQ(names, state.selected);
}

TEST_F(MultiLabelsTest, ANameHoldingABarOrALineBreakReadsBackWhole) {
    TstyleLink link;
    TmultiLabelsState state;
    state.init({{"none", 0}, {"internal data: a|b", 10000}, {"internal data: c\nd", 10001}, {"multiple items", 23}}, &link);
    state.add(0);
    state.add(1);
    state.apply(nullptr);
    ASSERT_EQ(link.labelFields.count(), 2);
    EXPECT_EQ(link.labelFields[0], "a|b");
    // The line break becomes a space, since a saved setting has to fit on one line; the bar in the
    // first name survives through quoting.
    EXPECT_EQ(link.labelFields[1], "c d");
    TStringList lines;
    link.saveToIni(lines);
    for (int i = 0; i < lines.count(); ++i) EXPECT_EQ(lines[i].find('\n'), std::string::npos) << lines[i];
}

}  // namespace
