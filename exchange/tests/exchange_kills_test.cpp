// Exchange writers killed part-way through a save: GDAL's readers read the old file (or set
// of files, a shapefile's or a MIF with its MID once our reader has opened it) or the new
// one, never a part, and the next save leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/i_csv.h"
#include "exchange/i_gpx.h"
#include "exchange/i_osm.h"
#include "exchange/p_Kml.h"
#include "exchange/p_dxf.h"
#include "exchange/p_mitab.h"
#include "exchange/p_shp.h"
#include "exchange/tests/exchange_fixture.h"
#include "foundation/i_base_types.h"
#include "foundation/testing/kill_sweep.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 300;
const std::vector<std::string> kShapefileParts = {".shp", ".shx", ".dbf", ".cpg"};

// Per file: its features as GDAL's vector drivers read them, layer by layer, as a count and
// a digest of each feature's layer number, geometry and fields (a shapefile's layer is named
// after its file).
const char* const kOgrReadings = R"(
import hashlib, sys
from osgeo import gdal, ogr
gdal.UseExceptions()
gdal.PushErrorHandler("CPLQuietErrorHandler")
for name in sys.argv[1:]:
    try:
        source = ogr.Open(name)
        rows = []
        for index, layer in enumerate(source):
            for feature in layer:
                shape = feature.GetGeometryRef()
                fields = [str(feature.GetField(i)) for i in range(feature.GetFieldCount())]
                rows.append("|".join([str(index), shape.ExportToWkt() if shape else ""] + fields))
        print(f"{len(rows)} features {hashlib.sha1(chr(10).join(rows).encode()).hexdigest()}")
    except Exception as e:
        print("unreadable:", type(e).__name__, str(e).replace(chr(10), " "))
)";

std::vector<std::string> ogrReadings(const std::vector<fs::path>& files) { return pythonReadings(kOgrReadings, files); }

// Our readers open each shapefile and MIF/MID set first, completing what a killed save left;
// GDAL then reads what they leave.
std::vector<std::string> readingsAfterOurReaders(const std::vector<fs::path>& files) {
    int pending = 0;  // states a kill left after the journal
    for (const fs::path& file : files) {
        pending += fs::exists(file.string() + ".committing") ? 1 : 0;
        if (file.extension() == ".shp") {
            TgobArray layer;
            TReadShp reader;
            EXPECT_TRUE(reader.Read(layer, file.string())) << file << ": " << reader.err();
        } else if (file.extension() == ".mif") {
            TreadMapInfo reader;
            EXPECT_TRUE(reader.open(file.string())) << file << ": " << reader.rt.err();
        }
    }
    std::cout << "sets our readers completed: " << pending << std::endl;
    return ogrReadings(files);
}

// The files a set's save may leave beside its parts: the parts' temporaries and the journal.
std::vector<std::string> setCompanions(const std::vector<std::string>& parts) {
    std::vector<std::string> companions(parts.begin() + 1, parts.end());
    for (const std::string& part : parts) companions.push_back(part + ".saving");
    companions.push_back(parts.front() + ".committing");
    return companions;
}

// Longitude and latitude of object i, moved by the word's length so that old and new differ
// in place as well as in name.
double lonOf(int i, const std::string& word) { return -2 + i * 0.001 + word.size() * 0.0001; }
double latOf(int i) { return 51 + (i % 100) * 0.001; }

// A layer of kObjects objects of the type (1 point, 2 line, 6 polygon) captioned with the word.
void fillLayer(TgobArray& g, int type, const std::string& word) {
    g.addColumn("note", "", 1);
    for (int i = 0; i < kObjects; ++i) {
        const double x = lonOf(i, word), y = latOf(i);
        const int at = type == 1   ? g.addPoint(x, y)
                       : type == 2 ? g.add(2, Txyvalues{{x, y}, {x + 0.0005, y + 0.0005}, {x + 0.001, y}})
                                   : g.add(6, TpolyXyValues{{{x, y}, {x + 0.0005, y}, {x + 0.0005, y + 0.0005}, {x, y}}});
        Tgob& gob = *g.getItem(at);
        gob.setCaption(word + " " + std::to_string(i));
        gob.setcol(0, word + " note " + std::to_string(i));
        gob.styleNumber = i % 7;
    }
    g.updateBounds();
}

class ExchangeKillsTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        if (plat::testing::pythonWith("osgeo.ogr").empty()) GTEST_SKIP() << "no Python with GDAL (python3-gdal)";
    }
    // A sweep of the save into `name` in a folder of the writer's own, whose old content the
    // same save with the word "old" makes.
    TkillSweep sweepOf(const std::string& writer, const std::string& name,
                       const std::function<bool(const std::string& file, const std::string& word)>& save) {
        const fs::path folder = root / writer, file = folder / name;
        fs::create_directories(folder);
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        sweep.putOld = [file, save] { EXPECT_TRUE(save(file.string(), "old")) << file; };
        sweep.save = [file, save] { return save(file.string(), "a new name"); };
        return sweep;
    }
    static void expectWhole(const std::vector<TkillFigures>& figures, const std::vector<TkillSweep>& sweeps) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
            EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
            EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
        }
    }
    // For writers of several files, which cannot be renamed at once: a kill between the
    // renames, which follow one another once all the files are on the disk, leaves new files
    // beside old ones, which GDAL reads as neither layer. Every kept file is whole, old or
    // new, and only such mixed sets read as cut.
    static void expectEachFileWhole(const std::vector<TkillFigures>& figures, const std::vector<TkillSweep>& sweeps) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
            EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
            EXPECT_EQ(figures[i].cut, mixedStates(sweeps[i]))
                << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        }
    }
    // For sets that our readers complete: every state, once read by them, reads as the old
    // set or the new one and holds no file of the other.
    static void expectSetsWhole(const std::vector<TkillFigures>& figures, const std::vector<TkillSweep>& sweeps,
                                const std::vector<std::vector<std::string>>& parts) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
            EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
            EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
            const int mixed = mixedStates(sweeps[i], parts[i]);
            EXPECT_EQ(mixed, 0) << sweeps[i].writer;
            std::cout << sweeps[i].writer << ": sets mixed after reading " << mixed << std::endl;
        }
    }
    static int mixedStates(const TkillSweep& sweep) {
        std::vector<std::string> extensions = {sweep.target.extension().string()};
        extensions.insert(extensions.end(), sweep.companions.begin(), sweep.companions.end());
        return mixedStates(sweep, extensions);
    }
    static int mixedStates(const TkillSweep& sweep, const std::vector<std::string>& extensions) {
        const fs::path states = sweep.target.parent_path().string() + ".states";
        int mixed = 0;
        for (const auto& entry : fs::directory_iterator(states)) {
            const fs::path state = entry.path();
            if (state.extension() != extensions.front() || state.stem() == "old" || state.stem() == "new") continue;
            bool someOld = false, someNew = false;  // files of only the one content or the other
            for (const std::string& extension : extensions) {
                const fs::path file = fs::path(state).replace_extension(extension);
                if (!fs::exists(file) && !fs::exists(states / ("new" + extension))) continue;
                const std::string bytes = readFileBytes(file);
                const bool isNew = bytes == readFileBytes(states / ("new" + extension));
                const bool isOld = bytes == readFileBytes(states / ("old" + extension));
                EXPECT_TRUE(isNew || isOld) << sweep.writer << ": " << state.stem() << extension << " is cut";
                someOld = someOld || (isOld && !isNew);
                someNew = someNew || (isNew && !isOld);
            }
            mixed += someOld && someNew;
        }
        return mixed;
    }
};

// One suite a family, so that they run side by side.
class ShapefileKillsTest : public ExchangeKillsTest {};
class XmlKillsTest : public ExchangeKillsTest {};
class CsvKillsTest : public ExchangeKillsTest {};
class CadKillsTest : public ExchangeKillsTest {
protected:
    static std::unique_ptr<TgobArray> lines(const std::string& word) {
        auto g = std::make_unique<TgobArray>();
        fillLayer(*g, 2, word);
        return g;
    }
    TkillSweep mapInfoSweep(const std::string& writer, const std::string& name) {
        return sweepOf(writer, name, [](const std::string& file, const std::string& word) {
            TwriteMapInfo mapInfo;
            return mapInfo.write(*lines(word), file);
        });
    }
};
class TabKillsTest : public CadKillsTest {};

}  // namespace

// A shapefile's files are left as the old set or the new one, once our reader has opened them.
TEST_F(ShapefileKillsTest, KilledShapefileSavesLeaveTheOldSetOrTheNew) {
    const struct {
        const char* folder;
        int type;
    } layers[] = {{"points", 1}, {"lines", 2}, {"polygons", 6}};
    std::vector<TkillSweep> sweeps;
    for (const auto& layer : layers) {
        TkillSweep sweep = sweepOf(std::string("shapefile ") + layer.folder, "layer.shp",
                                   [type = layer.type](const std::string& file, const std::string& word) {
                                       TgobArray g;
                                       fillLayer(g, type, word);
                                       TwriteSHP writer;
                                       return writer.Write(g, file);
                                   });
        sweep.companions = setCompanions(kShapefileParts);
        sweeps.push_back(sweep);
    }
    expectSetsWhole(runKillSweeps(sweeps, readingsAfterOurReaders), sweeps,
                    std::vector<std::vector<std::string>>(sweeps.size(), kShapefileParts));
}

TEST_F(XmlKillsTest, KilledXmlSavesLeaveTheOldFileOrTheNew) {
    const TDateTime time = dateTimeOf(2024, 5, 1, 9, 8, 7);
    const std::vector<TkillSweep> sweeps = {
        sweepOf("KML (TkmlWrite)", "places.kml",
                [](const std::string& file, const std::string& word) {
                    TkmlWrite writer(file);
                    for (int i = 0; i < kObjects; ++i)
                        writer.writePoint(lonOf(i, word), latOf(i), i, word + " " + std::to_string(i), "", "");
                    return writer.save();
                }),
        sweepOf("GPX (TgpxWrite)", "places.gpx",
                [time](const std::string& file, const std::string& word) {
                    TgpxWrite writer(file);
                    for (int i = 0; i < kObjects; ++i)
                        writer.writeWayPt(lonOf(i, word), latOf(i), i, word + " " + std::to_string(i), time, "", "");
                    return writer.save();
                }),
        sweepOf("OSM (TosmWrite)", "places.osm",
                [](const std::string& file, const std::string& word) {
                    TosmWrite writer(file);
                    for (int i = 0; i < kObjects; ++i) {
                        TStringList tags;
                        tags.add("name=" + word + " " + std::to_string(i));
                        writer.writePoint(lonOf(i, word), latOf(i), &tags);
                    }
                    return writer.save();
                }),
    };
    expectWhole(runKillSweeps(sweeps, ogrReadings), sweeps);
}

TEST_F(CsvKillsTest, KilledCsvSavesLeaveTheOldTableOrTheNew) {
    const std::vector<TkillSweep> sweeps = {
        sweepOf("CSV (TwriteCsv)", "table.csv", [](const std::string& file, const std::string& word) {
            TgobArray g;
            fillLayer(g, 1, word);
            TwriteCsv writer;
            return writer.write(g, file);
        }),
    };
    expectWhole(runKillSweeps(sweeps, ogrReadings), sweeps);
}

// DXF drawings and MapInfo's interchange pair.
TEST_F(CadKillsTest, KilledDxfAndMifSavesLeaveTheOldFilesOrTheNew) {
    const std::vector<std::string> mifParts = {".mif", ".mid"};
    std::vector<TkillSweep> sweeps = {
        sweepOf("DXF (TwriteDXF)", "drawing.dxf",
                [](const std::string& file, const std::string& word) {
                    TwriteDXF writer;
                    return writer.write(*lines(word), file);
                }),
        mapInfoSweep("MIF/MID (TwriteMapInfo)", "layer.mif"),
    };
    sweeps.back().companions = setCompanions(mifParts);
    expectSetsWhole(runKillSweeps(sweeps, readingsAfterOurReaders), sweeps, {{".dxf"}, mifParts});
}

// The .tab set, written through GDAL: a suite of its own, so that it runs beside the others.
TEST_F(TabKillsTest, KilledTabSavesLeaveEachFileOldOrNew) {
    if (!TrawTab().present()) GTEST_SKIP() << "GDAL's library does not load";
    std::vector<TkillSweep> sweeps = {mapInfoSweep("TAB (TwriteMapInfo)", "layer.tab")};
    sweeps.back().companions = {".dat", ".map", ".id"};
    expectEachFileWhole(runKillSweeps(sweeps, ogrReadings), sweeps);
}
