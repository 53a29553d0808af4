/*
 * Checks the two lookups behind macro commands against one table of codes, names and runners:
 * getMacroCommand turns a name into a code, and macroCommandRunner turns that code into the part
 * that carries it out. The first test walks the table through both. The others probe its edges:
 * names that nearly match, the open-ended "vector action" family, the code with two names, and
 * codes in the gaps. The tests share only the constant table, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/p_macroCommands.h"

namespace {

using enum TmacroRunner;

// The name is the key of a row, not the code: 12 stands in two rows. Since the runner is looked up
// by code, rows that share a code must also give the same runner.
struct CommandCase {
    int code;
    const char* name;
    TmacroRunner runner;
};

// The whole vocabulary as the macro language defines it.
constexpr CommandCase kVocabulary[] = {
    {0, "goto", mapView}, {1, "zoom and goto", mapView}, {2, "zoom", mapView}, {3, "zoom relative", mapView},
    {4, "track", none}, {5, "restore", none}, {6, "goto id", none}, {7, "goto find", none},
    {8, "clear results", none}, {9, "rename marker", mapView}, {10, "add vertex", none}, {11, "exit", processor},
    {12, "clear live layer", mapView}, {12, "clear live", mapView}, {13, "redraw", mapView},
    {14, "refresh", mapView}, {15, "tool", processor}, {16, "load project", processor}, {17, "media", none},
    {18, "pan right", mapView}, {19, "pan up", mapView}, {20, "script", processor}, {21, "layer set up", none},
    {22, "edit styles", utilities}, {23, "edit database", none}, {24, "web site", none},
    {25, "launch program", none}, {26, "bring to front", processor}, {27, "add layer", processor},
    {28, "remove layer", processor}, {29, "save project", processor}, {30, "move layer to live layer", processor},
    {31, "load live layer", mapView}, {32, "move layer up", processor}, {33, "move layer down", processor},
    {34, "hide layer", processor}, {35, "print", processor}, {36, "clear markers", mapView},
    {37, "save markers", mapView}, {38, "convert file", utilities}, {39, "save screen", processor},
    {40, "save live layer", mapView}, {41, "ids to labels", none}, {42, "labels to ids", none},
    {43, "remove duplicate objects", none}, {44, "inherit attributes", utilities}, {45, "apply pending", none},
    {46, "get calibration", utilities}, {47, "save legend", none}, {48, "modify layer", processor},
    {49, "e-mail", none}, {50, "set base map", none}, {51, "load styles", none}, {52, "save styles", none},
    {53, "import attributes", none}, {54, "export attributes", none}, {55, "add attribute", utilities},
    {56, "delete attribute", utilities}, {57, "set attribute", utilities}, {58, "select", mapView},
    {59, "import symbol", none}, {60, "google earth", processor}, {61, "add marker", mapView},
    {101, "add menu", none}, {102, "add submenu", none}, {103, "delete menu", none}, {104, "clear menu", none},
    {105, "add specialistmenu", none}, {120, "vector action", none}, {200, "make extract", none},
};

}  // namespace

TEST(MacroCommands, EveryNameGivesItsCodeAndRunner) {
    for (const CommandCase& c : kVocabulary) {
        // For "zoom" this expects 2, and then mapView for 2. The second lookup takes the code from
        // the table, not the one just returned, so a wrong name does not upset the runner's check.
        EXPECT_EQ(getMacroCommand(c.name), c.code) << c.name;
        EXPECT_EQ(macroCommandRunner(c.code), c.runner) << c.code;
    }
}

// Names are compared letter by letter, with no trimming, folding of case or joining of blanks.
// "vector actio" falls one letter short of the family's prefix, and "run vector action" has the
// prefix in the wrong place.
TEST(MacroCommands, NamesOffByAnythingGiveMinusOne) {
    const char* const offNames[] = {
        "", " ", "Goto", "GOTO", "Clear live", "clear Live layer", "goto ", " goto", "pan  right", "clear  live",
        "zoom\trelative", "add  marker", "clear", "live", "zoom relative factor", "Vector action", "VECTOR ACTION x",
        "a vector action", "run vector action", " vector action", "vector actio", "vectoraction", "e mail",
        "add specialist menu", "goto\n",
    };
    // The quotes in the message make leading and trailing blanks visible when a name fails.
    for (const char* name : offNames) EXPECT_EQ(getMacroCommand(name), -1) << '"' << name << '"';
}

// Only the prefix is compared, in lower case, and no blank need follow it: "vector actions" gives
// 120 as "vector action 7" does.
TEST(MacroCommands, AnythingBeginningWithVectorActionIsOneFamily) {
    for (const char* name : {"vector action", "vector action…", "vector action 7", "vector actions",
                             "vector action,buffer=5", "vector action  "})
        EXPECT_EQ(getMacroCommand(name), 120) << '"' << name << '"';
}

TEST(MacroCommands, BothNamesOfClearingTheLiveLayer) {
    EXPECT_EQ(getMacroCommand("clear live"), 12);
    EXPECT_EQ(getMacroCommand("clear live layer"), 12);
}

// These are the neighbours of the table's runs, such as 62 after 61 and 119 and 121 round 120. As
// -1 is also covered, the result for an unknown name can be passed straight on. The value none
// does not mark a code as unknown, since known codes such as 4 have it too.
TEST(MacroCommands, CodesOutsideTheTableHaveNoRunner) {
    for (int code : {-1, 62, 100, 106, 119, 121, 199, 201}) EXPECT_EQ(macroCommandRunner(code), none) << code;
}
