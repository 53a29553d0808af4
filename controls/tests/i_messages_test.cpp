// The success flash (its word's size, its outline, and no show at all for a zero time), the
// information message and the yes/no question answered through their dialogs.
#include <gtest/gtest.h>

#include <chrono>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_messages.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace {

// Covers the brief success flash and the two message dialogs. The flash is examined in two ways:
// as an object that is drawn to a picture without being shown, and through done(), whose duration
// is timed. The dialogs block, so a callback queued with whenShown reads the captions and sizes
// and then answers. Global settings such as the scale, the flash time and the translation hook are
// changed through TscopedValue, so that the following tests find them as before.
class MessagesTest : public ControlsTest {
protected:
    static TQVdlg* shownDialog() { return dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg); }
    static int darkPixels(const plat::Bitmap& bm) {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) {
                const int p = bm.pixel(x, y);
                // All three channels must be below 0x30, so a pure red or green is not taken for
                // the dark outline.
                n += (p & 0xFF) < 0x30 && (p >> 8 & 0xFF) < 0x30 && (p >> 16 & 0xFF) < 0x30;
            }
        return n;
    }
};

TEST_F(MessagesTest, ATranslationTwiceAsWideIsDrawnAtHeightEight) {
    // The hook rewrites the term in place, which doubles the word. Twice the width halves the
    // height, and 15 / 2 = 7.5 goes to the even 8.
    const TscopedValue<TNotifyEvent> translation(os->onLingua, [](TObject* sender) {
        auto* services = static_cast<Tos*>(sender);
        if (services->linguaTerm == "DONE") services->linguaTerm = "DONEDONE";
    });
    TdoneFlash flash(kDoneGreen);
    flash.draw();
    EXPECT_EQ(flash.wordHeight(), 8);
}

TEST_F(MessagesTest, OnlyColoursOtherThanTheDefaultGreenAreOutlined) {
    // 0x00B401 is a green as well, yet it is outlined: the colour is compared exactly and not by
    // likeness.
    const std::pair<TColor, bool> cases[] = {{kDoneGreen, false}, {0x0000FF, true}, {0x00B401, true}};
    for (const auto& [colour, outlined] : cases) {
        TdoneFlash flash(colour);
        flash.draw();
        EXPECT_EQ(flash.wordHeight(), 15) << colour;
        EXPECT_EQ(flash.outlined(), outlined) << colour;
        // The picture is checked too, so the flag cannot claim an outline that was not drawn.
        EXPECT_EQ(darkPixels(flash.picture()) > 0, outlined) << colour;
    }
}

TEST_F(MessagesTest, TheFlashWaitsItsTimeAndAZeroTimeShowsNothing) {
    using Clock = std::chrono::steady_clock;
    {
        // The block ends the zero setting before the 300 ms below is put in place.
        const TscopedValue<int> time(briefMessageTime, 0);
        const auto start = Clock::now();
        done();
        // The limit of 200 ms leaves room for a slow machine while still ruling out a visible
        // flash.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    }
    const TscopedValue<int> time(briefMessageTime, 300);
    const auto start = Clock::now();
    done(0x0000FF);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(MessagesTest, AShortMessageIsGp98WideWithOKAlone) {
    // at a scale where gp(98) exceeds the host's least page width
    const TscopedValue<double> scale(UImagnify, 1.5);
    // At scale 1 the dialog's own minimum could hide the message's width; at 1.5 the width is
    // about 147 and stands out.
    ASSERT_GT(os->gp(98), 100);
    int width = 0;
    bool cancelShown = true;
    std::string caption;
    whenShown([&] {
        TQVdlg* host = shownDialog();
        if (!host) return;
        // Read while the dialog is open, since infoMsg returns only after it has closed.
        width = host->fwin->width();
        cancelShown = host->cancelBut->visible();
        caption = host->caption();
        plat::userClick(*host->okbut, 3, 3);
    });
    infoMsg("Hi");
    EXPECT_EQ(width, os->gp(98));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(caption, "Message");
}

TEST_F(MessagesTest, AreYouSureIsTrueOnYesAlone) {
    struct Case {
        const char* how;
        std::function<void(TQVdlg&)> answer;
        bool result;
    };
    // Besides the No button, the close box and a click on the panel itself end the question, and
    // both count as no.
    const Case cases[] = {
        {"yes", [](TQVdlg& host) { plat::userClick(*host.okbut, 3, 3); }, true},
        {"no", [](TQVdlg& host) { plat::userClick(*host.cancelBut, 3, 3); }, false},
        {"close box", [](TQVdlg& host) { host.close(); }, false},
        {"panel", [](TQVdlg& host) { plat::userClick(*host.fwin, 3, 3); }, false},
    };
    for (const Case& c : cases) {
        std::string yes, no;
        whenShown([&] {
            TQVdlg* host = shownDialog();
            if (!host) return;
            // The captions are copied before the answer is given, because that closes the dialog.
            yes = host->okbut->caption();
            no = host->cancelBut->caption();
            c.answer(*host);
        });
        EXPECT_EQ(AreYouSure("Delete the layer?"), c.result) << c.how;
        EXPECT_EQ(yes, "Yes");
        EXPECT_EQ(no, "No");
    }
}

}  // namespace
