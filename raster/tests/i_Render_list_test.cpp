// The renderer's style list items drawn on the offscreen canvas (sample column, sample,
// name, number, disabled and highlit colours), their heights, the filling of style lists,
// and thumbnails read from surface databases made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Render.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_style.h"
#include "style/i_styledef.h"

namespace renderListTests {

// Red is the lowest byte of a colour. The darkness checks below rely on that, since they read only
// this byte.
constexpr int kRed = 0x0000FF, kYellow = 0x00FFFF, kSilver = 0xC0C0C0;

// In set order: a text, a range, a point, a line, a polygon, a symbol, a second polygon.
const char* const kStyles =
    "[styles]\r\n"
    "30001.type=text\r\n30001.name=Label\r\n"
    "50.type=range\r\n50.name=Heights\r\n50.range type=colour\r\n50.band 0=mincolour=red,maxcolour=red\r\n"
    "20001.type=point\r\n20001.name=Well\r\n"
    "10001.type=line\r\n10001.name=Border\r\n"
    "7.type=polygon\r\n7.name=Woods\r\n7.fill.colour=255\r\n7.fill.opacity=100\r\n"
    "40001.type=symbol\r\n40001.name=Star\r\n"
    "8.type=polygon\r\n8.name=Heath\r\n8.description=Open ground of heather and gorse on poor soils, "
    "often grazed and burnt in turn, with scattered birch and pine\r\n";

// Gives the item tests a canvas of 320 by 60, a loaded style set and one resolved style at a time.
// The pixel counters turn "something is drawn here" into numbers, without depending on exact
// letter shapes.
class RenderListTest : public RasterTest {
protected:
    // The services object comes first, as the screen and the set are made and loaded while it
    // runs.
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
        screenP = std::make_unique<Tscreen>(320, 60, 0, 0, 1);
        setP = std::make_unique<Tstylesetrec>();
        loadSet(*setP, kStyles);
    }
    // The resolved style is dropped before the set it was read from, and the services object goes
    // after everything made while it ran.
    void TearDown() override {
        sd.reset();
        setP.reset();
        screenP.reset();
        freeRenderMan();
        RasterTest::TearDown();
    }
    // Keeps the resolved style in sd, so the reference is valid until the next call of style,
    // which replaces it. Tests also read sd directly to see what the renderer wrote into it.
    Tstyledef& style(int uid) {
        sd = std::make_unique<Tstyledef>();
        // An EXPECT and not an ASSERT, because the fatal kind returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(styleman->getStyle(*setP, uid, *sd));
        return *sd;
    }
    std::vector<std::string> keys(const TStringList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
        return out;
    }
    // Pixels of that colour in the box.
    int count(const plat::Rect& r, int colour) {
        // Right and bottom are exclusive, so a box from 0 to 60 covers 60 columns and a full match
        // gives width times height.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += screen().pixel(x, y) == colour;
        return n;
    }
    // Pixels of the box in another colour, and the lowest red among them.
    int inked(const plat::Rect& r, int background, int* darkest = nullptr) {
        // The darkness is judged by the red byte alone. That suits black or grey text on yellow,
        // whose own red is 255; with nothing inked, darkest stays at 255.
        int n = 0;
        if (darkest) *darkest = 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int p = screen().pixel(x, y);
                if (p == background) continue;
                ++n;
                if (darkest) *darkest = std::min(*darkest, p & 0xFF);
            }
        return n;
    }
    Tscreen& screen() { return *screenP; }
    // Width of the sample in scaled pixels. With a scale of one it is 60, so the sample column
    // ends at 12 + 60 = 72 and the name starts at 20 + 60 = 80.
    int w() const { return os->gp(60); }

    std::unique_ptr<Tscreen> screenP;
    std::unique_ptr<Tstylesetrec> setP;
    std::unique_ptr<Tstyledef> sd;
};

// When types are given the keys come in set order, so 20001 stands before 7. With no types the
// polygons lead, followed by the line, the point and the text, while the range and the symbol are
// left out.
TEST_F(RenderListTest, ListsAreFilledByObjectTypes) {
    struct Tcase {
        std::vector<int> types;
        std::vector<std::string> keys;
    } cases[] = {
        {{}, {"7", "8", "10001", "20001", "30001"}},
        {{2}, {"10001"}},
        {{1, 6}, {"20001", "7", "8"}},
        {{14}, {"50"}},
    };
    for (const Tcase& c : cases) {
        TStringList list;
        // An old entry shows that the list is cleared before it is filled.
        list.add("stale");
        renderMan->refreshList(list, *setP, c.types);
        EXPECT_EQ(keys(list), c.keys);
        // The object stored beside each key is the style record itself, and its uid must agree
        // with the key.
        for (int i = 0; i < list.count(); ++i) EXPECT_EQ(reinterpret_cast<Tstylerec*>(list.object(i))->uid, list[i]);
    }
    // A set without styles is the exception to the clearing: the list stays as it was.
    Tstylesetrec empty;
    TStringList list;
    list.add("kept");
    renderMan->refreshList(list, empty, {});
    EXPECT_EQ(keys(list), (std::vector<std::string>{"kept"}));
}

TEST_F(RenderListTest, ItemHeightsFollowTheWrappedDescription) {
    // The call to style sets sd, and the renderer stores the height of the wrapped description in
    // it. Style 7 has none, so listheight is 0 and the item gets the least height of 40 scaled
    // pixels.
    EXPECT_EQ(renderMan->DrawitemHeight(*screen().canvas, style(7), 300), os->gp(40));
    EXPECT_EQ(sd->listheight, 0);
    // Narrow enough for the description to take several lines.
    const int h = renderMan->DrawitemHeight(*screen().canvas, style(8), os->gp(72) + 80);
    // Makes sure the least height no longer decides the result: above 20 for the description, 20
    // plus listheight exceeds 40. A listheight of 45, for example, gives 65 at a scale of one.
    ASSERT_GT(sd->listheight, os->gp(20));
    EXPECT_EQ(h, os->gp(20) + sd->listheight);
}

// The three flags at the end of DrawItem are selected, enabled and whether the description is
// wanted.
TEST_F(RenderListTest, AStyleItemPlacesSampleColumnSampleNameAndNumber) {
    // The item takes its background and text colours from the canvas, so they have to be set
    // before the call. Yellow separates the item's own ground from the white sample column.
    screen().canvas->setBrushColour(kYellow);
    screen().canvas->setFontColour(0);
    const plat::Rect box{0, 0, 320, os->gp(40)};
    renderMan->DrawItem(*screen().canvas, box, style(7), "Woods", false, true, false);
    // The sample column is white up to 12 px + w, the item's own colour after it.
    EXPECT_EQ(screen().pixel(os->gp(12) + w() - 1, 2), kWhite);
    EXPECT_EQ(screen().pixel(os->gp(12) + w() + 1, 2), kYellow);
    // The sample fills (6 px, 6 px)-(6 px + w, 34 px).
    EXPECT_EQ(screen().pixel(os->gp(6) + w() / 2, os->gp(20)), kRed);
    EXPECT_EQ(screen().pixel(os->gp(3), os->gp(20)), kWhite);
    // The name, in black from x 20 px + w; nothing black between the column and it.
    int darkest = 255;
    EXPECT_GT(inked({os->gp(20) + w(), os->gp(6), os->gp(20) + w() + 60, os->gp(24)}, kYellow, &darkest), 0);
    // Below 64 means real black text; the grey number in the corner would not pass this.
    EXPECT_LT(darkest, 64);
    EXPECT_EQ(inked({os->gp(12) + w() + 1, 0, os->gp(20) + w() - 1, box.bottom}, kYellow), 0);
    EXPECT_EQ(inked({os->gp(20) + w(), 0, box.right, os->gp(6) - 1}, kYellow), 0);
    // The number "7" at the right, above the bottom, no darker than silver.
    const plat::Rect corner{box.right - 30, box.bottom / 2, box.right, box.bottom};
    EXPECT_GT(inked(corner, kYellow, &darkest), 0);
    EXPECT_GE(darkest, 0x80);
    // The last three pixel columns stay empty, so the number keeps a margin to the right edge.
    EXPECT_EQ(inked({box.right - 3, 0, box.right, box.bottom}, kYellow), 0);
}

TEST_F(RenderListTest, AKeyThatIsNoIntegerShowsNoNumber) {
    screen().canvas->setBrushColour(kYellow);
    // A reference to the fixture's resolved style, so changing uid here alters what is drawn but
    // leaves the record in the set alone.
    Tstyledef& s = style(7);
    s.uid = "seven";
    const plat::Rect box{0, 0, 320, os->gp(40)};
    renderMan->DrawItem(*screen().canvas, box, s, "Woods", false, true, false);
    // The strip must be yellow in full: 60 times 40 is 2400 pixels at a scale of one. A single
    // pixel of a number would break the equality.
    EXPECT_EQ(count({box.right - 60, 0, box.right, box.bottom}, kYellow), 60 * box.bottom);
}

// Being disabled wins over being selected: both rounds must look alike, without a pixel in the
// selection colour.
TEST_F(RenderListTest, DisabledItemsAreGreyOnLightGreyWhateverTheSelection) {
    const plat::Rect box{0, 0, 320, os->gp(40)};
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        renderMan->DrawItem(*screen().canvas, box, style(7), "Woods", selected, false, false);
        EXPECT_EQ(screen().pixel(box.right - 40, 2), Trender::kDisabledItem);
        EXPECT_EQ(screen().pixel(os->gp(3), 2), Trender::kDisabledItem);  // the sample column too
        int darkest = 255;
        // Stops 40 pixels short of the right edge to leave the number out, so the darkest value
        // comes from the name alone.
        EXPECT_GT(inked({os->gp(20) + w(), 0, box.right - 40, box.bottom}, Trender::kDisabledItem, &darkest), 0);
        EXPECT_EQ(darkest, 0x80);  // grey text
        EXPECT_EQ(count(box, os->selColour), 0);
    }
    // The counterpart: the same item enabled and selected does show the selection colour at the
    // same point, so its absence above means something.
    renderMan->DrawItem(*screen().canvas, box, style(7), "Woods", true, true, false);
    EXPECT_EQ(screen().pixel(box.right - 40, 2), os->selColour);
}

TEST_F(RenderListTest, TheDescriptionIsWrappedBelowTheNameWhenAskedFor) {
    screen().canvas->setBrushColour(kYellow);
    const plat::Rect box{0, 0, 320, 60};
    // Starts a little to the right of the name and below it, and leaves 30 pixels at the right so
    // that the number is not mistaken for description text.
    const plat::Rect below{os->gp(22) + w(), os->gp(30), box.right - 30, box.bottom};
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        // Wipes the previous round, whose pixels could otherwise pass for this one's.
        screen().bitmap.fill(kWhite);
        renderMan->DrawItem(*screen().canvas, box, style(8), "Heath", false, true, asked);
        EXPECT_EQ(inked(below, kYellow) > 0, asked);
        // Between the sample column and the indented text nothing may be drawn, with or without
        // the description.
        EXPECT_EQ(inked({os->gp(12) + w() + 1, os->gp(30), os->gp(22) + w() - 1, box.bottom}, kYellow), 0);
    }
}

// Drawing a sample needs a scale of its own in the shared style manager. Without restoring it,
// whatever is drawn next would come out at the item's scale, so the two odd values must survive
// the call.
TEST_F(RenderListTest, ItemsRestoreTheStyleManagersScale) {
    styleman->ppmm = 7;
    styleman->currentMp = 3;
    renderMan->DrawItem(*screen().canvas, {0, 0, 320, 40}, style(7), "Woods", false, true, true);
    EXPECT_EQ(styleman->ppmm, 7);
    EXPECT_EQ(styleman->currentMp, 3);
}

TEST_F(RenderListTest, ListBoxesDrawStyleAndRangeItems) {
    TlistBox list(nullptr);
    // Filling a control also stores the set's address in Tag and installs the draw handler. The
    // handler finds its styles through Tag, so the set must outlive the list. The range takes
    // index 0 although it is asked for last, because it comes first in the set.
    renderMan->refreshList(list, setP.get(), {6, 14});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.Tag, reinterpret_cast<std::intptr_t>(setP.get()));
    ASSERT_TRUE(list.onDrawItem);
    const plat::Rect box{0, 0, 320, os->gp(40)};
    screen().canvas->setBrushColour(kYellow);
    // "50", the range: its name at the top left, its red band inside the box, the kind of
    // its values in silver right-aligned above the box.
    list.onDrawItem(list, *screen().canvas, 0, box, false);
    EXPECT_GT(inked({os->gp(4), os->gp(4), os->gp(4) + 40, os->gp(16)}, kYellow), 0);
    // Halfway down the band, which runs from 16 to 2 above the bottom: at a scale of one, (16 +
    // 38) / 2 = 27.
    EXPECT_EQ(screen().pixel(160, (os->gp(16) + box.bottom - os->gp(2)) / 2), kRed);
    // The bottom row lies below the band and keeps the item's colour.
    EXPECT_EQ(screen().pixel(os->gp(12), box.bottom - 1), kYellow);
    int darkest = 255;
    EXPECT_GT(inked({box.right - 60, 0, box.right - os->gp(4), os->gp(16)}, kYellow, &darkest), 0);
    EXPECT_GE(darkest, 0x80);
    // "7", a polygon: its sample.
    screen().bitmap.fill(kWhite);
    // The canvas was wiped just before, so the red found here comes from the polygon's sample and
    // not from the range's band.
    list.onDrawItem(list, *screen().canvas, 1, box, false);
    EXPECT_EQ(screen().pixel(os->gp(6) + w() / 2, os->gp(20)), kRed);
    // Outside the items, or without a set: nothing.
    screen().bitmap.fill(kWhite);
    // The list has three items, so -1 and 3 are the nearest indexes outside on either side. The
    // third call has a valid index but a cleared Tag, hence no set to look in.
    renderMan->doDrawItem(list, *screen().canvas, -1, box, false);
    renderMan->doDrawItem(list, *screen().canvas, 3, box, false);
    list.Tag = 0;
    renderMan->doDrawItem(list, *screen().canvas, 1, box, false);
    EXPECT_EQ(screen().changed(), 0);
}

// Besides drawing, a combo box gets a handler that measures items, since their heights differ with
// the description.
TEST_F(RenderListTest, ComboBoxesDrawAndMeasureStyleItemsAndPlainTexts) {
    TcomboBox combo(nullptr);
    combo.setBounds(0, 0, 320, 24);
    renderMan->refreshList(combo, setP.get(), {6});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.Tag, reinterpret_cast<std::intptr_t>(setP.get()));
    ASSERT_TRUE(combo.onDrawItem && combo.onMeasureItem);
    EXPECT_EQ(combo.itemHeight(), os->gp(40));
    // "7" at 40 px, "8" taller by its description wrapped to the box's width.
    combo.setBounds(0, 0, os->gp(72) + 80, 24);
    EXPECT_EQ(combo.onMeasureItem(combo, 0), os->gp(40));
    EXPECT_GT(combo.onMeasureItem(combo, 1), os->gp(40));
    combo.setBounds(0, 0, 320, 24);
    const plat::Rect box{0, 0, 320, os->gp(40)};
    combo.onDrawItem(combo, *screen().canvas, 0, box, false);
    EXPECT_EQ(screen().pixel(os->gp(6) + w() / 2, os->gp(20)), kRed);
    // An entry without a record, the box disabled: its text on light grey.
    TStringList lines;
    lines.add("none");
    // Replaces the entries by a bare text with no object beside it. Tag still holds the set, so
    // the missing record alone sends the drawing down the plain text path.
    combo.setLines(lines);
    combo.setEnabled(false);
    screen().bitmap.fill(kWhite);
    screen().canvas->setBrushColour(kYellow);
    combo.onDrawItem(combo, *screen().canvas, 0, box, false);
    EXPECT_EQ(screen().pixel(box.right - 2, 2), Trender::kDisabledItem);
    EXPECT_GT(count({8, 0, 60, box.bottom}, 0x808080) + inked({8, 0, 60, box.bottom}, Trender::kDisabledItem), 0);
    // Outside the items, or without a set: nothing.
    screen().bitmap.fill(kWhite);
    // Only one line is left after setLines, so index 1 is now outside. The next call uses the
    // valid index 0 with Tag cleared.
    renderMan->doDrawItem(combo, *screen().canvas, 1, box, false);
    combo.Tag = 0;
    renderMan->doDrawItem(combo, *screen().canvas, 0, box, false);
    EXPECT_EQ(screen().changed(), 0);
}

// --- thumbnails ---

class RenderThumbnailTest : public RasterTest {
protected:
    // Thumbnails come back as bitmaps of their own, so no screen or style set is needed here, just
    // the services object.
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
    }
    void TearDown() override {
        freeRenderMan();
        RasterTest::TearDown();
    }
    // A surface database with its header table; the thumbnail when given.
    std::string surface(const std::string& name, const std::string& table, const TmemStream* thumbnail) {
        const std::string file = path(name);
        // A local object, so the database is closed when surface returns and the renderer then
        // opens a finished file.
        TliteIni ini(file, table);
        // Written in both cases, so a database without a thumbnail still has its header table and
        // differs only by the missing blob.
        ini.writeIni("kind", "surface");
        if (thumbnail) ini.writeIniBlob("qv_thumbnail", thumbnail);
        return file;
    }
    TmemStream jpeg(int w, int h) {
        plat::Bitmap bm(w, h);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        // One flat colour, so a decoded pixel can be checked without knowing where compression
        // would disturb edges.
        bm.fill(0x0000FF);
        TmemStream out;
        EXPECT_TRUE(plat::encodeBitmap(bm, "jpeg", 0, 0, out));
        return out;
    }
};

// Uses different width and height so that swapping them would show. The pointers returned are not
// freed here: they remain the renderer's.
TEST_F(RenderThumbnailTest, ASurfaceThumbnailIsDecodedToItsSize) {
    const TmemStream bytes = jpeg(24, 16);
    const std::string file = surface("hill.QVter", "surface-1-header", &bytes);
    const plat::Bitmap* bm = renderMan->getPreview(file);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->width(), 24);
    EXPECT_EQ(bm->height(), 16);
    // JPEG is lossy, so the red byte may be off by up to 8 from 255.
    EXPECT_NEAR(bm->pixel(12, 8) & 0xFF, 255, 8);
    const plat::DecodedImage* image = renderMan->getPreviewJpeg(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 24);
}

TEST_F(RenderThumbnailTest, NoThumbnailGivesNone) {
    const TmemStream bytes = jpeg(8, 8), junk{1, 2, 3, 4, 5};
    // In order: no blob at all, the thumbnail under a different header table, five bytes that are
    // no image, a good thumbnail in a file with another extension, and a file that does not exist.
    // Each differs from the working case in one respect.
    const std::string cases[] = {
        surface("bare.QVter", "surface-1-header", nullptr),
        surface("other.QVter", "surface-2-header", &bytes),
        surface("junk.QVter", "surface-1-header", &junk),
        surface("form.QVform", "surface-1-header", &bytes),
        path("missing.QVter"),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(renderMan->getPreview(file), nullptr);
        EXPECT_EQ(renderMan->getPreviewJpeg(file), nullptr);
    }
    // Opening a database with SQLite normally creates the file when it is absent, so asking for a
    // preview must not leave an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(path("missing.QVter")));
}

}  // namespace renderListTests
