// The Google Earth overlay: its colour, the box in degrees or converted at the edges'
// midpoints, the KML and KMZ outputs (unzip lists the archive, GDAL reads the corners, cs2cs
// converts the midpoints), and Google Earth found through the desktop's default program for
// KML in a temporary XDG folder, started with an argument list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "platform/testing/scoped_env.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_GoogleGrab.h"
#include "raster_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks that a picture with a world file becomes a KML or KMZ ground overlay whose box lies where
// independent tools place it, and that the viewer is found and started correctly. The fixtures
// build on each other: the first supplies pictures, folder listings and checker programs, the
// second adds a private desktop configuration that names a chosen program as the KML viewer. A
// test makes a picture, hands it to an overlay, saves or launches, then inspects the files or the
// recorded shell request. Shared state is the global grid-shift object, the environment variables
// and the shell hook, so each is set before the code under test runs.
class GoogleTest : public RasterTest {
protected:
    // The base fixture runs first. The old global object is deleted before its pointer is
    // overwritten, so repeated set-ups do not leak one each.
    void SetUp() override {
        RasterTest::SetUp();
        // The British grid's shifts from the build's data folder.
        delete ostn;
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
    }
    // A 300 x 200 JPEG with its world file from the lower-left corner.
    std::string picture(const std::string& name, double x1, double y1, double mp) {
        // The world file turns the fixed pixel size into a box: with x1 = -2, y1 = 50 and mp =
        // 0.01 the east edge is -2 + 300 * 0.01 = 1 and the north edge 50 + 200 * 0.01 = 52.
        // Changing 300 or 200 moves the edges the tests expect.
        plat::Bitmap bm(300, 200);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        bm.fill(0x00FF00);
        std::vector<std::uint8_t> jpeg;
        // EXPECT, not ASSERT, because a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_TRUE(plat::encodeBitmap(bm, "jpeg", 0, 0, jpeg));
        const std::string file = save(name, std::string(jpeg.begin(), jpeg.end()));
        EXPECT_TRUE(TrasterCalibration().MakeWorldFile(file, 300, 200, x1, y1, mp));
        return file;
    }
    std::vector<std::string> namesIn(const fs::path& dir) const {
        std::vector<std::string> names;
        // Subfolders are passed over and not entered. The order of a directory iterator is
        // unspecified, hence the sort below before lists are compared.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string run(const std::string& program, const std::vector<std::string>& arguments) {
        std::string output;
        // A failing checker marks the test failed but does not stop it; whatever the program
        // printed is still returned to the caller.
        EXPECT_TRUE(plat::testing::runChecker(program, arguments, output)) << program << ": " << output;
        return output;
    }
};

TEST(GoogleColour, OpacityBecomesAlpha) {
    const struct {
        double percent;
        const char* colour;
    } cases[] = {{0, "00ffffff"}, {100, "ffffffff"}, {45, "73ffffff"}, {-5, "00ffffff"}, {250, "ffffffff"}};
    // The percent is held to 0 to 100, scaled to 255 and rounded, then written as the first two
    // hex digits: 45 gives 114.75, so 115, which is 73. Both -5 and 250 end at the nearest limit.
    for (const auto& c : cases) EXPECT_EQ(overlayColour(c.percent), c.colour) << c.percent;
}

TEST_F(GoogleTest, KmzHoldsTheDocumentAndTheImageOnly) {
    fs::create_directories(root / "out");
    TgoogleOverlay overlay;
    overlay.setsource(picture("view.jpg", -2, 50, 0.01));
    // This has the same name as the document inside the archive, so a save that built its KML
    // beside the target would overwrite it.
    writeFileBytes(root / "out" / "view.kml", "the user's own file");
    const std::string kmz = (root / "out" / "view.kmz").string();
    ASSERT_TRUE(overlay.saveOverlay(kmz, "Roads & <rivers>", 45));
    // The exact list also rules out a leftover image copy or working file in the folder.
    EXPECT_EQ(namesIn(root / "out"), (std::vector<std::string>{"view.kml", "view.kmz"}));
    EXPECT_EQ(readFileBytes(root / "out" / "view.kml"), "the user's own file");

    // The listing has one name per line in archive order, so this fixes the document as the first
    // entry as well as the contents.
    const std::string listing = run("unzip", {"-Z1", kmz});
    EXPECT_EQ(listing, "view.kml\nview_Google.jpg\n");
    // The image is named without a folder, since it sits beside the document in the archive. The
    // ampersand and angle brackets of the title must come out escaped or the XML would not parse.
    EXPECT_EQ(run("unzip", {"-p", kmz, "view.kml"}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
              "<GroundOverlay>\n<name>Roads &amp; &lt;rivers&gt;</name>\n<color>73ffffff</color>\n"
              "<Icon>\n<href>view_Google.jpg</href>\n</Icon>\n<LatLonBox>\n"
              "<north>52.00000000000000</north>\n<south>50.00000000000000</south>\n"
              "<east>1.00000000000000</east>\n<west>-2.00000000000000</west>\n"
              "</LatLonBox>\n</GroundOverlay>\n</kml>\n");
}

TEST_F(GoogleTest, KmlKeepsTheCopyBesideIt) {
    fs::create_directories(root / "out");
    TgoogleOverlay overlay;
    overlay.setsource(picture("view.jpg", -2, 50, 0.01));
    const std::string kml = (root / "out" / "map.kml").string();
    ASSERT_TRUE(overlay.saveOverlay(kml, "Map", 100));
    // The copy takes its name from the KML, map, and not from the source picture, view.
    EXPECT_EQ(namesIn(root / "out"), (std::vector<std::string>{"map.kml", "map_Google.jpg"}));
    const std::string text = readFileBytes(kml);
    // Unlike the KMZ, a loose KML refers to its image by the full path.
    EXPECT_NE(text.find("<href>" + (root / "out" / "map_Google.jpg").string() + "</href>"), std::string::npos);
    EXPECT_NE(text.find("<color>ffffffff</color>"), std::string::npos);
    // Equal bytes show that the JPEG is copied as it is, not decoded and compressed again.
    EXPECT_EQ(readFileBytes(root / "out" / "map_Google.jpg"), readFileBytes(root / "view.jpg"));
    // The extension picks the format, and one that is neither KML nor KMZ is refused.
    EXPECT_FALSE(overlay.saveOverlay((root / "out" / "map.txt").string(), "Map", 100));
}

TEST_F(GoogleTest, ProjectedEdgesConvertAtTheirMidpoints) {
    TlatLong grid;  // the British National Grid
    TgoogleOverlay overlay;
    // The overlay only points at the grid, which is declared first and so is destroyed after it.
    overlay.ll = &grid;
    // 300 x 200 pixels of 100 m from (400000, 300000) to (430000, 320000).
    overlay.setsource(picture("grid.jpg", 400000, 300000, 100));
    const std::string kmz = path("grid.kmz"), kml = path("grid.kml");
    ASSERT_TRUE(overlay.saveOverlay(kmz, "Grid", 45));
    ASSERT_TRUE(overlay.saveOverlay(kml, "Grid", 45));

    // GDAL reads the KML by a name relative to its folder: by a full one, it would look for a
    // full href below the KML's folder.
    // The midpoints of the north, south, west and east edges, by cs2cs.
    std::istringstream cs2cs(run("/bin/sh", {"-c",
                                             "printf '415000 320000\\n415000 300000\\n400000 310000\\n430000 310000\\n' |"
                                             " cs2cs -f %.8f EPSG:27700 EPSG:4326"}));
    // Each output line is latitude, longitude, height. The first two points give the north and
    // south latitudes, the last two the west and east longitudes; h only takes up the third
    // column.
    double lat[4], lon[4], h;
    for (int i = 0; i < 4; ++i) cs2cs >> lat[i] >> lon[i] >> h;
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    // Without a Python that can load GDAL the test fails rather than passing unchecked.
    ASSERT_FALSE(python.empty());
    // The script prints north, south, east, west for each file, the order in which the loop below
    // reads them. The pixel height t[5] is negative in a north-up image, so adding it times the
    // rows leads to the south edge.
    std::istringstream gdal(run(python, {"-c",
                                         "import os, sys\n"
                                         "from osgeo import gdal\n"
                                         "os.chdir(sys.argv[1])\n"
                                         "for name in sys.argv[2:]:\n"
                                         "    d = gdal.Open(name); t = d.GetGeoTransform()\n"
                                         "    print('%.8f %.8f %.8f %.8f' % (t[3], t[3] + t[5] * d.RasterYSize, "
                                         "t[0] + t[1] * d.RasterXSize, t[0]))\n",
                                         root.string(), "grid.kmz", "grid.kml"}));

    for (const char* file : {"kmz", "kml"}) {
        double north, south, east, west;
        gdal >> north >> south >> east >> west;
        // The tolerance of 1e-4 degrees is about 11 m of latitude, a ninth of one 100 m pixel.
        EXPECT_NEAR(north, lat[0], 1e-4) << file;
        EXPECT_NEAR(south, lat[1], 1e-4) << file;
        EXPECT_NEAR(west, lon[2], 1e-4) << file;
        EXPECT_NEAR(east, lon[3], 1e-4) << file;
    }
}

TEST_F(GoogleTest, EdgesThatDoNotConvertWriteNothing) {
    TgoogleOverlay overlay;
    overlay.setsource(picture("grid.jpg", 400000, 300000, 100));
    // Created before the first save so that it catches the reports of both failures, one for each
    // call.
    TreportRecorder recorder;
    EXPECT_FALSE(overlay.saveOverlay(path("none.kmz"), "Grid", 45));  // no coordinate system
    TlatLong grid;
    overlay.ll = &grid;
    overlay.setsource(picture("far.jpg", 9e7, 9e7, 100));  // far outside the grid
    EXPECT_FALSE(overlay.saveOverlay(path("far.kmz"), "Grid", 45));
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_FALSE(fs::exists(path("none.kmz")));
    EXPECT_FALSE(fs::exists(path("far.kmz")));
}

// What the program asks of the shell, answered yes.
class StartRecorder {
public:
    // The hook holds this object's address, so the recorder must stay where it is while installed.
    // Members are initialised in the order of their declaration, so seen already exists when
    // previous_ installs the hook.
    StartRecorder()
        : previous_(plat::setShellHook([this](const plat::ShellRequest& r) {
              seen.push_back(r);
              return true;
          })) {}
    // Putting the earlier hook back is essential: the installed one would otherwise write to a
    // destroyed recorder.
    ~StartRecorder() { plat::setShellHook(previous_); }
    std::vector<plat::ShellRequest> seen;

private:
    plat::ShellHook previous_;
};

class GoogleEarthTest : public GoogleTest {
protected:
    // Both variables point below the test's own folder, so the user's real default programs play
    // no part in the lookup.
    void SetUp() override {
        GoogleTest::SetUp();
        fs::create_directories(root / "config");
        fs::create_directories(root / "share" / "applications");
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (root / "config").string());
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (root / "share").string());
    }
    void TearDown() override {
        // The variables are released in the reverse order of setting, while the base fixture is
        // still up.
        data.reset();
        config.reset();
        GoogleTest::TearDown();
    }
    // The default program for KML: a desktop entry running program.
    void kmlOpensWith(const std::string& program) {
        // The lookup takes two steps: the KML type leads to viewer.desktop, and its Exec line to
        // the program. A second call overwrites both files and so replaces the default.
        writeFileBytes(root / "config" / "mimeapps.list",
                       "[Default Applications]\napplication/vnd.google-earth.kml+xml=viewer.desktop;\n");
        writeFileBytes(root / "share" / "applications" / "viewer.desktop",
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + program + " %f\n");
    }
    std::string stub(const std::string& relative) {
        // The file must exist and be executable to count as an installed program; it does nothing
        // if run.
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        writeFileBytes(file, "#!/bin/sh\nexit 0\n");
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    }
    std::unique_ptr<ScopedEnv> config, data;
};

TEST_F(GoogleEarthTest, FoundOnlyWhenItsPathSaysGoogle) {
    const std::string earth = stub("opt/Google/earth/googleearth");
    kmlOpensWith(earth);
    EXPECT_TRUE(isGooglePresent());
    EXPECT_EQ(exename(), earth);
    kmlOpensWith(stub("bin/marble"));
    EXPECT_FALSE(isGooglePresent());
    EXPECT_EQ(exename(), "");
    // Here the path does say google, but no file is there, so the name alone is not enough.
    kmlOpensWith((root / "opt/google/missing").string());
    EXPECT_FALSE(isGooglePresent());
}

TEST_F(GoogleEarthTest, LaunchOpensTheKmzWithAnArgumentList) {
    const std::string earth = stub("opt/google/earth/google-earth-pro");
    kmlOpensWith(earth);
    TgoogleOverlay overlay;
    EXPECT_TRUE(overlay.GooglePresent());
    overlay.setsource(picture("google.jpg", -2, 50, 0.01));
    // Must stand before the launch, so that the request is recorded.
    StartRecorder shell;
    ASSERT_TRUE(overlay.launch("Quorvale View"));
    const std::string kmz = os->getTempDir() + "Quorvale View.kmz";
    EXPECT_TRUE(fs::exists(kmz));
    ASSERT_EQ(shell.seen.size(), 1u);
    EXPECT_EQ(shell.seen[0].kind, plat::ShellRequest::Kind::Start);
    EXPECT_EQ(shell.seen[0].target, earth);
    // The title has a space, yet the archive's path arrives as one argument, with no quoting or
    // splitting by a shell.
    EXPECT_EQ(shell.seen[0].arguments, std::vector<std::string>{kmz});
}

}  // namespace
