#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "platform/input.h"

TEST(Tools, EveryNameAndCodeConvertsBothWays) {
    const std::pair<int, const char*> named[] = {
        {0, "none"},         {1, "pan"},           {2, "zoom"},          {3, "data"},        {5, "rectangle"},
        {6, "polygon"},      {7, "line"},          {8, "point"},         {9, "circle"},      {10, "ellipse"},
        {11, "text"},        {12, "edit"},         {14, "rotate"},       {15, "tape"},       {16, "cutter"},
        {18, "paintbrush"},  {21, "select"},       {22, "reparent"},     {33, "image"},      {47, "vertical line"},
        {48, "horizontal line"}, {52, "edit hit"}, {53, "edit drag"},    {54, "no cutter"},  {55, "snap"},
        {56, "join"},        {57, "hit cutter"},   {61, "add"},          {62, "erase"},      {63, "modify"},
    };
    for (const auto& [code, name] : named) {
        EXPECT_EQ(Tos::toolname(code), name) << code;
        EXPECT_EQ(Tos::toolcode(name), code) << name;
    }
}

TEST(Tools, WordsWithoutTheirOwnCode) {
    EXPECT_EQ(Tos::toolcode("DaTa QuErY"), 3);
    EXPECT_EQ(Tos::toolcode("PAN"), 1);
    EXPECT_EQ(Tos::toolcode(" pan"), 0);
    EXPECT_EQ(Tos::toolcode("reference point"), 0);
    EXPECT_EQ(Tos::toolname(50), "reference point");
    for (int code : {19, 28, 58, 59, 4, 13, 60, 64, -1}) EXPECT_EQ(Tos::toolname(code), "none") << code;
}

TEST_F(FoundationTest, ToolCursorsAreLoadedUnlessSuppressed) {
    plat::setCursorTableEntry(1, plat::Cursor::Wait);
    plat::setCursorTableEntry(11, plat::Cursor::Wait);
    suppressCursors = true;
    startOs();
    suppressCursors = false;
    EXPECT_EQ(plat::cursorTableEntry(1), plat::Cursor::Wait);  // the table keeps what it had
    EXPECT_EQ(plat::cursorTableEntry(11), plat::Cursor::Wait);
    finalizeBase();

    startOs();
    EXPECT_EQ(plat::cursorTableEntry(1), plat::Cursor::OpenHand);
    EXPECT_EQ(plat::cursorTableEntry(11), plat::Cursor::IBeam);
    EXPECT_EQ(plat::cursorTableEntry(4), plat::Cursor::Default);  // not a tool
}
