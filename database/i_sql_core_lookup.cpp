// TsqlCore: lookups by value and by condition. Each leaves as the table's rows what the
// back end now holds.
#include "database/i_sql_core.h"

#include "database/i_ado.h"
#include "database/i_mysql.h"
#include "database/i_sqlite_read.h"
#include "database/i_xls.h"
#include "vector/i_Data_filter.h"

namespace {

TiList countingList(int n) {
    TiList list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    return list;
}

}  // namespace

void TsqlCore::takeBackEndRows() {
    switch (kind()) {
        case TsourceKind::drawing: frows = gob->selG.getcount(); break;
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite:
            if (getLR()) frows = getLR()->rows();
            break;
        case TsourceKind::ado:
        case TsourceKind::mssql: frows = getAdo()->RecordCount(); break;
        case TsourceKind::mysql: frows = static_cast<int>(mysql->rows()); break;
        case TsourceKind::workbook:
        case TsourceKind::none: break;
    }
}

bool TsqlCore::getRow(const std::string& wherestr) {
    bool found = false;
    switch (kind()) {
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite: found = getLR() && getLR()->getRow(wherestr, true); break;
        case TsourceKind::ado:
        case TsourceKind::mssql: found = getAdo()->getRow(wherestr); break;
        case TsourceKind::mysql: found = mysql->getRow(wherestr); break;
        default: return false;
    }
    takeBackEndRows();
    return found;
}

bool TsqlCore::getRow(const std::string& idcol, const std::string& value) {
    bool found = false;
    switch (kind()) {
        case TsourceKind::drawing: {
            TStringList one;
            one.add(value);
            found = gob->selectRows(GobCol(idcol), one);
            break;
        }
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite: found = getLR() && getLR()->getRow(idcol, value); break;
        case TsourceKind::ado:
        case TsourceKind::mssql: found = getAdo()->getRow(idcol, value); break;
        case TsourceKind::workbook:
            xlrow = xl->RowFromValue(xl->ColumnFromName(idcol), value);
            frows = xlrow >= 0 ? 1 : 0;
            return xlrow >= 0;
        case TsourceKind::mysql: found = mysql->getRow(idcol, value); break;
        case TsourceKind::none: return false;
    }
    takeBackEndRows();
    return found;
}

int TsqlCore::getRows(const std::string& idcol, const TStringList& values) {
    switch (kind()) {
        case TsourceKind::drawing:
            gob->selectRows(GobCol(idcol), values);
            frows = gob->selG.getcount();
            break;
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite:
            if (TliteRead* cursor = getLR()) frows = keepCursorRows(*cursor, idcol, values);
            break;
        case TsourceKind::ado:
        case TsourceKind::mssql: frows = getAdo()->getRows(idcol, values); break;
        case TsourceKind::mysql: frows = mysql->getRows(idcol, values); break;
        // A workbook cannot restrict its rows by a list of values: it keeps them all.
        case TsourceKind::workbook:
        case TsourceKind::none: return 0;
    }
    return frows;
}

int TsqlCore::keepCursorRows(TliteRead& cursor, const std::string& idcol, const TStringList& values) {
    const int col = cursor.columnIndex(idcol);
    std::string literals;
    for (int i = 0; col >= 0 && i < values.count(); ++i) {
        const std::string literal = literalOf(col, values[i]);
        if (!literal.empty() && literal != "NULL") literals += (literals.empty() ? "" : ", ") + literal;
    }
    // A value that is no literal of the column matches no row.
    const std::string condition =
        literals.empty() ? "0" : TsqlBase::quoteName(cursor.columns()[static_cast<std::size_t>(col)]->name) + " IN (" +
                                     literals + ")";
    const std::string standing = cursor.getwherestr();
    cursor.refreshIDs(standing.empty() ? condition : "(" + standing + ") AND " + condition, "");
    return cursor.rows();
}

int TsqlCore::getRowCount(const std::string& wherestr) {
    int count = 0;
    switch (kind()) {
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite: count = getLR() ? getLR()->GetRowCount(wherestr) : 0; break;
        case TsourceKind::ado:
        case TsourceKind::mssql: count = getAdo()->getRowCount(wherestr); break;
        case TsourceKind::mysql: count = mysql->getRowCount(wherestr); break;
        default: return 0;
    }
    takeBackEndRows();
    return count;
}

void TsqlCore::GetRowIDs(TiList& list, const std::string& wherestr) {
    switch (kind()) {
        case TsourceKind::csv:
        case TsourceKind::dbase:
        case TsourceKind::sqlite:
            if (TliteRead* cursor = getLR()) {
                cursor->refreshIDs(wherestr, "");
                list = cursor->idList;
            }
            break;
        case TsourceKind::ado:
        case TsourceKind::mssql: list = countingList(getAdo()->getRowCount(wherestr)); break;
        case TsourceKind::mysql: list = countingList(mysql->getRowCount(wherestr)); break;
        case TsourceKind::workbook: list.clear(); return;
        case TsourceKind::drawing:
        case TsourceKind::none: return;
    }
    takeBackEndRows();
}
