// The dispatcher's and the frame's writes killed part-way: the reset of label places, the
// read-only mark, the frame's store, the export of each single-file type and every file of a
// directory export leave the old file or the new one, read by our drawing reader or by GDAL's ogrinfo (one run a sweep).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecExport.h"
#include "vector_tools/p_vecFrame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 400;

// A layer of points captioned with the word, their labels moved off their places.
void fillLayer(TgobArray& g, const std::string& word, int objects = kObjects) {
    for (int i = 0; i < objects; ++i) {
        Tgob& gob = *g.getItem(g.addPoint(i * 0.01 + word.size() * 0.001, 51 + (i % 50) * 0.01));
        gob.setCaption(word + " " + std::to_string(i));
        gob.setLabelx(3);
        gob.setLabely(-2);
    }
    g.updateBounds();
}

// A drawing's reading: its flag, objects, captions and label places; "unreadable" when it is not whole.
std::string drawingReading(const fs::path& file) {
    TreadDra reader;
    if (!reader.read(reader, file.string()) || !reader.complete()) return "unreadable";
    std::ostringstream text;
    text << (reader.readOnly ? "read-only " : "") << reader.getcount();
    for (int i = 0; i < reader.getcount(); ++i) {
        const Tgob& gob = *reader.getItem(i);
        text << "|" << gob.caption() << " " << gob.labelx() << " " << gob.labely();
    }
    return text.str();
}

// Drawings by our reader, survey notes (which no other tool reads) by their bytes; the other
// files by ogrinfo, all in one run, its features without the layer's name (the file's) and
// the time a GPX file was written.
std::vector<std::string> readings(const std::vector<fs::path>& files) {
    std::vector<std::string> read(files.size());
    std::string script = "for f; do echo \"== $f\"; ogrinfo -ro -al -q \"$f\" 2>&1 | "
                         "sed -e 's/^OGRFeature([^)]*)/F/' -e '/^Layer name/d' -e '/ time (DateTime)/d' | md5sum; done";
    std::vector<std::string> arguments = {"-c", script, "sh"};
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].extension() == ".dra") {
            read[i] = drawingReading(files[i]);
        } else if (files[i].extension() == ".xy") {
            read[i] = readFileBytes(files[i]);
        } else {
            arguments.push_back(files[i].string());
            others.push_back(i);
        }
    }
    if (others.empty()) return read;
    std::string output;
    EXPECT_TRUE(plat::testing::runChecker("sh", arguments, output)) << output;
    std::istringstream in(output);
    std::size_t next = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("== ", 0) != 0 && next < others.size()) read[others[next++]] = line;
    return read;
}

class VecActKillsTest : public VecActTest {
protected:
    TkillSweep sweepOf(const std::string& writer, const std::string& name, std::function<void(const std::string&)> putOld,
                       std::function<bool(const std::string&)> save) {
        const fs::path folder = root / writer, file = folder / name;
        fs::create_directories(folder);
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        sweep.putOld = [file, putOld] { putOld(file.string()); };
        sweep.save = [file, save] { return save(file.string()); };
        return sweep;
    }
    // The layer of the word written as a drawing.
    static void oldDrawing(const std::string& file) {
        TgobArray g;
        fillLayer(g, "old");
        EXPECT_TRUE(TwriteDra().write(g, file));
    }
    // Runs the sweeps, their states read in one batch: each killed, none cut, no temporaries.
    static void expectWhole(const std::vector<TkillSweep>& sweeps) {
        const std::vector<TkillFigures> figures = runKillSweeps(sweeps, readings);
        ASSERT_EQ(figures.size(), sweeps.size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
            EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
            EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
        }
    }
};

// The single-file exports apart, in two suites, so that the sweeps' runs go side by side.
class VecActExportKillsTest : public VecActKillsTest {
protected:
    // A sweep a format, each file exported from the layer of the word.
    void expectExportsWhole(std::initializer_list<const char*> extensions) {
        std::vector<TkillSweep> sweeps;
        for (const char* ext : extensions) {
            const auto exportOf = [](const std::string& word) {
                return [word](const std::string& file) {
                    TgobArray g;
                    fillLayer(g, word);
                    return vecActor().ExportFile(g, file);
                };
            };
            sweeps.push_back(sweepOf(std::string("export ") + ext, std::string("out.") + ext,
                                     [exportOf](const std::string& file) { EXPECT_TRUE(exportOf("old")(file)) << file; },
                                     exportOf("a new name")));
        }
        expectWhole(sweeps);
    }
};
class VecActTextExportKillsTest : public VecActExportKillsTest {};

TEST_F(VecActKillsTest, KilledWritesOfTheDispatcherAndTheFrameLeaveTheOldFileOrTheNew) {
    if (plat::findExecutable("ogrinfo").empty()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    TreportRecorder reports;  // the read-only mark's messages
    std::vector<TkillSweep> sweeps;
    for (int code : {240, 233})
        sweeps.push_back(sweepOf("code " + std::to_string(code), "drawing.dra", oldDrawing, [code](const std::string& file) {
            vecActor().pickDrawing = [file] { return file; };
            vecActor().display(code);
            return true;
        }));
    sweeps.push_back(sweepOf("frame store", "result.dra", oldDrawing, [](const std::string& file) {
        TvecFrame frame;
        TgobArray g;
        fillLayer(g, "a new name");
        return frame.SaveResultAs(g, file, 0);
    }));
    // "Save files to directory" of three sources as KML (a third of the objects each): a sweep
    // for each file of the three, each exporting all three into its own folder.
    const auto threeLayers = [](const std::string& word) {
        auto layers = std::make_shared<TgobArrays>();
        for (int i = 0; i < 3; ++i)
            fillLayer(*layers->getitem(layers->add()), word + " " + std::to_string(i), kObjects / 3);
        return layers;
    };
    TStringList sources;
    for (const char* name : {"/maps/a.dra", "/maps/b.dra", "/maps/c.dra"}) sources.add(name);
    for (const char* name : {"a.kml", "b.kml", "c.kml"}) {
        const auto saveAll = [threeLayers, sources](const std::string& word) {
            return [threeLayers, sources, word](const std::string& file) {
                const auto layers = threeLayers(word);
                return TvecExport(125).saveToDirectory(*layers, sources, Tos::ExtractFilePath(file), "", "", nullptr);
            };
        };
        sweeps.push_back(sweepOf(std::string("directory export ") + name, name,
                                 [saveAll](const std::string& file) { EXPECT_TRUE(saveAll("old")(file)) << file; },
                                 saveAll("a new name")));
    }
    expectWhole(sweeps);
}

TEST_F(VecActExportKillsTest, KilledExportsLeaveTheOldFileOrTheNew) {
    if (plat::findExecutable("ogrinfo").empty()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    expectExportsWhole({"dra", "dxf", "osm"});
}

TEST_F(VecActTextExportKillsTest, KilledTextExportsLeaveTheOldFileOrTheNew) {
    if (plat::findExecutable("ogrinfo").empty()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    expectExportsWhole({"csv", "kml", "gpx", "xy"});
}

}  // namespace
