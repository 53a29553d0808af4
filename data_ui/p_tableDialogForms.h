#pragma once
// The four table editing dialogs the controller opens from a column menu, each a page shown
// in the modal dialog host at the header's screen rectangle, true on OK: the pick-list
// editor (TpickListDlg), the filter editor (TfilterDlg, one TfilterItemPanel a condition),
// the new-column dialog (TnewCol) and the set-values dialog (TcolValue). They are thin: the
// state and every rule is p_tableDialogs'.
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "data_ui/p_tableDialogs.h"
#include "foundation/i_base_control.h"
#include "platform/rect.h"

class Tbutton;
class TcomboBox;
class Tcolumn;
class Tedit;
class ThitLabel;
class Tmemo;
class TQVdlg;
class TsqlCore;

class TpickListDlg : public TqvControl {
public:
    TpickListDlg(plat::Control* aowner, Tcolumn& column);
    ~TpickListDlg() override;
    // Titled "Edit pick list"; on OK the column's pick list is the working list.
    bool showModal(const plat::Rect& box);

    Tcolumn& fcol;
    TsqlCore* sc = nullptr;  // set by the caller
    Tmemo* memo;
    Tbutton* clearBut;
    Tbutton* autoBut;
    TQVdlg* dlg = nullptr;
    TpickListState state;

protected:
    void Resize() override;

private:
    void rebuild();
};

class TfilterItemPanel : public TownedControl {
public:
    TfilterItemPanel(plat::Control* aowner, int type, TfilterCondition& condition);
    void show();

    TfilterCondition& c;
    int ftype;
    Tedit* edit = nullptr;
    ThitLabel* dateLabel = nullptr;
    TcomboBox* opBox = nullptr;
    Tbutton* clearBut;
    TNotifyEvent onClear, onChange;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;
    void Click() override;

private:
    void changed();
};

class TfilterDlg : public TqvControl {
public:
    TfilterDlg(plat::Control* aowner, int type);
    ~TfilterDlg() override;
    void setFilter(const TStringList& lines) { state.setLines(lines); }
    bool execute(const plat::Rect& box);
    TStringList getfilter() const { return state.lines(); }

    std::string colname;
    TfilterState state;
    std::vector<TfilterItemPanel*> a;
    Tbutton* addBut;
    TQVdlg* dlg = nullptr;

    // The panels made again from the conditions; the page takes their height.
    void rebuildPanels();

private:
    int fttype;
};

class TnewCol : public TqvControl {
public:
    TnewCol(plat::Control* aowner, const TStringList& fieldNames, int fileType);
    ~TnewCol() override;
    // Titled "New column"; results in state (newname, fttype, Default).
    bool execute(const plat::Rect& box);

    TnewColState state;
    Tedit* edit;
    TcomboBox* typeBox;
    Tedit* defEdit;
    TQVdlg* dlg = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void nameChanged();
    std::vector<TtypeChoice> types;
};

class TcolValue : public TqvControl {
public:
    TcolValue(plat::Control* aowner, int type);
    ~TcolValue() override;
    // Titled "Set column values to"; the result in value.
    bool execute(const plat::Rect& box);

    TcolValueState state;
    Tedit* edit;
    TcomboBox* typeBox;
    std::string value;
    int valueType = 0;
    TQVdlg* dlg = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void valueChanged();
};
