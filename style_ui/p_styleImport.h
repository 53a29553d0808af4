#pragma once
// The dialog that moves styles or custom symbols between two style sets (TstyleImport): the
// source's items on the left, the working copy of the destination on the right, the copy
// button with "Overwrite if already exists" between them, "Select all" and "Delete
// selected" under them, every row drawn with its preview (p_styleRows); OK ("Confirm
// selection") hands the copy over. Its state and rules are TstyleImportState's; the caller
// sets state.ssr and state.ssr2, runs execute once and then frees the page.
#include "foundation/i_base_control.h"
#include "style_ui/p_styleImportState.h"

class Tbutton;
class TcheckBox;
class TlistBox;
class TQVdlg;

class TstyleImport : public TqvControl {
public:
    TstyleImport(plat::Control* aowner, int mode);
    ~TstyleImport() override;

    // Shows the dialog below the button (centred without one); true when confirmed.
    bool execute(plat::Control* button);

    TstyleImportState state;
    TQVdlg* dlg = nullptr;  // while shown
    TlistBox* listbox1;     // right: the working copy
    TlistBox* listbox2;     // left: the set the items come from
    TcheckBox* overBox;
    Tbutton *copyBut, *allBut, *delBut;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void showLists();
    void showCommands();
    static std::vector<int> selectedRows(const TlistBox& list);
};
