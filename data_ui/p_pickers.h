#pragma once
// The database picker (TpickDatabase: a database of the MySQL server or of SQL Server) and
// the table picker (TpickTable: a table of an open source), each a page of one list shown in
// the modal dialog host; the one choice there is is taken without a dialog. The choices and
// their reports are p_pickState's.
#include <memory>
#include <string>

#include "data_ui/p_pickState.h"
#include "foundation/i_base_control.h"
#include "platform/rect.h"

class TlistBox;
class TQVdlg;
class TsqlCore;

class TpickTable : public TqvControl {
public:
    TpickTable(plat::Control* aowner, TsqlCore& source);
    // At (gp(100), gp(100), gp(100), gp(100)).
    bool execute();
    // True at once for a source of one table; else the dialog "Pick table", true on OK.
    bool execute(const plat::Rect& box);
    std::string getTable() const;

    TsqlCore& sc;
    TlistBox* listBox;
    std::string ftable;
    TQVdlg* dlg = nullptr;

protected:
    void Resize() override;
};

class TpickDatabase : public TqvControl {
public:
    explicit TpickDatabase(plat::Control* aowner);
    bool execute();
    // Connects and picks; true when a database was chosen (fdatabase).
    bool execute(const plat::Rect& box);

    bool asMysql = false, asMssql = false;
    TStringList fList;
    TlistBox* listBox;
    std::string fdatabase;
    TQVdlg* dlg = nullptr;

protected:
    void Resize() override;
};
