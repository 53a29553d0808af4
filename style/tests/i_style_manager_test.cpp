// The style manager: its defaults, sizes in pixels, the current style, style lookups, the
// styles a style may be based on, chart kinds, and the applying of a record.
#include <gtest/gtest.h>

#include <string>

#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/tests/style_fixture.h"

namespace {

// Checks the shared style manager by feeding it small sets of records and comparing the styles,
// symbols, names and sizes it gives back. Record text goes through load() into a set, and the
// manager's lookups then fill a style or symbol from that set. The manager is reached through one
// global pointer and keeps a current style and scale, so tests that change these depend on
// TearDown to put them back.
class StyleManager : public StyleTest {
protected:
    void TearDown() override {
        styleman->setStyleDef(nullptr);
        // These are the values the Defaults test expects, so that test holds whichever test ran
        // before it.
        styleman->ppmm = 4.0;
        styleman->currentMp = 1.0;
        StyleTest::TearDown();
    }
    // Hides the base class's load() and puts the section header in front, so the tests need to
    // write only the keys of their records.
    static void load(Tstylesetrec& set, const std::string& text) { StyleTest::load(set, "[styles]\r\n" + text); }
};

TEST_F(StyleManager, Defaults) {
    TstyleMan& sm = *styleman;
    EXPECT_EQ(sm.defLineWidth, 0.2);
    EXPECT_EQ(sm.defaultColour, 14483455);
    EXPECT_EQ(sm.defOpacity, 60);
    EXPECT_EQ(sm.defFontSize, 2.0);
    EXPECT_EQ(sm.defSymbolSize, 4.0);
    EXPECT_EQ(sm.defPointLabelOffset, 8.0);
    EXPECT_EQ(sm.ghostcolour, 14474460);
    EXPECT_EQ(sm.ppmm, 4.0);
    EXPECT_EQ(sm.currentMp, 1.0);
    EXPECT_EQ(sm.lastcolour, -1);
    EXPECT_TRUE(sm.isDefaultStyleDef());
    // With no style set, the current style is the default object itself and not a copy, hence the
    // comparison of addresses.
    EXPECT_EQ(&sm.styleDef(), &sm.defStyleDef());
    EXPECT_EQ(sm.defBlankLine().linetype, 19);
    EXPECT_EQ(sm.defLine().fsd, &sm.defStyleDef());
    ASSERT_GT(sm.flineTypes.count(), 1);
    // The list pairs a displayed name with its type code, held as the entry's object; 19 has to
    // come first.
    EXPECT_EQ(sm.flineTypes.object(0), 19);
    EXPECT_EQ(sm.flineTypes[0], sm.lineName(19));
    for (int i = 0; i < sm.ffillTypes.count(); ++i) EXPECT_EQ(sm.FillCode(sm.ffillTypes[i]), sm.ffillTypes.object(i));
}

// On paper a size is multiplied by the 4 pixels a millimetre: 0.625 gives 2.5 pixels, rounded to
// 2. On the ground it is divided by currentMp: 10 at 2.5 gives 4.
TEST_F(StyleManager, PixelWidths) {
    Tstyledef ground;
    ground.sizeOnTheGround = true;
    const struct {
        bool onTheGround;
        double currentMp, mms, pixels;
        bool rounded;
    } cases[] = {
        {false, 1, 0.05, 1, false},   // 0.2 px, raised to the minimum
        {false, 1, 0, 0, false},      // nothing stays nothing
        {false, 1, 0.625, 2, true},   // 2.5 rounds to even
        {false, 1, 0.875, 4, true},   // 3.5 rounds to even
        {true, 0, 10, 10, false},     // no ground scale reads as 1 m a pixel
        {true, 2.5, 10, 4, false},
    };
    for (const auto& c : cases) {
        styleman->setStyleDef(c.onTheGround ? &ground : nullptr);
        styleman->currentMp = c.currentMp;
        const double pixels = c.rounded ? styleman->PixelWidth(c.mms) : styleman->PixelWidthD(c.mms);
        EXPECT_EQ(pixels, c.pixels) << c.mms;
    }
    // The last case set 2.5, and a usable scale is left alone. A zero is different: the width call
    // below replaces it with 1.0 in the manager itself.
    EXPECT_EQ(styleman->currentMp, 2.5);
    styleman->setStyleDef(&ground);
    styleman->currentMp = 0;
    styleman->PixelWidthD(10);
    EXPECT_EQ(styleman->currentMp, 1.0);
}

// ToMetric turns typed text into millimetres with six decimals and a point, even where the user
// types a comma; text that is no number gives zero. FromMetric goes the other way with two
// decimals and the user's separator: 50.8 mm in inches is 2.00, and 12.345 mm in centimetres is
// 1,23.
TEST_F(StyleManager, SizesOfTheStyleEditorInThePaperUnit) {
    TunitsGuard guard(*units);
    const struct {
        int paperUnit;
        char16_t separator;
        const char* typed;
        const char* mms;
        double shown;
        const char* shownText;
    } cases[] = {
        {4, u'.', "2.5", "2.500000", 2.5, "2.50"},
        {54, u'.', "1", "25.400000", 50.8, "2.00"},   // inches
        {3, u',', "0,5", "5.000000", 12.345, "1,23"},  // centimetres, decimal comma
        {4, u'.', "wide", "0.000000", 0, "0.00"},
    };
    for (const auto& c : cases) {
        units->PaperUnits = c.paperUnit;
        // The second separator takes the sign the decimal one leaves free, so the two never
        // coincide.
        setSeparators(c.separator, c.separator == u',' ? u'.' : u',');
        EXPECT_EQ(styleman->ToMetric(c.typed), c.mms) << c.typed;
        EXPECT_EQ(styleman->FromMetric(c.shown), c.shownText) << c.shown;
    }
    units->PaperUnits = 4;
    units->LinearUnits = 53;
    // False asks for the paper unit and true for the unit on the ground.
    EXPECT_EQ(styleman->UnitStr(false), "mm");
    EXPECT_EQ(styleman->UnitStr(true), "ft");
}

TEST_F(StyleManager, LookupsByNumberAndName) {
    Tstylesetrec set;
    load(set, "10001.type=line\r\n10001.name=road\r\n");
    Tstyledef sd;
    // No record is numbered 5, so the quick lookup falls back to the one record the set holds.
    styleman->quickGetStyle(set, 5, sd);
    EXPECT_EQ(sd.uid, "10001");
    EXPECT_EQ(sd.name, "road");

    // A marker that shows whether a failed lookup touches the style: getStyle must return false
    // and leave it as it was. The second call fails because road is a line, type 2, and type 6 is
    // asked for.
    sd.name = "kept";
    EXPECT_FALSE(styleman->getStyle(set, 5, sd));
    EXPECT_FALSE(styleman->getStyle(set, "road", 6, sd));
    EXPECT_EQ(sd.name, "kept");
    EXPECT_TRUE(styleman->getStyle(set, 10001, sd));
    EXPECT_EQ(sd.obType, 2);

    EXPECT_TRUE(styleman->getStyle(set, "lane", sd, nullptr, 2, true));  // a new style of that name
    EXPECT_EQ(sd.name, "lane");
    EXPECT_EQ(sd.ssr, &set);
    EXPECT_EQ(sd.uid, "10001");  // clearing keeps the number

    Tstylesetrec empty;
    sd.name = "gone";
    // With no record to fall back on, the quick lookup clears the style and its earlier name is
    // lost.
    styleman->quickGetStyle(empty, 5, sd);
    EXPECT_EQ(sd.name, "");
}

// Symbol style 40001 "flag" of one circle, global id 123456, and 40002 "bare" of no element.
constexpr const char* kSymbolStyles =
    "40001.type=symbol\r\n40001.id=123456\r\n40001.name=flag\r\n40001.cx=5\r\n40001.count=1\r\n"
    "40001.element.0.type=circle\r\n40001.element.0.radius=25\r\n"
    "40002.type=symbol\r\n40002.name=bare\r\n";

TEST_F(StyleManager, ASymbolByStyleNumberOrGlobalIdIsBuiltFromItsRecord) {
    Tstylesetrec set;
    load(set, kSymbolStyles);
    for (const char* reference : {"40001", "123456"}) {
        SCOPED_TRACE(reference);
        Tsymbol* sym = nullptr;
        EXPECT_TRUE(styleman->getSymbol(set, reference, sym));
        // Symbols built from records share one object held by the manager, so the next such lookup
        // overwrites what this pointer shows.
        ASSERT_EQ(sym, styleman->fsym.get());
        EXPECT_EQ(sym->fname, "flag");
        EXPECT_EQ(sym->ssr, &set);
        EXPECT_FALSE(sym->isPredefined);
        EXPECT_EQ(sym->anchorx, 5);
        ASSERT_EQ(sym->getcount(), 1);
        EXPECT_EQ(sym->element(0).obType, Telement::kCircle);
        // The record gives a radius of 25, and the element holds the full width of 50.
        EXPECT_EQ(sym->element(0).width, 50);
    }
    // The next record starts from a cleared symbol.
    Tsymbol* sym = nullptr;
    EXPECT_TRUE(styleman->getSymbol(set, "40002", sym));
    EXPECT_EQ(sym->fname, "bare");
    EXPECT_EQ(sym->getcount(), 0);
    EXPECT_EQ(sym->anchorx, 0);
}

TEST_F(StyleManager, AnyOtherNameGivesItsBuiltInSymbolOrTheSecond) {
    Tstylesetrec set;
    load(set, kSymbolStyles);
    const struct {
        const char* name;
        const char* symbol;
        int uid, elements;
    } cases[] = {
        {"target", "target", 16, 2},
        {"no such symbol", "solid circle", 1, 1},
        {"40009", "solid circle", 1, 1},                 // a number the set does not hold
        {"99999999999999999999", "solid circle", 1, 1},  // beyond every number
        {"flag", "solid circle", 1, 1},                  // a set's symbol goes by number only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tsymbol* sym = nullptr;
        EXPECT_TRUE(styleman->getSymbol(set, c.name, sym));
        ASSERT_NE(sym, nullptr);
        // A built-in symbol does not come from the object used for records, yet its ssr is still
        // set to the set that was passed in.
        EXPECT_NE(sym, styleman->fsym.get());
        EXPECT_EQ(sym->fname, c.symbol);
        EXPECT_EQ(sym->uid, c.uid);
        EXPECT_EQ(sym->getcount(), c.elements);
        EXPECT_TRUE(sym->isPredefined);
        EXPECT_EQ(sym->ssr, &set);
    }
}

TEST_F(StyleManager, BuiltInSymbolsAreMadeAgainWhenTheirCacheIsGone) {
    Tstylesetrec set;
    Tsymbol* sym = nullptr;
    // A first lookup comes before the section is erased; the second must make the symbols again
    // and write the section back.
    styleman->getSymbol(set, "target", sym);
    settings()->EraseSection("symbols");
    EXPECT_TRUE(styleman->getSymbol(set, "target", sym));
    EXPECT_EQ(sym->getcount(), 2);
    EXPECT_TRUE(settings()->sectionExists("symbols"));
}

TEST_F(StyleManager, TheDefaultStyleOfATypeIsTheFirstWithoutName) {
    Tstylesetrec set;
    load(set, "1.type=polygon\r\n1.name=woods\r\n2.type=polygon\r\n2.caption=plain\r\n");
    Tstyledef sd;
    // getDefaultStyle takes no set as an argument, so the style has to carry the one to search.
    sd.ssr = &set;
    styleman->getDefaultStyle(6, sd);
    EXPECT_EQ(sd.uid, "2");
    EXPECT_EQ(sd.caption, "plain");
    // The set holds no line, so the result is a plain style of the type asked for, with the
    // caption Abc.
    styleman->getDefaultStyle(2, sd);
    EXPECT_EQ(sd.obType, 2);
    EXPECT_EQ(sd.caption, "Abc");
}

TEST_F(StyleManager, AllowedBasesLeaveOutEveryStyleWhoseChainReachesTheStyle) {
    Tstylesetrec set;
    load(set,
         "1.type=polygon\r\n"
         "2.type=polygon\r\n2.based on=1\r\n"
         "3.type=polygon\r\n3.based on=2\r\n"
         "4.type=polygon\r\n"
         "5.type=polygon\r\n5.based on=6\r\n"  // 5 and 6 loop without passing through 1
         "6.type=polygon\r\n6.based on=5\r\n"
         "7.type=polygon\r\n7.based on=unclassified polygon\r\n"
         "8.type=polygon\r\n8.based on=99\r\n"
         "10001.type=line\r\n");
    TStringList list;
    styleman->getAllowableBasedOn(set, "1", list);
    EXPECT_EQ(list.commaText(), "4,5,6,7,8");
    // Each entry carries the address of its record in the set, not a copy; index 3 counts from
    // zero and is style 4.
    EXPECT_EQ(list.object(0), reinterpret_cast<std::intptr_t>(set.getrec(3)));
    // The same list is passed again and must be refilled, not appended to. Nothing is based on 3,
    // so only 3 itself drops out.
    styleman->getAllowableBasedOn(set, "3", list);
    EXPECT_EQ(list.commaText(), "1,2,4,5,6,7,8");
    styleman->getAllowableBasedOn(set, "42", list);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(StyleManager, ChartKinds) {
    const char* const names[] = {"table", "shop label", "pie", "histogram", "unit histogram", "graph", "rose", "split circle"};
    for (int code = 1; code <= 8; ++code) {
        EXPECT_EQ(styleman->ChartName(code), names[code - 1]);
        EXPECT_EQ(styleman->ChartCode(names[code - 1]), code);
    }
    EXPECT_EQ(styleman->ChartName(9), "single pie");
    // The name for code 9 does not lead back to 9: like the empty string, it gives 3, the code of
    // pie.
    for (const char* other : {"single pie", "Pie", ""}) EXPECT_EQ(styleman->ChartCode(other), 3) << other;
}

TEST_F(StyleManager, ApplyResolvesTheRecordItselfAndMakesItCurrent) {
    Tstylesetrec set;
    load(set, "1.type=polygon\r\n1.name=twin\r\n1.caption=first\r\n2.type=polygon\r\n2.name=twin\r\n2.caption=second\r\n");
    // Both records are called twin, and index 1 is the second of them. Resolving by name could end
    // at the first, so the caption proves that the record itself was used.
    Tstyledef& sd = set.apply(*set.getrec(1));
    EXPECT_EQ(sd.caption, "second");
    EXPECT_EQ(sd.uid, "2");
    EXPECT_EQ(&styleman->styleDef(), &sd);

    EXPECT_EQ(set.apply(6, 0).caption, "first");
    EXPECT_EQ(set.lastIndex, 0);
    // An index of -1 gives a cleared style of the type and leaves lastIndex at the record applied
    // before.
    Tstyledef& cleared = set.apply(2, -1);
    EXPECT_EQ(cleared.obType, 2);
    EXPECT_EQ(set.lastIndex, 0);

    Tstylerec loose(&set);  // a record made for the set, not in its list
    loose.obType = 6;
    loose.uid = "9";
    // The loose record has no caption of its own, so the text first can only come through its
    // base, style 1.
    loose.a.add("based on=1");
    {
        Tstyledef temporary;
        EXPECT_EQ(set.apply(loose, temporary).caption, "first");
        EXPECT_EQ(&styleman->styleDef(), &temporary);
    }
    EXPECT_TRUE(styleman->isDefaultStyleDef());  // the freed style is no longer current
}

TEST_F(StyleManager, AddRangeStoresTheDefinitionAsANewStyle) {
    Tstylesetrec set;
    TStringList definition;
    definition.add("name=heights");
    definition.add("range.count=3");
    Tstylerec* rec = styleman->addRange("range", set, definition);
    EXPECT_EQ(rec->obType, 14);
    // The set was empty, so this is the number the first style of type 14 receives.
    EXPECT_EQ(rec->uid, "50001");
    EXPECT_EQ(rec->a.text(), "name=heights\r\nrange.count=3\r\n");
}

}  // namespace
