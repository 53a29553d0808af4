/*
 * Checks one drawn object's values, type, measures, box, label placement and side data through its
 * public calls, both inside a layer and standing alone. Many tests write to the public parts
 * directly after reading an area or length: a stale answer then proves the cache was used, and a
 * fresh one proves a step dropped it. Others set one member and read its neighbours, since several
 * members share storage. GoogleTest builds a new fixture for each test, so layer counters and
 * columns start afresh, while objects made in a loop pile up in the same layer.
 */
#include "vector/i_Dra_gob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vector/i_Dra_layer.h"
#include "vector_fixture.h"

namespace {

class GobTest : public VectorTest {
protected:
    TgobArray layer;
    // Goes through the index that add returns. The layer holds the object, so tests do not delete
    // it, and they keep the reference across later calls, which relies on add leaving earlier
    // objects where they are.
    Tgob& make(int obType, TpolyXyView parts) { return *layer.getItem(layer.add(obType, parts)); }
};

// Does not close the ring: a caller who wants a closed one repeats the first point, and open lines
// are built the same way.
Txyvalues ring(std::initializer_list<xyrec> points) { return Txyvalues(points); }

// Works on its own copy, so the shared constants stay as they are. A closed ring begins and ends
// at the same point, so the reversed one still starts there: 0,0 then 0,10 instead of 10,0.
Txyvalues reversedRing(Txyvalues xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}

// Anticlockwise with y up: negative signed area.
const Txyvalues kOuterAnticlockwise = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
// Runs the same way round as the outer ring, which is the direction a hole should have. Its 2 by 2
// square takes 4 from the outer ring's 100.
const Txyvalues kHoleAnticlockwise = ring({{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});

}  // namespace

TEST_F(GobTest, FreshObjects) {
    const Tgob g;
    EXPECT_EQ(g.state, 0);
    EXPECT_EQ(g.labelFactor(), 1.0);
    // noSeed in the x coordinate marks a missing seed; a plain 0 would be a valid position.
    EXPECT_EQ(g.seedx(), Tgob::noSeed);
    EXPECT_EQ(g.dataid, 0u);
    EXPECT_EQ(g.dataList.count(), 0);
    // Reading through attachments() creates nothing; attachmentList() is the call that makes the
    // list.
    EXPECT_EQ(g.attachments(), nullptr);
    EXPECT_EQ(g.filerec(), nullptr);
}

TEST_F(GobTest, ValuesAreStoredByColumnWithCommasInQuotes) {
    Tgob g;
    g.setcol(0, "a");
    g.setcol(1, "b");
    // An empty text still makes room: columns 2 to 4 are filled in before it, so the count becomes
    // 6.
    g.setcol(5, "");
    EXPECT_EQ(g.dataList.count(), 6);
    EXPECT_EQ(g.getcol(5), "");
    // Reading past the end gives an empty text and must not lengthen the list; the count is still
    // 6 at the end of the test.
    EXPECT_EQ(g.getcol(9), "");
    g.setcol(1, "");  // an empty text never overwrites
    EXPECT_EQ(g.getcol(1), "b");
    g.setcol(2, "a,b");
    EXPECT_EQ(g.dataList[2], "\"a,b\"");
    EXPECT_EQ(g.getcol(2), "a,b");
    const std::string kept = "c,d";  // a value taken by copy stays the caller's
    g.setcol(0, kept);
    EXPECT_EQ(kept, "c,d");
    EXPECT_EQ(g.dataList[0], "\"c,d\"");
    g.setcol(3, "\"typed\"");  // quotes typed by the user are taken off on reading too
    EXPECT_EQ(g.getcol(3), "typed");
    // A lone quote is no enclosing pair, so nothing is taken off.
    g.setcol(4, "\"");
    EXPECT_EQ(g.getcol(4), "\"");
    // A negative column is ignored instead of being stored or growing the list.
    g.setcol(-1, "x");
    EXPECT_EQ(g.dataList.count(), 6);
}

TEST_F(GobTest, ValuesByColumnNameIgnoreCase) {
    layer.getColumns().Add(1)->name = "Name";
    layer.getColumns().Add(6)->name = "height";
    Tgob& g = *layer.getItem(layer.add());
    // The name is matched to the second column, index 1, so the value lands there and the list
    // grows to two entries.
    g.setdata("HEIGHT", "12.5");
    EXPECT_EQ(g.getdata("height"), "12.5");
    EXPECT_EQ(g.getcol(1), "12.5");
    // An unknown name stores nothing and adds no column value, so the count below stays 2.
    g.setdata("missing", "x");
    EXPECT_EQ(g.getdata("missing"), "");
    EXPECT_EQ(g.dataList.count(), 2);
    // Without a layer there are no columns to look the name up in, so the answer is empty.
    const Tgob loose;
    EXPECT_EQ(loose.getdata("height"), "");
}

TEST_F(GobTest, SetTypeDrawsDataIdsForPointsLinesAndPolygonsOnly) {
    layer.highestDataId = 7;
    struct Case {
        int type;
        // Counting starts after 7, so the first three types draw 8, 9 and 10 in turn; the
        // remaining types draw nothing and keep 0.
        std::uint32_t dataid;
    } const cases[] = {{1, 8}, {2, 9}, {6, 10}, {20, 0}, {21, 0}, {22, 0}};
    for (const Case& c : cases) {
        Tgob& g = *layer.getItem(layer.add());
        g.setType(c.type);
        EXPECT_EQ(g.dataid, c.dataid) << c.type;
        g.setType(c.type);  // an object with a data id keeps it
        EXPECT_EQ(g.dataid, c.dataid) << c.type;
    }
    // Stands at 10, not 13: the repeated setType calls used up no further ids.
    EXPECT_EQ(layer.highestDataId, 10u);
}

// The id counter belongs to the layer, so an object standing alone takes the type but keeps data
// id 0.
TEST_F(GobTest, SetTypeWithoutLayerDrawsNoDataId) {
    Tgob g;
    g.setType(6);
    EXPECT_EQ(g.obType(), 6);
    EXPECT_EQ(g.dataid, 0u);
}

TEST_F(GobTest, LinesGetTheirLabelHalfway) {
    Tgob g;
    g.setType(2);
    g.setTipx(20);
    // Setting the line type puts the tip back to 50 even when the object already is a line,
    // whereas type 6 below leaves the 20 alone.
    g.setType(2);
    EXPECT_EQ(g.tipx(), 50);
    g.setTipx(20);
    g.setType(6);
    EXPECT_EQ(g.tipx(), 20);
}

TEST_F(GobTest, AreaOrientsTheOuterRingAndMarksTheLayerChanged) {
    Tgob& g = make(6, {kOuterAnticlockwise, kHoleAnticlockwise});
    // Cleared after the object is added, so that a flag seen later can only come from area()
    // itself.
    layer.setChanged(false);
    int events = 0;
    layer.onChanged = [&](TObject*) { ++events; };
    // 10 by 10 less the 2 by 2 hole: 100 - 4 = 96. Reading the area also turns a ring that runs
    // the wrong way, so this call can alter the parts.
    EXPECT_DOUBLE_EQ(g.area(), 96);
    EXPECT_EQ(g.xy[0].front(), (xyrec{0, 0}));
    EXPECT_EQ(g.xy[0][1], (xyrec{0, 10}));       // reversed: clockwise now
    EXPECT_EQ(g.xy[1], kHoleAnticlockwise);      // the hole already ran anticlockwise
    EXPECT_TRUE(layer.changed());
    EXPECT_EQ(events, 0);  // the flag without the event

    layer.setChanged(false);
    // Puts the wrong direction back behind the object's back. A cached answer does not visit the
    // rings, so the ring stays unturned and the layer unflagged.
    g.xy[0] = kOuterAnticlockwise;  // a second read answers from the cache
    EXPECT_DOUBLE_EQ(g.area(), 96);
    EXPECT_EQ(g.xy[0], kOuterAnticlockwise);
    EXPECT_FALSE(layer.changed());
}

TEST_F(GobTest, AreaOfOtherTypesIsZeroAndAZeroAreaIsComputedAgain) {
    Tgob& line = make(2, {kOuterAnticlockwise});
    EXPECT_EQ(line.area(), 0);
    Tgob& flat = make(6, {ring({{0, 0}, {5, 0}, {0, 0}})});
    EXPECT_EQ(flat.area(), 0);
    // Zero doubles as the sign that nothing is cached, so the earlier result of 0 does not stick
    // and the new 2 by 2 square gives 4 without any forgetting step.
    flat.xy[0] = ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}});
    EXPECT_DOUBLE_EQ(flat.area(), 4);
    Tgob loose;  // a hole turned the right way needs no layer
    loose.setType(6);
    loose.xy = {reversedRing(kOuterAnticlockwise), kHoleAnticlockwise};
    EXPECT_DOUBLE_EQ(loose.area(), 96);
    EXPECT_EQ(loose.xy[1], kHoleAnticlockwise);
}

TEST_F(GobTest, LengthOfLinesAndPolygonsIsCachedWhileNotZero) {
    // The lengths of the parts add up: 5 for the 3-4-5 slope plus 2 for the upright gives 7.
    Tgob& line = make(2, {ring({{0, 0}, {3, 4}}), ring({{0, 0}, {0, 2}})});
    EXPECT_DOUBLE_EQ(line.lineLength(), 7);
    // Emptying the parts directly tells the object nothing, so the old 7 is still answered until
    // updateBounds drops it.
    line.xy.clear();
    EXPECT_DOUBLE_EQ(line.lineLength(), 7);
    line.updateBounds();
    EXPECT_DOUBLE_EQ(line.lineLength(), 0);
    EXPECT_DOUBLE_EQ(make(6, {kOuterAnticlockwise}).lineLength(), 40);
    EXPECT_DOUBLE_EQ(make(1, {ring({{1, 1}})}).lineLength(), 0);
}

// A polygon's area and a line's length are read again from the parts after each step that
// forgets them, and never read as the other once the type changes.
TEST_F(GobTest, TheCachedMeasureIsForgottenByEveryStepThatChangesIt) {
    struct Case {
        const char* step;
        std::function<void(Tgob&)> forget;
    };
    // ChangeArea finds its object by index in the layer, hence the captured fixture. Inheriting
    // from a blank object leaves the parts alone but still drops the measure.
    const Case cases[] = {
        {"updateBounds", [](Tgob& g) { g.updateBounds(false); }},
        {"forgetMeasure", [](Tgob& g) { g.forgetMeasure(); }},
        {"ChangeArea", [this](Tgob& g) { layer.ChangeArea(static_cast<int>(g.index)); }},
        {"inherit", [](Tgob& g) { g.inherit(Tgob()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Tgob& polygon = make(6, {kOuterAnticlockwise});
        Tgob& line = make(2, {ring({{0, 0}, {3, 4}})});
        EXPECT_DOUBLE_EQ(polygon.area(), 100);
        EXPECT_DOUBLE_EQ(line.lineLength(), 5);
        // Set after the length is cached, because the forgetting steps must clear this mark
        // together with the measure.
        line.setBlankSymbol(true);
        polygon.xy[0] = ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}});
        // The extra stretch from 3,4 to 3,6 adds 2, so a fresh reading gives 7 where the cache
        // still holds 5.
        line.xy[0].push_back({3, 6});
        EXPECT_DOUBLE_EQ(polygon.area(), 100);  // still the cache
        EXPECT_DOUBLE_EQ(polygon.lineLength(), 8);  // a polygon's perimeter is never cached
        c.forget(polygon);
        c.forget(line);
        EXPECT_DOUBLE_EQ(polygon.area(), 4);
        EXPECT_DOUBLE_EQ(line.lineLength(), 7);
        EXPECT_FALSE(line.blankSymbol());
    }
    // Closed on purpose, so the same points have both a length of 40 and an area of 100. area()
    // may turn the ring round, which leaves its length unchanged for the last check.
    Tgob& line = make(2, {kOuterAnticlockwise});
    EXPECT_DOUBLE_EQ(line.lineLength(), 40);
    line.setType(6);  // the length is no area
    EXPECT_DOUBLE_EQ(line.area(), 100);
    line.setType(2);
    EXPECT_DOUBLE_EQ(line.lineLength(), 40);
}

// The height and the cached measure share a word: while a height is held the measure is read
// from the parts at each call, the height outlives every step that forgets the measure, and a
// height set back to 0 lets the measure be cached again.
TEST_F(GobTest, TheHeightAndTheCachedMeasureShareAWord) {
    // Negative zero and NaN count as held heights too; only a plain 0 means there is none.
    const double heights[] = {5, -2, 1e300, -0.0, std::nan("")};
    // Compares the bytes, since == would call -0.0 equal to 0.0 and a NaN unequal to itself.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const double height : heights) {
        SCOPED_TRACE(height);
        Tgob& line = make(2, {ring({{0, 0}, {3, 4}})});
        Tgob& polygon = make(6, {kOuterAnticlockwise});
        // Both measures are cached before setZ, so the height has to displace a value already in
        // the shared word.
        EXPECT_DOUBLE_EQ(line.lineLength(), 5);
        EXPECT_DOUBLE_EQ(polygon.area(), 100);
        line.setLabelDrawn(true);
        for (Tgob* g : {&line, &polygon}) g->setZ(height);
        line.xy[0].push_back({3, 6});
        // Reversed to run anticlockwise, so the first area() call has to turn it and the second
        // finds it already turned; both must give 4.
        polygon.xy[0] = reversedRing(ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}));
        EXPECT_DOUBLE_EQ(line.lineLength(), 7);  // no cache while the height is held
        EXPECT_DOUBLE_EQ(polygon.area(), 4);
        EXPECT_DOUBLE_EQ(polygon.area(), 4);  // oriented once, read again alike
        line.forgetMeasure();
        line.updateBounds();
        line.setType(6);
        line.setType(2);
        // The copy takes the height along with the parts, so its area of 4 also has to be worked
        // out from the parts.
        Tgob copy;
        copy.assign(polygon);
        for (const Tgob* g : {&line, &polygon, &copy}) EXPECT_TRUE(same(g->z(), height));
        EXPECT_TRUE(line.labelDrawn());
        EXPECT_EQ(line.tipx(), 50);
        EXPECT_DOUBLE_EQ(copy.area(), 4);

        // Dropping the height frees the word. The next two measure calls fill the cache again,
        // which the later edits then test.
        for (Tgob* g : {&line, &polygon}) g->setZ(0);
        EXPECT_TRUE(same(line.z(), 0.0));
        EXPECT_DOUBLE_EQ(line.lineLength(), 7);
        EXPECT_DOUBLE_EQ(polygon.area(), 4);
        // Read afresh, the line would now measure 8 and the polygon 100; the old 7 and 4 show that
        // the cache is back in use.
        line.xy[0].push_back({3, 7});
        polygon.xy[0] = kOuterAnticlockwise;
        EXPECT_DOUBLE_EQ(line.lineLength(), 7);  // cached again
        EXPECT_DOUBLE_EQ(polygon.area(), 4);
        line.setZ(0);  // no height to drop: the cache stays
        EXPECT_DOUBLE_EQ(line.lineLength(), 7);
    }
}

// The type, the flag byte and the marks share a word: each reads back beside the others.
TEST_F(GobTest, TypeFlagsAndMarksKeepApart) {
    Tgob& g = make(2, {ring({{0, 0}, {1, 0}})});
    g.setFlags(0xA5);
    g.setLabelDrawn(true);
    g.setBlankSymbol(true);
    // A negative type sets the high bits of its field, which must not spill into the flag byte or
    // the marks.
    g.setType(-1);
    EXPECT_EQ(g.obType(), -1);
    EXPECT_EQ(g.flags(), 0xA5);
    EXPECT_TRUE(g.labelDrawn());
    EXPECT_TRUE(g.blankSymbol());
    EXPECT_EQ(g.tipx(), 50);  // the line's halfway tip stays
    g.setType(22);
    g.setLabelDrawn(false);
    EXPECT_EQ(g.obType(), 22);
    EXPECT_FALSE(g.labelDrawn());
    EXPECT_TRUE(g.blankSymbol());
    EXPECT_EQ(g.flags(), 0xA5);
    g.setFlags(0x1FF);  // the record's byte: the low 8 bits
    EXPECT_EQ(g.flags(), 0xFF);
    g.setTipx(0);
    EXPECT_EQ(g.tipx(), 0);
    EXPECT_TRUE(g.blankSymbol());
}

TEST_F(GobTest, UpdateBoundsSpansEveryPartAndForgetsTheSeedWhenAsked) {
    Tgob& g = make(2, {ring({{5, 5}, {6, -1}}), ring({{-2, 3}, {1, 9}})});
    // The box is wiped and the length cached beforehand, so the results below can only come from
    // updateBounds.
    g.x1 = g.y1 = g.x2 = g.y2 = 0;
    g.setSeed(1, 0);
    g.lineLength();
    g.xy.push_back(ring({{0, 0}, {0, 1}}));  // inside the box
    g.updateBounds(false);
    EXPECT_EQ(g.x1, -2);
    EXPECT_EQ(g.y1, -1);
    EXPECT_EQ(g.x2, 6);
    EXPECT_EQ(g.y2, 9);
    EXPECT_EQ(g.seedx(), 1);
    // The two original parts measure about 6.08 and 6.71, and the added one 1.
    EXPECT_DOUBLE_EQ(g.lineLength(), std::hypot(1, 6) + std::hypot(3, 6) + 1);  // the cache forgotten
    g.updateBounds();
    EXPECT_EQ(g.seedx(), Tgob::noSeed);

    Tgob empty;
    empty.x1 = 4;
    empty.updateBounds();
    EXPECT_EQ(empty.x1, 4);  // no parts: the box stays
}

TEST_F(GobTest, InheritCopiesTheDescriptiveFields) {
    Tgob& source = make(6, {kOuterAnticlockwise});
    source.uid = 40;
    source.styleNumber = 20001;
    source.setTextheight(2);
    source.setTextrotation(30);
    source.setLabelRotation(45);
    source.setLabelFactor(1.5);
    source.setLabelJustify(2);
    source.setHjustify(1);
    source.setVjustify(2);
    source.setCaption("Lake");
    source.setId("L1");
    source.setcol(1, "deep");
    // Height, label position and state are set only to show that inherit leaves them behind,
    // together with the type and the parts.
    source.setZ(9);
    source.setLabelx(3);
    source.state = 3;
    Tgob target;
    target.inherit(source);
    EXPECT_EQ(target.uid, 40u);
    EXPECT_EQ(target.styleNumber, 20001);
    EXPECT_EQ(target.textheight(), 2);
    EXPECT_EQ(target.textrotation(), 30);
    EXPECT_EQ(target.labelRotation(), 45);
    EXPECT_EQ(target.labelFactor(), 1.5);
    EXPECT_EQ(target.labelJustify(), 2);
    EXPECT_EQ(target.hjustify(), 1);
    EXPECT_EQ(target.vjustify(), 2);
    EXPECT_EQ(target.caption(), "Lake");
    EXPECT_EQ(target.id(), "L1");
    EXPECT_EQ(target.getcol(1), "deep");
    EXPECT_EQ(target.obType(), 0);
    EXPECT_TRUE(target.xy.empty());
    EXPECT_EQ(target.z(), 0);
    EXPECT_EQ(target.labelx(), 0);
    EXPECT_EQ(target.state, 0);
}

TEST_F(GobTest, AssignDrawsADataIdThenTakesTheSources) {
    TgobArray other;
    Tgob& source = *other.getItem(other.add(6, TpolyXyValues{kOuterAnticlockwise}));
    source.dataid = 3;
    source.setZ(2);
    source.setLabelx(1);
    source.setLabely(2);
    source.setTipx(30);
    source.setTipy(4);
    // Turns the source's ring before the copy, so the parts compared below are already in their
    // final direction.
    source.area();
    source.setBlankSymbol(true);
    source.setSeed(5, 0);
    source.state = 3;
    source.setLastStyleName("lake");
    source.setFlags(4);
    source.attachmentList();

    layer.highestDataId = 7;
    // The target gets no type here, so it holds no data id yet. assign draws 8 from this layer and
    // then overwrites it with the source's 3, leaving the counter at 8.
    Tgob& target = *layer.getItem(layer.add());
    target.state = 1;
    target.assign(source);
    EXPECT_EQ(target.dataid, 3u);
    EXPECT_EQ(layer.highestDataId, 8u);
    EXPECT_EQ(target.obType(), 6);
    EXPECT_EQ(target.xy, source.xy);
    EXPECT_EQ(target.x2, 10);
    EXPECT_EQ(target.z(), 2);
    EXPECT_EQ(target.tipx(), 30);
    EXPECT_EQ(target.tipy(), 4);
    EXPECT_EQ(target.labely(), 2);
    EXPECT_DOUBLE_EQ(target.area(), 100);
    EXPECT_DOUBLE_EQ(target.lineLength(), 40);
    EXPECT_FALSE(target.blankSymbol());  // the draw's scratch
    EXPECT_EQ(target.seedx(), Tgob::noSeed);
    // State, layer and index describe the target's own place and are not taken from the source.
    EXPECT_EQ(target.state, 1);
    EXPECT_EQ(target.g, &layer);
    EXPECT_EQ(target.index, 0u);
    EXPECT_EQ(target.uid, source.uid);
    EXPECT_EQ(target.lastStyleName(), "");
    EXPECT_EQ(target.flags(), 0);
    EXPECT_EQ(target.attachments(), nullptr);
}

// The attachments, the file record and the scratch style name share one side record: each
// reads back what was stored while the others are set, cleared or replaced.
TEST_F(GobTest, AttachmentsFileRecordAndStyleNameKeepApartInTheirSideRecord) {
    Tgob g;
    EXPECT_EQ(g.lastStyleName(), "");
    // Clearing what was never set must work on an object that has no side data yet.
    g.setFilerec(nullptr);
    g.setLastStyleName("");
    EXPECT_EQ(g.filerec(), nullptr);

    auto record = std::make_unique<Tfilerec>();
    record->address = 120;
    record->att.push_back({4, 8});
    g.setFilerec(std::move(record));
    g.setLastStyleName("lake");
    ASSERT_NE(g.filerec(), nullptr);
    EXPECT_EQ(g.filerec()->address, 120);
    EXPECT_EQ(g.lastStyleName(), "lake");

    g.setFilerec(nullptr);
    EXPECT_EQ(g.filerec(), nullptr);
    EXPECT_EQ(g.lastStyleName(), "lake");
    g.setLastStyleName("");
    EXPECT_EQ(g.lastStyleName(), "");

    g.setLastStyleName("wood");
    g.setFilerec(std::make_unique<Tfilerec>());
    g.setLastStyleName("");
    ASSERT_NE(g.filerec(), nullptr);
    EXPECT_EQ(g.filerec()->address, 0);
    EXPECT_EQ(g.lastStyleName(), "");

    auto image = std::make_unique<TfileImage>();
    image->original = "note.txt";
    g.attachmentList().add("copy.txt", std::move(image));
    g.setFilerec(nullptr);
    ASSERT_NE(g.attachments(), nullptr);
    // A second call hands back the existing list instead of making a new one.
    EXPECT_EQ(&g.attachmentList(), g.attachments());
    ASSERT_EQ(g.attachments()->count(), 1);
    EXPECT_EQ((*g.attachments())[0], "copy.txt");
    EXPECT_EQ(g.attachments()->image(0).original, "note.txt");
    EXPECT_EQ(g.filerec(), nullptr);
}

// Each placement member reads back what was set while the others keep their defaults, and
// reads its default again once set back to it; a line's halfway tip survives the others'
// coming and going, as does a placement the other side members' clearing.
TEST_F(GobTest, PlacementReadsBackBesideTheOtherSideMembers) {
    struct Tcase {
        // Lambdas without captures convert to plain function pointers, and double carries the
        // whole-number members as well, so one table serves them all.
        const char* name;
        void (*set)(Tgob&, double);
        double (*get)(const Tgob&);
        double value, fallback;
    };
    const Tcase cases[] = {
        {"labelJustify", [](Tgob& g, double v) { g.setLabelJustify(static_cast<int>(v)); },
         [](const Tgob& g) { return double(g.labelJustify()); }, 3, 0},
        {"hjustify", [](Tgob& g, double v) { g.setHjustify(static_cast<int>(v)); },
         [](const Tgob& g) { return double(g.hjustify()); }, 2, 0},
        {"vjustify", [](Tgob& g, double v) { g.setVjustify(static_cast<int>(v)); },
         [](const Tgob& g) { return double(g.vjustify()); }, 500, 0},
        {"textheight", [](Tgob& g, double v) { g.setTextheight(v); }, [](const Tgob& g) { return g.textheight(); }, 2.5, 0},
        {"textrotation", [](Tgob& g, double v) { g.setTextrotation(v); }, [](const Tgob& g) { return g.textrotation(); }, 30, 0},
        {"labelRotation", [](Tgob& g, double v) { g.setLabelRotation(v); }, [](const Tgob& g) { return g.labelRotation(); }, -45, 0},
        {"labelFactor", [](Tgob& g, double v) { g.setLabelFactor(v); }, [](const Tgob& g) { return g.labelFactor(); }, 0.5, 1},
        {"labelx", [](Tgob& g, double v) { g.setLabelx(v); }, [](const Tgob& g) { return g.labelx(); }, 7, 0},
        {"labely", [](Tgob& g, double v) { g.setLabely(v); }, [](const Tgob& g) { return g.labely(); }, -7, 0},
        {"tipx", [](Tgob& g, double v) { g.setTipx(v); }, [](const Tgob& g) { return g.tipx(); }, 12, 0},
        {"tipy", [](Tgob& g, double v) { g.setTipy(v); }, [](const Tgob& g) { return g.tipy(); }, 13, 0},
    };
    for (const Tcase& c : cases) {
        Tgob g;
        c.set(g, c.value);
        EXPECT_EQ(c.get(g), c.value) << c.name;
        for (const Tcase& other : cases) {
            // Told apart by address within the table; the remaining members must still read their
            // defaults.
            if (&other != &c) {
                EXPECT_EQ(other.get(g), other.fallback) << c.name << " left " << other.name;
            }
        }
        g.setLastStyleName("lake");
        g.attachmentList();
        g.setLastStyleName("");
        g.setFilerec(std::make_unique<Tfilerec>());
        g.setFilerec(nullptr);
        EXPECT_EQ(c.get(g), c.value) << c.name << " after the other side members";
        c.set(g, c.fallback);
        EXPECT_EQ(c.get(g), c.fallback) << c.name;
        EXPECT_NE(g.attachments(), nullptr) << c.name;

        Tgob line;
        line.setType(2);
        // For tipx itself the line's resting value is 50, not the fallback 0, so that case expects
        // its own value first and is then set back to 50.
        const bool tip = std::string(c.name) == "tipx";
        c.set(line, c.value);
        EXPECT_EQ(line.tipx(), tip ? c.value : 50) << c.name;
        c.set(line, tip ? 50 : c.fallback);
        EXPECT_EQ(c.get(line), tip ? 50 : c.fallback) << c.name << " set back";
        EXPECT_EQ(line.tipx(), 50) << c.name << " set back";
    }

    Tgob line;
    line.setType(2);
    line.setTipx(0);
    line.setTextheight(4);
    line.setTextheight(0);
    EXPECT_EQ(line.tipx(), 0) << "a tip moved off halfway stays there";
}

// The caption, id and label seed share the values' block yet read back apart from the values
// through every step that touches either; the block is given back once all are empty.
TEST_F(GobTest, CaptionIdAndSeedReadBackBesideTheValues) {
    struct Tcase {
        std::string caption, id;
        bool seeded;
        std::vector<std::string> values;
    };
    // Covers nothing set, single members and full mixes, an empty first value, and texts of 300
    // and 40 characters. Values go in through dataList.add, so "x,y" is compared as stored,
    // without setcol's quotes.
    const Tcase cases[] = {
        {"", "", false, {}},         {"Hill", "", false, {}},          {"", "H7", false, {"a"}},
        {"", "", true, {}},          {"Hill", "H7", true, {"a", "b"}}, {"", "", true, {"", "x,y"}},
        {std::string(300, 'c'), "", true, {std::string(40, 'v')}},
    };
    const auto valuesOf = [](const Tgob& g) {
        std::vector<std::string> out;
        for (int i = 0; i < g.dataList.count(); ++i) out.push_back(g.dataList[i]);
        return out;
    };
    for (const Tcase& c : cases) {
        const std::string name = c.caption.substr(0, 8) + "/" + c.id + "/" + std::to_string(c.seeded);
        Tgob& g = make(1, {ring({{3, 4}})});
        for (const std::string& v : c.values) g.dataList.add(v);
        g.setCaption(c.caption);
        g.setId(c.id);
        if (c.seeded) g.setSeed(3.5, -4.25);
        // dx is the shift expected in both seed coordinates. Without a seed, x reads noSeed and y
        // reads 0 whatever the shift.
        const auto expect = [&](const Tgob& o, const std::vector<std::string>& values, bool seeded, double dx,
                                const std::string& step) {
            EXPECT_EQ(o.caption(), c.caption) << name << " " << step;
            EXPECT_EQ(o.id(), c.id) << name << " " << step;
            EXPECT_EQ(valuesOf(o), values) << name << " " << step;
            EXPECT_EQ(o.hasSeed(), seeded) << name << " " << step;
            EXPECT_EQ(o.seedx(), seeded ? 3.5 + dx : Tgob::noSeed) << name << " " << step;
            EXPECT_EQ(o.seedy(), seeded ? -4.25 + dx : 0) << name << " " << step;
        };
        expect(g, c.values, c.seeded, 0, "set");

        std::vector<std::string> more = c.values;
        more.insert(more.begin(), "first");
        more.push_back("last");
        g.dataList.insert(0, "first");
        // Writes one column past the present end: a and b with "first" in front fill 0 to 2, so
        // "last" goes to column 3.
        g.setcol(static_cast<int>(more.size()) - 1, "last");
        expect(g, more, c.seeded, 0, "values added");
        g.dataList.clear();
        expect(g, {}, c.seeded, 0, "values cleared");
        for (const std::string& v : c.values) g.dataList.add(v);
        expect(g, c.values, c.seeded, 0, "values again");

        Tgob& inherited = make(1, {ring({{0, 0}})});
        inherited.setSeed(1, 1);
        inherited.inherit(g);
        EXPECT_EQ(inherited.seedx(), 1) << name << " inherit keeps the own seed";
        inherited.forgetSeed();
        expect(inherited, c.values, false, 0, "inherited");
        Tgob& assigned = make(1, {});
        assigned.assign(g);
        expect(assigned, c.values, false, 0, "assigned");
        Tgob& taken = make(1, {});
        // Moving the list carries only the values. The caption, id and seed stay with the object
        // they were set on, although they share its block.
        taken.dataList = std::move(g.dataList);
        EXPECT_EQ(valuesOf(taken), c.values) << name << " taken";
        EXPECT_TRUE(taken.caption().empty() && taken.id().empty() && !taken.hasSeed()) << name << " taken";
        expect(g, {}, c.seeded, 0, "values taken");
        g.dataList = taken.dataList;

        // Moves 3.5, -4.25 to 4.5, -3.25; an object without a seed must not gain one from the
        // move.
        g.moveSeed(1, 1);
        expect(g, c.values, c.seeded, 1, "seed moved");
        g.updateBounds(false);
        expect(g, c.values, c.seeded, 1, "bounds kept the seed");
        g.updateBounds();
        expect(g, c.values, false, 0, "bounds forgot the seed");

        g.setCaption("");
        g.setId("");
        EXPECT_EQ(valuesOf(g), c.values) << name << " texts emptied";
        // The seed was forgotten just above, so with both texts emptied only values can keep the
        // block. A list holding one empty text still counts as filled.
        EXPECT_EQ(g.dataList.blockBytes() == 0, c.values.empty()) << name << " texts emptied";
        g.setCaption(c.caption);
        g.setId(c.id);
        g.setSeed(3.5, -4.25);
        // Setting x to noSeed removes the seed, and the y of 2 is dropped with it: seedy reads 0
        // again.
        g.setSeed(Tgob::noSeed, 2);
        expect(g, c.values, false, 0, "seed set to none");
    }
}
