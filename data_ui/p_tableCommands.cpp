/*
 * Builds the column, row and corner menus of the table view from plain fact structures, without
 * touching any control. columnMenu picks one of two column builders by drawingLayer, and both use
 * the same helpers for the filter and structure items. Items are appended in display order, and an
 * empty menu means that nothing is offered for the given facts.
 */
#include "data_ui/p_tableCommands.h"

namespace {

const TtableMenuEntry kSeparator{"-", 0};

void addFilterItems(TtableMenu& m, bool withSorts) {
    m.push_back({"Filter", cmdFilter});
    m.push_back({"Clear filter", cmdClearFilter});
    if (!withSorts) return;
    m.push_back({"Sort - ascending", cmdSortAscending});
    m.push_back({"Sort - descending", cmdSortDescending});
}

// The column at firstMovable can't go left, since that would put it among the protected ones. With
// firstMovable 3 and count 6, column 3 gets no left move, column 4 gets both moves, and column 5
// gets no right move but gains "Add new column".
void addStructureItems(TtableMenu& m, const TcolumnMenuFacts& f, int firstMovable) {
    const bool last = f.n == f.count - 1;
    if (f.n > firstMovable) m.push_back({"Move column left", cmdMoveColumnLeft});
    if (!last) m.push_back({"Move column right", cmdMoveColumnRight});
    m.push_back({"Delete column", cmdDeleteColumn});
    m.push_back({"Insert new column", cmdInsertColumn});
    if (last) m.push_back({"Add new column", cmdAddColumn});
    m.push_back({"Rename column", cmdRenameColumn});
}

TtableMenu drawingColumnMenu(const TcolumnMenuFacts& f) {
    TtableMenu m;
    if (f.n == 0) return m;
    addFilterItems(m, true);
    // Protected columns get no move, delete or rename item. The last of them can still offer "Add
    // new column", so a layer without further columns has a place to add one; with
    // protectedColumns 3 that is column 2.
    if (f.n < f.protectedColumns) {
        if (!f.readonlyByDefinition) m.push_back({"Set all values to..", cmdSetAllValues});
        if (f.n == f.protectedColumns - 1 && f.withColumnEdit && !f.readonlyByDefinition) {
            m.push_back(kSeparator);
            m.push_back({"Add new column", cmdAddColumn});
        }
        return m;
    }
    if (!f.readonly && !f.external) {
        m.push_back({"Set all values to..", cmdSetAllValues});
        // Codes 1, 3 and 6 are the string, integer and decimal number types of the new-column
        // dialog.
        if (f.ftType == 1 || f.ftType == 3 || f.ftType == 6) m.push_back({"Edit pick list", cmdEditPickList});
        m.push_back({"Edit default value", cmdEditDefault});
    }
    m.push_back({"Export unique values", cmdExportUnique});
    if (f.withColumnEdit && !f.readonlyByDefinition && !f.external) {
        m.push_back(kSeparator);
        addStructureItems(m, f, f.protectedColumns);
    }
    return m;
}

TtableMenu sourceColumnMenu(const TcolumnMenuFacts& f) {
    TtableMenu m;
    const bool editable = f.clickable && f.withEditing && f.n >= f.protectedColumns - 1 && !f.external;
    if (!editable) {
        if (f.withFilter) addFilterItems(m, false);
        return m;
    }
    if (!f.withColumnEdit || f.readonlyByDefinition) return m;
    if (f.withFilter) addFilterItems(m, false);
    if (f.n == f.protectedColumns - 1) m.push_back({"Add new column", cmdAddColumn});
    else addStructureItems(m, f, f.protectedColumns);
    return m;
}

}  // namespace

TtableMenu columnMenu(const TcolumnMenuFacts& f) {
    return f.drawingLayer ? drawingColumnMenu(f) : sourceColumnMenu(f);
}

TtableMenu rowMenu(const TrowMenuFacts& f) {
    TtableMenu m;
    if (f.row > 0) m.push_back({"Move row up", cmdMoveRowUp});
    if (f.row < f.rows - 1) m.push_back({"Move row down", cmdMoveRowDown});
    if (f.withNewRow || f.withDeleteRow) m.push_back({"Delete row", cmdDeleteRow});
    if (f.withNewRow) {
        m.push_back({"Insert row", cmdInsertRow});
        m.push_back({"Insert row as copy", cmdInsertRowCopy});
    }
    if (f.withNavigate) m.push_back({"Navigate map to", cmdNavigate});
    return m;
}

TtableMenu cornerMenu(const TcornerMenuFacts& f) {
    TtableMenu m;
    // Without this test a view that sets only withRowDelete would still get "Delete all rows".
    if (!f.withEditing && !f.withFilter && !f.drawingLayer) return m;
    if (f.withFilter || f.drawingLayer) m.push_back({"Clear filters", cmdClearFilters});
    if (f.withEditing && f.withColumnEdit && !f.readonly) m.push_back({"Add column", cmdAddColumn});
    if (f.withRowDelete && !f.readonly) m.push_back({"Delete all rows", cmdDeleteAllRows});
    return m;
}

std::string deleteAllCaption(bool filtered) { return filtered ? "Delete selected records" : "Delete all records"; }
