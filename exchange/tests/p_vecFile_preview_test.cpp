// The preview panel's decisions: the message for what it does not open, the picker's mode
// from its allowed types, OK after a preview, the failure text and the list lines; layers
// read for a preview, and the truncated and garbage files a click may open.
#include "exchange/p_vecFile_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/p_dxf.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "exchange/testing/preview_files.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "raster/i_BitCalibrate.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector/i_dbase.h"

namespace {

class PreviewPlanTest : public ExchangeTest {
protected:
    // A sparse file of that size, so large files cost no disk.
    std::string sized(const std::string& name, std::uintmax_t size) {
        const std::string p = file(name, "");
        // The added bytes read as zeros, so none of these files has valid content: decidePreview
        // can only go by name and size.
        std::filesystem::resize_file(p, size);
        return p;
    }
};

// The picker's test has a helper of the same name; the unnamed namespace keeps the two apart when
// both are linked into one program.
bSet setOf(std::initializer_list<int> types) {
    bSet s;
    for (int t : types) s.set(static_cast<std::size_t>(t));
    return s;
}

// The limit is inclusive: a file of exactly previewLimit bytes is still shown and one byte more is
// refused. The ecw kind is exempt, so the same 100 MB that stop a tif pass for an ecw, and without
// a message.
TEST_F(PreviewPlanTest, MessagesForFilesNotPreviewed) {
    // 104,857,600 bytes, which fits the unsigned arithmetic and lies above previewLimit, as the
    // refused big.tif shows.
    const std::uintmax_t big = 100u * 1024 * 1024;
    struct Case {
        std::string name;
        std::uintmax_t size;
        TpreviewKind kind;
        std::string message;
    } cases[] = {
        {"big.tif", big, TpreviewKind::none, "File too large to preview"},
        {"big.ecw", big, TpreviewKind::ecw, ""},
        {"edge.tif", previewLimit, TpreviewKind::raster, ""},
        {"over.shp", previewLimit + 1, TpreviewKind::none, "File too large to preview"},
        {"a.shp", 100, TpreviewKind::layer, ""},
        {"a.dxf", 100, TpreviewKind::layer, ""},
        {"a.ter", 100, TpreviewKind::grid, ""},
        {"a.asc", 100, TpreviewKind::grid, ""},
        {"a.csv", 100, TpreviewKind::lines, ""},
        {"a.jp2", 100, TpreviewKind::ecw, ""},
        {"a.doc", 100, TpreviewKind::none, "No preview available"},
        {"a.docx", 100, TpreviewKind::none, "No preview available"},
        {"a.emf", 100, TpreviewKind::none, "No preview available"},
        {"a.wmf", 100, TpreviewKind::none, "No preview available"},
        {"a.rtf", 100, TpreviewKind::document, ""},
    };
    for (const Case& c : cases) {
        const TpreviewDecision d = decidePreview(sized(c.name, c.size), previewLimit);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.message, c.message) << c.name;
        EXPECT_FALSE(d.missing) << c.name;
    }
    EXPECT_EQ(decidePreview("", previewLimit).message, "No file selected");
    // Created and then removed, so the name is certain to be absent.
    const std::string gone = sized("gone.shp", 10);
    std::filesystem::remove(gone);
    // The test folder itself is among the absent ones: a directory exists on disk but does not
    // count as a file to preview.
    for (const std::string& absent : {std::string(), gone, root.string()}) {
        const TpreviewDecision d = decidePreview(absent, previewLimit);
        // An empty name sets missing just as a vanished file does; only the text differs.
        EXPECT_EQ(d.message, absent.empty() ? "No file selected" : "File does not exist") << absent;
        EXPECT_TRUE(d.missing) << absent;
    }
}

// Styles need type 181 and data type 15 here; 27 alone gives no preview at all. The last two rows
// differ only in the default type, which is enough to switch the preview on.
TEST_F(PreviewPlanTest, ModeFromAllowedTypes) {
    struct Case {
        bSet allowed;
        int fdef;
        bool asStyles, asData, withPreview;
    } cases[] = {
        {setOf({27}), 27, false, false, false},
        {setOf({15, 27}), 27, false, true, true},
        {setOf({181}), 181, true, false, true},
        {setOf({6, 7}), 6, false, false, true},
        {setOf({13}), 13, false, false, false},  // orthoquads: no preview
        {setOf({13}), 6, false, false, true},    // the default type counts
    };
    for (const Case& c : cases) {
        const TpreviewMode m = previewMode(c.allowed, c.fdef);
        // to_string puts the highest bit first, so dropping 200 characters leaves the low type
        // numbers in the failure text.
        EXPECT_EQ(m.asStyles, c.asStyles) << c.allowed.to_string().substr(200);
        EXPECT_EQ(m.asData, c.asData);
        EXPECT_EQ(m.withPreview, c.withPreview);
    }
}

// The rule behind the rows: a name is required in any case; with one, OK is enabled when saving
// (mode 1), when there is no preview, or when the preview was valid. Mode 4 waits for the preview
// just as mode 0 does.
TEST_F(PreviewPlanTest, OkAfterPreview) {
    struct Case {
        int pickmode;
        bool named, withPreview, valid, ok;
    } cases[] = {
        {1, true, true, false, true},  // saving never waits on the preview
        {1, false, true, true, false},
        {0, true, true, false, false},
        {0, true, true, true, true},
        {0, true, false, false, true},
        {4, true, true, false, false},
        {0, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewOkEnabled(c.pickmode, c.named, c.withPreview, c.valid), c.ok) << c.pickmode << c.named;
}

// pick() hands out a number, and a late preview asks with current() whether its number still
// counts. A newer pick or finish() makes older numbers stale, so no timer has to be stopped.
TEST_F(PreviewPlanTest, LatePreviewCancelledByNextPickOrEnd) {
    TpendingPreview pending;
    const int first = pending.pick();
    const int second = pending.pick();
    EXPECT_FALSE(pending.current(first));
    EXPECT_TRUE(pending.current(second));
    pending.finish();
    EXPECT_FALSE(pending.current(second));
    // After finish() a new pick counts again, so one object can serve several dialogs in a row.
    EXPECT_TRUE(pending.current(pending.pick()));
}

TEST_F(PreviewPlanTest, FailureText) {
    // The failure text wraps the step that was being done; fileTypeStep turns a type number into
    // such a step, here 7 into "filetype: dxf".
    EXPECT_EQ(invalidText(fileTypeStep(7)), "Invalid file(error=filetype: dxf)");
    EXPECT_EQ(invalidText("draw 1"), "Invalid file(error=draw 1)");
}

TEST_F(PreviewPlanTest, AttributeBlocks) {
    // Only NAME and AREA are passed in: layerBlock itself adds "style number" as type 3 and
    // "caption" as type 1. Headings carry type 0, which sets them apart from fields.
    const std::vector<TattrEntry> layer = layerBlock(2, {{"NAME", 1}, {"AREA", 2}});
    const std::vector<TattrEntry> wantLayer{{"records: 2", 0}, {"   fields", 0}, {"style number", 3},
                                            {"caption", 1},    {"NAME", 1},      {"AREA", 2}};
    EXPECT_EQ(layer, wantLayer);
    // A table has no styles or captions, so those two lines are missing here, and a line with the
    // table's name pushes the others one level further in.
    const std::vector<TattrEntry> table = dataBlock("roads", 12, {{"id", 3}});
    const std::vector<TattrEntry> wantTable{{"table: roads", 0}, {"   records: 12", 0}, {"      fields", 0}, {"id", 3}};
    EXPECT_EQ(table, wantTable);
}

TEST_F(PreviewPlanTest, ExtentAndCalibrationLines) {
    // Two roundings that look odd but are right: the double nearest to 1.005 lies just below it
    // and gives 1.00, and 300000.125 is an exact tie, which goes to the even digit, 300000.12.
    EXPECT_EQ(extentLines(-1.005, 2, 300000.125, 4.5),
              (std::vector<std::string>{"minimum X: -1.00", "minimum Y: 2.00", "maximum X: 300000.12",
                                        "maximum Y: 4.50"}));
    // With kind 0 the extent and the metres per pixel are left out although they are filled in;
    // only the size in pixels is given.
    EXPECT_EQ(calibrationLines({0, 0, 0, 0, 0, 1, 640, 480}),
              (std::vector<std::string>{"not calibrated", "width: 640 pixels", "height: 480 pixels"}));
    // The numbers agree with each other: 64 metres over 640 pixels and 48 over 480 are both 0.1
    // per pixel.
    const std::vector<std::string> world = calibrationLines({1, 100, 200, 164, 248, 0.1, 640, 480});
    EXPECT_EQ(world, (std::vector<std::string>{"calibration type: world file", "minimum X: 100.00",
                                               "minimum Y: 200.00", "maximum X: 164.00", "maximum Y: 248.00",
                                               "metres per pixel: 0.10000", "width: 640 pixels",
                                               "height: 480 pixels"}));
    struct Kind {
        int kind;
        std::string text;
    } kinds[] = {{2, "integral calibration"}, {3, "GEOTIFF integral calibration"},
                 {4, "Quorvale integral calibration"}, {5, "derived from filename"}, {6, "not calibrated"}};
    for (const Kind& k : kinds) {
        // Only the kind is set, and only a part of the first line is compared, so its remaining
        // wording is free to change. An unknown kind such as 6 reads as not calibrated.
        TcalibrationView c;
        c.kind = k.kind;
        const std::string first = calibrationLines(c).front();
        EXPECT_NE(first.find(k.text), std::string::npos) << k.kind << ": " << first;
    }
}

TEST_F(PreviewPlanTest, UncalibratedTiffGivesItsSize) {
    TrasterCalibration calibration;
    TcalibrationView view;
    ASSERT_TRUE(rasterCalibrationView(file("plain.tif", plainTiff(37, 21)), calibration, view));
    EXPECT_EQ(calibrationLines(view),
              (std::vector<std::string>{"not calibrated", "width: 37 pixels", "height: 21 pixels"}));
    // The world file gives the centre of a 2 metre pixel, so the edges lie 1 metre further out:
    // left 102 - 1 = 101, top 298 + 1 = 299. The other two follow from the size: 101 + 37 * 2 =
    // 175 and 299 - 21 * 2 = 257.
    file("placed.tfw", "2\n0\n0\n-2\n102\n298\n");  // the upper-left pixel's centre
    // The view and the calibration are used again, so values left from the first image would show
    // in the lines below.
    ASSERT_TRUE(rasterCalibrationView(file("placed.tif", plainTiff(37, 21)), calibration, view));
    EXPECT_EQ(calibrationLines(view),
              (std::vector<std::string>{"calibration type: world file", "minimum X: 101.00", "minimum Y: 257.00",
                                        "maximum X: 175.00", "maximum Y: 299.00", "metres per pixel: 2.00000",
                                        "width: 37 pixels", "height: 21 pixels"}));
    EXPECT_FALSE(rasterCalibrationView(file("junk.tif", "not an image"), calibration, view));
}

// A margin of 4 pixels is kept on each side. In the tall case 208 - 8 = 200 by 128 - 20 - 8 = 100
// pixels are free; 100 x 200 shrinks to 50 x 100 and is centred at 4 + (200 - 50) / 2 = 79. An
// image without width, or a bitmap smaller than its margins, gives an empty box.
TEST_F(PreviewPlanTest, ImagesFittedAndCentred) {
    struct Case {
        int bmW, bmH, tabH, imgW, imgH;
        TfitBox box;
    } cases[] = {
        {208, 208, 0, 100, 100, {4, 4, 204, 204}},
        {208, 128, 20, 200, 100, {4, 4, 204, 104}},   // wide: the width fills
        {208, 128, 20, 100, 200, {79, 4, 129, 104}},  // tall: the height fills, centred
        {208, 128, 20, 0, 100, {}},
        {6, 6, 0, 10, 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitImage(c.bmW, c.bmH, c.tabH, c.imgW, c.imgH), c.box) << c.imgW << "x" << c.imgH;
    // Units per pixel over the 100 pixels left inside the margins: 1000 / 100 = 10 and 400 / 100 =
    // 4. The larger one is taken so that both directions fit.
    EXPECT_DOUBLE_EQ(gridPreviewScale(1000, 400, 108, 108), 10.0);
    EXPECT_DOUBLE_EQ(gridPreviewScale(100, 400, 108, 108), 4.0);
}

class PreviewLayerTest : public ExchangeTest {
protected:
    // The leading :: is needed: within the class the bare name finds this member, which takes no
    // argument, instead of the shared function.
    std::string twoColumnShapefile() { return ::twoColumnShapefile(path("two")); }
};

TEST_F(PreviewLayerTest, ShapefileAttributesAndExtent) {
    const auto layer = readPreviewLayer(twoColumnShapefile(), 6);
    ASSERT_TRUE(layer);
    const std::vector<TattrEntry> lines = layerAttributes(*layer);
    // Checked with ASSERT because the lines are indexed right after it, and a shorter list would
    // be read past its end.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "records: 3");
    EXPECT_EQ(lines[1].text, "   fields");
    EXPECT_EQ(lines[2], (TattrEntry{"style number", 3}));
    EXPECT_EQ(lines[3], (TattrEntry{"caption", 1}));
    EXPECT_EQ(lines[4].text, "NAME");
    EXPECT_EQ(lines[5].text, "AREA");
    // Only a known type is asked for, not a particular one, while the two fixed lines above are
    // compared with their exact types.
    EXPECT_GT(lines[5].type, 0);
    EXPECT_EQ(layerExtent(*layer),
              (std::vector<std::string>{"minimum X: 0.00", "minimum Y: 10.00", "maximum X: 2.00", "maximum Y: 12.00"}));
    EXPECT_FALSE(layerHasStyles(*layer));
}

// A small layer of points and a line, the source of the valid files.
void fill(TgobArray& layer) {
    layer.getColumns().Add(1)->name = "NAME";
    // From -1, 51 to -0.81, 51.19: values that are also valid degrees, so the same layer can go
    // into KML and GPX without a conversion.
    for (int i = 0; i < 20; ++i) layer.addPoint(-1.0 + i * 0.01, 51.0 + i * 0.01);
    layer.updateBounds();
}

// Opened as binary so that no line ends are translated and the halved copy is cut from the true
// bytes. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreviewLayerTest, DrawingWithoutStylesHasNone) {
    TgobArray layer;
    fill(layer);
    TwriteDra writer;
    ASSERT_TRUE(writer.write(layer, path("plain.dra")));
    const auto read = readPreviewLayer(path("plain.dra"), 1);
    ASSERT_TRUE(read);
    // All 20 points come back, so the missing styles are not simply the result of an empty layer.
    EXPECT_EQ(read->getcount(), 20);
    EXPECT_FALSE(layerHasStyles(*read));
}

// Whatever is clicked is opened: a truncated and a garbage copy of each layer type read
// without a crash, and neither passes for a valid file.
TEST_F(PreviewLayerTest, TruncatedAndGarbageFilesRefused) {
    TreportRecorder reports;  // the readers' own complaints
    TgobArray layer;
    fill(layer);
    std::vector<std::pair<std::string, int>> valid;
    // ASSERT leaves only this lambda: a writer that fails is reported by name and not added, and
    // the remaining types are still tested.
    auto wrote = [&](bool ok, const std::string& name, int ftype) {
        ASSERT_TRUE(ok) << name;
        valid.push_back({name, ftype});
    };
    { TwriteDra w; wrote(w.write(layer, path("v.dra")), "v.dra", 1); }
    { TwriteSHP w; wrote(w.Write(layer, path("v.shp")), "v.shp", 6); }
    { TwriteDXF w; wrote(w.write(layer, path("v.dxf")), "v.dxf", 7); }
    { TwriteKml w; wrote(w.write(layer, path("v.kml")), "v.kml", 125); }
    { TwriteGpx w; wrote(w.write(layer, path("v.gpx")), "v.gpx", 146); }
    std::string garbage;
    // 7919 is odd, so the remainders run through all 256 byte values before they repeat: 13, 252,
    // 235 and so on. The junk is the same in every run, which makes a failure repeatable.
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    for (const auto& [name, ftype] : valid) {
        // The whole file has to read first; otherwise a reader that refuses everything would pass
        // the checks below.
        ASSERT_TRUE(readPreviewLayer(path(name), ftype)) << name;
        const std::string whole = bytesOf(path(name));
        const std::string ext = name.substr(name.find('.'));
        const std::string cut = file("cut" + ext, whole.substr(0, whole.size() / 2));
        const std::string junk = file("junk" + ext, garbage);
        const auto part = readPreviewLayer(cut, ftype);  // readers keep what they read
        // Either answer will do for half a file: nothing at all, or a layer with fewer than the 20
        // objects written. A full count would mean that the cut went unnoticed.
        EXPECT_TRUE(!part || part->getcount() < layer.getcount()) << "truncated " << name;
        EXPECT_FALSE(readPreviewLayer(junk, ftype)) << "garbage " << name;
    }
    // Types that are not written in this test, so they get only the garbage, without a valid or a
    // halved copy.
    for (const auto& [name, ftype] : std::vector<std::pair<std::string, int>>{
             {"junk.gml", 73}, {"junk.osm", 182}, {"junk.mif", 8}, {"junk.tab", 187}, {"junk.loc", 2}})
        EXPECT_FALSE(readPreviewLayer(file(name, garbage), ftype)) << name;
    // Well-formed XML whose only member is empty: reading it without an error is not enough, a
    // layer without objects is refused as well.
    EXPECT_FALSE(readPreviewLayer(file("empty member.gml", "<c xmlns:gml=\"g\"><gml:featureMember/></c>"), 73));
}

}  // namespace
