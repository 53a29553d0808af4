/*
 * Runs a modal dialog around the page and, when it is confirmed, makes a bitmap of the chosen size
 * for onDraw to fill. The source must be set before execute; doPreShow then starts the size rules
 * from it and builds the thumbnail. Typed widths reach those rules through doClick, and Paint and
 * execute both read the result from the shared size member.
 */
#include "layout/p_imagePage.h"

#include "controls/i_Edit.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

TimagePage::TimagePage(plat::Control* aowner)
    : TqvControl(aowner), widedit(new Tedit(this)), minibm(std::make_unique<plat::Bitmap>()) {
    setColour(dlgColour);
    setBounds(0, 0, 700, 300);
    widedit->onChange = [this](TObject* s) { doClick(s); };
    minibm->setPixelFormat(plat::PixelFormat::pf24bit);
    Resize();
}

TimagePage::~TimagePage() = default;

bool TimagePage::execute() {
    if (!sbm) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("image", "Define extent of image"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    const bool ok = host.showModal(this) == 1;
    // dlg points at a local of this call, so it is cleared before either return.
    dlg = nullptr;
    if (!ok) return false;
    tbm = std::make_unique<plat::Bitmap>();
    tbm->setPixelFormat(plat::PixelFormat::pf24bit);
    tbm->setSize(size.wid, size.hei);
    if (onDraw) onDraw(*tbm);
    return true;
}

void TimagePage::doPreShow(TObject*) {
    size = TimageSizeRules(sbm->width(), sbm->height());
    const int th = size.thumbHeight();
    // A source of 1000 by 1 gives 400 × 1 ÷ 1000 = 0.4, rounded to 0: the bitmap still gets one
    // row and the drawing below is skipped.
    minibm->setSize(TimageSizeRules::kThumbWidth, std::max(th, 1));
    if (th > 0) {
        plat::Canvas c(*minibm);
        c.stretchDraw({0, 0, TimageSizeRules::kThumbWidth, th}, *sbm, {0, 0, sbm->width(), sbm->height()},
                      plat::stretchHalftone);
    }
    widedit->settext(std::to_string(size.wid));
    // Leaves the 8 pixels above and below the thumbnail that Paint counts on: a thumbnail 300 high
    // makes the page 316.
    setBounds(boundsRect().left, boundsRect().top, width(), th + 16);
}

void TimagePage::doClick(TObject* sender) {
    if (sender == widedit && size.typed(widedit->gettext())) invalidate();
}

void TimagePage::Resize() {
    TqvControl::Resize();
    widedit->setBounds(110, 8, 80, 20);
}

void TimagePage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    const std::string widthCaption = os->wd("image", "Width of image");
    const std::string pixels = os->wd("general", "pixels");
    fontman->CaptionL(canvas, widedit, widthCaption);
    fontman->CaptionR(canvas, widedit, pixels);
    // The picture and the figures wait for a thumbnail; doPreShow makes it 400 wide.
    if (minibm->width() <= 100) return;
    const int left = width() - 8 - minibm->width();
    canvas.copyRect({left, 8, left + minibm->width(), 8 + minibm->height()}, *minibm,
                    {0, 0, minibm->width(), minibm->height()}, plat::Canvas::srcCopy);
    const plat::Rect e = widedit->boundsRect();
    const int x = e.left - canvas.textWidth(widthCaption) - 8;
    canvas.textOut(x, e.top + 30,
                   os->wd("general", "height") + " = " + std::to_string(size.hei) + " " + pixels);
    canvas.textOut(x, e.top + 50, os->wd("image", "uncompressed size") + " = " + size.megabytes() + " Mb");
}
