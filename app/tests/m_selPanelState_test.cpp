// The selection panel's state: what it shows for one or several objects, its layout, and the
// edits applied to every selected object.
#include "app/m_selPanelState.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

class SelPanelStateTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
    }
    std::vector<Tgob*> make(int obType, const std::vector<std::string>& captions) {
        std::vector<Tgob*> selection;
        for (const std::string& caption : captions) {
            Tgob& g = *layer.getItem(layer.add(obType, Txyvalues{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
            g.setCaption(caption);
            selection.push_back(&g);
        }
        return selection;
    }
    TgobArray layer;
};

TEST_F(SelPanelStateTest, ThreePolygonsWithDifferentCaptionsShowACountAndTheVariousCaption) {
    TselState state;
    const auto three = make(6, {"a", "b", "c"});
    state.fill(three, false);
    EXPECT_EQ(TselState::caption(state.count, state.obType), "3 polygons");
    EXPECT_EQ(TselState::deleteCaption(state.count, state.obType), "Delete polygons");
    EXPECT_TRUE(state.captionVarious);
    EXPECT_FALSE(state.styleVarious);
    three[2]->styleNumber = 7;
    state.fill(three, false);
    EXPECT_TRUE(state.styleVarious) << "two styles: EDIT STYLE disabled";
    const auto one = make(1, {"p"});
    state.fill(one, false);
    EXPECT_EQ(TselState::caption(1, 1), "point");
    EXPECT_EQ(TselState::deleteCaption(1, 1), "Delete point");
    EXPECT_FALSE(state.captionVarious);
    EXPECT_EQ(state.captionText, "p");
}

TEST_F(SelPanelStateTest, ATypedCaptionReachesAllWhileUntouchedFieldsKeepEachValue) {
    TselState state;
    const auto points = make(1, {"a", "b", "c"});
    points[0]->setTextrotation(10);
    points[1]->setTextrotation(20);
    points[0]->setLabelJustify(2);
    state.fill(points, false);
    state.captionTouched = true;
    state.applyPending(points, "new", "", 0, state.rotation);
    for (const Tgob* g : points) EXPECT_EQ(g->caption(), "new");
    EXPECT_EQ(points[1]->textrotation(), 20) << "the rotation field was not touched";
    EXPECT_EQ(points[0]->labelJustify(), 2) << "nor the justification";
    state.fill(points, false);
    state.rotationTouched = true;
    state.applyPending(points, "", "", 0, "45.5");
    for (const Tgob* g : points) EXPECT_EQ(g->caption(), "new") << "the caption was not touched this time";
    for (const Tgob* g : points) EXPECT_EQ(g->textrotation(), 45.5);
    state.rotationTouched = false;
    state.rotationTouched = true;
    state.applyPending(points, "", "", 0, "abc");
    EXPECT_EQ(points[0]->textrotation(), 0) << "a number that does not read gives 0";
}

TEST_F(SelPanelStateTest, MultiLineCaptionsAreStoredWithBars) {
    EXPECT_EQ(TselState::storedCaption("one\ntwo\r\nthree\rfour"), "one|two|three|four");
    EXPECT_EQ(TselState::shownCaption("one|two"), "one\ntwo");
    TselState state;
    const auto point = make(1, {"x"});
    state.fill(point, true);
    EXPECT_TRUE(state.useMemo);
    state.captionTouched = state.justifyTouched = true;
    state.applyPending(point, "ignored", "first\nsecond", 2, "0");
    EXPECT_EQ(point[0]->caption(), "first|second");
    EXPECT_EQ(point[0]->labelJustify(), 2);
    const auto text = make(20, {"t"});
    state.fill(text, true);
    EXPECT_FALSE(state.useMemo) << "text objects keep the one-line caption";
}

TEST_F(SelPanelStateTest, AStyleChosenForANewObjectBecomesItsTypesDefault) {
    Tstylesetrec set;
    const std::string polygonDefault = set.polystyleID;
    struct Case {
        int obType;
        std::string Tstylesetrec::*key;
    } cases[] = {{1, &Tstylesetrec::pointstyleID}, {2, &Tstylesetrec::linestyleID},
                 {6, &Tstylesetrec::polystyleID}, {20, &Tstylesetrec::textstyleID}};
    for (const Case& c : cases) {
        const auto one = make(c.obType, {"x"});
        EXPECT_FALSE(TselState::applyStyle(one, 41, false, &set));
        EXPECT_EQ(one[0]->styleNumber, 41);
        EXPECT_NE(set.*c.key, "41") << "not new: the default stays";
        EXPECT_TRUE(TselState::applyStyle(one, 42, true, &set));
        EXPECT_EQ(set.*c.key, "42") << c.obType;
    }
}

TEST_F(SelPanelStateTest, LayoutEndsUnderTheStyleListWithShowMoreOff) {
    TselState state;
    const auto polygon = make(6, {"x"});
    state.fill(polygon, false);
    TselLayout l = state.layout(false, false, 0, 0);
    EXPECT_EQ(l.captionTop, 26);
    EXPECT_EQ(l.styleTop, 50);
    EXPECT_EQ(l.shortHeight(), 94);
    EXPECT_EQ(l.fullHeight, 122);
    EXPECT_EQ(l.rotationTop, -1);
    const auto point = make(1, {"x"});
    state.fill(point, true);
    l = state.layout(true, true, 0, 500);
    EXPECT_EQ(l.justifyTop, 90) << "the memo is 60 high";
    EXPECT_EQ(l.rotationTop, l.buttonsTop + 14);
    EXPECT_EQ(l.deleteTop, l.rotationTop);
    EXPECT_EQ(l.idTop, l.zTop + 24);
    EXPECT_EQ(l.fullHeight, l.dataY + TselState::maxAttributeHeight);
}

TEST_F(SelPanelStateTest, RotationFeedbackAndNumberFields) {
    EXPECT_EQ(TselState::rotationText(3.14159265358979 / 2, 10), "100");
    EXPECT_EQ(TselState::rotationText(0.01, 0), "0.6");
    EXPECT_EQ(TselState::decimals(2.345, 2), "2.35");
    EXPECT_EQ(TselState::decimals(-0.01, 1), "0");
    const auto two = make(6, {"a", "b"});
    TselState::applyZ(two, "12.5");
    EXPECT_EQ(two[1]->z(), 12.5);
    TselState::applyZ(two, "high");
    EXPECT_EQ(two[0]->z(), 0);
    TselState::applyId(two, "A7");
    EXPECT_EQ(two[1]->id(), "A7");
}

}  // namespace
