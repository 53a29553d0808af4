// The dialog frame's state through a subclass as a utility dialog makes one: the preview's
// box, loading files and the live layer, the per-object pass into every target, the save
// hooks, refresh, and a failed write.
#include <gtest/gtest.h>

#include <set>

#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecFrame.h"

namespace {

// A utility dialog: records the frame's calls to the page and the hooks it fills.
class TtestDialog : public TvecFrame {
public:
    // The buttons are plain objects that serve only as identities: the hooks get their addresses
    // as sender and the tests compare them. The callbacks capture this, so the dialog has to stay
    // where it was built.
    TtestDialog() {
        sourceButton = &sourceBtn;
        saveButton = &saveBtn;
        saveBackButton = &backBtn;
        refreshButton = &refreshBtn;
        showDone = [this] { ++dones; };
        fitPreview = [this] { ++fits; };
        redrawPreview = [this] { ++redraws; };
        closeDialogue = [this] { ++closes; };
        onClick2 = [this](TObject* sender) { clicks.push_back(sender); };
    }
    TObject sourceBtn, saveBtn, backBtn, refreshBtn;
    int dones = 0, fits = 0, redraws = 0, closes = 0;
    std::vector<TObject*> clicks;
};

class VecFrameTest : public VecActTest {
protected:
    // The frame takes its sources as a TStringList; the order of the files is kept.
    static TStringList names(const std::vector<std::string>& files) {
        TStringList list;
        for (const std::string& f : files) list.add(f);
        return list;
    }
    // A drawing of the polygons with captions, one column of its own.
    std::string polygons(const std::string& name, const std::vector<std::string>& captions, const std::string& column) {
        TgobArray g;
        double x = 0;
        for (const std::string& caption : captions) {
            // A closed triangle 10 wide; the next starts 20 further on, so they never overlap.
            add(g, 6, {{x, 0}, {x, 10}, {x + 10, 10}, {x, 0}}, 0, caption);
            x += 20;
        }
        g.addColumn(column, "", 1);
        // The values are the column's name and the object's index, such as "ca0" and "ca1".
        for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->setcol(0, column + std::to_string(i));
        return drawing(name, g);
    }
    // A set, so the comparison ignores the order in which objects were stored, and also repeats of
    // a caption.
    static std::set<std::string> captions(const TgobArray& g) {
        std::set<std::string> seen;
        for (int i = 0; i < g.getcount(); ++i) seen.insert(g.getItem(i)->caption());
        return seen;
    }
    TtestDialog dialog;
};

TEST_F(VecFrameTest, ThePreviewIsTheBoxGrownByATwentieth) {
    struct Case {
        std::vector<Txyvalues> points;
        double x1, y1, x2, y2;
    };
    // The margin is a twentieth of the longer side and the same on all four sides. A box of 1000
    // by 500 gets 50, and one of 100 by 1000 gets 50 too, reaching from -50 to 150 in x. A single
    // point has no side to measure and gets 10, so (7, 8) gives -3, -2, 17, 18.
    const Case cases[] = {
        {{{{0, 0}}, {{1000, 500}}}, -50, -50, 1050, 550},
        {{{{0, 0}}, {{100, 1000}}}, -50, -50, 150, 1050},
        {{{{7, 8}}}, -3, -2, 17, 18},
    };
    for (const Case& c : cases) {
        TgobArray g;
        for (const Txyvalues& p : c.points) add(g, 1, p);
        // The same file is rewritten on each round and opened in the same dialog, so each box must
        // replace the one before.
        const std::string file = drawing("box.dra", g);
        dialog.openSource(file, names({file}));
        EXPECT_DOUBLE_EQ(dialog.viewx1, c.x1);
        EXPECT_DOUBLE_EQ(dialog.viewy1, c.y1);
        EXPECT_DOUBLE_EQ(dialog.viewx2, c.x2);
        EXPECT_DOUBLE_EQ(dialog.viewy2, c.y2);
        EXPECT_TRUE(dialog.loading);
        EXPECT_EQ(dialog.fname, file);
    }
    EXPECT_EQ(dialog.fits, 3);
    // One fit came from each of the three openings; with this flag set initPreview leaves the
    // count at 3.
    dialog.suppressInit = true;
    dialog.initPreview();
    EXPECT_EQ(dialog.fits, 3);
}

TEST_F(VecFrameTest, ThreeFilesMergeIntoOneResultWithEveryColumn) {
    // The column "ca" stands in two of the three files, so the merge has to join it instead of
    // adding it twice.
    const TStringList files = names({polygons("a.dra", {"a1", "a2"}, "ca"), polygons("b.dra", {"b1"}, "cb"),
                                     polygons("c.dra", {"c1"}, "ca")});
    std::vector<TObject*> opened;
    dialog.onOpenFiles = [&opened](TObject* sender) { opened.push_back(sender); };
    dialog.openSource(files[0], files);
    // Several sources have no common name, so fname is left empty although the first path was
    // passed in. g holds one drawing a file, unmerged until the save.
    EXPECT_EQ(dialog.fname, "");
    EXPECT_EQ(dialog.g.getcount(), 3);
    EXPECT_TRUE(dialog.saveEnabled);
    ASSERT_EQ(opened, std::vector<TObject*>{&dialog});
    dialog.saveResult(path("result.dra"));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("result.dra")));
    EXPECT_EQ(captions(back), (std::set<std::string>{"a1", "a2", "b1", "c1"}));
    // Three columns came in and two remain, in the order in which they were first met.
    ASSERT_EQ(back.getColumns().count(), 2);
    EXPECT_EQ(back.getColumns().getName(0), "ca");
    EXPECT_EQ(back.getColumns().getName(1), "cb");
    EXPECT_EQ(dialog.dones, 1);
    // onClick2 is told of both steps: the opening as a click of the source button, the saving as
    // one of the save button.
    EXPECT_EQ(dialog.clicks, (std::vector<TObject*>{&dialog.sourceBtn, &dialog.saveBtn}));
}

// The pass drops the objects captioned "drop" and moves every other by 100 in x.
class VecFramePassTest : public VecFrameTest {
protected:
    void SetUp() override {
        VecFrameTest::SetUp();
        source = polygons("source.dra", {"keep", "drop", "keep2"}, "c");
        // The hook gets the object as sender but writes its changes to the frame's pendingVisible
        // and pendingXY, not to the object. That lets one pass serve each target while the loaded
        // source stays as it was.
        dialog.onObject = [this](TObject* sender) {
            auto* gob = static_cast<Tgob*>(sender);
            if (gob->caption() == "drop") dialog.pendingVisible = false;
            for (auto& p : dialog.pendingXY[0]) p.x += 100;
        };
    }
    void load() { dialog.openSource(source, names({source})); }
    std::string source;
};

TEST_F(VecFramePassTest, DroppedObjectsStayOutOfEveryStore) {
    for (const std::string target : {"file", "live", "live append", "select"}) {
        // The live layer is seeded anew for each target with one plain and one selected object
        // (state 3), since the targets differ in which of the two they keep.
        site.live.clear();
        add(site.live, 1, {{0, 0}}, 0, "old");
        add(site.live, 1, {{0, 0}}, 0, "chosen").state = 3;
        load();
        dialog.saveResult(target == "file" ? path("out.dra") : target);
        TgobArray stored;
        if (target == "file") {
            ASSERT_TRUE(readDra(stored, path("out.dra")));
        } else {
            stored.copy(site.live);
        }
        // A file and "live" hold the results alone. "live append" keeps both earlier objects, and
        // "select" puts the results in place of the selected one, so "old" stays and "chosen"
        // goes.
        const std::set<std::string> expected =
            target == "file" || target == "live" ? std::set<std::string>{"keep", "keep2"}
            : target == "select"                 ? std::set<std::string>{"old", "keep", "keep2"}
                                                 : std::set<std::string>{"old", "chosen", "keep", "keep2"};
        EXPECT_EQ(captions(stored), expected) << target;
        for (int i = 0; i < stored.getcount(); ++i)
            if (stored.getItem(i)->caption().rfind("keep", 0) == 0) {
                // The first triangle starts at x = 0, so a left edge of at least 100 shows that
                // the moved shape was stored and not the loaded one.
                EXPECT_GE(stored.getItem(i)->x1, 100) << target;
            }
        // The loaded drawing may not keep any mark of the pass, or a second save from the same
        // dialog would start from other states.
        for (int i = 0; i < dialog.g.getitem(0)->getcount(); ++i)
            EXPECT_EQ(dialog.g.getitem(0)->getItem(i)->state, 0) << target;
    }
    EXPECT_EQ(site.zooms, 1);  // "live" into a map without layers
    // Only the save to a file announces a path, and it does so once.
    EXPECT_EQ(site.refreshed, std::vector<std::string>{path("out.dra")});
}

TEST_F(VecFramePassTest, SaveBackKeepsEveryObjectWithItsNewShape) {
    for (bool selection : {false, true}) {
        // The same seed as above, now to tell a dialog opened on the selection, which loads one
        // object, from one opened on the whole layer, which loads both.
        site.live.clear();
        add(site.live, 1, {{0, 0}}, 0, "old");
        add(site.live, 1, {{0, 0}}, 0, "chosen").state = 3;
        dialog.openedOnSelection = selection;
        dialog.openLive();
        EXPECT_EQ(dialog.fname, selection ? "live layer selection" : "live layer");
        EXPECT_EQ(dialog.g.getitem(0)->getcount(), selection ? 1 : 2);
        // The live objects are swapped for the file's three polygons after openLive has settled
        // where a save back goes, so what arrives in the live layer can be told from what was
        // there.
        dialog.g.clear();
        load();
        const int redraws = site.redraws;
        dialog.saveBack();
        // "drop" is expected here: saving back ignores pendingVisible and takes over only the new
        // shapes. With a selection the unselected "old" survives; without one the whole layer is
        // replaced.
        const std::set<std::string> expected = selection ? std::set<std::string>{"old", "keep", "drop", "keep2"}
                                                         : std::set<std::string>{"keep", "drop", "keep2"};
        EXPECT_EQ(captions(site.live), expected);
        for (int i = 0; i < site.live.getcount(); ++i)
            if (site.live.getItem(i)->caption() != "old") {
                // "drop" starts at x = 20 and so lands at 120; it is moved like the others
                // although it was marked invisible.
                EXPECT_GE(site.live.getItem(i)->x1, 100);
            }
        EXPECT_EQ(site.redraws, redraws + 1);
    }
    // One close for each save back, and so two for the two rounds.
    EXPECT_EQ(dialog.closes, 2);
    EXPECT_TRUE(dialog.usingLive);
    EXPECT_FALSE(useLive);
}

TEST_F(VecFramePassTest, OnSaveTakesTheWholeSaveAndShowsDone) {
    load();
    // Opening the source has already recorded a click, which would hide whether the save adds one.
    dialog.clicks.clear();
    dialog.supressDone = true;
    std::vector<TObject*> saves;
    dialog.onSave = [&saves](TObject* sender) { saves.push_back(sender); };
    dialog.saveResult(path("out.dra"));
    // onSave replaces the whole store: it gets the save button as sender, no click is passed on
    // and no file is written. Done is shown all the same, since supressDone counts only for the
    // default store.
    EXPECT_EQ(saves, std::vector<TObject*>{&dialog.saveBtn});
    EXPECT_EQ(dialog.dones, 1);
    EXPECT_TRUE(dialog.clicks.empty());
    EXPECT_FALSE(os->FileExists(path("out.dra")));
    EXPECT_FALSE(dialog.saving);
    // a default store with supressDone shows nothing
    dialog.onSave = nullptr;
    // Without the hook the default store runs again, and now supressDone holds the count at 1.
    dialog.saveResult(path("out.dra"));
    EXPECT_EQ(dialog.dones, 1);
    EXPECT_TRUE(os->FileExists(path("out.dra")));
}

TEST_F(VecFramePassTest, PreSaveAndSaveFileHooksTakeTheMergedResult) {
    load();
    int seen = -1;
    // The sender of onPreSave is the merged drawing itself and not a button, hence the cast.
    dialog.onPreSave = [&seen](TObject* sender) { seen = static_cast<TgobArray*>(sender)->getcount(); };
    std::vector<TObject*> stores;
    // onSaveFile stands in for the writing alone: the merge and onPreSave come before it, and done
    // is still shown after it.
    dialog.onSaveFile = [&stores](TObject* sender) { stores.push_back(sender); };
    dialog.saveResult(path("out.dra"));
    EXPECT_EQ(seen, 2);  // the dropped one left out of the merge
    EXPECT_EQ(stores, std::vector<TObject*>{&dialog.saveBtn});
    EXPECT_FALSE(os->FileExists(path("out.dra")));
    EXPECT_EQ(dialog.dones, 1);
}

TEST_F(VecFrameTest, RefreshReopensThroughTheHookOrRedraws) {
    dialog.refreshEnabled = true;
    dialog.refresh();
    // Without onOpenFiles there is nothing to reopen, so a refresh only redraws. It also disables
    // its own button.
    EXPECT_EQ(dialog.redraws, 1);
    EXPECT_EQ(dialog.fits, 0);
    EXPECT_FALSE(dialog.refreshEnabled);
    std::vector<TObject*> opened;
    dialog.onOpenFiles = [&opened](TObject* sender) { opened.push_back(sender); };
    std::vector<TObject*> before;
    dialog.onPreRefresh = [&before](TObject* sender) { before.push_back(sender); };
    // refreshEnabled is false by now and the call still works: the flag is for the button and
    // refresh does not test it. With the hook set the sources are reopened and the preview is
    // fitted instead of redrawn.
    dialog.refresh();
    // A refresh passes a null sender, where an opening passes the dialog, so a hook can tell the
    // two apart and must not use the sender unchecked.
    EXPECT_EQ(opened, std::vector<TObject*>{nullptr});
    EXPECT_EQ(before, std::vector<TObject*>{&dialog.refreshBtn});
    EXPECT_EQ(dialog.fits, 1);
    EXPECT_EQ(dialog.redraws, 1);
    EXPECT_EQ(dialog.clicks, (std::vector<TObject*>{&dialog.refreshBtn, &dialog.refreshBtn}));
}

TEST_F(VecFrameTest, AFailedWriteShowsItsMessageAndNoDone) {
    const std::string file = polygons("a.dra", {"p"}, "c");
    dialog.openSource(file, names({file}));
    dialog.onObject = [](TObject* sender) { static_cast<Tgob*>(sender)->state = 0; };
    TreportRecorder recorder;
    // The folder does not exist, so the file cannot be created.
    dialog.saveResult(path("no folder/out.dra"));
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back().text, "writing file failed");
    EXPECT_EQ(dialog.dones, 0);
    // The failure must also end the save: the saving flag is cleared and the object states are
    // back at 0.
    EXPECT_FALSE(dialog.saving);
    EXPECT_EQ(dialog.g.getitem(0)->getItem(0)->state, 0);
}

}  // namespace
