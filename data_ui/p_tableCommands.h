#pragma once
// The commands of the table view: the codes its menus hand to the controller (onCommand
// with the grid's pendingCommand), and which items each menu offers. Captions are the
// English terms of interface group "data" (the row menu's "new" marker is in "general");
// an entry of code 0 is a "-" separator.
#include <string>
#include <vector>

enum TtableCommand : int {
    cmdDeleteColumn = 1,
    cmdInsertColumn = 2,
    cmdAddColumn = 3,
    cmdMoveColumnLeft = 4,
    cmdMoveColumnRight = 5,
    cmdColumnWidth = 6,  // a column width was dragged
    cmdEditPickList = 7,
    cmdEditDefault = 8,
    cmdRenameColumn = 9,
    cmdDeleteRow = 10,
    cmdMoveRowUp = 11,
    cmdMoveRowDown = 12,
    cmdInsertRow = 13,
    cmdInsertRowCopy = 14,
    cmdFilter = 15,
    cmdClearFilter = 16,
    cmdClearFilters = 17,
    cmdSetAllValues = 18,
    cmdDeleteAllRows = 19,
    cmdSaveExtract = 21,  // the extract's .dra file chosen
    cmdExportUnique = 22,
    cmdNavigate = 23,
    cmdSortAscending = 24,
    cmdSortDescending = 25,
};

struct TtableMenuEntry {
    std::string caption;
    int code = 0;
    bool operator==(const TtableMenuEntry&) const = default;
};
using TtableMenu = std::vector<TtableMenuEntry>;

// What decides a column's header menu.
struct TcolumnMenuFacts {
    bool drawingLayer = false;  // the view shows a drawing layer (file type 1)
    int n = 0;                  // the column's position
    int count = 0;              // the columns of the view
    int protectedColumns = 0;   // leading built-in columns of a drawing layer
    bool readonlyByDefinition = false;
    bool readonly = false;  // by definition or as an external link field
    bool external = false;
    bool clickable = true;  // the grid column kept its click
    int ftType = 1;
    bool withEditing = false, withColumnEdit = true, withFilter = false;
};
TtableMenu columnMenu(const TcolumnMenuFacts& f);

struct TrowMenuFacts {
    int row = 0;
    int rows = 0;
    bool withNewRow = false, withDeleteRow = false, withNavigate = false;
};
TtableMenu rowMenu(const TrowMenuFacts& f);

struct TcornerMenuFacts {
    bool withEditing = false, withFilter = false, drawingLayer = false, withColumnEdit = true;
    bool readonly = false, withRowDelete = false;
};
// Empty when the view offers no corner menu.
TtableMenu cornerMenu(const TcornerMenuFacts& f);
// The caption "Delete all rows" takes when the corner menu opens.
std::string deleteAllCaption(bool filtered);
// Items shown disabled while the view has no filter.
inline bool needsFilter(int code) { return code == cmdClearFilter || code == cmdClearFilters; }
