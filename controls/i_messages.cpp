/*
 * Tells the user something in one of two ways. The flash is a window that paints from its own
 * bitmap: done() shows it, has draw() fill the bitmap, holds it for a while and then lowers its
 * opacity, all while the calling thread waits. The message and the question each create a
 * short-lived TpopMessage, whose show() runs it inside a TQVdlg that is local to the calling
 * method and passes back the modal result. While that dialog is open, dlg links the panel to it so
 * that a click on the panel can close it.
 */
#include "controls/i_messages.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_glyphs.h"
#include "controls/i_inputcheck.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/pen.h"
#include "platform/region.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF;
constexpr int kCheckMark = 252, kFadeSteps = 21, kFadeStep = 12;
// The box the check mark is fitted into.
constexpr plat::Rect kMarkBox{50, 25, 150, 150};

// Handles the waiting messages. done() does not return to the message loop until the flash is
// over, so it relies on these calls to get the window painted.
void letMessagesRun() { plat::Application::processEvents(0); }

void sleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

TdoneFlash::TdoneFlash(TColor colour)
    : plat::Form(nullptr), fcolour(colour), bm(std::make_unique<plat::Bitmap>(size, size)) {
    setVisible(false);
    setBorderless(true);
    const plat::Rect screen = plat::screenRect();
    setBounds((screen.width() - size) / 2, (screen.height() - size) / 2, size, size);
    setMask(plat::Region::ellipse({0, 0, size, size}));
}

TdoneFlash::~TdoneFlash() = default;

void TdoneFlash::draw() {
    plat::Canvas canvas(*bm);
    canvas.setBrushColour(fcolour);
    canvas.fillRect({0, 0, size, size});
    canvas.setPen(plat::solidPen(fcolour));
    canvas.ellipse({0, 0, size, size});
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize(17));
    const std::string word = os->wd("general", "DONE");
    // Must come before drawWordAndMark(), which takes its font size from fwordHeight. Both widths
    // are measured in the same font, so they can be compared.
    fwordHeight = doneWordHeight(canvas.textWidth("DONE"), canvas.textWidth(word));
    canvas.setOpaqueText(false);
    canvas.setFontColour(kWhite);
    drawWordAndMark(canvas, word, glyphFontName);
    foutlined = fcolour != kDoneGreen;
    if (!foutlined) return invalidate();
    // The second pass repeats the drawing as a path, and strokePath() then traces the outlines
    // over the white text. Both passes have to place the text identically.
    canvas.beginPath();
    drawWordAndMark(canvas, word, glyphFontName);
    canvas.endPath();
    canvas.setPen(plat::solidPen(kBlack));
    canvas.strokePath();
    invalidate();
}

void TdoneFlash::drawWordAndMark(plat::Canvas& canvas, const std::string& word, const std::string& markFont) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize(fwordHeight));
    canvas.setTextAlign(plat::taCenter);
    canvas.textOut(size / 2, 150, word);
    // The mark measured at 100 points, then drawn at the size that fits its box.
    const std::string mark = glyphOf(TsymbolFont::Wingdings, kCheckMark);
    canvas.setFontName(markFont);
    canvas.setFontSize(100);
    const plat::TextMetrics m = canvas.textMetrics();
    // The smaller ratio wins, so neither side outgrows the box of 100 by 125. A mark 80 wide and
    // 110 high gives min(1.25, 1.136) and so size 113. The lower limits of 1 prevent a division by
    // zero and a font size of 0.
    const double scale = std::min(double(kMarkBox.width()) / std::max(canvas.textWidth(mark), 1),
                                  double(kMarkBox.height()) / std::max(m.ascent + m.descent, 1));
    canvas.setFontSize(std::max(static_cast<int>(100 * scale), 1));
    const plat::TextMetrics fitted = canvas.textMetrics();
    canvas.textOut(size / 2, kMarkBox.top + (kMarkBox.height() - fitted.ascent - fitted.descent) / 2, mark);
    canvas.setTextAlign(plat::taLeft);
}

void TdoneFlash::Paint(plat::Canvas& canvas) { bm->draw(canvas, 0, 0); }

void done() { done(kDoneGreen); }

void done(TColor colour) {
    letMessagesRun();
    if (briefMessageTime == 0) return;
    TdoneFlash flash(colour);
    flash.setOpacity(0);
    flash.show();
    flash.bringToFront();
    letMessagesRun();
    flash.setOpacity(1);
    flash.draw();
    letMessagesRun();
    const auto drawn = std::chrono::steady_clock::now();
    // The time counts from the end of the drawing, on a clock that changes to the system time do
    // not move.
    std::this_thread::sleep_until(drawn + std::chrono::milliseconds(briefMessageTime));
    for (int step = 1; step <= kFadeSteps; ++step) {
        // Runs from 252/255 at step 1 down to 12/255 at step 21; hiding the window does the rest.
        flash.setOpacity((255 - step * kFadeStep + 9) / 255.0);
        sleepMs(1);
    }
    flash.setVisible(false);
}

void infoMsg(const std::string& s) {
    TpopMessage message(nullptr);
    message.showmessage(s);
}

bool AreYouSure(const std::string& s) {
    TpopMessage message(nullptr);
    return message.AreYouSure(s);
}

TpopMessage::TpopMessage(TObject* aowner) : TownedControl(aowner) {}

TpopMessage::~TpopMessage() = default;

void TpopMessage::showmessage(const std::string& text) {
    mode = informing;
    s = text;
    TQVdlg host(nullptr);
    host.setCaption(os->wd("general", "Message"));
    host.cancelBut->setVisible(false);
    show(host);
}

bool TpopMessage::AreYouSure(const std::string& text) {
    mode = asking;
    s = text;
    TQVdlg host(nullptr);
    host.setCaption(os->wd("general", "Are you sure?"));
    host.okbut->setCaption(os->wd("general", "Yes"));
    host.cancelBut->setCaption(os->wd("general", "No"));
    return show(host) == 1;
}

int TpopMessage::show(TQVdlg& host) {
    dlg = &host;
    host.onPreShow = [this](TObject*) { size(); };
    const int result = host.showModal(this);
    // The dialog dies when the calling method returns, so the pointer must not outlast the show.
    dlg = nullptr;
    return result;
}

void TpopMessage::size() {
    const int textWidth = fontman->TextWidth(os->fontname(), os->fontsize(), s);
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, std::max(textWidth, os->gp(90)) + os->gp(8), os->gp(20));
}

void TpopMessage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    canvas.textOut(os->gp(2), os->gp(2), s);
}

void TpopMessage::Click() {
    TownedControl::Click();
    // For a question this means No, because only the result 1 counts as Yes.
    if (dlg) dlg->cancel();
}
