/*
 * Runs the modify page: a table row picks the buttons for operations 15 to 18, and their callbacks
 * load files into the TmodifyImage, run the action and save the result. setOption comes before any
 * file is opened, because it makes both the buttons and the work object; display calls it first.
 * Each successful opening enables the next control, so operation 18 takes its red, green and blue
 * files in that order. The save button follows the work's canSave, and the preview draws whatever
 * bitmap the work holds at the time.
 */
#include "raster_tools/p_modPage.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_bitmapOps.h"
#include "raster_tools/p_modifyImage.h"

namespace {

// Each operation's first button and action button.
struct TmodRow {
    int code;
    const char* openCaption;
    // Adds file type 5 to types 3 and 4, for the first button and the save button alike.
    bool withJpeg;
    const char* action;  // none for operation 17
};
const TmodRow kRows[] = {
    {15, "Choose monochrome file", false, "Clean"},
    {16, "Choose file to smooth", true, "Smoothen colours"},
    {17, "Choose colour file", true, nullptr},
    {18, "Choose red file", true, "Merge"},
};

}  // namespace

TmodPage::TmodPage()
    : TbitmapPage("modify"), saveFileBut(new TvecSaveFileButton(this, "raster", 4, fileTypes({3, 4, 5}))) {
    setColour(os->levelcolour(1));
    saveFileBut->setCaption(wd("Save modified image as"));
    saveFileBut->setEnabled(false);
    saveFileBut->onResult = [this](TObject*) { saveTo(saveFileBut->filename()); };
}

// Defined here because the header only declares TmodifyImage, and the unique_ptr needs the
// complete type to delete it.
TmodPage::~TmodPage() = default;

// An unknown code returns before anything is made, so option and work stay as they were. Call it
// once for a page, since each call creates new buttons.
void TmodPage::setOption(int code) {
    const TmodRow* row = nullptr;
    for (const TmodRow& r : kRows)
        if (r.code == code) row = &r;
    if (!row) return;
    option = code;
    work = std::make_unique<TmodifyImage>(code);
    const bSet types = row->withJpeg ? fileTypes({3, 4, 5}) : fileTypes({3, 4});
    openBut = new TvecOpenFileButton(this, "raster", 4, types);
    openBut->setCaption(wd(row->openCaption));
    openBut->onResult = [this](TObject*) { openFirst(openBut->filename()); };
    if (code == 17 || code == 18) {
        openBut1 = new TvecOpenFileButton(this, "raster", 4, fileTypes({3, 4}));
        openBut1->setCaption(wd(code == 17 ? "Choose gray-scale file" : "Choose green file"));
        // Stays disabled until openFirst succeeds, as both openGrey and openChannel work on an
        // image already opened.
        openBut1->setEnabled(false);
        openBut1->onResult = [this](TObject*) {
            if (option == 17) openGrey(openBut1->filename());
            else openChannel(1, openBut1->filename());
        };
    }
    if (code == 18) {
        // Colours keep red in the low byte: 0x000080 is dark red and 0x800000 dark blue, so each
        // caption has the colour of the file it asks for.
        openBut->fontcolour = 0x000080;
        openBut1->fontcolour = 0x00A000;
        openBut2 = new TvecOpenFileButton(this, "raster", 4, fileTypes({3, 4}));
        openBut2->setCaption(wd("Choose blue file"));
        openBut2->fontcolour = 0x800000;
        openBut2->setEnabled(false);
        openBut2->onResult = [this](TObject*) { openChannel(2, openBut2->filename()); };
    }
    if (row->action) {
        execBut = new Tbutton(this);
        execBut->setCaption(wd(row->action));
        execBut->setEnabled(false);
        execBut->onClick = [this](TObject*) { runAction(); };
    }
    saveFileBut->setF(types);
    if (openBut1) {
        // Operation 17 has no third button, which then counts as width 0.
        const int widest = std::max({openBut->width(), openBut1->width(), openBut2 ? openBut2->width() : 0});
        for (TvecOpenFileButton* b : {openBut, openBut1, openBut2})
            if (b) b->setBounds(0, 0, widest, os->gp(20));
    }
    // By now openBut has the common width where there are several file buttons, so the column fits
    // them all and is never narrower than gp(200).
    xdivide = std::max(os->gp(200), openBut->width() + os->gp(8));
}

TqvDialogue* TmodPage::display(int code) {
    setOption(code);
    return TbitmapPage::display(1000, 800, BitOpName(code));
}

void TmodPage::doLayout() {
    // Operation 18 needs the larger step: a button is gp(20) high, which leaves gp(20) below it
    // for the file name that Paint writes there.
    const int x = os->gp(4), step = option == 18 ? os->gp(40) : os->gp(24);
    int top = x;
    for (plat::Control* c : std::initializer_list<plat::Control*>{openBut, openBut1, openBut2, execBut}) {
        if (!c) continue;
        c->setBounds(x, top, c->width(), os->gp(20));
        top += step;
    }
    saveFileBut->setBounds(x, height() - os->gp(24), saveFileBut->width(), os->gp(20));
    reenter();
}

// Run at each layout. It puts back the view that redrawImage last stored in state; a state without
// an image width is not applied.
void TmodPage::reenter() {
    preview->onRedraw = [this](plat::Canvas& c) { redrawImage(c); };
    preview->withBackground = true;
    if (state.imagewidth > 0) preview->setState(state);
    placePreview();
    preview->redraw();
}

void TmodPage::updateSave() { saveFileBut->setEnabled(work && work->canSave); }

// An empty error text is not reported, because the work shows its own warning when it refuses a
// file that is not monochrome.
bool TmodPage::openFirst(const std::string& filename) {
    if (!work || !work->open(filename)) {
        if (work && !work->err().empty()) reportError(work->err());
        return false;
    }
    if (execBut && option != 18) execBut->setEnabled(true);
    if (openBut1) openBut1->setEnabled(true);
    // A new red file starts the sequence again: the green button is ready, while blue and the
    // action wait, and the old names go. The other two pickers are filtered to the red file's
    // extension.
    if (option == 18) {
        const std::string ext = os->ExtractFileExt(filename);
        openBut1->setFilter(ext);
        openBut2->setFilter(ext);
        openBut2->setEnabled(false);
        execBut->setEnabled(false);
        fname1.clear();
        fname2.clear();
        sharedBitman().MakeTint(work->bitmap(), work->w, work->h, 60, 0, 0);
    }
    preview->setWid(work->w);
    preview->setHei(work->h);
    // A twentieth of the width in whole pixels: 1000 gives 50, and a width under 20 gives 0.
    preview->margin = work->w / 20;
    updateSave();
    invalidate();
    preview->ZoomToExtentPlus();
    return true;
}

// A successful sharpen gives the work a new width and height, so the preview's size is set again
// before zooming. After a failure w and h are unchanged and the same size is set.
bool TmodPage::openGrey(const std::string& filename) {
    const bool ok = work->sharpen(filename);
    if (!ok && !work->err().empty()) reportError(work->err());
    preview->setWid(work->w);
    preview->setHei(work->h);
    updateSave();
    preview->ZoomToExtent();
    return ok;
}

bool TmodPage::openChannel(int channel, const std::string& filename) {
    (channel == 1 ? fname1 : fname2) = filename;
    TbitMan& man = sharedBitman();
    plat::Bitmap tinted;
    if (!man.GetAsBmp(tinted, filename)) return false;
    // The three amounts are in the order red, green, blue, so channel 1 passes 0, 60, 0 and
    // channel 2 passes 0, 0, 60.
    man.MakeTint(tinted, tinted.width(), tinted.height(), 0, channel == 1 ? 60 : 0, channel == 2 ? 60 : 0);
    // The tinted channel replaces the bitmap shown, so the preview holds the file chosen last and
    // not a combination.
    work->bitmap() = std::move(tinted);
    if (channel == 1) openBut2->setEnabled(true);
    else execBut->setEnabled(true);
    preview->redraw();
    invalidate();
    return true;
}

bool TmodPage::runAction() {
    const bool ok = option == 15 && work->clean();
    // Reads canSave and not ok: a later banded pass may return false while an earlier one has
    // already made saving possible.
    updateSave();
    preview->redraw();
    return ok;
}

bool TmodPage::saveTo(const std::string& filename) {
    if (!work || work->save(filename)) return true;
    reportError(work->err());
    return false;
}

void TmodPage::redrawImage(plat::Canvas& canvas) {
    if (work && work->isOpen()) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const plat::Bitmap& bm = work->image();
        preview->CanvasXY(0, 0, x0, y0);
        // The far corner comes from the shown size, not the bitmap's. A file 40000 wide held as a
        // smaller reduced bitmap is therefore stretched over all 40000 units, and zooming works in
        // full-size coordinates.
        preview->CanvasXY(work->shownWidth(), work->shownHeight(), x1, y1);
        canvas.stretchDraw({x0, y0, x1, y1}, bm, {0, 0, bm.width(), bm.height()}, plat::stretchColorOnColor);
    }
    // Kept for reenter, which hands it back to the preview at the next layout.
    state = preview->getstate();
}

void TmodPage::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    if (!work || !work->isOpen()) return;
    // A clear brush keeps the text from filling a box behind itself.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(0x800000);
    if (option == 18) {
        const std::string names[3] = {work->fname, fname1, fname2};
        TvecOpenFileButton* buttons[3] = {openBut, openBut1, openBut2};
        for (int i = 0; i < 3; ++i)
            if (!names[i].empty())
                fontman->TopTextOut(canvas, os->gp(4), buttons[i]->boundsRect().bottom + os->gp(4),
                                    os->shortenedFilename(canvas, xdivide - os->gp(8), names[i]));
        return;
    }
    fontman->VCentredText(canvas, xdivide, os->gp(14), work->fname);
}
