// The calendar in its dialog: month and year steps, picks by clicking a day, the drawn grid,
// the time boxes and "always"; and the date box's text and its calendar.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace {

// Fill colour of the chosen day, with red in the low byte: red 255, green and blue 220, a light
// red.
constexpr TColor kChosen = 0xDCDCFF;

// The calendar runs in a modal dialog, so a test acts and reads from inside a callback while
// execute() waits. Values are copied to locals there and compared after the dialog has closed.
class PickDateTest : public ControlsFormTest {
protected:
    // The newest dialog is the last in dlgs. The result is null when none is open or when it is of
    // another type, so callers have to test it.
    static TQVdlg* shownDialog() { return dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg); }
    // Runs the steps inside the calendar's modal show, then presses OK or Cancel.
    static bool pickWith(TpickDate& calendar, std::function<void()> steps, bool ok = true) {
        // The callback is registered before execute(), which does not return until the dialog
        // closes. The steps are copied into it, while the calendar is held by reference and
        // outlives the call.
        whenShown([&calendar, steps, ok] {
            TQVdlg* host = shownDialog();
            // The steps run only when the newest dialog hosts this very calendar, so they cannot
            // act on some other window.
            if (!host || host->fwin != &calendar) return;
            steps();
            ok ? host->ok() : host->cancel();
        });
        return calendar.execute(plat::Rect{40, 40, 60, 60});
    }
    static void press(plat::Control& c) { plat::userClick(c, 3, 3); }
    static void clickDay(TpickDate& calendar, int day) {
        // Days count from 1 and the rectangles from 0, so day 31 is days[30]. The day must exist
        // in the month now shown.
        const plat::Rect cell = calendar.grid().days[day - 1];
        plat::userMouse(calendar, plat::UserMouse::Press, cell.left + 3, cell.top + 3);
        plat::userMouse(calendar, plat::UserMouse::Release, cell.left + 3, cell.top + 3);
    }
    static void render(TpickDate& calendar, plat::Bitmap& bm) {
        // The bitmap takes the calendar's own size, so rectangles from grid() can be used on it
        // unchanged.
        bm.setSize(calendar.width(), calendar.height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        calendar.renderTo(bm, false);
    }
    static int pixelsOf(const plat::Bitmap& bm, const plat::Rect& r, TColor colour) {
        int n = 0;
        // Right and bottom are exclusive, so a fully matching rectangle gives exactly width times
        // height. The mask drops the top byte, which is no part of the colour.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += (bm.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
};

TEST_F(PickDateTest, StepsCarryTheYearAndClampTheDay) {
    TpickDate calendar;
    calendar.setDateStamp("2021-01-31 00:00:00");
    std::string afterBack, yearShown, afterForward, afterYear;
    const bool ok = pickWith(calendar, [&] {
        // One step back from January crosses into the year before and keeps the day, since
        // December has 31 days too.
        press(*calendar.monMinus);
        afterBack = calendar.dateStamp();
        yearShown = calendar.yrBox->gettext();
        press(*calendar.monPlus);
        press(*calendar.monPlus);
        afterForward = calendar.dateStamp();
        press(*calendar.yrplus);
        press(*calendar.yrplus);
        press(*calendar.yrplus);
        afterYear = calendar.dateStamp();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(afterBack, "2020-12-31 00:00:00");
    EXPECT_EQ(yearShown, "2020");
    // Two steps forward from 31 December pass 31 January and reach February, where the day is cut
    // to 28.
    EXPECT_EQ(afterForward, "2021-02-28 00:00:00");
    // 2024 is a leap year, yet the day stays 28: the cut day has become the date, and the former
    // 31 is not brought back.
    EXPECT_EQ(afterYear, "2024-02-28 00:00:00");
}

TEST_F(PickDateTest, AChosen31stShowsAsThe30thOfA30DayMonth) {
    TpickDate calendar;
    calendar.asDate = true;
    calendar.setDateStamp("2021-03-01 00:00:00");
    int chosen = 0;
    plat::Bitmap shown;
    pickWith(calendar, [&] {
        // March has 31 days, so the click is valid; the step to April then has no 31st to show.
        clickDay(calendar, 31);
        press(*calendar.monPlus);
        chosen = calendar.grid().chosen;
        render(calendar, shown);
    });
    EXPECT_EQ(chosen, 30);
    const plat::Rect cell30 = calendar.grid().days[29];
    // The rectangle is drawn in by two pixels on each side so that the cell's border does not take
    // part in the count.
    EXPECT_GT(pixelsOf(shown, {cell30.left + 2, cell30.top + 2, cell30.right - 2, cell30.bottom - 2}, kChosen), 0);
}

TEST_F(PickDateTest, February2021FillsFourRowsAndShowsTheInitialsInTheSixth) {
    TpickDate calendar;
    calendar.asDate = true;
    calendar.setDateStamp("2021-02-10 00:00:00");
    plat::Bitmap shown;
    TcalendarGrid grid;
    pickWith(calendar, [&] {
        render(calendar, shown);
        grid = calendar.grid();
    });
    ASSERT_EQ(grid.days.size(), 28u);
    // Rows count from 0. 1 February 2021 was a Monday and starts the first row, so day 28 falls in
    // row (28 - 1) / 7 = 3.
    EXPECT_EQ(grid.row(28), 3);
    // the fifth row is empty; the sixth shows the initials on the background
    const plat::Rect fifthRow{0, grid.top + 4 * grid.dy + 1, 7 * grid.dx, grid.top + 5 * grid.dy};
    // One pixel is skipped at the top of the row, as for the fifth, so that a line between the
    // rows is not counted.
    const plat::Rect sixthRow{0, grid.top + 5 * grid.dy + 1, 7 * grid.dx, grid.top + 6 * grid.dy};
    const int area = fifthRow.width() * fifthRow.height();
    // The count equals the whole area, so not one pixel of the empty row differs from the dialog's
    // colour.
    EXPECT_EQ(pixelsOf(shown, fifthRow, dlgColour), area);
    // Fewer matching pixels than the area means that something is drawn here.
    EXPECT_LT(pixelsOf(shown, sixthRow, dlgColour), area);
}

TEST_F(PickDateTest, AClickOnADayPicksItAndCancelKeepsTheAnswerFalse) {
    TpickDate calendar;
    calendar.asDate = true;
    calendar.setDateStamp("2021-02-10 00:00:00");
    EXPECT_TRUE(pickWith(calendar, [&] { clickDay(calendar, 3); }));
    EXPECT_EQ(calendar.dateStamp(), "2021-02-03 00:00:00");
    // The steps are empty: the dialog is closed by Cancel at once, and execute() has to return
    // false.
    EXPECT_FALSE(pickWith(calendar, [&] {}, false));
}

TEST_F(PickDateTest, TheYearEditTakesWholeNumbersAlone) {
    TpickDate calendar;
    calendar.asDate = true;
    calendar.setDateStamp("2021-02-10 00:00:00");
    std::string afterText, afterNumber;
    pickWith(calendar, [&] {
        // The order matters: the bad text goes first and must leave 2021 standing, then the number
        // must still be taken. Reading just the leading digits of "20x1" would have changed the
        // year to 20.
        const std::pair<const char*, std::string*> typed[] = {{"20x1", &afterText}, {"1999", &afterNumber}};
        for (const auto& [text, after] : typed) {
            // Selecting everything first makes the new text replace the old year instead of
            // joining it.
            calendar.yrBox->selectAll();
            calendar.yrBox->insertText(text);
            *after = calendar.dateStamp();
        }
    });
    EXPECT_EQ(afterText, "2021-02-10 00:00:00");
    EXPECT_EQ(afterNumber, "1999-02-10 00:00:00");
}

TEST_F(PickDateTest, WithoutTimeTheValueReadsAsMidnight) {
    TpickDate calendar;
    calendar.setDateStamp("2021-02-10 13:14:15");
    // Setting a stamp with a time turned wantTime on by itself, since the test has not touched it.
    EXPECT_TRUE(calendar.wantTime);
    calendar.wantTime = false;
    EXPECT_EQ(calendar.dateStamp(), "2021-02-10 00:00:00");
    calendar.alwaysWantTime = true;
    calendar.setDateStamp("2021-02-10 13:14:15");
    // With alwaysWantTime set, clearing wantTime no longer hides the time, so the same stamp reads
    // back in full.
    calendar.wantTime = false;
    EXPECT_EQ(calendar.dateStamp(), "2021-02-10 13:14:15");
}

TEST_F(PickDateTest, TheTimeBoxesSetTheTimeWhileATimeIsWanted) {
    TpickDate calendar;
    calendar.setDateStamp("2021-02-10 13:14:15");
    // Both flags start at the opposite of what is expected, so the test cannot pass if the steps
    // never run.
    bool enabledWithTime = false, enabledWithout = true;
    pickWith(calendar, [&] {
        enabledWithTime = calendar.hrcombo->getEnabled();
        // The hour list starts at 0, so the index picked is the hour: 7 gives 07 in the final
        // stamp.
        plat::userPick(*calendar.hrcombo, 7);
        plat::userClick(*calendar.withTimeBox, 4, 4);
        enabledWithout = calendar.hrcombo->getEnabled();
    });
    EXPECT_TRUE(enabledWithTime);
    EXPECT_FALSE(enabledWithout);
    EXPECT_FALSE(calendar.wantTime);
    // Unticking the box hid the time but did not discard it: asking for it again brings back 14:15
    // with the hour picked before.
    calendar.wantTime = true;
    EXPECT_EQ(calendar.dateStamp(), "2021-02-10 07:14:15");
}

TEST_F(PickDateTest, AlwaysDisablesTheStepsAndForeverFollowsAlwaysForward) {
    TpickDate calendar;
    calendar.asDate = true;
    calendar.withAlways = true;
    calendar.alwaysForward = true;
    calendar.setDateStamp("2021-02-10 00:00:00");
    bool stepsEnabled = true;
    pickWith(calendar, [&] {
        plat::userClick(*calendar.alwaysBox, 4, 4);
        // The two are joined by "or", so one step control left enabled is enough to fail the test.
        stepsEnabled = calendar.monPlus->enabled() || calendar.yrBox->getenabled();
    });
    EXPECT_FALSE(stepsEnabled);
    // The same tick gives "forever" here because alwaysForward was set before the dialog opened.
    EXPECT_TRUE(calendar.longTime().forever());
}

TEST_F(PickDateTest, WithoutAlwaysAnAlwaysValueBecomesToday) {
    TpickDate calendar;
    TlongTime always;
    always.setAlways(true);
    // withAlways was not set on this calendar, so it cannot show such a value and replaces it with
    // the present.
    calendar.setLongTime(always);
    const TlongTime now;
    EXPECT_FALSE(calendar.longTime().always());
    EXPECT_EQ(calendar.longTime().year, now.year);
    EXPECT_FALSE(calendar.wantTime);
}

TEST_F(PickDateTest, TheDateBoxShowsTheDateAloneAtMidnightAndNoDateForZero) {
    auto* box = new TdateBox(form.get());
    // The new box has not been given a date, so this is the text for the zero value.
    EXPECT_EQ(box->text(), "no date");
    box->setDate(dateman->SQLtimeDT("2021-02-10 00:00:00"));
    // A time of midnight is left out of the text; ten o'clock below is shown in full.
    EXPECT_EQ(box->text(), "2021-02-10");
    box->setDate(dateman->SQLtimeDT("2021-02-10 10:00:00"));
    EXPECT_EQ(box->text(), "2021-02-10 10:00:00");
}

TEST_F(PickDateTest, TheDateBoxTakesThePickedDateOnOK) {
    auto* box = new TdateBox(form.get());
    box->setBounds(10, 10, 120, 20);
    box->asDate = true;
    box->setDate(dateman->SQLtimeDT("2021-02-10 00:00:00"));
    int changes = 0;
    box->onChange = [&](TObject*) { ++changes; };
    whenShown([] {
        TQVdlg* host = shownDialog();
        // The box opens a calendar of its own, so the test has to find it through the dialog that
        // hosts it.
        auto* calendar = host ? dynamic_cast<TpickDate*>(host->fwin) : nullptr;
        if (!calendar) return;
        clickDay(*calendar, 20);
        host->ok();
    });
    // The click opens the modal dialog and returns after it has closed, so the callback above had
    // to be registered first.
    plat::userClick(*box, 5, 5);
    EXPECT_EQ(box->text(), "2021-02-20");
    EXPECT_EQ(changes, 1);
}

}  // namespace
