#pragma once
// The displays of the data table controller and the panels built on them.
//
// - TdataDisplays binds one controller to at most one table view and one record form: the
//   displays' row requests, edits, new rows and menu commands reach the controller; its
//   column, row and edit events refresh the displays; each command's dialog (p_tableDialogForms)
//   or prompt opens at the commanding header.
// - TdataTable: a table view that owns its controller (the table editor and the layer data
//   pages embed it).
// - TdataEntry: the Data tool's record panel, the record form over the objects hit by a
//   click (a linked table's fields after a title of their own), with the "Select" tab (TselectTabs over criteria of the panel's own: each change
//   selects the live layer's objects by them) and the "Actions" tab (TdataActionPage, filled
//   from the selection when shown). Of the actions it carries out delete and the four
//   orders on the live layer; the others go to onAction.
// - TdatabaseForm: the table editor, a tabbed page over a data file, a database (a tab a
//   table) or a layer's attributes in a TdataTable, inside a window of its own. Its update
//   writes a CSV or dBase copy back and raises onUpdate (the opener reloads the layers of
//   the file); abandon drops the edits.
#include <functional>
#include <memory>
#include <string>

#include "controls/i_forms.h"
#include "data_ui/p_Table.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_entry.h"

class Tcriteria;
class TdataActionPage;
class Tlayer;
class Tlivelayer;
class TselectTabs;

class TdataDisplays {
public:
    explicit TdataDisplays(TdataStr& controller) : ds(controller) {}
    // Binds the view: columns with their link marks, events, row count.
    void setSt(TQVstrTable* view);
    // Binds the form: its file type, columns, events, record count.
    void setSe(TQVstrEntry* form);
    void doNeedRow2(TObject* sender);
    void doEdited(TObject* sender);
    void doNewRow(TObject* sender);
    void doCommand(TObject* sender);
    // "Create record" of the form: the external row for the shown record's link value.
    void doEditLink(TObject* sender);
    // The view's column filters become the controller's; the save buttons follow.
    void applyFilters(TQVdataDisplay& display);

    TdataStr& ds;
    TQVstrTable* fst = nullptr;
    TQVstrEntry* fse = nullptr;
    // "Navigate map to": the object of the row.
    std::function<void(Tgob* object)> onNavigate;

private:
    void command(TQVdataDisplay& d);
    // The style number's field of a layer's record shows the style's name from the form's set.
    void showStyleName(TQVstrEntry& form, const TStringList& row);
    // The form of a linked table: the internal and external titles, the link fields marked.
    void layoutLinked(TQVstrEntry& form);
    void rowsChanged(TQVdataDisplay& d);
    void afterCommand();
};

class TdataTable : public TQVstrTable {
public:
    explicit TdataTable(plat::Control* aowner);
    ~TdataTable() override;
    void setname(const std::string& file);
    void settable(const std::string& name);
    void setG(TgobArray* array);
    void clear();

    TgobArray* fg = nullptr;
    std::string fname;
    int ftype = 0;
    bool selectionOnly = false;
    TdataLink* externalData = nullptr;  // the array's external table, set before setG
    std::unique_ptr<TdataStr> ds;
    std::unique_ptr<TdataDisplays> displays;
};

class TdataEntry : public TQVstrEntry {
public:
    explicit TdataEntry(plat::Control* aowner);
    ~TdataEntry() override;
    void setg(TgobArray* array);
    // What the Select and Actions tabs serve: the live layer, else the layer (or neither).
    void setSelectTarget(Tlivelayer* live, Tlayer* layer);

    TgobArray* fg = nullptr;
    TdataLink* fdata = nullptr;  // the clicked layer's external table, set before setg
    bool fchanged = false;
    TdataStr ds;
    TdataDisplays displays{ds};
    Ttab* selectT = nullptr;
    Ttab* actionT = nullptr;
    std::unique_ptr<Tcriteria> criteria;  // the Select tab's own
    TselectTabs* selectTabs = nullptr;
    TdataActionPage* actionP = nullptr;
    TNotifyEvent onChanged;
    // A tab was chosen: the natural height may have changed (the table tab wants more room).
    TNotifyEvent onTabChosen;
    // The live layer's selection changed (Select); its objects are about to change and have
    // changed (an action done here: the owner drops what it holds of them before).
    TNotifyEvent onSelectionChanged, onBeforeAction, onActionDone;
    // An action of the Actions tab not carried out here, by its code.
    std::function<void(int code)> onAction;

private:
    void doEdited(TObject* sender);
    void fillActions();
    void doAction();

    Tlivelayer* flive = nullptr;
    Tlayer* flayer = nullptr;
};

class TqvDialogue;

class TdatabaseForm : public TqvTabPage {
public:
    explicit TdatabaseForm(plat::Control* aowner);
    ~TdatabaseForm() override;
    void setname(const std::string& file);
    void setG(TgobArray* array);
    void doClick(TObject* sender) override;

    std::string fname;
    TdataTable* ftable;
    int fType = 0;
    std::string draName;
    std::function<void(TgobArray* array)> onFinish;
    TNotifyEvent onUpdate;
    TqvDialogue* dlg = nullptr;  // owns the page once made
    bool wantDlg = true;
    Tbutton* updateBut = nullptr;
    Tbutton* abandonBut = nullptr;

protected:
    void Resize() override;

private:
    void makeWindow(int width, int height);
    void setButtons(bool editing);
    bool ignoreTabs = false;
};
