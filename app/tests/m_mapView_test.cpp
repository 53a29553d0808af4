// The map view driven through real input events, offscreen, read back from its top bitmap:
// the 99-pixel rule, the pan strip, the zoom box, the pale tint, redraw failures, the wheel,
// pan and zoom releases, the shape tools, keys in a panel's edit and the timers' ends.
#include "app/tests/map_view_fixture.h"

namespace {

// The redraws and the input run as two suites of the one fixture.
class MapViewRedrawTest : public MapViewTest {};
class MapViewInputTest : public MapViewTest {};

// At 1:4000 the fixture shows one world unit per pixel, with (1000, 1000) at the middle of a 400 x
// 300 client and a black square on pixels 150 to 250 by 100 to 200. The base and live bitmaps
// carry kMargin more on each side, so client pixel (x, y) is (x + kMargin, y + kMargin) in them.
TEST_F(MapViewRedrawTest, FirstDrawShowsTheLayerThroughTheMargin) {
    EXPECT_EQ(view->basebm.width(), kWidth + 2 * kMargin);
    EXPECT_EQ(view->basebm.height(), kHeight + 2 * kMargin);
    EXPECT_EQ(view->topbm.width(), kWidth);
    EXPECT_EQ(top(200, 150), kBlack);
    EXPECT_EQ(top(100, 150), kWhite);
    EXPECT_EQ(view->basebm.pixel(200 + kMargin, 150 + kMargin), kBlack);
    EXPECT_EQ(view->livebm, &live().livebm);
    EXPECT_EQ(live().livebm.pixel(200 + kMargin, 150 + kMargin), kBlack) << "the base copied into the live bitmap";
}

// Both sides must reach 100 pixels. The drawing case comes last because a refused size leaves the
// top bitmap at its former width, which is kWidth only until 100 x 100 is accepted.
TEST_F(MapViewRedrawTest, A99PixelClientNeitherResizesNorDraws) {
    struct Case {
        int width, height;
        bool draws;
    } cases[] = {{99, 300, false}, {300, 99, false}, {100, 100, true}};
    for (const Case& c : cases) {
        mapDraws = 0;
        view->setBounds(0, 0, c.width, c.height);
        EXPECT_EQ(mapDraws, c.draws ? 1 : 0) << c.width << " x " << c.height;
        EXPECT_EQ(view->topbm.width(), c.draws ? c.width : kWidth);
    }
    view->setBounds(0, 0, 99, 300);
    mapDraws = 0;
    project->prefer.add("Make background pale=yes");
    view->doRedraw(nullptr);
    EXPECT_EQ(mapDraws, 0);
    EXPECT_TRUE(view->st.paleBackground) << "the preferences are read before the size is tested";
}

TEST_F(MapViewRedrawTest, PanDragBeyondTheMarginShowsACrossHatchedStripUntilRelease) {
    view->setTool(mapTool::pan);
    press(200, 150);
    dragTo(330, 150);  // 130 pixels right with a margin of 120
    // The base reaches 120 pixels beyond the client, so a drag of 130 uncovers the leftmost 10
    // columns, 0 to 9. Either hatch colour may stand at a given pixel.
    for (int x = 0; x < 10; ++x) {
        const int c = top(x, 50);
        EXPECT_TRUE(c == kHatchLines || c == kHatchBack) << x;
    }
    EXPECT_GT(countOf(kHatchLines, {0, 0, 10, kHeight}), 0);
    EXPECT_GT(countOf(kHatchBack, {0, 0, 10, kHeight}), 0);
    EXPECT_EQ(countOf(kHatchLines, {10, 0, kWidth, kHeight}) + countOf(kHatchBack, {10, 0, kWidth, kHeight}), 0);
    EXPECT_EQ(top(330, 150), kBlack) << "the square moved with the hand";
    EXPECT_EQ(view->st.dragx, 130);
    release(330, 150);
    EXPECT_EQ(view->st.dragx, 0);
    EXPECT_EQ(countOf(kHatchLines, {0, 0, 10, kHeight}) + countOf(kHatchBack, {0, 0, 10, kHeight}), 0);
    EXPECT_EQ(top(330, 150), kBlack) << "the map was drawn again where the pan left it";
    EXPECT_NEAR(mapView().centrex, 1000 - 130, 1e-9);
}

// The drag's share of the client gives the scale: 10 of 400 pixels asks for 4000 * 10 / 400 = 100,
// a box too small to count, so zoomscale stays 0. A drag of 100 pixels gives 1000, which is shown
// and then taken on release.
TEST_F(MapViewRedrawTest, ZoomBoxUnder24PixelsShowsNoRectangleAndLeavesZoomscale0) {
    view->setTool(mapTool::zoom);
    press(100, 100);
    dragTo(110, 105);  // asks 1:100 of 1:4000: a view 5 pixels each side
    EXPECT_EQ(view->st.zoomscale, 0);
    EXPECT_EQ(countOf(kNavy, view->st.clientRect()), 0);
    dragTo(200, 150);  // 1:1000: 50 pixels each side
    EXPECT_DOUBLE_EQ(view->st.zoomscale, 1000);
    EXPECT_GT(countOf(kNavy, view->st.clientRect()), 0);
    release(200, 150);
    EXPECT_DOUBLE_EQ(mapView().scale(), 1000);
}

// A plain click must not take the scale a box left behind: it halves whatever scale the view has.
// Shift with the left button doubles, and so does the right button, so the clicks after the box go
// to a half, one and two times its scale.
TEST_F(MapViewInputTest, ZoomClickHalvesTheScaleEvenRightAfterABoxZoom) {
    view->setTool(mapTool::zoom);
    click(200, 150);
    EXPECT_DOUBLE_EQ(mapView().scale(), 2000);
    press(100, 100);
    dragTo(300, 250);
    release(300, 250);
    const double boxed = mapView().scale();
    click(200, 150);
    EXPECT_DOUBLE_EQ(mapView().scale(), boxed / 2);
    click(200, 150, MouseButton::Left, plat::ssShift);
    EXPECT_DOUBLE_EQ(mapView().scale(), boxed);
    click(200, 150, MouseButton::Right);
    EXPECT_DOUBLE_EQ(mapView().scale(), boxed * 2);
}

// Up to 3 pixels from the press counts as a click, which recentres on the release point: 303 is
// 103 right of the middle at 200, so the centre becomes 1103. From 4 pixels it is a pan and the
// centre goes the other way, to 996.
TEST_F(MapViewInputTest, PanRelease3PixelsFromThePressRecentresAnd4Pans) {
    view->setTool(mapTool::pan);
    press(300, 150);
    dragTo(303, 150);
    release(303, 150);
    EXPECT_NEAR(mapView().centrex, 1000 + 103, 1e-9) << "a click: the centre goes to the pointer";
    EXPECT_NEAR(mapView().centrey, 1000, 1e-9);
    mapView().centrex = 1000;
    press(300, 150);
    dragTo(304, 150);
    release(304, 150);
    EXPECT_NEAR(mapView().centrex, 1000 - 4, 1e-9) << "a pan: the map follows the hand";
}

// The tint goes on the live and top bitmaps while the base keeps its true colours. A partial
// rebuild must start again from the base, as tinting pixels that are already pale would change
// them further.
TEST_F(MapViewRedrawTest, PaleBackgroundTintsFullAndPartialRebuilds) {
    project->prefer.add("Make background pale=yes");
    view->doRedraw(nullptr);
    EXPECT_EQ(top(200, 150), kPale);
    EXPECT_EQ(live().livebm.pixel(200 + kMargin, 150 + kMargin), kPale);
    EXPECT_EQ(view->basebm.pixel(200 + kMargin, 150 + kMargin), kBlack) << "the base stays as drawn";
    view->Redraw(990, 990, 1010, 1010);  // an empty live layer: no live draw, still tinted
    EXPECT_EQ(top(200, 150), kPale) << "tinted once, from the base";
    EXPECT_EQ(live().livebm.pixel(200 + kMargin, 150 + kMargin), kPale);
    EXPECT_EQ(top(160, 110), kPale);
}

TEST_F(MapViewRedrawTest, PartialRedrawDrawsOnlyItsBox) {
    view->doRedraw(nullptr);
    view->basebm.fill(0x00FF00);  // what a stale base would show
    // World 990 to 1010 is pixels 190 to 210 by 140 to 160. Pixel (160, 110) lies in the square
    // but clear of that box, so green left there shows that the base was not drawn whole.
    view->Redraw(990, 990, 1010, 1010);
    EXPECT_EQ(top(200, 150), kBlack);
    EXPECT_EQ(view->basebm.pixel(200 + kMargin, 150 + kMargin), kBlack);
    EXPECT_EQ(view->basebm.pixel(160 + kMargin, 110 + kMargin), 0x00FF00) << "outside the grown box";
    Tgob& ob = *live().getItem(live().add(6, {{1060, 1060}, {1060, 1100}, {1100, 1100}, {1100, 1060}, {1060, 1060}}));
    ob.styleNumber = 5;
    // World 1060 to 1100 is pixels 260 to 300 by 50 to 90, so (280, 70) is the object's middle. It
    // is still white because adding an object draws nothing.
    EXPECT_EQ(top(280, 70), kWhite);
    view->Redraw(1060, 1060, 1100, 1100);
    EXPECT_NE(top(280, 70), kWhite) << "the live layer's object in the box drawn";
    EXPECT_EQ(top(280, 70), live().livebm.pixel(280 + kMargin, 70 + kMargin));
}

TEST_F(MapViewRedrawTest, FailuresWhileDrawingLayersReportOnceAfterTheRedraw) {
    TreportRecorder recorder;
    failDraw = true;
    mapDraws = 0;
    for (int i = 0; i < 3; ++i) view->doRedraw(nullptr);
    EXPECT_EQ(mapDraws, 3);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "doRedraw: Map redraw failed"}}));
    failDraw = false;
    view->doRedraw(nullptr);
    EXPECT_EQ(top(200, 150), kBlack) << "the next redraw starts afresh";
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(MapViewInputTest, OneWheelNotchChangesNothingUntil800MsLaterThenTheNeatScale) {
    mapView().setscale(9700);
    plat::sendWheel(*view, 120, 200, 150);
    EXPECT_DOUBLE_EQ(mapView().scale(), 9700);
    plat::Application::processEvents(600);
    EXPECT_DOUBLE_EQ(mapView().scale(), 9700) << "still within the gesture";
    // 600 + 300 = 900 ms passes the 800 ms that end the gesture; by then the scale is applied and
    // wheeltimer is null again.
    plat::Application::processEvents(300);
    EXPECT_DOUBLE_EQ(mapView().scale(), Tunits::NeatScale(9700));
    EXPECT_FALSE(view->wheel.active());
    EXPECT_EQ(view->wheeltimer, nullptr);
}

TEST_F(MapViewInputTest, ThreeQuickNotchesPreviewAndEndAtTheNeatScaleNearest5917) {
    mapView().setscale(10000);  // the square 40 pixels wide, (180, 130) to (220, 170)
    view->doRedraw(nullptr);
    double anchorX = 0, anchorY = 0;
    mapView().worldXY(anchorX, anchorY, 300, 100);
    plat::sendMouseMove(*view, 300, 100);
    EXPECT_EQ(top(160, 160), kWhite);
    plat::sendWheel(*view, 120, 300, 100);
    EXPECT_EQ(top(160, 160), kWhite) << "the first notch only anchors";
    // 10000 / 1.3 = 7692.3 has the neat scale 8000, hence the 1.25. About (300, 100) the left edge
    // goes from 180 to 300 - 120 * 1.25 = 150 and the right edge from 220 to 200, so pixel (160,
    // 160) turns from white to black.
    plat::sendWheel(*view, 120, 300, 100);
    EXPECT_DOUBLE_EQ(view->wheel.lastscale, Tunits::NeatScale(10000 / 1.3));
    EXPECT_EQ(top(160, 160), kBlack) << "previewed 1.25 times larger about the pointer: (150, 137) to (200, 187)";
    EXPECT_NEAR(view->wheel.wheelscale, 7692.3, 0.1);
    plat::sendWheel(*view, 120, 300, 100);
    EXPECT_NEAR(view->wheel.wheelscale, 5917.2, 0.1);
    EXPECT_DOUBLE_EQ(view->wheel.lastscale, Tunits::NeatScale(5917.2));
    EXPECT_DOUBLE_EQ(mapView().scale(), 10000) << "previews change no scale";
    plat::Application::processEvents(900);
    EXPECT_DOUBLE_EQ(mapView().scale(), Tunits::NeatScale(5917.2));
    double afterX = 0, afterY = 0;
    mapView().worldXY(afterX, afterY, 300, 100);
    EXPECT_NEAR(afterX, anchorX, 1e-6) << "the point under the pointer stays";
    EXPECT_NEAR(afterY, anchorY, 1e-6);
}

TEST_F(MapViewRedrawTest, APendingWheelGestureIsDroppedWhenTheMapChanges) {
    Tmap other(project.get());
    other.view->neatScale = false;
    other.view->setscale(7000);
    mapView().setscale(10000);
    plat::sendWheel(*view, 120, 200, 150);
    // The second notch is needed because the first only anchors: now a changed scale is waiting,
    // which the old map would take if the gesture outlived the switch.
    plat::sendWheel(*view, 120, 200, 150);
    view->setMap(&other);
    EXPECT_FALSE(view->wheel.active());
    plat::Application::processEvents(900);
    EXPECT_DOUBLE_EQ(mapView().scale(), 10000);
    EXPECT_DOUBLE_EQ(other.view->scale(), 7000);
    // The other map ends with this body, before the fixture is torn down, so the view gets its own
    // map back first.
    view->setMap(map.get());
}

TEST_F(MapViewRedrawTest, TheRedrawAndWheelTimersStopWhenTheViewIsFreed) {
    plat::sendWheel(*view, 120, 200, 150);
    plat::sendWheel(*view, 120, 200, 150);
    view->redrawtimer->setEnabled(true);
    delete view;
    view = nullptr;
    mapDraws = 0;
    plat::Application::processEvents(900);  // a timer left behind would reach the freed view
    EXPECT_EQ(mapDraws, 0);
    EXPECT_DOUBLE_EQ(mapView().scale(), 4000);
}

// The count tells the two ways apart: the timer's own redraw makes 1 and switches the timer off.
// The full redraw makes 2 and must switch it off too, or the last 500 ms would bring a third.
TEST_F(MapViewRedrawTest, DeferredRedrawRunsOnce400MsLaterAndAFullRedrawCancelsIt) {
    mapDraws = 0;
    view->redrawtimer->setEnabled(true);
    plat::Application::processEvents(300);
    EXPECT_EQ(mapDraws, 0) << "not before 400 ms";
    plat::Application::processEvents(200);
    EXPECT_EQ(mapDraws, 1);
    EXPECT_FALSE(view->redrawtimer->enabled());
    view->redrawtimer->setEnabled(true);
    view->doRedraw(nullptr);
    plat::Application::processEvents(500);
    EXPECT_EQ(mapDraws, 2);
}

// Sound files and a fake player on the search path: the shell hook sees each sound played.
class SoundsHeard {
public:
    // Lets a sound be followed without being heard: PATH holds nothing but the folder with an
    // executable script named paplay, the sound file exists under resourcedir, and the shell hook
    // notes the last argument of each request and answers true. The hook keeps a pointer to this
    // object, so it must be taken away before the object ends.
    explicit SoundsHeard(const std::filesystem::path& dir) {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        std::filesystem::create_directories(dir / "bin");
        writeFileBytes(dir / "bin" / "paplay", "#!/bin/sh\n");
        std::filesystem::permissions(dir / "bin" / "paplay", std::filesystem::perms::owner_all);
        setenv("PATH", (dir / "bin").c_str(), 1);
        os->resourcedir = dir.string() + "/";
        os->nosounds = false;
        writeFileBytes(dir / "sound_snap.wav", "RIFF");
        previous_ = plat::setShellHook([this](const plat::ShellRequest& r) {
            if (!r.arguments.empty()) played.push_back(r.arguments.back());
            return true;
        });
    }
    // Puts back the former hook before played is destroyed, and the former PATH, since both
    // outlive this object.
    ~SoundsHeard() {
        plat::setShellHook(previous_);
        setenv("PATH", oldPath_.c_str(), 1);
    }
    int snaps() const {
        int n = 0;
        for (const std::string& file : played) n += file.find("sound_snap.wav") != std::string::npos;
        return n;
    }
    std::vector<std::string> played;

private:
    std::string oldPath_;
    plat::ShellHook previous_;
};

// Both sides need at least 5 pixels: 5 by 4 is refused with the snap sound, and 5 by 5 makes one
// ring. Its four corners give 5 points because the ring is closed by repeating the first.
TEST_F(MapViewInputTest, RectangleOf5By4MakesNothingAndSoundsAnd5By5APolygon) {
    SoundsHeard sounds(root / "sounds");
    view->setTool(mapTool::rectangle);
    press(100, 100);
    dragTo(105, 104);
    release(105, 104);
    EXPECT_EQ(live().getcount(), 0);
    EXPECT_EQ(sounds.snaps(), 1);
    press(100, 100);
    dragTo(105, 105);
    release(105, 105);
    ASSERT_EQ(live().getcount(), 1);
    EXPECT_EQ(sounds.snaps(), 1);
    const Tgob& g = *live().getItem(0);
    EXPECT_EQ(g.obType(), 6);
    ASSERT_EQ(g.xy.size(), 1u);
    EXPECT_EQ(g.xy[0].size(), 5u);
    EXPECT_EQ(g.xy[0].front(), g.xy[0].back());
}

// The offset (3, 4) is 5 pixels by Pythagoras, and 4 pixels are refused. The circle has 100 steps
// with the first point repeated at index 100. World y grows upward, so north is cy + 5.
TEST_F(MapViewInputTest, CircleOf5PixelsMakes101PointsTheFirstDueNorth) {
    SoundsHeard sounds(root / "sounds");
    view->setTool(mapTool::circle);
    press(200, 150);
    dragTo(203, 154);  // 5 pixels away
    release(203, 154);
    ASSERT_EQ(live().getcount(), 1);
    const Tgob& g = *live().getItem(0);
    ASSERT_EQ(g.xy.size(), 1u);
    ASSERT_EQ(g.xy[0].size(), 101u);
    double cx = 0, cy = 0;
    mapView().worldXY(cx, cy, 200, 150);
    EXPECT_NEAR(g.xy[0][0].x, cx, 1e-9) << "the first point due north of the centre";
    EXPECT_NEAR(g.xy[0][0].y, cy + 5, 1e-9);
    EXPECT_GT(g.xy[0][1].x, cx) << "and on clockwise";
    EXPECT_EQ(g.xy[0][100], g.xy[0][0]);
    press(200, 150);
    dragTo(200, 154);  // 4 pixels: nothing
    release(200, 154);
    EXPECT_EQ(live().getcount(), 1);
    EXPECT_EQ(sounds.snaps(), 1);
}

// While a text editor has the focus the view declines keys by returning false. The rectangle gives
// Backspace something to undo; without it the unchanged count would prove nothing.
TEST_F(MapViewInputTest, BackspaceInAPanelsEditEditsTheTextAndIsNotTheViews) {
    view->setTool(mapTool::rectangle);  // an edit with its undo copy
    press(100, 100);
    dragTo(140, 140);
    release(140, 140);
    ASSERT_EQ(live().getcount(), 1);
    auto* edit = new plat::Edit(view);
    edit->setBounds(10, 10, 100, 20);
    edit->setText("abc");
    edit->setFocus();
    plat::Application::processEvents(20);
    ASSERT_TRUE(plat::Application::focusInTextEditor());
    plat::sendKey(*edit, 8, true);
    plat::sendKey(*edit, 8, false);
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_FALSE(view->doKeyDown(8, 0)) << "the key is the edit's";
    EXPECT_FALSE(view->doKeyUp(37, 0));
    EXPECT_EQ(live().getcount(), 1) << "nothing undone";
    view->setFocus();
    plat::Application::processEvents(20);
    ASSERT_FALSE(plat::Application::focusInTextEditor());
    plat::sendKey(*view, 8, true);
    EXPECT_EQ(live().getcount(), 0) << "Backspace on the map undoes";
}

// At one unit per pixel the steps are 400 / 3 = 133.3 across and 300 / 3 = 100 up or down. Key 38,
// up, adds to centrey because world y grows upward. Each case starts from (1000, 1000) again, so
// the steps don't add up.
TEST_F(MapViewInputTest, ArrowKeysMoveTheCentreByAThirdAndRedraw) {
    struct Case {
        int key;
        double dx, dy;
    } cases[] = {{37, -kWidth / 3.0, 0}, {39, kWidth / 3.0, 0}, {38, 0, kHeight / 3.0}, {40, 0, -kHeight / 3.0}};
    for (const Case& c : cases) {
        mapView().centrex = mapView().centrey = 1000;
        mapDraws = 0;
        EXPECT_TRUE(view->doKeyUp(c.key, 0));
        EXPECT_NEAR(mapView().centrex, 1000 + c.dx, 1e-9) << c.key;
        EXPECT_NEAR(mapView().centrey, 1000 + c.dy, 1e-9) << c.key;
        EXPECT_EQ(mapDraws, 1);
    }
    EXPECT_FALSE(view->doKeyUp('Q', 0));
}

TEST_F(MapViewInputTest, PressesReachTheControllerWithTheWorldCursorSetFirst) {
    view->setTool(mapTool::line);
    EXPECT_EQ(view->ui->tool(), mapTool::line);
    plat::sendMouseMove(*view, 100, 100);
    click(100, 100);
    plat::sendMouseMove(*view, 300, 120);
    click(300, 120);
    // Pixel (100, 100) is 100 left of and 50 above the middle, so its world point is (900, 1050);
    // (300, 120) gives (1100, 1030).
    ASSERT_EQ(view->ui->cutter.size(), 2u);
    EXPECT_EQ(view->ui->cutter[0], (xyrec{900, 1050}));
    EXPECT_EQ(view->ui->cutter[1], (xyrec{1100, 1030}));
    EXPECT_EQ(view->ui->fview, &mapView());
    view->setTool(mapTool::pan);  // the pan tool shows the line being drawn
    view->doRePaint(nullptr);
    EXPECT_GT(countOf(kRed, {100, 95, 300, 125}), 100) << "the red temporary line";
    press(200, 200);
    dragTo(210, 200);
    // cutterPts holds pixels while cutter holds world points. During the drag the pixels shift by
    // 10; after the release the centre has moved instead, and the pixels must come out the same.
    EXPECT_EQ(view->ui->cutterPts[0], (TPoint{110, 100})) << "the line's screen points follow the drag";
    release(210, 200);
    EXPECT_EQ(view->ui->cutterPts[0], (TPoint{110, 100})) << "and stay with the map after the pan";
}

// The vertex at (1000, 1000) is pixel (200, 150). The press at x + 2 would by itself give 1002, so
// an exact 1000 shows that the snapped point was kept. The next press is elsewhere and must not
// reuse the older point: 60 right and 40 down give (1060, 960).
TEST_F(MapViewInputTest, APressKeepsThePointItsMoveSnappedTo) {
    live().add(6, {{1000, 1000}, {1000, 1040}, {1040, 1040}, {1040, 1000}, {1000, 1000}});
    std::int32_t x = 0, y = 0;
    mapView().screenXY(1000, 1000, x, y);
    view->setTool(mapTool::line);
    plat::sendMouseMove(*view, x + 2, y);  // within 3 pixels of the vertex
    click(x + 2, y);
    ASSERT_EQ(view->ui->cutter.size(), 1u);
    EXPECT_EQ(view->ui->cutter[0], (xyrec{1000, 1000})) << "the vertex the move snapped to";
    click(x + 60, y + 40);  // no move there first: the press takes its own point
    ASSERT_EQ(view->ui->cutter.size(), 2u);
    EXPECT_EQ(view->ui->cutter[1], (xyrec{1060, 960}));
}

TEST_F(MapViewInputTest, BackspaceRestoresTheLastUndoCopyAndShiftBackspaceThePreviousView) {
    view->setTool(mapTool::rectangle);
    press(100, 100);
    dragTo(140, 140);
    release(140, 140);
    ASSERT_EQ(live().getcount(), 1);
    EXPECT_EQ(view->backUp->cnt, 1) << "a copy before the edit";
    EXPECT_TRUE(view->doKeyDown(8, 0));
    EXPECT_EQ(live().getcount(), 0) << "the copy before the rectangle restored";
    EXPECT_TRUE(view->doKeyDown(8, 0)) << "no copy left: handled, nothing restored";

    view->setTool(mapTool::pan);
    // Each pan right by 50 lowers the centre by 50, so centres holds 1000, 950 and 900 and the
    // view ends at 850. Two steps back go to 900 and then 950, which is centres[1].
    double centres[3];
    for (int i = 0; i < 3; ++i) {
        centres[i] = mapView().centrex;
        press(200, 150);
        dragTo(250, 150);
        release(250, 150);
    }
    EXPECT_TRUE(view->doKeyDown(8, plat::ssShift));
    EXPECT_TRUE(view->doKeyDown(8, plat::ssShift));
    EXPECT_DOUBLE_EQ(mapView().centrex, centres[1]) << "two previous views: before the second pan";
}

TEST_F(MapViewRedrawTest, ALiveLayerDrawFailureReportsOnceAndTheRepaintStillRuns) {
    live().markers->add(1000, 1000, 4000);  // the empty live layer draws its markers
    TreportRecorder recorder;
    int failing = -1;
    // Searches for an allocation whose failure is reported: run n makes allocation n fail. The
    // loop goes on past failures that bring no report, and failing keeps the n that did for the
    // repeats below. The bound of 400 ends the search if none is reported.
    for (int n = 0; n < 400 && recorder.reports.empty(); ++n) {
        view->topbm.fill(0x00FF00);
        TfailingAllocation fail(n);
        view->doRedrawLivelayer(nullptr);
        if (fail.failed()) failing = n;
    }
    ASSERT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::warning, "Tmap doRedrawlivelayer"}}));
    EXPECT_EQ(top(200, 150), kBlack) << "the repaint after the failure composed the top bitmap";
    for (int i = 0; i < 2; ++i) {
        TfailingAllocation fail(failing);
        view->doRedrawLivelayer(nullptr);
    }
    EXPECT_EQ(recorder.reports.size(), 1u) << "repeats go to the log";
}

TEST_F(MapViewInputTest, TheEditToolDragsALabelOfTheLiveLayer) {
    Tgob& ob = *live().getItem(live().add(6, {{1060, 1060}, {1060, 1100}, {1100, 1100}, {1100, 1060}, {1060, 1060}}));
    ob.styleNumber = 5;
    ob.setCaption("Field");
    view->doRedraw(nullptr);
    ASSERT_FALSE(live().captions->captions.empty()) << "the live layer's label was drawn";
    const plat::Rect box = live().captions->captions[0].box;
    // The caption's box is in the live bitmap's pixels, so the margin comes off to get the client
    // point at its middle.
    const int x = (box.left + box.right) / 2 - kMargin, y = (box.top + box.bottom) / 2 - kMargin;
    view->setTool(mapTool::edit);
    plat::sendMouseMove(*view, x, y);
    ASSERT_EQ(view->captionHit, 0);
    const double labelx = ob.labelx();
    press(x, y);
    dragTo(x + 20, y);
    release(x + 20, y);
    EXPECT_EQ(view->captionHit, -1);
    EXPECT_NEAR(ob.labelx() - labelx, 20 * mapView().mp(), 1.01 * mapView().mp()) << "moved 20 pixels right";
}

// A side of 4 pixels gets no label while the longer side keeps its own. Yellow pixels stand for a
// label, as these places hold none when the label is left out.
TEST_F(MapViewInputTest, RectangleAndCircleShowTheirLengthsWhileDragged) {
    struct Case {
        int tool, toX, toY;
        plat::Rect above, beside;  // where the width's and the height's labels go
        bool width, height;
    } cases[] = {
        {mapTool::rectangle, 200, 160, {100, 70, 200, 100}, {200, 100, 230, 160}, true, true},
        {mapTool::rectangle, 104, 160, {80, 70, 124, 100}, {104, 100, 134, 160}, false, true},
        {mapTool::rectangle, 200, 104, {100, 70, 200, 100}, {200, 90, 230, 114}, true, false},
    };
    for (const Case& c : cases) {
        view->setTool(c.tool);
        press(100, 100);
        dragTo(c.toX, c.toY);
        EXPECT_EQ(countOf(kYellow, c.above) > 0, c.width) << c.toX << ", " << c.toY;
        EXPECT_EQ(countOf(kYellow, c.beside) > 0, c.height) << c.toX << ", " << c.toY;
        release(c.toX, c.toY);
        view->doKeyDown(8, 0);  // the rectangle made undone
    }
    view->setTool(mapTool::circle);
    press(200, 150);
    dragTo(300, 150);
    EXPECT_GT(countOf(kYellow, {220, 110, 280, 150}), 0) << "the radius's length above its middle";
    release(300, 150);
}

TEST_F(MapViewInputTest, TheColourMeasurerShowsThePixelAndTakesItOnRelease) {
    briefMessageTime = 0;
    view->setTool(mapTool::colourMeasurer);
    plat::sendMouseMove(*view, 240, 150);  // on the square, the disc beside it on white
    // The disc lies 18 right of and 22 below the pointer, at (258, 172), just off the square,
    // whose right edge is at 250. Black there must come from the disc, and the top bitmap, which
    // doesn't hold the overlay, still shows white.
    EXPECT_EQ(view->cursorbm.pixel(240 + 18, 150 + 22), kBlack) << "the disc of the colour under the pointer";
    bool halo = false;
    for (int x = 248; x < 400 && !halo; ++x)
        for (int y = 146; y < 160 && !halo; ++y) halo = view->cursorbm.pixel(x, y) == kYellow;
    EXPECT_TRUE(halo) << "its values written with a yellow halo";
    EXPECT_EQ(top(240 + 18, 150 + 22), kWhite) << "the top bitmap keeps the map";
    styleman->lastcolour = -1;
    click(100, 150);
    EXPECT_EQ(styleman->lastcolour, kWhite);
    click(200, 150);
    EXPECT_EQ(styleman->lastcolour, kBlack);
}

TEST_F(MapViewInputTest, MarkersAreAddedByMDraggedByTheEditToolAndDeletedByDelete) {
    Tmarkers& markers = *live().markers;
    plat::sendMouseMove(*view, 100, 250);
    EXPECT_TRUE(view->doKeyUp('M', 0));
    ASSERT_EQ(markers.getcount(), 1);
    EXPECT_EQ(markers.getItem(0)->xy[0][0], (xyrec{900, 900})) << "at the world cursor";
    view->setTool(mapTool::edit);
    plat::sendMouseMove(*view, 300, 250);
    EXPECT_EQ(view->markerHit, -1);
    plat::sendMouseMove(*view, 102, 251);  // within 3 pixels
    ASSERT_EQ(view->markerHit, 0);
    press(102, 251);
    dragTo(152, 241);
    // Pixel (152, 241) is world (952, 909). The marker was grabbed 2 right of and 1 below its
    // point, and that offset is not kept: it jumps to the cursor.
    EXPECT_EQ(markers.getItem(0)->xy[0][0], (xyrec{952, 909})) << "the marker goes to the world cursor";
    release(152, 241);
    EXPECT_EQ(view->markerHit, -1);
    EXPECT_FALSE(view->ui->dragging);
    plat::sendMouseMove(*view, 152, 241);
    ASSERT_EQ(view->markerHit, 0);
    EXPECT_TRUE(view->doKeyDown(46, 0));
    EXPECT_EQ(markers.getcount(), 0);
    EXPECT_EQ(view->markerHit, -1);
    EXPECT_FALSE(view->doKeyDown(46, 0)) << "Delete without a marker is not the view's";
}

// Doubling the scale number halves everything about (200, 150): the square shrinks to 175 to 225
// by 125 to 175, so 155 falls outside it. The live bitmap of 640 x 540 then covers only 40 to 360
// by 15 to 285, which leaves (2, 2) to the hatch.
TEST_F(MapViewRedrawTest, ScaleDragPreviewShowsTheLiveBitmapAtTheScaleOnTheHatch) {
    view->ZoomPaint(2 * mapView().scale());  // smaller about the middle
    EXPECT_EQ(top(200, 150), kBlack) << "the square's middle stays in the middle";
    EXPECT_EQ(top(190, 150), kBlack);
    EXPECT_EQ(top(155, 150), kWhite) << "the square smaller";
    const int corner = top(2, 2);
    EXPECT_TRUE(corner == kHatchLines || corner == kHatchBack) << "hatched outside the map";
}

}  // namespace
