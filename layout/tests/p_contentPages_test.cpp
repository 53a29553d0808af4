// The content tabs in the edit dialog's tabbed page: the file page of rich-text, image and
// Word items (the picker's default type, the margins' outline, "Embed file", the files it
// takes and refuses) and the text item's "Style" tab over the rich-text editor with its
// "Preview" tab (loading, typing, and points shown for the millimetres kept).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "furniture/i_RtfEdit.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_rtfdata.h"
#include "layout/p_filePage.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_textPage.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/rich_text_edit.h"
#include "platform/testing/native_probe.h"

namespace {

// The colour looked for as the margins' outline. inked leaves it out, so the outline does not
// count as content.
constexpr TColor kGreen = 0x00FF00;

class ContentPagesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, os->gp(750), os->gp(560));
    }
    void TearDown() override {
        // The form goes before the base fixture is torn down, because the tabs on it still point
        // to an item of the fixture's page.
        form.reset();
        PageFixture::TearDown();
    }
    // The item's tabs with the tab shown; its first page.
    template <class P>
    P* open(int type, int shownTab = 0) {
        // Adds a new item on every call and replaces item and tabs, so a second call in one test
        // leaves the earlier page pointer referring to the earlier item.
        item = page->getItem(page->add(type, 20, 30, 60, 30));
        tabs = new TfurnitureTabs(form.get());
        // The item has to be in place before doPreShow, which builds the tabs to suit its type.
        tabs->item = item;
        tabs->doPreShow(nullptr);
        form->show();
        tabs->tabs->setSel(tabs->tabs->gettab(shownTab));
        plat::Application::processEvents(0);
        // The first tab's page is returned whichever tab is shown. The result is null if that page
        // is not a P, which the tests check where the page type matters.
        return dynamic_cast<P*>(tabs->tabs->gettab(0)->page());
    }
    // Counts exact matches of the colour; the mask drops the top byte, which carries no colour.
    static int count(const plat::Bitmap& bm, TColor colour) {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += (bm.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
    // Counts the pixels in the box that are neither white nor the outline's green. The box is
    // drawn in by one pixel on each side so that its edge does not count.
    static int inked(const plat::Bitmap& bm, const plat::Rect& box) {
        int n = 0;
        for (int y = box.top + 1; y < box.bottom - 1; ++y)
            for (int x = box.left + 1; x < box.right - 1; ++x) {
                const TColor c = bm.pixel(x, y) & 0xFFFFFF;
                n += c != 0xFFFFFF && c != kGreen;
            }
        return n;
    }

    std::unique_ptr<plat::Form> form;
    TfurnitureTabs* tabs = nullptr;
    TpageItem* item = nullptr;
};

TEST_F(ContentPagesTest, AnImageItemsPickerDefaultsToTheMetafileType) {
    auto* p = open<Tfilepage>(TpageItem::image);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->openBut->files.defaultext, 18);
    EXPECT_EQ(p->openBut->caption(), "Choose image file");
    // A second item and a second set of tabs; from here on, item and tabs refer to the Word item.
    auto* word = open<Tfilepage>(TpageItem::word);
    EXPECT_EQ(word->openBut->files.defaultext, 160);
}

TEST_F(ContentPagesTest, OneMarginIsEnoughForTheGreenOutline) {
    auto* p = open<Tfilepage>(TpageItem::image);
    p->preview->redraw();
    EXPECT_EQ(count(*p->preview->imagebm(), kGreen), 0);
    // Changing the item does not reach the page by itself; setSelected makes it take the margins
    // and draw again. The right margin alone is set, so the other three stay at zero.
    item->rightM = 2;
    p->setSelected(item);
    EXPECT_GT(count(*p->preview->imagebm(), kGreen), 0);
}

TEST_F(ContentPagesTest, ARichTextFileIsDrawnAndEmbeddingChangesOnlyTheFlag) {
    const std::string file = path("note.rtf");
    writeFileBytes(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Hello page\\par}");
    auto* p = open<Tfilepage>(TpageItem::rtf);
    ASSERT_TRUE(p->kind().isRTF);
    TreportRecorder reports;
    // A file that does not exist is refused without a report: the name stays empty, and the
    // recorder is still empty at the end of the test.
    p->setname(path("missing.rtf"));
    EXPECT_TRUE(item->rtfdata->filename().empty());
    p->setname(file);
    EXPECT_EQ(item->rtfdata->filename(), file);
    const plat::Rect box = previewInnerBox(*p->preview, *item);
    EXPECT_GT(inked(*p->preview->imagebm(), box), 0);
    // A copy of what was read, taken before the file on disk is overwritten. Ticking the box
    // afterwards must leave the data equal to this copy, which a second read of the file would
    // not.
    const std::string data = item->rtfdata->data;
    writeFileBytes(file, "{\\rtf1 changed}");
    plat::userClick(*p->embedBox, 4, 4);
    EXPECT_TRUE(item->rtfdata->embed);
    EXPECT_EQ(item->rtfdata->data, data);  // not read again
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(ContentPagesTest, AChoiceWithoutItsDataIsReported) {
    const std::string file = path("note.rtf");
    writeFileBytes(file, "{\\rtf1 x}");
    auto* p = open<Tfilepage>(TpageItem::rtf);
    TreportRecorder reports;
    // Without a selected item, setname has nowhere to put the file and reports the first of the
    // two texts.
    p->setSelected(nullptr);
    p->setname(file);
    // Now there is an item but no rich-text data in it, which gives the second report.
    item->rtfdata.reset();
    p->setSelected(item);
    p->setname(file);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].text, "Tfilepage fselected");
    EXPECT_EQ(reports.reports[1].text, "Tfilepage rtfData");
}

TEST_F(ContentPagesTest, AWordDocumentShowsNoPreview) {
    const std::string file = path("letter.docx");
    // The bytes are no real Word document, and the file is still taken: the page draws its words
    // without a picture of the contents.
    writeFileBytes(file, "PK not really");
    auto* p = open<Tfilepage>(TpageItem::word);
    p->setname(file);
    EXPECT_EQ(item->imageData->emf(), nullptr);
    EXPECT_GT(inked(*p->preview->imagebm(), previewInnerBox(*p->preview, *item)), 0);  // the words
}

TEST_F(ContentPagesTest, ANewTextItemOpensAtEightPointsAndLoadingWritesNothingBack) {
    auto* p = open<TtextPage>(TpageItem::text);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->preview(), nullptr);
    // 3 mm is about 8.5 points (3 / 25.4 * 72), which the editor shows as 8.
    EXPECT_DOUBLE_EQ(item->TextData->fontsize, 3.0);
    EXPECT_EQ(p->rtfEdit->fontsize(), 8);
    EXPECT_EQ(p->rtfEdit->sizeBox().editText(), "8 pt");
    EXPECT_TRUE(item->TextData->data.empty());
    // 1.5 mm is about 4.3 points and the editor falls back to 12. The item must still hold 1.5
    // afterwards: if loading wrote the shown size back, just opening the dialog would change the
    // text.
    item->TextData->fontsize = 1.5;
    p->setSelected(item);
    EXPECT_EQ(p->rtfEdit->fontsize(), 12);
    EXPECT_DOUBLE_EQ(item->TextData->fontsize, 1.5);
}

TEST_F(ContentPagesTest, TypingUpdatesTheItemAndThePreviewAndTwelvePointsStoreMillimetres) {
    // Opens on the preview tab, so that its bitmap exists before anything is typed.
    auto* p = open<TtextPage>(TpageItem::text, 1);
    const plat::Rect box = previewInnerBox(*p->preview(), *item);
    ASSERT_NE(p->preview()->imagebm(), nullptr);
    // No text yet, so nothing is inked. This is the baseline for the check after typing.
    EXPECT_EQ(inked(*p->preview()->imagebm(), box), 0);
    tabs->tabs->setSel(tabs->tabs->gettab(0));
    plat::userTypes(p->rtfEdit->editor(), "Hello");
    // Lets the editor's change notices run before the item is read.
    plat::Application::processEvents(50);
    EXPECT_NE(item->TextData->data.find("Hello"), std::string::npos);
    tabs->tabs->setSel(tabs->tabs->gettab(1));
    EXPECT_GT(inked(*p->preview()->imagebm(), box), 0);
    tabs->tabs->setSel(tabs->tabs->gettab(0));
    TcomboBox& sizes = p->rtfEdit->sizeBox();
    const std::vector<std::string> items = sizes.items();
    // userPick takes an index, so the entry is looked up by its text and the test does not depend
    // on the order of the sizes.
    const auto twelve = std::find(items.begin(), items.end(), "12 pt");
    ASSERT_NE(twelve, items.end());
    plat::userPick(sizes, static_cast<int>(twelve - items.begin()));
    // 12 points are 12 / 72 * 25.4 = 4.2333 mm.
    EXPECT_NEAR(item->TextData->fontsize, 4.2333, 1e-4);
}

}  // namespace
