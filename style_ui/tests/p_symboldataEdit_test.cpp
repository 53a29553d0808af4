// The symbol data editor's form headless: the custom symbol shown on the Symbol tab, bitmap
// files read into the set with the colour button following their colours, deleting the only
// bitmap, and a disabled editor's grey entries.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_editplus.h"
#include "controls/i_fontpick.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_bitmapread.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Puts the symbol editors on a shown form and checks their controls together with the keys they
// store in the style. The point style names its symbol by the global id 100500, which belongs to
// the custom symbol numbered 40001, so display and storage use different numbers. The bitmap test
// writes real files, reads them through the editor and follows the set's bitmaps as they are added
// and deleted. Handlers are called directly after a control's value is set from code.
const char* kSymbolForms =
    "[styles]\n"
    "40001.type=symbol\n40001.name=Star\n40001.id=100500\n"
    "20001.type=point\n20001.name=Church\n20001.symbol.type=100500\n";

class SymbolFormTest : public StyleEditorTest {
protected:
    void SetUp() override {
        StyleEditorTest::SetUp();
        form.setBounds(0, 0, 400, 500);
        form.show();
    }
    void TearDown() override {
        // The file button's recent files and shared picker go while the test's services are there.
        freeFileLinks();
        delete recent;
        recent = nullptr;
        StyleEditorTest::TearDown();
    }
    // A 4 by 4 bitmap file: black and white, or with a red pixel.
    std::string bitmapFile(const std::string& name, bool coloured) {
        plat::Bitmap bm(4, 4);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        // A checkerboard: squares with an even x + y are white and the others black, so the plain
        // file has just two colours.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) bm.setPixel(x, y, (x + y) % 2 ? 0 : 0xFFFFFF);
        // Square (1, 1) is white in the pattern, 1 + 1 being even; painting it red adds a third
        // colour. Red is the low byte of the value.
        if (coloured) bm.setPixel(1, 1, 0x0000FF);
        const std::string path = file(name);
        // The expectation fails here if the file can't be written, before a later import fails for
        // a less obvious reason.
        EXPECT_TRUE(TBitmapRead().saveAs(bm, path));
        return path;
    }
    // Picks an entry by its text, then calls the box's handler so the editor reacts as to a user's
    // choice. A text that isn't in the list leaves the index alone, and the handler still runs.
    void choose(TcomboBox& box, const std::string& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i) == text) box.setItemIndex(i);
        box.onClick(&box);
    }
    plat::Form form;
};

TEST_F(SymbolFormTest, TheSymbolTabShowsTheCustomSymbolOfTheGlobalId) {
    auto* editor = new TstyleItemEdit(&form);
    editor->setBounds(0, 0, 400, 480);
    set = setOf(kSymbolForms);
    editor->setSSR(set.get());
    // The recorder is connected before the style is loaded, so a line written by loading alone
    // would show up in the final comparison.
    editor->state.ed.ed = &recorder;
    editor->setSR(set->getrec(set->IndexOf(20001)));
    ASSERT_TRUE(editor->symbolP);
    // The box shows the symbol's number in the set, found by matching the stored 100500 with the
    // id of style 40001.
    EXPECT_EQ(editor->symbolP->Typebox->gettext(), "40001");
    editor->symbolP->Typebox->onClick(editor->symbolP->Typebox);
    // Choosing the entry again writes the global id back, not the 40001 on display.
    EXPECT_EQ(recorder.lines, S{"symbol.type=100500"});
}

TEST_F(SymbolFormTest, BitmapFilesSetTheColourButtonAndDeletingTheOnlyOneRemovesTheFilename) {
    auto* editor = new TsymboldataEdit(&form, "symbol", item.ed);
    editor->setBounds(0, 0, 300, 400);
    editor->setsd(open(kSymbolForms, 20001));
    // The bitmap button does not exist yet: it is made when the bitmap kind is first chosen, so
    // the pointer must be tested before use.
    EXPECT_FALSE(editor->bmBut);
    choose(*editor->Typebox, "bitmap symbol");
    ASSERT_TRUE(editor->bmBut);
    EXPECT_TRUE(editor->bmBut->visible());
    EXPECT_FALSE(editor->bmBox->visible());
    EXPECT_FALSE(editor->fp->visible());
    const std::string colour = bitmapFile("colour.bmp", true), mono = bitmapFile("mono.bmp", false);
    ASSERT_TRUE(editor->chooseBitmapFile(colour));
    EXPECT_EQ(stored("symbol.filename"), colour);
    for (plat::Control* c : std::initializer_list<plat::Control*>{editor->bmBox, editor->delBut, editor->whiteBox})
        EXPECT_TRUE(c->visible());
    // The colour button is off for a file with colours of its own, and on again for the black and
    // white one below.
    EXPECT_FALSE(editor->colourBut->enabled());
    ASSERT_TRUE(editor->chooseBitmapFile(mono));
    EXPECT_TRUE(editor->colourBut->enabled());
    EXPECT_EQ(editor->bmBox->gettext(), mono);
    editor->deleteBitmap();
    // With two bitmaps loaded, deleting the shown mono.bmp falls back to colour.bmp, and the
    // colour button follows it.
    EXPECT_EQ(stored("symbol.filename"), colour);  // the first left
    EXPECT_FALSE(editor->colourBut->enabled());
    editor->deleteBitmap();
    // Deleting the last bitmap removes the key itself rather than storing an empty name.
    EXPECT_FALSE(holds("symbol.filename"));
    EXPECT_TRUE(set->fBitmaps.empty());
    EXPECT_FALSE(editor->bmBox->visible());
    EXPECT_FALSE(editor->chooseBitmapFile(file("missing.bmp")));
    choose(*editor->Typebox, "font symbol");
    EXPECT_TRUE(editor->fp->visible());
    EXPECT_TRUE(editor->cp->visible());
    EXPECT_FALSE(editor->bmBut->visible());
}

TEST_F(SymbolFormTest, ADisabledEditorDrawsGreyEntries) {
    auto* editor = new TsymboldataEdit(&form, "symbol", item.ed);
    editor->setBounds(0, 0, 300, 400);
    editor->setsd(open(kSymbolForms, 20001));
    editor->setenabled(false);
    plat::Bitmap face(200, 40);
    face.setPixelFormat(plat::PixelFormat::pf24bit);
    {
        // The inner scope ends the canvas before the bitmap's pixels are read.
        plat::Canvas canvas(face);
        editor->Typebox->onDrawItem(*editor->Typebox, canvas, 0, plat::Rect{0, 0, 200, 40}, false);
    }
    // Samples the middle of the 200 x 40 entry. The mask drops the top byte, and the three colour
    // bytes are equal, so their order does not matter.
    EXPECT_EQ(face.pixel(100, 20) & 0xFFFFFF, 0xDCDCDC);
    EXPECT_FALSE(editor->colourBut->enabled());
}

}  // namespace
