// The picker with a preview, shown modally and worked through real clicks and keys: the
// preview's mode from the allowed types, the delayed preview of a pick and its OK button, the
// cancelled late preview, the panel placed in the preview box and drawn again on a resize,
// the end of the dialog; the browse buttons over the shared picker.
#include "exchange/p_vecFile_picker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dirlist.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "controls/i_winfilepicker.h"
#include "exchange/p_vecFile_panel.h"
#include "exchange/tests/preview_fixture.h"
#include "foundation/i_File.h"
#include "platform/application.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "raster/p_styleCtrl.h"

namespace fs = std::filesystem;

namespace {

// The picker makes room for the preview on a screen wider than 1212 pixels: the offscreen
// screen of these tests is 1600 wide, set before the application starts.
const bool wideScreen = [] {
    // A platform named in the environment is kept unless it is the bare "offscreen", so the tests
    // can still be run on a real screen. The constant exists only to run this lambda during static
    // initialisation; its value is not used.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The last argument of setenv lets it overwrite: without it a variable already set to
    // "offscreen" would stay as it is, and the screen file would not be applied.
    if (!platform || std::string(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + std::string(plat::testing::testDir()) + "wide_screen.json").c_str(), 1);
    return true;
}();

// The type numbers are the bit positions, so {6, 7} sets bits 6 and 7 and leaves the others clear.
bSet setOf(std::initializer_list<int> types) {
    bSet s;
    for (int t : types) s.set(static_cast<std::size_t>(t));
    return s;
}

// Gives a test a folder with one good shapefile, one good drawing and one broken drawing, and a
// picker that starts there. Tests pass a lambda to whenShown before they call open() or save(),
// because these calls block until the lambda has ended the dialog.
class PickerPlusTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // The closing slash matters: the tests build full names as maps + "roads.shp" and compare
        // them with what the panel and the buttons return.
        maps = (root / "maps").string() + "/";
        fs::create_directories(maps);
        twoColumnShapefile("maps/roads");
        // The length of 22 is given because the binary DXF signature ends in a zero byte (18
        // letters and spaces, CR, LF, 0x1A, 0). Taken as a plain literal, the string would stop
        // before that byte.
        writeFileBytes(maps + "broken.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "binary groups");
        // A minimal text DXF of code and value pairs: one ENTITIES section with a single point at
        // 1, 2.
        writeFileBytes(maps + "plan.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n");
        picker = new TFilePickerPlus(form.get());
        picker->defaultPath = maps;
    }
    // The shared picker and the recent list are globals, so they are dropped before the base class
    // tears down. The pointer is set to null because the browse tests delete the list as well, and
    // deleting null does nothing.
    void TearDown() override {
        freeFileLinks();
        delete recent;
        recent = nullptr;
        PreviewTest::TearDown();
    }

    // Takes the picker as a parameter so that the browse tests can click in the shared one. The
    // row is found by its caption and clicked 10 pixels from its left edge at half its height, so
    // the order of the files does not matter.
    static void clickListed(TfilePicker& shown, const std::string& caption) {
        // The list lays out its rows from the event loop, and the folder shown is applied again
        // 10 ms after the show: a click before that would be picked again as no file.
        plat::Application::processEvents(100);
        for (int i = 0; i < shown.dl->count(); ++i) {
            if (shown.dl->caption(i) != caption) continue;
            const plat::Rect r = shown.dl->itemRect(i);
            plat::userClick(*shown.dl, r.left + 10, (r.top + r.bottom) / 2);
            return;
        }
        // This failure does not end the test: the caller's lambda runs on and still reaches the
        // line that closes the modal dialog.
        ADD_FAILURE() << caption << " not listed";
    }
    void clickListed(const std::string& caption) { clickListed(*picker, caption); }
    // Long enough for a delayed preview that is due.
    static void settle() { plat::Application::processEvents(80); }
    // Until the panel previewed the file, at most two seconds (a loaded machine runs timers late).
    void previewOf(const std::string& name, TfilePicker* shown = nullptr) {
        // The cast is not checked, so a picker passed here must really be a TFilePickerPlus.
        // Without one the fixture's own picker is watched.
        TFilePickerPlus& p = shown ? static_cast<TFilePickerPlus&>(*shown) : *picker;
        // At most 200 rounds of 10 ms. Running out of time is no failure here; the caller's
        // expectations on the panel show it.
        for (int waited = 0; waited < 2000 && p.fp->filename() != name; waited += 10)
            plat::Application::processEvents(10);
    }
    bool okEnabled() const { return picker->dlg->okbut->enabled(); }

    std::string maps;
    TFilePickerPlus* picker = nullptr;
};

TEST_F(PickerPlusTest, PreviewModeFollowsTheAllowedTypes) {
    struct Case {
        bSet allowed;
        int fdef;
        bool withPreview, asData, asStyles;
    } cases[] = {
        {setOf({27}), 27, false, false, false},
        {setOf({15, 27}), 27, true, true, false},
        {setOf({181}), 181, true, false, true},
        {setOf({6, 7}), 6, true, false, false},
    };
    // One picker goes through the rows in turn, so a mode must also be switched off again: asData
    // is true for {15, 27} and has to be false for {181} right after it.
    for (const Case& c : cases) {
        picker->setF(c.allowed);
        picker->setDef(c.fdef);
        EXPECT_EQ(picker->withPreview, c.withPreview) << c.fdef;
        EXPECT_EQ(picker->fp->asData, c.asData) << c.fdef;
        EXPECT_EQ(picker->fp->asStyles, c.asStyles) << c.fdef;
    }
}

TEST_F(PickerPlusTest, APickIsPreviewedAndAnInvalidFileKeepsOkDisabled) {
    picker->setF(setOf({6, 7}));
    picker->setDef(256);
    plat::Rect box, panelBox;
    bool shown = false;
    std::string validName, invalidMessage;
    // The starting values are the opposite of the expected ones, so the test fails if the lambda
    // does not run.
    bool okValid = false, okInvalid = true;
    TColor colour = 0;
    // What the checks need is copied out while the dialog is up, since its end clears the panel,
    // as the last two expectations show.
    whenShown([&] {
        box = picker->previewBox;
        panelBox = picker->fp->boundsRect();
        shown = picker->fp->visible();
        clickListed("roads.shp");
        previewOf(maps + "roads.shp");
        validName = picker->fp->filename();
        okValid = okEnabled();
        clickListed("broken.dxf");
        previewOf(maps + "broken.dxf");
        invalidMessage = picker->fp->message();
        colour = picker->fp->messageColour();
        okInvalid = okEnabled();
        picker->dlg->cancel();
    });
    EXPECT_FALSE(picker->open());
    EXPECT_TRUE(shown);
    EXPECT_EQ(panelBox, box);
    // The preview box starts 8 pixels to the right of the directory list.
    EXPECT_EQ(box.left, picker->dl->boundsRect().right + 8);
    EXPECT_EQ(validName, maps + "roads.shp");
    EXPECT_TRUE(okValid);
    EXPECT_EQ(invalidMessage, "Invalid file(error=filetype: dxf)");
    EXPECT_EQ(colour, TfilePreview::maroon);
    EXPECT_FALSE(okInvalid);
    EXPECT_EQ(picker->fp->filename(), "") << "cleared when the dialog ended";
    // The mode ends with the dialog, which is why the test that opens the picker twice sets the
    // allowed types again before the second time.
    EXPECT_FALSE(picker->withPreview);
}

TEST_F(PickerPlusTest, OnlyTheLastPickIsPreviewedAndNoneAfterTheEnd) {
    picker->setF(setOf({6, 7}));
    picker->setDef(256);
    int previews = 0;
    std::string previewed;
    whenShown([&] {
        // The calls are only counted as a sign that the panel is working; how many one preview
        // makes does not matter.
        picker->fp->onPercent = [&](TObject*) { ++previews; };
        clickListed("roads.shp");
        clickListed("plan.dxf");  // within the delay
        previewOf(maps + "plan.dxf");
        previewed = picker->fp->filename();
        clickListed("roads.shp");
        picker->dlg->cancel();  // before the delay is up
    });
    picker->open();
    // Taken once open() has returned. A timer that outlived the dialog would fire during settle()
    // and show up as a higher count or a file name in the panel.
    const int atEnd = previews;
    settle();
    EXPECT_EQ(previewed, maps + "plan.dxf");
    EXPECT_EQ(picker->fp->filename(), "") << "the late preview never came";
    EXPECT_EQ(previews, atEnd);
}

// The file is still there when it is clicked, so its absence has to be noticed when the delayed
// preview runs, not at the pick.
TEST_F(PickerPlusTest, AFileRemovedBetweenPickAndPreviewIsSaidToBeGone) {
    picker->setF(setOf({7}));
    picker->setDef(7);
    std::string message;
    whenShown([&] {
        clickListed("plan.dxf");
        fs::remove(maps + "plan.dxf");  // within the delay
        previewOf(maps + "plan.dxf");
        message = picker->fp->message();
        picker->dlg->cancel();
    });
    picker->open();
    EXPECT_EQ(message, "File does not exist");
}

TEST_F(PickerPlusTest, AResizeOfThePickerDrawsThePreviewAgain) {
    picker->setF(setOf({6}));
    picker->setDef(6);
    int widthBefore = 0, widthAfter = 0;
    std::string kept;
    whenShown([&] {
        clickListed("roads.shp");
        previewOf(maps + "roads.shp");
        widthBefore = picker->fp->bm.width();
        picker->setBounds(0, 0, picker->width() - 100, picker->height());  // drawn again at once
        // Read without running events in between, so the new bitmap must have been drawn within
        // setBounds itself.
        widthAfter = picker->fp->bm.width();
        kept = picker->fp->filename();
        picker->dlg->cancel();
    });
    picker->open();
    EXPECT_GT(widthBefore, 0);
    // The list keeps its width and the preview takes the whole change: 100 pixels off the picker
    // are 100 off the bitmap.
    EXPECT_EQ(widthAfter, widthBefore - 100);
    EXPECT_EQ(kept, maps + "roads.shp");
}

TEST_F(PickerPlusTest, StyleSetAndDataPickersShowTheirLists) {
    // Both lines carry the number 20001 and describe one style, hence the count of 1 below.
    writeFileBytes(maps + "set.QVstyles", "[styles]\n20001.type=point\n20001.name=well\n");
    picker->setF(setOf({181}));
    picker->setDef(181);
    int styles = -1;
    whenShown([&] {
        clickListed("set.QVstyles");
        previewOf(maps + "set.QVstyles");
        // The list may not exist or may be hidden; -1 keeps these cases apart from a visible list
        // without entries, which would give 0.
        styles = picker->fp->ls && picker->fp->ls->visible() ? picker->fp->ls->count() : -1;
        picker->dlg->cancel();
    });
    picker->open();
    EXPECT_EQ(styles, 1);

    picker->setF(setOf({15, 27}));
    picker->setDef(15);
    std::vector<std::string> attributes;
    whenShown([&] {
        clickListed("roads.dbf");
        previewOf(maps + "roads.dbf");
        if (picker->fp->ld && picker->fp->ld->visible()) attributes = picker->fp->ld->items();
        picker->dlg->cancel();
    });
    picker->open();
    // The table written along with the shapefile: three records and its two columns, without the
    // "style number" and "caption" lines that a layer gets.
    EXPECT_EQ(attributes, (std::vector<std::string>{"records: 3", "   fields", "NAME", "AREA"}));
}

TEST_F(PickerPlusTest, SavingNeedsOnlyAName) {
    picker->setF(setOf({7}));
    picker->setDef(7);
    bool ok = false;
    whenShown([&] {
        plat::userTypes(*picker->edit, "broken");
        // Gives a delayed preview time to run, so that one which disabled OK would be seen by the
        // next line.
        settle();
        ok = okEnabled();
        picker->dlg->cancel();
    });
    picker->save();
    EXPECT_TRUE(ok) << "an existing file that does not preview may be overwritten";
}

class BrowseButtonTest : public PickerPlusTest {
protected:
    static void click(plat::Control& c) { plat::userClick(c, 4, 4); }
};

TEST_F(BrowseButtonTest, OpenButtonBrowsesTheSharedPicker) {
    // Points the button's group at the fixture's folder, so the shared picker lists roads.shp when
    // it opens.
    TwinFilePicker::setgroupdir("vector", maps);
    auto* button = new TvecOpenFileButton(form.get(), "vector", 6, setOf({6}));
    button->setBounds(10, 10, 60, 24);
    delete recent;  // without recent files a click browses at once
    recent = nullptr;
    int results = 0;
    button->onResult = [&](TObject*) { ++results; };
    bool previewOn = false;
    whenShown([&] {
        // The shared picker is looked up inside the lambda because it need not exist before the
        // button is clicked.
        previewOn = fileLinks && fileLinks->withPreview;
        clickListed(*fileLinks, "roads.shp");
        previewOf(maps + "roads.shp", fileLinks);
        plat::userClick(*fileLinks->dlg->okbut, 4, 4);
    });
    click(*button);
    // Lets a result that is delivered through the event loop arrive before it is counted.
    plat::Application::processEvents(50);
    ASSERT_TRUE(fileLinks);
    EXPECT_TRUE(previewOn);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(button->filename(), maps + "roads.shp");
    EXPECT_EQ(button->count(), 1);
    EXPECT_TRUE(button->pendingResult);
    std::string dir;
    TStringList names;
    // asList returns the number of files and splits their names: the folder goes into dir, the
    // bare names into the list.
    EXPECT_EQ(button->asList(dir, names), 1);
    EXPECT_EQ(names[0], "roads.shp");
}

TEST_F(BrowseButtonTest, SaveButtonTakesTheTypedName) {
    TwinFilePicker::setgroupdir("vector", maps);
    auto* button = new TvecSaveFileButton(form.get(), "vector", 7, setOf({7}));
    EXPECT_EQ(button->option, 8);
    EXPECT_TRUE(button->files.issave);
    delete recent;
    recent = nullptr;
    whenShown([&] {
        plat::userTypes(*fileLinks->edit, "new plan");
        plat::userClick(*fileLinks->dlg->okbut, 4, 4);
    });
    EXPECT_TRUE(button->browse());
    // The name was typed without an extension; ".dxf" comes from the button's type 7.
    EXPECT_EQ(button->filename(), maps + "new plan.dxf");
    std::string dir;
    TStringList names;
    ASSERT_EQ(button->asList(dir, names), 1);
    EXPECT_EQ(dir, maps);
    EXPECT_EQ(names[0], "new plan.dxf");

    // The second round only cancels: browse() returns false and pendingResult is cleared, while
    // the name chosen before stays.
    whenShown([&] { fileLinks->dlg->cancel(); });
    EXPECT_FALSE(button->browse());
    EXPECT_FALSE(button->pendingResult);
    EXPECT_EQ(button->filename(), maps + "new plan.dxf") << "kept after a cancel";
}

}  // namespace
