/*
 * Draws what the user sees while work runs or the program closes. The wait window is replaced as a
 * whole on each show, and progress reports force pending paints only after a minimum interval. The
 * progress bar is composed in two bitmaps when the percent is set, so its Paint merely copies the
 * result. The quit panel runs inside a temporary modal host, whose result its buttons set.
 */
#include "controls/i_wait.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/desktop.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kNavy = 0x800000, kDialogBlue = 15386796;

void outlinedBox(plat::Canvas& c, const plat::Rect& r, TColor fill) {
    c.setBrushColour(fill);
    c.setPenColour(kBlack);
    c.rectangle(r);
}

plat::Point centredIn(const plat::Rect& area, int width, int height) {
    return {area.left + (area.width() - width) / 2, area.top + (area.height() - height) / 2};
}

}  // namespace

TwaitWnd::TwaitWnd(const std::string& message) : plat::Form(nullptr) {
    setVisible(false);
    setBorderless(true);
    setCaption(message);
    // The 1 x 1 bitmap exists only to measure the message in the interface font before the window
    // has a size. The 60 extra pixels leave 30 on each side of the centred text.
    plat::Bitmap probe(1, 1);
    plat::Canvas canvas(probe);
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    const int w = canvas.textWidth(message) + 60, h = 50;
    const plat::Point p = centredIn(plat::screenRect(), w, h);
    setBounds(p.x, p.y, w, h);
}

void TwaitWnd::Paint(plat::Canvas& canvas) {
    outlinedBox(canvas, clientRect(), dlgColour);
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taCenter);
    canvas.textOut(width() / 2, height() / 2 - 6, caption());
}

void TwaitWindows::show(const std::string* caption) {
    // The old window goes before a new one is made, so two are never up together; a null caption
    // stops here with none.
    ww.reset();
    if (!caption) return;
    ww = std::make_unique<TwaitWnd>(*caption);
    ww->show();
    ww->bringToFront();
    paintNow();
}

void TwaitWindows::progressed() {
    // A report 20 ms after the last paint is dropped, not queued; the first one at 50 ms or later
    // paints the state as it then is.
    if (std::chrono::steady_clock::now() - painted >= repaintInterval) paintNow();
}

void TwaitWindows::paintNow() {
    plat::Application::paintPending();
    // Taken after the painting, so the interval counts from its end and slow paints still leave
    // time for the work between them.
    painted = std::chrono::steady_clock::now();
}

TwaitWindows& connectWaitWindows() {
    TwaitMan* man = waitMan();
    // A display of another type, or none, is replaced; a second call finds the wait windows in
    // place and returns the same object. The reference is valid only while the manager keeps this
    // display.
    auto* windows = dynamic_cast<TwaitWindows*>(man->display.get());
    if (!windows) {
        man->display = std::make_unique<TwaitWindows>();
        windows = static_cast<TwaitWindows*>(man->display.get());
    }
    return *windows;
}

TProgress::TProgress(TObject* aowner) : TownedControl(aowner) {
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm1.setPixelFormat(plat::PixelFormat::pf32bit);
}

void TProgress::setPercent(int value) {
    // Only the upper end is limited: a negative value must pass through, as its sign selects the
    // text here and the plain box in drawBar.
    fpercent = std::min(value, 100);
    drawText(fpercent < 0 ? os->wd("general", "PROCESSING") + "..." : std::to_string(fpercent) + "%");
    bm.setSize(width(), height());
    if (onCustomDraw)
        onCustomDraw(&bm);
    else
        drawBar();
    plat::Canvas c(bm);
    // The text layer is combined by exclusive or: black leaves the bar as it is, white inverts it.
    // Text over white turns black and over navy 0x800000 becomes 0x7FFFFF, so it stays readable
    // where the bar's end crosses it.
    c.copyRect(clientRect(), bm1, clientRect(), plat::Canvas::srcInvert);
    invalidate();
}

void TProgress::drawText(const std::string& text) {
    bm1.setSize(width(), height());
    bm1.fill(kBlack);
    plat::Canvas c(bm1);
    c.setFontName(os->fontname());
    c.setFontHeight(-roundEven(height() * 0.6));
    c.setFontColour(kWhite);
    c.setOpaqueText(false);
    c.setTextAlign(plat::taCenter | plat::taTop);
    c.textOut(width() / 2, 0, text);
}

void TProgress::drawBar() {
    bm.fill(kWhite);
    plat::Canvas c(bm);
    const plat::Rect whole = clientRect();
    // At 0 neither branch runs, and the bar stays plain white without an outline.
    if (fpercent > 0) {
        outlinedBox(c, whole, kWhite);
        // The fill stays inside the one-pixel outline: at a width of 102, 50 percent gives 100 *
        // 50 / 100 + 1 = 51, and 100 percent gives 101, the right outline's column.
        const int x = roundEven((width() - 2) * fpercent / 100.0) + 1;
        c.setBrushColour(kNavy);
        c.fillRect({1, 1, x, height() - 1});
    } else if (fpercent < 0) {
        outlinedBox(c, whole, kDialogBlue);
    }
}

void TProgress::Paint(plat::Canvas& canvas) { canvas.copyRect(clientRect(), bm, clientRect(), plat::Canvas::srcCopy); }

TquitForm::TquitForm(TObject* aowner) : TownedControl(aowner) {
    setBounds(0, 0, 340, 156);
    struct Choice {
        // A reference to the member pointer, so that the loop stores each new button in its own
        // field.
        Tbutton*& button;
        int top;
        const char* caption;
        int result;
    };
    for (const Choice& c : {Choice{quitBut, 50, "Exit without saving", 7}, Choice{saveBut, 84, "Save project and exit", 6},
                            Choice{cancelBut, 118, "Cancel - return to project", 2}}) {
        c.button = new Tbutton(this);
        c.button->setfsize(12);
        c.button->setCaption(os->wd("general", c.caption));
        c.button->setBounds(8, c.top, 324, 24);
        c.button->onClick = [this, result = c.result](TObject*) {
            // dlg is null unless the panel is being shown, and a click then has no effect.
            if (dlg) dlg->setModalResult(result);
        };
    }
}

int TquitForm::execute() {
    TQVdlgLite host;
    host.onstart = [](TObject*) {};
    plat::Control* main = plat::Application::mainForm();
    const plat::Rect area = main ? main->boundsRect() : plat::screenRect();
    const plat::Point p = centredIn(area, width(), height());
    host.setBounds(p.x, p.y, width(), height());
    const TscopedValue<TQVdlgLite*> hosted(dlg, &host);
    return host.showModal(this);
}

void TquitForm::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(kNavy);
    canvas.fillRect(clientRect());
    canvas.setFontName(os->fontname());
    canvas.setFontSize(14);
    canvas.setFontColour(kWhite);
    canvas.setOpaqueText(false);
    fontman->align(canvas, 6);
    fontman->TopTextOut(canvas, width() / 2, 8, os->wd("general", "The project has not been saved"));
}
