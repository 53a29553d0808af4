// The location map's "Files" tab in the edit dialog's tabbed page: images made by
// gdal_translate (a GeoTIFF, a bitmap with its world file .bpw and an image without georeference,
// the three checked by gdalinfo) added through the picker, the file keys renumbered after a
// removal, and the scale option and style as the item saves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "exchange/p_vecFile_picker.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "furniture/i_locdata.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_locationPage.h"
#include "layout/p_locationState.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

using S = std::vector<std::string>;

// Makes three small images with known georeference once per test, then opens the location item's
// tab on them. The tests compare the item's file list and the lines it saves.
class LocationPageTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // Without the GDAL tools there are no images to work on, so the test is skipped. TearDown
        // still runs then, with no form created.
        if (plat::findExecutable("gdal_translate").empty() || plat::findExecutable("gdalinfo").empty())
            GTEST_SKIP() << "gdal-bin is not installed";
        // The slash at the end lets names be appended directly, and is part of the folder the page
        // is expected to report.
        folder = (root / "tiles").string() + "/";
        std::filesystem::create_directories(folder);
        // A binary greyscale image: the header gives 20 by 10 pixels and a maximum of 255,
        // followed by one byte per pixel.
        std::string pgm = "P5\n20 10\n255\n";
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) pgm += static_cast<char>((x * 7 + y) % 250);
        writeFileBytes(root / "picture.pgm", pgm);
        const std::string source = (root / "picture.pgm").string();
        // Upper left, then lower right corner. 10000 over 20 columns and 5000 over 10 rows both
        // give 500 per pixel, so the pixels are square.
        const S corners = {"-a_ullr", "500000", "200000", "510000", "195000"};
        translate({"-of", "GTiff"}, corners, source, "geo.tif");
        translate({"-of", "BMP", "-co", "WORLDFILE=YES"}, corners, source, "world.bmp");
        // Same picture with no corners given, which makes it the file without georeference.
        translate({"-of", "GTiff"}, {}, source, "plain.tif");
        // The bitmap's world file under its own extension, and its only georeference.
        std::filesystem::rename(folder + "world.wld", folder + "world.bpw");
        // A side file that could carry the georeference as well. Removing it does not fail if it
        // was never written.
        std::filesystem::remove(folder + "world.bmp.aux.xml");
        std::string info;
        // The headings tell the files apart in one output. The final true keeps the exit status at
        // zero when grep finds no line for plain.tif.
        ASSERT_TRUE(plat::testing::runChecker(
            "/bin/sh", {"-c", "cd '" + folder + "' && for f in geo.tif world.bmp plain.tif; do echo \"== $f\"; "
                              "gdalinfo $f | grep -E '^Origin|Pixel Size'; done; true"}, info));
        // grep passes only the origin and pixel size lines, so the origin must directly follow the
        // file's heading.
        EXPECT_NE(info.find("== geo.tif\nOrigin = (500000.000000000000000,200000.000000000000000)"), std::string::npos)
            << info;
        EXPECT_NE(info.find("== world.bmp\nOrigin = (500000"), std::string::npos) << info;
        // This has to hold for the next check to mean anything, because a search starting from a
        // missing heading would find nothing and pass.
        EXPECT_NE(info.find("== plain.tif\n"), std::string::npos) << info;
        // plain.tif is last in the loop, so an origin anywhere after its heading would be its own.
        EXPECT_EQ(info.find("Origin", info.find("== plain.tif")), std::string::npos) << info;

        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, os->gp(500), os->gp(450));
        item = page->getItem(page->add(TpageItem::location, 10, 10, 60, 60));
    }
    // The form goes before the page fixture because its tabs point at an item that belongs to the
    // page.
    void TearDown() override {
        form.reset();
        PageFixture::TearDown();
    }
    // Puts the options before the source and the target, the order gdal_translate expects, and
    // shows the tool's output if it fails.
    void translate(const S& format, const S& corners, const std::string& source, const std::string& name) {
        S args = {"-q"};
        args.insert(args.end(), format.begin(), format.end());
        args.insert(args.end(), corners.begin(), corners.end());
        args.push_back(source);
        args.push_back(folder + name);
        std::string out;
        ASSERT_TRUE(plat::testing::runChecker("gdal_translate", args, out)) << out;
    }
    // Data the page should open with must be put into the item first. The Files tab is tab 0, and
    // the result is null if its page is of another type.
    TlocPage* open() {
        tabs = new TfurnitureTabs(form.get());
        tabs->item = item;
        tabs->doPreShow(nullptr);
        form->show();
        return dynamic_cast<TlocPage*>(tabs->tabs->gettab(0)->page());
    }
    // Returned line by line so that keys can be matched at the start of a line.
    S saved() const {
        TStringList list;
        item->locData->SaveToList(list);
        S lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    // Matches the beginning of a line only, so a key that merely ends in the same word does not
    // count.
    static bool holds(const S& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

    std::string folder;
    std::unique_ptr<plat::Form> form;
    TfurnitureTabs* tabs = nullptr;
    TpageItem* item = nullptr;
};

TEST_F(LocationPageTest, OfThreeFilesTheOneWithoutGeoreferenceLeavesNoTrace) {
    // Sends the open button to the system file dialog, which DialogAnswer replies to, for the
    // length of this test.
    const TscopedValue<bool> desktopDialogs(UseWindowsFilePicker, true);
    TlocPage* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->delBut->enabled());
    {
        // The file without georeference is put in the middle, so leaving it out must neither stop
        // the third file nor leave a gap in the numbering.
        DialogAnswer answer({folder + "geo.tif", folder + "plain.tif", folder + "world.bmp"});
        plat::userClick(*p->openBut, 5, 5);
        // One dialog serves all three files.
        EXPECT_EQ(answer.asked, 1);
    }
    EXPECT_EQ(p->list->items(), (S{folder + "geo.tif", folder + "world.bmp"}));
    ASSERT_EQ(item->locData->files.size(), 2u);
    EXPECT_EQ(p->state()->dir, folder);
    const S lines = saved();
    EXPECT_TRUE(holds(lines, "file 1=") && holds(lines, "file 2="));
    EXPECT_FALSE(holds(lines, "file 3="));
    for (const std::string& l : lines) EXPECT_EQ(l.find("plain"), std::string::npos) << l;

    // Selecting a row is what opens the delete button; it was closed while nothing was selected.
    plat::userClick(*p->list, 5, plat::shownItemRect(*p->list, 0).top + 3);
    EXPECT_TRUE(p->delBut->enabled());
    plat::userClick(*p->delBut, 5, 5);
    // The removal leaves no row selected, so the button closes again and a second click cannot
    // remove the next file.
    EXPECT_FALSE(p->delBut->enabled());
    ASSERT_EQ(item->locData->files.size(), 1u);
    EXPECT_EQ(item->locData->files[0].path, folder + "world.bmp");
    // The remaining file moves up: world.bmp was number 2 and is now saved as file 1.
    const S after = saved();
    EXPECT_TRUE(holds(after, "file 1="));
    EXPECT_FALSE(holds(after, "file 2="));
}

TEST_F(LocationPageTest, TheDoubleExtentClosesTheFixedScaleAndDropsItsKeyUntilChosenAgain) {
    TlocPage* p = open();
    // Emptied first, so that the typed digits are the whole text and not an addition to it.
    p->scaleE->settext("");
    plat::userTypes(*p->scaleE, "25000");
    plat::Application::processEvents(50);
    EXPECT_EQ(item->locData->scale, 25000);
    EXPECT_TRUE(holds(saved(), "scale=25000"));
    plat::userPick(*p->scaleBox, 1);
    EXPECT_EQ(item->locData->scaleStr, "double");
    EXPECT_FALSE(p->scaleE->getenabled());
    // Only the saved key disappears. The number stays in the data, which is why picking the first
    // entry again brings 25000 back without typing.
    EXPECT_FALSE(holds(saved(), "scale="));
    plat::userPick(*p->scaleBox, 0);
    EXPECT_TRUE(p->scaleE->getenabled());
    EXPECT_TRUE(holds(saved(), "scale=25000"));
    // Text that is no number, zero and a negative number are all ignored, and the last good scale
    // stays.
    for (const char* ignored : {"abc", "0", "-5"}) {
        p->scaleE->settext("");
        plat::userTypes(*p->scaleE, ignored);
        plat::Application::processEvents(50);
        EXPECT_EQ(item->locData->scale, 25000) << ignored;
    }
}

TEST_F(LocationPageTest, AnUnknownStyleShowsTheFirstEntryWhichStoresNone) {
    item->locData->style = "sepia";
    TlocPage* p = open();
    EXPECT_EQ(p->styleBox->itemIndex(), 0);
    // Moves to another style first, so that picking entry 0 afterwards is a real change and gets
    // stored.
    plat::userPick(*p->styleBox, 2);
    EXPECT_EQ(item->locData->style, "grey");
    plat::userPick(*p->styleBox, 0);
    EXPECT_EQ(item->locData->style, "none");
}

TEST_F(LocationPageTest, ReopenedOnImagesThePickerStartsInTheFirstImagesFolderAndType) {
    // The bitmap is added first, against alphabetical order, so the checks below can tell the
    // first image from the other.
    item->locData->addFile(folder + "world.bmp");
    item->locData->addFile(folder + "geo.tif");
    TlocPage* p = open();
    EXPECT_EQ(p->list->count(), 2);
    // The type follows world.bmp, the first image, and not geo.tif.
    EXPECT_EQ(p->openBut->files.defaultext, 3);
    // The folder comes once with its slash, then the bare names in list order, separated by bars.
    EXPECT_EQ(p->openBut->files.fmultiname, folder + "|world.bmp|geo.tif");
}

}  // namespace
