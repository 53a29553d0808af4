// The captions dialog's rules: the offered sources, "multiple items" captions and their
// lines, a column an object has no value in, and the label offsets of mode 1.
#include "vector_tools/p_vecCaptions.h"

#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Runs the caption rules directly on a layer in memory, without a page or a file.
class VecCaptionsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        for (int i = 0; i < 2; ++i) {
            const double x = 20.0 * i;
            // A closed 10 by 10 square; the second starts at x 20. Each has the area of 100 used
            // in the expected captions.
            Tgob& ob = *g.getItem(g.add(6, Txyvalues{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}));
            // Ids 7 and 8 differ from the positions 0 and 1, so a caption made from the position
            // by mistake would fail.
            ob.uid = static_cast<std::uint32_t>(7 + i);
        }
    }
    TgobArray g;
};

// Reduces the sources to their ids, in list order, so that a whole list can be compared at once.
std::vector<int> idsOf(const std::vector<TcaptionSource>& list) {
    std::vector<int> ids;
    for (const TcaptionSource& s : list) ids.push_back(s.id);
    return ids;
}

TEST_F(VecCaptionsTest, TheQuorvale3IdIsListedOnlyWithItsPreference) {
    const bool kept = showQV3id;
    showQV3id = false;
    // One column adds one source, numbered 10000 for column 0 and placed before "multiple items",
    // 23.
    g.addColumn("pop", "", 1);
    EXPECT_EQ(idsOf(TcaptionsRules::sources(&g, showQV3id)),
              (std::vector<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 16, 19, 10000, 23}));
    showQV3id = true;
    const std::vector<TcaptionSource> with = TcaptionsRules::sources(&g, showQV3id);
    // The extra entry goes in at row 11, after id 19, and pushes the column's entry on to row 12.
    EXPECT_EQ(with[11], (TcaptionSource{"Quorvale 3 object ID", 20}));
    EXPECT_EQ(with[12], (TcaptionSource{"internal data: pop", 10000}));
    // The thirteen ids listed above less the column's 10000 leave twelve, so a null layer is
    // accepted.
    EXPECT_EQ(idsOf(TcaptionsRules::sources(nullptr, false)).size(), 12u) << "no layer: the codes and multiple items";
    showQV3id = kept;
}

TEST_F(VecCaptionsTest, MultipleItemsJoinTheIdAndTheAreaAsTwoCentredLines) {
    const std::vector<TcaptionSource> items{{"numeric ID", 2}, {"area", 3}};
    // The false leaves the fixed text unused; the captions come from the items, joined by "|" in
    // the order given.
    TcaptionsRules::setCaptions(g, false, "", {"multiple items", kCaptionMultiple}, items);
    const std::string area = units->areaStrEx(100, TunitsRec().areaDecPlaces, TunitsRec().AreaUnits, true);
    EXPECT_EQ(g.getItem(0)->caption(), "7|" + area);
    EXPECT_EQ(g.getItem(1)->caption(), "8|" + area);
    EXPECT_EQ(TcaptionsRules::lines(g.getItem(0)->caption()), (std::vector<std::string>{"7", area}));
    // Centres lie one line height apart around the middle: for two lines of 14 about 100, 100 - 7
    // = 93 and 100 + 7 = 107. A single line stays on 100.
    EXPECT_EQ(TcaptionsRules::lineCentres(100, 14, 2), (std::vector<int>{93, 107}));
    EXPECT_EQ(TcaptionsRules::lineCentres(100, 14, 1), (std::vector<int>{100}));
}

TEST_F(VecCaptionsTest, AColumnBeyondAnObjectsValuesAndAnEmptyTextForAllGiveEmptyCaptions) {
    g.addColumn("a", "", 1);
    g.addColumn("b", "", 1);
    // Just column 0 gets a value, so object 0 has nothing stored for column "b".
    g.getItem(0)->setcol(0, "x");
    g.getItem(0)->setCaption("old");
    // Source 10001 is column 1. The old caption must be replaced by an empty one, not left as it
    // was.
    TcaptionsRules::setCaptions(g, false, "", {"internal data: b", 10001}, {});
    EXPECT_EQ(g.getItem(0)->caption(), "");
    TcaptionsRules::setCaptions(g, false, "", {"internal data: A", 10000}, {});
    EXPECT_EQ(g.getItem(0)->caption(), "x") << "the column is found without regard to case";
    // With the flag for all objects set, the empty text is itself the caption and clears "x"; the
    // source is not needed.
    TcaptionsRules::setCaptions(g, true, "", {}, {});
    EXPECT_EQ(g.getItem(0)->caption(), "");
}

TEST_F(VecCaptionsTest, OffsetsMoveEveryLabelAndNonNumbersCountZero) {
    TcaptionsRules::setOffsets(g, "10", "-5");
    for (int i = 0; i < g.getcount(); ++i) {
        EXPECT_EQ(g.getItem(i)->labelx(), 10);
        EXPECT_EQ(g.getItem(i)->labely(), -5);
    }
    // Text that is no number sets 0 and does not leave the label alone: the offsets 10 and -5 of
    // the first call are replaced, not added to.
    TcaptionsRules::setOffsets(g, "east", "");
    EXPECT_EQ(g.getItem(0)->labelx(), 0);
    EXPECT_EQ(g.getItem(0)->labely(), 0);
}

}  // namespace
