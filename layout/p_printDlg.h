#pragma once
// The print dialog (TprintDlg): the image of the whole page with its printer panes drawn over
// it (p_printPanes), the printer and paper names, the printer set-up, the overlap and the
// copies; a click on a pane takes it out of the print or back in, and Print prints the chosen
// panes. silentPrint prints every pane without a dialog, on a named printer when one is given.
//
// Rules:
// - The paper is the printer's as it is turned; a sheet of the paper turned a quarter turns
//   the printer first.
// - The overlap edit is shown only for a tiled print (onPrint set) of more than one pane; a
//   text that is no number from 0 to 100 changes nothing.
// - silentPrint selects the printer before again on every path, an exception of the print
//   event included; a printer that is not installed prints nothing and answers false.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "layout/p_printPanes.h"

class TQVdlg;
class Tbutton;
class TcomboBox;
class Tedit;
namespace plat {
class Bitmap;
}

class TprintDlg : public TqvControl {
public:
    static constexpr int kMostCopies = 100;

    // 700 × 300 design pixels.
    explicit TprintDlg(plat::Control* aowner = nullptr);
    ~TprintDlg() override;

    // Modal; true when Print was pressed, the chosen panes printed.
    bool execute();
    bool silentPrint(const std::string& printername);
    int copies() const { return fcopies; }
    void setCopies(int value);
    void doClick(TObject* sender);
    void doPreShow(TObject* sender);

    std::unique_ptr<TprintOut> po;
    const plat::Bitmap* bm = nullptr;  // the whole sheet's image, the caller's
    TQVdlg* dlg = nullptr;             // while execute runs
    Tbutton* setupBut;
    Tedit* overlapEdit;
    TcomboBox* copiesBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    // The printer's paper as turned now into po, turned first when the sheet asks it.
    void readPaper(bool mayTurn);
    void rebuild();
    bool overPreview(int x, int y) const;

    int fcopies = 1;
};
