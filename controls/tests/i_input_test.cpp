// The prompt through its dialog: refused and accepted values by field type, the prohibited
// names, the opening value, the yes/no box and the calendar for dates.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_input.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"
#include "platform/timer.h"

namespace {

// Drives the modal prompt from the inside. A test hands whenShown a callback before the call that
// opens the dialog, and the callback types, clicks and samples the state while that call is still
// waiting. What it saw is copied into locals of the test and checked after the dialog has closed.
// The dialog is reached through the last entry of dlgs, and its fwin is cast to the panel expected
// there, Tinput for typed values or TpickDate for dates.
constexpr TColor kPink = 0xF0F0FF, kPaleGreen = 0xF0FFF0;
const plat::Rect kOwner{100, 100, 200, 120};

class InputTest : public ControlsTest {
protected:
    // The separator is set after the base set-up, so that "1.5" reads as a number whatever the
    // system's own separator is.
    void SetUp() override {
        ControlsTest::SetUp();
        os->decimalseparator = u'.';
    }
    // With no dialog open the cast receives a null pointer and returns null, so callers test the
    // result before using it.
    static TQVdlg* shownDialog() { return dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg); }
    // Null also when the top dialog holds another panel, such as the calendar that a date field
    // opens.
    static Tinput* shownInput() {
        TQVdlg* host = shownDialog();
        return host ? dynamic_cast<Tinput*>(host->fwin) : nullptr;
    }
    // Selecting everything first makes the typed text replace the opening value; otherwise "name"
    // would be added to "width".
    static void retype(Tedit& edit, const std::string& text) {
        plat::userFocus(edit);
        edit.selectAll();
        plat::userTypes(edit, text);
    }
    struct Look {
        bool okEnabled = false;
        TColor back = 0;
    };
    // Samples the two signs of validity together, the OK button and the colour of the edit box,
    // since both must change with the text.
    static Look lookOf(Tinput& input) { return {input.dlg->okbut->enabled(), TColor(input.ed->colour())}; }
    // Pixels of the panel whose colour is mostly the channel (0 red, 1 green, 2 blue).
    static int pixelsLeaning(Tinput& input, int channel) {
        plat::Bitmap bm(input.width(), input.height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        input.renderTo(bm, false);
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) {
                const int p = bm.pixel(x, y);
                // The red channel sits in the lowest byte, so 0xF0F0FF is a pink and not a pale
                // blue.
                const int c[3] = {p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF};
                // The channel must exceed twice each of the others plus 30. A green of (0, 180, 0)
                // counts, as 180 > 30, but the pale green (240, 255, 240) does not, as 255 < 510,
                // so light backgrounds stay out of the count.
                n += c[channel] > 90 && c[channel] > 2 * c[(channel + 1) % 3] + 30 &&
                     c[channel] > 2 * c[(channel + 2) % 3] + 30;
            }
        return n;
    }
};

TEST_F(InputTest, AProhibitedNameWithTrailingBlanksIsRefusedAndTheAnswerIsTrimmed) {
    TStringList others;
    others.add("name");
    others.add("area");
    Look refused, accepted;
    whenShown([&] {
        Tinput* input = shownInput();
        if (!input) return;
        // The two blanks make the text differ from the listed "name", so a refusal shows that the
        // comparison ignores them.
        retype(*input->ed, "name  ");
        refused = lookOf(*input);
        retype(*input->ed, "height  ");
        accepted = lookOf(*input);
        plat::userClick(*input->dlg->okbut, 3, 3);
    });
    std::string s = "width";
    EXPECT_TRUE(Input(kOwner, "Rename column", "Name", s, &others));
    EXPECT_FALSE(refused.okEnabled);
    EXPECT_EQ(refused.back, kPink);
    EXPECT_TRUE(accepted.okEnabled);
    EXPECT_EQ(accepted.back, kPaleGreen);
    // The blanks typed after "height" are gone from the answer.
    EXPECT_EQ(s, "height");
}

TEST_F(InputTest, NumbersAreCheckedByTheFieldType) {
    struct Case {
        int ftType;
        const char* text;
        bool valid;
    };
    const Case cases[] = {{kInputInteger, "12a", false},
                          {kInputInteger, "12", true},
                          {kInputReal, "1.5", true},
                          {kInputReal, "abc", false}};
    for (const Case& c : cases) {
        // A new prompt for each case, with its type set before getstr opens the dialog, keeps one
        // case from affecting the next.
        Tinput input(&kOwner);
        input.ftType = c.ftType;
        Look look;
        whenShown([&] {
            Tinput* shown = shownInput();
            if (!shown) return;
            retype(*shown->ed, c.text);
            look = lookOf(*shown);
            shown->dlg->ok();
        });
        // "1" is valid for both types, so a refusal can come only from the text typed over it.
        std::string value = "1";
        input.getstr("Value", "Number", value);
        EXPECT_EQ(look.okEnabled, c.valid) << c.text;
        EXPECT_EQ(look.back, c.valid ? kPaleGreen : kPink) << c.text;
    }
}

TEST_F(InputTest, AnIntegerPromptOpenedOnAQuestionMarkKeepsOKDisabled) {
    Tinput input(&kOwner);
    input.ftType = kInputInteger;
    std::string shownText;
    // Both flags start as true, the wrong answer, so the test fails if the callback never reaches
    // the prompt.
    bool okAtStart = true, okLater = true;
    whenShown([&] {
        Tinput* shown = shownInput();
        if (!shown) return;
        shownText = shown->ed->gettext();
        okAtStart = shown->dlg->okbut->enabled();
        // The second sample, 150 ms later, catches a check that enables OK after the opening. The
        // pointer is captured by value because the callback's own variable is gone when the timer
        // fires; the test's locals still live, as getstr has not returned.
        plat::Timer::singleShot(150, [&, shown] {
            okLater = shown->dlg->okbut->enabled();
            shown->dlg->cancel();
        });
    });
    std::string value;
    EXPECT_FALSE(input.getstr("Value", "Count", value));
    EXPECT_EQ(shownText, "?");
    EXPECT_FALSE(okAtStart);
    EXPECT_FALSE(okLater);
    // Cancelling leaves the caller's string as it was: the "?" shown in the box is not written
    // back.
    EXPECT_EQ(value, "");
}

TEST_F(InputTest, ReturnConfirmsAValidValueAlone) {
    TStringList others;
    others.add("name");
    int resultAfterRefused = -1;
    whenShown([&] {
        Tinput* shown = shownInput();
        if (!shown) return;
        // The carriage return in the typed text acts as the Return key. On a refused name the
        // modal result stays 0, so the same dialog is still open for the second name.
        retype(*shown->ed, "name\r");
        resultAfterRefused = shown->dlg->modalResult();
        retype(*shown->ed, "new\r");
    });
    std::string s = "old";
    EXPECT_TRUE(Input(kOwner, "Rename", "Name", s, &others));
    EXPECT_EQ(resultAfterRefused, 0);
    EXPECT_EQ(s, "new");
}

TEST_F(InputTest, TheYesNoBoxTurnsOnAClick) {
    Tinput input(&kOwner);
    input.ftType = kInputYesNo;
    int greenYes = 0, redYes = 0, greenNo = 0, redNo = 0;
    bool editShown = true;
    whenShown([&] {
        Tinput* shown = shownInput();
        if (!shown) return;
        editShown = shown->ed->visible();
        // Green stands for yes and red for no. Both are counted before and after the click, so a
        // box that shows the two colours at once fails too.
        greenYes = pixelsLeaning(*shown, 1);
        redYes = pixelsLeaning(*shown, 0);
        plat::userClick(*shown, shown->width() / 2, shown->height() / 2);
        greenNo = pixelsLeaning(*shown, 1);
        redNo = pixelsLeaning(*shown, 0);
        shown->dlg->ok();
    });
    std::string value = "yes";
    EXPECT_TRUE(input.getstr("Visible", "", value));
    EXPECT_FALSE(editShown);
    // With the edit box hidden, the panel has a fixed width of 120 scaled units.
    EXPECT_EQ(input.width(), os->gp(120));
    EXPECT_GT(greenYes, 0);
    EXPECT_EQ(redYes, 0);
    EXPECT_EQ(greenNo, 0);
    EXPECT_GT(redNo, 0);
    EXPECT_EQ(value, "no");
}

TEST_F(InputTest, ADateOpensTheCalendarAtTheOwnerRectangleDateOnly) {
    Tinput input(&kOwner);
    input.ftType = kInputDate;
    bool asDate = false;
    plat::Rect placed;
    whenShown([&] {
        TQVdlg* host = shownDialog();
        auto* calendar = host ? dynamic_cast<TpickDate*>(host->fwin) : nullptr;
        if (!calendar) return;
        asDate = calendar->asDate;
        placed = host->boundsRect();
        // Index 14, counted from zero, is the 15th of February 2021, as the expected answer shows.
        const plat::Rect cell = calendar->grid().days[14];
        plat::userMouse(*calendar, plat::UserMouse::Press, cell.left + 3, cell.top + 3);
        // The press selects the day and ok() then closes the dialog with it; the time of day stays
        // at midnight.
        host->ok();
    });
    std::string value = "2021-02-10 00:00:00";
    EXPECT_TRUE(input.getstr("Date", "Date", value));
    EXPECT_TRUE(asDate);
    EXPECT_EQ(value, "2021-02-15 00:00:00");
    // The dialog's left edge comes from the owner rectangle passed to the constructor.
    EXPECT_EQ(placed.left, kOwner.left);
}

}  // namespace

namespace {

TEST_F(InputTest, ADatePromptOpenedOnNoDateShowsToday) {
    Tinput input(&kOwner);
    input.ftType = kInputDate;
    // Zero cannot equal the present year, so a calendar that never opened makes the test fail.
    int year = 0;
    whenShown([&] {
        TQVdlg* host = shownDialog();
        auto* calendar = host ? dynamic_cast<TpickDate*>(host->fwin) : nullptr;
        if (!calendar) return;
        year = calendar->longTime().year;
        host->cancel();
    });
    std::string value;
    EXPECT_FALSE(input.getstr("Date", "Date", value));
    // A default TlongTime gives the present year to compare with. The empty string again stays
    // untouched after cancel.
    EXPECT_EQ(year, TlongTime().year);
    EXPECT_EQ(value, "");
}

}  // namespace
