/*
 * Checks the tool codes of Tos from three sides: code to name, name to code, and code to cursor.
 * One table drives both the name checks and the cursor checks, so a changed tool is edited in one
 * row. The name tests call Tos statically and need no start, while the cursor tests use the
 * fixture and read the platform's cursor table after startOs has filled it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "platform/input.h"

namespace {

// The tool table: code, the name toolname gives, whether toolcode takes that name back, and
// the cursor picture the code is registered with ("" for none: the default cursor).
struct ToolCase {
    int code;
    const char* name;
    bool takenBack;
    const char* picture;
};

// A row that is not taken back either shares the name "none", which leads to code 0, or is code
// 50, whose name toolcode does not know.
constexpr ToolCase kToolTable[] = {
    {0, "none", true, "none"},           {1, "pan", true, "pan"},
    {2, "zoom", true, "zoom"},           {3, "data", true, "select"},
    {5, "rectangle", true, "rect"},      {6, "polygon", true, "polygon2"},
    {7, "line", true, "line2"},          {8, "point", true, "point"},
    {9, "circle", true, "circle"},       {10, "ellipse", true, "ellipse"},
    {11, "text", true, "text"},          {12, "edit", true, "edit"},
    {14, "rotate", true, "rotate"},      {15, "tape", true, "tape2"},
    {16, "cutter", true, "cutter2"},     {18, "paintbrush", true, "brush"},
    {19, "none", false, "dropper"},      {21, "select", true, "select"},
    {22, "reparent", true, "reparent"},  {28, "none", false, "tape"},
    {33, "image", true, "image"},        {47, "vertical line", true, "vline"},
    {48, "horizontal line", true, "hline"}, {50, "reference point", false, "edit"},
    {52, "edit hit", true, "edit hit"},  {53, "edit drag", true, "edit drag"},
    {54, "no cutter", true, "cutter no"}, {55, "snap", true, "snap"},
    {56, "join", true, "join"},          {57, "hit cutter", true, "cutter hit"},
    {58, "none", false, "edit hit vertex"}, {59, "none", false, "rect"},
    {60, "none", false, ""},             {61, "add", true, "brush"},
    {62, "erase", true, "eraser"},       {63, "modify", true, "modify"},
    {70, "none", false, ""},
};

}  // namespace

TEST(Tools, EveryRowOfTheTable) {
    for (const ToolCase& row : kToolTable) {
        EXPECT_EQ(Tos::toolname(row.code), row.name) << row.code;
        if (row.takenBack) {
            EXPECT_EQ(Tos::toolcode(row.name), row.code) << row.name;
        }
    }
}

TEST(Tools, NamesToCodes) {
    // Letter case is ignored but spacing is exact: "pan " and "vertical  line" give 0, the same
    // answer as for an unknown word. Code 3 has two accepted names, yet the two joined by a bar
    // are not a name.
    const std::pair<const char*, int> cases[] = {
        {"DATA QUERY", 3}, {"data query", 3}, {"DaTa QuErY", 3}, {"Data", 3},
        {"reference point", 0}, {"Reference Point", 0}, {"snap", 55}, {"SNAP", 55},
        {"PAN", 1}, {"Vertical Line", 47},
        {"", 0}, {" pan", 0}, {"pan ", 0}, {"vertical  line", 0}, {"data  query", 0},
        {"star tape", 0}, {"picker", 0}, {"data|data query", 0}, {"|", 0}, {"data query|", 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(Tos::toolcode(text), code) << '"' << text << '"';
}

TEST(Tools, CodesWithoutANameGiveNone) {
    for (int code : {4, 13, 17, 19, 28, 58, 59, 60, 64, 70, 100, -1}) EXPECT_EQ(Tos::toolname(code), "none") << code;
}

TEST_F(FoundationTest, ToolCursorsAreLoadedUnlessSuppressed) {
    // Wait is planted first so that any write by startOs would show.
    plat::setCursorTableEntry(1, plat::Cursor::Wait);
    plat::setCursorTableEntry(11, plat::Cursor::Wait);
    suppressCursors = true;
    startOs();
    suppressCursors = false;
    EXPECT_EQ(plat::cursorTableEntry(1), plat::Cursor::Wait);  // the table keeps what it had
    EXPECT_EQ(plat::cursorTableEntry(11), plat::Cursor::Wait);
    // The first start is ended before the second, which runs with suppression off and must replace
    // both planted cursors.
    finalizeBase();

    startOs();
    EXPECT_EQ(plat::cursorTableEntry(1), plat::Cursor::OpenHand);
    EXPECT_EQ(plat::cursorTableEntry(11), plat::Cursor::IBeam);
    EXPECT_EQ(plat::cursorTableEntry(4), plat::Cursor::Default);  // not a tool
}

TEST_F(FoundationTest, ToolsOfOnePictureShareTheirCursorAndToolsWithoutOneHaveTheDefault) {
    startOs();
    std::map<std::string, plat::Cursor> byPicture;
    for (const ToolCase& row : kToolTable) {
        const plat::Cursor cursor = plat::cursorTableEntry(row.code);
        if (*row.picture == '\0') {
            EXPECT_EQ(cursor, plat::Cursor::Default) << row.code;
            continue;
        }
        // emplace keeps the first cursor seen for a picture, so later rows are compared with it:
        // code 12 stores "edit" and code 50 must then match.
        const auto [first, fresh] = byPicture.emplace(row.picture, cursor);
        if (!fresh) {
            EXPECT_EQ(cursor, first->second) << row.code << " " << row.picture;
        }
    }
    // Without this check, a start that loaded no cursors would pass, since all the entries would
    // be equal defaults.
    for (int code : {1, 11, 12, 53, 54}) EXPECT_NE(plat::cursorTableEntry(code), plat::Cursor::Default) << code;
}
