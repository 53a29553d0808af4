// The object conversions over copies of their source: each option's objects, the removed
// sources, the chains joined into the last layer, circles, triangles, the text options and
// a run back to "No change"; stitched lines saved and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "foundation/i_base_units.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecConvert.h"

namespace {

namespace co = convertOption;

// Drives the conversions without a page. The converter and the working layers are members, so a
// test can change an option after a run and apply it again to the same source.
class VecConvertTest : public VecActTest {
protected:
    // Fixes the linear unit, so that typed radii and heights can be compared directly with
    // coordinates.
    void SetUp() override {
        VecActTest::SetUp();
        units->LinearUnits = 0;
    }
    // Runs the option of the type over the layers and gives the working layers.
    TgobArrays& run(int obType, int option, std::initializer_list<TgobArray*> layers) {
        convert = std::make_unique<TvecConvert>(obType);
        TgobArrays source;
        for (TgobArray* layer : layers) source.add(layer);
        convert->setSource(source);
        convert->opt = option;
        convert->apply(g);
        return g;
    }
    // Counts the objects of one type that are still present. Removed objects stay in the layer
    // with state 2, so getcount() alone would count too many.
    static int live(const TgobArray& layer, int type) {
        int n = 0;
        for (int i = 0; i < layer.getcount(); ++i)
            if (layer.getItem(i)->state != 2 && layer.getItem(i)->obType() == type) ++n;
        return n;
    }
    // Searches from the end, because converted objects are added after those they came from; gives
    // null when there is none of the type.
    static const Tgob* lastOf(const TgobArray& layer, int type) {
        for (int i = layer.getcount() - 1; i >= 0; --i)
            if (layer.getItem(i)->state != 2 && layer.getItem(i)->obType() == type) return layer.getItem(i);
        return nullptr;
    }
    // Refilled by each apply(), so it holds the outcome of the latest run.
    TgobArrays g;
    std::unique_ptr<TvecConvert> convert;
};

TEST_F(VecConvertTest, TheOptionsOfEachTypeStartWithNoChange) {
    // The page can rely on the first option leaving the objects unchanged, whatever the type.
    for (const int type : {6, 2, 1, 20}) {
        const auto options = convertOptions(type);
        ASSERT_FALSE(options.empty());
        EXPECT_EQ(options[0].number, co::noChange);
    }
    EXPECT_EQ(convertOptions(20).size(), 6u);
    EXPECT_EQ(convertOptions(20)[2].number, co::textToLines);
}

TEST_F(VecConvertTest, PointsToLineOverOnePointRemovesItAndAddsNoLine) {
    TgobArray a;
    // A line needs two points; the single one is still taken away, which leaves the result with
    // neither point nor line.
    add(a, 1, {{0, 0}});
    TgobArray& out = *run(1, co::pointsToLine, {&a}).getitem(0);
    EXPECT_EQ(live(out, 1), 0);
    EXPECT_EQ(live(out, 2), 0);
    TgobArray b;
    for (int i = 0; i < 3; ++i) add(b, 1, {{double(i), 0}});
    // A line already in the layer is not part of the conversion and must come through beside the
    // new one.
    add(b, 2, {{0, 5}, {1, 5}}, 10001);
    TgobArray& line = *run(1, co::pointsToLine, {&b}).getitem(0);
    EXPECT_EQ(live(line, 2), 2) << "the other line passes";
    // The new line is the last of its type and has a vertex for each of the three points.
    EXPECT_EQ(lastOf(line, 2)->xy[0].size(), 3u);
}

TEST_F(VecConvertTest, StitchedLinesOfTwoFilesGoToTheSecondLayerAndAreSaved) {
    TgobArray a, b;
    add(a, 2, {{0, 0}, {10, 0}});
    add(b, 2, {{10, 0}, {10, 10}});
    TgobArrays& out = run(2, co::stitchLines, {&a, &b});
    // The line of the first file is used up by the join, and the joined one is found in the last
    // layer.
    EXPECT_EQ(live(*out.getitem(0), 2), 0);
    ASSERT_EQ(live(*out.getitem(1), 2), 1);
    // The shared end at 10, 0 is kept once: two lines of two vertices make three, not four.
    EXPECT_EQ(lastOf(*out.getitem(1), 2)->xy[0].size(), 3u);
    TgobArray merged;
    // Gathers the layers into one for writing; the file then holds one object, so the removed
    // halves are left out.
    out.saveTo(merged);
    ASSERT_TRUE(TwriteDra().write(merged, path("joined.dra")));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("joined.dra")));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->xy[0].size(), 3u);
}

TEST_F(VecConvertTest, LinesMeetingAtBothEndsGiveOnePolygonAndAnOpenChainALine) {
    struct Case {
        Txyvalues second;
        int polygons, lines;
    };
    // The first line runs from 0, 0 to 10, 0. A second that goes on through 10, 10 to 0, 0 closes
    // the ring; one that stops at 10, 10 leaves an open chain.
    const Case cases[] = {{{{10, 0}, {10, 10}, {0, 0}}, 1, 0}, {{{10, 0}, {10, 10}}, 0, 1}};
    for (const Case& c : cases) {
        TgobArray a;
        add(a, 2, {{0, 0}, {10, 0}});
        add(a, 2, c.second);
        TgobArray& out = *run(2, co::linesToPolygons, {&a}).getitem(0);
        EXPECT_EQ(live(out, 6), c.polygons);
        EXPECT_EQ(live(out, 2), c.lines);
    }
}

TEST_F(VecConvertTest, CirclesStartDueNorthAndKeepTheirPointsAttributes) {
    TgobArray a;
    a.addColumn("r", "", 6);
    Tgob& p = add(a, 1, {{100, 200}}, 20003, "well");
    p.setcol(0, "4");
    // Built here and not through run(), since the radius must be set before the conversion is
    // applied.
    convert = std::make_unique<TvecConvert>(1);
    TgobArrays source;
    source.add(&a);
    convert->setSource(source);
    convert->opt = co::circles;
    convert->valueText = "2";
    convert->apply(g);
    TgobArray& out = *g.getitem(0);
    // The circle comes first and its centre point after it, as keeping the points is the default.
    ASSERT_EQ(out.getcount(), 2);
    const Tgob& circle = *out.getItem(0);
    EXPECT_EQ(circle.obType(), 6);
    ASSERT_EQ(circle.xy[0].size(), 91u);
    EXPECT_NEAR(circle.xy[0][0].x, 100, 1e-9);
    EXPECT_NEAR(circle.xy[0][0].y, 202, 1e-9);
    // Ninety steps make 4 degrees each, so the second vertex is at x = 100 + 2 * sin 4 = 100.1395;
    // to the right of north, so clockwise.
    EXPECT_NEAR(circle.xy[0][1].x, 100 + 2 * std::sin(4 * 3.14159265358979 / 180), 1e-9) << "clockwise";
    // Exact, because the ring must close on the same number and not on a rounded one.
    EXPECT_EQ(circle.xy[0][90].x, circle.xy[0][0].x);
    EXPECT_EQ(circle.caption(), "well");
    const Tgob& centre = *out.getItem(1);
    EXPECT_EQ(centre.obType(), 1);
    EXPECT_DOUBLE_EQ(centre.xy[0][0].y, 200);
    EXPECT_EQ(centre.caption(), "well");
    EXPECT_EQ(centre.getcol(0), "4");
    EXPECT_EQ(centre.styleNumber, 20003);
    // The radius from the column, without the centre point.
    convert->keepPoints = false;
    // The typed 2 is still set, but with the column as the source the value 4 is taken: 200 + 4 =
    // 204.
    convert->fromData = true;
    // Fields count from 1 here, while setcol() counts from 0: field 1 reads the value stored in
    // column 0.
    convert->field = 1;
    convert->apply(g);
    // One object, not three: the second run starts again from the source and does not add to the
    // first result.
    ASSERT_EQ(g.getitem(0)->getcount(), 1);
    EXPECT_NEAR(g.getitem(0)->getItem(0)->xy[0][0].y, 204, 1e-9);
}

TEST_F(VecConvertTest, ThreePointsGiveOneTriangleWithTheirCornerNumbers) {
    TgobArray a;
    add(a, 1, {{0, 0}});
    add(a, 1, {{10, 0}});
    add(a, 1, {{0, 10}});
    TgobArray& out = *run(1, co::triangles, {&a}).getitem(0);
    ASSERT_EQ(live(out, 6), 1);
    EXPECT_EQ(live(out, 1), 3) << "the points stay";
    const Tgob& triangle = *lastOf(out, 6);
    // Three corners and the repeated first one.
    EXPECT_EQ(triangle.xy[0].size(), 4u);
    // Collected in a set, so the test does not depend on which corner of the triangle is called A;
    // it asks that each of the points 0, 1 and 2 is used once.
    std::set<std::string> corners;
    for (const char* name : {"corner A", "corner B", "corner C"}) corners.insert(triangle.getdata(name));
    EXPECT_EQ(corners, (std::set<std::string>{"0", "1", "2"}));
}

TEST_F(VecConvertTest, PolygonOptionsMakeLinesSeedsAndPoints) {
    TgobArray a;
    add(a, 6, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 7, "field");
    struct Case {
        int option, points, lines, polygons;
    };
    // Exploding gives five points for a square, because the vertex that closes the ring gets a
    // point too.
    const Case cases[] = {{co::polygonsToLines, 0, 1, 0}, {co::seedPoints, 1, 0, 0}, {co::explodePolygons, 5, 0, 0},
                          {co::noChange, 0, 0, 1}};
    // The same source serves all the cases, so a conversion that changed it would spoil those
    // after it.
    for (const Case& c : cases) {
        TgobArray& out = *run(6, c.option, {&a}).getitem(0);
        EXPECT_EQ(live(out, 1), c.points) << c.option;
        EXPECT_EQ(live(out, 2), c.lines) << c.option;
        EXPECT_EQ(live(out, 6), c.polygons) << c.option;
        if (c.points > 0) {
            EXPECT_EQ(lastOf(out, 1)->caption(), "field");
        }
    }
    const Tgob& seed = *lastOf(*run(6, co::seedPoints, {&a}).getitem(0), 1);
    // The seed must fall strictly inside the square's width, not on its border.
    EXPECT_GT(seed.xy[0][0].x, 0);
    EXPECT_LT(seed.xy[0][0].x, 10);
    EXPECT_TRUE(convert->saveEnabled());
    // Whether saving is offered follows from the option alone; nothing has to be applied first.
    convert->opt = co::noChange;
    EXPECT_FALSE(convert->saveEnabled());
}

TEST_F(VecConvertTest, TextOptionsLeaveFittedTextAndMakePointsInTheirBand) {
    TgobArray a;
    Tgob& plain = add(a, 20, {{0, 0}}, 30005, "A");
    plain.setHjustify(1);
    plain.setTextheight(2);
    Tgob& fitted = add(a, 20, {{0, 0}, {10, 0}}, 30005, "B");
    // Fitted text runs between its two points, so its rotation and justification have to be left
    // as they are.
    fitted.setHjustify(1000);
    const Tgob& point = *run(20, co::textToPoints, {&a}).getitem(0)->getItem(0);
    EXPECT_EQ(point.obType(), 1);
    // The symbol number moves from the text band to the point band and keeps its last part: 30005
    // becomes 20005.
    EXPECT_EQ(point.styleNumber, 20005);
    EXPECT_EQ(point.textheight(), 0);
    convert = std::make_unique<TvecConvert>(20);
    TgobArrays source;
    source.add(&a);
    convert->setSource(source);
    convert->opt = co::rotation;
    convert->rotationText = "45";
    convert->apply(g);
    EXPECT_EQ(g.getitem(0)->getItem(0)->textrotation(), 45);
    // The rotation reaches the plain text and passes over the fitted one.
    EXPECT_EQ(g.getitem(0)->getItem(1)->textrotation(), 0);
    convert->opt = co::justify;
    convert->justification = 2;
    convert->apply(g);
    EXPECT_EQ(g.getitem(0)->getItem(0)->hjustify(), 2);
    EXPECT_EQ(g.getitem(0)->getItem(1)->hjustify(), 1000);
    // A height of 0 is taken as no height, so the text keeps the 2 it has in the source.
    convert->opt = co::textHeight;
    convert->valueText = "0";
    convert->apply(g);
    EXPECT_EQ(g.getitem(0)->getItem(0)->textheight(), 2) << "a height of 0 leaves it";
}

TEST_F(VecConvertTest, TextToLinesPlacesOutlinesByTheJustificationsInALayerOfTheirOwn) {
    TgobArray a;
    struct Case {
        int hjustify, vjustify;
        bool outlined, stretched;
        int horizontal, vertical;
    };
    // Each row pairs the stored justifications with what the outliner should be given: 0 and 100
    // arrive as 6 and 8, 1 and 500 as 0 and 0. A horizontal value of 1000 asks for stretching, and
    // one of 7 gives no outline.
    const Case cases[] = {{0, 100, true, false, 6, 8}, {1, 500, true, false, 0, 0}, {2, 0, true, false, 2, 6},
                          {1000, 7, true, true, 0, 6}, {7, 0, false, false, 0, 0}};
    for (const Case& c : cases) {
        Tgob& text = add(a, 20, {{1, 2}, {11, 2}}, 30001, "Hi");
        text.setHjustify(c.hjustify);
        text.setVjustify(c.vjustify);
        text.setTextheight(3);
    }
    std::vector<TtextOutline> seen;
    convert = std::make_unique<TvecConvert>(20);
    // Stands in for the real font outlines: it records each request and returns one small closed
    // triangle, so the result does not depend on installed fonts.
    convert->outliner = [&](const TtextOutline& text, const std::string& font, bool bold, bool, TpolyXyValues& rings) {
        EXPECT_EQ(font, "Arial");
        EXPECT_TRUE(bold);
        seen.push_back(text);
        rings = {{{text.x1, text.y1}, {text.x1 + 1, text.y1}, {text.x1, text.y1 + 1}, {text.x1, text.y1}}};
    };
    TgobArrays source;
    source.add(&a);
    convert->setSource(source);
    convert->opt = co::textToLines;
    convert->bold = true;
    convert->apply(g);
    ASSERT_EQ(seen.size(), 4u);
    std::size_t k = 0;
    for (const Case& c : cases) {
        // The skipped text made no request, so the counter moves on for outlined cases alone and
        // stays in step with the recorded ones.
        if (!c.outlined) continue;
        EXPECT_EQ(seen[k].stretched, c.stretched) << c.hjustify;
        if (!c.stretched) {
            EXPECT_EQ(seen[k].horizontal, c.horizontal) << c.hjustify;
        }
        EXPECT_EQ(seen[k].vertical, c.vertical) << c.hjustify;
        EXPECT_EQ(seen[k].height, 3);
        ++k;
    }
    // The fourth request is the stretched text, which also needs its second point, at x 11, as the
    // end to stretch to.
    EXPECT_DOUBLE_EQ(seen[3].x2, 11);
    ASSERT_NE(convert->g2, nullptr);
    // One outline object for each request; the lines are kept apart from the source objects, which
    // all stay live.
    EXPECT_EQ(convert->g2->getcount(), 4);
    EXPECT_EQ(live(*g.getitem(0), 20), 5) << "the texts stay";
}

}  // namespace
