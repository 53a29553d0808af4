// The file behind the style set dialog: style-set files and drawings opened, saved, saved
// under other names and given up, and saves killed part-way.
#include "style_ui/p_styleStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "style_ui/p_styleListState.h"
#include "style_ui/p_styleSource.h"
#include "style_ui/tests/style_ui_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Checks how a style set travels between memory and its file, which is either a style-set file or
// a drawing with the styles embedded. A test writes a file, opens it in a store, edits the set in
// memory and then saves, saves under another name or lets the store go. The result is read back
// from disk, and the names passed to onSaved are gathered in told. The last test repeats saves
// that are killed part-way and accepts only the complete old or new content.
const char* kStyles =
    "[other]\nkept=yes\n"
    "[styles]\n10001.type=line\n10001.name=Road\n20001.type=point\n20001.name=Church\n";

class StyleStoreTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        store.onSaved = [this](Tstylesetrec&, const std::string& name) { told.push_back(name); };
    }
    // Writes a drawing without styles, its points at (i, 2i). A failed save is recorded as a test
    // failure, but the path is returned all the same.
    std::string drawing(const std::string& name, int points) {
        const std::string path = file(name);
        TgobArray layer;
        for (int i = 0; i < points; ++i) layer.addPoint(i, 2 * i);
        EXPECT_TRUE(saveDra(layer, path));
        return path;
    }
    // The style names of a file's set, in order, joined by ",".
    static std::string namesIn(const std::string& path) {
        // A source that cannot be read gives a null set, and the loop then leaves the text empty.
        // An empty set gives the same text, so the result does not tell the two apart.
        std::unique_ptr<Tstylesetrec> set = readStyleSource(path);
        std::string out;
        for (int i = 0; set && i < set->getcount(); ++i) out += (i ? "," : "") + nameAt(*set, i);
        return out;
    }

    TstyleStore store;
    std::vector<std::string> told;
};

TEST_F(StyleStoreTest, SaveWritesTheSetIntoItsFileAndTellsTheMap) {
    const std::string path = file("roads.QVstyles");
    os->WriteTextFile(path, kStyles);
    store.open(path);
    ASSERT_EQ(store.set()->getcount(), 2);
    // Changes the record in memory only; the file keeps the old name until save().
    Tos::WriteS(&store.set()->getrec(0)->a, "name", "Main road");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(namesIn(path), "Main road,Church");
    EXPECT_EQ(TQVini(path, true).readString("other", "kept", ""), "yes");  // the other sections stay
    EXPECT_EQ(told, std::vector<std::string>{path});
}

TEST_F(StyleStoreTest, CancellingWritesNothing) {
    const std::string path = file("roads.QVstyles");
    os->WriteTextFile(path, kStyles);
    const std::string before = readFileBytes(path);
    {
        // The inner block destroys the store before the bytes are compared, so the test also
        // covers a destructor that runs while the set is marked as changed.
        TstyleStore cancelled;
        cancelled.open(path);
        cancelled.set()->add(6);
        Tos::WriteS(&cancelled.set()->getrec(0)->a, "name", "changed");
        EXPECT_TRUE(cancelled.set()->changed);
    }
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(StyleStoreTest, SavingADrawingWithoutStylesEmbedsThem) {
    const std::string path = drawing("map.dra", 3);
    EXPECT_FALSE(fileContainsStyles(path));
    store.open(path);
    EXPECT_TRUE(store.isDrawing());
    EXPECT_EQ(store.set()->getcount(), 0);  // an empty set, not the defaults
    // add(2) makes a line style and returns its record, which gets its name here.
    Tos::WriteS(&store.set()->add(2)->a, "name", "Track");
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(fileContainsStyles(path));
    EXPECT_EQ(namesIn(path), "Track");
    TgobArray back;
    EXPECT_TRUE(readDra(back, path));
    EXPECT_EQ(back.getcount(), 3);  // the drawing's objects stay
    EXPECT_EQ(told, std::vector<std::string>{path});
    // Nothing named after the drawing with "_new" may remain beside it once the save is done.
    EXPECT_FALSE(os->FileExists(path + "_new"));
}

TEST_F(StyleStoreTest, SaveAsWritesOnlyStyleSetFilesButTellsEveryName) {
    const std::string path = file("roads.QVstyles"), text = file("roads.txt"), copy = file("copy.QVstyles");
    os->WriteTextFile(path, kStyles);
    store.open(path);
    // The .txt name is refused and no file appears, yet onSaved still hears of it: told ends with
    // both names, in the order of the calls.
    EXPECT_FALSE(store.saveAs(text));
    EXPECT_FALSE(os->FileExists(text));
    EXPECT_TRUE(store.saveAs(copy));
    EXPECT_EQ(namesIn(copy), "Road,Church");
    // After a successful saveAs the set belongs to the new file.
    EXPECT_EQ(store.set()->fileName(), copy);
    EXPECT_EQ(told, (std::vector<std::string>{text, copy}));
}

TEST_F(StyleStoreTest, FilesHoldStylesOnlyWithASection) {
    const std::string with = file("with.ini"), without = file("without.txt");
    os->WriteTextFile(with, kStyles);
    os->WriteTextFile(without, "[settings]\na=b\n");
    struct {
        std::string path;
        // A drawing can hold styles but this one has none, and a missing file counts as having
        // none instead of failing.
        bool contains;
    } cases[] = {{with, true}, {without, false}, {drawing("plain.dra", 1), false}, {file("missing.dra"), false}};
    for (const auto& c : cases) EXPECT_EQ(fileContainsStyles(c.path), c.contains) << c.path;
}

TEST_F(StyleStoreTest, ADrawingThatCannotBeWrittenBackKeepsItsBytes) {
    const std::string path = file("broken.dra");
    const std::string whole = readFileBytes(drawing("whole.dra", 2));
    // The last 5 bytes are cut off. The store still opens the file and offers a set to edit, but
    // saving needs the drawing's objects as well and must fail.
    writeFileBytes(path, whole.substr(0, whole.size() - 5));
    store.open(path);
    store.set()->add(6);
    TreportRecorder recorder;
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(recorder.reports.empty());
    // The damaged file must stay byte for byte as it was, since a partial rewrite could lose what
    // is still in it. A failed save() does not tell the map either.
    EXPECT_EQ(readFileBytes(path), whole.substr(0, whole.size() - 5));
    EXPECT_TRUE(told.empty());
}

// Killed saves of a style-set file, a drawing and an export leave the old file or the new.
TEST_F(StyleStoreTest, KilledSavesLeaveTheOldFileOrTheNew) {
    std::string oldStyles = "[styles]\n";
    for (int i = 1; i <= 400; ++i)
        oldStyles += std::to_string(i) + ".type=polygon\n" + std::to_string(i) + ".name=old " + std::to_string(i) + "\n";
    const auto renamed = [](Tstylesetrec& set) {
        // Every name changes, the first from "old 1" to "new 0", so a file that mixes old and new
        // content matches neither state.
        for (int i = 0; i < set.getcount(); ++i) Tos::WriteS(&set.getrec(i)->a, "name", "new " + std::to_string(i));
    };
    const std::filesystem::path sets = root / "sets", drawings = root / "drawings", exports = root / "exports";
    for (const auto& folder : {sets, drawings, exports}) std::filesystem::create_directories(folder);

    TkillSweep styleFile;
    styleFile.writer = "style set (TstyleStore::save)";
    styleFile.target = sets / "big.QVstyles";
    // The lambdas capture by reference and look up the target when they run, so styleFile,
    // oldStyles and renamed must live until runKillSweeps has returned. The same goes for the two
    // sweeps below.
    styleFile.putOld = [&] { os->WriteTextFile(styleFile.target.string(), oldStyles); };
    styleFile.save = [&] {
        // Each run opens the file afresh, so a save starts from what is on disk and not from the
        // set of an earlier run.
        TstyleStore s;
        s.open(styleFile.target.string());
        renamed(*s.set());
        return s.save();
    };

    TkillSweep drawingFile;
    drawingFile.writer = "drawing (TstyleStore::save)";
    drawingFile.target = drawings / "big.dra";
    drawingFile.putOld = [&] {
        TgobArray layer;
        for (int i = 0; i < 3000; ++i) layer.addPoint(i, i);
        TQVini& ini = layer.getIni();
        TStringList lines;
        lines.setText(oldStyles);
        // The text is parsed as an ini of its own so that its styles section can be copied into
        // the drawing's ini, which is then saved with the 3000 points.
        TQVini styles(lines);
        ini.addSection("styles", *styles.getSection("styles"));
        saveDra(layer, drawingFile.target.string());
    };
    drawingFile.save = [&] {
        TstyleStore s;
        s.open(drawingFile.target.string());
        renamed(*s.set());
        return s.save();
    };

    TkillSweep exported;
    exported.writer = "export of selected styles (TstyleListState::exportSelected)";
    exported.target = exports / "chosen.QVstyles";
    exported.putOld = [&] { os->WriteTextFile(exported.target.string(), oldStyles); };
    exported.save = [&] {
        std::unique_ptr<Tstylesetrec> set = setOf(oldStyles);
        renamed(*set);
        TstyleListState list;
        list.setSSR(set.get());
        std::vector<int> all;
        // None of these styles is hidden, so all 400 have a row and the export writes the full
        // set. Fewer rows would give a file unlike the expected new one.
        for (int i = 0; i < static_cast<int>(list.rows().size()); ++i) all.push_back(i);
        list.select(all, -1);
        return list.exportSelected(exported.target.string());
    };

    const TstateReader read = [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> out;
        // A file is judged by its style names. One that cannot be read gives an empty text, which
        // equals neither the old names nor the new.
        for (const auto& f : files) out.push_back(namesIn(f.string()));
        return out;
    };
    TreportRecorder recorder;  // cut files are refused by the reader
    for (const TkillFigures& figures : runKillSweeps({styleFile, drawingFile, exported}, read)) {
        // With no save tried, the zeros below would hold without proving anything.
        EXPECT_GT(figures.tried, 0);
        EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
        EXPECT_EQ(figures.left, 0);
    }
}

}  // namespace
