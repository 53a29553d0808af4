// The utilities manager's writes killed part-way: a data template applied to a drawing, the
// style macro's save of a style-set file, a CSV style table imported into one, a column added
// to a drawing in place and attributes exported as CSV by macro leave the old file or the
// new, read by our own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_styleMacro.h"
#include "vector_tools/p_utility.h"

namespace fs = std::filesystem;

namespace utility_kills {  // named: the unity batches join this file with the dispatcher's kills

// Both counts go into the readings, so a file that lost objects or styles cannot read the same as
// a whole one.
constexpr int kObjects = 400, kStyles = 300;

// A drawing's objects, captions and columns; "unreadable" when it is not whole.
std::string drawingReading(const fs::path& file) {
    // The reader is itself the array it fills, hence it is passed to its own read. A true result
    // is not enough: complete() must hold too before the objects count as whole.
    TreadDra reader;
    if (!reader.read(reader, file.string()) || !reader.complete()) return "unreadable";
    std::ostringstream text;
    // The count, then the column names after spaces, then the captions after bars. The old drawing
    // of the template sweep reads "400 old|spot 0|spot 1" and so on.
    text << reader.getcount();
    if (reader.columns())
        for (int i = 0; i < reader.columns()->count(); ++i) text << " " << reader.columns()->getName(i);
    for (int i = 0; i < reader.getcount(); ++i) text << "|" << reader.getItem(i)->caption();
    return text.str();
}

// A style set's [styles] lines.
std::string stylesReading(const fs::path& file) {
    TQVini ini(file.string(), true);
    TStringList lines;
    ini.ReadSectionValues("styles", lines);
    return std::to_string(lines.count()) + "|" + lines.text();
}

// Gives one reading per file in the order of the files, chosen by extension. Whatever is neither
// .dra nor .csv is read as a style set, so a sweep over another kind of file needs its own branch
// here. CSV files are compared byte for byte.
std::vector<std::string> readings(const std::vector<fs::path>& files) {
    std::vector<std::string> read;
    for (const fs::path& f : files)
        read.push_back(f.extension() == ".dra"   ? drawingReading(f)
                       : f.extension() == ".csv" ? readFileBytes(f)
                                                 : stylesReading(f));
    return read;
}

// Two lines for each style: with the word "old", style 1 gives "1.type=polygon" and "1.name=old
// 1". The word is what tells an old reading from a new one.
std::string styleSetText(const std::string& word) {
    std::string text = "[styles]\r\n";
    for (int i = 1; i <= kStyles; ++i)
        text += std::to_string(i) + ".type=polygon\r\n" + std::to_string(i) + ".name=" + word + " " + std::to_string(i) + "\r\n";
    return text;
}

TStringList lines(std::initializer_list<std::string> items) {
    TStringList list;
    for (const std::string& item : items) list.add(item);
    return list;
}

// Two of the writers are reached through menu actions that ask for files, so the file chooser is
// replaced by a list of prepared answers. The others take their file names in macro lines.
class UtilityKillsTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // Hands out the answers from the front, one per question, and acts as a cancelled dialog
        // when none is left. They must therefore stand in the order in which the action asks.
        man.desk.chooseFile = [this](const TfileChoice&, std::string& fname) {
            if (answers.empty()) return false;
            fname = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        man.desk.editStyleSet = [](const std::string&) {};
    }
    // Gives each writer a folder of its own, so that files one writer leaves behind are not taken
    // for another's.
    TkillSweep sweepOf(const std::string& writer, const std::string& name, std::function<void(const std::string&)> putOld,
                       std::function<bool(const std::string&)> save) {
        const fs::path folder = root / writer, file = folder / name;
        fs::create_directories(folder);
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        // The suffix SQLite gives the rollback journal of a database. It is set for every sweep,
        // those over CSV and style-set files too.
        sweep.companions = {"-journal"};
        // The file and the function are captured by value, since the sweep is run after this
        // function has returned.
        sweep.putOld = [file, putOld] { putOld(file.string()); };
        sweep.save = [file, save] { return save(file.string()); };
        return sweep;
    }
    TutilityMan man;
    std::vector<std::string> answers;
};

TEST_F(UtilityKillsTest, KilledWritesLeaveTheOldFileOrTheNew) {
    TreportRecorder reports;
    const std::string templ = file("columns.txt", "owner,1,20\r\nheight,6,10\r\n");
    const std::string csv = path("table.csv");
    {
        // The source of the style import, written once ahead of the sweeps. Its names begin with
        // "imported" and those of the old set with "old", so the two states read differently.
        Tstylesetrec set;
        for (int i = 1; i <= kStyles; ++i) set.setProperty(std::to_string(i) + ".name", "imported " + std::to_string(i));
        ASSERT_TRUE(set.savetofile(csv));
    }
    std::vector<TkillSweep> sweeps;
    sweeps.push_back(sweepOf("template", "drawing.dra",
                             [](const std::string& f) {
                                 TgobArray g;
                                 for (int i = 0; i < kObjects; ++i) add(g, 1, {{i * 1.0, 5.0}}, 0, "spot " + std::to_string(i));
                                 g.addColumn("old", "x", 1);
                                 EXPECT_TRUE(TwriteDra().write(g, f));
                             },
                             [this, templ](const std::string& f) {
                                 // Filled again for each save, because the chooser uses the
                                 // answers up. The action asks for the drawing first and the
                                 // template second. It gives no result here, so the save reports
                                 // true and the readings decide.
                                 answers = {f, templ};
                                 man.doData(2005, "");
                                 return true;
                             }));
    sweeps.push_back(sweepOf("style macro", "set.QVstyles",
                             [](const std::string& f) { writeFileBytes(f, styleSetText("old")); },
                             [](const std::string& f) {
                                 // This local list hides the helper lines() inside the lambda. The
                                 // macro sets the names of styles the old file already has, from
                                 // "old 1" to "new 1" and so on.
                                 TStringList lines;
                                 lines.add("filename=" + f);
                                 for (int i = 1; i <= kStyles; ++i) lines.add(std::to_string(i) + ".name=new " + std::to_string(i));
                                 return styleMacro(lines, nullptr, nullptr);
                             }));
    sweeps.push_back(sweepOf("style import", "imported.QVstyles",
                             [](const std::string& f) { writeFileBytes(f, styleSetText("old")); },
                             [this, csv](const std::string& f) {
                                 // The table to import is asked for first and the style set it
                                 // goes into second, the reverse of the template action, where the
                                 // target comes first.
                                 answers = {csv, f};
                                 man.doStyles(3002, "");
                                 return true;
                             }));
    // Serves twice: it writes the source of the CSV export, and it puts back the old drawing of
    // the add attribute sweep.
    const auto spots = [](const std::string& f) {
        TgobArray g;
        for (int i = 0; i < kObjects; ++i) add(g, 1, {{i * 1.0, 5.0}}, 0, "spot " + std::to_string(i));
        EXPECT_TRUE(TwriteDra().write(g, f));
    };
    const std::string source = path("spots.dra");
    spots(source);
    // Without a target line the macro changes the drawing named by filename, so the file being
    // swept is both read and replaced.
    sweeps.push_back(sweepOf("add attribute", "added.dra", spots, [this](const std::string& f) {
        return man.runMacro(55, lines({"command=add attribute", "filename=" + f, "height=double;1"}));
    }));
    // The old file has one row under one heading and the new one three columns for 400 points, so
    // the two cannot be confused.
    sweeps.push_back(sweepOf("export attributes", "spots.csv",
                             [](const std::string& f) { writeFileBytes(f, "caption\r\nold\r\n"); },
                             [this, source](const std::string& f) {
                                 return man.runMacro(54, lines({"source=" + source, "target=" + f,
                                                                "attributes=caption;seed x;seed y"}));
                             }));
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, readings);
    // ASSERT, because the loop uses one index for both lists.
    ASSERT_EQ(figures.size(), sweeps.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // A sweep that tried no kill would pass the two checks below without having shown
        // anything.
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}

}  // namespace utility_kills
