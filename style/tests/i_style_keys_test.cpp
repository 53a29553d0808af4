// The key tables: every row of every part agrees with itself in clear, reading, the text of
// its value, the schema's default and the schema's type; and a key added as one row appears
// in all of them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "style/i_style.h"
#include "style/i_style_keys.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

// Values to read into a key: one of them changes its value, and one comes back as it was
// written (a number that only an exact text reads back, a colour with its tint, a keyword).
const char* const kKeySamples[] = {"0.30000000000000004", "2.5", "-3", "yes", "no", "red:40", "red:100", "none",
                                   "dashed", "blob", "beads", "halo", "right", "bottom", "label above",
                                   "round cornered panel", "ring", "symbols", "vertical axis follows line",
                                   "target", "x|y", "point", "line", "Verdana"};

// Keys whose default text does not read back as the value the key starts with, and why.
struct KnownDisagreement {
    const TkeyTable* table;  // the key's table, or none for any
    const char* path;        // the key, or the end of its path
    int obType;              // 0: every type
    const char* why;
};

std::vector<KnownDisagreement> knownDisagreements() {
    return {
        {&propsOf<TLineData>(), "dot colour", 0, "a dot colour starts as the line colour (-1); the schema shows black"},
        {nullptr, "caption.panel.opacity", 0, "a caption's panel starts at opacity 60; the schema shows 100"},
        {nullptr, "rectangular preview", 2, "a style starts with a rectangular preview; the schema shows no for lines"},
    };
}

const char* knownDisagreement(const TkeyPath& key, int obType) {
    for (const KnownDisagreement& k : knownDisagreements())
        if ((k.table ? k.table == key.table && key.key == k.path : key.path == k.path) &&
            (!k.obType || k.obType == obType))
            return k.why;
    return nullptr;
}

std::vector<TkeyPath> everyKeyPath() {
    std::vector<TkeyPath> paths;
    propsOf<Tstyledef>().list("", true, nullptr, paths);
    return paths;
}

class StyleKeys : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        load(set, "[styles]\r\n40001.type=symbol\r\n40001.name=flag\r\n40001.count=1\r\n"
                  "40001.element.0.type=circle\r\n");
    }
    // A style of the set and type with the parts on the key's path made, and nothing set.
    void prepare(Tstyledef& sd, int obType, const TkeyPath& key) {
        sd.ssr = &set;
        sd.setProperty("type", styleman->ObjectName(obType));
        sd.setProperty(key.path.substr(0, key.path.size() - key.key.size()) + "no such key", "x");
    }
    // The key's value after reading value into a prepared style.
    std::string read(int obType, const TkeyPath& key, const std::string& value) {
        Tstyledef sd;
        prepare(sd, obType, key);
        sd.setProperty(key.path, value);
        return sd.getProperty(key.path);
    }
    Tstylesetrec set;
};

TEST_F(StyleKeys, EveryRowReadsBackItsValueItsDefaultAndItsType) {
    const std::vector<TkeyPath> paths = everyKeyPath();
    ASSERT_FALSE(paths.empty());
    std::set<std::string> disagreementsMet;
    for (const TkeyPath& key : paths) {
        SCOPED_TRACE(key.path);
        EXPECT_EQ(styleman->PropertyType(key.path), key.type);
        for (const int obType : {6, 2, 1}) {
            SCOPED_TRACE(obType);
            const std::string shown = styleman->defProp(obType, key.path);
            if (!key.hasDefault) {
                EXPECT_EQ(shown, "");
            }
            if (!key.holdsValue) continue;
            Tstyledef sd;
            prepare(sd, obType, key);
            const std::string initial = sd.getProperty(key.path);
            // The style's own object type is no disagreement with the default "polygon".
            const bool ownType = key.path == "type" && obType != 6;
            if (!shown.empty() && !ownType) {
                if (const char* why = knownDisagreement(key, obType)) {
                    EXPECT_NE(read(obType, key, shown), initial) << why;
                    disagreementsMet.insert(why);
                } else {
                    EXPECT_EQ(read(obType, key, shown), initial) << "default " << shown;
                }
            }
            EXPECT_EQ(read(obType, key, initial), initial);
            std::string changed;
            bool echoed = false;
            for (const char* sample : kKeySamples) {
                const std::string text = read(obType, key, sample);
                if (changed.empty() && text != initial) changed = text;
                echoed = echoed || text == sample;
            }
            ASSERT_NE(changed, "") << "no sample changes the value";
            EXPECT_EQ(read(obType, key, changed), changed);
            EXPECT_TRUE(echoed) << "no sample comes back as it was written";
        }
    }
    EXPECT_EQ(disagreementsMet.size(), knownDisagreements().size());
}

// PropertyType decides by the key's last word, so rows of one key have one type.
TEST(StyleKeyTables, RowsOfOneKeyHaveOneType) {
    std::map<std::string, int> types;
    for (const TkeyPath& key : everyKeyPath()) {
        const auto at = types.emplace(key.key, key.type).first;
        EXPECT_EQ(at->second, key.type) << key.path;
    }
}

// Sets a sample, clears, and expects every row of the part's table back at its first value.
template <class P>
void expectClearRestoresEveryRow(P& part) {
    for (const Tprop<P>& row : propsOf<P>().rows) {
        if (!row.field.parse) continue;
        SCOPED_TRACE(row.key);
        const std::string initial = part.getProperty(row.key);
        for (const char* sample : kKeySamples) {
            part.setProperty(row.key, sample);
            if (part.getProperty(row.key) != initial) break;
        }
        EXPECT_NE(part.getProperty(row.key), initial);
        part.clear();
        EXPECT_EQ(part.getProperty(row.key), initial);
    }
}

template <class P>
void expectClearRestoresEveryRow(Tstyledef& owner) {
    P part;
    part.create(&owner);
    expectClearRestoresEveryRow(part);
}

TEST_F(StyleKeys, ClearGivesEveryRowItsInitialValueAgain) {
    Tstyledef owner;
    owner.ssr = &set;
    owner.setProperty("type", "point");
    expectClearRestoresEveryRow<TLineData>(owner);
    expectClearRestoresEveryRow<TeffectData>(owner);
    expectClearRestoresEveryRow<TlineEndData>(owner);
    expectClearRestoresEveryRow<TSymbolData>(owner);
    expectClearRestoresEveryRow<TFancyLineData>(owner);
    expectClearRestoresEveryRow<TFillData>(owner);
    expectClearRestoresEveryRow<TFontData>(owner);
    expectClearRestoresEveryRow<TpanelData>(owner);
    expectClearRestoresEveryRow<TarrowData>(owner);
    expectClearRestoresEveryRow<TcaptionData>(owner);
    Tstyledef general;
    general.ssr = &set;
    expectClearRestoresEveryRow(general);
}

TEST(StyleKeyTables, AStyleHoldsTheValuesOfItsPartsKeys) {
    Tstyledef sd;
    EXPECT_EQ(sd.getProperty("fill.edge width"), "");  // no fill part yet
    sd.setProperty("fill.edge width", "0.25");
    sd.setProperty("line.right.effect.type", "beads");
    sd.setProperty("caption.panel.border.colour", "red:30");
    EXPECT_EQ(sd.getProperty("fill.edge width"), "0.25");
    EXPECT_EQ(sd.getProperty("line.right.effect.type"), "beads");
    EXPECT_EQ(sd.getProperty("line.right.type"), "");  // the effect alone made no side line
    EXPECT_EQ(sd.getProperty("caption.panel.border.colour"), "red:30");
    EXPECT_EQ(sd.getProperty("caption.foo.offset x"), "0");  // an unrouted head of a caption is dropped
    EXPECT_EQ(sd.getProperty("fill.no such key"), "");
}

// The texts of values of each kind of field, read back exactly.
TEST(StyleKeyTables, TextsOfValuesOfEachKind) {
    struct TextCase {
        const char* type;  // the style's object type
        const char* key;
        const char* value;
        std::string text;
    };
    const TextCase cases[] = {
        {"polygon", "fill.edge colour", "red:40", "red:40"},
        {"polygon", "line.colour", "10,20,30", "1971210:100"},
        {"polygon", "line.dot colour", "-1:30", "-1:30"},
        {"polygon", "fill.colour", "none", "-1:100"},
        {"polygon", "caption.arrow.colour", "red:50", std::to_string(styleman->colourFromName("red:50")) + ":100"},
        {"polygon", "fill.edge width", "0.30000000000000004", "0.30000000000000004"},
        {"polygon", "line.width", "1e-7", "1e-07"},
        {"polygon", "line.width", "-1", "0.1"},
        {"polygon", "fill.opacity", "35.5", "36"},
        {"polygon", "fill.edge graded", "T", "yes"},
        {"polygon", "caption.arrow.curved", "Yes", "no"},
        {"polygon", "line.type", "dots", "dots"},
        {"polygon", "line.type", "Dots", "none"},
        {"polygon", "text.font", "Verdana", "Verdana"},
        {"polygon", "description", "two|lines", "two|lines"},
        {"polygon", "style number", "twelve", "0"},
        {"point", "caption.offset y", "3", "3"},
        {"line", "caption.offset y", "3", "3"},
        {"point", "caption.point offset y", "2", "2"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Tstyledef sd;
        sd.setProperty("type", c.type);
        sd.setProperty(c.key, c.value);
        EXPECT_EQ(sd.getProperty(c.key), c.text);
    }
}

// A test row of the fill: its value kept outside the part, as a row's field may keep it.
std::map<const TFillData*, double> glowOf;

Tprop<TFillData> glowRow() {
    Tfield<TFillData> field{[](TFillData& p) { glowOf[&p] = 2.5; },
                            [](TFillData& p, const std::string& v) { glowOf[&p] = Tos::StrToDoubleUK(v); },
                            [](const TFillData& p) { return keyText::number(glowOf.at(&p)); },
                            [](Tform) { return keyText::number(2.5); }, true};
    return {"glow", keyType::number, field, Tform::plain};
}

TEST(StyleKeyTables, AKeyAddedAsOneRowAppearsInClearReadingTextDefaultAndType) {
    Tstyledef sd;
    propsOf<TFillData>().add(glowRow());
    TFillData fill;
    fill.create(&sd);
    EXPECT_EQ(fill.getProperty("glow"), "2.5");
    fill.setProperty("glow", "4");
    EXPECT_EQ(fill.getProperty("glow"), "4");
    fill.clear();
    EXPECT_EQ(fill.getProperty("glow"), "2.5");
    EXPECT_EQ(styleman->defProp(6, "fill.glow"), "2.5");
    EXPECT_EQ(styleman->PropertyType("fill.glow"), keyType::number);
    sd.setProperty("fill.glow", "7");
    EXPECT_EQ(sd.getProperty("fill.glow"), "7");
    bool listed = false;
    for (const TkeyPath& key : everyKeyPath()) listed = listed || (key.path == "fill.glow" && key.hasDefault);
    EXPECT_TRUE(listed);
    sd.clear();
    propsOf<TFillData>().remove("glow");
    EXPECT_EQ(styleman->defProp(6, "fill.glow"), "");
    EXPECT_EQ(styleman->PropertyType("fill.glow"), keyType::number);
    EXPECT_EQ(styleman->PropertyType("fill.glow colour"), keyType::colour);  // words outside the tables
}

}  // namespace
