// The Rubber sheet page through real events: the grid laid by the grid box, presses with the
// Edit tool that take or add nodes, drags that bend the drawing and lock the grid size until
// "Clear changes", the Delete key, the live start and "Save to live layer", and the saved
// drawing and control points read back.
#include "raster_tools/p_triDlg.h"

#include <gtest/gtest.h>

#include <map>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_slider.h"
#include "controls/i_tools.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/event_hooks.h"
#include "foundation/testing/report_recorder.h"
#include "raster_tools/p_bitmapPages.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// SetUp writes a drawing of one line to a file, loaded() opens it in the page, and the tests then
// send mouse and key events to the controls. Results are read from sheet: tf holds the nodes and
// the current one, ag the bent drawing, which is compared with the fixture's unchanged drawing.
class TriDlgTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        drawing.add(2, Txyvalues{{0, 0}, {350, 340}, {700, 700}});
        drawing.updateBounds();
        // A failed ASSERT in SetUp keeps gtest from running the test body, which would have no
        // file to load.
        ASSERT_TRUE(TwriteDra().write(drawing, dra));
    }
    TtriDlg& open(TgobArray* live = nullptr) {
        page = new TtriDlg();
        // Set before show(), because the page starts on the live layer by itself once events run;
        // the live tests call no load().
        page->livelayer = live;
        dialogue.reset(page->show());
        plat::Application::processEvents(50);
        return *page;
    }
    TtriDlg& loaded() {
        open();
        EXPECT_TRUE(page->load(dra));
        plat::Application::processEvents(50);
        return *page;
    }
    plat::Point pixel(const xyrec& p) const {
        std::int32_t x = 0, y = 0;
        page->preview->View()->screenXY(p.x, p.y, x, y);
        return {x, y};
    }
    void press(plat::Point at) {
        plat::sendMouseMove(*page->preview, at.x, at.y);
        plat::sendMouseButton(*page->preview, plat::MouseButton::Left, true, at.x, at.y);
    }
    void release(plat::Point at) {
        plat::sendMouseButton(*page->preview, plat::MouseButton::Left, false, at.x, at.y);
    }
    void dragBy(plat::Point from, int dx) {
        press(from);
        // Four moves with the left button held. Multiplying before dividing makes the last one
        // land exactly on from.x + dx: a dx of 20 gives 5, 10, 15 and 20.
        for (int step = 1; step <= 4; ++step)
            plat::sendMouseMove(*page->preview, from.x + dx * step / 4, from.y, plat::ShiftState{plat::ssLeft});
        release({from.x + dx, from.y});
    }
    void click(plat::Control& button) {
        const plat::Point c{button.width() / 2, button.height() / 2};
        plat::sendMouseButton(button, plat::MouseButton::Left, true, c.x, c.y);
        plat::sendMouseButton(button, plat::MouseButton::Left, false, c.x, c.y);
    }
    // The rows of the grid: node count by new y, bottom up.
    std::vector<int> rows() const {
        std::map<double, int> byY;
        // Nodes share a row only if their y values are exactly equal, and the map's ascending keys
        // give the order from the bottom.
        for (const xyrec& p : page->sheet.tf.tri.fxy) ++byY[p.y];
        std::vector<int> counts;
        for (const auto& [y, n] : byY) counts.push_back(n);
        return counts;
    }
    xyrec vertex(const TgobArray& g, int k) const { return g.getItem(0)->xy[0][static_cast<std::size_t>(k)]; }
    // The node nearest to the drawing's middle vertex.
    int middleNode() const {
        // Needs a laid grid: without nodes the result is 0, which is then no valid index. Of
        // equally near nodes the first is returned.
        const Txyvalues& nodes = page->sheet.tf.tri.fxy;
        int best = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (std::hypot(nodes[i].x - 350, nodes[i].y - 340) < std::hypot(nodes[best].x - 350, nodes[best].y - 340))
                best = static_cast<int>(i);
        return best;
    }

    TgobArray drawing;
    std::string dra = path("roads.dra");
    TtriDlg* page = nullptr;
    std::unique_ptr<TqvDialogue> dialogue;
};

TEST_F(TriDlgTest, BeforeADrawingOnlyTheChooseButtonWorksAndTheMouseDoesNothing) {
    TtriDlg& p = open();
    EXPECT_EQ(dialogue->caption(), "Rubber sheet");
    EXPECT_TRUE(p.chooseBut->enabled());
    for (plat::Control* c : std::initializer_list<plat::Control*>{p.BackBut, p.loadCtrlBut, p.saveCtrlBut, p.saveBut,
                                                                  p.clearCtrlBut})
        EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(p.gridBox->getEnabled());
    EXPECT_FALSE(p.tools->visible());
    press({100, 100});
    release({100, 100});
    EXPECT_TRUE(p.sheet.tf.tri.fxy.empty());
    // The recorder starts here, so the one report counted below is that of the missing file. The
    // failed load leaves the buttons disabled.
    TreportRecorder recorder;
    EXPECT_FALSE(p.load(path("none.dra")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_FALSE(p.BackBut->enabled());
}

TEST_F(TriDlgTest, TheGridBoxLaysRowsOfAlternateLength) {
    TtriDlg& p = loaded();
    EXPECT_TRUE(p.gridBox->getEnabled());
    EXPECT_EQ(p.gridBox->gettext(), "8");
    // Both grids tested have one row more than their size n, with n + 1 and n + 2 nodes in turn: 8
    // gives 5 x 9 + 4 x 10 = 85 nodes, and 2 gives rows of 3, 4 and 3.
    EXPECT_EQ(rows(), (std::vector<int>{9, 10, 9, 10, 9, 10, 9, 10, 9}));
    EXPECT_TRUE(p.tools->visible());
    EXPECT_EQ(p.tools->tool(), TtriDlg::toolPan);
    p.gridBox->settext("2");
    p.gridBox->onClick(p.gridBox);
    EXPECT_EQ(p.sheet.startGrid, 2);
    EXPECT_EQ(rows(), (std::vector<int>{3, 4, 3}));
}

TEST_F(TriDlgTest, APressOnANodeAddsNoneAndBesideOneAddsOneThatMovesNothing) {
    TtriDlg& p = loaded();
    click(*p.tools->button(2));
    ASSERT_EQ(p.tools->tool(), TtriDlg::toolEdit);
    const std::size_t nodes = p.sheet.tf.tri.fxy.size();
    const int node = middleNode();
    const plat::Point at = pixel(p.sheet.tf.tri.fxy[static_cast<std::size_t>(node)]);
    // Two pixels beside a node still counts as on it, so that node becomes the current one. The
    // later press, 4 across and 4 down, is about 5.7 pixels away and adds a node instead.
    press({at.x + 2, at.y});
    EXPECT_EQ(p.sheet.tf.tri.fxy.size(), nodes);
    EXPECT_EQ(p.sheet.tf.current, node);
    EXPECT_FALSE(p.clearCtrlBut->enabled()) << "taking a node changes nothing yet";
    release({at.x + 2, at.y});
    EXPECT_EQ(p.sheet.tf.tri.fxy.size(), nodes);
    click(*p.clearCtrlBut);

    const plat::Point beside{at.x + 4, at.y + 4};
    press(beside);
    release(beside);
    EXPECT_EQ(p.sheet.tf.tri.fxy.size(), nodes + 1);
    // The new node goes to the end of the list, so its index is the old count.
    EXPECT_EQ(p.sheet.tf.current, static_cast<int>(nodes));
    // Adding a node leaves the three vertices where they were; the drawing bends once a node is
    // dragged.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(vertex(p.sheet.ag, k).x, vertex(drawing, k).x, 1e-9);
        EXPECT_NEAR(vertex(p.sheet.ag, k).y, vertex(drawing, k).y, 1e-9);
    }
    EXPECT_FALSE(p.gridBox->getEnabled()) << "an added node is a change";
}

TEST_F(TriDlgTest, ADragBendsTheDrawingAndLocksTheGridUntilClearChanges) {
    TtriDlg& p = loaded();
    click(*p.tools->button(2));
    const int node = middleNode();
    const xyrec before = p.sheet.tf.tri.fxy[static_cast<std::size_t>(node)];
    dragBy(pixel(before), 20);
    const xyrec after = p.sheet.tf.tri.fxy[static_cast<std::size_t>(node)];
    // The node moves by the pointer's travel and does not jump to the pointer: pixel() rounds the
    // node to a whole pixel, and a jump would add that rounding, which can far exceed the 1e-6
    // allowed.
    EXPECT_NEAR(after.x - before.x, 20 * p.preview->View()->mp(), 1e-6);
    // The bend is local: vertex 1 shifts by more than 0.5 while vertex 0, at the far end of the
    // line, stays at 0.
    EXPECT_GT(vertex(p.sheet.ag, 1).x, 350.5) << "the vertex near the node follows it";
    EXPECT_NEAR(vertex(p.sheet.ag, 0).x, 0, 1e-9);
    EXPECT_FALSE(p.gridBox->getEnabled());
    EXPECT_TRUE(p.clearCtrlBut->enabled());

    click(*p.clearCtrlBut);
    EXPECT_TRUE(p.gridBox->getEnabled());
    EXPECT_FALSE(p.clearCtrlBut->enabled());
    EXPECT_NEAR(vertex(p.sheet.ag, 1).x, 350, 1e-9);
}

TEST_F(TriDlgTest, TheDeleteKeyTakesTheNodeUnderThePointer) {
    TtriDlg& p = loaded();
    click(*p.tools->button(2));
    const std::size_t nodes = p.sheet.tf.tri.fxy.size();
    const plat::Point at = pixel(p.sheet.tf.tri.fxy[0]);
    // The key acts on the node under the pointer, so a move without a press is enough to choose
    // it. Key code 46 is Delete.
    plat::sendMouseMove(*p.preview, at.x + 1, at.y);
    plat::sendKey(*p.preview, 46, true);
    plat::sendKey(*p.preview, 46, false);
    EXPECT_EQ(p.sheet.tf.tri.fxy.size(), nodes - 1);
    // fxy and axy run in parallel with one entry per node, so a deletion has to shorten both.
    EXPECT_EQ(p.sheet.tf.axy.size(), nodes - 1);
    EXPECT_TRUE(p.clearCtrlBut->enabled());
}

TEST_F(TriDlgTest, TheModifiedDrawingAndTheControlPointsAreSavedAndReadBack) {
    TtriDlg& p = loaded();
    click(*p.tools->button(2));
    dragBy(pixel(p.sheet.tf.tri.fxy[static_cast<std::size_t>(middleNode())]), 20);
    const xyrec bent = vertex(p.sheet.ag, 1);
    ASSERT_TRUE(p.saveModified(path("bent.dra")));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("bent.dra")));
    EXPECT_NEAR(vertex(back, 1).x, bent.x, 1e-6);

    ASSERT_TRUE(p.saveControlPoints(path("points.QVtri")));
    // Cleared between saving and loading, so the bend found afterwards must come from the control
    // points in the file.
    click(*p.clearCtrlBut);
    ASSERT_TRUE(p.loadControlPoints(path("points.QVtri")));
    EXPECT_NEAR(vertex(p.sheet.ag, 1).x, bent.x, 1e-3);
    EXPECT_NEAR(vertex(p.sheet.ag, 0).x, 0, 1e-9);
}

TEST_F(TriDlgTest, TheLiveStartWorksOnACopyThatOnlySaveToLiveLayerPutsBack) {
    TgobArray live;
    live.copy(drawing);
    int redraws = 0;
    TtriDlg& p = open(&live);
    p.onNeedRedrawlivelayer = [&redraws](TObject*) { ++redraws; };
    // The live start runs in an event after show(), so the name and the buttons are checked once
    // the events have been processed.
    plat::Application::processEvents(200);
    ASSERT_EQ(p.fname, "live");
    ASSERT_NE(p.saveLiveBut, nullptr);
    EXPECT_FALSE(p.chooseBut->visible());
    EXPECT_FALSE(p.saveBut->visible());
    EXPECT_TRUE(p.saveLiveBut->visible());
    EXPECT_TRUE(p.saveLiveBut->enabled());

    click(*p.tools->button(2));
    dragBy(pixel(p.sheet.tf.tri.fxy[static_cast<std::size_t>(middleNode())]), 20);
    const xyrec bent = vertex(p.sheet.ag, 1);
    // The page has bent its copy while live still has x 350. The click below writes the bent
    // vertex to live, asks once for a redraw and closes the dialogue.
    EXPECT_NEAR(vertex(live, 1).x, 350, 1e-9) << "the live layer waits for the save";
    click(*p.saveLiveBut);
    EXPECT_EQ(redraws, 1);
    ASSERT_EQ(live.getcount(), 1);
    EXPECT_NEAR(vertex(live, 1).x, bent.x, 1e-9);
    EXPECT_NEAR(vertex(live, 0).x, 0, 1e-9);
    plat::Application::processEvents(50);
    EXPECT_FALSE(dialogue->visible());
}

}  // namespace

namespace {

TEST_F(TriDlgTest, TheHandlerOpensTheRubberSheetAndFreesItWhenClosed) {
    TbitmapPages pages;
    pages.openRubberSheet(nullptr, {});
    ASSERT_EQ(pages.openDialogues().size(), 1u);
    // Not to be used once the events after close() have run, as the handler has let go of the
    // dialogue by then.
    TqvDialogue* d = pages.openDialogues()[0];
    EXPECT_EQ(d->caption(), "Rubber sheet");
    const plat::Rect area = os->workarea();
    EXPECT_EQ(d->boundsRect().width(), area.width() - os->gp(200));
    d->close();
    plat::Application::processEvents(100);
    EXPECT_TRUE(pages.openDialogues().empty());
}

}  // namespace

namespace {

TEST_F(TriDlgTest, ADragInTheCloseUpBoxMovesTheCurrentNodeAnEighthAsFar) {
    TtriDlg& p = loaded();
    click(*p.tools->button(2));
    // A node is current right after loading, without a press, and the close-up works on that one.
    const int node = p.sheet.tf.current;
    ASSERT_GE(node, 0);
    const xyrec before = p.sheet.tf.tri.fxy[static_cast<std::size_t>(node)];
    // A pixel in the close-up is an eighth of the map distance of one in the preview, so the 16
    // pixels dragged below move the node as far as 2 would there.
    const double mp = p.preview->View()->mp() / 8;
    const plat::Point at{p.minibox.left + 50, p.minibox.top + 50};
    // These events go to the page itself and not to the preview, because minibox is given in the
    // page's own pixels.
    plat::sendMouseMove(p, at.x, at.y);
    plat::sendMouseButton(p, plat::MouseButton::Left, true, at.x, at.y);
    plat::sendMouseMove(p, at.x + 16, at.y + 8, plat::ShiftState{plat::ssLeft});
    plat::sendMouseButton(p, plat::MouseButton::Left, false, at.x + 16, at.y + 8);
    const xyrec after = p.sheet.tf.tri.fxy[static_cast<std::size_t>(node)];
    EXPECT_NEAR(after.x - before.x, -16 * mp, 1e-9) << "the node moves against the pointer";
    // The pointer went down and the node goes up: map y grows upwards while pixel y grows
    // downwards, so plus 8 is again against the pointer.
    EXPECT_NEAR(after.y - before.y, 8 * mp, 1e-9);
    EXPECT_TRUE(p.clearCtrlBut->enabled());
    EXPECT_FALSE(p.gridBox->getEnabled());
}

}  // namespace

namespace {

TEST_F(TriDlgTest, ABackgroundOfAnotherTypeClearsThePreviousOne) {
    TtriDlg& p = loaded();
    EXPECT_FALSE(p.opacityBox->enabled());
    p.loadcontext(dra);
    EXPECT_TRUE(p.opacityBox->enabled());
    EXPECT_EQ(p.fcontext, dra);
    // A text file is no background, so the drawing shown before is dropped and the opacity control
    // is disabled until the image below is loaded.
    p.loadcontext(path("notes.txt"));
    EXPECT_FALSE(p.opacityBox->enabled());
    p.loadcontext(saved(colourImage(40, 20), "back.tif", 0, 0, 10));
    EXPECT_TRUE(p.opacityBox->enabled());
    // Values above 100 are cut to 100.
    p.setOpacity(140);
    EXPECT_EQ(p.opacity, 100);
}

TEST_F(TriDlgTest, TheTriangulationIsDrawnInDottedBlueWithARedRingRoundTheCurrentNode) {
    // One triangle with its right angle at (0, 0), its node 1 at (100, 0) being current. At 1 map
    // unit a pixel and centred on 50, it leaves about 10 pixels free on each side of the 120-pixel
    // canvas.
    TtriFix fix;
    for (const xyrec& p : {xyrec{0, 0}, xyrec{100, 0}, xyrec{0, 100}}) fix.add(p.x, p.y);
    fix.retriangulate();
    fix.current = 1;
    Tview view;
    view.box = {0, 0, 120, 120};
    view.centrex = view.centrey = 50;
    view.setmp(1);
    plat::Bitmap bm(120, 120);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    plat::Canvas c(bm);
    c.setBrushColour(0xFFFFFF);
    c.fillRect({0, 0, 120, 120});
    drawTriangulation(c, view, fix);
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.screenXY(0, 0, x0, y0);
    view.screenXY(100, 0, x1, y1);
    int blue = 0, white = 0;
    // Twenty pixels of the bottom edge are counted by colour, starting 10 from its left node. Red
    // is the lowest byte of a colour, so 0xFF0000 is blue and 0x0000FF is red.
    for (int x = x0 + 10; x < x0 + 30; ++x) {
        const int colour = c.pixel(x, y0) & 0xFFFFFF;
        blue += colour == 0xFF0000;
        white += colour == 0xFFFFFF;
    }
    EXPECT_GT(blue, 5) << "the bottom edge is blue";
    EXPECT_GT(white, 5) << "and dotted";
    EXPECT_EQ(c.pixel(x1 - 6, y1) & 0xFFFFFF, 0x0000FF) << "the ring's left side, 6 pixels off";
    // Three pixels left and three up is (97, 3) on the map, a point of the slanted edge, and lies
    // within the ring's 6 pixels; it must still be white.
    EXPECT_EQ(c.pixel(x1 - 3, y1 - 3) & 0xFFFFFF, 0xFFFFFF) << "clear inside";
}

}  // namespace

namespace {

TEST_F(TriDlgTest, AnEmptyLiveLayerIsToldAndTheDialogueCloses) {
    TgobArray live;
    // In place before open(), because the warning comes while events are processed, which open()
    // already does.
    TreportRecorder recorder;
    open(&live);
    plat::Application::processEvents(250);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::warning, "The live layer is empty"}));
    EXPECT_FALSE(dialogue->visible());
}

// The non-white pixels of the preview's image in a box of 11 x 11 round p.
int markedAround(TtriDlg& p, const plat::Point& at) {
    const plat::Bitmap* bm = p.preview->imagebm();
    // At most 121 pixels are counted; positions outside the image are skipped, so near its border
    // the count can be lower.
    int marked = 0;
    for (int y = at.y - 5; y <= at.y + 5; ++y)
        for (int x = at.x - 5; x <= at.x + 5; ++x)
            if (x >= 0 && y >= 0 && x < bm->width() && y < bm->height()) marked += (bm->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return marked;
}

TEST_F(TriDlgTest, AProjectBackgroundIsDrawnFaintlyUnderTheDrawing) {
    TgobArray field;
    // The polygon spans x 100 to 250 and y 450 to 650, with the probe point (175, 550) at its
    // centre. The drawing's line passes x 175 at y 170, far below, so marks round the point come
    // from the background.
    field.add(6, Txyvalues{{100, 450}, {100, 650}, {250, 650}, {250, 450}, {100, 450}});
    field.updateBounds();
    const std::string fields = path("fields.dra"), geo = path("back.geo");
    ASSERT_TRUE(TwriteDra().write(field, fields));
    // the layer's file beside the project
    const std::string text = "[version 4 project]\r\ntype=map\r\n\r\n[map 1]\r\nlayers=1\r\n\r\n[layer 1]\r\nname=fields\r\n"
                             "files=1\r\nfile 1=fields.dra\r\n";
    ASSERT_TRUE(saveFileAtomically(geo, text));
    TtriDlg& p = loaded();
    EXPECT_TRUE(p.BackBut->files.filter().test(17)) << "projects are offered";
    const xyrec inside{175, 550};
    p.preview->redraw();
    EXPECT_EQ(markedAround(p, pixel(inside)), 0) << "no background yet";

    p.loadcontext(geo);
    EXPECT_TRUE(p.opacityBox->enabled());
    // More than 100 of 121 pixels means that the polygon is filled and not just outlined. The test
    // asks for no redraw here, so loadcontext() has to bring the image up to date itself.
    EXPECT_GT(markedAround(p, pixel(inside)), 100) << "the project's polygon under the drawing";
    p.setOpacity(0);
    EXPECT_EQ(markedAround(p, pixel(inside)), 0) << "tinted away at no opacity";

    p.loadcontext(path("gone.geo"));
    EXPECT_FALSE(p.opacityBox->enabled()) << "a project that cannot be read shows none";
}

TEST_F(TriDlgTest, EcwAndMrSidBackgroundsAreOfferedOnlyWithTheirAddOns) {
    // The add-ons are absent here: neither type is offered and such a file shows nothing.
    TtriDlg& p = loaded();
    // A precondition of the test: the checks below hold for an installation without either add-on.
    ASSERT_FALSE(sharedBitman().fIsECW);
    ASSERT_FALSE(sharedBitman().fIsSid);
    for (const char* name : {"back.ecw", "back.sid"}) {
        EXPECT_FALSE(p.BackBut->files.filter().test(static_cast<std::size_t>(os->getFileType(name)))) << name;
        // The file is really written, so a missing file is not what leaves the opacity control
        // disabled.
        ASSERT_TRUE(saveFileAtomically(path(name), "not an image"));
        p.loadcontext(path(name));
        EXPECT_FALSE(p.opacityBox->enabled()) << name;
    }
    for (const int type : {1, 3, 4, 5}) EXPECT_TRUE(p.BackBut->files.filter().test(type)) << type;
}

}  // namespace
