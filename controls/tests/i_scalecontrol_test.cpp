// The scale control: the slider's drag, the typed scale, lat/long views, the readout.
#include <gtest/gtest.h>

#include "controls/i_scalecontrol.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

class ScaleControlTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        setSeparators(u'.', u',');
        sc = new TScaleControl(form.get());
        sc->setBounds(0, 0, 400, 30);
        sc->onScale = [this](TObject* sender) {
            ++scales;
            scaleSender = sender;
        };
        sc->onZoom = [this](TObject*) { zooms.push_back(sc->dragScale); };
    }
    // The slider look, the mouse at the handle; the handle's centre.
    plat::Point hover() {
        plat::userMouse(*sc, UserMouse::Move, 2, 2);
        return {(sc->box.left + sc->box.right) / 2, (sc->box.top + sc->box.bottom) / 2};
    }
    void dragTo(int x) {
        const plat::Point handle = hover();
        plat::userMouse(*sc, UserMouse::Press, handle.x, handle.y);
        plat::userMouse(*sc, UserMouse::Move, x, handle.y);
        plat::userMouse(*sc, UserMouse::Release, x, handle.y);
    }
    void openEdit() {
        hover();
        plat::userMouse(*sc, UserMouse::Press, sc->editBox.left + 2, sc->editBox.top + 2);
        plat::userMouse(*sc, UserMouse::Release, sc->editBox.left + 2, sc->editBox.top + 2);
    }
    TScaleControl* sc = nullptr;
    int scales = 0;
    TObject* scaleSender = nullptr;
    std::vector<double> zooms;
};

TEST_F(ScaleControlTest, DraggingToTheEndsApproachesTwentyFiveTimesEitherWayInNeatSteps) {
    const plat::Point handle = hover();
    EXPECT_TRUE(sc->active);
    plat::userMouse(*sc, UserMouse::Press, handle.x, handle.y);
    for (int x = handle.x; x <= sc->x2 + 50; x += 10) plat::userMouse(*sc, UserMouse::Move, x, handle.y);
    ASSERT_FALSE(zooms.empty());
    EXPECT_EQ(zooms.back(), 250000) << "held to the bar's right end";
    for (std::size_t i = 1; i < zooms.size(); ++i) EXPECT_NE(zooms[i], zooms[i - 1]) << "onZoom only on a change";
    for (const double z : zooms) EXPECT_EQ(z, Tunits::NeatScale(z));
    plat::userMouse(*sc, UserMouse::Move, sc->x1 - 50, handle.y);
    EXPECT_EQ(sc->dragScale, 400);
    plat::userMouse(*sc, UserMouse::Release, sc->x1 - 50, handle.y);
    EXPECT_EQ(sc->scale(), 400);
    EXPECT_EQ(scales, 1);
    EXPECT_EQ(scaleSender, sc);
    EXPECT_FALSE(sc->dragging);
}

TEST_F(ScaleControlTest, AReleaseAtTheCentreChangesNothingAndFiresNothing) {
    const plat::Point handle = hover();
    dragTo(handle.x);
    EXPECT_EQ(sc->scale(), 10000);
    EXPECT_EQ(scales, 0);
}

TEST_F(ScaleControlTest, TheSliderDrawsARedHandleAndLeavingRestoresTheRestLook) {
    const plat::Point handle = hover();
    EXPECT_EQ(sc->bm->pixel(handle.x, handle.y) & 0xFFFFFF, 0x0000FF);
    plat::userMouse(*sc, UserMouse::Leave);
    EXPECT_FALSE(sc->active);
    EXPECT_NE(sc->bm->pixel(handle.x, handle.y) & 0xFFFFFF, 0x0000FF);
}

TEST_F(ScaleControlTest, ATypedScaleAboveZeroIsTakenWithNoSenderAndOthersChangeNothing) {
    struct Case {
        const char* typed;
        double scale;
        int scales;
    };
    for (const Case& c : {Case{"abc\r", 10000, 0}, Case{"0\r", 10000, 0}, Case{"25000\r", 25000, 1}}) {
        sc->setscale(10000);
        scales = 0;
        scaleSender = sc;
        openEdit();
        ASSERT_TRUE(sc->edit->visible()) << c.typed;
        EXPECT_EQ(sc->edit->selectedText(), "10,000") << "the scale, all selected";
        EXPECT_TRUE(sc->disable);
        plat::userTypes(*sc->edit, c.typed);
        EXPECT_FALSE(sc->edit->visible()) << c.typed;
        EXPECT_EQ(sc->scale(), c.scale) << c.typed;
        EXPECT_EQ(scales, c.scales) << c.typed;
        if (c.scales) {
            EXPECT_EQ(scaleSender, nullptr);
        }
    }
}

TEST_F(ScaleControlTest, APressWhileTypingTakesTheTypedScale) {
    openEdit();
    sc->edit->settext("5000");
    plat::userMouse(*sc, UserMouse::Press, 2, 2);
    EXPECT_FALSE(sc->edit->visible());
    EXPECT_EQ(sc->scale(), 5000);
    EXPECT_EQ(scales, 1);
}

TEST_F(ScaleControlTest, ALatLongViewOpensNoEdit) {
    sc->isLatLong = true;
    sc->setscale(250);
    hover();
    const int x = sc->x + 30;
    plat::userMouse(*sc, UserMouse::Press, x, 2);
    plat::userMouse(*sc, UserMouse::Release, x, 2);
    EXPECT_FALSE(sc->edit->visible());
    EXPECT_FALSE(sc->disable);
}

TEST_F(ScaleControlTest, TheReadoutShowsTheViewsCursorInNavyAndIsClearedWhenTheCursorLeaves) {
    Tview view;
    view.worldx = 512345;
    view.worldy = 181234;
    sc->view = &view;
    sc->setscale(10000);
    std::string added;
    sc->onLatLong = [&](TObject* sender) {
        EXPECT_EQ(sender, &view);
        sc->pendingstring = "Z";
    };
    sc->doCursorChanged(nullptr);
    EXPECT_TRUE(sc->pendingstring.empty()) << "used and cleared";
    auto navy = [&] {
        int count = 0;
        for (int y = 0; y < sc->bm->height(); ++y)
            for (int x = 0; x < sc->x1 - 20; ++x) {
                const int c = sc->bm->pixel(x, y);
                count += ((c >> 16) & 0xFF) > (c & 0xFF) + 40;  // navy, or its smoothed edge
            }
        return count;
    };
    EXPECT_GT(navy(), 0);
    sc->doLeave(nullptr);
    EXPECT_EQ(navy(), 0);
}

}  // namespace
