// The style manager's keyword tables: every row both ways, the fallbacks and defaults of
// unlisted codes and texts, and the tables' own rules.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_os.h"
#include "style/i_style.h"

namespace {

// One converter pair of TstyleMan as member pointers, name for code to text and code for text to
// code, with the answers expected of both. The table-driven tests walk these entries and call
// through the pointers on styleman, so they hold no keywords of their own. A pair missing from the
// list is covered only by whatever the single-case tests ask of it.
struct KeywordTable {
    const char* table;
    std::string (TstyleMan::*name)(int) const;
    int (TstyleMan::*code)(const std::string&) const;
    const char* fallback;  // the keyword of an unlisted code
    int Default;           // the code of an unlisted text
    // Code and keyword are each unique within a table, because a row is checked in both
    // directions. A text that is read but not written back does not belong here: "inside" reads as
    // relation 8, yet 8 is written "entirely or partially inside", so EdgeCases checks it instead.
    std::vector<std::pair<int, std::string>> rows;
};

// At least one row is needed in each table, since the padding check takes rows.front(). A new
// keyword needs its row here as well as in the style manager, or the loops pass without looking at
// it.
const std::vector<KeywordTable>& keywordTables() {
    // Built on the first call and kept for the run, so the references and structured bindings the
    // tests take into it stay valid.
    static const std::vector<KeywordTable> tables = {
    {"arrowName", &TstyleMan::arrowName, &TstyleMan::arrowCode, "none", 0,
     {{0, "none"}, {1, "simple"}, {2, "bubble"}, {3, "arrow"}, {4, "sharp arrow"}, {5, "blob"}, {6, "ring"}}},
    {"arrowPathName", &TstyleMan::arrowPathName, &TstyleMan::arrowPathCode, "", 5,
     {{0, "straight line"}, {1, "orthogonal line with horizontal arrow"}, {2, "orthogonal line with vertical arrow"}, {3, "curved line with horizontal arrow"}, {4, "curved line with vertical arrow"}, {5, "curved line"}, {6, "orthogonal line"}}},
    {"captionbackName", &TstyleMan::captionbackName, &TstyleMan::captionbackCode, "", 0,
     {{0, "none"}, {1, "rectangular panel"}, {2, "round cornered panel"}}},
    {"captionChoiceName", &TstyleMan::captionChoiceName, &TstyleMan::captionChoiceCode, "default caption", 1,
     {{0, "none"}, {1, "default caption"}, {2, "numeric ID"}, {3, "area"}, {4, "line length"}, {5, "default caption + area"}, {6, "numeric id + area"}, {9, "style name"}, {10, "coordinate"}, {11, "Ordnance Survey grid ref (10-figure)"}, {12, "Ordnance Survey grid ref (8-figure)"}, {13, "Ordnance Survey grid ref (6-figure)"}, {14, "Ordnance Survey field number"}, {16, "object type"}, {19, "z"}, {20, "Quorvale 3 object ID"}, {21, "data"}, {22, "external data"}, {23, "multiple"}}},
    {"lineName", &TstyleMan::lineName, &TstyleMan::lineCode, "none", 19,
     {{19, "none"}, {20, "solid"}, {21, "dashed"}, {22, "dots"}, {23, "dot dash"}, {24, "dot dot dash"}, {25, "symbol"}, {26, "zig-zag"}, {27, "wavy"}, {29, "random wavy"}, {30, "custom"}, {32, "arrow"}, {33, "perpendicular arrow"}, {34, "ladder"}}},
    {"alignmentName", &TstyleMan::alignmentName, &TstyleMan::alignmentCode, "", 0,
     {{0, "upright"}, {1, "vertical axis follows line"}, {2, "horizontal axis follows line"}, {3, "symbols at vertices only"}}},
    {"FillName", &TstyleMan::FillName, &TstyleMan::FillCode, "", 0,
     {{0, "empty"}, {1, "solid"}, {2, "left hatch"}, {3, "right hatch"}, {4, "diamond hatch"}, {5, "vertical hatch"}, {6, "horizontal hatch"}, {7, "cross hatch"}, {8, "offset horizontal hatch"}, {9, "symbols"}, {10, "dots"}, {11, "bitmap"}, {20, "deciduous"}, {21, "conifer"}, {22, "orchard"}, {23, "mixed woodland"}, {24, "pasture"}, {25, "rocks"}, {26, "marsh"}, {27, "sand"}}},
    {"JustifyName", &TstyleMan::JustifyName, &TstyleMan::JustifyCode, "", 1,
     {{0, "centre"}, {1, "left"}, {2, "right"}, {100, "bottom"}, {500, "top"}, {1000, "stretched"}, {9999, "default"}}},
    {"lineJustifyName", &TstyleMan::lineJustifyName, &TstyleMan::lineJustifyCode, "", 1,
     {{0, "no label"}, {1, "horizontal label"}, {2, "label centred on line"}, {3, "label above"}, {4, "label below"}, {5, "label to the left"}, {6, "label to the right"}}},
    {"endtypeName", &TstyleMan::endtypeName, &TstyleMan::endtypeCode, "none", 0,
     {{0, "none"}, {1, "blob"}, {2, "ring"}, {3, "arrow"}, {4, "squat arrow"}, {5, "medium arrow"}, {6, "fine arrow"}, {7, "junction"}, {8, "road junction"}, {9, "roundabout"}, {10, "hammerhead"}, {11, "tail"}}},
    {"EffectFromCode", &TstyleMan::EffectFromCode, &TstyleMan::EffectFromName, "", 0,
     {{0, "none"}, {1, "zigzag"}, {2, "diamonds"}, {3, "zipper"}, {4, "beads"}, {5, "crosses"}, {6, "diagonal crosses"}, {7, "hedge"}, {8, "arrow head"}, {20, "band"}, {21, "variable band"}, {22, "embankment"}, {23, "variable embankment"}, {24, "lines"}, {25, "random lines"}, {26, "sloped lines"}, {27, "dots"}, {28, "footsteps"}}},
    {"TextEffectFromCode", &TstyleMan::TextEffectFromCode, &TstyleMan::TextEffectFromName, "none", 0,
     {{0, "none"}, {1, "halo"}, {2, "gray halo"}, {3, "black halo"}, {4, "hard halo"}, {5, "gray hard halo"}, {6, "black hard halo"}}},
    {"ObjectName", &TstyleMan::ObjectName, &TstyleMan::ObjectCode, "", 6,
     {{0, "empty"}, {1, "point"}, {2, "line"}, {6, "polygon"}, {14, "range"}, {15, "chart"}, {16, "legend"}, {17, "symbol"}, {18, "atlas"}, {19, "division"}, {20, "text"}, {53, "compound style"}, {54, "attribute"}, {101, "header"}}},
    {"opStr", &TstyleMan::opStr, &TstyleMan::OpCode, "=", 4,
     {{0, "none"}, {1, "contains"}, {4, "="}, {5, "<>"}, {11, ">"}, {12, ">="}, {13, "<"}, {14, "<="}, {15, "not none"}, {20, "inside"}, {21, "all inside"}, {22, "closer than"}, {23, "not closer than"}, {24, "intersects"}}},
    {"SymbolName", &TstyleMan::SymbolName, &TstyleMan::SymbolCode, "", 3,
     {{1, "solid circle"}, {2, "empty circle"}, {3, "solid square"}, {4, "empty square"}, {5, "solid triangle"}, {6, "empty triangle"}, {7, "solid star"}, {8, "empty star"}, {9, "arrow"}, {10, "narrow arrow 75%"}, {11, "narrow arrow 50%"}, {12, "narrow arrow 25%"}, {13, "arrow head"}, {14, "question mark"}, {15, "font"}, {16, "target"}, {17, "diagonal cross"}, {18, "bitmap"}, {20, "split circle"}, {100, "deciduous tree"}, {101, "deciduous tree group"}, {102, "coniferous tree"}, {103, "coniferous tree group"}, {104, "pasture"}, {105, "pasture group"}, {106, "rock"}, {107, "rock group"}, {108, "marsh"}, {109, "marsh group"}, {110, "radio tower"}, {111, "lighthouse"}, {112, "wind generator"}, {113, "mound"}, {114, "airstrip"}, {115, "airport"}, {116, "heliport"}, {117, "lightship"}, {118, "windmill"}, {119, "battle"}, {120, "benchmark"}, {121, "flow arrow"}, {122, "cross"}, {123, "boundary post"}, {124, "pylon"}, {125, "flow direction"}, {1000, "none"}}},
    {"captionfillName", &TstyleMan::captionfillName, &TstyleMan::captionfillCode, "", 0,
     {{0, "none"}, {1, "solid"}, {2, "transparent"}, {3, "with shadow"}, {4, "translucent"}}},
    {"captionName", &TstyleMan::captionName, &TstyleMan::captionCode, "none", 0,
     {{0, "none"}, {1, "normal"}, {2, "split circle"}, {3, "road name"}, {10, "id"}, {11, "caption"}, {12, "data"}}},
    {"textName", &TstyleMan::textName, &TstyleMan::textCode, "", 0,
     {{0, "solid"}, {1, "outline"}, {2, "outline with fill"}}},
    {"anchorName", &TstyleMan::anchorName, &TstyleMan::anchorCode, "none", 1,
     {{0, "none"}, {1, "top left"}, {2, "top right"}, {3, "bottom left"}, {4, "bottom right"}}},
    {"borderName", &TstyleMan::borderName, &TstyleMan::borderCode, "", 1,
     {{0, "none"}, {1, "single line"}, {2, "double line"}, {3, "asymetric double line"}}},
    {"furnitureName", &TstyleMan::furnitureName, &TstyleMan::furnitureCode, "", 0,
     {{0, "none"}, {1, "simple text"}, {2, "enhanced metafile"}, {3, "bitmap file"}, {4, "main map"}}},
    {"paperName", &TstyleMan::paperName, &TstyleMan::paperCode, "", 0,
     {{0, "custom"}, {1, "A4 landscape"}, {2, "A4 portrait"}, {3, "A3 landscape"}, {4, "A3 portrait"}, {5, "A2 landscape"}, {6, "A2 portrait"}, {7, "A1 landscape"}, {8, "A1 portrait"}, {9, "A0 landscape"}, {10, "A0 portrait"}}},
    {"TreeFromCode", &TstyleMan::TreeFromCode, &TstyleMan::TreeFromName, "", 0,
     {{0, "conic"}, {1, "globe"}, {2, "bell"}, {3, "spreading"}}},
    {"ModName", &TstyleMan::ModName, &TstyleMan::ModCode, "fill colour", 1,
     {{1, "fill colour"}, {2, "hatch colour"}, {4, "line colour"}, {5, "symbol colour"}, {6, "text colour"}, {51, "hatch spacing"}, {52, "hatch width"}, {53, "line width"}, {54, "symbol size"}, {55, "symbol spacing"}, {56, "text height"}}},
    {"labelName", &TstyleMan::labelName, &TstyleMan::labelCode, "caption", 1,
     {{0, "none"}, {1, "caption"}, {2, "uid"}, {3, "area"}, {4, "length"}, {5, "data"}, {6, "external data"}, {7, "chart"}, {8, "style"}, {9, "os field number"}, {10, "os grid ref"}, {11, "os grid ref 10m"}, {12, "os grid ref 100m"}}},
    {"sizeFromCode", &TstyleMan::sizeFromCode, &TstyleMan::sizeFromName, "metres", 0,
     {{0, "metres"}, {1, "feet"}, {2, "mm"}, {3, "inch"}, {4, "point"}}},
    {"criteriaFromCode", &TstyleMan::criteriaFromCode, &TstyleMan::criteriaFromName, "invalid", -1,
     {{-1, "invalid"}, {0, "all"}, {1, "id"}, {2, "caption"}, {3, "style name"}, {4, "area"}, {5, "length"}, {6, "shape"}, {7, "object type"}, {8, "name"}, {9, "distance"}}},
    {"RelationFromCode", &TstyleMan::RelationFromCode, &TstyleMan::RelationFromName, "invalid", -1,
     {{-1, "invalid"}, {0, "equal"}, {1, "less than"}, {2, "more than"}, {3, "less than or equal"}, {4, "more than or equal"}, {5, "not equal"}, {6, "starts with"}, {7, "contains"}, {8, "entirely or partially inside"}, {9, "entirely inside"}}},
    {"FindFromCode", &TstyleMan::FindFromCode, &TstyleMan::FindFromName, "criteria", 0,
     {{0, "criteria"}, {1, "NOT"}, {2, "AND"}, {3, "OR"}, {4, "SQL query"}}},
    {"NameFromCollar", &TstyleMan::NameFromCollar, &TstyleMan::CollarFromName, "none", 0,
     {{0, "none"}, {1, "simple"}, {2, "broad"}}},
    {"NameFromGrid", &TstyleMan::NameFromGrid, &TstyleMan::gridFromName, "none", 0,
     {{0, "none"}, {1, "simple grid"}, {2, "major and minor grid"}}},
    {"NameFromTime", &TstyleMan::NameFromTime, &TstyleMan::TimeFromName, "", 0,
     {{0, "permanent"}, {1, "valid from"}, {2, "valid until"}, {3, "valid between"}, {4, "annual"}, {5, "weekly"}, {6, "daily"}, {7, "never"}, {10, "now"}, {11, "fixed"}}},
    {"DataRuleName", &TstyleMan::DataRuleName, &TstyleMan::DataRuleCode, "none", 0,
     {{0, "none"}, {1, "add"}, {2, "average"}, {3, "highest"}, {4, "lowest"}, {5, "area"}, {6, "length"}}},
    {"TokenName", &TstyleMan::TokenName, &TstyleMan::TokenCode, "", 0,
     {{1, "latlong"}, {2, "projection"}, {3, "scale"}, {4, "author"}, {5, "project copyright"}, {6, "project description"}, {7, "project name"}, {8, "map copyright"}, {9, "map description"}, {10, "map name"}, {11, "today"}, {12, "root"}, {13, "centre"}, {14, "grid ref"}, {15, "company"}}},
    };
    return tables;
}

// Takes its own copy, so the table's word is left alone. The cast to unsigned char is needed
// because std::toupper is undefined for negative values other than EOF, which a plain char can
// hold.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Recognises a table by its reader's member pointer, not by its label, so renaming the label
// changes nothing. A reader that starts to ignore letter case must be added here, or
// LetterCaseCountsButForSymbolsAndTrees expects the default from it.
bool readsAnyCase(const KeywordTable& t) { return t.code == &TstyleMan::SymbolCode || t.code == &TstyleMan::TreeFromName; }

// Both directions are compared with the literal row, not with each other, so two tables that are
// wrong in the same way cannot agree their way through.
TEST(StyleKeywords, EveryRowConvertsBothWays) {
    for (const KeywordTable& t : keywordTables()) {
        for (const auto& [code, word] : t.rows) {
            SCOPED_TRACE(std::string(t.table) + " " + std::to_string(code) + " \"" + word + "\"");
            // The outer parentheses are required: a call binds tighter than .*, so without them
            // the pointer itself would be called.
            EXPECT_EQ(((*styleman).*t.name)(code), word);
            EXPECT_EQ(((*styleman).*t.code)(word), code);
        }
    }
}

TEST(StyleKeywords, UnlistedCodesAndTextsGiveFallbackAndDefault) {
    for (const KeywordTable& t : keywordTables()) {
        SCOPED_TRACE(t.table);
        // 77777 and -77777 lie outside the listed codes on both sides. A plain -1 would not do, as
        // it is a listed code of the criteria and relation tables, with the keyword "invalid".
        EXPECT_EQ(((*styleman).*t.name)(77777), t.fallback);
        EXPECT_EQ(((*styleman).*t.name)(-77777), t.fallback);
        EXPECT_EQ(((*styleman).*t.code)("no such keyword"), t.Default);
        // An empty text is treated as any unknown one, so a key with no value gives the default:
        // 19 for a line type, 6 for an object type, -1 for a criterion.
        EXPECT_EQ(((*styleman).*t.code)(""), t.Default);
        const std::string& first = t.rows.front().second;
        // Keywords are matched with their blanks, not trimmed. The arrow paths show it: "straight
        // line" is 0, but with a space after or before it the text is unknown and gives 5.
        EXPECT_EQ(((*styleman).*t.code)(first + " "), t.Default);
        EXPECT_EQ(((*styleman).*t.code)(" " + first), t.Default);
        // The fallback reads back as the default, but for the anchors.
        if (t.name != &TstyleMan::anchorName) {
            // An unlisted code written out and read again therefore settles on the default: line
            // code 28 becomes "none", which reads as 19. For anchors "none" is the listed code 0,
            // while an unknown text gives 1, hence the exception.
            EXPECT_EQ(((*styleman).*t.code)(t.fallback), t.Default);
        }
    }
}

// Files hold these words as text, so loosening or tightening the comparison would change what an
// existing text means. "DASHED" must stay unknown and give 19, while "GLOBE" must still give 1.
TEST(StyleKeywords, LetterCaseCountsButForSymbolsAndTrees) {
    for (const KeywordTable& t : keywordTables()) {
        for (const auto& [code, word] : t.rows) {
            // Words without lower-case letters, such as "NOT", "AND", "OR" and "<=", are their own
            // upper case. They would read as their own code, not the default, so they are skipped.
            if (upper(word) == word) continue;
            SCOPED_TRACE(std::string(t.table) + " \"" + upper(word) + "\"");
            EXPECT_EQ(((*styleman).*t.code)(upper(word)), readsAnyCase(t) ? code : t.Default);
        }
    }
}

// Literal expectations for what the table loops do not reach: codes in the gaps between rows,
// texts that are read but never written, and round trips that end on another code.
TEST(StyleKeywords, EdgeCases) {
    EXPECT_EQ(styleman->lineCode("dashed"), 21);
    EXPECT_EQ(styleman->lineCode("Dashed"), 19);
    EXPECT_EQ(styleman->lineCode("dashed "), 19);
    // 28 falls in the gap between "wavy" (27) and "random wavy" (29), as 31 does between "custom"
    // and "arrow". A lookup by position instead of by code would give a neighbour's word here.
    EXPECT_EQ(styleman->lineName(28), "none");
    EXPECT_EQ(styleman->lineCode(styleman->lineName(28)), 19);
    EXPECT_EQ(styleman->lineName(31), "none");

    EXPECT_EQ(styleman->anchorName(9), "none");
    // Not a round trip: 9 is written "none" and comes back as 0, although an unknown anchor text
    // would give 1.
    EXPECT_EQ(styleman->anchorCode(styleman->anchorName(9)), 0);

    EXPECT_EQ(styleman->SymbolCode("Solid Circle"), 1);
    EXPECT_EQ(styleman->SymbolCode("SOLID SQUARE"), 3);
    // An unknown symbol text gives 3, the solid square, and not the 1000 that stands for "none",
    // so a misspelt symbol is still a visible one.
    EXPECT_EQ(styleman->SymbolCode("no symbol"), 3);
    // 19 is the gap between "bitmap" (18) and "split circle" (20). Its name is empty, unlike that
    // of 1000, which is the word "none".
    EXPECT_EQ(styleman->SymbolName(19), "");
    EXPECT_EQ(styleman->SymbolName(1000), "none");
    EXPECT_EQ(styleman->TreeFromName("Globe"), 1);

    // "fill" and "wall" are in no row. They give the polygon's 6, which is also the code for an
    // unlisted object text, and 6 is written back as "polygon".
    EXPECT_EQ(styleman->ObjectCode("fill"), 6);
    EXPECT_EQ(styleman->ObjectCode("wall"), 6);
    EXPECT_EQ(styleman->ObjectName(21), "");
    EXPECT_EQ(styleman->ObjectName(22), "");
    // Short forms that are read but not written: without them the answer would be the default -1.
    // The query operators use the same two words for other codes, 20 and 21, so the two tables
    // cannot be merged.
    EXPECT_EQ(styleman->RelationFromName("inside"), 8);
    EXPECT_EQ(styleman->RelationFromName("all inside"), 9);
    EXPECT_EQ(styleman->RelationFromCode(8), "entirely or partially inside");

    EXPECT_EQ(styleman->OpCode("="), 4);
    // An unknown operator means equality, code 4, and an unknown operator code is likewise written
    // "=".
    EXPECT_EQ(styleman->OpCode("LIKE"), 4);
    EXPECT_EQ(styleman->opStr(4), "=");
    EXPECT_EQ(styleman->opStr(99), "=");

    EXPECT_EQ(styleman->JustifyCode("left"), 1);
    EXPECT_EQ(styleman->JustifyCode(""), 1);
    // The codes are sparse: 0, 1 and 2 are followed by 100, 500, 1000 and 9999, so 3 has no name.
    EXPECT_EQ(styleman->JustifyName(3), "");
    EXPECT_EQ(styleman->FillCode(""), 0);
    EXPECT_EQ(styleman->criteriaFromName("colour"), -1);
    EXPECT_EQ(styleman->criteriaFromCode(-1), "invalid");
    // 0 is what TokenCode gives for an unknown text, and it has no row, so it is written as an
    // empty text and not as some token.
    EXPECT_EQ(styleman->TokenName(0), "");
}

// These keywords may carry a field name after them, so the whole text need not equal a row as it
// must in the other tables.
TEST(StyleKeywords, CaptionChoicesWithAFieldName) {
    // The start of the text decides, not the colon: "database" reads as 21 and "multiplex" as 23.
    // "external" is too short for "external data" and gives the default 1. Case still counts, so
    // "numeric id" gives 1 where "numeric ID" gives 2, although the row for 6 is spelled "numeric
    // id + area".
    const std::pair<const char*, int> cases[] = {
        {"data:height", 21},       {"external data:owner", 22}, {"multiple:a,b", 23}, {"database", 21},
        {"data", 21},              {"numeric ID", 2},           {"numeric id", 1},    {"Default caption", 1},
        {"external", 1},           {"multiplex", 23},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(styleman->captionChoiceCode(text), code) << text;
    // 7 lies in the gap between 6 and 9, so it is shown as the default caption and not as an empty
    // choice.
    EXPECT_EQ(styleman->captionChoiceName(7), "default caption");
}

TEST(StyleKeywords, HatchFillsAndPluralWords) {
    // The hatches are the run from "left hatch" (2) to "offset horizontal hatch" (8). The loop
    // takes in the neighbours "solid" and "symbols" and goes past the last listed fill, 27, so a
    // new hatch code outside the run needs both the function and this range changed.
    for (int code = 0; code <= 30; ++code) EXPECT_EQ(styleman->isHatchFill(code), code >= 2 && code <= 8) << code;
    // Plurals are words of their own, not the singular with an s: 20 stays "text", and an unlisted
    // 21 gives an empty text.
    const std::pair<int, const char*> plurals[] = {{1, "points"}, {2, "lines"}, {6, "polygons"}, {20, "text"}, {21, ""}};
    for (const auto& [code, word] : plurals) EXPECT_EQ(styleman->ObjectNames(code), word) << code;
}

TEST(StyleKeywords, ToolNamesAreThoseOfTheServices) {
    // Compared with Tos code by code, listed or not, so the style manager may not keep names or
    // fallbacks of its own; a tool is renamed in Tos alone.
    for (int code = 0; code < 200; ++code) EXPECT_EQ(styleman->toolname(code), Tos::toolname(code)) << code;
    EXPECT_EQ(styleman->ToolCode("pan"), Tos::toolcode("pan"));
    // Whatever Tos makes of the other letter case must be passed on unchanged, so the text may not
    // be altered on the way.
    EXPECT_EQ(styleman->ToolCode("PAN"), Tos::toolcode("PAN"));
}

}  // namespace
