// The resolved style: its state after creation and clearing, its general keys, the dispatch
// of dotted keys, and the storing of values that differ from their defaults.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

TEST(Styledef, CreatedAsAnEmptyPolygonStyle) {
    Tstyledef sd;
    // Six is also the type that an unknown type name ends up with, as GeneralKeys shows with
    // "roads".
    EXPECT_EQ(sd.obType, 6);
    EXPECT_EQ(sd.caption, "Abc");
    EXPECT_TRUE(sd.showInLegend);
    EXPECT_EQ(sd.previewscale, 10000);
    EXPECT_TRUE(sd.rectangularPreview);
    EXPECT_FALSE(sd.straightPreview);
    // Parts are made on demand: a new style has none of the five until a key needs one.
    EXPECT_FALSE(sd.cap || sd.Fill || sd.Line || sd.Symbol || sd.Text);
}

TEST(Styledef, ClearFreesPartsAndListsButKeepsIdentity) {
    Tstyledef sd;
    sd.uid = "7";
    // Storing has to be on before the keys are set. Otherwise thisdef would already be empty and
    // its count after clear() would prove nothing.
    sd.storeValues = true;
    sd.setProperty("line.width", "0.7");
    sd.setProperty("fill.colour", "red");
    sd.setProperty("name", "roads");
    sd.setProperty("hidden", "yes");
    sd.basedondef.add("caption=x");
    sd.modifiers.add("priority=3");
    sd.clear();
    EXPECT_FALSE(sd.Fill || sd.Line);
    EXPECT_EQ(sd.thisdef.count(), 0);
    EXPECT_EQ(sd.basedondef.count(), 0);
    EXPECT_EQ(sd.modifiers.count(), 0);
    EXPECT_FALSE(sd.hidden);
    // The identifier and the storing mode are not part of what clear() resets, so a style that is
    // cleared and filled again goes on recording under the same uid.
    EXPECT_EQ(sd.uid, "7");
    EXPECT_TRUE(sd.storeValues);
}

TEST(Styledef, GeneralKeys) {
    Tstyledef sd;
    sd.setProperty("type", "line");
    EXPECT_EQ(sd.obType, 2);
    EXPECT_FALSE(sd.Symbol);
    // Setting the type to point makes the Symbol part by itself, with no symbol key given; the
    // line type above did not.
    sd.setProperty("type", "point");
    EXPECT_EQ(sd.obType, 1);
    EXPECT_TRUE(sd.Symbol);
    // An unknown type name does not leave the old type in place: the 1 set just before becomes 6.
    sd.setProperty("type", "roads");
    EXPECT_EQ(sd.obType, 6);

    // A bar in the text becomes a single carriage return, with no line feed.
    sd.setProperty("description", "two|words");
    EXPECT_EQ(sd.description, "two\rwords");
    // The field holds a whole number. Truncation and rounding half to even both turn 2.5 into 2,
    // so this check does not settle which one is used.
    sd.setProperty("priority", "2.5");
    EXPECT_EQ(sd.priority, 2);
    // Text that is not a number resets the priority to 0 rather than keeping the 2.
    sd.setProperty("priority", "many");
    EXPECT_EQ(sd.priority, 0);
    sd.setProperty("style number", "12.5");
    // Unlike priority, a style number that cannot be read leaves the earlier value, here 12.5,
    // untouched.
    sd.setProperty("style number", "twelve");
    EXPECT_EQ(sd.styleNum, 12.5);
    // The comma is taken as a thousands separator, so the result is 2500 and not 2.
    sd.setProperty("preview scale", "2,500");
    EXPECT_EQ(sd.previewscale, 2500);
    sd.setProperty("size on ground", "T");
    EXPECT_TRUE(sd.sizeOnTheGround);
    sd.setProperty("show in legend", "nope");
    EXPECT_FALSE(sd.showInLegend);
    sd.setProperty("category", "water");
    EXPECT_EQ(sd.category, "water");
    // The name key does not fill the name field. Its text is kept only as a stored line, and
    // storing is off here.
    sd.setProperty("name", "rivers");
    EXPECT_EQ(sd.name, "");
}

TEST(Styledef, RectangularPreviewSetsStraightPreviewToo) {
    Tstyledef sd;
    // Straight preview starts out false, so it is switched on first; without this the last check
    // would pass even if the rectangular key left it alone.
    sd.setProperty("straight preview", "yes");
    EXPECT_TRUE(sd.straightPreview);
    sd.setProperty("rectangular preview", "no");
    EXPECT_FALSE(sd.rectangularPreview);
    EXPECT_FALSE(sd.straightPreview);
}

TEST(Styledef, OnlyTheFivePartHeadsMakeParts) {
    Tstyledef sd;
    sd.setProperty("shape.width", "3");
    // The head before the dot must match whole: "fills" is not accepted for "fill".
    sd.setProperty("fills.colour", "red");
    EXPECT_FALSE(sd.cap || sd.Fill || sd.Line || sd.Symbol || sd.Text);
    sd.setProperty("text.height", "3");
    EXPECT_TRUE(sd.Text);
    // The part holds the address of the style that made it, so it is tied to that one object.
    EXPECT_EQ(sd.Text->fsd, &sd);
}

TEST(Styledef, StoresOnlyValuesThatDifferFromTheirDefaults) {
    Tstyledef sd;
    sd.storeValues = true;
    // 0.2 and 14483455 are the built-in defaults of these two keys, so setting them leaves no line
    // behind.
    sd.setProperty("line.width", "0.2");
    sd.setProperty("fill.colour", "14483455");
    EXPECT_EQ(sd.thisdef.count(), 0);

    sd.setProperty("line.width", "0.5");
    // A fatal check, because the next line reads entry 0.
    ASSERT_EQ(sd.thisdef.count(), 1);
    // Numbers are stored in one form with six decimals, so "0.5" becomes 0.500000.
    EXPECT_EQ(sd.thisdef[0], "line.width=0.500000");
    EXPECT_EQ(sd.Line->base->width, 0.5);

    sd.setProperty("line.width", "0.2");  // back to the default: the line goes
    EXPECT_EQ(sd.thisdef.count(), 0);

    sd.setProperty("name", "roads");
    sd.setProperty("caption", "Roads");
    // Lines keep the order in which they were set, and each one, the last included, ends with a
    // carriage return and line feed.
    EXPECT_EQ(sd.thisdef.text(), "name=roads\r\ncaption=Roads\r\n");
}

TEST(Styledef, StoredValueComparesWithTheInheritedOne) {
    Tstyledef sd;
    sd.storeValues = true;
    sd.basedondef.add("name=base");
    // An inherited line replaces the built-in default in the comparison: 0.2, which is normally
    // dropped, now counts as a difference and is stored.
    sd.basedondef.add("line.width=0.700000");
    sd.setProperty("line.width", ".2");  // differs from the inherited 0.7
    EXPECT_EQ(sd.thisdef.text(), "line.width=0.200000\r\n");
    // "0.7" equals the inherited 0.700000 once both are read as numbers, so the stored line is
    // removed, while the line part still receives the width.
    sd.setProperty("line.width", "0.7");
    EXPECT_EQ(sd.thisdef.count(), 0);
    EXPECT_EQ(sd.Line->base->width, 0.7);
}

// The key schema types "name", "category", "hidden" and "based on" as numbers: their texts,
// and texts of numeric-typed part keys that hold no number, are stored as they are.
TEST(Styledef, OnlyNumberTextsOfNumberKeysAreNormalised) {
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"name", "12"},          {"name", "roads"},          {"category", "2020"},
        {"hidden", "yes"},       {"based on", "100234"},     {"fill.square spacing", "yes"},
        {"style number", "3"},   {"preview scale", "2500"},  {"caption.percent size", "80"},
    };
    // Runs parallel to the list above, entry by entry; a new pair needs its expected line at the
    // same position.
    const char* stored[] = {"name=12",
                            "name=roads",
                            "category=2020",
                            "hidden=yes",
                            "based on=100234",
                            "fill.square spacing=yes",
                            "style number=3.000000",
                            "preview scale=2500.000000",
                            "caption.percent size=80.000000"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A fresh style for each pair, so that the stored text is exactly one line.
        Tstyledef sd;
        sd.storeValues = true;
        sd.setProperty(lines[i].first, lines[i].second);
        EXPECT_EQ(sd.thisdef.text(), std::string(stored[i]) + "\r\n") << lines[i].first;
    }
    Tstyledef sd;
    sd.storeValues = true;
    // The key is typed as a number and "yes" is stored as text, yet the part still reads it as
    // true.
    sd.setProperty("fill.square spacing", "yes");
    EXPECT_TRUE(sd.Fill->squareSpacing);
}

TEST(Styledef, ModifiedValuesAndRevert) {
    Tstyledef sd;
    // In this mode changed values go to modifiers, and thisdef stays empty.
    sd.storeModifiedValues = true;
    sd.setProperty("fill.opacity", "30");
    sd.setProperty("hidden", "yes");
    EXPECT_EQ(sd.modifiers.count(), 2);
    EXPECT_EQ(sd.thisdef.count(), 0);
    // The key is matched without regard to case. Reverting only drops the stored line: the fill
    // keeps its opacity of 30 until something sets it again.
    sd.revert("FILL.OPACITY");
    EXPECT_EQ(sd.modifiers.text(), "hidden=yes\r\n");
    EXPECT_EQ(sd.Fill->opacity, 30);
}

TEST(Styledef, ChangeEventsAndThePreviewKey) {
    Tstyledef sd;
    sd.storeValues = true;
    int changes = 0;
    std::string storedWhenFired;
    sd.onChanged = [&](TObject*) {
        ++changes;
        // Copies the stored text at the moment of the event, which shows that the line is already
        // in place when the handler runs.
        storedWhenFired = sd.thisdef.text();
    };
    // The preview key is neither stored nor announced.
    sd.setProperty("preview", "anything");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sd.thisdef.count(), 0);
    sd.setProperty("based on", "12");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedWhenFired, "based on=12\r\n");
    // Like name, this key is stored as a line but leaves its field empty.
    EXPECT_EQ(sd.basedon, "");
}

TEST(Styledef, SecondFillGetsItsOwnStyle) {
    Tstyledef sd;
    sd.setProperty("fill.second fill", "4");
    EXPECT_EQ(sd.Fill->secondfill, "4");
    // Setting the key also makes a nested style, of the default type 6. The check is fatal because
    // the next line goes through the pointer.
    ASSERT_TRUE(sd.Fill->secondSD);
    EXPECT_EQ(sd.Fill->secondSD->obType, 6);
}

// The typed colour against the text of its key: the same parts made, the same colour and
// tint, from no part, from a tinted one and from a base line of symbols; a symbol without a
// set keeps its colour as its text route does; a stored value and the change event still come.
TEST_F(StyleTest, SetColourDoesWhatTheKeysNumberTextDoes) {
    // Declared before the styles that point to it, so it outlives them.
    Tstylesetrec set;
    struct Case {
        TcolourPart part;
        const char* key;
        std::vector<std::string> before;  // lines applied to both first
        bool withSet;
    };
    const Case cases[] = {
        {TcolourPart::fill, "fill.colour", {}, true},
        {TcolourPart::fill, "fill.colour", {"fill.colour=red:40", "fill.opacity=50"}, true},
        {TcolourPart::line, "line.colour", {}, true},
        {TcolourPart::line, "line.colour", {"line.width=0.7", "line.colour=blue:30"}, true},
        {TcolourPart::line, "line.colour", {"line.type=symbol"}, true},
        {TcolourPart::symbol, "symbol.colour", {"symbol.colour=green:20"}, true},
        {TcolourPart::symbol, "symbol.colour", {"symbol.colour=green:20"}, false},
    };
    const auto parts = [](const Tstyledef& sd) {
        // Each test of Line comes before the access through it, so a style without a line gives
        // false instead of following a null pointer.
        return std::vector<bool>{bool(sd.Fill), bool(sd.Line), sd.Line && sd.Line->base, sd.Line && sd.Line->symbol,
                                 bool(sd.Symbol)};
    };
    for (const Case& c : cases)
        for (const TColor colour : {TColor(0), TColor(255), TColor(0x123456), TColor(-1)}) {
            Tstyledef byText, typed;
            for (Tstyledef* sd : {&byText, &typed}) {
                // The set is attached before any key is applied, so the preparing lines already
                // run with it.
                sd->ssr = c.withSet ? &set : nullptr;
                for (const std::string& line : c.before)
                    sd->setProperty(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
            }
            // The text is the decimal number: 0x123456 is passed as "1193046", and -1 keeps its
            // sign.
            byText.setProperty(c.key, std::to_string(colour));
            typed.setColour(c.part, colour);
            const std::string where = std::string(c.key) + " " + std::to_string(colour) + " after " +
                                      std::to_string(c.before.size()) + " lines";
            EXPECT_EQ(parts(typed), parts(byText)) << where;
            // Reading both back through the same key compares the colour together with its tint.
            EXPECT_EQ(typed.getProperty(c.key), byText.getProperty(c.key)) << where;
            // Asked in every case, including those that have no line or no line symbol; both
            // styles must then give the same answer.
            EXPECT_EQ(typed.getProperty("line.symbol.type"), byText.getProperty("line.symbol.type")) << where;
        }
    Tstyledef stored;
    stored.storeValues = true;
    int changes = 0;
    stored.onChanged = [&](TObject*) { ++changes; };
    stored.setColour(TcolourPart::fill, 255);
    EXPECT_EQ(changes, 1);
    // Colours are stored as whole numbers, without the six decimals that a width gets.
    EXPECT_EQ(stored.thisdef.text(), "fill.colour=255\r\n");
}

}  // namespace
