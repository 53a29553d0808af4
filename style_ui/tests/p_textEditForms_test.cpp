// The text part's forms headless: the font chooser by kind, the halo list after a panel
// change, an unreadable size, the justification diagram under the mouse, and the text style
// editor's pages made on the first choice of their tab.
#include <gtest/gtest.h>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpickex.h"
#include "controls/i_slider.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_styleList.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/p_textEditors.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;
using plat::UserMouse;

// Places the text editors on a shown form, loads a style into them and compares the controls with
// the lines written to the style. Changes made through a control are followed from its handler to
// the stored key, and changes made elsewhere are followed back to the control. Pages of the text
// editor are created when their tab is first chosen and then reused for later styles. The last
// test goes the whole way from a file through the style-set dialog and back to the file.
const char* kTextForms =
    "[styles]\n"
    "20001.type=point\n20001.name=Church\n20001.caption.font=Arial\n20001.caption.panel.type=rectangular panel\n"
    "30001.type=text\n30001.name=Label\n30001.caption=Sample\n30001.text.hjustify=stretched\n"
    "30002.type=text\n30002.name=Plain\n30002.caption=Abc\n30002.text.outline=yes\n";

class TextFormTest : public StyleEditorTest {
protected:
    void SetUp() override {
        StyleEditorTest::SetUp();
        form.setBounds(0, 0, 500, 500);
        form.show();
    }
    plat::Form form;
};

TEST_F(TextFormTest, ATextStyleShowsOpacityAndNoSizeBoxALabelTheReverse) {
    // The key prefix decides the form: "text" edits a text style, with opacity and a preview
    // caption, and "caption" edits a label, with a size box.
    auto* text = new TfontDataEdit(&form, "text", item.ed);
    text->setsd(open(kTextForms, 30001));
    EXPECT_TRUE(text->fp->opacityBox->visible());
    EXPECT_FALSE(text->fp->htEdit->visible());
    EXPECT_TRUE(text->caption->visible());
    EXPECT_EQ(text->caption->gettext(), "Sample");
    auto* label = new TfontDataEdit(&form, "caption", item.ed);
    label->setsd(open(kTextForms, 20001));
    EXPECT_FALSE(label->fp->opacityBox->visible());
    EXPECT_TRUE(label->fp->htEdit->visible());
}

TEST_F(TextFormTest, BoldAndAnUnreadableSizeWriteOneLineEach) {
    auto* label = new TfontDataEdit(&form, "caption", item.ed);
    int changes = 0;
    label->onChange = [&](TObject*) { ++changes; };
    label->setsd(open(kTextForms, 20001));
    // Loading a style must not write to it, or just showing a style would alter it.
    EXPECT_TRUE(written().empty());
    label->fp->boldbox->setchecked(true);
    // The handler is called by hand after setting the box, as a click would do.
    label->fp->boldbox->onClick(label->fp->boldbox);
    label->fp->htEdit->delay = 0;  // the change at once, not after the typing pause
    label->fp->htEdit->setText("abc");  // as typed
    // "abc" has no numeric value, so the smallest height, 2, is written instead. Each of the two
    // edits also fires onChange once.
    EXPECT_EQ(written(), (S{"caption.bold=yes", "caption.height=2.000000"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(TextFormTest, TheHaloListFollowsThePanelWhenTheFontTabIsChosenAgain) {
    auto* label = new TfontDataEdit(&form, "caption", item.ed);
    label->setsd(open(kTextForms, 20001));
    ASSERT_TRUE(label->fp->HaloBox);
    EXPECT_FALSE(label->fp->HaloBox->getEnabled());
    item.ed.setProperty("caption.panel.type", "none");  // the Panel tab
    // The stored panel type has changed, but the list keeps its old state until the font page is
    // entered again.
    EXPECT_FALSE(label->fp->HaloBox->getEnabled());
    label->reenterFont();
    EXPECT_TRUE(label->fp->HaloBox->getEnabled());
    // Looks the entry up by its text, so the test does not depend on the order of the list.
    for (int i = 0; i < label->fp->HaloBox->count(); ++i)
        if (label->fp->HaloBox->item(i) == "Hard white halo") label->fp->HaloBox->setItemIndex(i);
    label->fp->HaloBox->onClick(label->fp->HaloBox);
    EXPECT_EQ(written().back(), "caption.effect=hard halo");
}

TEST_F(TextFormTest, AnEmptiedPreviewCaptionRemovesTheKey) {
    auto* text = new TfontDataEdit(&form, "text", item.ed);
    text->setsd(open(kTextForms, 30001));
    text->caption->setText("");
    EXPECT_FALSE(holds("caption"));
}

TEST_F(TextFormTest, AClickNearTheSampleTextsTopLeftWritesLeftAndTop) {
    auto* just = new TjustifyEdit(&form, item.ed);
    just->setBounds(0, 0, 300, 300);
    just->setsd(open(kTextForms, 30001));
    // The list has no entry for a stretched text, so nothing is selected.
    EXPECT_EQ(just->hJustifyBox->itemIndex(), -1);  // stretched
    plat::Bitmap bm(300, 300);
    // Must come before the mouse steps: the hot spots lie on the sample's rectangle, which stays
    // unknown until it has been drawn.
    just->renderTo(bm, false);  // draws the diagram and measures the sample
    // Positions are taken relative to the measured rectangle, because its size depends on the
    // font.
    const plat::Rect ex = just->state.ex;
    ASSERT_GT(ex.width(), 0);
    EXPECT_EQ(just->state.ringAt().x, ex.left);
    // A point far from the hot spots, where a click must write nothing.
    plat::userMouse(*just, UserMouse::Move, ex.left + 40, ex.top + 200);
    EXPECT_FALSE(just->handpoint());
    plat::userClick(*just, ex.left + 40, ex.top + 200);
    EXPECT_TRUE(written().empty());
    // Two pixels right of the corner and two above it: outside the text itself, but still close
    // enough to catch the corner.
    plat::userMouse(*just, UserMouse::Move, ex.left + 2, ex.top - 2);
    EXPECT_TRUE(just->handpoint());
    plat::userClick(*just, ex.left + 2, ex.top - 2);
    // One click writes both keys, horizontal first.
    EXPECT_EQ(written(), (S{"text.hjustify=left", "text.vjustify=top"}));
    EXPECT_EQ(just->hJustifyBox->gettext(), "left");
    EXPECT_EQ(just->vJustifyBox->gettext(), "top");
}

TEST_F(TextFormTest, TheOutlinePageIsMadeOnceAndFollowsTheStyleShown) {
    auto* text = new TtextDataEdit(&form, item.ed);
    text->setBounds(0, 0, 400, 400);
    text->setsd(open(kTextForms, 30001));
    EXPECT_EQ(text->tabs->selected(), text->fontT);
    // Pages not yet visited are null, so their pointers can't be used before the tab is chosen.
    EXPECT_FALSE(text->justEdit);
    EXPECT_FALSE(text->outEdit);
    text->tabs->setSel(text->outT);
    // Keeps the address of the first page, to prove below that returning to the tab does not build
    // a second one.
    ToutlineEdit* made = text->outEdit;
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->outline->checked());
    EXPECT_FALSE(made->outlinewidth->visible());
    text->tabs->setSel(text->fontT);
    text->tabs->setSel(text->outT);
    EXPECT_EQ(text->outEdit, made);
    EXPECT_FALSE(text->justEdit);
    // The page already made must be refreshed with the new style: 30002 has an outline, so the box
    // becomes checked and the width appears.
    text->setsd(open(kTextForms, 30002));  // another text style
    EXPECT_TRUE(made->outline->checked());
    EXPECT_TRUE(made->outlinewidth->visible());
    made->outline->setchecked(false);
    made->outline->onClick(made->outline);
    EXPECT_EQ(written(), S{"text.outline=no"});
    EXPECT_FALSE(made->outlinewidth->visible());
}

}  // namespace

namespace {

TEST_F(TextFormTest, BoldOnTheTextTabOfTheStyleSetDialogIsSavedInTheFile) {
    const std::string path = file("set.QVstyles");
    // The style set must be on disk first, as the dialog is opened on its path.
    os->WriteTextFile(path, "[styles]\n30001.type=text\n30001.name=Label\n");
    {
        // The scope destroys the dialog before the file is read, so what is found is what save()
        // and closing left there.
        TstyleForm dialog(path);
        Tstylesetedit& list = *dialog.se->listP;
        // Row 0 is selected in the state, the controls are brought up to date, and then the style
        // is opened by its number. The item page has nothing to show until edit() is called.
        list.state.click(0);
        list.showState();
        list.edit(list.state.rows().front().number);
        TstyleItemEdit& item = *dialog.se->itemP;
        ASSERT_TRUE(item.tabEnabled(TstylePage::text));
        ASSERT_TRUE(item.textP);
        TFontPickEx& fp = *item.textP->fontedit->fp;
        EXPECT_TRUE(fp.opacityBox->visible());
        fp.boldbox->setchecked(true);
        fp.boldbox->onClick(fp.boldbox);
        dialog.save();
    }
    const std::string text = os->ReadTextFile(path);
    // In the file the key carries the style's number, while the editor works with the bare
    // "text.bold".
    EXPECT_NE(text.find("30001.text.bold=yes"), std::string::npos) << text;
}

}  // namespace
