// The preview panel's decisions: the message for what it does not open, the picker's mode
// from its allowed types, OK after a preview, the failure text and the list lines.
#include "exchange/p_vecFile_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange_fixture.h"

namespace {

class PreviewPlanTest : public ExchangeTest {
protected:
    // A sparse file of that size, so large files cost no disk.
    std::string sized(const std::string& name, std::uintmax_t size) {
        const std::string p = file(name, "");
        std::filesystem::resize_file(p, size);
        return p;
    }
};

bSet setOf(std::initializer_list<int> types) {
    bSet s;
    for (int t : types) s.set(static_cast<std::size_t>(t));
    return s;
}

TEST_F(PreviewPlanTest, MessagesForFilesNotPreviewed) {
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
    };
    for (const Case& c : cases) {
        const TpreviewDecision d = decidePreview(sized(c.name, c.size), previewLimit);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.message, c.message) << c.name;
    }
    EXPECT_EQ(decidePreview("", previewLimit).message, "No file selected");
    const std::string gone = sized("gone.shp", 10);
    std::filesystem::remove(gone);
    EXPECT_EQ(decidePreview(gone, previewLimit).message, "File does not exist");
    EXPECT_EQ(decidePreview(root.string(), previewLimit).message, "File does not exist");
}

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
        EXPECT_EQ(m.asStyles, c.asStyles) << c.allowed.to_string().substr(200);
        EXPECT_EQ(m.asData, c.asData);
        EXPECT_EQ(m.withPreview, c.withPreview);
    }
}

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

TEST_F(PreviewPlanTest, FailureText) {
    EXPECT_EQ(invalidText(fileTypeStep(7)), "Invalid file(error=filetype: dxf)");
    EXPECT_EQ(invalidText("draw 1"), "Invalid file(error=draw 1)");
}

TEST_F(PreviewPlanTest, AttributeBlocks) {
    const std::vector<TattrEntry> layer = layerBlock(2, {{"NAME", 1}, {"AREA", 2}});
    const std::vector<TattrEntry> wantLayer{{"records: 2", 0}, {"   fields", 0}, {"style number", 3},
                                            {"caption", 1},    {"NAME", 1},      {"AREA", 2}};
    EXPECT_EQ(layer, wantLayer);
    const std::vector<TattrEntry> table = dataBlock("roads", 12, {{"id", 3}});
    const std::vector<TattrEntry> wantTable{{"table: roads", 0}, {"   records: 12", 0}, {"      fields", 0}, {"id", 3}};
    EXPECT_EQ(table, wantTable);
}

TEST_F(PreviewPlanTest, ExtentAndCalibrationLines) {
    EXPECT_EQ(extentLines(-1.005, 2, 300000.125, 4.5),
              (std::vector<std::string>{"minimum X: -1.00", "minimum Y: 2.00", "maximum X: 300000.12",
                                        "maximum Y: 4.50"}));
    EXPECT_EQ(calibrationLines({0, 0, 0, 0, 0, 1, 640, 480}),
              (std::vector<std::string>{"not calibrated", "width: 640 pixels", "height: 480 pixels"}));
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
        TcalibrationView c;
        c.kind = k.kind;
        const std::string first = calibrationLines(c).front();
        EXPECT_NE(first.find(k.text), std::string::npos) << k.kind << ": " << first;
    }
}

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
    EXPECT_DOUBLE_EQ(gridPreviewScale(1000, 400, 108, 108), 10.0);
    EXPECT_DOUBLE_EQ(gridPreviewScale(100, 400, 108, 108), 4.0);
}

}  // namespace
