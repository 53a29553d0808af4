// The style editor's forms headless: the dialog over a drawing saved and cancelled, the
// tabs enabled by kind, renaming on the Basics tab, re-entry after outside additions, and the
// preview's pictures.
#include "style_ui/p_stylebox.h"

#include <gtest/gtest.h>

#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/canvas.h"
#include "platform/testing/build_paths.h"
#include "style/i_styledef.h"
#include "style_ui/p_styleBasics.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_styleList.h"
#include "style_ui/p_stylePreview.h"
#include "style_ui/p_styleSource.h"
#include "style_ui/tests/style_ui_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// Runs the style set dialog, its editor and the preview without a user, by calling their methods
// and reading the state of their controls. The form tests open a TstyleForm on a file, act through
// the list state and the editor's tabs, and then look at captions, enabled pages or the file left
// behind. A change made directly in the list state reaches the controls only through showState().
// The preview tests resolve a style from the same text, hand it to the preview and count pixels in
// its picture.
const char* kFormSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Road\n1.fill.colour=red\n"
    "10001.type=line\n10001.name=Track\n"
    "20001.type=point\n20001.name=Church\n"
    "30001.type=text\n30001.name=Label\n30001.text.height=40\n";

class StyleFormTest : public StyleUiTest {
protected:
    std::string styles() {
        const std::string path = file("set.QVstyles");
        os->WriteTextFile(path, kFormSet);
        return path;
    }
    // Gives the row in the list, not the index in the set, and -1 when no row has the name.
    static int rowNamed(Tstylesetedit& list, const std::string& name) {
        for (int i = 0; i < static_cast<int>(list.state.rows().size()); ++i)
            if (Tos::ReadS(&list.state.rows()[static_cast<std::size_t>(i)].rec->a, "name", "") == name) return i;
        return -1;
    }
};

TEST_F(StyleFormTest, TabsFollowTheKindAndRenamingCaptionsTheEditTab) {
    TstyleForm form(styles());
    Tstylesetedit& list = *form.se->listP;
    TstyleItemEdit& item = *form.se->itemP;
    struct {
        const char* name;
        // Pages are listed in the order of styleItemTabs(), because the comparison below is of
        // whole vectors.
        std::vector<TstylePage> enabled;
    } cases[] = {
        {"Road", {TstylePage::basics, TstylePage::fill, TstylePage::line, TstylePage::label}},
        {"Track", {TstylePage::basics, TstylePage::line, TstylePage::label}},
        {"Church", {TstylePage::basics, TstylePage::symbol, TstylePage::label}},
        {"Label", {TstylePage::basics, TstylePage::text}},
    };
    for (const auto& c : cases) {
        list.state.click(rowNamed(list, c.name));
        list.showState();
        // edit() takes the style's number, not its row, so the number is read from the current row
        // first.
        list.edit(list.state.rows()[static_cast<std::size_t>(list.state.current())].number);
        std::vector<TstylePage> enabled;
        for (const TstyleTab& tab : styleItemTabs())
            if (item.tabEnabled(tab.page)) enabled.push_back(tab.page);
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(form.se->itemT->dynaCaption, c.name);
        EXPECT_EQ(form.se->tabs->selected(), form.se->itemT);
    }
    // Label was the last case and is still open, so this renames it, and the caption follows
    // without a save.
    item.ge->edit->setText("Label two");  // as typed
    EXPECT_EQ(form.se->itemT->dynaCaption, "Label two");
    // With two styles selected there is no single one to edit: the tab goes gray and loses its
    // caption.
    list.state.select({0, 1}, 0);
    list.showState();
    EXPECT_TRUE(form.se->itemT->grayed);
    EXPECT_EQ(form.se->itemT->dynaCaption, "");
}

TEST_F(StyleFormTest, SaveOnADrawingEmbedsTheStylesAndTellsTheMap) {
    const std::string path = file("map.dra");
    TgobArray layer;
    layer.addPoint(1, 1);
    ASSERT_TRUE(saveDra(layer, path));
    std::vector<std::string> told;
    {
        // The form is gone before the file is read, so the check sees what save() left on disk.
        // told lies outside the block because the callback refers to it.
        TstyleForm form(path);
        form.onSaved = [&told](Tstylesetrec&, const std::string& name) { told.push_back(name); };
        form.se->listP->newStyle(6);
        form.save();
        // The form ends with result 1 after save() and 2 after cancel().
        EXPECT_EQ(form.result, 1);
    }
    EXPECT_TRUE(fileContainsStyles(path));
    EXPECT_EQ(told, std::vector<std::string>{path});
}

TEST_F(StyleFormTest, CancelWritesNothing) {
    const std::string path = styles();
    const std::string before = readFileBytes(path);
    {
        TstyleForm form(path);
        // The new style exists in memory when the form is cancelled, so the byte comparison below
        // would catch it in the file.
        form.se->listP->newStyle(2);
        form.cancel();
        EXPECT_EQ(form.result, 2);
    }
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(StyleFormTest, ReentryAfterOutsideAdditionsRebindsOnceAndClearsTheFlag) {
    TstyleForm form(styles());
    Tstyleeditor& editor = *form.se;
    // The tests compare with this starting count, so it does not matter how many binds the
    // construction takes.
    const int bound = editor.binds;
    editor.reenter();
    EXPECT_EQ(editor.binds, bound);  // nothing to reload
    // Added straight to the set, past the list, so the list has no row for it until it is bound
    // again.
    Tos::WriteS(&editor.styleset()->add(6)->a, "name", "From outside");
    editor.styleset()->edited = true;
    editor.reenter();
    EXPECT_EQ(editor.binds, bound + 2);  // unbound, then bound again
    EXPECT_FALSE(editor.styleset()->edited);
    EXPECT_GE(rowNamed(*editor.listP, "From outside"), 0);
    // The flag was cleared by the call before, so this one has nothing to do and the count stays.
    editor.reenter();
    EXPECT_EQ(editor.binds, bound + 2);
}

class StylePreviewTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kFormSet);
        preview = std::make_unique<TStylePreview>(nullptr, ed);
        preview->setBounds(0, 0, 200, 260);
    }
    // The index goes unchecked into getrec, so the number must be one of those in kFormSet.
    Tstyledef& resolved(int number) { return set->apply(*set->getrec(set->IndexOf(number))); }
    // The pixels of the picture that are neither white nor the black frame.
    int inked() const {
        // The mask drops the top byte, which is not part of the colour; otherwise a white pixel
        // with other bits set there would count as ink.
        const plat::Bitmap& bm = preview->picture();
        int n = 0;
        for (int y = 1; y < bm.height() - 1; ++y)
            for (int x = 1; x < bm.width() - 1; ++x) n += (bm.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    std::unique_ptr<Tstylesetrec> set;
    // Declared before preview, which is built with it, and so destroyed after it.
    TpropEdit ed;
    std::unique_ptr<TStylePreview> preview;
};

TEST_F(StylePreviewTest, ClearLeavesWhiteWithoutFrame) {
    preview->setsd(&resolved(1));
    // Something must be drawn first, or the zero after clear() would prove nothing.
    EXPECT_GT(inked(), 0);
    preview->clear();
    const plat::Bitmap& bm = preview->picture();
    // inked() skips the outermost pixels, so the corner is checked separately to show that the
    // frame is gone too.
    EXPECT_EQ(bm.pixel(0, 0) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(inked(), 0);
    EXPECT_FALSE(preview->scaleBox->visible());
}

TEST_F(StylePreviewTest, TheSampleBackgroundShowsLeftOfTheSample) {
    // The non-white pixels of the strip left of the sample, where the picture lies.
    const auto leftStrip = [this] {
        const plat::Bitmap& bm = preview->picture();
        int n = 0;
        // Covers 15 columns (1 to 15) and 40 rows (120 to 159), 600 pixels in all, without the
        // frame at x = 0.
        for (int y = 120; y < 160; ++y)
            for (int x = 1; x < 16; ++x) n += (bm.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    preview->setBM(nullptr);
    preview->setsd(&resolved(1));
    EXPECT_EQ(leftStrip(), 0);  // white, with "Sample" and "Background" beside the shape
    EXPECT_GT(inked(), 0);
    plat::Bitmap sample;
    ASSERT_TRUE(sample.loadFromBmpFile(std::string(plat::testing::dataDir()) + "sample.bmp"));
    preview->setBM(&sample);
    // The style stays the same, so the picture is drawn again without another setsd().
    preview->redraw();
    // That is 450 of the 600 pixels. The margin leaves room for white spots in the bitmap itself.
    EXPECT_GT(leftStrip(), 15 * 30);
}

TEST_F(StylePreviewTest, AScaleOffTheListIsDrawnButChoosesNoRow) {
    Tstyledef& sd = resolved(1);
    sd.sizeOnTheGround = true;
    // The list of scales has no row for 3000, so the preview uses the value while the box keeps
    // the row it had.
    sd.previewscale = 3000;
    preview->setsd(&sd);
    EXPECT_EQ(preview->scale, 3000);
    EXPECT_TRUE(preview->scaleBox->visible());
    EXPECT_EQ(preview->scaleBox->itemIndex(), 16);  // still 1:10,000
    Tstyledef& text = resolved(30001);
    preview->setsd(&text);
    // The 40 is text.height of style 30001. 40 * 1000 / 15.0 is about 2666.67; with a whole 15 the
    // division would cut it to 2666.
    EXPECT_DOUBLE_EQ(preview->scale, 40 * 1000 / 15.0);
    // The box was visible for the style before, so this shows that it is hidden again when a text
    // style follows.
    EXPECT_FALSE(preview->scaleBox->visible());
}

}  // namespace
