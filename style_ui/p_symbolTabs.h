#pragma once
// The style editor's "Custom symbols" tab (TsymbolSetPage): the tabs "Symbol set", the list
// of the symbols the set's styles can use with "New symbol", "Delete", "Copy symbol" and the
// import and export of custom symbols (TsymbolListPage), and "Edit", the symbol editor of the
// chosen custom symbol (TsymbolEditPage, p_symbolEdit).
//
// Rules:
// - The list's rules live in TsymbolListState; every change goes into the set in memory and
//   fires onChanged, and the style editor's owner saves the set.
// - The "Edit" tab is greyed while no custom symbol is chosen and carries its name.
// - Imports and exports choose their symbols in the style import dialog (p_styleImport).
#include "controls/i_forms.h"
#include "foundation/i_base_control.h"
#include "style_ui/p_symbolListState.h"

class Tbutton;
class TlistBox;
class TopenFileButton;
class TsaveFileButton;
class TsymbolEditPage;
class Tstylesetrec;
class Ttab;

class TsymbolListPage : public TqvControl {
public:
    explicit TsymbolListPage(plat::Control* aowner);
    // The state's rows, choice and buttons into the controls.
    void showState();

    TsymbolListState state;
    TlistBox* listBox;
    Tbutton *newBut, *delBut, *basedBut;
    TopenFileButton* importBut;
    TsaveFileButton* exportBut;
    Ttab* editTab = nullptr;         // not owned
    TsymbolEditPage* ep = nullptr;   // not owned

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TsymbolSetPage : public TqvTabPage {
public:
    explicit TsymbolSetPage(plat::Control* aowner);
    void setSsr(Tstylesetrec* ssr);
    void doClick(TObject*) override {}

    Ttab *listT, *editT;
    TsymbolListPage* slp;
    TsymbolEditPage* ep;
    TNotifyEvent onChanged;

private:
    Tstylesetrec* fssr = nullptr;
};
