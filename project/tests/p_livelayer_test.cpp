// The live layer's model: new objects with their styles, heights and captions, clearing, the
// style set in force, files, and the crash copy.
#include "project/p_livelayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/p_shp.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_Geom.h"
#include "map_fixture.h"
#include "platform/bitmap.h"
#include "platform/system.h"
#include "project/p_projectLive.h"
#include "project/p_styleLink.h"
#include "style/i_styleset.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

// A closed ring: the last point repeats the first. The area of its reverse is negative, so this is
// the direction in which the layer stores polygon rings.
const Txyvalues kClockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

// Each test starts with a fresh fixture whose live layer may write crash copies. Copies start only
// once drawOnce has run and liveLayerFileName holds a path, so a test of the crash copy needs
// both, while the other tests leave them out.
class LiveLayerTest : public MapTest {
protected:
    // The base SetUp comes first because the rest works on the map. The first four style lines
    // name the default style of each kind, and the other four define those same numbers.
    void SetUp() override {
        MapTest::SetUp();
        loadMapStyles({"polygon style=5", "line style=10003", "point style=20004", "text style=30002", "5.type=polygon",
                       "10003.type=line", "20004.type=point", "30002.type=text"});
        live = map->liveLayer.get();
        // With dontBackUp true a change leaves the crash copy as it was, so it has to be off for
        // the copy tests.
        live->dontBackUp = false;
    }
    void prefer(const std::string& key, const std::string& value) { Tos::WriteS(&project->prefer, key, value); }
    // A drawing of polygons with the given captions.
    std::string drawing(const std::string& name, const std::vector<std::string>& captions) {
        TgobArray g;
        for (const std::string& caption : captions) g.getItem(g.add(6, kClockwise))->setCaption(caption);
        // A non-fatal check, because a fatal ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    static std::vector<std::string> captionsOf(const TgobArray& g) {
        std::vector<std::string> captions;
        for (int i = 0; i < g.getcount(); ++i) captions.push_back(g.getItem(i)->caption());
        return captions;
    }
    // Installs the crash copy, as the first draw of a layer with objects does.
    void drawOnce() {
        // The bitmap is a member, not a local, because live->basebm keeps pointing at it after
        // this function returns.
        screen = plat::Bitmap(50, 50);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        live->basebm = &screen;
        map->view->box = {0, 0, 50, 50};
        map->view->setmp(1);
        live->Draw(*map->view);
    }
    // Borrowed from map->liveLayer, which owns the layer; it must not be deleted here.
    Tlivelayer* live = nullptr;
    plat::Bitmap screen;
};

TEST_F(LiveLayerTest, NewObjectsTakeTheDefaultStyleOfTheirKind) {
    const Txyvalues point = {{1, 1}};
    const Txyvalues line = {{1, 1}, {5, 5}};
    // Each row holds an object type, its coordinates and the default style expected for it, so
    // type 2 with two points must come out with style 10003. The new object is looked up as the
    // last item.
    for (const auto& [type, xy, style] :
         {std::tuple{1, point, 20004}, {2, line, 10003}, {6, kClockwise, 5}, {20, point, 30002}}) {
        ASSERT_TRUE(live->newObject(type, xy));
        EXPECT_EQ(live->getItem(live->getcount() - 1)->styleNumber, style) << type;
    }
    live->getItem(1)->styleNumber = 0;
    // Type 21 is refused and nothing is added. Type 99 succeeds but adds nothing either: it works
    // on the last object, here the text at index 3, whose style goes from 30002 to 5.
    EXPECT_FALSE(live->newObject(21, point));
    EXPECT_EQ(live->getcount(), 4);
    EXPECT_TRUE(live->newObject(99, point));
    EXPECT_EQ(live->getcount(), 4);
    EXPECT_EQ(live->getItem(3)->styleNumber, 5) << "99 restyles the last object as a new polygon";
}

TEST_F(LiveLayerTest, APolygonRingOfNegativeAreaIsStoredReversed) {
    const Txyvalues anticlockwise(kClockwise.rbegin(), kClockwise.rend());
    // Checks the premise of the test first: if the reverse were not negative, the comparisons
    // below would prove nothing. As the ring starts and ends at the same corner, reversing it
    // again gives exactly the points of kClockwise, in the same order.
    ASSERT_LT(sharedToolbox().area(anticlockwise), 0);
    live->newObject(6, anticlockwise);
    live->newObject(6, kClockwise);
    EXPECT_EQ(live->getItem(0)->xy[0], kClockwise);
    EXPECT_EQ(live->getItem(1)->xy[0], kClockwise);
}

TEST_F(LiveLayerTest, NumberedCaptionsCountOnFromThePreference) {
    prefer("polygon caption numbers", "yes");
    // The preference holds the next number to hand out, not the last one used. Starting at 7, two
    // polygons take 7 and 8 and leave 9 stored.
    prefer("polygon caption number", "7");
    live->newObject(6, kClockwise);
    live->newObject(6, kClockwise);
    EXPECT_EQ(captionsOf(*live), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(Tos::ReadS(&project->prefer, "polygon caption number", ""), "9");
    // Asking for a caption uses up its number even when no object is made: this call returns 9 and
    // moves the preference on to 10.
    EXPECT_EQ(live->newCaption(6), "9");
    EXPECT_EQ(Tos::ReadS(&project->prefer, "polygon caption number", ""), "10");
    EXPECT_EQ(live->newCaption(2), "") << "lines are not numbered";
}

TEST_F(LiveLayerTest, CaptionPartsAreJoinedByTheirSeparators) {
    // The separators are preferences given as words. An underscore, dot, dash or comma becomes its
    // character, a hyphen joins with nothing, and a missing preference gives a space. With dash,
    // suffix S and numbers on, the parts join as P, -, 1, :, S. With numbers off, the prefix
    // separator alone stands between P and S, and with no suffix either no separator is left
    // trailing.
    struct Case {
        std::string prefixSeparator, suffix, numbers, expected;
    };
    for (const Case& c : {Case{"underscore", "", "yes", "P_1"}, Case{"dot", "", "yes", "P.1"},
                          Case{"hyphen", "", "yes", "P1"}, Case{"", "", "yes", "P 1"},
                          Case{"dash", "S", "yes", "P-1:S"}, Case{"comma", "S", "no", "P,S"},
                          Case{"dot", "", "no", "P"}}) {
        // Clearing restarts the numbering, so each numbered case gets 1, and also removes the
        // separator of the case before, which the case without one depends on.
        project->prefer.clear();
        prefer("polygon caption prefix", "P");
        if (!c.prefixSeparator.empty()) prefer("polygon caption prefix separator", c.prefixSeparator);
        prefer("polygon caption suffix", c.suffix);
        prefer("polygon caption suffix separator", "colon");
        prefer("polygon caption numbers", c.numbers);
        EXPECT_EQ(live->newCaption(6), c.expected) << c.prefixSeparator << " " << c.suffix << " " << c.numbers;
    }
}

TEST_F(LiveLayerTest, ANewTextTakesANewHeightOnlyWhenTheViewsScaleChanged) {
    const Txyvalues at = {{5, 5}};
    live->fview = map->view.get();
    live->pendingTextRotation = 30;
    // At 2 the new height comes from 16 * 2 = 32, passed through NeatScale. The next text finds
    // the same scale and so takes lastTextHt, 99, instead of working out a height again.
    map->view->setmp(2);
    live->newObject(20, at);
    EXPECT_EQ(live->getItem(0)->textheight(), Tunits::NeatScale(32));
    EXPECT_EQ(live->getItem(0)->textrotation(), 30);
    live->lastTextHt = 99;  // a height the user chose for the last text
    live->newObject(20, at);
    EXPECT_EQ(live->getItem(1)->textheight(), 99);
    map->view->setmp(0.33);
    live->newObject(20, at);
    EXPECT_EQ(live->getItem(2)->textheight(), Tunits::NeatScale(16 * 0.33));
    // At 0.33 the raw height is 5.28, and the neat value must not fall below it.
    EXPECT_GE(live->getItem(2)->textheight(), 16 * 0.33);
}

TEST_F(LiveLayerTest, SavingTheWholeLayerClearsTheSelectionAndTheSelectionAloneKeepsIt) {
    for (const char* caption : {"a", "b", "c"}) live->getItem(live->add(6, kClockwise))->setCaption(caption);
    // Only "b" is selected. The selected objects have to be saved first, because saving the whole
    // layer resets the selection that the first save depends on.
    live->getItem(1)->state = 3;
    live->saveToFile(path("selected.dra"), true);
    EXPECT_EQ(live->getItem(1)->state, 3);
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("selected.dra")));
    EXPECT_EQ(captionsOf(back), (std::vector<std::string>{"b"}));

    live->saveToFile(path("whole.dra"), false);
    EXPECT_EQ(live->selCount(), 0);
    // The same array is read into again, and the expected three captions show that readDra
    // replaces the former content; adding to it would give four.
    ASSERT_TRUE(readDra(back, path("whole.dra")));
    EXPECT_EQ(captionsOf(back), (std::vector<std::string>{"a", "b", "c"}));
    // A name ending in .txt writes no file at all.
    live->saveToFile(path("nothing.txt"), false);
    EXPECT_FALSE(fs::exists(path("nothing.txt")));
}

TEST_F(LiveLayerTest, ClearingKeepsTheColumnsOnlyWithPreserveData) {
    live->addColumn("owner", "", 1);
    live->addColumn("rent", "", 6);
    live->add(6, kClockwise);
    live->clickOption = 5;
    // This first clear counts on preserveData being on already. The objects go and clickOption
    // returns to 1, but both columns stay in their order.
    live->clear();
    EXPECT_EQ(live->getcount(), 0);
    ASSERT_TRUE(live->columns());
    ASSERT_EQ(live->columns()->count(), 2);
    EXPECT_EQ(live->columns()->getName(1), "rent");
    EXPECT_EQ(live->clickOption, 1);
    TscopedValue<bool> dropColumns(preserveData, false);
    live->clear();
    // Dropped columns may show as a null pointer or as an empty set, so callers have to allow for
    // both.
    EXPECT_TRUE(!live->columns() || live->columns()->count() == 0);
}

TEST_F(LiveLayerTest, SelectedCountsEditedObjectsAndDeleteSelectedTakesThemAll) {
    // States 1, 3 and 3 count as selected, which makes three; 0 and -1 do not. The two that
    // survive the deletion keep their order.
    for (int state : {0, 1, 3, -1, 3}) live->getItem(live->add(6, kClockwise))->state = state;
    EXPECT_EQ(live->selCount(), 3);
    live->deleteSelected();
    ASSERT_EQ(live->getcount(), 2);
    EXPECT_EQ(live->getItem(0)->state, 0);
    EXPECT_EQ(live->getItem(1)->state, -1);
}

TEST_F(LiveLayerTest, TheStyleSetInForceFollowsTheChoice) {
    EXPECT_EQ(live->getSSR(), map->ssr.get());
    live->setstylefile("self");
    EXPECT_EQ(live->getSSR(), live->internalSSR.get());
    TStringList none;
    live->getFileList(none);
    EXPECT_EQ(none.count(), 0) << "the own set is no file";
    // A file that cannot be found does not stay as the choice: the name is emptied and the map's
    // own set is in force again.
    live->setstylefile(path("missing.QVstyles"));
    EXPECT_EQ(live->fstylefile, "");
    EXPECT_EQ(live->getSSR(), map->ssr.get());
    Tstylesetrec own;
    loadStyles(own, {"8.type=polygon", "8.name=own"});
    ASSERT_TRUE(own.savetofile(path("own.QVstyles")));
    live->setstylefile(path("own.QVstyles"));
    ASSERT_NE(live->getSSR(), nullptr);
    EXPECT_EQ(live->getSSR()->getname(0), "own");
    TStringList files;
    live->getFileList(files);
    // The second call uses the same list on purpose: a file that is already listed must not be
    // added again.
    live->getFileList(files);
    ASSERT_EQ(files.count(), 1) << "each file once";
    EXPECT_EQ(files[0], path("own.QVstyles"));
}

TEST_F(LiveLayerTest, LoadingReplacesTheContentAndTellsLatitudeAndLongitude) {
    // This object must be gone after the first load; were it kept, the count would be 2 instead of
    // 1.
    live->add(6, kClockwise);
    struct Case {
        double left, bottom, right, top;
        bool ll;
    };
    // The first box lies within the limits, with longitudes up to 180.5 either way and latitudes
    // up to 90. Each of the others goes past a single side, so a check that forgot one side would
    // fail on its own row.
    for (const Case& c : {Case{-180.5, -90, 180.5, 90, true}, Case{-181, -50, 10, 10, false},
                          Case{-10, -90.01, 10, 10, false}, Case{-10, -10, 181, 10, false},
                          Case{-10, -10, 10, 90.01, false}}) {
        TgobArray g;
        g.add(6, Txyvalues{{c.left, c.bottom}, {c.left, c.top}, {c.right, c.top}, {c.right, c.bottom},
                           {c.left, c.bottom}});
        ASSERT_TRUE(TwriteDra().write(g, path("box.dra")));
        live->load(path("box.dra"));
        EXPECT_EQ(live->getcount(), 1);
        EXPECT_EQ(live->probablyLL, c.ll) << c.left << " " << c.bottom << " " << c.right << " " << c.top;
        EXPECT_EQ(live->lastFileLoaded, path("box.dra"));
    }
}

// Shapefiles load and append through their twin drawings, as layers take them; one that
// cannot be read is reported with its reason and leaves the layer as it was.
TEST_F(LiveLayerTest, ShapefilesLoadAndAppendThroughTheirTwinsAndARefusalLeavesTheLayer) {
    TgobArray g;
    g.add(6, Txyvalues{{-1, 50}, {-1, 51}, {0, 51}, {0, 50}, {-1, 50}});
    g.add(6, Txyvalues{{1, 52}, {1, 53}, {2, 53}, {2, 52}, {1, 52}});
    g.updateBounds();
    ASSERT_TRUE(TwriteSHP().Write(g, path("parcels.shp")));
    live->load(path("parcels.shp"));
    EXPECT_EQ(live->getcount(), 2);
    EXPECT_TRUE(live->probablyLL);
    EXPECT_EQ(live->lastFileLoaded, path("parcels.shp"));
    live->append(path("parcels.shp"));
    EXPECT_EQ(live->getcount(), 4);

    // All three files exist but hold rubbish, so the refusal comes from their content and not from
    // a missing companion.
    const std::string bad = file("bad.shp", std::string(100, 'x'));
    file("bad.shx", std::string(100, 'x'));
    file("bad.dbf", std::string(100, 'x'));
    for (const bool appending : {false, true}) {
        // A new recorder for each pass, so that the count of one report holds for load and append
        // separately.
        TreportRecorder recorder;
        if (appending) live->append(bad);
        else live->load(bad);
        ASSERT_EQ(recorder.reports.size(), 1u) << appending;
        EXPECT_EQ(recorder.reports[0].text, "The file " + bad + " cannot be loaded: not a shapefile: " + bad);
        // Four objects are left after a failed load too, so the file has to be found readable
        // before the old content is cleared.
        EXPECT_EQ(live->getcount(), 4) << appending;
        EXPECT_EQ(live->lastFileLoaded, path("parcels.shp")) << appending;
    }
}

TEST_F(LiveLayerTest, AReadOnlyDrawingIsAppendedOnlyWhenTheUserAgrees) {
    const std::string file = drawing("locked.dra", {"x", "y"});
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        // No answer is set here, which counts as a refusal, so nothing is appended. The block ends
        // this recorder before the agreeing one takes over.
        TreportRecorder recorder;
        live->append(file);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::question);
        EXPECT_EQ(recorder.reports[0].text, "This file is marked as read-only. Do you really want to edit it.");
        EXPECT_EQ(live->getcount(), 0);
    }
    TreportRecorder yes;
    yes.answer = true;
    live->append(file);
    live->append(drawing("open.dra", {"z"}));
    EXPECT_EQ(captionsOf(*live), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(live->lastFileLoaded, path("open.dra"));
}

TEST_F(LiveLayerTest, ALocationListIsAppendedByItsBlocks) {
    // After the header line each block is a caption, its points and a line "end". The second block
    // gives item 1, which starts at 300,400.
    live->append(file("tracks.loc", "caption,x,y\r\nMill\r\n100,200\r\n110,210\r\nend\r\n"
                                    "Ford\r\n300,400\r\n310,410\r\nend\r\n"));
    ASSERT_EQ(live->getcount(), 2);
    EXPECT_EQ(live->getItem(1)->caption(), "Ford");
    EXPECT_EQ(live->getItem(1)->xy[0][0].x, 300);
    EXPECT_EQ(live->lastFileLoaded, path("tracks.loc"));
}

TEST_F(LiveLayerTest, EveryChangeAfterTheFirstDrawRewritesTheCrashCopy) {
    liveLayerFileName = path("live layer 1.dra");
    live->add(6, kClockwise);
    EXPECT_FALSE(fs::exists(liveLayerFileName)) << "not before the first draw";
    drawOnce();
    live->newObject(6, kClockwise);
    TgobArray copy;
    ASSERT_TRUE(readDra(copy, liveLayerFileName));
    ASSERT_EQ(copy.getcount(), 2);
    // Style 5 in the copy shows that it was written after newObject had set the style, not at the
    // moment the bare object was added.
    EXPECT_EQ(copy.getItem(1)->styleNumber, 5) << "the copy holds the new object whole";
    live->getItem(0)->state = 3;
    live->setChanged(true);
    // Writing the copy takes the change flag, so it reads false straight after being set.
    EXPECT_FALSE(live->changed());
    ASSERT_TRUE(readDra(copy, liveLayerFileName));
    EXPECT_EQ(copy.getcount(), 2) << "selected objects are in the copy";
    live->dontBackUp = true;
    live->Delete(0);
    ASSERT_TRUE(readDra(copy, liveLayerFileName));
    // The layer has lost an object but the copy still holds two, since dontBackUp stopped the
    // rewrite.
    EXPECT_EQ(copy.getcount(), 2);
    liveLayerFileName.clear();
}

TEST_F(LiveLayerTest, ALayerReadFromTheProjectFileIsCopiedOnceWhole) {
    liveLayerFileName = path("live layer 1.dra");
    live->add(2, {{0, 0}, {10, 10}, {20, 0}});
    live->add(2, {{0, 5}, {5, 5}});
    drawOnce();
    const std::string data = liveImageLine(*live);
    // The line must begin with the five characters of "data=", which substr(5) cuts off before
    // loading.
    ASSERT_EQ(data.rfind("data=", 0), 0u);
    live->clear();
    std::string why;
    EXPECT_TRUE(loadLiveImage(*live, data.substr(5), why));
    EXPECT_EQ(why, "") << "no copy of a half-read object is tried";
    TgobArray copy;
    ASSERT_TRUE(readDra(copy, liveLayerFileName));
    ASSERT_EQ(copy.getcount(), 2);
    // The first line was saved with three points, and a copy made while it was still being read
    // would hold fewer.
    EXPECT_EQ(copy.getItem(0)->xy[0].size(), 3u);
    liveLayerFileName.clear();
}

TEST_F(LiveLayerTest, NoCrashCopyIsWrittenWhileItHasNoName) {
    liveLayerFileName.clear();
    live->add(6, kClockwise);
    drawOnce();
    live->add(6, kClockwise);
    EXPECT_FALSE(live->changed()) << "the change was taken";
    // The whole tree under root is searched, so a copy written under some other name would be
    // found too.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".dra") << entry.path();
}

TEST_F(LiveLayerTest, TheCrashCopyOfASessionLiesInTheUsersDataFolder) {
    EXPECT_EQ(liveLayerCopyName(42), os->appDataDir() + "live layer 42.dra");
    // The number passed in becomes part of the file name, so different numbers give different
    // copies.
    EXPECT_EQ(os->appDataDir().rfind(plat::dataHomeDir(), 0), 0u);
}

TEST_F(LiveLayerTest, AKilledCrashCopyLeavesTheLastCopyWhole) {
    const fs::path file = root / "copies" / "live layer 1.dra";
    fs::create_directories(file.parent_path());
    liveLayerFileName = file.string();
    for (int i = 0; i < 1000; ++i) live->getItem(live->addPoint(i, i))->setCaption("old " + std::to_string(i));
    drawOnce();
    live->setChanged(true);
    // The old bytes are read before the captions change, so that putOld can bring back a complete
    // earlier copy.
    const std::string oldBytes = readFileBytes(file);
    for (int i = 0; i < 1000; ++i) live->getItem(i)->setCaption("a new caption " + std::to_string(i));
    TkillSweep sweep;
    sweep.writer = "the live layer's crash copy";
    sweep.target = file;
    sweep.putOld = [&] { writeFileBytes(file, oldBytes); };
    sweep.save = [&] {
        live->setChanged(true);
        return fs::exists(file);
    };
    // Each file is reduced to one string of its captions. Old and new captions differ, so a
    // complete old copy, a complete new one and a partial one all read differently.
    const TkillFigures figures = runKillSweep(sweep, [](const std::vector<fs::path>& files) {
        std::vector<std::string> readings;
        for (const fs::path& f : files) {
            TgobArray g;
            std::string reading = readDra(g, f.string()) ? "" : "unreadable";
            for (int i = 0; i < g.getcount(); ++i) reading += g.getItem(i)->caption() + ";";
            readings.push_back(reading);
        }
        return readings;
    });
    liveLayerFileName.clear();
    // Without at least one try, the two zero counts below would pass without testing anything.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
