// The symbol element page's rules: groups shown by kind, the order buttons, renames,
// colours, and image files fitted, shared within a set and refused when unreadable.
#include "style_ui/p_symbPageState.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "style_ui/p_symbolEditState.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Both symbols start with count=0, so each test draws its own elements. The second record is there
// so that a rename can collide with a name already in the set.
const char* kTwoSymbols =
    "[styles]\n40001.type=symbol\n40001.name=Mark\n40001.count=0\n"
    "40002.type=symbol\n40002.name=Cross\n40002.count=0\n";

// The page works through the editor state it is built on: tests draw and select with ed, call
// page, then check ed, the set and its first record.
class SymbPageTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kTwoSymbols);
        ed.setSsr(set.get());
        ed.setSr(set->getrec(0));
        // Takes the place of real image decoding. It counts its calls, refuses any name containing
        // "broken", and otherwise adds an entry without picture data to the set.
        page.storeImage = [this](Tstylesetrec& ssr, const std::string& name) {
            ++reads;
            if (name.find("broken") != std::string::npos) return false;
            ssr.fBitmaps.push_back({name, {}, nullptr});
            return true;
        };
    }
    // n rectangles of widths 100, 90, 80 …
    void rectangles(int n) {
        // Pass i starts 10 pixels further right and ends 10 pixels further left: 200 pixels give
        // width 100, 180 give 90. The widths differ so that an element can be recognised after a
        // reorder.
        ed.setTool(5);
        for (int i = 0; i < n; ++i) {
            ed.mouseDown(100 + 10 * i, 100, true);
            ed.mouseMove(300 - 10 * i, 200);
            ed.mouseUp(300 - 10 * i, 200);
        }
    }
    std::unique_ptr<Tstylesetrec> set;
    TsymbolEditState ed;
    // Declared after ed because its initialiser binds to ed, and members are initialised in
    // declaration order.
    TsymbPageState page{ed};
    int reads = 0;
};

TEST(SymbGroups, EachKindShowsItsControls) {
    using E = Telement;
    using G = TsymbGroup;
    struct Case {
        int kind;
        bool line, fill, symbol, text, image;
    };
    // Kind -1 means no element is selected, and then every group is hidden, the order buttons
    // included.
    for (const Case c : {Case{-1, false, false, false, false, false}, Case{E::kLine, true, false, false, false, false},
                         Case{E::kPolygon, true, true, false, false, false}, Case{E::kText, false, false, false, true, false},
                         Case{E::kCircle, true, true, false, false, false}, Case{E::kRectangle, true, true, false, false, false},
                         Case{E::kEllipse, true, true, false, false, false}, Case{E::kSymbol, false, false, true, false, false},
                         Case{E::kImage, false, false, false, false, true}}) {
        EXPECT_EQ(symbGroupShown(G::order, c.kind), c.kind >= 0) << c.kind;
        EXPECT_EQ(symbGroupShown(G::line, c.kind), c.line) << c.kind;
        EXPECT_EQ(symbGroupShown(G::fill, c.kind), c.fill) << c.kind;
        EXPECT_EQ(symbGroupShown(G::symbol, c.kind), c.symbol) << c.kind;
        EXPECT_EQ(symbGroupShown(G::text, c.kind), c.text) << c.kind;
        EXPECT_EQ(symbGroupShown(G::image, c.kind), c.image) << c.kind;
    }
    EXPECT_EQ(symbKindCaption(E::kEllipse), "Ellipse element");
}

TEST(SymbImageSize, LargePicturesFitWithinSixHundred) {
    struct Case {
        int w, h, fw, fh;
    };
    // The longer side is brought down to 600 and the other scaled with it: 1200x300 is halved to
    // 600x150. 500x400 already fits and is not enlarged. For 601x3 the height comes to about 2.995
    // and must round to 3, not drop to 2.
    for (const Case c : {Case{1200, 300, 600, 150}, Case{300, 1200, 150, 600}, Case{500, 400, 500, 400},
                         Case{700, 700, 600, 600}, Case{601, 3, 600, 3}}) {
        int fw = 0, fh = 0;
        fitImageSize(c.w, c.h, fw, fh);
        EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
}

TEST_F(SymbPageTest, TheOrderButtonsFollowThePlace) {
    // A single element is both first and last, so it can move neither way.
    rectangles(1);
    EXPECT_FALSE(page.canBringForward());
    EXPECT_FALSE(page.canSendBack());
    // Adds two more to the one already drawn, so element 1 is the middle of three and has a
    // neighbour on each side.
    rectangles(2);
    ed.setele(&ed.sy.element(1));
    EXPECT_TRUE(page.canBringForward());
    EXPECT_TRUE(page.canSendBack());
}

TEST_F(SymbPageTest, BringToFrontPutsTheFirstLastAndTheOthersKeepTheirOrder) {
    rectangles(4);
    ed.setele(&ed.sy.element(0));
    page.bringToFront();
    // Moving the first of 100, 90, 80, 70 to the end shifts the others down one place.
    const double widths[] = {90, 80, 70, 100};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ed.sy.element(i).width, widths[i]) << i;
    // The selection follows the moved element to its new index, so the next two calls act on the
    // same rectangle.
    EXPECT_EQ(ed.fele, &ed.sy.element(3));
    // Moves one step only, from index 3 to 2, while sendToBack goes straight to index 0.
    page.sendBack();
    EXPECT_DOUBLE_EQ(ed.sy.element(2).width, 100);
    page.sendToBack();
    EXPECT_DOUBLE_EQ(ed.sy.element(0).width, 100);
    // The record holds the order.
    EXPECT_EQ(Tos::ReadS(&set->getrec(0)->a, "element.0.width", ""), "100");
}

TEST_F(SymbPageTest, ARenameOntoAnotherSymbolsNameChangesNothing) {
    int fired = 0;
    page.onNameChange = [&] { ++fired; };
    // Another record's name and the symbol's own present name both return false, and neither may
    // fire onNameChange.
    EXPECT_FALSE(page.rename("Cross"));
    EXPECT_FALSE(page.rename("Mark"));
    EXPECT_EQ(nameAt(*set, 0), "Mark");
    EXPECT_EQ(nameAt(*set, 1), "Cross");
    EXPECT_EQ(fired, 0);
    // The surrounding spaces are trimmed before the name is stored, and it must reach both the
    // set's record and the open symbol.
    EXPECT_TRUE(page.rename(" Dot "));
    EXPECT_EQ(nameAt(*set, 0), "Dot");
    EXPECT_EQ(ed.sy.fname, "Dot");
    EXPECT_EQ(fired, 1);
}

TEST_F(SymbPageTest, NoLineColourFollowsTheDrawingColour) {
    rectangles(1);
    // The second argument is the colour choice, which ends up resolved in linecolour. The third
    // arrives in linet.
    page.setColour(TsymbColour::line, 3, 50);
    EXPECT_NE(ed.fele->linecolour, -1);
    EXPECT_EQ(ed.fele->linet, 50);
    page.setColour(TsymbColour::line, -1, 100);
    EXPECT_EQ(ed.fele->linec, -1);
    EXPECT_EQ(ed.fele->linecolour, -1);
    EXPECT_EQ(Tos::ReadS(&set->getrec(0)->a, "element.0.line colour", "<none>"), "<none>");
}

TEST_F(SymbPageTest, AnImageFileIsReadOncePerSet) {
    ed.setTool(33);
    for (int i = 0; i < 2; ++i) {
        // Each pass draws a new image element, which becomes the selected one that chooseImage
        // fills. The second finds the same path already in the set, so storeImage runs once.
        ed.mouseDown(100, 100, true);
        ed.mouseMove(300, 200);
        ed.mouseUp(300, 200);
        ASSERT_TRUE(page.chooseImage(file("logo.png")));
        EXPECT_EQ(ed.fele->bitmapfile, file("logo.png"));
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(set->fBitmaps.size(), 1u);
    EXPECT_TRUE(set->bitmapschanged);
}

TEST_F(SymbPageTest, AnUnreadableImageIsReportedAndNotStored) {
    ed.setTool(33);
    ed.mouseDown(100, 100, true);
    ed.mouseUp(300, 200);
    // Created before the failing calls so that it can collect their reports.
    TreportRecorder rec;
    EXPECT_FALSE(page.chooseImage(file("broken.bmp")));
    EXPECT_TRUE(set->fBitmaps.empty());
    EXPECT_TRUE(ed.fele->bitmapfile.empty());
    ASSERT_EQ(rec.reports.size(), 1u);
    // This file was never written to disk, so the choice fails and adds a second report.
    EXPECT_FALSE(page.chooseImage(file("missing.emf")));
    EXPECT_EQ(rec.reports.size(), 2u);
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // chooseImage reads them.
        std::ofstream(file("logo.emf"), std::ios::binary) << "EMF bytes";
    }
    EXPECT_TRUE(page.chooseImage(file("logo.emf")));
    // The file's content is kept in the element itself: "EMF bytes" is nine bytes long.
    EXPECT_EQ(ed.fele->meta.size(), 9u);
}

}  // namespace
