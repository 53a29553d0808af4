/*
 * Tests the rules of the shading page through T3dShading alone, without showing a window. Small
 * surfaces of known heights are written as files and loaded, then settings are changed and the
 * resulting state is read back: which controls are enabled, which colour range reaches the
 * renderer, the relief's size and the height readout. Where a refusal is expected, a
 * TreportRecorder made beforehand catches the message.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/testing/report_recorder.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "vecact_fixture.h"
#include "vector_tools/p_3dShading.h"

namespace {

class ShadingTest : public VecActTest {
protected:
    // A .ter surface of cols x rows cells of the size, heights rising to the east from 5.
    std::string surface(const std::string& name, std::uint32_t cols, std::uint32_t rows, double cell) {
        Tgrid grid(cols, rows, 1000, 2000, cell);
        // Heights depend on the column alone: 5 in the first, and half a metre more in each one to
        // the east.
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c) grid.setItem(c, r, 5 + 0.5 * c);
        TTer ter;
        EXPECT_TRUE(ter.saveAs(grid, path(name)));
        return path(name);
    }
};

}  // namespace

TEST_F(ShadingTest, ASurfaceEnablesTheControlsAndShowAltitudeRulesTheColours) {
    T3dShading state(0);
    T3dShading::Tenabled e = state.enabled();
    // Before a surface is loaded, choosing one is the thing left to do.
    EXPECT_FALSE(e.surface || e.save || e.colourChoices || e.altSlider);
    EXPECT_TRUE(e.chooseSurface);
    ASSERT_TRUE(state.loadSurface(surface("s.ter", 10, 8, 10)));
    EXPECT_EQ(state.minZtext, "5");
    // The tenth column: 5 + 0.5 * 9 = 9.5.
    EXPECT_EQ(state.maxZtext, "9.5");
    const struct {
        bool altitude;
        int colours;
        // Height edits go with defaultMax and simple, colour buttons with simple, the style set
        // with fromStyleSet. The last two rows show that without altitude the colour choice
        // enables none of them.
        bool choices, edits, buttons, styleSet;
    } cases[] = {
        {true, T3dShading::standard, true, false, false, false},  {true, T3dShading::defaultMax, true, true, false, false},
        {true, T3dShading::simple, true, true, true, false},      {true, T3dShading::fromStyleSet, true, false, false, true},
        {false, T3dShading::simple, false, false, false, false},  {false, T3dShading::fromStyleSet, false, false, false, false},
    };
    for (const auto& c : cases) {
        state.settings.showAltitude = c.altitude;
        state.chooseColours(c.colours);
        e = state.enabled();
        EXPECT_TRUE(e.surface && e.save);
        EXPECT_EQ(e.colourChoices, c.choices) << c.colours;
        EXPECT_EQ(e.altSlider, c.altitude);
        EXPECT_EQ(e.altitudeEdits, c.edits) << c.colours;
        EXPECT_EQ(e.colourButtons, c.buttons) << c.colours;
        EXPECT_EQ(e.styleSet, c.styleSet) << c.colours;
    }
    state.settings.showSlope = false;
    // The slope slider follows its own setting and leaves the direction slider alone.
    EXPECT_FALSE(state.enabled().slopeSlider);
    EXPECT_TRUE(state.enabled().directionSlider);
    T3dShading over(1);
    EXPECT_FALSE(over.enabled().chooseSurface);  // until an image is loaded
    over.imageLoaded = true;
    EXPECT_TRUE(over.enabled().chooseSurface);
}

TEST_F(ShadingTest, TheColourChoiceReachesTheRendererAtThePreview) {
    T3dShading state(0);
    ASSERT_TRUE(state.loadSurface(surface("s.ter", 4, 4, 10)));
    state.previewRange();
    ASSERT_NE(state.settings.cr, nullptr);  // the fixed-height terrain range at start
    state.chooseColours(T3dShading::simple);
    // Choosing the colours does not touch the renderer's range yet; previewRange below clears it.
    EXPECT_NE(state.settings.cr, nullptr);
    state.minZtext = "abc";
    state.maxZtext = "250";
    state.previewRange();
    EXPECT_EQ(state.settings.cr, nullptr);
    // Text that is no number counts as 0, while the valid maximum beside it is still taken.
    EXPECT_EQ(state.settings.mincolourZ, 0);
    EXPECT_EQ(state.settings.maxcolourZ, 250);
}

TEST_F(ShadingTest, StyleSetsGiveTheirRangesOrAreToldAndFallBack) {
    TreportRecorder recorder;
    T3dShading state(0);
    state.chooseColours(T3dShading::fromStyleSet);
    // The set holds a polygon style and no range, so it is refused with one message. No set was in
    // use before, hence the fall back to defaultMax.
    EXPECT_FALSE(state.chooseStyleSet(file("none.QVstyles", "[styles]\r\n3.type=polygon\r\n3.name=fields\r\n")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "There are no colour ranges in this style set");
    EXPECT_EQ(state.colourOption, T3dShading::defaultMax);
    // Chosen again because the refusal changed the option.
    state.chooseColours(T3dShading::fromStyleSet);
    ASSERT_TRUE(state.chooseStyleSet(file("ranges.QVstyles", "[styles]\r\n25001.type=range\r\n25001.name=heights\r\n"
                                                             "25002.type=range\r\n25002.name=depths\r\n")));
    ASSERT_EQ(state.rangeNames.size(), 2u);
    EXPECT_EQ(state.rangeNames[1], "depths");
    // The same kind of refusal with a good set already in use: the option and its two ranges stay.
    EXPECT_FALSE(state.chooseStyleSet(path("none.QVstyles")));
    EXPECT_EQ(state.colourOption, T3dShading::fromStyleSet);  // the set in use stays
    EXPECT_EQ(state.rangeCount(), 2);
    state.previewRange();
    EXPECT_NE(state.settings.cr, nullptr);
}

TEST_F(ShadingTest, SamplesImageSizesAndTheDarkerRule) {
    const struct {
        double cell, mp;
        int samples;
    } over[] = {{10, 2.5, 4}, {10, 0.5, 5}, {10, 20, 1}, {10, 3, 3}, {10, 0, 1}};
    for (const auto& c : over) EXPECT_EQ(T3dShading::samplesOverImage(c.cell, c.mp), c.samples) << c.mp;

    T3dShading state(0);
    ASSERT_TRUE(state.loadSurface(surface("s.ter", 100, 80, 10)));
    state.settings.resolution = 3;
    int w = 0, h = 0;
    double mp = 0;
    ASSERT_TRUE(state.reliefSize(w, h, mp));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 240);
    EXPECT_DOUBLE_EQ(mp, 10.0 / 3);
    TreportRecorder recorder;
    ASSERT_TRUE(state.loadSurface(surface("big.ter", 1000, 1000, 1)));
    state.settings.resolution = 8;
    // 1000 cells at 8 samples each way make 64 million pixels, which is refused with a message.
    EXPECT_FALSE(state.reliefSize(w, h, mp));  // 8000 x 8000 pixels
    EXPECT_EQ(recorder.reports.size(), 1u);

    std::uint8_t into[] = {10, 200, 30, 255}, other[] = {20, 100, 30, 0};
    // Keeps the smaller of each pair of bytes, the fourth included: 200 against 100 gives 100, and
    // 255 against 0 gives 0.
    T3dShading::darker(into, other, 4);
    EXPECT_EQ(into[0], 10);
    EXPECT_EQ(into[1], 100);
    EXPECT_EQ(into[2], 30);
    EXPECT_EQ(into[3], 0);
}

TEST_F(ShadingTest, ASurfaceTheReaderRefusesIsToldAndNothingLoads) {
    TreportRecorder recorder;
    T3dShading state(0);
    // A good surface is loaded first, to show that a refused file also leaves the earlier one
    // unloaded.
    ASSERT_TRUE(state.loadSurface(surface("s.ter", 4, 4, 10)));
    // Each count fits in 32 bits, but their product, 1.6e19 cells, is far beyond what could be
    // held.
    EXPECT_FALSE(state.loadSurface(file("huge.asc", "ncols 4000000000\nnrows 4000000000\nxllcorner 0\nyllcorner 0\n"
                                                      "cellsize 1\n1 2 3\n")));
    EXPECT_FALSE(state.loaded());
    EXPECT_EQ(recorder.reports.size(), 1u);
    TStringList list;
    EXPECT_FALSE(T3dAct().processmacro("any command", list));
}

TEST_F(ShadingTest, TheReadoutGivesTheHeightUnderTheCursorOnTheSurfaceOnly) {
    T3dShading state(0);
    EXPECT_EQ(state.heightReadout(1040, 2010), "") << "no surface";
    ASSERT_TRUE(state.loadSurface(surface("s.ter", 10, 8, 10)));
    const Tgrid& g = *state.grid();
    const struct {
        double x, y;
        const char* text;
    } cases[] = {
        {1040, 2010, "   7.0m"}, {1042, 2030, "   7.1m"}, {1000, 2000, "   5.0m"},
        {999.9, 2010, ""},        {1040, 1999.9, ""},     {g.maxx() + 0.1, 2010, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(state.heightReadout(c.x, c.y), c.text) << c.x << " " << c.y;
}
