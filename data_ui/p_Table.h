#pragma once
// The attribute table control TQVstrTable: the data grid with its row and column headers,
// the view's own copy of the column definitions, and a cache of whole rows. It answers the
// grid's value requests from the cache (asking onNeedRow for rows not yet fetched), writes
// edits back into it and reports them (onEdited), turns every header and row command into
// one onCommand for its controller, builds the filter of its columns' conditions and exports
// the table as CSV. It knows nothing of where the data lives.
//
// The options are set before the column list is given: the column menus are built when the
// grid columns are rebuilt (on every insert, delete or swap in the own column list). A view
// marked readonly changes only the grid's cell cache on an edit: its rows stay and nothing
// is raised. The filter reaches a table front as conditions (filterConditions); its WHERE
// text (getFilter) is for showing.
#include <memory>
#include <string>
#include <vector>

#include "data_ui/p_grid.h"
#include "data_ui/p_gridHeaders.h"
#include "data_ui/p_tableFilter.h"
#include "foundation/i_base_control.h"
#include "vector/i_Data_columns.h"

class Tbutton;
class TvecSaveFileButton;

class TQVstrTable : public TqvControl {
public:
    explicit TQVstrTable(plat::Control* aowner);
    ~TQVstrTable() override;

    TQVgrid* g = nullptr;
    TcolList* colList = nullptr;
    TrowList& rowList() const { return *frowList; }

    // The own copy: an insert, delete or swap in it rebuilds the grid columns.
    Tcolumns& columns() { return fcolumns; }
    const Tcolumns& columns() const { return fcolumns; }
    // Remembers the list as the source (not owned) and makes the own list a copy of it.
    void setCols(const Tcolumns* list);
    int rows() const { return frowcnt; }
    void setRows(int n);
    void doRefreshColumns(TObject* sender);
    // Frees the cached rows and takes the grid's pendingrow as the new row count.
    void doRefreshRows(TObject* sender);
    void doEdited(TObject* sender);
    // Answers one value request of the grid (its pendingcol and pendingrow).
    void doGetValue(TObject* sender);
    // The cached row; none when it has not been fetched.
    const TStringList* getRow(int index) const;
    // The CSV export, or onSaveCSV in its place; false, reported, when the file could not be written.
    bool SaveAsCSV(const std::string& filename);

    // The WHERE text of the columns' conditions, kept as the view's filter; for showing.
    std::string getFilter();
    const std::string& filter() const { return ffilter; }
    // One line a condition, name "=" condition.
    const TStringList& filterList();
    // The conditions as data for the table front; false when a condition line is broken.
    bool filterConditions(std::vector<TsqlCondition>& out) const;

    bool withEditing() const { return fwithEditing; }
    bool withRowNew() const { return fwithRowNew; }
    bool withRowMoving() const { return fwithRowMoving; }
    bool withRowDelete() const { return fwithRowDelete; }
    bool withFilter() const { return fwithFilter; }
    void setWithEdit(bool v);
    void setWithRowNew(bool v);
    void setWithRowMove(bool v);
    void setWithRowDelete(bool v);
    void setWithFilter(bool v);
    bool withColumnEdit = true;
    bool withSaveas = false;
    bool readonly = false;
    int fileType = 0;  // 1: a drawing layer
    int topmargin = 50, leftmargin = 50, bottommargin = 0;

    TvecSaveFileButton* saveBut = nullptr;
    TvecSaveFileButton* saveBut2 = nullptr;
    Tbutton* selBut = nullptr;
    Tbutton* abandonBut = nullptr;
    Tbutton* updateBut = nullptr;

    // The least height that lays its grid out (a grid lower than 100 pixels keeps its layout).
    int leastHeight() const;

    TNotifyEvent onDataChanged, onSaveExtract, onSelectExtract, onRedraw, onSaveCSV, onNewRow, onNeedRow, onEdited,
        onCommand;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void rebuildColumns();
    void buildMenu(TgridCol& column, const Tcolumn& def, int n);
    void doSetValue(TObject* sender);
    void doNewRow(TObject* sender);
    void doMenu(TObject* sender);
    void doCommand(int code);
    void doDrawColumns(plat::Canvas& c, int col, int row, const plat::Rect& box);
    void gridRedrawn(TObject* sender);
    void layoutButtons();
    std::vector<TcolumnConditions> conditionColumns() const;

    TrowList* frowList = nullptr;
    Tcolumns fcolumns;
    const Tcolumns* ffcolumns = nullptr;
    std::vector<std::unique_ptr<TStringList>> frows;
    int frowcnt = 0;
    std::string ffilter;
    TStringList fList;
    bool fwithEditing = false, fwithRowNew = false, fwithRowMoving = false, fwithRowDelete = false,
         fwithFilter = false;
    bool copying = false;
};
