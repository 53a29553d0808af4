#pragma once
// The criterion page (TcriterionPage): the modal editor of one selection criterion, shown in
// the dialog host below the button that opened it. The field list, operations, value, style
// list, object type and query drawing follow p_criterionState, which also writes the
// criterion on OK.
#include <string>

#include "data_ui/p_criterionState.h"
#include "foundation/i_base_control.h"

class TcomboBox;
class Tcriterion;
class Tedit;
class TlistBox;
class Tlayer;
class Tlivelayer;
class TopenFileButton;
class TQVdlg;

class TcriterionPage : public TqvControl {
public:
    explicit TcriterionPage(plat::Control* aowner);
    // "Add criteria" below the button; true on OK, the criterion (when set) written.
    bool execute(plat::Control& but);

    Tcriterion* criterion = nullptr;  // edited; none when a new one is built
    Tlivelayer* livelayer = nullptr;
    Tlayer* layer = nullptr;
    TcriterionState state;

    TlistBox* fieldBox;
    TlistBox* styleBox;
    TcomboBox* opBox;
    TcomboBox* obTypeBox;
    Tedit* valueEdit;
    TopenFileButton* pickBut;
    TQVdlg* dlg = nullptr;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void doPreShow();
    // Shows the state in the controls.
    void sync();
    void drawField(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    bool syncing = false;
};
