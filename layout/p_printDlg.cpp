/*
 * Takes a print from the printer's paper size to the printed panes. doPreShow reads the paper and
 * empties the pane grid; the first Paint with an image stores where the image landed in
 * po->previewBox and then builds the panes, whose outlines are in that box's pixels. Clicks flip
 * panes in po, and execute prints the selected ones once the dialog has closed with a yes.
 * silentPrint reads the paper and builds the grid in the same way, but needs no painting and
 * prints all panes.
 */
#include "layout/p_printDlg.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "furniture/i_Print.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/printer.h"

namespace {

// The lowest byte is red, so 255 is pure red.
constexpr TColor kRed = 255, kSilver = 12632256, kGrey = 0x808080;

// Selects the printer again when it goes, whatever ended the print.
class TprinterKept {
public:
    // The name is taken at construction, so this object has to exist before another printer is
    // selected.
    TprinterKept(TPrint& print, bool keep) : print_(print), keep_(keep), name_(print.printername()) {}
    ~TprinterKept() {
        if (keep_ && print_.printername() != name_) print_.setPrinterName(name_);
    }
    TprinterKept(const TprinterKept&) = delete;
    TprinterKept& operator=(const TprinterKept&) = delete;

private:
    TPrint& print_;
    bool keep_;
    std::string name_;
};

}  // namespace

TprintDlg::TprintDlg(plat::Control* aowner) : TqvControl(aowner), po(std::make_unique<TprintOut>()) {
    setColour(dlgColour);
    setBounds(0, 0, os->gp(700), os->gp(300));
    const auto clicked = [this](TObject* s) { doClick(s); };
    setupBut = new Tbutton(this);
    setupBut->setCaption(os->wd("print", "Printer set-up"));
    setupBut->onClick = clicked;
    overlapEdit = new Tedit(this);
    overlapEdit->settext(os->DoubleToStr(po->overlap, 1));
    overlapEdit->onChange = clicked;
    copiesBox = new TcomboBox(this);
    copiesBox->onClick = clicked;
}

TprintDlg::~TprintDlg() = default;

// doPreShow uses fcopies - 1 as the item index, so the count stays within the list: 0 becomes 1
// and 500 becomes 100.
void TprintDlg::setCopies(int value) { fcopies = std::clamp(value, 1, kMostCopies); }

void TprintDlg::readPaper(bool mayTurn) {
    TPrint& print = makePrint();
    po->paperwidth = print.paperWidth();
    po->paperheight = print.paperHeight();
    // A 297 by 210 sheet on 210 by 297 paper matches when turned, so the orientation flips and
    // both sizes are read again. After the printer set-up mayTurn is false, which keeps the
    // orientation the user chose there.
    if (!mayTurn || !paperTurns(po->sheetwidth, po->sheetheight, po->paperwidth, po->paperheight)) return;
    print.setlandscape(!print.landscape);
    po->paperwidth = print.paperWidth();
    po->paperheight = print.paperHeight();
}

void TprintDlg::doPreShow(TObject*) {
    const int x = os->gp(8), top = os->gp(20), h = os->gp(20);
    setupBut->setBounds(x, top, setupBut->width(), h);
    const bool tiled = static_cast<bool>(po->onPrint);
    overlapEdit->setBounds(os->gp(70), top + os->gp(28), os->gp(40), h);
    const int copiesTop = tiled ? overlapEdit->boundsRect().top + os->gp(28) : top + os->gp(20);
    copiesBox->setBounds(os->gp(70), copiesTop, os->gp(60), h);
    std::vector<std::string> counts;
    for (int i = 1; i <= kMostCopies; ++i) counts.push_back(std::to_string(i));
    copiesBox->setItems(counts);
    copiesBox->setItemIndex(fcopies - 1);
    po->copies = fcopies;
    // RefreshPanes can lower the overlap to suit the paper, so the edit is filled again from the
    // value held now.
    overlapEdit->settext(os->DoubleToStr(po->overlap, 1));
    readPaper(true);
    po->pane.clear();
    po->cols = po->rows = po->panes = 0;  // rebuilt at the first paint
    overlapEdit->setVisible(false);
    setupBut->setVisible(tiled);
}

void TprintDlg::rebuild() {
    po->RefreshPanes();
    // The number of panes follows from the paper and the overlap, so this can be settled only
    // after the grid is made.
    overlapEdit->setVisible(po->onPrint && po->panes > 1);
    invalidate();
}

void TprintDlg::doClick(TObject* sender) {
    if (sender == setupBut) {
        TPrint& print = makePrint();
        print.setUp();
        print.refresh();
        readPaper(false);
        rebuild();
    } else if (sender == overlapEdit) {
        double mm = 0;
        // Refused text returns before the rebuild, so the panes the user has taken out stay out.
        if (!overlapFromText(overlapEdit->gettext(), mm)) return;
        po->overlap = mm;
        rebuild();
    } else if (sender == copiesBox) {
        fcopies = copiesBox->itemIndex() + 1;
        po->copies = fcopies;
    }
}

bool TprintDlg::overPreview(int x, int y) const {
    const plat::Rect& b = po->previewBox;
    // A single pane offers no choice, so the hand cursor and the clicks are off for it. The right
    // and bottom edges are excluded, as in togglePanesAt.
    return po->panes > 1 && x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

void TprintDlg::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    setCursor(overPreview(x, y) ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TprintDlg::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (!overPreview(x, y)) return;
    // Where panes overlap, one click can flip several; only their boxes are repainted.
    for (const plat::Rect& box : po->togglePanesAt(x, y)) invalidate(box);
}

void TprintDlg::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    if (bm) {
        plat::Rect used;
        Tos::BitmapToBox(canvas, *bm, {os->gp(300), 10, width() - 10, height() - 10}, used);
        // RefreshPanes scales the outlines to this box, so it is stored before the grid is built.
        po->previewBox = used;
        // Sizes that allow no grid also leave 0 here, so the build is tried again at each paint.
        if (po->panes == 0) {
            po->RefreshPanes();
            overlapEdit->setVisible(po->onPrint && po->panes > 1);
        }
    }
    if (po->panes > 1) {
        for (const auto& column : po->pane)
            for (const panerec& p : column) {
                // The clear brush keeps the image visible inside a chosen pane, while a pane taken
                // out is hatched over.
                if (p.selected) {
                    canvas.setBrushStyle(plat::BrushStyle::Clear);
                    canvas.setPen(Tos::dottedpen(kRed));
                } else {
                    canvas.setBrushStyle(plat::BrushStyle::Cross);
                    canvas.setBrushColour(kSilver);
                    canvas.setPen(Tos::dottedpen(kSilver));
                }
                canvas.rectangle(p.box);
            }
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setPenColour(0);
    }
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    TPrint& print = makePrint();
    const plat::Rect b = setupBut->boundsRect();
    canvas.setFontColour(kGrey);
    canvas.textOut(b.left, 4, print.printername());
    // The set-up button is shown just for a tiled print; without it the paper name moves left into
    // the button's place.
    if (setupBut->visible()) {
        canvas.setFontColour(0);
        canvas.textOut(b.right + 4, b.top + 2, "  " + print.papername());
    } else {
        canvas.textOut(b.left, 24, "  " + print.papername());
    }
    canvas.setFontColour(0);
    if (overlapEdit->visible()) {
        fontman->CaptionR(canvas, overlapEdit,
                          os->wd("units", "mms") + "  " + std::to_string(po->panes) + " " +
                              os->wd("print", "sheets required"));
        fontman->CaptionL(canvas, overlapEdit, os->wd("print", "Overlap"));
    }
    fontman->CaptionL(canvas, copiesBox, os->wd("print", "Copies"));
}

bool TprintDlg::execute() {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("print", "Print map"));
    host.okbut->setCaption(os->wd("print", "Print"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    const bool ok = host.showModal(this) == 1;
    // host is a local of this call, so the pointer to it is dropped before the call ends.
    dlg = nullptr;
    if (!ok) return false;
    if (po->panes == 0) po->RefreshPanes();  // never painted
    po->printPanes(false);
    return true;
}

bool TprintDlg::silentPrint(const std::string& printername) {
    TPrint& print = makePrint();
    if (!printername.empty()) {
        // The name is looked up before the printer is touched, so an unknown one changes nothing.
        const std::vector<std::string> names = plat::Printer::installed();
        if (std::find(names.begin(), names.end(), printername) == names.end()) return false;
    }
    // Made before the switch, to remember the present printer, and outside the try, so that it is
    // still alive while the catch runs and restores the printer on either return. With an empty
    // name the present printer is used and nothing is put back.
    const TprinterKept kept(print, !printername.empty());
    if (!printername.empty()) print.setPrinterName(printername);
    po->copies = fcopies;
    try {
        // The grid is computed from po's paper size, so the paper is read, and turned if need be,
        // first.
        readPaper(true);
        po->RefreshPanes();
        po->printPanes(true);
        return true;
    } catch (const std::exception& e) {
        setErr(std::string("silentPrint: ") + e.what());
        return false;
    }
}
