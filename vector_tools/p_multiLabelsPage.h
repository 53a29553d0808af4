#pragma once
// The multi-item label editor (TmultiLabelsPage): a modal "Edit multiple-item label" dialog
// of two lists, the available items and the selected ones, with delete, up and down buttons
// and, for a style link, "Centre align multi-label captions". Its rules are
// TmultiLabelsState's (p_multiLabels); the page only shows them.
#include <functional>
#include <vector>

#include "foundation/i_base_control.h"
#include "vector_tools/p_multiLabels.h"

class TcheckBox;
class TlistBox;
class TQVbutton;
class TQVdlg;

class TmultiLabelsPage : public TqvControl {
public:
    explicit TmultiLabelsPage(plat::Control* owner);
    // Runs the editor on the caller's source list; true when confirmed with OK (the style
    // link's option, or namefields, then written).
    bool execute(const std::vector<TcaptionSource>& callerList);

    TmultiLabelsState state;
    TstyleLink* styleLink = nullptr;
    std::vector<TcaptionSource>* namefields = nullptr;
    TlistBox *list, *selList;
    TQVbutton *delBut, *upBut, *downBut;
    TcheckBox* centreBox;
    TQVdlg* dlg = nullptr;  // while shown
    // Runs the dialog; the default shows it modally (tests answer it).
    std::function<int(TQVdlg& dlg)> onShow;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void show();
};
