#pragma once
// The orientation dialog (TnorthDlg): a slider of -180 to 180 degrees above a compass dial
// turned to the orientation, shown modally with the title "Orientation"; the user drags the
// slider or clicks the dial in the direction that is to be up. The angle rules are
// p_northDial's.
//
// execute(x, y) puts the dialog's corner at that screen point where the desktop lets
// programs place windows (X11); elsewhere the desktop places it beside its parent.
#include <memory>

#include "foundation/i_base_control.h"
#include "layout/p_northDial.h"

class TQVdlg;
class Tnorth;
class Tslider;
namespace plat {
class Bitmap;
}

class TnorthDlg : public TqvControl {
public:
    explicit TnorthDlg(plat::Control* aowner = nullptr);
    ~TnorthDlg() override;

    // Kept as given; the slider shows it within half a turn.
    void setNorth(double value);
    double getnorth() const { return fnorth; }
    // Modal with its corner at the screen point; true for OK.
    bool execute(int x, int y);
    void doClick(TObject* sender);
    // The dial drawn again at the orientation.
    void redraw();

    TQVdlg* dlg = nullptr;  // while execute runs
    Tslider* aEdit;
    TdialGeometry dial;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    double fnorth = 0;
    std::unique_ptr<Tnorth> north;
    std::unique_ptr<plat::Bitmap> bm;
};
