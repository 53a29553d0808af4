// The rich-text editor worked through real events: the size box typed into, the style
// boxes and justification boxes clicked, loads that fire no change, and the special-character
// panel opened and closed.
#include "furniture/i_RtfEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_charpick.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_Edit.h"
#include "foundation/i_File.h"
#include "foundation/i_base_unicode.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/rich_text_edit.h"
#include "platform/testing/native_probe.h"

namespace {

// \fs24 is 12 pt. The tests select by character offset: 0 to 4 is Hello, 5 the space and 6 to 10
// world. The \par becomes a single newline in the plain text.
constexpr const char* kHello = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello world\\par second}";

// Runs the editor on a shown form and keeps two separate records: changes counts changes of the
// document, while params lists the tools that were used, even when using them changed nothing.
class RtfEditTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 700, 500);
        form->show();
        edit = new TRtfEdit(form.get());
        // The first setBounds lays the control out and fills the size list. The handlers are
        // attached after it, so nothing from the set-up is counted.
        edit->setBounds(0, 0, 640, 460);
        edit->onChange = [this](TObject*) { ++changes; };
        edit->onChangeParam = [this](TObject* tool) { params.push_back(tool); };
        plat::Application::processEvents(0);
    }
    void TearDown() override {
        // The form goes first and takes the editor down with it, so edit must not be used or
        // deleted afterwards. The shared state is released only once no control is left, and
        // recent is set to null so that the next test does not meet a deleted object.
        form.reset();
        finalizeEdit();
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        FoundationTest::TearDown();
    }
    void typeSize(const std::string& text) {
        // The box normally shows a caption such as 12 pt, and typed keys must not join onto it.
        // Clearing it from code is not reported to onChangeParam, so params holds only the keys
        // typed.
        edit->sizeBox().setEditText("");
        plat::userTypes(edit->sizeBox(), text);
    }
    plat::RichTextEdit& editor() const { return edit->editor(); }

    std::unique_ptr<plat::Form> form;
    TRtfEdit* edit = nullptr;
    int changes = 0;
    std::vector<TObject*> params;
};

TEST_F(RtfEditTest, SizeBoxListsTheSizesWithTwelveChosen) {
    std::vector<std::string> expected;
    for (int p : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72, 96})
        expected.push_back(std::to_string(p) + " pt");
    EXPECT_EQ(edit->sizeBox().items(), expected);
    EXPECT_EQ(edit->sizeBox().itemIndex(), 7);
    EXPECT_EQ(edit->sizeBox().editText(), "12 pt");
}

TEST_F(RtfEditTest, ASizeOfThreeChangesNothingButFourteenPointsSetsFourteen) {
    edit->loadfrommem(kHello);
    editor().selectAll();
    // 3 is below the smallest size of 5, so the tool is reported but neither the text nor the
    // change count moves.
    typeSize("3");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], &edit->sizeBox());
    EXPECT_EQ(editor().selectionFormat().points, 12);
    EXPECT_EQ(changes, 0);

    params.clear();
    // The text is evaluated at every key: 1 is too small to apply, 14 sets the size, and the
    // space, p and t still read as 14.
    typeSize("14 pt");
    EXPECT_EQ(params.size(), 5u);  // one for each key
    EXPECT_EQ(editor().selectionFormat().points, 14);
    // 14 points give 14 * 20 = 280 twips a line and 280 / 4 = 70 before it.
    EXPECT_EQ(editor().paragraphSpacing(), (plat::ParagraphSpacing{280, 70, 0}));
    EXPECT_GT(changes, 0);
}

TEST_F(RtfEditTest, PickingASizeFromTheListSetsIt) {
    edit->loadfrommem(kHello);
    editor().selectAll();
    // The argument is a list index. The list runs 5 to 16 in steps of one at 0 to 11, then 18 at
    // 12 and 20 at 13.
    plat::userPick(edit->sizeBox(), 13);  // 20 pt
    EXPECT_EQ(editor().selectionFormat().points, 20);
    EXPECT_FALSE(params.empty());
}

TEST_F(RtfEditTest, LoadsFireNoChangeButTypingDoes) {
    edit->loadfrommem(kHello);
    edit->settext(kHello);
    const std::string file = (root / "text.rtf").string();
    writeFileBytes(file, kHello);
    EXPECT_TRUE(edit->loadfromfile(file));
    // A failed load returns false and leaves the text of the previous load in place, as the plain
    // text below shows.
    EXPECT_FALSE(edit->loadfromfile((root / "missing.rtf").string()));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(editor().plainText(), "Hello world\nsecond");

    // The caret stands at the start after a load, so the typed character comes first. It is also
    // the first event here that counts as a change.
    plat::userTypes(editor(), "x");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor().plainText(), "xHello world\nsecond");
}

TEST_F(RtfEditTest, FontSizeSetsTheLineSpacingExactlyAndAQuarterBefore) {
    edit->setfontsize(20);
    EXPECT_EQ(edit->fontsize(), 20);
    EXPECT_EQ(edit->sizeBox().editText(), "20 pt");
    EXPECT_EQ(editor().paragraphSpacing(), (plat::ParagraphSpacing{400, 100, 0}));
    const std::string rtf = edit->text();
    // In RTF a negative \sl means an exact line height and a positive one a minimum, so the minus
    // sign matters. The space after is 0 and no \sa is written.
    EXPECT_NE(rtf.find("\\sl-400\\slmult0"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\sb100"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\sa"), std::string::npos) << rtf;
}

TEST_F(RtfEditTest, FontSizeBeforeTheFirstLayoutChangesOnlyTheFont) {
    // This editor has had no setBounds yet, so its size list is still empty and setfontsize
    // reaches the font alone. The first layout fills the 22 sizes and then applies the spacing for
    // the size already set: 18 * 20 = 360 and 360 / 4 = 90.
    auto* early = new TRtfEdit(form.get());
    early->setfontsize(18);
    EXPECT_EQ(early->fontsize(), 18);
    EXPECT_EQ(early->sizeBox().count(), 0);
    EXPECT_EQ(early->editor().paragraphSpacing().lineTwips, 0);
    early->setBounds(0, 0, 500, 400);
    EXPECT_EQ(early->sizeBox().count(), 22);
    EXPECT_EQ(early->editor().paragraphSpacing(), (plat::ParagraphSpacing{360, 90, 0}));
}

TEST_F(RtfEditTest, StyleBoxesSetTheSelectionsStyleAndClickingReadsItBack) {
    edit->loadfrommem(kHello);
    editor().select(0, 5);
    TcheckBox& bold = edit->checkBox(0);
    plat::userClick(bold, 4, 4);
    EXPECT_TRUE(bold.checked());
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], &bold);
    // The style is a set of flags, so the bold bit is masked out and other styles do not disturb
    // the comparison.
    EXPECT_EQ(editor().selectionFormat().style & plat::fsBold, plat::fsBold);
    EXPECT_NE(edit->text().find("\\b Hello"), std::string::npos) << edit->text();

    // A click in the plain text reads its style back into the boxes.
    bold.setchecked(true);
    // The bold box was just ticked from code and no longer matches the text. The caret goes into
    // the plain part, and the click must bring both the box and the size back in line with it.
    editor().select(8, 0);
    plat::userClick(editor(), editor().width() - 30, editor().height() - 10);
    EXPECT_FALSE(bold.checked());
    EXPECT_EQ(edit->sizeBox().editText(), "12 pt");
}

TEST_F(RtfEditTest, JustificationBoxesAlignTheParagraphAndShowTheHand) {
    edit->loadfrommem(kHello);
    // The justification boxes are areas of the editor control itself, not child controls, so their
    // rectangles come from boxes() and the mouse events go to edit in its own coordinates.
    const plat::Rect centre = edit->boxes().justify[1];
    ASSERT_GT(centre.width(), 0);
    ASSERT_GT(centre.height(), 0);
    const int x = (centre.left + centre.right) / 2, y = (centre.top + centre.bottom) / 2;
    plat::userMouse(*edit, plat::UserMouse::Move, x, y);
    EXPECT_TRUE(edit->handpoint());
    plat::userClick(*edit, x, y);
    EXPECT_EQ(editor().paragraphAlign(), plat::ParagraphAlign::centre);
    const plat::Rect right = edit->boxes().justify[2];
    plat::userClick(*edit, (right.left + right.right) / 2, (right.top + right.bottom) / 2);
    EXPECT_EQ(editor().paragraphAlign(), plat::ParagraphAlign::right);
    EXPECT_NE(edit->text().find("\\qr"), std::string::npos);
    // This point lies to the right of the three boxes, so moving there must take the hand away
    // again.
    plat::userMouse(*edit, plat::UserMouse::Move, 600, 10);
    EXPECT_FALSE(edit->handpoint());
}

TEST_F(RtfEditTest, TheSpecialPanelSharesTheHeightAndClosingGivesItBack) {
    // Measured while the panel is closed, this is the height that both the halving and the
    // restoring are compared with.
    const int full = editor().height();
    EXPECT_FALSE(edit->charPicker().visible());
    EXPECT_EQ(edit->specialButton().hint(), "Show special characters");
    plat::userClick(edit->specialButton(), 5, 5);
    EXPECT_TRUE(edit->charPicker().visible());
    EXPECT_NEAR(editor().height(), full / 2, 1);
    EXPECT_EQ(edit->specialButton().hint(), "Hide special characters");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], &edit->specialButton());

    plat::userClick(edit->specialButton(), 5, 5);
    EXPECT_FALSE(edit->charPicker().visible());
    EXPECT_EQ(editor().height(), full);
}

TEST_F(RtfEditTest, ThePickedCharacterReplacesTheSelection) {
    edit->loadfrommem(kHello);
    plat::userClick(edit->specialButton(), 5, 5);
    editor().select(0, 5);
    TcharPickLt& picker = edit->charPicker();
    ASSERT_GT(picker.columnWidth(), 0);
    // Half a column across and half a row down is the middle of the first cell. With a column
    // width of 0 the click would aim at the edge, hence the assertion before it.
    plat::userClick(picker, picker.columnWidth() / 2, picker.rowHeight() / 2);
    ASSERT_NE(picker.result, 0u);
    std::string expected;
    // The picker's result is a code point, while the editor's text is UTF-8, so it is encoded
    // before the comparison. Replacing the selection counts as one change, and the load before it
    // as none.
    appendUtf8(expected, picker.result);
    EXPECT_EQ(editor().plainText(), expected + " world\nsecond");
    EXPECT_EQ(changes, 1);
}

TEST_F(RtfEditTest, SavedRtfLoadsBackTheSameText) {
    edit->loadfrommem(kHello);
    editor().select(6, 5);
    editor().setSelectionStyle(plat::fsItalic, true);
    std::string saved;
    edit->savetomem(saved);
    const std::string file = (root / "out.rtf").string();
    EXPECT_TRUE(edit->savetofile(file));
    EXPECT_EQ(readFileBytes(file), saved);
    // The editor is emptied first, so the text and the italics found afterwards can only come from
    // the saved RTF. Offset 7 lies inside world, the word made italic.
    edit->settext("");
    EXPECT_EQ(editor().plainText(), "");
    edit->settext(saved);
    EXPECT_EQ(editor().plainText(), "Hello world\nsecond");
    editor().select(7, 0);
    EXPECT_EQ(editor().selectionFormat().style & plat::fsItalic, plat::fsItalic);
}

}  // namespace
