// What a prompt accepts, and the height of the success flash's word.
#include <gtest/gtest.h>

#include "controls/i_inputcheck.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// Checks the rules behind the prompt by calling its functions directly, with no dialog. The
// separators are fixed after the services start, because the number cases depend on the point
// being the decimal sign. One function judges a value by field type, another decides whether a
// text reads as a date, and the last computes a word's height from two widths.
class InputCheckTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
};

TEST_F(InputCheckTest, ValuesAreCheckedByTheirFieldType) {
    TStringList others;
    others.add("name");
    others.add("area");
    struct Case {
        int ftType;
        const char* text;
        bool emptyAllowed;
        bool withProhibited;
        bool valid;
    };
    // "name" is refused with the list and accepted without it, and blanks at either end do not
    // hide a match. Type 42 takes its text unchecked.
    const Case cases[] = {
        {kInputInteger, "12a", false, false, false}, {kInputInteger, "12", false, false, true},
        {kInputInteger, "?", false, false, false},   {kInputInteger, "1.5", false, false, false},
        {kInputReal, "1.5", false, false, true},     {kInputReal, "abc", false, false, false},
        {kInputText, "", false, false, false},       {kInputText, "", true, false, true},
        {kInputText, "name  ", false, true, false},  {kInputText, " area", false, true, false},
        {kInputText, "height", false, true, true},   {kInputText, "name", false, false, true},
        {kInputYesNo, "yes", false, false, true},    {42, "anything", false, false, true},
    };
    // A null list means that no names are prohibited.
    for (const Case& c : cases)
        EXPECT_EQ(inputValueValid(c.ftType, c.text, c.emptyAllowed, c.withProhibited ? &others : nullptr), c.valid)
            << c.ftType << " '" << c.text << "'";
}

TEST_F(InputCheckTest, DatesReadOnlyWhenTheyNameADayOfTheCalendar) {
    // 29 February passes in 2024, a leap year, and fails in 2021. Year 0 is refused while a
    // negative year is read.
    const std::pair<const char*, bool> cases[] = {
        {"2021-02-10 13:14:15", true}, {"2021-02-10", true}, {"Always", true},      {"forever", true},
        {"?", false},                  {"", false},          {"2021-13-01", false}, {"2021-02-29", false},
        {"2024-02-29", true},          {"0-01-01", false},   {"-44-03-15", true},
    };
    for (const auto& [text, reads] : cases) EXPECT_EQ(inputReadsAsDate(text), reads) << text;
}

TEST_F(InputCheckTest, TheWordTakesTheEnglishWordsWidthHalvesToEven) {
    // The height is 15 times the first width over the second: 15 * 40 / 80 = 7.5 goes to the even
    // 8, and 15 * 50 / 60 = 12.5 to the even 12. A zero width keeps the full 15.
    EXPECT_EQ(doneWordHeight(40, 80), 8);   // 7.5
    EXPECT_EQ(doneWordHeight(40, 40), 15);
    EXPECT_EQ(doneWordHeight(50, 60), 12);  // 12.5
    EXPECT_EQ(doneWordHeight(40, 0), 15);
}

}  // namespace
