// The key set of key=value lines: keys trimmed and in any letter case, kept across growth.
#include <gtest/gtest.h>

#include <string>

#include "style/i_style_linekeys.h"

namespace {

TEST(LineKeys, KeysCompareTrimmedInAnyCaseAcrossGrowthAndClear) {
    TlineKeys keys;
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(keys.addIfNew("fill.key" + std::to_string(i) + "=" + std::to_string(i)));
    const struct {
        std::string line;
        bool isNew;
    } cases[] = {
        {"FILL.KEY7=other", false}, {"  fill.key299 \t=x", false}, {"fill.key300=1", true},
        {"fill.key 7=1", true},     {"no equals", true},          {"=empty key", false},  // a line without "=" keeps the empty key
    };
    for (const auto& c : cases) EXPECT_EQ(keys.addIfNew(c.line), c.isNew) << c.line;
    keys.addLine("Line.Width=2");
    EXPECT_FALSE(keys.addIfNew("line.width=3"));
    keys.clear();
    EXPECT_TRUE(keys.addIfNew("fill.key7=again"));
    EXPECT_TRUE(keys.addIfNew("line.width=3"));
}

}  // namespace
