/*
 * Exercises a list of strings and the text helpers that go with it. Line ends, lookup, sorting,
 * change notices, file storage and the comma form are each driven through a fresh list, so no test
 * depends on another. Two tests call the case rules directly, because lookup without regard to
 * case has to agree with the folded form of a text.
 */
#include "platform/string_list.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

using plat::StringList;

TEST(StringList, TextSplitsEveryLineEndAndJoinsWithCrLf) {
    StringList list;
    // CR LF counts as one line end, while a lone LF or CR is one too, so this gives a, b, c and d.
    // The last line counts without a line end of its own, yet text() still puts CR LF after it.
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
    // The first match wins: "Alpha" at 1 and "alpha" at 2 both fit.
    EXPECT_EQ(list.indexOf("ALPHA"), 1);
    EXPECT_EQ(list.indexOf("gamma"), -1);
    list.sort();
    // The numbers travel with their strings, so they show that the two equal entries kept the
    // order they were added in.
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
    // Three changes inside the bracket are held back, and endUpdate() sends a single notice for
    // them all.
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

TEST(StringList, FoldedTextsAreEqualWhereTheCaseRulesFindThemEqual) {
    for (const auto& [a, b] : {std::pair{"Straße Ü", "STRASSE ü"}, std::pair{"Zoë", "ZOË"}, std::pair{"Bo \"B\"", "bo \"b\""}}) {
        // The two functions are checked against each other, not against a fixed answer, so ß and
        // SS may match or differ as long as both agree.
        EXPECT_EQ(plat::sameTextNoCase(a, b), plat::foldCase(a) == plat::foldCase(b)) << a << " | " << b;
    }
    EXPECT_NE(plat::foldCase("Zoe"), plat::foldCase("Zoë"));
    EXPECT_EQ(plat::foldCase("ABC def"), "abc def");
}

TEST(StringList, ALeadingByteOrderMarkIsACharacterOfTheText) {
    // The literal is split because a hex escape runs on over following hex digits and would take
    // in the "1".
    const std::string marked = "\xEF\xBB\xBF" "1";
    EXPECT_FALSE(plat::sameTextNoCase(marked, "1"));
    EXPECT_TRUE(plat::sameTextNoCase(marked, marked));
    EXPECT_EQ(plat::foldCase("\xEF\xBB\xBF" "AB"), "\xEF\xBB\xBF" "ab");
}

TEST(StringList, CommaTextQuotesWhatWouldSplitAndReadsBlanksAsSeparators) {
    struct Case {
        std::vector<std::string> lines;
        const char* text;
    };
    // These cases hold in both directions. Blanks, tabs, commas and quotes force quoting, and an
    // inner quote is doubled. A single empty line is written as a pair of quotes, since empty text
    // already means no lines.
    const Case written[] = {
        {{"name=height", "type=double"}, "name=height,type=double"},
        {{"default=a b", "units=m"}, "\"default=a b\",units=m"},
        {{"say \"hi\"", "a,b", "tab\there"}, "\"say \"\"hi\"\"\",\"a,b\",\"tab\there\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
    };
    for (const Case& c : written) {
        StringList list;
        for (const std::string& line : c.lines) list.add(line);
        EXPECT_EQ(list.commaText(), c.text);
        StringList back;
        back.setCommaText(c.text);
        ASSERT_EQ(back.count(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < back.count(); ++i) EXPECT_EQ(back[i], c.lines[static_cast<std::size_t>(i)]) << c.text;
    }
    // These are forms that are only read. An unclosed quote runs to the end of the text, and text
    // right after a closing quote starts the next item.
    const Case read[] = {
        {{"name=height", "type=double"}, "name=height type=double"},
        {{"a", "b"}, "  a ,  b  "},
        {{"a", ""}, "a,"},
        {{"open quote"}, "\"open quote"},
        {{"x", "y"}, "\"x\"y"},
    };
    for (const Case& c : read) {
        StringList list;
        list.setCommaText(c.text);
        ASSERT_EQ(list.count(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list[i], c.lines[static_cast<std::size_t>(i)]) << c.text;
    }
}
