// The style parts: lines applied through a resolved style reach the right part and field,
// sub-parts appear only when a key needs them, and the property schema gives the types and
// default texts of full key paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/tests/style_fixture.h"

namespace {

// One row of the table below. The reader dereferences sub-parts without a null check, so a row
// must use a key that creates the part it reads; otherwise the run crashes instead of reporting a
// failure.
struct PartCase {
    const char* line;  // key=value, applied to a fresh polygon style
    // Returning double lets one table cover flags, type numbers, colours and measures; the
    // integers used here are exact in a double, so nothing is lost in the comparison.
    std::function<double(const Tstyledef&)> read;
    double expected;
};

// Splits at the first '=', so a value may itself contain '='. The line must hold one: without it
// find returns npos, npos + 1 wraps to 0, and the whole line would be passed as both key and
// value.
void apply(Tstyledef& sd, const std::string& line) {
    const std::size_t eq = line.find('=');
    sd.setProperty(line.substr(0, eq), line.substr(eq + 1));
}

TEST(StyleParts, LinesReachTheirFields) {
    // Several rows pin how odd input is stored. An out-of-range number gives way to a value
    // belonging to that field: a gap of 0 reads 1.5, a dash of -2 reads 3, a dot of 0.05 reads
    // 0.1. A comma in "1,000.5" is dropped, and an opacity of 35.5 rounds to 36. Capitals matter
    // for some values only: "Yes" turns on the graded edge but not the curved arrow. An unknown
    // middle name, as in caption.foo.rotation, still reaches the caption's own field.
    const std::vector<PartCase> cases = {
        {"fill.hatch.width=0", [](const Tstyledef& sd) { return sd.Fill->hatch->width; }, 0.1},
        {"fill.hatch.width=0.7", [](const Tstyledef& sd) { return sd.Fill->hatch->width; }, 0.7},
        {"fill.hatch.type=dashed", [](const Tstyledef& sd) { return sd.Fill->hatch->linetype; }, 21},
        {"line.dot=0.05", [](const Tstyledef& sd) { return sd.Line->base->dot; }, 0.1},
        {"line.dot=0.1", [](const Tstyledef& sd) { return sd.Line->base->dot; }, 0.1},
        {"line.gap=0", [](const Tstyledef& sd) { return sd.Line->base->gap; }, 1.5},
        {"line.dash=-2", [](const Tstyledef& sd) { return sd.Line->base->dash; }, 3},
        {"line.spacing=-1", [](const Tstyledef& sd) { return sd.Line->base->spacing; }, 2},
        {"line.width=1,000.5", [](const Tstyledef& sd) { return sd.Line->base->width; }, 1000.5},
        {"line.back opacity=40", [](const Tstyledef& sd) { return sd.Line->base->backOpacity; }, 40},
        {"line.colour=red:50", [](const Tstyledef& sd) { return sd.Line->base->tint; }, 50},
        {"line.max gap=4", [](const Tstyledef& sd) { return sd.Line->maxgap; }, 4},
        {"line.symbol orientation=symbols at vertices only",
         [](const Tstyledef& sd) { return sd.Line->symbolOrientation; }, 3},
        {"line.start.type=blob", [](const Tstyledef& sd) { return sd.Line->startEnd->endType; }, 1},
        {"line.finish.size=5", [](const Tstyledef& sd) { return sd.Line->finishEnd->size; }, 5},
        {"line.right.colour=red", [](const Tstyledef& sd) { return sd.Line->right->linetype; }, 19},
        {"line.right.colour=red", [](const Tstyledef& sd) { return sd.Line->right->colour; }, 0x0000FF},
        {"line.left.effect.width=4", [](const Tstyledef& sd) { return sd.Line->lefteffect->width; }, 4},
        {"line.centre.effect.type=beads", [](const Tstyledef& sd) { return sd.Line->centreeffect->effectType; }, 4},
        {"fill.opacity=35.5", [](const Tstyledef& sd) { return sd.Fill->opacity; }, 36},
        {"fill.edge colour=blue:20", [](const Tstyledef& sd) { return sd.Fill->edgetint; }, 20},
        {"fill.dot size=0.8", [](const Tstyledef& sd) { return sd.Fill->dotsize; }, 0.8},
        {"fill.edge graded=Yes", [](const Tstyledef& sd) { return sd.Fill->edgegraded; }, 1},
        {"fill.type=Symbols", [](const Tstyledef& sd) { return sd.Fill->filltype; }, 0},
        {"fill.type=cross hatch", [](const Tstyledef& sd) { return sd.Fill->filltype; }, 7},
        {"text.height=3.5", [](const Tstyledef& sd) { return sd.Text->height; }, 3.5},
        {"text.hjustify=right", [](const Tstyledef& sd) { return sd.Text->hJustify; }, 2},
        {"text.effect=halo", [](const Tstyledef& sd) { return sd.Text->effect; }, 1},
        {"caption.colour=red", [](const Tstyledef& sd) { return sd.cap->font->colour; }, 0x0000FF},
        {"caption.rotation=30", [](const Tstyledef& sd) { return sd.cap->rotation; }, 30},
        {"caption.rotation=30", [](const Tstyledef& sd) { return sd.cap->font->percentSize; }, 100},
        {"caption.foo.rotation=30", [](const Tstyledef& sd) { return sd.cap->rotation; }, 30},
        {"caption.panel.border.width=0.5", [](const Tstyledef& sd) { return sd.cap->panel->linedata->width; }, 0.5},
        {"caption.panel.type=round cornered panel", [](const Tstyledef& sd) { return sd.cap->panel->backType; }, 2},
        {"caption.location=label above", [](const Tstyledef& sd) { return sd.cap->location; }, 3},
        {"caption.arrow.curved=Yes", [](const Tstyledef& sd) { return sd.cap->arrow->curved; }, 0},
        {"caption.arrow.curved=yes", [](const Tstyledef& sd) { return sd.cap->arrow->curved; }, 1},
        {"caption.offset y=3", [](const Tstyledef& sd) { return sd.cap->pointLabelOffsetY; }, -8},
    };
    for (const PartCase& c : cases) {
        // A new style for each row keeps parts created by one line from satisfying the check of
        // another.
        Tstyledef sd;
        apply(sd, c.line);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
        // line tells which row it was.
        EXPECT_DOUBLE_EQ(c.read(sd), c.expected) << c.line;
    }
}

// A null pointer is the evidence here: a sub-part that was not needed must not exist at all,
// rather than exist with default values.
TEST(StyleParts, SubPartsAppearOnlyWhenAKeyNeedsThem) {
    Tstyledef symbols;
    apply(symbols, "fill.type=symbols");
    EXPECT_EQ(symbols.Fill->filltype, 9);
    // Here the value, not the key path, brings the sub-part into being: no fill.symbol key was
    // applied.
    EXPECT_NE(symbols.Fill->symbol, nullptr);

    // Fill type names are matched with their case, so this value selects nothing; the table above
    // shows the type reading 0 for the same line, and no symbol is created.
    Tstyledef capitalised;
    apply(capitalised, "fill.type=Symbols");
    EXPECT_EQ(capitalised.Fill->symbol, nullptr);

    Tstyledef effect;
    apply(effect, "line.right.effect.width=4");
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(effect.Line->righteffect, nullptr);
    EXPECT_EQ(effect.Line->righteffect->width, 4);
    // An effect key creates the effect alone. Neither the side line it belongs to nor the base
    // line comes with it, so code that reads an effect cannot assume either of them exists.
    EXPECT_EQ(effect.Line->right, nullptr);
    EXPECT_EQ(effect.Line->base, nullptr);

    // The line type lives in the base line while the symbol hangs off the line part, so this one
    // key has to create both.
    Tstyledef symbolLine;
    apply(symbolLine, "line.type=symbol");
    EXPECT_EQ(symbolLine.Line->base->linetype, 25);
    EXPECT_NE(symbolLine.Line->symbol, nullptr);

    // "stripe" names no sub-part. The fill itself is still created, which is why it can be
    // dereferenced below, but the key must not create a hatch or a symbol on the way.
    Tstyledef unrouted;
    apply(unrouted, "fill.stripe.width=3");
    EXPECT_EQ(unrouted.Fill->hatch, nullptr);
    EXPECT_EQ(unrouted.Fill->symbol, nullptr);
}

TEST(StyleParts, PointOffsetFollowsTheLabelOffsetInPointStylesOnly) {
    Tstyledef point;
    // The type goes in before the offset, so the style is already a point style when the caption
    // key arrives.
    apply(point, "type=point");
    apply(point, "caption.offset y=3");
    EXPECT_EQ(point.cap->labelOffsetY, 3);
    EXPECT_EQ(point.cap->pointLabelOffsetY, 3);

    Tstyledef line;
    apply(line, "type=line");
    apply(line, "caption.offset y=3");
    EXPECT_EQ(line.cap->labelOffsetY, 3);
    // The label offset changed to 3, but the point offset keeps its starting -8, the same number
    // the schema gives as the default for object type 1.
    EXPECT_EQ(line.cap->pointLabelOffsetY, -8);
}

TEST(StyleParts, CaptionMadeWithTextAndPanelAtOpacity60) {
    Tstyledef sd;
    // Any caption key would do; this one names neither the font nor the panel, so their presence
    // shows that they come with the caption, while the arrow and symbol wait for keys of their
    // own.
    apply(sd, "caption.offset x=1");
    ASSERT_NE(sd.cap->font, nullptr);
    ASSERT_NE(sd.cap->panel, nullptr);
    // The created panel differs from the schema, which lists 100 as the default text for
    // caption.panel.opacity. Changing one does not change the other.
    EXPECT_EQ(sd.cap->panel->opacity, 60);
    EXPECT_EQ(sd.cap->arrow, nullptr);
    EXPECT_EQ(sd.cap->symbol, nullptr);

    apply(sd, "caption.arrow.colour=red:50");
    // The arrow's colour field holds the colour with its tint worked in, so 50 percent red is not
    // plain red. The base line differs: the table above reads the 50 back from a separate tint
    // field.
    EXPECT_EQ(sd.cap->arrow->colour, styleman->colourFromName("red:50"));
    EXPECT_NE(sd.cap->arrow->colour, 0x0000FF);

    // Moves the opacity away from 60 first, so that the 60 read after clear can only come from the
    // reset. The panel object survives the clear, and the offset of 1 set earlier returns to 0.
    apply(sd, "caption.panel.opacity=20");
    sd.cap->clear();
    EXPECT_EQ(sd.cap->panel->opacity, 60);
    EXPECT_EQ(sd.cap->labeloffsetX, 0);
}

// The symbol part is still created, as the reads through it show, but the size stays 4 and the
// type stays empty because this style belongs to no set.
TEST(StyleParts, SymbolPartTakesNoKeysWithoutAStyleSet) {
    Tstyledef sd;
    apply(sd, "symbol.size=9");
    apply(sd, "symbol.type=solid square");
    EXPECT_EQ(sd.Symbol->size, 4);
    EXPECT_EQ(sd.Symbol->symbolType, "");
    EXPECT_EQ(sd.Symbol->symb.fname, "");
}

TEST_F(StyleTest, TheSymbolPartKeepsACopyOfTheSymbolItsTypeNames) {
    Tstylesetrec set;
    load(set, "[styles]\r\n40001.type=symbol\r\n40001.name=flag\r\n40001.count=1\r\n"
              "40001.element.0.type=circle\r\n40002.type=symbol\r\n40002.name=bare\r\n"
              "20001.type=point\r\n20001.symbol.type=40001\r\n"
              "20002.type=point\r\n20002.symbol.type=target\r\n"
              "20003.type=point\r\n20003.symbol.size=5\r\n");
    // The three rows cover a type given as the number of a symbol style in the set, a type given
    // by name, and no type at all, where a size key alone leaves the part with the solid circle.
    const struct {
        int style;
        const char* symbol;
        int uid, elements;
    } cases[] = {
        {20001, "flag", 0, 1},
        {20002, "target", 16, 2},
        {20003, "solid circle", 1, 1},  // the default type, set through the key
    };
    for (const auto& c : cases) {
        // Adds the style number to any failure message inside the loop.
        SCOPED_TRACE(c.style);
        Tstyledef sd;
        ASSERT_TRUE(set.getStyleDef(sd, set.IndexOf(c.style)));
        ASSERT_NE(sd.Symbol, nullptr);
        // Both lookups must run after the style is read and before the checks: a part that merely
        // pointed at a shared symbol would then show the later lookup's contents instead of its
        // own.
        Tsymbol* shared = nullptr;
        styleman->getSymbol(set, "40002", shared);  // the shared symbols change; the copy does not
        styleman->getSymbol(set, "none", shared);
        EXPECT_EQ(sd.Symbol->symb.fname, c.symbol);
        EXPECT_EQ(sd.Symbol->symb.uid, c.uid);
        EXPECT_EQ(sd.Symbol->symb.getcount(), c.elements);
    }
}

TEST(StyleParts, EffectAssignCopiesOrClears) {
    TeffectData source, copy;
    // A null owner is accepted, so an effect can be used without a style.
    source.create(nullptr);
    source.setProperty("type", "zigzag");
    source.setProperty("colour", "red");
    copy.create(nullptr);
    copy.setProperty("width", "9");
    // The copy takes the whole effect, not just the keys that were set on the source. The source
    // never had a width set and holds 6, so the 9 set on the copy is replaced by 6.
    copy.assign(&source);
    EXPECT_EQ(copy.effectType, 1);
    EXPECT_EQ(copy.colourStr, "red");
    EXPECT_EQ(copy.width, 6);
    // Assigning null is a reset: the type goes back to 0 and the colour text to "0".
    copy.assign(nullptr);
    EXPECT_EQ(copy.effectType, 0);
    EXPECT_EQ(copy.colourStr, "0");
}

// Cleared, an effect holds what a new one holds, whatever was set, and keeps its style.
TEST(StyleParts, EffectClearedAsNewKeepsItsOwner) {
    Tstyledef owner;
    // The reference object never goes through create, so the comparison is with a bare constructed
    // effect.
    const TeffectData fresh;
    const char* const keys[][2] = {{"type", "beads"}, {"width", "9"},         {"spacing", "3"},
                                   {"random width", "2"}, {"random spacing", "4"}, {"colour", "blue:50"}};
    for (const auto& [key, value] : keys) {
        TeffectData effect;
        effect.create(&owner);
        effect.setProperty(key, value);
        effect.clear();
        // One key is set at a time, but all six are read back, so a field that clear leaves
        // behind, or one changed as a side effect of another key, shows up under its own name.
        for (const auto& [k, v] : keys) EXPECT_EQ(effect.getProperty(k), fresh.getProperty(k)) << key << " then " << k;
        // clear resets the values but must leave the pointer to the owning style as create set it.
        EXPECT_EQ(effect.fsd, &owner) << key;
    }
}

TEST(StyleSchema, PropertyTypes) {
    // In these rows colour keys give 51, yes/no switches give 5, and the opacities and priority
    // give 3. A key can have a type even when it is also the head of longer paths, as
    // caption.arrow is.
    const std::vector<std::pair<const char*, int>> cases = {
        {"fill.hatch.dot colour", 51}, {"line.back opacity", 3},   {"fill.symbols spill out", 5},
        {"category", 6},               {"line.symbol orientation", 1}, {"name", 6},
        {"fill.square spacing", 6},    {"fill.edge tint", 6},      {"caption.percent size", 6},
        {"fill.hatch.autocolour", 51}, {"type", 1},                {"description", 1},
        {"priority", 3},               {"style number", 6},        {"fill.edge graded", 5},
        {"line.curved", 5},            {"rectangular preview", 5}, {"caption.arrow", 1},
        {"caption.arrow path", 1},     {"text.bold", 5},           {"fill.second fill", 1},
        {"line.start.type", 1},        {"symbol.transparent", 5},  {"show in legend", 5},
        {"line.back line", 5},         {"caption.opacity", 3},     {"fill.has second hatch", 5},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(styleman->PropertyType(key), type) << key;
}

TEST(StyleSchema, Defaults) {
    // The object type is part of the question, since one key may answer differently for each:
    // rectangular preview is "no" for 2 and "yes" for 6.
    struct DefaultCase {
        int obtype;
        const char* key;
        const char* expected;
    };
    // Expected values are texts and must match to the character, so "0.200000" is not "0.2". These
    // defaults are separate from the values that replace bad input: line.gap lists 1.000000, yet a
    // gap of 0 is stored as 1.5.
    const std::vector<DefaultCase> cases = {
        {6, "line.width", "0.200000"},
        {6, "line.dot", "0.500000"},
        {6, "line.gap", "1.000000"},
        {6, "line.dash", "2.000000"},
        {6, "symbol.size", "4.000000"},
        {6, "text.height", "2.000000"},
        {6, "text.font", "Arial"},
        {6, "fill.colour", "14483455"},
        {6, "fill.opacity", "60"},
        {1, "caption.offset y", "-8"},
        {6, "caption.offset y", "0"},
        {6, "line.right.type", "none"},
        {6, "line.type", "solid"},
        {6, "line.right.effect.width", "6.000000"},
        {6, "line.start.type", "none"},
        {6, "line.symbol2.size", "4.000000"},
        {6, "fill.hatch2.colour", "black:100"},
        {6, "fill.hatch.type", "solid"},
        {6, "fill.symbol.type", "solid circle"},
        {6, "caption.panel.colour", "white"},
        {6, "caption.panel.border.width", "0.200000"},
        {6, "caption.arrow.size", ""},
        {6, "line.max gap", ""},
        {6, "caption.arrow path", "curved line"},
        {2, "rectangular preview", "no"},
        {6, "rectangular preview", "yes"},
        {1, "rectangular preview", ""},
        {6, "based on", "none"},
        {6, "preview scale", "10000"},
        {6, "shape.width", ""},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(styleman->defProp(c.obtype, c.key), c.expected) << c.obtype << " " << c.key;
}

// Every default the schema lists, with the standard values of the style manager, for each
// part the defaults apply to: the text defaults for text and caption keys alike, the line
// defaults for every line part, the "none" type of side lines.
TEST(StyleSchema, EveryListedDefaultUnderEveryHeadItAppliesTo) {
    struct Listed {
        const char* key;
        const char* expected;  // for object types 2 and 6
        // Null means that type 1 shares the expected text. An empty string could not serve as the
        // marker, because it is itself a valid expected answer.
        const char* forPoints = nullptr;  // for object type 1, when it differs
    };
    // Each group crosses its heads with its keys, so a key added to a group is asserted under all
    // of that group's heads. Heads carry their trailing dot because they are joined directly to
    // the key; the empty head gives top-level keys. A key whose answer differs between types 2 and
    // 6, such as rectangular preview, does not fit this table and is checked in the test above.
    const std::vector<std::pair<std::vector<std::string>, std::vector<Listed>>> groups = {
        {{""},
         {{"based on", "none"}, {"type", "polygon"}, {"caption", ""}, {"description", ""}, {"size on ground", "no"},
          {"show in legend", "yes"}, {"priority", "0"}, {"style number", "0"}, {"preview scale", "10000"}}},
        {{"text.", "caption."},
         {{"font", "Arial"}, {"bold", "no"}, {"italic", "no"}, {"outline", "no"}, {"underline", "no"},
          {"colour", "black:100"}, {"outline colour", "black:100"}, {"opacity", "100"}, {"outline width", "3"},
          {"height", "2.000000"}, {"hjustify", "centre"}, {"vjustify", "centre"}, {"location", "horizontal label"},
          {"offset x", "0"}, {"offset y", "0", "-8"}, {"arrow x", "0"}, {"arrow y", "0"}, {"line justify", "50"},
          {"arrow", "none"}, {"arrow path", "curved line"}, {"tip size", "5"}, {"effect", "none"},
          {"rotation", ""}, {"percent size", ""}}},
        {{"line.", "fill.hatch.", "fill.hatch2.", "caption.panel.border."},
         {{"type", "solid"}, {"colour", "black:100"}, {"dot colour", "black:100"}, {"back colour", "black:100"},
          {"width", "0.200000"}, {"dot", "0.500000"}, {"gap", "1.000000"}, {"dash", "2.000000"}, {"spacing", "3"},
          {"back extra width", "0"}, {"back line", "no"}, {"back opacity", ""}}},
        {{"line.right.", "line.left.", "line.centre."}, {{"type", "none"}, {"colour", "black:100"}, {"width", "0.200000"}}},
        {{"line."}, {{"symbol orientation", "upright"}, {"has second symbol", "no"}, {"curved", "no"}, {"max gap", ""}}},
        {{"line.right.effect.", "line.left.effect.", "line.centre.effect."},
         {{"type", "none"}, {"width", "6.000000"}, {"spacing", "10.000000"}, {"random width", "0.000000"},
          {"random spacing", "0.000000"}, {"colour", ""}}},
        {{"line.start.", "line.finish."}, {{"type", "none"}, {"size", ""}}},
        {{"symbol.", "line.symbol.", "line.symbol2.", "fill.symbol.", "fill.symbol2."},
         {{"type", "solid circle"}, {"colour", "black:100"}, {"size", "4.000000"}, {"rotation", "0"}, {"spacing", "5"},
          {"font", ""}, {"char", ""}}},
        {{"caption.panel."},
         {{"colour", "white"}, {"opacity", "100"}, {"vmargin", "0.8"}, {"hmargin", "1.5"}, {"type", "rectangular panel"},
          {"shadow", ""}}},
        {{"fill."},
         {{"type", "solid"}, {"colour", "14483455"}, {"opacity", "60"}, {"randomness", "0"}, {"dot size randomness", "0"},
          {"dot space randomness", "0"}, {"edge width", "0"}, {"dot size", "0.3"}, {"dot colour", "black:100"},
          {"dot spacing", "1"}, {"edge colour", "green:100"}, {"edge opacity", "10"}, {"edge graded", "no"},
          {"edge out", "no"}, {"symbols spill out", "no"}, {"has second hatch", "no"}, {"has second symbol", "no"},
          {"second fill", ""}}},
        {{"caption.arrow.", "caption.symbol.", "text.panel.", "shape."}, {{"type", ""}, {"size", ""}, {"colour", ""}}},
    };
    // For example, the text and caption group has 2 heads, 24 keys and 3 object types, giving 144
    // checks; only "offset y" with type 1 takes the alternative text, -8.
    for (const auto& [heads, listed] : groups)
        for (const std::string& head : heads)
            for (const Listed& l : listed)
                for (const int obtype : {1, 2, 6})
                    EXPECT_EQ(styleman->defProp(obtype, head + l.key), obtype == 1 && l.forPoints ? l.forPoints : l.expected)
                        << obtype << " " << head << l.key;
}

TEST(StyleSchema, InheritedDefaultSkipsTheFirstLine) {
    TStringList inherited;
    // As the only line it sits at index 0, which the lookup passes over, so the schema default is
    // returned.
    inherited.add("line.width=0.7");
    EXPECT_EQ(styleman->defProp(6, "line.width", &inherited), "0.200000");
    // Pushes the width line down to index 1, where it is found. The upper-case key in the next
    // check also shows that the lookup ignores case.
    inherited.insert(0, "name=roads");
    EXPECT_EQ(styleman->defProp(6, "LINE.WIDTH", &inherited), "0.7");
    EXPECT_EQ(styleman->defProp(6, "line.width", nullptr), "0.200000");
}

// Each source is added while the lower ones stay filled, so each new answer proves precedence and
// not just presence: 3, then 2, then 1.
TEST(StyleSchema, GetPropertyPrefersModifiersThenOwnThenInherited) {
    Tstyledef sd;
    sd.obType = 1;
    EXPECT_EQ(styleman->getProperty(sd, "caption.offset y"), "0");  // the polygon default
    // This is the first and only line of the list and it is still found, unlike in the list passed
    // to defProp, where the first line is skipped.
    sd.basedondef.add("line.width=3");
    EXPECT_EQ(styleman->getProperty(sd, "line.width"), "3");
    sd.thisdef.add("line.width=2");
    EXPECT_EQ(styleman->getProperty(sd, "line.width"), "2");
    // The mixed-case key must still match the lower-case query.
    sd.modifiers.add("Line.Width=1");
    EXPECT_EQ(styleman->getProperty(sd, "line.width"), "1");
}

}  // namespace
