// The data-hit box on the map view, driven through real events offscreen: the rows and the
// highlights of a click, the buttons, the click actions through a stub program and a stub
// file manager on a session bus of the test's own, resizing, and hits whose layer goes.
#include "app/m_dataHit2.h"

#include "app/tests/map_view_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "controls/i_button.h"
#include "controls/i_textedit.h"
#include "data_ui/p_dataPanels.h"
#include "foundation/testing/report_recorder.h"
#include "platform/event_loop.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/private_bus.h"
#include "project/p_layer.h"
#include "project/p_preferences.h"

namespace {

namespace fs = std::filesystem;
// Colours are held with blue in the high byte and red in the low one, so full blue and green
// without red is aqua.
constexpr int kAqua = 0xFFFF00;

// One object to put in a layer: its type number as the drawing takes it (1 a point, 2 a line, 6 a
// polygon) and its points.
struct Shape {
    int obType;
    Txyvalues xy;
};

// A closed ring of five points around (1000, 1000), the last equal to the first; half is half the
// side, so square(40) runs from 960 to 1040. Squares of different sizes share this centre, and one
// click there hits all of them.
Txyvalues square(double half) {
    return {{1000 - half, 1000 - half}, {1000 - half, 1000 + half}, {1000 + half, 1000 + half},
            {1000 + half, 1000 - half}, {1000 - half, 1000 - half}};
}

// Waits, handling events, until the file exists; false after two seconds.
bool appears(const fs::path& file) {
    for (int i = 0; i < 200; ++i) {
        // A file of no bytes does not count yet: a shell that redirects output creates the file
        // before the program has written to it.
        if (fs::exists(file) && fs::file_size(file) > 0) return true;
        // Events are handled between two looks, so that work which goes through the program's
        // event loop is not held up by the wait.
        plat::handleWaitingEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Adds a data-hit box to the map view, with preferences held in memory and a project folder on
// disk for links to point into. Most tests build a click layer, hit its centre with hitAtCentre
// and then show the box, since showing is what carries out a layer's click action.
class DataHitTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        prefs = std::make_unique<Tpreferences>(store);
        preferences = prefs.get();
        fs::create_directories(root / "maps");
        // The folder name ends in a slash because links such as "<root>sub/" are resolved by
        // putting this name in place of the mark.
        project->fdir = (root / "maps").string() + "/";
        project->fname = project->fdir + "this.geo";
        box = new TdataHit2(*view);
        // A request to load a project is recorded instead of carried out, so the project under
        // test stays as it is.
        box->onLoadProject = [this](const std::string& file) { loaded.push_back(file); };
    }
    // A click layer of the shapes, each with the value in its column "link".
    Tlayer& clickLayer(const std::vector<Shape>& shapes, int option = 1, const std::string& value = "") {
        // The column must exist before the drawing is written, so that the loaded layer knows the
        // field the click reads. The values themselves are set after loading, on the drawing in
        // memory, and are not in the file.
        TgobArray g;
        g.getColumns().Add(1)->name = "link";
        for (const Shape& s : shapes) g.getItem(g.add(s.obType, s.xy))->styleNumber = 5;
        // The running number gives each layer a file of its own, so a test can build several
        // without overwriting a drawing that an earlier layer was loaded from.
        const std::string file = (root / ("hits" + std::to_string(++layers) + ".dra")).string();
        EXPECT_TRUE(TwriteDra().write(g, file));
        Tlayer& lay = *map->addLayer("hits", file);
        map->setClickLayer(&lay);
        lay.clickOption = option;
        lay.clickField = "link";
        for (int i = 0; i < lay.drawingOf(0)->getcount(); ++i) lay.drawingOf(0)->getItem(i)->setdata("link", value);
        return lay;
    }
    // Takes the hits at the map point (1000, 1000) directly, without a mouse event. The box is
    // filled but not shown by this; tests that need the click action call show() next.
    int hitAtCentre() { return box->getHits(mapView(), 0, {{1000, 1000}}); }
    // The pixel just inside the left edge of the object, on the centre row.
    int insideLeftEdge(const Tgob& g) const { return top(static_cast<int>(g.x1) - 1000 + 200 + 2, 150); }

    TQVini store;
    std::unique_ptr<Tpreferences> prefs;
    // Members are destroyed in reverse order of declaration, so this guard on the global pointer
    // goes while the preferences object declared above it still exists.
    TscopedValue<Tpreferences*> usePrefs{preferences, nullptr};
    TdataHit2* box = nullptr;  // the view's child
    std::vector<std::string> loaded;
    int layers = 0;
};

TEST_F(DataHitTest, ThreeHitsUnderOption1ShowThreeRowsTheCurrentRedTheOthersAqua) {
    clickLayer({{6, square(40)}, {6, square(80)}, {6, square(120)}});
    view->doRedraw(nullptr);
    view->setTool(mapTool::data);
    click(200, 150);
    ASSERT_TRUE(box->visible());
    ASSERT_EQ(box->hits.count(), 3);
    EXPECT_EQ(box->caption, "hits");
    EXPECT_GE(box->naturalHeight(), box->h0 + 3 * 18) << "a row a hit";
    // The order ends at row 0 on purpose: the check after the live layer's redraw reads the first
    // hit and expects it to be the red one.
    for (int current : {1, 2, 0}) {
        // The middle of the row: past the header and its two pixels, down the rows above, then
        // half a row. Unscaled, row 1 gives h0 + 2 + 18 + 9 = h0 + 29.
        const int rowY = box->h0 + 2 + current * os->gp(18) + os->gp(18) / 2;
        plat::sendMouseButton(*box, MouseButton::Left, true, 30, rowY);
        plat::sendMouseButton(*box, MouseButton::Left, false, 30, rowY);
        ASSERT_EQ(box->hits.current, current) << "a click on a row makes it current";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(insideLeftEdge(*box->hits.at(i).ob), i == current ? kRed : kAqua) << "row " << i << " current " << current;
    }
    view->setTool(mapTool::line);  // a tool chosen by a macro: the box stays
    view->doRedrawLivelayer(nullptr);
    EXPECT_EQ(insideLeftEdge(*box->hits.at(0).ob), kRed) << "the live layer's redraw draws the highlights under it";
    // The data tool is chosen again because the click that follows must be a data click; with the
    // line tool still on it would not go to the box.
    view->setTool(mapTool::data);
    click(20, 20);  // nothing there
    EXPECT_FALSE(box->visible()) << "a click that hits nothing hides the box";
    // the live layer's redraw 200 ms after the hits are cleared takes them off the live bitmap
    for (int i = 0; i < 100 && countOf(kAqua, {0, 0, kWidth, kHeight}) > 0; ++i) {
        plat::handleWaitingEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(countOf(kAqua, {0, 0, kWidth, kHeight}), 0);
    // The box is opened once more so that Escape (key 27) has something to close; the empty click
    // above had already hidden it.
    click(200, 150);
    ASSERT_TRUE(box->visible());
    plat::sendKey(*view, 27, true);
    plat::sendKey(*view, 27, false);
    EXPECT_FALSE(box->visible()) << "Escape with the data tool hides the box";
    EXPECT_TRUE(box->hits.empty());
}

// Cutting needs exactly one hit, a line or a polygon, and for a click layer also something in the
// live layer to cut with. Copying depends on the click layer alone, so it is offered in all five
// rows of the table.
TEST_F(DataHitTest, TheCutButtonOnlyForOneLineOrPolygonAndForAClickLayerWithLiveObjects) {
    struct Case {
        std::vector<Shape> shapes;
        bool liveObjects;
        bool cut, copy;
    } cases[] = {
        {{{2, {{900, 1000}, {1100, 1000}}}}, false, false, true},
        {{{2, {{900, 1000}, {1100, 1000}}}}, true, true, true},
        {{{6, square(50)}}, true, true, true},
        {{{6, square(50)}, {6, square(60)}}, true, false, true},
        {{{1, {{1000, 1000}}}}, true, false, true},
    };
    for (const Case& c : cases) {
        // The cases share one map, so the live layer is emptied first. The object then added is a
        // point at (0, 0), far from the click, which makes the layer non-empty without becoming a
        // hit.
        live().clearObjects();
        if (c.liveObjects) live().add(1, Txyvalues{{0, 0}});
        // Each turn adds another layer and makes it the click layer. The layers of earlier turns
        // stay in the map but are not hit, as the next turn's hits come from the click layer.
        clickLayer(c.shapes);
        ASSERT_GT(hitAtCentre(), 0);
        EXPECT_EQ(box->cutBut->visible(), c.cut) << c.shapes.size() << " " << c.liveObjects;
        EXPECT_EQ(box->livebut->visible(), c.copy);
    }
    // Without a click layer the selection is hit: the cut button for one polygon, no copy.
    map->setClickLayer(nullptr);
    live().clearObjects();
    Tgob& polygon = *live().getItem(live().add(6, square(50)));
    // With no click layer set, hits are looked for among the selected live objects, so the polygon
    // must be selected before it can be found.
    view->ui->selection.add(&polygon);
    ASSERT_EQ(hitAtCentre(), 1);
    EXPECT_EQ(box->caption, "Live layer hits");
    EXPECT_TRUE(box->cutBut->visible());
    EXPECT_FALSE(box->livebut->visible());
}

TEST_F(DataHitTest, ThePanelTakesItsHitsNaturalHeightUpToTheHeightLastChosen) {
    Tlayer& one = clickLayer({{6, square(40)}});
    ASSERT_EQ(hitAtCentre(), 1);
    EXPECT_EQ(box->height(), std::max(box->minheight, box->naturalHeight()));
    // The first layer is removed so that the second has the map to itself; Delete takes an index,
    // which is looked up by name because the position is not fixed by this test.
    map->Delete(map->IndexOf(one.name));
    clickLayer({{6, square(40)}, {6, square(80)}, {6, square(120)}, {6, square(130)}, {6, square(135)}, {6, square(140)}});
    ASSERT_EQ(hitAtCentre(), 6);
    EXPECT_EQ(box->height(), box->naturalHeight()) << "grown for six rows";
    // Nothing has been resized, so the height last chosen is still the default of 450 scaled. Six
    // rows stay below it, and the panel therefore takes its natural height in full.
    EXPECT_LT(box->height(), os->gp(450));
}

TEST_F(DataHitTest, CopyToLiveLayerAppendsEveryHit) {
    clickLayer({{6, square(40)}, {6, square(80)}});
    ASSERT_EQ(hitAtCentre(), 2);
    box->show();
    const int before = live().getcount();
    ASSERT_TRUE(box->livebut->showing());
    // The copies are appended after what the live layer held, so the first hit is found at the old
    // count.
    box->livebut->sendLeftClick(5, 5);
    ASSERT_EQ(live().getcount(), before + 2);
    EXPECT_EQ(live().getItem(before)->xy, box->hits.at(0).ob->xy);
}

// The same link is followed three times: on two buses that have a file manager and on one that has
// none. A connection kept from the first bus would leave the second log empty and fail the test.
TEST_F(DataHitTest, ALinkedFolderShowsInTheFileManagerElseOpens) {
    const std::string folder = project->fdir + "sub/";
    fs::create_directories(folder);
    clickLayer({{1, {{1000, 1000}}}}, Tlayer::clickFile, "<root>sub/");
    // Two buses in turn: each click reaches the bus that the environment names at the time.
    for (const std::string name : {"first", "second"}) {
        PrivateBus bus;
        ASSERT_FALSE(bus.address.empty());
        const fs::path log = root / (name + ".txt"), ready = root / (name + ".ready");
        ASSERT_TRUE(plat::startProgram(plat::testing::fileManagerStubFile(), {log.string(), ready.string()}, "", false));
        // The stub says when it is ready. Without this wait the click could come before it is
        // reachable on the bus, and the folder would go to the opener instead.
        ASSERT_TRUE(appears(ready));
        ASSERT_EQ(hitAtCentre(), 1);
        box->show();
        // The stub writes its log once the call reaches it, which may be after the click returns.
        ASSERT_TRUE(appears(log)) << name << " bus";
        EXPECT_EQ(linesOf(log), std::vector<std::string>{"file://" + folder}) << name << " bus";
        EXPECT_FALSE(box->visible()) << "option 7 acts without showing the panel";
    }
    // No file manager on the bus: the folder goes to the desktop's opener.
    PrivateBus empty;
    std::vector<plat::ShellRequest> requests;
    // The hook catches requests to the desktop, so nothing is really opened. It holds a reference
    // to the local list and is taken out again before the list goes out of scope.
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        requests.push_back(r);
        return true;
    });
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    plat::setShellHook(previous);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, plat::ShellRequest::Kind::Open);
    EXPECT_EQ(requests[0].target, folder);
}

TEST_F(DataHitTest, LinkedProjectsLoadAndMissingFilesAreReported) {
    writeFileBytes(fs::path(project->fdir) / "other.geo", "[project]\r\n");
    // The quotes around the link are part of the stored value. They must be stripped and the mark
    // replaced by the project's folder before the file is looked for.
    Tlayer& lay = clickLayer({{1, {{1000, 1000}}}}, Tlayer::clickFile, "\"<root>other.geo\"");
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    EXPECT_EQ(loaded, std::vector<std::string>{project->fdir + "other.geo"});
    // The value is changed on the layer's drawing and the hits are taken again, so that the next
    // show() acts on the new link.
    lay.drawingOf(0)->getItem(0)->setdata("link", "<root>gone.txt");
    TreportRecorder recorder;
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "\"" + project->fdir + "gone.txt\" not found");
}

// The question is put until the user agrees, and that agreement is then remembered. The count of
// reports follows it: one for the refusal, two after the agreement, still two for the next launch,
// and a third for the program that is gone.
TEST_F(DataHitTest, ALaunchStartsTheStubWithItsArgumentsOnceTheUserAgrees) {
    const fs::path stub = fs::path(project->fdir) / "stub", out = root / "args.txt";
    // The stub writes each argument on a line of its own, which shows how the command line was
    // split: "-a" and "b" arrive as two arguments, without the quoted program name.
    writeFileBytes(stub, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    clickLayer({{1, {{1000, 1000}}}}, Tlayer::clickExe, "\"<root>stub\" -a b");
    TreportRecorder recorder;
    recorder.answer = false;
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::question);
    // A process started in spite of the refusal would need a moment to write its file, so the test
    // waits before it takes the file's absence as proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(out)) << "refused: nothing runs";
    recorder.answer = true;
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    ASSERT_TRUE(appears(out)) << recorder.reports.size() << " " << recorder.reports.back().text;
    EXPECT_EQ(linesOf(out), (std::vector<std::string>{"-a", "b"}));
    // The output is removed first; otherwise the file from the launch before would satisfy the
    // wait below.
    fs::remove(out);
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    EXPECT_TRUE(appears(out));
    EXPECT_EQ(recorder.reports.size(), 2u) << "agreed once for this project and program";
    // A program that is not there is reported once agreed to.
    fs::remove(stub);
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[2].text, "\"" + stub.string() + "\" not found");
}

TEST_F(DataHitTest, WebAddressesOpenOnlyForHttpHttpsAndMailtoAndOption4IsNotAvailable) {
    Tlayer& lay = clickLayer({{1, {{1000, 1000}}}}, Tlayer::clickUrl, "");
    std::vector<std::string> opened;
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    TreportRecorder recorder;
    // Two addresses of accepted kinds and two of refused ones. The refused ones give reports 0 and
    // 1, which makes the message for the option set afterwards report 2.
    for (const char* value : {"https://example.org/a", "mailto:a@example.org", "file:///etc/passwd", "javascript:x"}) {
        lay.drawingOf(0)->getItem(0)->setdata("link", value);
        ASSERT_EQ(hitAtCentre(), 1);
        box->show();
    }
    lay.clickOption = Tlayer::clickAccess;
    ASSERT_EQ(hitAtCentre(), 1);
    box->show();
    // The hook is removed before the checks because it writes to a local list.
    plat::setShellHook(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "mailto:a@example.org"}));
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[0].text, "\"file:///etc/passwd\" is not a web address");
    EXPECT_EQ(recorder.reports[2].text, "not available");
    EXPECT_FALSE(box->visible());
}

// A drag below the least size is held at it, and the held size is what gets stored. A second box
// made on the same view then opens at that size, because it reads the preferences when it is
// constructed.
TEST_F(DataHitTest, AResizeTo100By50Holds200By100AndReturnsAtTheNextStart) {
    clickLayer({{6, square(40)}, {6, square(80)}, {6, square(120)}});
    ASSERT_EQ(hitAtCentre(), 3);
    box->show();
    box->setBounds(0, 0, 300, 150);
    const int w = box->width(), h = box->height();
    // The press lands two pixels inside the bottom right corner, within the part that resizes both
    // ways. The release at (98, 48) keeps that offset, so the size asked for is 100 by 50.
    plat::sendMouseButton(*box, MouseButton::Left, true, w - 2, h - 2);
    plat::sendMouseMove(*box, 100 - 2, 50 - 2, plat::ssLeft);
    plat::sendMouseButton(*box, MouseButton::Left, false, 100 - 2, 50 - 2);
    EXPECT_EQ(box->width(), os->gp(200));
    EXPECT_EQ(box->height(), os->gp(100));
    EXPECT_EQ(prefs->read("data box width", ""), std::to_string(os->gp(200)));
    TdataHit2 next(*view);
    EXPECT_EQ(next.width(), os->gp(200));
    EXPECT_EQ(next.height(), os->gp(100));
    // A drag of the title bar moves the panel; a release on the close box hides it.
    const plat::Rect before = box->boundsRect();
    // The title bar is grabbed at (40, 5) and dropped at (60, 15), so the panel should move by 20
    // and 10.
    plat::sendMouseButton(*box, MouseButton::Left, true, 40, 5);
    plat::sendMouseMove(*box, 60, 15, plat::ssLeft);
    plat::sendMouseButton(*box, MouseButton::Left, false, 60, 15);
    EXPECT_EQ(box->boundsRect().left, before.left + 20);
    EXPECT_EQ(box->boundsRect().top, before.top + 10);
    // Five pixels from the right edge and within the title's height is the close box; both press
    // and release are sent there.
    plat::sendMouseButton(*box, MouseButton::Left, true, box->width() - 5, 5);
    plat::sendMouseButton(*box, MouseButton::Left, false, box->width() - 5, 5);
    EXPECT_FALSE(box->visible());
}

// The hits point at objects owned by the layer's drawing. When the layer goes those pointers are
// dead, so the next paint has to notice the change and drop the hits before it draws them.
TEST_F(DataHitTest, HitsAreDroppedWhenTheirLayerIsDeleted) {
    clickLayer({{6, square(40)}, {6, square(80)}});
    view->setTool(mapTool::data);
    click(200, 150);
    ASSERT_TRUE(box->visible());
    map->Delete(map->getcount() - 1);
    view->doRePaint(nullptr);  // draws the hits: they must not be read
    EXPECT_TRUE(box->hits.empty());
    EXPECT_FALSE(box->visible());
    // The buttons' handlers, as a click that was on its way would run them.
    box->cutBut->onClick(box->cutBut);
    box->livebut->onClick(box->livebut);
    EXPECT_EQ(live().getcount(), 0);
}

// The value comes from the first source that has one: a table for the click field, then a table
// for the id, then the attribute itself. The prefix goes in front of whichever is found, so the
// three clicks end in abbey, by-id/7 and places/abbey.
TEST_F(DataHitTest, TheLiveLayersClickValueComesFromItsLinkTableOrItsAttributeWithTheUrlPrefix) {
    map->setClickLayer(nullptr);
    live().getColumns().Add(1)->name = "site";
    Tgob& g = *live().getItem(live().add(1, Txyvalues{{1000, 1000}}));
    g.setdata("site", "abbey");
    g.setId("7");
    live().clickOption = Tlayer::clickUrl;
    live().clickField = "site";
    live().urlPrefix = "https://example.org/";
    TStringList sites, ids;
    sites.add("abbey=places/abbey");
    ids.add("7=by-id/7");
    std::vector<std::string> opened;
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    // The selection is set anew for each click, since it is what gets hit when there is no click
    // layer.
    const auto clickOnce = [&] {
        view->ui->selection.clear();
        view->ui->selection.add(&g);
        ASSERT_EQ(hitAtCentre(), 1);
        box->show();
    };
    clickOnce();  // no link tables: the attribute itself
    // The list keeps the address of the table as a number and does not own it. Both tables are
    // local to this test, so the links are cleared at the end before the tables go.
    live().dataLinks.add("qv_id", reinterpret_cast<std::intptr_t>(&ids));
    clickOnce();  // none for the field, one for the id
    // The id table stays in place here; the result shows that the field's own table is preferred
    // to it.
    live().dataLinks.add("site", reinterpret_cast<std::intptr_t>(&sites));
    clickOnce();  // the field's own table
    plat::setShellHook(previous);
    live().dataLinks.clear();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/abbey", "https://example.org/by-id/7",
                                                "https://example.org/places/abbey"}));
}

}  // namespace

namespace {

// The record panel follows the box's current hit, and an edit in it goes straight to the object of
// that hit. The object lives in the layer's drawing, so the drawing must count as changed
// afterwards.
TEST_F(DataHitTest, TheRecordPanelUnderTheRowsShowsTheCurrentHitAndWritesItsEdits) {
    Tlayer& lay = clickLayer({{6, square(40)}, {6, square(80)}});
    view->doRedraw(nullptr);
    view->setTool(mapTool::data);
    click(200, 150);
    ASSERT_TRUE(box->visible());
    ASSERT_TRUE(box->entry->visible());
    EXPECT_EQ(box->entry->records(), 2);
    EXPECT_EQ(box->entry->index(), box->hits.current);
    ASSERT_EQ(box->entry->fieldCount(), 4);  // object type, style number, caption, link
    // The value 5 is the style number that clickLayer gives each of its objects.
    EXPECT_EQ(box->entry->field(1).value(), "5");
    box->setCurrent(1);
    EXPECT_EQ(box->entry->index(), 1);
    TgobArray& drawing = *lay.drawingOf(0);
    // Filling in the link values may already have marked the drawing, so the mark is cleared to
    // make sure that the typing is what sets it.
    drawing.setChanged(false);
    Tedit& edit = *box->entry->field(3).edit;
    plat::userFocus(edit);
    // The old text is selected so that the typed text replaces it and is not added to it.
    edit.selectAll();
    plat::userTypes(edit, "typed");
    EXPECT_EQ(box->hits.at(1).ob->getdata("link"), "typed");
    EXPECT_TRUE(drawing.changed());
    click(20, 20);  // nothing there: the panel and its records go
    EXPECT_FALSE(box->entry->visible());
    EXPECT_EQ(box->entry->records(), 0);
}

}  // namespace
