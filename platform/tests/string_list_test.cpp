#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <filesystem>

using plat::StringList;

TEST(StringList, TextSplitsEveryLineEndAndJoinsWithCrLf) {
    StringList list;
    list.setText("a\r\nb\nc\rd");
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list[3], "d");
    EXPECT_EQ(list.text(), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(StringList, IndexOfIgnoresCaseAndSortKeepsEqualOrder) {
    StringList list;
    list.add("beta", 1);
    list.add("Alpha", 2);
    list.add("alpha", 3);
    EXPECT_EQ(list.indexOf("ALPHA"), 1);
    EXPECT_EQ(list.indexOf("gamma"), -1);
    list.sort();
    EXPECT_EQ(list.object(0), 2);
    EXPECT_EQ(list.object(1), 3);
    EXPECT_EQ(list[2], "beta");
}

TEST(StringList, UpdateBracketSendsOneChangeNotice) {
    StringList list;
    int notices = 0;
    list.onChange = [&](plat::Object*) { ++notices; };
    list.beginUpdate();
    list.add("x");
    list.add("y");
    list.set(0, "z");
    EXPECT_EQ(notices, 0);
    list.endUpdate();
    EXPECT_EQ(notices, 1);
}

TEST(StringList, SavesAndLoadsAFile) {
    const auto path = std::filesystem::temp_directory_path() / "qv_string_list_test.txt";
    StringList out;
    out.add("first=1");
    out.add("second=2");
    ASSERT_TRUE(out.saveToFile(path.string()));
    StringList in;
    ASSERT_TRUE(in.loadFromFile(path.string()));
    EXPECT_EQ(in.text(), out.text());
    std::filesystem::remove(path);
    EXPECT_FALSE(in.loadFromFile(path.string()));
}

TEST(StringList, CaseRulesCoverLettersBeyondAscii) {
    StringList list;
    list.add("Straße Ü");
    EXPECT_EQ(list.indexOf("straße ü"), 0);
}
