// Page templates written and read back by the furniture manager, and version-3 layouts read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "layout/p_furniture.h"
#include "layout/tests/page_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

// Runs the furniture manager's three file methods against real files. SaveBoxes writes a page and
// the project's metadata as a template, LoadBoxes rebuilds a page from one, and LoadFromQV3 turns
// a version-3 layout into current items. All of them also touch state outside the page:
// project->mapBox, the map's collar and the metadata, so the tests check these with the items.
// SetUp gives the page an upright A4 size, which differs from the size LoadBoxes falls back to.
class PageTemplateTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        page->widthmm = 210;
        page->heightmm = 297;
    }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
    // The lines of one section of a written file.
    std::vector<std::string> sectionOf(const std::string& fname, const std::string& section) const {
        TQVini ini(fname, true);
        TStringList list;
        ini.ReadSectionValues(section, list);
        std::vector<std::string> lines;
        // A section that is not in the file gives an empty list.
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    std::vector<std::string> metadata() const {
        std::vector<std::string> lines;
        for (int i = 0; i < project->metadata.count(); ++i) lines.push_back(project->metadata[i]);
        return lines;
    }
    // A page of a map box holding a legend, beside a text.
    void mapWithLegend() {
        TpageItem& mapItem = *page->getItem(page->add(TpageItem::mapBox, 15, 15, 180, 200));
        mapItem.collarData->collarType = 4;
        // The legend is a child of the map box, not of the page, so the page counts two items
        // while the template holds three.
        mapItem.add(TpageItem::legend, 5, 5, 40, 60);
        page->add(TpageItem::text, 15, 250, 100, 10);
    }
};

TEST_F(PageTemplateTest, ATemplateRebuildsThePageWithItsMapBox) {
    mapWithLegend();
    const std::string fname = path("layout.QVpage");
    ASSERT_TRUE(manager.SaveBoxes(*page, fname));
    const std::string text = readFileBytes(fname);
    // The start is compared to the byte, line ends, decimals and order included.
    EXPECT_TRUE(text.starts_with("[Page]\r\npaper width=210.00\r\npaper height=297.00\r\n\r\n[furniture 1]\r\ntype=map\r\n"))
        << text;
    EXPECT_EQ(text.find("[metadata]"), std::string::npos) << "a project without metadata writes none";
    const std::vector<std::string> legend = sectionOf(fname, "furniture 2");
    ASSERT_FALSE(legend.empty());
    EXPECT_EQ(legend[0], "type=legend");
    // The parent is counted from 0 and the sections from 1, so parent 0 is "furniture 1", the map.
    EXPECT_EQ(legend[1], "parent=0");
    EXPECT_EQ(sectionOf(fname, "furniture 3")[0], "type=text");

    page->clear();
    // Clearing the page frees the map box, so the project's pointer to it is dropped by hand
    // before loading.
    project->mapBox = nullptr;
    // A size of 1 by 1 makes sure the sizes checked below come from the file.
    page->widthmm = page->heightmm = 1;
    ASSERT_TRUE(manager.LoadBoxes(*page, fname));
    EXPECT_DOUBLE_EQ(page->widthmm, 210);
    EXPECT_DOUBLE_EQ(page->heightmm, 297);
    ASSERT_EQ(page->getcount(), 2);
    TpageItem& mapItem = *page->getItem(0);
    EXPECT_EQ(project->mapBox, &mapItem);
    EXPECT_EQ(map->collar->collarType, 4) << "the map's collar takes the item's";
    // The legend is back inside the map box and not on the page beside it.
    ASSERT_EQ(mapItem.getcount(), 1);
    EXPECT_EQ(mapItem.getItem(0)->fType, TpageItem::legend);
    EXPECT_EQ(page->getItem(1)->fType, TpageItem::text);
    EXPECT_EQ(readFileBytes(fname), text) << "reading leaves the file as it was";
}

TEST_F(PageTemplateTest, ThePaperSizeStandsAnywhereAndDefaultsToA4Landscape) {
    struct Case {
        std::string text;
        double width, height;
    };
    // In turn: no size given, the [Page] section after the furniture, and a lower-case section
    // name with only the height, where the width alone falls back to 297.
    const Case cases[] = {
        {"[Page]\r\n\r\n[furniture 1]\r\ntype=text\r\n", 297, 210},
        {"[furniture 1]\r\ntype=text\r\n\r\n[Page]\r\npaper width=420.5\r\npaper height=594\r\n", 420.5, 594},
        {"[page]\r\npaper height=100\r\n", 297, 100},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager.LoadBoxes(*page, file("size.QVpage", c.text))) << c.text;
        EXPECT_DOUBLE_EQ(page->widthmm, c.width) << c.text;
        EXPECT_DOUBLE_EQ(page->heightmm, c.height) << c.text;
    }
}

TEST_F(PageTemplateTest, MetadataMergesWithoutOverwritingAndIsSorted) {
    project->metadata.add("title=Mine");
    // The capital S matters: the file's "scale=1" counts as the same name and is dropped.
    project->metadata.add("Scale=50000");
    const std::string fname =
        file("meta.QVpage", "[Page]\r\n\r\n[metadata]\r\nauthor=Them\r\ntitle=Theirs\r\nscale=1\r\nzone = 30\r\n");
    ASSERT_TRUE(manager.LoadBoxes(*page, fname));
    // Sorting ignores case, since by byte value "Scale" would come before "author". The spaces in
    // "zone = 30" are kept.
    EXPECT_EQ(metadata(), (std::vector<std::string>{"author=Them", "Scale=50000", "title=Mine", "zone = 30"}));

    const std::string saved = path("saved.QVpage");
    ASSERT_TRUE(manager.SaveBoxes(*page, saved));
    EXPECT_EQ(sectionOf(saved, "metadata"), metadata());
}

TEST_F(PageTemplateTest, TemplatesAreWrittenUtf8AndReadInEitherEncoding) {
    project->metadata.add("title=Carte du café");
    const std::string saved = path("utf8.QVpage");
    ASSERT_TRUE(manager.SaveBoxes(*page, saved));
    // C3 A9 is the UTF-8 form of the accented e.
    EXPECT_NE(readFileBytes(saved).find("title=Carte du caf\xC3\xA9"), std::string::npos);

    project->metadata.clear();
    // The single bytes E9 and E8 are not valid UTF-8 here, so the file is read as Windows-1252.
    ASSERT_TRUE(manager.LoadBoxes(*page, file("ansi.QVpage", "[Page]\r\n[metadata]\r\ntitle=Caf\xE9 cr\xE8me\r\n")));
    EXPECT_EQ(metadata(), (std::vector<std::string>{"title=Café crème"}));
}

TEST_F(PageTemplateTest, AFileOfNoTemplateLeavesThePageUntouched) {
    mapWithLegend();
    project->mapBox = page->getItem(0);
    project->metadata.add("title=Mine");
    // One file does not exist, one has furniture but no [Page] section, and one is empty.
    const std::string cases[] = {path("missing.QVpage"), file("other.QVpage", "[furniture 1]\r\ntype=text\r\n"),
                                 file("empty.QVpage", "")};
    for (const std::string& fname : cases) {
        EXPECT_FALSE(manager.LoadBoxes(*page, fname)) << fname;
        // The refusal has to come before anything is cleared: the items, size, map box and
        // metadata all stay.
        EXPECT_EQ(page->getcount(), 2) << fname;
        EXPECT_DOUBLE_EQ(page->widthmm, 210) << fname;
        EXPECT_EQ(project->mapBox, page->getItem(0)) << fname;
        EXPECT_EQ(metadata(), (std::vector<std::string>{"title=Mine"})) << fname;
    }
}

// A template without a map leaves the project no map box that has gone with the page.
TEST_F(PageTemplateTest, AMapBoxFreedWithThePageIsTheProjectsNoMore) {
    mapWithLegend();
    // This points at an item that LoadBoxes is about to free, and the template brings no map box
    // to replace it.
    project->mapBox = page->getItem(0);
    ASSERT_TRUE(manager.LoadBoxes(*page, file("text.QVpage", "[Page]\r\n[furniture 1]\r\ntype=text\r\n")));
    EXPECT_EQ(project->mapBox, nullptr);
    ASSERT_EQ(page->getcount(), 1);
}

TEST_F(PageTemplateTest, AFailedWriteKeepsTheOldFile) {
    const std::string fname = file("kept.QVpage", "old");
    // The new file is first written under the name with ".saving" added; a directory of that name
    // blocks it, and the old template is not opened for writing.
    std::filesystem::create_directory(root / "kept.QVpage.saving");  // no temporary can be made
    EXPECT_FALSE(manager.SaveBoxes(*page, fname));
    EXPECT_EQ(readFileBytes(fname), "old");
}

// A save killed at any moment leaves the old template or the new one, whole.
TEST_F(PageTemplateTest, AKilledSaveLeavesTheOldTemplateOrTheNew) {
    const std::string fname = path("killed.QVpage");
    // The old template holds one item and the new one 300, so the count shows which of the two was
    // read.
    page->add(TpageItem::text, 1, 1, 10, 10);
    ASSERT_TRUE(manager.SaveBoxes(*page, fname));
    for (int i = 0; i < 299; ++i) page->add(TpageItem::blank, i % 200, i / 2.0, 5, 5);
    // The delay before the kill grows by 3 ms a round, from 2 to 17 ms, to hit different moments
    // of the save.
    for (int round = 0; round < 6; ++round) {
        // The child has its own copy of the page and saves without end until it is killed, so it
        // never returns into the test framework. The parent waits for its death before reading, so
        // nobody is still writing.
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;) manager.SaveBoxes(*page, fname);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The template is read into a separate page item, so the 300 items that the next child has
        // to save stay as they are.
        TpageItem probe(project.get());
        probe.setType(TpageItem::page);
        ASSERT_TRUE(manager.LoadBoxes(probe, fname)) << round;
        EXPECT_TRUE(probe.getcount() == 1 || probe.getcount() == 300) << probe.getcount();
    }
}

// --- version-3 layouts ---

const char* const kLayout =
    "[Project]\r\npaper width=420\r\npaper height=297\r\n\r\n[Map]\r\nboxes=4\r\n\r\n"
    "[Map-box 1]\r\ntype=Map\r\nleft mm=10\r\ntop mm=10\r\nwidth mm=300\r\nheight mm=250\r\n\r\n"
    "[Map-box 2]\r\ntype=title\r\nleft mm=320\r\ntop mm=10\r\nwidth mm=90\r\nheight mm=20\r\n"
    "title=Caf\xE9\r\nbold=yes\r\nfont colour=255\r\ncolour=yellow\r\nbackground=opaque\r\n"
    "filename=elsewhere.emf\r\n\r\n"
    "[Map-box 3]\r\ntype=doc\r\nleft mm=320\r\ntop mm=40\r\nwidth mm=90\r\nheight mm=100\r\n\r\n"
    "[Map-box 4]\r\ntype=legend\r\nleft mm=320\r\ntop mm=150\r\nwidth mm=90\r\nheight mm=100\r\n"
    "lines=yes\r\nlayer=roads\r\ntitle=Key\r\n\r\n";

// The width in millimetres of the text in the font at 1000 points, measured at 10 pixels a
// millimetre.
double measuredWidth(const std::string& face, bool bold, const std::string& text) {
    // The bitmap is never drawn on; one pixel is enough to measure text with a canvas.
    plat::Bitmap bm(1, 1);
    plat::Canvas canvas(bm);
    plat::Font font;
    font.name = face;
    font.weight = bold ? 700 : 400;
    canvas.setFont(font);
    canvas.setFontSize(1000);
    return canvas.textWidth(text) / 10.0;
}

bool holdsUtf16(const std::vector<std::uint8_t>& bytes, const std::u16string& text) {
    std::vector<std::uint8_t> wanted;
    for (char16_t c : text) {
        // UTF-16 is stored low byte first here: the accented e, U+00E9, becomes E9 00.
        wanted.push_back(static_cast<std::uint8_t>(c & 0xFF));
        wanted.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    // The text is searched for in the raw bytes of the metafile, without reading its records.
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

TEST_F(PageTemplateTest, AVersion3LayoutBecomesCurrentItems) {
    const std::string fname = file("old.ptp", kLayout);
    ASSERT_TRUE(manager.LoadFromQV3(*page, fname));
    EXPECT_EQ(readFileBytes(fname), kLayout) << "a version-3 layout is never written";
    EXPECT_DOUBLE_EQ(page->widthmm, 420);
    EXPECT_DOUBLE_EQ(page->heightmm, 297);
    ASSERT_EQ(page->getcount(), 4);
    EXPECT_EQ(project->mapBox, page->getItem(0));
    EXPECT_EQ(page->getItem(0)->collarData->collarType, 3) << "a map without collar lines gets the default map";

    const TpageItem& title = *page->getItem(1);
    // A title box becomes a picture made from its own text and font. The "filename" line in its
    // section has no part in it, as the measured width shows.
    EXPECT_EQ(title.fType, TpageItem::emf);
    EXPECT_EQ(title.colour, "yellow");
    // The opaque background of the layout becomes a tint of 100.
    EXPECT_EQ(title.tint, 100);
    EXPECT_DOUBLE_EQ(title.leftmm, 320);
    ASSERT_NE(title.imageData->emf(), nullptr);
    // The picture's size is in hundredths of a millimetre, hence the division by 100; the width
    // may differ from the measured one by 0.1 mm.
    const plat::Metafile& emf = *title.imageData->emf();
    // "Arial" measures as the metric-compatible face the desktop draws it with.
    EXPECT_NEAR(emf.widthHundredthsMm() / 100.0, measuredWidth("Liberation Sans", true, "Café"), 0.1);
    EXPECT_GT(emf.heightHundredthsMm(), 0);
    EXPECT_TRUE(holdsUtf16(emf.bytes(), u"Café")) << "the Windows-1252 title read as such";

    EXPECT_EQ(page->getItem(2)->fType, TpageItem::word);
    const TlegData& legend = *page->getItem(3)->legData;
    EXPECT_TRUE(legend.polys);
    // The box says "lines=yes" and "layer=roads", yet the legend shows areas of the live layer:
    // these are fixed values for an imported legend.
    EXPECT_FALSE(legend.lines || legend.points || legend.textobs || legend.autoHeight);
    EXPECT_EQ(legend.layername, "live");
    EXPECT_EQ(legend.option, "all");
    EXPECT_EQ(legend.title, "") << "no lines of the box are read into the legend";
}

// As the main window imports a layout: into a template, read back as one.
TEST_F(PageTemplateTest, AVersion3LayoutReadBackAsATemplate) {
    ASSERT_TRUE(manager.LoadFromQV3(*page, file("old.ptp", kLayout)));
    // The bytes are copied because LoadBoxes below replaces the items that own them.
    const std::vector<std::uint8_t> picture = page->getItem(1)->imageData->emf()->bytes();
    const std::string fname = path("converted.QVpage");
    ASSERT_TRUE(manager.SaveBoxes(*page, fname));
    ASSERT_TRUE(manager.LoadBoxes(*page, fname));
    ASSERT_EQ(page->getcount(), 4);
    EXPECT_EQ(project->mapBox, page->getItem(0));
    const TpageItem& title = *page->getItem(1);
    // The picture was of type emf after the import and comes back as an embedded image, its bytes
    // carried inside the template.
    EXPECT_EQ(title.fType, TpageItem::image);
    EXPECT_TRUE(title.imageData->embed);
    ASSERT_NE(title.imageData->emf(), nullptr);
    EXPECT_EQ(title.imageData->emf()->bytes(), picture);
    EXPECT_EQ(page->getItem(2)->fType, TpageItem::word);

    TpageItem& legend = *page->getItem(3);
    // Loading only restores the layer's name; this call ties the legend to its styles.
    manager.doNeedFurniture(map.get());
    // The live layer is not set as the legend's layer; the legend just takes its style set.
    EXPECT_EQ(legend.layer, nullptr);
    EXPECT_EQ(legend.legData->ssr, map->liveLayer->getSSR()) << "the live layer's styles";
    EXPECT_TRUE(legend.legData->polys);
    EXPECT_FALSE(legend.legData->lines);
}

TEST_F(PageTemplateTest, Version3FilesThatHoldNoLayout) {
    struct Case {
        std::string name, text;
        // Two items left means that the file was refused before the page was touched; none means
        // that the page was cleared before the box count proved useless.
        int itemsAfter;
    };
    const Case cases[] = {
        {"missing.ptp", "", 2},
        {"noproject.ptp", "[Map]\r\nboxes=1\r\n[Map-box 1]\r\ntype=text\r\n", 2},
        {"noboxes.ptp", "[Project]\r\npaper width=100\r\n[Map]\r\nboxes=0\r\n", 0},
        {"negative.ptp", "[Project]\r\n[Map]\r\nboxes=-3\r\n", 0},
    };
    for (const Case& c : cases) {
        page->clear();
        // The page is built anew for each case, since the one before may have emptied it.
        mapWithLegend();
        project->mapBox = page->getItem(0);
        // The missing file is only named, while the others are written first.
        const std::string fname = c.name == "missing.ptp" ? path(c.name) : file(c.name, c.text);
        EXPECT_FALSE(manager.LoadFromQV3(*page, fname)) << c.name;
        EXPECT_EQ(page->getcount(), c.itemsAfter) << c.name;
        if (c.itemsAfter == 0) {
            // Once the page has been cleared, the project must not keep a pointer to the freed map
            // box.
            EXPECT_EQ(project->mapBox, nullptr) << c.name;
        }
    }
}

// A count of boxes far beyond the file's sections makes no more items than it has sections.
TEST_F(PageTemplateTest, AHugeBoxCountIsCutToTheSections) {
    ASSERT_TRUE(manager.LoadFromQV3(
        *page, file("huge.ptp", "[Project]\r\n[Map]\r\nboxes=2000000000\r\n[Map-box 1]\r\ntype=north\r\n")));
    // The limit is the number of all sections, [Project] and [Map] included, so three items are
    // made although only one box is described.
    EXPECT_EQ(page->getcount(), 3);
    EXPECT_EQ(page->getItem(0)->fType, TpageItem::northArrow);
}

}  // namespace
