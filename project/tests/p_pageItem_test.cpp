// The page-item tree: new items, ids as the page-layout files store them, stacking,
// reparenting (kept in place on the page, never under itself), positions, the type data
// each item owns, borders, and north arrows turned with the map.
#include "project/p_pageItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_North.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "furniture/i_locdata.h"
#include "furniture/i_rtfdata.h"
#include "furniture/i_scalebar.h"
#include "map_fixture.h"
#include "raster/i_BitTile_lite.h"
#include "platform/canvas.h"

namespace {

// Builds small trees of TpageItem under a page of 297 by 210 mm and checks their structure,
// geometry and drawing. Items are made through their parent's add, which returns an index, and are
// then restacked, reparented or deleted, with the parent's list read back. Positions are in mm
// relative to the parent, while screenBox and paperBox are in pixels. The drawing tests set
// screenBox and fppmm by hand, draw on a bitmap and search it for exact colours.
constexpr int kPageWhite = 0xFFFFFF, kBorderRed = 0x0000FF;

class PageItemTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The folders are set without loading a project, as items that keep file names copy them
        // into their type data when their type is set.
        ownProject->fdir = "/maps/project/";
        ownProject->fparentdir = "/maps/";
        root = std::make_unique<TpageItem>(ownProject.get());
        root->setType(TpageItem::page);
        root->widthmm = 297;
        root->heightmm = 210;
    }
    void TearDown() override {
        // The root was built on a plain pointer to the fixture's project, so it goes first, while
        // that project still exists.
        root.reset();
        MapTest::TearDown();
    }
    TpageItem& child(TpageItem& parent, int index) { return *parent.getItem(index); }
    // The items of the list, in order.
    static std::vector<TpageItem*> order(const TpageItem& parent) {
        std::vector<TpageItem*> items;
        for (int i = 0; i < parent.getcount(); ++i) items.push_back(parent.getItem(i));
        return items;
    }

    std::unique_ptr<TpageItem> root;
};

TEST_F(PageItemTest, NewItems) {
    // With no arguments, add gives an item the default measures and no type data; that comes with
    // a type.
    TpageItem& item = child(*root, root->add());
    EXPECT_EQ(item.parent, root.get());
    EXPECT_EQ(item.project(), ownProject.get());
    EXPECT_EQ(item.leftmm, 0);
    EXPECT_EQ(item.topmm, 0);
    EXPECT_EQ(item.widthmm, 100);
    EXPECT_EQ(item.heightmm, 100);
    EXPECT_EQ(item.colour, "white");
    EXPECT_EQ(item.bordercolour, "black");
    EXPECT_EQ(item.borderwidthmm, 0);
    EXPECT_EQ(item.tint, 0);
    EXPECT_EQ(item.fppmm, os->getppmm());
    EXPECT_FALSE(item.north || item.collarData || item.scaleBar || item.TextData || item.imageData ||
                 item.rtfdata || item.legData || item.locData);

    const int index = root->add(TpageItem::scaleBarBox, 10, 20, 80, 15);
    TpageItem& bar = child(*root, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(bar.fType, TpageItem::scaleBarBox);
    EXPECT_TRUE(bar.scaleBar);
    EXPECT_EQ((std::vector<double>{bar.leftmm, bar.topmm, bar.widthmm, bar.heightmm}),
              (std::vector<double>{10, 20, 80, 15}));
}

TEST_F(PageItemTest, EachTypeOwnsItsData) {
    // The references stay in use while more siblings are added, so the tree must keep its items at
    // fixed addresses.
    const auto made = [&](int type) -> TpageItem& { return child(*root, root->add(type, 0, 0, 50, 50)); };
    TpageItem& mapBox = made(TpageItem::mapBox);
    EXPECT_TRUE(mapBox.collarData);
    EXPECT_EQ(mapBox.map, map.get());
    EXPECT_FALSE(mapBox.bmTransparent);
    EXPECT_EQ(mapBox.bm.pixelFormat(), plat::PixelFormat::pf24bit);
    TpageItem& north = made(TpageItem::northArrow);
    ASSERT_TRUE(north.north);
    EXPECT_EQ(north.north->rootDir, "/maps/project/");
    EXPECT_EQ(north.north->parentDir, "/maps/");
    EXPECT_TRUE(north.bmTransparent);
    TpageItem& rich = made(TpageItem::rtf);
    ASSERT_TRUE(rich.rtfdata);
    EXPECT_EQ(rich.rtfdata->itemtype, 4);
    EXPECT_TRUE(rich.rtfdata->onTokens);
    EXPECT_TRUE(made(TpageItem::text).TextData->onTokens);
    // Three types share one kind of data, and itemtype tells them apart.
    for (int type : {TpageItem::emf, TpageItem::image, TpageItem::word}) {
        TpageItem& picture = made(type);
        ASSERT_TRUE(picture.imageData);
        EXPECT_EQ(picture.imageData->itemtype, type);
    }
    EXPECT_TRUE(made(TpageItem::legend).legData);
    TpageItem& location = made(TpageItem::location);
    ASSERT_TRUE(location.locData);
    EXPECT_EQ(location.locData->rootDir, "/maps/project/");
    // A type number with no data of its own is accepted and leaves every data pointer empty.
    for (int type : {TpageItem::blank, 12, 13, 99}) {
        TpageItem& other = made(type);
        EXPECT_FALSE(other.north || other.collarData || other.scaleBar || other.TextData || other.imageData ||
                     other.rtfdata || other.legData || other.locData)
            << type;
    }
    // A new type frees the data of the old one.
    north.setType(TpageItem::scaleBarBox);
    EXPECT_FALSE(north.north);
    EXPECT_TRUE(north.scaleBar);
}

TEST_F(PageItemTest, IdsAsThePageLayoutFilesStoreThem) {
    EXPECT_EQ(root->getid(), -1);
    for (int i = 0; i < 3; ++i) root->add();
    TpageItem& third = child(*root, 2);
    EXPECT_EQ(third.getid(), 2);
    TpageItem& first = child(third, third.add());
    // The ids fit the item's index less 100 for the second level, less 100^2 more for the third,
    // and so on. The parent's index 2 leaves no trace in -100, and the second child below gets 1 -
    // 100 - 10000 = -10099.
    EXPECT_EQ(first.getid(), -100);
    first.add();
    EXPECT_EQ(child(first, first.add()).getid(), -10099);
    EXPECT_EQ(child(*root, 0).getid(), 0);
    // Far down the ids wrap as 32-bit numbers do.
    TpageItem* deep = &child(*root, 0);
    // The sum outgrows 32 bits at the fifth of these levels, where 100^5 alone is ten thousand
    // million, so twelve levels wrap well past the limit.
    for (int level = 0; level < 12; ++level) deep = &child(*deep, deep->add());
    EXPECT_EQ(deep->getid(), -212172468);  // -(100 + 100^2 + ... + 100^12) modulo 2^32
}

TEST_F(PageItemTest, Restacking) {
    for (int i = 0; i < 3; ++i) root->add();
    // The pointers are kept to compare identity: restacking changes the order of the list, not the
    // items.
    const std::vector<TpageItem*> start = order(*root);
    TpageItem *a = start[0], *b = start[1], *c = start[2];
    // The end of the list is the front. A move that would change nothing returns false, so callers
    // can tell whether the order changed.
    EXPECT_FALSE(c->BringToFront());
    EXPECT_FALSE(a->sendToBack());
    EXPECT_FALSE(c->moveUp());
    EXPECT_FALSE(a->moveDown());
    EXPECT_FALSE(root->moveUp());  // the root has no siblings
    EXPECT_EQ(order(*root), start);
    EXPECT_TRUE(a->moveUp());
    EXPECT_EQ(order(*root), (std::vector<TpageItem*>{b, a, c}));
    EXPECT_TRUE(a->moveDown());
    EXPECT_EQ(order(*root), start);
    EXPECT_TRUE(a->BringToFront());
    EXPECT_EQ(order(*root), (std::vector<TpageItem*>{b, c, a}));
    EXPECT_TRUE(a->sendToBack());
    EXPECT_EQ(order(*root), start);

    // The new item goes in at index 0, the same end sendToBack uses, and moves the others up by
    // one, so a is now at 1.
    EXPECT_EQ(root->addOnTop(TpageItem::blank, 5, 5, 10, 10), 0);
    EXPECT_EQ(root->getcount(), 4);
    EXPECT_EQ(root->getItem(0)->fType, TpageItem::blank);
    EXPECT_EQ(root->getIndex(a), 1);
    EXPECT_EQ(root->getIndex(root.get()), -1);

    // Delete takes the pointer by reference and sets it to null. This is a copy, so b keeps the
    // old address and must not be used from here on.
    TpageItem* gone = b;
    root->Delete(gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(root->getcount(), 3);
    // The list was blank, a, b, c; taking out b moves c from 3 to 2.
    EXPECT_EQ(root->getIndex(c), 2);
    TpageItem* stranger = root.get();
    root->Delete(stranger);  // not a child: nothing happens
    EXPECT_EQ(stranger, root.get());
    EXPECT_EQ(root->getcount(), 3);
}

TEST_F(PageItemTest, ReparentKeepsThePlaceOnThePage) {
    TpageItem& frame = child(*root, root->add(TpageItem::blank, 15, 20, 100, 100));
    TpageItem& p = child(frame, frame.add(TpageItem::blank, 5, 10, 60, 60));  // at 20, 30
    TpageItem& item = child(*root, root->add(TpageItem::blank, 50, 60, 10, 10));
    EXPECT_EQ(p.actualLeft(), 20);
    EXPECT_EQ(p.actualTop(), 30);
    ASSERT_TRUE(item.reparent(&p, true));
    EXPECT_EQ(item.parent, &p);
    // The item stood at 50, 60 on the page and its new parent stands at 20, 30, so the relative
    // position becomes 30, 30 and the item does not appear to move.
    EXPECT_EQ(item.leftmm, 30);
    EXPECT_EQ(item.topmm, 30);
    EXPECT_EQ(p.getIndex(&item), 0);
    EXPECT_EQ(root->getcount(), 1);
    // Without updating the location the measures stay as they are.
    ASSERT_TRUE(item.reparent(root.get(), false));
    // The item now stands at 30 on the page instead of 50, since the same number is read against
    // another parent. It joins the end of the root's list, after frame.
    EXPECT_EQ(item.leftmm, 30);
    EXPECT_EQ(root->getIndex(&item), 1);
}

TEST_F(PageItemTest, NoItemMovesUnderItselfOrItsDescendants) {
    TpageItem& a = child(*root, root->add());
    TpageItem& b = child(a, a.add());
    TpageItem& c = child(b, b.add());
    // Taking a out of the root's list and putting it below itself would cut the branch off in a
    // loop. The check has to look through all the levels, as c is two below a, and a refusal must
    // leave both parents and lists as they were.
    EXPECT_FALSE(a.reparent(&a, true));
    EXPECT_FALSE(a.reparent(&b, true));
    EXPECT_FALSE(a.reparent(&c, false));
    EXPECT_FALSE(a.reparent(nullptr, false));
    EXPECT_FALSE(root->reparent(&c, false));  // the root is in no list
    EXPECT_EQ(a.parent, root.get());
    EXPECT_EQ(c.parent, &b);
    EXPECT_EQ(root->getcount(), 1);
    EXPECT_TRUE(c.reparent(&a, false));  // up the tree is fine
    EXPECT_EQ(a.getcount(), 2);
}

TEST_F(PageItemTest, AutomaticReparentFindsTheDeepestHolder) {
    // Reparenting without a target compares screen boxes, which nothing has laid out here, so they
    // are filled in at 4 pixels per mm from the position on the page.
    const auto screen = [](TpageItem& item) {
        item.screenBox = {int(item.actualLeft() * 4), int(item.actualTop() * 4),
                          int((item.actualLeft() + item.widthmm) * 4), int((item.actualTop() + item.heightmm) * 4)};
    };
    TpageItem& big = child(*root, root->add(TpageItem::blank, 10, 10, 200, 150));
    TpageItem& inner = child(big, big.add(TpageItem::blank, 10, 10, 100, 100));  // 20, 20 on the page
    TpageItem& overlapping = child(big, big.add(TpageItem::blank, 15, 15, 100, 100));
    TpageItem& item = child(*root, root->add(TpageItem::blank, 40, 40, 20, 20));
    for (TpageItem* i : {root.get(), &big, &inner, &overlapping, &item}) screen(*i);
    root->screenBox = {0, 0, 1188, 840};
    // The item covers 40 to 60 mm both ways. The inner box covers 20 to 120 and the overlapping
    // one 25 to 125, so big and both its children hold it; the deeper level wins over big.
    ASSERT_TRUE(item.reparent());
    EXPECT_EQ(item.parent, &overlapping);  // the later of two overlapping siblings
    EXPECT_EQ(item.actualLeft(), 40);
    // 40 on the page less the new parent's 25.
    EXPECT_EQ(item.leftmm, 15);
    EXPECT_FALSE(item.reparent());  // already there

    // A holder whose screen box ends before the item's does not take it.
    TpageItem& holder = child(*root, root->add(TpageItem::blank, 220, 20, 60, 100));
    TpageItem& small = child(*root, root->add(TpageItem::blank, 230, 30, 40, 20));
    screen(holder);
    screen(small);
    // The item's right edge is at 270 * 4 = 1080, so this holder ends at 1079, one pixel short.
    // With equal edges, below, it does take the item.
    holder.screenBox.right = small.screenBox.right - 1;
    EXPECT_FALSE(small.reparent());
    EXPECT_EQ(small.parent, root.get());
    holder.screenBox.right = small.screenBox.right;
    EXPECT_TRUE(small.reparent());
    EXPECT_EQ(small.parent, &holder);
}

TEST_F(PageItemTest, CentredItemsAreCentredWhenAsked) {
    TpageItem& item = child(*root, root->add(TpageItem::blank, 3, 4, 97, 10));
    item.centredH = true;
    // (297 - 97) / 2 = 100. Asking for the position also stores it in leftmm, so the order of
    // these two checks matters. The top stays at 4 until centredV is set, then becomes (210 - 10)
    // / 2 = 100.
    EXPECT_EQ(item.actualLeft(), 100);
    EXPECT_EQ(item.leftmm, 100);
    EXPECT_EQ(item.actualTop(), 4);
    item.centredV = true;
    EXPECT_EQ(item.actualTop(), 100);
    EXPECT_EQ(item.topmm, 100);

    item.fppmm = 4;
    item.refreshView();
    // At 4 pixels per mm the sides at 100 and 197 mm become 400 and 788, and the bottom at 110 mm
    // becomes 440.
    EXPECT_EQ(item.paperBox, (plat::Rect{400, 400, 788, 440}));
    TpageItem& mapBox = child(*root, root->add(TpageItem::mapBox, 10, 10, 100.25, 50));
    mapBox.fppmm = 2;
    mapBox.refreshView();
    EXPECT_EQ(mapBox.paperBox, (plat::Rect{20, 20, 220, 120}));  // 221 to the even 220
    // Refreshing a map box also hands its rectangle to the map's view, so the two must stay equal.
    EXPECT_EQ(map->view->box, mapBox.paperBox);
}

TEST_F(PageItemTest, FileNames) {
    TpageItem& north = child(*root, root->add(TpageItem::northArrow, 0, 0, 20, 20));
    north.north->filename = "/maps/arrow.bmp";
    EXPECT_EQ(north.filename(), "/maps/arrow.bmp");
    TpageItem& location = child(*root, root->add(TpageItem::location, 0, 0, 20, 20));
    location.locData->files.push_back({"/maps/a.tif", nullptr});
    location.locData->files.push_back({"/maps/b.tif", nullptr});
    // Several files are joined with a bar into one text; an item with no file gives an empty one.
    EXPECT_EQ(location.filename(), "/maps/a.tif|/maps/b.tif");
    EXPECT_EQ(child(*root, root->add(TpageItem::blank, 0, 0, 20, 20)).filename(), "");
    EXPECT_EQ(child(*root, root->add(TpageItem::image, 0, 0, 20, 20)).filename(), "");
}

TEST_F(PageItemTest, RichTextTokensExpandThroughTheProject) {
    ownProject->metadata.add("client=Harbour Board");
    const TRtfRender::TokenHandler expand = projectTokens(ownProject.get());
    TRtfRender renderer;
    std::vector<std::string> lines = {"{\\rtf1 For <client>", "\\par plain}"};
    // The handler replaces the lines in place. A line without a token is kept as it is as long as
    // another line has changed.
    expand(renderer, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"{\\rtf1 For Harbour Board", "\\par plain}"}));
    lines = {"{\\rtf1 <nothing here>}"};
    expand(renderer, lines);
    EXPECT_TRUE(lines.empty());  // the renderer keeps its own bytes
    // Without a project there is nothing to look tokens up in, so the handler itself is empty and
    // must be tested before it is called.
    EXPECT_FALSE(projectTokens(nullptr));

    // The map's collar expands its border texts the same way.
    ASSERT_TRUE(map->collar);
    EXPECT_EQ(map->collar->LL, map->LL.get());
    map->collar->pendingstring = "<client> 2026";
    // The collar passes its text through pendingstring: it is set before the event and read back
    // from the same field afterwards.
    map->collar->onToken(map->collar.get());
    EXPECT_EQ(map->collar->pendingstring, "Harbour Board 2026");
}

class PageDrawTest : public PageItemTest {
protected:
    void SetUp() override {
        PageItemTest::SetUp();
        page.setSize(300, 300);
        page.setPixelFormat(plat::PixelFormat::pf32bit);
    }
    // The page is wiped first, so each drawing stands alone, and the canvas is gone before pixels
    // are read.
    void draw(TpageItem& item) {
        page.fill(kPageWhite);
        plat::Canvas canvas(page);
        item.Draw(canvas);
    }
    // Only exact matches count, so a blended edge pixel is not found.
    std::vector<plat::Point> pixelsOf(int colour) const {
        std::vector<plat::Point> found;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) == colour) found.push_back({x, y});
        return found;
    }
    plat::Bitmap page;
};

TEST_F(PageDrawTest, BordersInsideTheBox) {
    TpageItem& item = child(*root, root->add(TpageItem::blank, 0, 0, 50, 30));
    item.screenBox = {10, 20, 110, 80};
    item.fppmm = 3.78;
    item.bordercolour = "red";
    draw(item);
    EXPECT_TRUE(pixelsOf(kBorderRed).empty());  // no border
    item.borderwidthmm = 0.1;  // 0.378 pixels: one pixel, inset by none
    draw(item);
    const std::vector<plat::Point> red = pixelsOf(kBorderRed);
    // The box is 100 wide and 60 high. Two full rows of 100 and two columns of 58, without the
    // corners already counted, make 316. The right and bottom of the box are exclusive, so the
    // last column is 109 and the last row 79.
    EXPECT_EQ(red.size(), 2u * 100 + 2u * 58);
    for (const plat::Point& p : red)
        EXPECT_TRUE(p.x == 10 || p.x == 109 || p.y == 20 || p.y == 79) << p.x << "," << p.y;
    // 1 mm at 3.78 pixels per mm rounds to 4, so on the left the red columns are 10 to 13; on the
    // right red begins at 105.
    item.borderwidthmm = 1;  // 4 pixels, inset by 2: the pen's band runs from the box's edge in
    draw(item);
    EXPECT_EQ(page.pixel(10, 50), kBorderRed);
    EXPECT_EQ(page.pixel(13, 50), kBorderRed);
    EXPECT_EQ(page.pixel(14, 50), kPageWhite);
    EXPECT_EQ(page.pixel(9, 50), kPageWhite);
    EXPECT_EQ(page.pixel(105, 50), kBorderRed);
    EXPECT_EQ(page.pixel(104, 50), kPageWhite);
    EXPECT_EQ(page.pixel(110, 50), kPageWhite);
}

TEST_F(PageDrawTest, ALocationMapWithoutAMapDrawsNoBorder) {
    // With no project, the location item has no map to find.
    auto alone = std::make_unique<TpageItem>(nullptr);
    alone->setType(TpageItem::page);
    TpageItem& location = *alone->getItem(alone->add(TpageItem::location, 0, 0, 50, 50));
    location.screenBox = {10, 10, 200, 200};
    location.borderwidthmm = 1;
    location.bordercolour = "red";
    draw(location);
    EXPECT_TRUE(pixelsOf(kBorderRed).empty());
    // The blank item has the same box, pen and missing project but does get a border, which shows
    // that the missing map is what stops the location's.
    TpageItem& blank = *alone->getItem(alone->add(TpageItem::blank, 0, 0, 50, 50));
    blank.screenBox = location.screenBox;
    blank.borderwidthmm = 1;
    blank.bordercolour = "red";
    draw(blank);
    EXPECT_FALSE(pixelsOf(kBorderRed).empty());
}

TEST_F(PageDrawTest, NorthArrowTurnsWithTheMap) {
    TpageItem& item = child(*root, root->add(TpageItem::northArrow, 0, 0, 50, 50));
    item.screenBox = {50, 50, 250, 250};
    item.leftM = item.topM = item.rightM = item.bottomM = 5;  // the inner box is still centred on 150, 150
    item.fppmm = 4;
    item.north->northType = 4;  // the letter N over a thin arrow
    draw(item);
    const std::vector<plat::Point> upright = pixelsOf(0);
    // A minimum of ink keeps the shares below from being judged on an empty or nearly empty
    // drawing.
    ASSERT_GT(upright.size(), 300u);
    map->view->rotation = 30;
    draw(item);
    const std::vector<plat::Point> turned = pixelsOf(0);
    ASSERT_GT(turned.size(), 300u);
    // The upright ink turned 30 degrees clockwise about the box's centre lands on the turned ink.
    const auto inkNear = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (page.pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy) == 0) return true;
        return false;
    };
    const double angle = 30 * std::numbers::pi / 180;
    int onTurned = 0, onUpright = 0;
    for (const plat::Point& p : upright) {
        const double dx = p.x - 150, dy = p.y - 150;
        // As y grows downwards, this turns clockwise: a point 100 above the centre goes to dx 50,
        // dy -86.6, up and to the right.
        onTurned += inkNear(150 + dx * std::cos(angle) - dy * std::sin(angle),
                            150 + dx * std::sin(angle) + dy * std::cos(angle));
        onUpright += inkNear(p.x, p.y);
    }
    EXPECT_GT(onTurned, 0.95 * upright.size());
    // An arrow that ignored the rotation would match all its old pixels. Some overlap remains near
    // the centre, so the limit is not zero.
    EXPECT_LT(onUpright, 0.6 * upright.size());
}

TEST_F(PageDrawTest, ScreenRedrawDrawsIntoTheItemsBitmap) {
    TpageItem& item = child(*root, root->add(TpageItem::blank, 0, 0, 50, 30));
    item.screenBox = {-20, 10, 80, 70};  // partly off the canvas
    item.visibleBox = {0, 10, 80, 70};
    // The bitmap has the size of the visible part, and its 0, 0 is that part's corner. The item's
    // right edge at 80 thus ends in column 79, and its top at 10 falls in row 0.
    item.bm.setSize(80, 60);
    item.borderwidthmm = 0.25;
    item.bordercolour = "red";
    item.fppmm = 4;
    plat::Canvas screen(page);  // not drawn on
    item.ScreenRedraw(screen);  // off screen: nothing
    item.bm.fill(kPageWhite);
    EXPECT_EQ(item.bm.pixel(40, 30), kPageWhite);
    // Once the item is on screen, a redraw replaces the white with the see-through colour and
    // draws the border, 0.25 * 4 = 1 pixel wide, over that.
    item.onScreen = true;
    item.ScreenRedraw(screen);
    EXPECT_EQ(item.bm.pixel(40, 30), TpageItem::seeThrough);
    EXPECT_EQ(item.bm.pixel(0, 30), TpageItem::seeThrough);  // the left edge lies off the bitmap
    EXPECT_EQ(item.bm.pixel(79, 30), kBorderRed);
    EXPECT_EQ(item.bm.pixel(40, 0), kBorderRed);
}

}  // namespace
