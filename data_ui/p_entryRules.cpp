/*
 * Makes the decisions of a record form without touching a control: a column gives its editor and
 * the shown text of a value, and the facts about records and tabs give the visible parts. Nothing
 * is kept between calls; number conversion and interface words come from os.
 */
#include "data_ui/p_entryRules.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "vector/i_Data_columns.h"

TentryEditor editorFor(const Tcolumn* column) {
    if (!column) return TentryEditor::none;
    const int type = column->datatype();
    // Tested before the switch, so a pick list wins over the memo of a multiline type 1 column.
    if (!column->pickList.empty() && (type == 1 || type == 3 || type == 6)) return TentryEditor::pickList;
    switch (type) {
        case 1: return column->multiline ? TentryEditor::memo : TentryEditor::edit;
        case 5: return TentryEditor::check;
        case 11: return TentryEditor::date;
        case 69: return TentryEditor::file;
        default: return TentryEditor::edit;
    }
}

std::string entryText(const Tcolumn& column, const std::string& value) {
    if (column.datatype() == 6 && !value.empty()) {
        double d = 0;
        // StrToDoubleUK is tried before the os conversion; text that neither can read falls
        // through and is returned unchanged.
        if (Tos::StrToDoubleUK(value, d) || os->StrToDouble(value, d)) return os->DoubleToStr(d, column.decplaces);
    }
    return value;
}

int entryIndex(int requested, int records) { return std::min(requested, records - 1); }

TentryParts entryParts(const TentryFacts& f) {
    TentryParts p{};
    const bool many = f.records > 1;
    p.tableTabEnabled = many;
    p.stripVisible = f.showtabs && (many || f.tabCount > 2);
    p.navigationVisible = many;
    p.counterShown = many;
    p.fieldsVisible = f.index >= 0;
    // With three or more tabs and no record, neither the fields nor this message show.
    p.notFoundShown = f.index < 0 && f.tabCount <= 2;
    p.firstEnabled = p.previousEnabled = f.index > 0;
    // With 3 records the index 2 fails 2 < 2, so both buttons are off on the last record.
    p.nextEnabled = p.lastEnabled = f.index >= 0 && f.index < f.records - 1;
    if (p.stripVisible) p.fieldsTop = many || f.withDelete ? 48 : f.tabCount >= 3 ? 24 : 0;
    else p.fieldsTop = many || f.withCustomButton ? 24 : 0;
    return p;
}

std::string recordCounter(int index, int records) {
    return "  " + os->wd("data", "record") + " " + std::to_string(index + 1) + " " + os->wd("data", "of") + " " +
           std::to_string(records);
}
