/*
 * Checks how unit codes are named, converted, stored and restored. Tunits does the naming and
 * converting, and also holds a set of current settings that can be compared with a plain
 * TunitsRec. Settings travel as words, not numbers, through an ini section, a string list or a
 * short definition text, and unitNameToCode turns such words back into codes. The global units
 * object is shared state: its custom names and factors affect the lookups and conversions that
 * follow.
 */
#include "foundation/i_base_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

class UnitsTest : public FoundationTest {
protected:
    void SetUp() override {
        // The base SetUp must be called by hand because this override replaces it.
        FoundationTest::SetUp();
        startOs();
        // Set after startOs, so that these separators are the ones in force while a test runs.
        setSeparators(u'.', u',');
    }
};

// Every code that has a settings word of its own.
constexpr int kWordCodes[] = {0,   1,   2,   3,   4,   5,   6,   7,   50,  51,  52,  53,  54,  55,  56,  57,  58,
                              59,  60,  61,  62,  63,  80,  81,  82,  83,  84,  100, 101, 102, 103, 104, 105, 106,
                              107, 150, 151, 152, 153, 154, 155, 156, 200, 201, 202, 203, 204, 205, 206, 250};

// Gives the groups different places, for example 5 for lengths and areas, 6 for angles and
// altitude, 7 for osdigits, so a value copied between groups is noticed. Any code may go into any
// unit field.
void setAll(TunitsRec& rec, int unit, int places) {
    rec.LinearUnits = rec.PaperUnits = rec.FontUnits = rec.AreaUnits = unit;
    rec.angleUnits = rec.latlongUnits = rec.altitudeUnits = unit;
    rec.LinearDecPlaces = rec.FontDecplaces = rec.PaperDecplaces = rec.areaDecPlaces = places;
    rec.angleDecPlaces = rec.latlongDecPlaces = rec.altitudeDecPlaces = places + 1;
    rec.osdigits = places + 2;
}

// Compares the settings that a TunitsRec stores. Extras of Tunits such as fixedDecimal are not
// covered and need their own checks.
void expectSameSettings(const TunitsRec& a, const TunitsRec& b) {
    EXPECT_EQ(a.LinearUnits, b.LinearUnits);
    EXPECT_EQ(a.LinearDecPlaces, b.LinearDecPlaces);
    EXPECT_EQ(a.PaperUnits, b.PaperUnits);
    EXPECT_EQ(a.FontUnits, b.FontUnits);
    EXPECT_EQ(a.FontDecplaces, b.FontDecplaces);
    EXPECT_EQ(a.PaperDecplaces, b.PaperDecplaces);
    EXPECT_EQ(a.AreaUnits, b.AreaUnits);
    EXPECT_EQ(a.areaDecPlaces, b.areaDecPlaces);
    EXPECT_EQ(a.angleUnits, b.angleUnits);
    EXPECT_EQ(a.angleDecPlaces, b.angleDecPlaces);
    EXPECT_EQ(a.latlongUnits, b.latlongUnits);
    EXPECT_EQ(a.latlongDecPlaces, b.latlongDecPlaces);
    EXPECT_EQ(a.altitudeUnits, b.altitudeUnits);
    EXPECT_EQ(a.altitudeDecPlaces, b.altitudeDecPlaces);
    EXPECT_EQ(a.osdigits, b.osdigits);
}

}  // namespace

TEST_F(UnitsTest, DefaultsOfARecordAndOfTheUnitSystem) {
    const TunitsRec rec;
    EXPECT_EQ(rec.LinearUnits, 2);
    EXPECT_EQ(rec.LinearDecPlaces, 3);
    EXPECT_EQ(rec.PaperUnits, 4);
    EXPECT_EQ(rec.FontUnits, 4);
    EXPECT_EQ(rec.FontDecplaces, 2);
    EXPECT_EQ(rec.PaperDecplaces, 2);
    EXPECT_EQ(rec.AreaUnits, 102);
    EXPECT_EQ(rec.areaDecPlaces, 2);
    EXPECT_EQ(rec.angleUnits, 200);
    EXPECT_EQ(rec.angleDecPlaces, 2);
    EXPECT_EQ(rec.latlongUnits, 200);
    EXPECT_EQ(rec.latlongDecPlaces, 6);
    EXPECT_EQ(rec.altitudeUnits, 2);
    EXPECT_EQ(rec.altitudeDecPlaces, 3);
    EXPECT_EQ(rec.osdigits, 8);
    // The started system begins with the same settings as a bare record, which is why later tests
    // can use TunitsRec() as the expected default.
    expectSameSettings(*units, rec);
    EXPECT_TRUE(units->fixedDecimal);
    EXPECT_FALSE(units->wantdecplaces);
    EXPECT_EQ(units->coordinateFormat, 0);
    EXPECT_EQ(units->customLengthFactor, 0);
}

TEST_F(UnitsTest, ClearAndAssign) {
    TunitsRec a, b;
    setAll(a, 53, 5);
    b.assign(a);
    expectSameSettings(a, b);
    // Clearing means going back to the defaults, not to zeros.
    b.clear();
    expectSameSettings(b, TunitsRec());
}

TEST_F(UnitsTest, NamesToCodes) {
    // Case, outer spaces and a leading "linear:" or "area:" do not matter. A "per" name is the
    // plain code plus 1000, so "per foot" is 1053. Unknown words give -1000, but an unknown unit
    // after "per" gives 0. An empty text means metres (2), while a prefix with nothing behind it
    // is unknown.
    const std::pair<const char*, int> cases[] = {
        {"linear: Kilometres", 1},
        {"per square foot", 1154},
        {"per foot", 1053},
        {"Per Square Survey Foot", 1156},
        {"per inch", 1054},
        {"per square inch", 1155},
        {"per metre", 1002},
        {"per hectare", 1102},
        {"per furlong", 0},
        {"furlongs", -1000},
        {"metre", -1000},  // display names are not settings words
        {"", 2},
        {"chains", 63},
        {"US Survey Feet", 62},
        {"KM", 1},
        {"m", 2},
        {"cm", 3},
        {"mm", 4},
        {"yd", 52},
        {"ft", 53},
        {"'", 53},
        {"\"", 54},
        {"pt", 55},
        {"ha", 102},
        {"none", 250},
        {"area:  hectares ", 102},
        {"linear:", -1000},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(units->unitNameToCode(name), code) << name;
}

TEST_F(UnitsTest, EverySettingsWordReadsBackToItsCode) {
    for (int code : kWordCodes) {
        const std::string word = units->rawLongUnitsName(code);
        // Stops here on an empty word, since reading one back would give 2 and hide the gap for
        // that code.
        ASSERT_FALSE(word.empty()) << code;
        EXPECT_EQ(units->unitNameToCode(word), code) << word;
    }
    EXPECT_EQ(units->rawLongUnitsName(1), "Kilometres");
    EXPECT_EQ(units->rawLongUnitsName(9), "");
}

TEST_F(UnitsTest, CustomUnitsAreNamedByTheUser) {
    // Both custom names are still empty. If they took part in the lookup, this text would give 79
    // or 199 and not metres.
    EXPECT_EQ(units->unitNameToCode(""), 2);  // an empty custom name never matches
    units->customLengthUnit = "Rods";
    units->customAreaUnit = "Roods";
    // The user's names are found without regard to case, but are given back below as they were
    // written.
    EXPECT_EQ(units->unitNameToCode("rods"), 79);
    EXPECT_EQ(units->unitNameToCode("ROODS"), 199);
    EXPECT_EQ(units->rawLongUnitsName(79), "Rods");
    EXPECT_EQ(units->shortUnitName(199), "Roods");
    EXPECT_EQ(units->LongUnitName(79), "Rods");
}

TEST_F(UnitsTest, DisplayNamesAndSymbols) {
    EXPECT_EQ(units->shortUnitName(1), "km");
    EXPECT_EQ(units->shortUnitName(102), "ha");
    EXPECT_EQ(units->shortUnitName(205), "\"");
    EXPECT_EQ(units->shortUnitName(0), "metric (automatic)");
    EXPECT_EQ(units->shortUnitName(202), "degrees, minutes, and seconds");
    // A code may have a settings word and still no symbol, in which case the answer is empty.
    EXPECT_EQ(units->shortUnitName(56), "");
    EXPECT_EQ(units->LongUnitName(1), "Kilometre");
    EXPECT_EQ(units->LongUnitName(153), "square yard");
    EXPECT_EQ(units->LongUnitName(80), "");
    EXPECT_EQ(units->LongUnitName(1002), "per metre");
    // Code 80 has no display name, so its "per" form has none either and is not a lone "per".
    EXPECT_EQ(units->LongUnitName(1080), "");
    EXPECT_EQ(units->LongUnitsName(2), "metres");
    // The plural call keeps the singular for "per" names.
    EXPECT_EQ(units->LongUnitsName(1053), "per foot");
    EXPECT_EQ(units->LongUnitsName(1056), "");
    // These take no code: they show the symbols of the units currently set, here the defaults 2
    // and 4.
    EXPECT_EQ(units->LinearUnitStr(), "m");
    EXPECT_EQ(units->PaperUnitStr(), "mm");
    EXPECT_EQ(units->fontUnitStr(), "mm");
    // "per" names read back to their codes
    for (int code : {1002, 1052, 1053, 1054, 1102, 1153, 1154, 1155, 1156})
        EXPECT_EQ(units->unitNameToCode(units->LongUnitName(code)), code) << code;
}

TEST_F(UnitsTest, NamesAreTranslatedExceptAngleSymbols) {
    // The handler receives the Tos object as sender and translates by changing linguaTerm in
    // place. Checking the group keeps other texts untouched.
    os->onLingua = [](TObject* sender) {
        auto* services = static_cast<Tos*>(sender);
        if (services->linguaGroup == "units") services->linguaTerm = "<" + services->linguaTerm + ">";
    };
    EXPECT_EQ(units->shortUnitName(1), "<km>");
    EXPECT_EQ(units->shortUnitName(200), "°");
    EXPECT_EQ(units->shortUnitName(203), "rad");
    EXPECT_EQ(units->LongUnitName(2), "<metre>");
    EXPECT_EQ(units->LongUnitsName(2), "<metres>");
    // The settings word stays untranslated, so settings saved under one language can be read under
    // another.
    EXPECT_EQ(units->rawLongUnitsName(2), "metres");
}

TEST_F(UnitsTest, ConversionsOfFixedUnits) {
    const struct {
        int code;
        // The base is the metre, the square metre or the degree, depending on the kind of unit:
        // one radian is 180 / pi, and one of code 206 is 0.9 degrees.
        double metric;  // of one unit
    } cases[] = {
        {1, 1000},
        {3, 0.01},
        {51, 1609.344},
        {52, 0.9144},
        {53, 0.3048},
        {54, 0.0254},
        {55, 0.0254 / 72},
        {56, 0.3048},
        {57, 0.9144},
        {61, 1609.344},
        {62, 0.304800609},
        {63, 20.1168},
        {101, 1e6},
        {102, 1e4},
        {107, 1e-18},
        {151, 2589988.110336},
        {152, 4046.8564224},
        {154, 0.09290304},
        {156, 0.092903411},
        {200, 1},
        {203, 180 / std::numbers::pi},
        {206, 0.9},
    };
    for (const auto& c : cases) {
        // A ratio is compared because the sizes run from 1e-18 to over a million. An absolute
        // margin of 1e-12 would accept any tiny result for code 107.
        EXPECT_NEAR(units->ToMetric(1, c.code) / c.metric, 1, 1e-12) << c.code;
        EXPECT_NEAR(units->FromMetric(c.metric, c.code), 1, 1e-12) << c.code;
        // unitfactor is the multiplier from metric to the unit, the inverse of the unit's size:
        // for code 1 it is 0.001.
        EXPECT_NEAR(units->unitfactor(c.code) * c.metric, 1, 1e-12) << c.code;
    }
    // Codes without a single factor hand the value through unchanged in both directions.
    for (int code : {-1000, 80, 84, 201, 204, 250}) {
        EXPECT_EQ(units->ToMetric(7.5, code), 7.5) << code;
        EXPECT_EQ(units->FromMetric(7.5, code), 7.5) << code;
    }
}

TEST_F(UnitsTest, AutomaticCodesChooseAUnitBySize) {
    const struct {
        double value;
        // The codes 0, 50, 100 and 150 stand for a family from which one unit is picked: 1500 with
        // code 0 becomes 1.5 in code 1. A value too small for the family, or a negative one, stays
        // as it is and reports code 0.
        int code, chosen;
        double result;
    } cases[] = {
        {1700, 50, 52, 1700 / 0.9144},  // below 1924.76 m: still yards
        {1925, 50, 51, 1925 / 1609.344},
        {1, 50, 53, 1 / 0.3048},  // limits in yards, not metres
        {1.1, 50, 52, 1.1 / 0.9144},
        {0.5, 50, 53, 0.5 / 0.3048},
        {0.2, 50, 54, 0.2 / 0.0254},
        {1500, 0, 1, 1.5},
        {1, 0, 2, 1},
        {0.005, 0, 4, 5},
        {5e-6, 0, 5, 5},
        {5e-9, 0, 6, 5},
        {5e-12, 0, 7, 5},
        {1e-15, 0, 0, 1e-15},
        {-3, 0, 0, -3},
        {2e6, 100, 101, 2},
        {5e4, 100, 102, 5},
        {5, 100, 103, 5},
        {0.5, 100, 105, 5e5},
        {1e-7, 100, 106, 1e5},
        {4e6, 150, 151, 4e6 / 2589988.110336},
        {1e4, 150, 152, 1e4 / 4046.8564224},
        {2, 150, 153, 2 / 0.83612736},
        {0.5, 150, 154, 0.5 / 0.09290304},
        {0.1, 150, 155, 0.1 / 0.00064516},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(units->FromMetric(c.value, c.code) / c.result, 1, 1e-12) << c.value << " in " << c.code;
        // chosenUnit takes no argument and tells about the conversion just made, so it has to be
        // read before the next FromMetric.
        EXPECT_EQ(units->chosenUnit(), c.chosen) << c.value << " in " << c.code;
        // The automatic code does not say which unit was picked. To convert back, a caller needs
        // the chosen code.
        EXPECT_EQ(units->ToMetric(c.value, c.code), c.value);  // automatic codes are not converted back
    }
    EXPECT_NEAR(units->FromMetric(1700, 50), 1859.14, 0.005);
}

TEST_F(UnitsTest, CustomFactorsConvertBothWays) {
    // The factor is still 0 here, and the value comes back unchanged where dividing by it would
    // give infinity.
    EXPECT_EQ(units->ToMetric(6, 79), 6);  // no factor yet
    units->customLengthFactor = 2;
    units->customAreaFactor = 0.5;
    // The factor counts custom units per metric unit: 3 * 2 = 6 on the way out, and 6 / 2 = 3 on
    // the way back.
    EXPECT_EQ(units->FromMetric(3, 79), 6);
    EXPECT_EQ(units->ToMetric(6, 79), 3);
    EXPECT_EQ(units->FromMetric(3, 199), 1.5);
    EXPECT_EQ(units->ToMetric(1.5, 199), 3);
}

TEST_F(UnitsTest, MetricTests) {
    // The "per" codes follow their base unit, so 1002 is metric and 1053 is not. The code for an
    // unknown name, -1000, also counts as metric.
    for (int code : {0, 1, 7, 10, 102, 1002, -1000}) EXPECT_TRUE(Tunits::isMetric(code)) << code;
    for (int code : {50, 53, 152, 1053}) EXPECT_FALSE(Tunits::isMetric(code)) << code;
    units->LinearUnits = 10;
    EXPECT_TRUE(units->LinearMetric());
    // LinearMetric looks at the current LinearUnits and ends earlier than isMetric: 10 still
    // passes and 11 does not, although isMetric accepts 102.
    units->LinearUnits = 11;
    EXPECT_FALSE(units->LinearMetric());
    units->LinearUnits = 53;
    EXPECT_FALSE(units->LinearMetric());
}

TEST_F(UnitsTest, IniRoundTripForEveryCode) {
    TQVini ini;
    // The same ini serves all codes, so each save must overwrite the section left by the one
    // before. The varying places keep a stale number from passing as right.
    for (int code : kWordCodes) {
        TunitsRec saved, loaded;
        setAll(saved, code, code % 7);
        saved.saveToIni(ini, "measurement units");
        loaded.loadFromIni(ini, "measurement units");
        SCOPED_TRACE(code);
        expectSameSettings(loaded, saved);
    }
}

TEST_F(UnitsTest, IniKeysAndDefaults) {
    TQVini ini;
    TunitsRec rec;
    rec.LinearUnits = 53;
    rec.osdigits = 10;
    rec.saveToIni(ini, "units");
    // Pins the whole text, including the order of the keys, the \r\n endings and the blank line
    // after the section.
    EXPECT_EQ(ini.asText(),
              "[units]\r\nlinear=feet\r\nlinear dec places=3\r\narea=hectares\r\narea dec places=2\r\n"
              "angle=degrees\r\nangle dec places=2\r\nlat long=degrees\r\nlat long dec places=6\r\n"
              "paper=millimetres\r\npaper dec places=2\r\nfont=millimetres\r\nfont dec places=2\r\n"
              "altitude=metres\r\naltitude dec places=3\r\nOS digits=10\r\n\r\n");

    TStringList lines;
    // Keys match in any case. An unreadable number becomes 0 and not the default of 2, and an
    // empty angle becomes degrees, although unitNameToCode reads an empty text as metres.
    lines.setText("[u]\r\nlinear=yards\r\nAREA=acres\r\nangle=\r\npaper dec places=x\r\n");
    TQVini partial(lines);
    // Fills the record with other values first, so a missing key that was merely skipped would
    // leave 203 or a wrong number of places behind.
    setAll(rec, 203, 9);
    rec.loadFromIni(partial, "u");
    EXPECT_EQ(rec.LinearUnits, 52);
    EXPECT_EQ(rec.AreaUnits, 152);
    EXPECT_EQ(rec.angleUnits, 200);  // an empty unit is the key's default
    EXPECT_EQ(rec.PaperDecplaces, 0);
    EXPECT_EQ(rec.latlongUnits, 200);  // missing keys take the defaults
    EXPECT_EQ(rec.latlongDecPlaces, 6);
    EXPECT_EQ(rec.osdigits, 8);
}

TEST_F(UnitsTest, SaveToListAppendsASection) {
    TStringList list;
    list.add("before");
    TunitsRec rec;
    rec.AreaUnits = 100;
    rec.saveToList(list, "measurement units");
    // One line from before, the section header, 15 settings and a closing blank line make 18.
    ASSERT_EQ(list.count(), 18);
    EXPECT_EQ(list[1], "[measurement units]");
    EXPECT_EQ(list[2], "linear=metres");
    EXPECT_EQ(list[4], "area=metric area");
    EXPECT_EQ(list[16], "OS digits=8");
    EXPECT_EQ(list[17], "");
    // The list can be parsed as an ini at once: the line before the header does no harm.
    TQVini ini(list);
    TunitsRec loaded;
    loaded.loadFromIni(ini, "measurement units");
    expectSameSettings(loaded, rec);
}

TEST_F(UnitsTest, CustomNamesTravelInSettingsWords) {
    units->customLengthUnit = "Rods";
    TunitsRec rec;
    rec.LinearUnits = 79;
    TQVini ini;
    rec.saveToIni(ini, "u");
    // The stored word is the user's own name, not the code. It reads back as 79 only while units
    // holds the same custom name.
    EXPECT_EQ(ini.readString("u", "linear", ""), "Rods");
    TunitsRec loaded;
    loaded.loadFromIni(ini, "u");
    EXPECT_EQ(loaded.LinearUnits, 79);
}

TEST_F(UnitsTest, DefinitionTextHoldsOnlyChanges) {
    // Nothing differs from the defaults yet, so the text is empty.
    EXPECT_EQ(units->getdef(), "");
    units->LinearUnits = 53;
    units->areaDecPlaces = 4;
    units->latlongUnits = 202;
    units->osdigits = 6;
    const std::string def = units->getdef();
    // Only the four changed settings appear, joined by \r\n with none at the end. The keys also
    // differ from the ini keys: "area places" here, "area dec places" there.
    EXPECT_EQ(def, "linear=feet\r\narea places=4\r\nlatlong=degrees, minutes and seconds\r\nos digits=6");
    units->fixedDecimal = false;
    Tunits other;
    other.setdef(def);
    expectSameSettings(other, *units);
    // An empty definition means all defaults, and it also sets fixedDecimal back, which is not
    // part of the text.
    units->setdef("");
    expectSameSettings(*units, TunitsRec());
    EXPECT_TRUE(units->fixedDecimal);
}

TEST_F(UnitsTest, DefinitionKeysAreExact) {
    // Unlike in an ini, case and leading spaces count here, so "Linear" and " area" are ignored,
    // as is a line without an equals sign. A plain \n separates the lines as well as \r\n does.
    units->setdef("Linear=feet\nlinear places=5\n area=acres\narea=\nlinear=\nangle=grads\nnoise");
    EXPECT_EQ(units->LinearUnits, 2);  // "linear=" is metres
    EXPECT_EQ(units->LinearDecPlaces, 5);
    EXPECT_EQ(units->AreaUnits, 102);  // "area=" is hectares
    EXPECT_EQ(units->angleUnits, 206);
    // Each definition starts from the defaults, so the five places set by the one before must be
    // gone.
    units->setdef("area=acres\r\nfont places=1");
    EXPECT_EQ(units->AreaUnits, 152);
    EXPECT_EQ(units->FontDecplaces, 1);
    EXPECT_EQ(units->LinearDecPlaces, 3);  // reset before the text is applied
}

TEST_F(UnitsTest, GuardRestoresTheSettings) {
    // Differs from the default of 3, so that putting back the previous value can be told from a
    // reset.
    units->LinearDecPlaces = 1;
    {
        // The second argument becomes LinearDecPlaces for the guard's lifetime. The other settings
        // are remembered too, so the body may change them freely.
        const TunitsGuard keep(*units, 4);
        EXPECT_EQ(units->LinearDecPlaces, 4);
        units->latlongDecPlaces = 0;
        units->angleUnits = 202;
    }
    EXPECT_EQ(units->LinearDecPlaces, 1);
    EXPECT_EQ(units->latlongDecPlaces, 6);
    EXPECT_EQ(units->angleUnits, 200);
    {
        // Without a number the guard changes nothing and only saves and restores.
        const TunitsGuard keep(*units);
        units->areaDecPlaces = 7;
    }
    EXPECT_EQ(units->areaDecPlaces, 2);
}
