// The colour chooser and the colour button, driven by the user's clicks and typing; the
// chooser's page dialog is answered from inside its modal loop.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_colourpick.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/file_dialog.h"
#include "platform/testing/native_probe.h"
#include "style/i_style.h"
#include "style/i_style_colour.h"

namespace {

using plat::UserMouse;

// Presses and releases at one point, which makes a full click. The default point (3, 3) suits
// controls where the exact spot does not matter, and the palette and strip tests pass their own.
void press(plat::Control& control, int x = 3, int y = 3) {
    plat::userMouse(control, UserMouse::Press, x, y);
    plat::userMouse(control, UserMouse::Release, x, y);
}

// While an instance lives, each file dialog is answered with the one given file. The constructor
// keeps the hook it replaces and the destructor puts it back, so the scope of the object decides
// which clicks are answered. The lambda holds its own copy of the name, because it is called long
// after the constructor's argument may be gone.
class FileAnswer {
public:
    explicit FileAnswer(const std::string& file)
        : previous_(plat::setFileDialogHook([file](const plat::FileDialogRequest&) {
              return std::vector<std::string>{file};
          })) {}
    ~FileAnswer() { plat::setFileDialogHook(previous_); }

private:
    plat::FileDialogHook previous_;
};

class ColourPickTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The recent list is made before the chooser and, in TearDown, deleted after the form, so
        // the controls on the form have it for their whole life.
        recent = new Trecent();
        pick = new TcolourPick(form.get());
    }
    void TearDown() override {
        // Destroying the form comes first. The chooser was created on the form and is not deleted
        // here.
        form.reset();
        delete recent;
        recent = nullptr;
        FormTest::TearDown();
    }
    // The centre of a palette cell in the chooser's pixels.
    plat::Point cellCentre(int column, int row) const {
        const plat::Rect& p = pick->palBox;
        // The palette is 25 columns by 5 rows, so a centre lies an odd number of half cells in:
        // fiftieths of the width, tenths of the height. In a box 250 wide, column 7 gives 15 * 250
        // / 50 = 75, the middle of 70 to 80. Multiplying before dividing rounds only once.
        return {p.left + (2 * column + 1) * p.width() / 50, p.top + (2 * row + 1) * p.height() / 10};
    }
    // The old text is emptied first, so that the typed characters make up the whole text.
    void type(Tedit& edit, const std::string& text) {
        edit.settext("");
        plat::userTypes(edit, text);
    }
    TcolourPick* pick = nullptr;
};

// Whether a pixel of the colour lies within 4 pixels of (x, y).
bool nearCentre(const plat::Bitmap& bm, int x, int y, int colour) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if ((bm.pixel(x + dx, y + dy) & 0xFFFFFF) == colour) return true;
    return false;
}

// The chooser of the page dialog shown last.
TcolourPick* shownChooser() {
    // Needs at least one entry in dlgs. The result is null when the last dialog is not a TQVdlg or
    // its window is not a chooser, and the tests use it without a check, so a wrong dialog stops
    // them at once.
    auto* dlg = dynamic_cast<TQVdlg*>(dlgs.back().dlg);
    return dlg ? dynamic_cast<TcolourPick*>(dlg->fwin) : nullptr;
}

}  // namespace

TEST_F(ColourPickTest, AClickOnTheCellChoosesItsColourAndPutsTheSpotThere) {
    pick->setcolour(0x030201);
    // 0x030201 matches no palette cell, so there is no spot until the click below puts one.
    EXPECT_FALSE(pick->choice().hasSpot());
    const plat::Point p = cellCentre(7, 2);
    press(*pick, p.x, p.y);
    EXPECT_EQ(pick->colour(), pick->choice().paletteColour(7, 2));
    EXPECT_EQ(pick->choice().spotx, 7);
    EXPECT_EQ(pick->choice().spoty, 2);
    // The sliders count in percent of 255: 128 * 100 / 255 is about 50 and 64 gives about 25.
    EXPECT_EQ(pick->rslide->getposi(), 50);  // red 128
    EXPECT_EQ(pick->gslide->getposi(), 25);  // green 64
}

TEST_F(ColourPickTest, TheTextsFollowTheIntensityAndAClickOnTheStripSetsIt) {
    pick->setcolour(0x00FF00);
    pick->setintensity(0);
    // Intensity mixes the base colour with white. At 0 the texts read pure white, although the
    // base colour is still green.
    EXPECT_EQ(pick->rgbEdit->gettext(), "255:255:255");
    EXPECT_EQ(pick->hexedit->gettext(), "FFFFFF");
    const plat::Rect strip = pick->intensityBox;
    press(*pick, strip.left + strip.width() / 2, strip.top + 1);
    EXPECT_EQ(pick->intensity(), 50);
    // Half way to white, red and blue rise from 0 to 128, which is 80 in hex, while green stays at
    // FF.
    EXPECT_EQ(pick->hexedit->gettext(), "80FF80");
}

TEST_F(ColourPickTest, ATypedTextThatDoesNotReadTurnsMaroonAndChangesNothing) {
    pick->setcolour(0x00FF00);
    pick->setintensity(40);
    for (Tedit* edit : {pick->rgbEdit, pick->hexedit}) {
        // Each text fails for its own reason: 256 is beyond a colour byte, and z is no hex digit.
        type(*edit, edit == pick->rgbEdit ? "256:0:0" : "ff00zz");
        EXPECT_EQ(edit->fontColour(), TcolourPick::rgbMaroon);
        EXPECT_EQ(pick->colour(), 0x00FF00);
        EXPECT_EQ(pick->intensity(), 40);
    }
    type(*pick->hexedit, "ff0000");
    // The hex text puts red first, while the colour value holds red in its lowest byte, so ff0000
    // reads as 0x0000FF. A text that reads also sets the intensity back to 100 from 40.
    EXPECT_EQ(pick->colour(), 0x0000FF);
    EXPECT_EQ(pick->intensity(), 100);
    EXPECT_EQ(pick->rgbEdit->gettext(), "255:0:0");
    EXPECT_EQ(pick->hexedit->fontColour(), 0xFF0000);
}

TEST_F(ColourPickTest, LighterAndDarkerStepTheBaseColour) {
    pick->setcolour(0xFFFFFF);
    press(*pick->upBut);
    // White cannot get any lighter, so the step leaves it as it is.
    EXPECT_EQ(pick->colour(), 0xFFFFFF);
    pick->setcolour(0xC86400);
    press(*pick->upBut);
    // A step moves each byte 2 percent of its way to 255: 200 + 1.1 gives 201 (C9), 100 + 3.1
    // gives 103 (67) and 0 + 5.1 gives 5.
    EXPECT_EQ(pick->colour(), 0xC96705);
    press(*pick->downBut);
    // Darker is the same 2 percent step, but towards black.
    EXPECT_EQ(pick->colour(), Tos::FadeColour(0xC96705, 0, 2));
}

TEST_F(ColourPickTest, NoColourDisablesTheSlidersAndFileButtons) {
    press(*pick->noBox);
    EXPECT_TRUE(pick->NoColour());
    // The list type is spelled out because the pointers are of different classes, and a plain
    // braced list would have no common type to deduce.
    for (plat::Control* c : std::initializer_list<plat::Control*>{pick->rslide, pick->gslide, pick->bslide,
                                                                  pick->islide, pick->openBut, pick->saveBut})
        EXPECT_FALSE(c->enabled());
    EXPECT_EQ(pick->colourStr(), "none");
    press(*pick->noBox);
    EXPECT_TRUE(pick->islide->enabled());
}

TEST_F(ColourPickTest, AColourSavedToAFileLoadsBackOverAnotherColour) {
    const std::string file = (root / "sea.QVcolour").string();
    pick->setintensity(60);
    pick->setcolour(0x030201);
    {
        FileAnswer answer(file);
        press(*pick->saveBut, 5, 5);
    }
    // Colour and intensity both move away from the saved values, so the checks at the end can only
    // pass if the file supplied them.
    pick->setcolour(0);
    pick->setintensity(100);
    plat::Bitmap swatch(1, 1);
    // Registered before the press, since it is the press that brings up the menu. An entry's index
    // serves as its menu item's index, so both must keep the same order.
    whenShown([&] {  // the saved file is now a recent one of the drop-down
        const std::vector<TfileEntry>& entries = pick->openBut->entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].tag == feRecent) {
                plat::shownMenuItemImage(static_cast<int>(i), swatch);
                plat::userClickShownMenuItem(static_cast<int>(i));
            }
    });
    press(*pick->openBut, 5, 5);
    plat::Application::processEvents(150);
    EXPECT_EQ(pick->colour(), 0x030201);
    EXPECT_EQ(pick->intensity(), 60);
    // The swatch started as 1 by 1, so this shows that the menu's picture was really copied, and
    // it keeps the pixel reads below inside the bitmap.
    ASSERT_GT(swatch.height(), 8);
    EXPECT_EQ(swatch.pixel(4, 3) & 0xFFFFFF, 0x030201);  // the base colour above
    EXPECT_EQ(swatch.pixel(4, swatch.height() - 4) & 0xFFFFFF, Tos::FadeColour(0xFFFFFF, 0x030201, 60));
}

TEST_F(ColourPickTest, TheMapColourIsOfferedOnlyWhenOneWasPicked) {
    EXPECT_TRUE(pick->openBut->files.customList.empty());
    styleman->lastcolour = 0x00FF00;
    // The entry is added when a chooser is built, so a second one is needed after lastcolour is
    // set. The fixture's chooser was built before that.
    TcolourPick withMap(form.get());
    ASSERT_EQ(withMap.openBut->files.customList.count(), 1);
    EXPECT_EQ(withMap.openBut->files.customList.object(0), TcolourPick::mapColourEntry);
}

TEST_F(ColourPickTest, TheButtonTakesTheChoiceOnOkAndKeepsItsColourOnCancel) {
    auto* button = new TcolourButton(form.get());
    button->setCaption("Fill");
    button->setBounds(10, 10, 120, 24);
    button->setstr("blue:40");
    EXPECT_EQ(button->selectedColour, 0xFF0000);
    EXPECT_EQ(button->selectedTint, 40);
    int selected = 0;
    button->onSelect = [&](TObject*) { ++selected; };

    // Set inside the callback, this proves the dialog was really shown. Without it the checks
    // below would also pass if the click had opened nothing.
    bool cancelled = false;
    whenShown([&] {
        EXPECT_EQ(dynamic_cast<TQVdlg*>(dlgs.back().dlg)->colour(), 0xDCDCDC);  // the face, not the colour
        press(*shownChooser()->downBut);
        dynamic_cast<TQVdlg*>(dlgs.back().dlg)->cancel();
        cancelled = true;
    });
    press(*button, 5, 5);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(button->colourstr(), "blue:40");
    EXPECT_EQ(selected, 0);

    whenShown([&] {
        TcolourPick* shown = shownChooser();
        EXPECT_EQ(shown->oldColour, 0xFF0000);
        EXPECT_EQ(shown->intensity(), 40);
        // cellCentre measures the fixture's chooser, not the shown one, so this click relies on
        // both having the same palette layout.
        const plat::Point p = cellCentre(0, 4);
        press(*shown, p.x, p.y);
        press(*dynamic_cast<TQVdlg*>(dlgs.back().dlg)->okbut);
    });
    press(*button, 5, 5);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(button->selectedColour, 0x0000FF);
    // Picking a cell replaces the base colour only, so the tint of 40 the button passed in comes
    // back unchanged.
    EXPECT_EQ(button->selectedTint, 40);
    EXPECT_EQ(button->colourstr(), "red:40");
    // getS writes the colour as a decimal number, so red, 0x0000FF, becomes 255.
    EXPECT_EQ(button->getColour().getS(), "255:40");
}

TEST_F(ColourPickTest, NoColourChosenGivesMinusOneAtTintHundredAndTheSilverHatch) {
    auto* button = new TcolourButton(form.get());
    button->setBounds(10, 10, 120, 24);
    button->withNoColour = true;
    whenShown([&] {
        TcolourPick* shown = shownChooser();
        EXPECT_TRUE(shown->noBox->visible());
        press(*shown->noBox);
        press(*dynamic_cast<TQVdlg*>(dlgs.back().dlg)->okbut);
    });
    press(*button, 5, 5);
    EXPECT_EQ(button->selectedColour, -1);
    EXPECT_EQ(button->selectedTint, 100);
    EXPECT_EQ(button->colourstr(), "none");
    plat::Bitmap shot(120, 24);
    button->renderTo(shot, false);
    // The sample point is 12 pixels in from the right edge at half height. The search of 4 pixels
    // around it stays within the 120 by 24 bitmap and is wide enough to meet both ground and
    // lines.
    EXPECT_TRUE(nearCentre(shot, 120 - 12, 12, 0xFFFFFF));  // the hatch's white ground
    EXPECT_TRUE(nearCentre(shot, 120 - 12, 12, 0xC0C0C0));  // and its silver lines
    bool reopened = false;
    // Opening the dialog again checks the way back: the button's -1 must arrive as a ticked box
    // and a negative old colour.
    whenShown([&] {
        TcolourPick* shown = shownChooser();
        EXPECT_TRUE(shown->NoColour());
        EXPECT_TRUE(shown->noBox->checked());
        EXPECT_LT(shown->oldColour, 0);
        reopened = true;
        dynamic_cast<TQVdlg*>(dlgs.back().dlg)->cancel();
    });
    press(*button, 5, 5);
    EXPECT_TRUE(reopened);
}

TEST_F(ColourPickTest, TheVariousLookMarksTheCaptionAndGivesItBack) {
    auto* button = new TcolourButton(form.get());
    button->setCaption("Line colour");
    button->setVarious(true);
    EXPECT_EQ(button->caption(), "Line colour - Various");
    EXPECT_EQ(button->fontcolour, TcolourButton::variousMaroon);
    // A second call must not add the suffix again, or switching the look off could not restore the
    // plain caption.
    button->setVarious(true);
    EXPECT_EQ(button->caption(), "Line colour - Various");
    button->setVarious(false);
    EXPECT_EQ(button->caption(), "Line colour");
    EXPECT_EQ(button->fontcolour, 0);
}
