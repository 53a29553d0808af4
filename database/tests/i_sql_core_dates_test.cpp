/*
 * Checks the conversion between day numbers and text in both directions, one table of cases for
 * each. Whole days count from 1899-12-30 as 0, and the fraction is the time of day, so 18:00 on
 * day 45356 is 45356.75.
 */
#include "database/i_sql_core_dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ReadCase {
    const char* text;
    bool reads;
    double days;
};

// A time without a date reads as a bare fraction: 6:30:36 is 23436 seconds of 86400.
const ReadCase kReads[] = {
    {"1899-12-30", true, 0},
    {"1899-12-31", true, 1},
    {"1900-03-01", true, 61},
    {"2024-03-05", true, 45356},
    {"  2024-3-5  ", true, 45356},
    {"1800-01-01", true, -36522},
    {"2024-03-05 18:00", true, 45356.75},
    {"2024-03-05   06:00:00", true, 45356.25},
    {"12:00", true, 0.5},
    {"6:30:36", true, (6 * 3600 + 30 * 60 + 36) / 86400.0},
    {"2023-02-29", false, 0},
    {"2024-13-01", false, 0},
    {"2024-03-05 24:00", false, 0},
    {"2024-03-05 12:60", false, 0},
    {"0000-01-01", false, 0},
    {"12345-01-01", false, 0},
    {"2024/03/05", false, 0},
    {"2024-03-05x", false, 0},
    {"2024-03-05 12", false, 0},
    {"45356", false, 0},
    {"", false, 0},
    {"yesterday", false, 0},
};

TEST(DayNumbers, ReadDatesTimesAndRefuseTheRest) {
    for (const ReadCase& c : kReads) {
        // A start value that no case expects, so a reader that answers true without setting it
        // fails.
        double days = -99;
        EXPECT_EQ(readDateText(c.text, days), c.reads) << c.text;
        if (c.reads) {
            EXPECT_NEAR(days, c.days, 1e-9) << c.text;
        }
    }
}

struct TextCase {
    double days;
    int type;
    const char* text;
};

// Before day 0 the time still counts forward: -0.25 is day -1 plus 0.75. 45356.9999999 is under
// 0.01 seconds short of midnight and rounds into the next day.
const TextCase kTexts[] = {
    {0, 9, "1899-12-30"},
    {45356, 9, "2024-03-05"},
    {45356.75, 9, "2024-03-05"},
    {45356.75, 10, "18:00"},
    {45356.75, 11, "2024-03-05 18:00"},
    {-0.25, 11, "1899-12-29 18:00"},
    {-36522, 9, "1800-01-01"},
    {45356.9999999, 11, "2024-03-06 00:00"},
    {-693593, 9, "0001-01-01"},
    {2958465.5, 11, "9999-12-31 12:00"},
    {2958466, 9, ""},
    {-693594, 9, ""},
    {NAN, 9, ""},
    {45356, 6, ""},
};

TEST(DayNumbers, WriteTheTextOfEachDateType) {
    for (const TextCase& c : kTexts) EXPECT_EQ(dayNumberText(c.days, c.type), c.text) << c.days << " " << c.type;
}

}  // namespace
