// The range band editor: labels, dividing and deleting bands, typed tops and minimums and
// Return, fitting to a new extent; the band bar's snap, hits, drags and clicks; the range
// list's commands and the range legend page's settings.
#include "style_ui/p_rangeBands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/testing/report_recorder.h"
#include "style/i_colour_range.h"
#include "style_ui/p_rangeBar.h"
#include "style_ui/p_rangeLegend.h"
#include "style_ui/p_rangeList.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Exercises the range band editor and the three parts around it without any window. TrangeBands
// edits a TcolourRange in place and writes the outcome into the style record; TrangeBar turns
// pointer moves and timer ticks into edits made through it. TrangeListState owns a range and an
// editor of its own, bound to the chosen record, and TrangeLegendState writes the legend settings
// into the same kind of record. Tests therefore look twice: at the working range, and at the range
// parsed back from the record.
struct Tband {
    double min;
    int mode;
};

class RangeBandsTest : public StyleUiTest {
protected:
    // The record is a range, kind 14, added to an otherwise empty set that has to outlive it.
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf("[styles]\n");
        rec = set->add(14);
    }
    // A colour range of the bands under the top, shown in the editor.
    void make(const std::vector<Tband>& list, double top) {
        // Emptied first, so a test can call make again with other bands.
        range.bands.clear();
        for (const Tband& b : list) {
            Tbandrec band;
            band.min = b.min;
            band.mode = b.mode;
            range.bands.push_back(band);
        }
        range.topvalue = top;
        // Binds last, when the bands and the top are complete.
        ed.setRange(&range, rec);
    }
    // Reads the working range, not the record; stored() is the counterpart for the record.
    std::vector<double> mins() const {
        std::vector<double> out;
        for (const Tbandrec& b : range.bands) out.push_back(b.min);
        return out;
    }
    // The range as the record holds it.
    TcolourRange stored() const {
        TcolourRange back;
        back.setdef(rec->a.text());
        return back;
    }

    std::unique_ptr<Tstylesetrec> set;
    Tstylerec* rec = nullptr;
    TcolourRange range;
    // Holds a pointer to range, which is declared before it and so is destroyed after it.
    TrangeBands ed;
};

TEST_F(RangeBandsTest, BandsAreLabelledByLetterThenRound) {
    // The letter is the index modulo 26 and the number is the index divided by 26, left out when
    // 0. Index 51 gives 25 and 1, so "Z1"; 52 gives 0 and 2, so "A2".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "A"}, {1, "B"}, {25, "Z"}, {26, "A1"}, {27, "B1"}, {51, "Z1"}, {52, "A2"}};
    for (const auto& [index, label] : cases) EXPECT_EQ(TrangeBands::bandLabel(index), label) << index;
    make({{0, 0}, {10, 0}}, 20);
    EXPECT_EQ(ed.bandItems(), (std::vector<std::string>{"Band A", "Band B"}));
}

TEST_F(RangeBandsTest, DividingBandBInsertsItsLowerHalfAndOldBBecomesC) {
    make({{0, 0}, {10, 0}, {20, 0}}, 30);
    ed.select(1);
    ed.divide();
    // Band B ran from 10 to 20 and is cut at 15. The lower half keeps index 1 and the selection,
    // and the upper half moves to index 2 as band C.
    EXPECT_EQ(mins(), (std::vector<double>{0, 10, 15, 20}));
    EXPECT_EQ(ed.selected(), 1);
    EXPECT_EQ(ed.bandItems().size(), 4u);
    EXPECT_EQ(ed.bandItems().back(), "Band D");
    EXPECT_EQ(stored().getcount(), 4);
    EXPECT_EQ(stored().getItem(2).min, 15);
    EXPECT_EQ(ed.controls().addCaption, "Divide Band B");
}

TEST_F(RangeBandsTest, ABandWhoseMiddleIsNoNumberStaysWhole) {
    // The two limits add up to 2.7e308, more than a double can hold, so their middle comes out
    // infinite. The band is left whole so that no infinite minimum gets into the range.
    make({{1e308, 0}}, 1.7e308);
    ed.divide();
    EXPECT_EQ(range.getcount(), 1);
    EXPECT_TRUE(std::isfinite(range.getItem(0).min));
}

TEST_F(RangeBandsTest, DeletingTheLastBandSelectsTheNewLast) {
    make({{0, 0}, {10, 0}, {20, 0}}, 30);
    ed.select(2);
    ed.deleteSelected();
    EXPECT_EQ(mins(), (std::vector<double>{0, 10}));
    EXPECT_EQ(ed.selected(), 1);
    ed.clearAll();
    // Clearing leaves one band, as a range is not allowed to run empty.
    EXPECT_EQ(range.getcount(), 1);
    EXPECT_EQ(ed.selected(), 0);
}

TEST_F(RangeBandsTest, OneBandCannotBeDeletedAndAMinimumNearTheTopLiftsIt) {
    make({{0, 0}}, 100);
    EXPECT_FALSE(ed.controls().del);
    EXPECT_FALSE(ed.controls().clear);
    ed.deleteSelected();
    EXPECT_EQ(range.getcount(), 1);
    EXPECT_EQ(range.snap, 1);
    // While typing, 99.6 passes because it is below the top. Return then rounds it to the snap of
    // 1, giving 100, which is the top itself, so the top is lifted one snap to 101.
    EXPECT_TRUE(ed.typeMin("99.6"));
    const TbandEdits edits = ed.returnMin("99.6");
    EXPECT_EQ(range.getItem(0).min, 100);
    EXPECT_EQ(range.topvalue, 101);
    EXPECT_EQ(edits.top, "101");
    EXPECT_EQ(stored().topvalue, 101);
}

TEST_F(RangeBandsTest, ATopNotAboveTheLastMinimumPlusSnapTurnsPink) {
    make({{0, 0}, {50, 0}}, 100);
    // The last minimum is 50 and the snap 1, so a top must be above 51: 51 itself is still pink
    // and 52 is taken. Text that is no finite number is ignored, not marked.
    const std::vector<std::pair<std::string, TtopTyped>> cases = {
        {"abc", TtopTyped::ignored}, {"50.4", TtopTyped::pink}, {"51", TtopTyped::pink},
        {"nan", TtopTyped::ignored}, {"inf", TtopTyped::ignored}, {"52", TtopTyped::applied}};
    for (const auto& [text, result] : cases) EXPECT_EQ(ed.typeTop(text), result) << text;
    EXPECT_EQ(range.topvalue, 52);
    EXPECT_EQ(stored().topvalue, 52);
}

TEST_F(RangeBandsTest, ReturnBelowBandAPlusSnapBeepsAndRestores) {
    make({{0, 0}, {50, 0}}, 100);
    TreportRecorder recorder;
    // The lowest minimum is 0, so 0.2 is short of 0 plus the snap of 1. The old top comes back as
    // text for the edit box.
    const TbandEdits edits = ed.returnTop("0.2");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
    EXPECT_EQ(edits.top, "100");
    EXPECT_EQ(range.topvalue, 100);
    EXPECT_EQ(ed.returnTop("x").top, "100");
}

TEST_F(RangeBandsTest, ReturnOnALowerTopSqueezesTheBands) {
    make({{0, 0}, {50, 0}, {75, 0}}, 100);
    ed.select(1);
    const TbandEdits edits = ed.returnTop("40");
    // The new top lies below bands B and C, so the bands shrink with it by 40 / 100: 50 becomes 20
    // and 75 becomes 30. The edit of the selected band B has to show the 20.
    EXPECT_EQ(mins(), (std::vector<double>{0, 20, 30}));
    EXPECT_EQ(range.topvalue, 40);
    EXPECT_EQ(edits.min, "20");
    EXPECT_EQ(stored().topvalue, 40);
}

TEST_F(RangeBandsTest, ReturnOnAMinimumPullsAndPushesItsNeighbours) {
    make({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 100);
    ed.select(2);
    EXPECT_FALSE(ed.typeMin("1"));  // below band B: left to Return
    ed.returnMin("1");
    // Band C lands on 1, so B is pulled down to 0 and A to -1 to stay a step apart. Band D at 30
    // is not in the way and keeps its place.
    EXPECT_EQ(mins(), (std::vector<double>{-1, 0, 1, 30}));
    make({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 40);
    ed.select(1);
    // The other direction: B at 39 pushes C to 40 and D to 41, which in turn lifts the top from 40
    // to 42.
    EXPECT_EQ(ed.returnMin("39").top, "42");
    EXPECT_EQ(range.topvalue, 42);
    const std::vector<double> pushed = mins();
    const std::vector<double> want = {0, 39, 40, 41};
    // Compared with a tolerance because the pushed minimums may carry rounding errors.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pushed[i], want[i], 1e-9) << i;
}

TEST_F(RangeBandsTest, ImposeRangeKeepsSeaLevelAndScalesEachSide) {
    const std::vector<Tband> sea = {{-100, 0}, {-60, 0}, {-20, 1}, {0, 2}, {100, 2}};
    make(sea, 200);
    ASSERT_TRUE(ed.imposeRange(-5, 500));
    // The two sides of 0 are scaled apart. Above it, 200 stretches to 500, so 100 becomes 250.
    // Below it, the limit of -5 is not used as given: the lowest minimum becomes -50, which halves
    // -60 to -30 and -20 to -10.
    EXPECT_EQ(mins(), (std::vector<double>{-50, -30, -10, 0, 250}));
    EXPECT_EQ(range.topvalue, 500);
    EXPECT_EQ(stored().topvalue, 500);
    make(sea, 200);
    ASSERT_TRUE(ed.imposeRange(-20, 500));
    // Here the lower limit is taken as given: -100 becomes -20, a factor of 0.2, so -60 becomes
    // -12 and -20 becomes -4.
    EXPECT_EQ(mins(), (std::vector<double>{-20, -12, -4, 0, 250}));
    make({{0, 0}, {50, 0}}, 100);
    ASSERT_TRUE(ed.imposeRange(10, 20));
    // No sea level among these bands, so the whole range maps in one piece: 50 was half way from 0
    // to 100, and 15 is half way from 10 to 20.
    EXPECT_EQ(mins(), (std::vector<double>{10, 15}));
    EXPECT_EQ(range.topvalue, 20);
}

TEST_F(RangeBandsTest, ImposeRangeLeavesASideOfNoSpanAsItIs) {
    // The part below sea level runs from 0 to 0. Scaling by that span would divide by zero, so it
    // stays put while the upper side still stretches, 10 of 20 becoming 250 of 500.
    make({{0, 1}, {0, 2}, {10, 2}}, 20);
    ASSERT_TRUE(ed.imposeRange(-5, 500));
    EXPECT_EQ(mins(), (std::vector<double>{0, 0, 250}));
    const std::string def = rec->a.text();
    // The record's text is searched as well, since a bad number written there would come back at
    // the next load.
    EXPECT_EQ(def.find("nan"), std::string::npos);
    EXPECT_EQ(def.find("inf"), std::string::npos);
}

TEST_F(RangeBandsTest, ImposeRangeRefusesEqualAndEndlessLimits) {
    make({{0, 0}, {50, 0}}, 100);
    TreportRecorder recorder;
    EXPECT_FALSE(ed.imposeRange(5, 5));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_EQ(recorder.reports[0].text, "This field cannot be used - the maximum value is the same as the minimum");
    // Limits that are not finite are refused too, and the checks below show that no refusal
    // touched the bands or the top.
    EXPECT_FALSE(ed.imposeRange(NAN, 5));
    EXPECT_FALSE(ed.imposeRange(0, INFINITY));
    EXPECT_EQ(mins(), (std::vector<double>{0, 50}));
    EXPECT_EQ(range.topvalue, 100);
}

TEST_F(RangeBandsTest, ARenameWritesOnlyTheNameLine) {
    make({{0, 0}}, 100);
    // Puts a record of two lines in place by hand. Had the rename written the whole range, there
    // would be more than two afterwards.
    rec->a.setText("type=range\nname=Old");
    std::string told;
    ed.onNameChanged = [&](const std::string& name) { told = name; };
    ed.setName("Heights");
    ASSERT_EQ(rec->a.count(), 2);
    EXPECT_EQ(rec->a[0], "type=range");
    EXPECT_EQ(rec->a[1], "name=Heights");
    EXPECT_EQ(told, "Heights");
}

TEST_F(RangeBandsTest, ControlsFollowTheRangeKind) {
    make({{0, 0}, {10, 1}, {20, 0}}, 30);
    ed.select(0);
    EXPECT_TRUE(ed.controls().bandType);
    EXPECT_FALSE(ed.controls().maxColour);
    ed.select(1);
    EXPECT_TRUE(ed.controls().maxColour);
    // Set straight on the range without binding again: controls() works its answer out from the
    // range whenever it is asked.
    range.fType = "point";
    EXPECT_TRUE(ed.controls().sizes);
    EXPECT_EQ(ed.controls().styleType, 1);
    EXPECT_TRUE(ed.setMinSize("2.5"));
    // A size of 0 is refused, and the 2.5 typed before it stays.
    EXPECT_FALSE(ed.setMinSize("0"));
    EXPECT_EQ(range.getItem(1).minsize, 2.5);
    range.asStrings = true;
    EXPECT_FALSE(ed.controls().values);
    EXPECT_EQ(ed.controls().addCaption, "Insert new band");
    EXPECT_EQ(ed.controls().minColourCaption, "Colour");
}

// --- the bar ---

TEST_F(RangeBandsTest, SnapFollowsTheSpan) {
    // In these rows the snap is a power of ten between a 200th and a 100th of the span: 20 gives
    // 0.1 and 1.5 gives 0.01.
    const std::vector<std::pair<double, double>> cases = {{100, 1}, {20, 0.1}, {1.5, 0.01}, {0.2, 0.001},
                                                          {0.02, 0.0001}};
    make({{0, 0}}, 100);
    for (const auto& [span, snap] : cases) {
        ed.calculateSnap(span, 0);
        EXPECT_DOUBLE_EQ(range.snap, snap) << span;
    }
}

// Adds a laid-out bar to the editor fixture. The editor belongs to the base class, so it exists
// before the bar takes its reference.
class RangeBarTest : public RangeBandsTest {
protected:
    void SetUp() override {
        RangeBandsTest::SetUp();
        // The bands have to be in place before layout, which works out the pixel rows the tests
        // read from getItem(i).y.
        make({{0, 0}, {50, 0}}, 100);
        bar.layout(700, 500);
        // The middle column of the bar, away from its sides, where an edge is not hit.
        x = (bar.box().left + bar.box().right) / 2;
    }
    TrangeBar bar{ed};
    int x = 0;
};

TEST_F(RangeBarTest, EdgesAreHitNearTheirRows) {
    ASSERT_TRUE(bar.hasBar());
    const plat::Rect box = bar.box();
    EXPECT_EQ(range.getItem(0).y, box.bottom);
    // Band B at 50 of 100 sits half way up; a pixel is allowed for a bar of odd height.
    EXPECT_NEAR(range.getItem(1).y, (box.top + box.bottom) / 2.0, 1);
    // Two rows off the edge still counts as a hit.
    bar.move(x, range.getItem(1).y + 2);
    EXPECT_EQ(bar.hit(), 1);
    bar.move(x, box.top - 2);
    EXPECT_EQ(bar.hit(), TrangeBar::topEdge);
    bar.move(x, (box.top + range.getItem(1).y) / 2);
    EXPECT_EQ(bar.hit(), TrangeBar::none);
    // The row is right, but the left side of the box is too far out to take hold of the edge.
    bar.move(box.left, range.getItem(1).y);
    EXPECT_EQ(bar.hit(), TrangeBar::none);
}

TEST_F(RangeBarTest, HoldingThePointerAboveTheBarRaisesTheTopEveryStep) {
    const plat::Rect box = bar.box();
    bar.move(x, box.top);
    // down() has no position of its own: it takes hold of what the latest move hit, so a move must
    // come first.
    ASSERT_TRUE(bar.down());
    bar.move(x, box.top - 5);
    EXPECT_EQ(bar.tag(), 5);
    EXPECT_TRUE(bar.timerOn());
    // The pointer is 5 rows above the bar, and a tick adds that 5 to the top: 100, 105, 110.
    EXPECT_EQ(bar.tick().top, "105");
    EXPECT_EQ(bar.tick().top, "110");
    const double atMove = bar.dy();
    // dy() is the value worked out at the move, from the 100 before any tick. Releasing at the
    // same spot applies this value and not the 110 reached by holding.
    EXPECT_EQ(atMove, std::round(100 + 5 * bar.mp()));
    bar.up(x, box.top - 5);
    EXPECT_FALSE(bar.dragging());
    EXPECT_EQ(range.topvalue, atMove);
    EXPECT_EQ(stored().topvalue, atMove);
}

TEST_F(RangeBarTest, AnEdgeDragStaysClearOfItsNeighbours) {
    const plat::Rect box = bar.box();
    bar.move(x, range.getItem(1).y);
    ASSERT_TRUE(bar.down());
    EXPECT_EQ(ed.selected(), 1);
    // The drag is kept 3 rows clear of the top and of band A's edge, so bands cannot cross or
    // close up.
    EXPECT_EQ(bar.confine().top, box.top + 3);
    EXPECT_EQ(bar.confine().bottom, range.getItem(0).y - 3);
    bar.move(x, box.top - 40);
    EXPECT_EQ(bar.dragy(), box.top + 3);
    // An inner edge pulled past the bar is just held at its limit. The tag of 0 means there is no
    // distance to step by, unlike for the top.
    EXPECT_EQ(bar.tag(), 0);
    bar.move(x, box.bottom + 40);
    EXPECT_EQ(bar.dragy(), range.getItem(0).y - 3);
    // The row given here is 0, far above the bar, yet the minimum ends between 0 and 50. The edge
    // is dropped where the last move held it, not at the release position.
    const TbandEdits edits = bar.up(x, 0);
    EXPECT_LT(range.getItem(1).min, 50);
    EXPECT_GT(range.getItem(1).min, 0);
    EXPECT_EQ(edits.min, TrangeBands::plainValue(range.getItem(1).min));
    EXPECT_EQ(stored().getItem(1).min, range.getItem(1).min);
}

TEST_F(RangeBarTest, HoldingBandABelowTheBarLowersItsMinimum) {
    const plat::Rect box = bar.box();
    bar.move(x, box.bottom);
    ASSERT_EQ(bar.hit(), 0);
    ASSERT_TRUE(bar.down());
    bar.move(x, box.bottom + 4);
    // Below the bar the tag is negative, so a tick takes 4 off the minimum of band A: 0, -4, -8.
    EXPECT_EQ(bar.tag(), -4);
    bar.tick();
    EXPECT_EQ(range.getmin(), -4);
    bar.tick();
    EXPECT_EQ(range.getmin(), -8);
}

TEST_F(RangeBarTest, AClickSelectsTheBandUnderIt) {
    const plat::Rect box = bar.box();
    // A release without a down before it counts as a click. A click below the bar goes to the
    // lowest band.
    bar.up(x, box.bottom + 10);
    EXPECT_EQ(ed.selected(), 0);
    bar.up(x, box.top + 2);
    EXPECT_EQ(ed.selected(), 1);
    // Band B starts at this edge and runs upward, so 5 rows further down is band A.
    bar.up(x, range.getItem(1).y + 5);
    EXPECT_EQ(ed.selected(), 0);
}

TEST_F(RangeBarTest, ManyBandsLabelOnlyTheSelected) {
    // Two bands and 18 divisions make 20, where the labels get thinned out; deleting one brings
    // back the label on all 19.
    for (int i = 0; i < 18; ++i) ed.divide();
    ASSERT_EQ(range.getcount(), 20);
    ed.select(7);
    for (int i = 0; i < range.getcount(); ++i) EXPECT_EQ(bar.labelled(i), i == 7) << i;
    ed.deleteSelected();
    for (int i = 0; i < range.getcount(); ++i) EXPECT_TRUE(bar.labelled(i)) << i;
}

TEST_F(RangeBarTest, AStringRangeHasNoBar) {
    range.asStrings = true;
    // The kind of range was changed after the first layout, so the bar has to be laid out again to
    // notice.
    bar.layout(700, 500);
    EXPECT_FALSE(bar.hasBar());
    bar.move(x, bar.box().top);
    EXPECT_FALSE(bar.down());
}

// --- the list ---

class RangeListTest : public StyleUiTest {
protected:
    // The callbacks are attached before the set. That set holds a polygon style, which must not
    // show up among the ranges.
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf("[styles]\n1.type=polygon\n1.name=Woods\n");
        list.onChanged = [this](TObject*) { ++changes; };
        list.onOpenEdit = [this] { ++opened; };
        list.setSsr(set.get());
    }
    std::unique_ptr<Tstylesetrec> set;
    TrangeListState list;
    int changes = 0, opened = 0;
};

TEST_F(RangeListTest, NoRangesLeaveTheCommandsOff) {
    const TrangeListCommands c = list.commands();
    EXPECT_TRUE(list.rows().empty());
    EXPECT_FALSE(c.del || c.copy || c.editTab || c.legendTab);
    // "Edit" is the caption for lack of a fresh range; newRange turns it into "New", and deleting
    // puts "Edit" back.
    EXPECT_EQ(c.editCaption, "Edit");
}

TEST_F(RangeListTest, NewRangeTakesTheNextNumberWithOneBandNamedNew) {
    list.newRange();
    list.newRange();
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[0].number, "50001");
    EXPECT_EQ(list.rows()[1].number, "50002");
    EXPECT_EQ(list.chosen(), 1);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(list.range.getcount(), 1);
    EXPECT_EQ(list.commands().editCaption, "New");
    EXPECT_EQ(Tos::ReadS(&list.rows()[1].rec->a, "name", ""), "New");
    EXPECT_EQ(list.rows()[1].rec->obType, 14);
    // The editor works on the list's own range object, so edits and the shown range cannot drift
    // apart.
    EXPECT_EQ(list.editor.range(), &list.range);
    EXPECT_TRUE(list.commands().del);
}

TEST_F(RangeListTest, ACopyFollowsTheCopiedRangeUnderTheSameName) {
    list.newRange();
    list.editor.setName("Heights");
    // A second range, 50002, follows the one to be copied, so the copy's place can be told from
    // the end of the list.
    list.newRange();
    list.choose(0);
    list.copyRange();
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.chosen(), 1);
    // The copy takes the next free number, 50003, but is put right behind its source, so the
    // numbers run 50001, 50003, 50002.
    EXPECT_EQ(list.rows()[1].number, "50003");
    EXPECT_EQ(list.range.name, "Heights");
    EXPECT_EQ(set->list[1], "50001");
    EXPECT_EQ(set->list[2], "50003");
    EXPECT_EQ(nameAt(*set, 2), "Heights");
}

TEST_F(RangeListTest, DeletingClearsTheEditorAndARefillKeepsTheChoice) {
    list.newRange();
    list.newRange();
    // The same set given again refills the rows; the second one is still chosen afterwards.
    list.setSsr(set.get());
    EXPECT_EQ(list.chosen(), 1);
    list.deleteRange();
    EXPECT_EQ(list.chosen(), -1);
    EXPECT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(set->list.indexOf("50002"), -1);
    EXPECT_EQ(list.commands().editCaption, "Edit");
    // The editor is unbound along with the deletion, so later edits cannot reach the record that
    // has gone.
    EXPECT_EQ(list.editor.range(), nullptr);
}

// --- the legend page ---

TEST_F(RangeBandsTest, LegendSizesBelowTheirFloorsAreIgnored) {
    make({{0, 0}}, 100);
    TrangeLegendState leg;
    leg.setRange(&range, rec);
    // The rows build on one another: the width stays at its starting 80 through three refusals
    // until 12 is taken. 10 itself is refused, so a width has to be above it.
    const std::vector<std::tuple<std::string, bool, double>> widths = {
        {"8", false, 80}, {"10", false, 80}, {"x", false, 80}, {"12", true, 12}};
    for (const auto& [text, taken, width] : widths) {
        EXPECT_EQ(leg.setWidth(text), taken) << text;
        EXPECT_EQ(range.legWidth, width) << text;
    }
    EXPECT_FALSE(leg.setMargin("0"));
    EXPECT_TRUE(leg.setMargin("0.5"));
    EXPECT_EQ(stored().legWidth, 12);
    EXPECT_EQ(stored().legMargin, 0.5);
}

TEST_F(RangeBandsTest, TerrainTakesTheUserUnitsAway) {
    make({{0, 0}}, 100);
    TrangeLegendState leg;
    leg.setRange(&range, rec);
    // The font can be set once there is a title to draw in it.
    EXPECT_FALSE(leg.titleFontEnabled());
    leg.setTitle("Height");
    EXPECT_TRUE(leg.titleFontEnabled());
    EXPECT_TRUE(leg.userUnitsEnabled());
    leg.setTerrain(true);
    EXPECT_FALSE(leg.userUnitsEnabled());
    EXPECT_TRUE(stored().LegTerrain);
    // A range of strings has no heights to show as terrain, so the choice is turned off even
    // though it was set.
    range.asStrings = true;
    EXPECT_FALSE(leg.terrainEnabled());
}

TEST_F(RangeBandsTest, An80mmLegendSaves945Pixels) {
    make({{0, 0}}, 100);
    TrangeLegendState leg;
    leg.setRange(&range, rec);
    // No width was set, so this is the starting 80 mm. The height comes out the same, and an empty
    // refusal means the image may be saved.
    const TlegendImageSize size = leg.imageSize();
    EXPECT_EQ(size.width, 945);
    EXPECT_EQ(size.height, 945);
    EXPECT_TRUE(size.refusal.empty());
}

}  // namespace
