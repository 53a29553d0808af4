// TsqlCore: writing cells, appending, deleting, inserting and swapping rows, and setting a
// column over many rows.
#include "database/i_sql_core.h"

#include "database/i_mysql.h"
#include "database/i_sql_csv.h"
#include "database/i_sql_dbf.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

void TsqlCore::reapplyFilter() { setFilter(filter); }

// Runs an UPDATE of many rows on the back end that holds them.
void TsqlCore::runUpdate(const std::string& sql) {
    if (source) return source->runUpdate(sql);
    switch (kind()) {
        case TsourceKind::mysql:
            runChange(sql);
            reapplyFilter();
            break;
        default: break;
    }
}

// --- cells ---

void TsqlCore::setitem(int col, int row, const std::string& value) {
    if (col < 0 || col >= fcols || row > frows || !ffields) return;
    if (row < 0 || row == frows) {
        if (caps().append) {
            source->append(col, value);
            refresh();
        }
        switch (kind()) {
            case TsourceKind::mysql: appendToMysql(col, value); break;
            default: break;
        }
        return;
    }
    if (source) return source->write(col, row, value);
    switch (kind()) {
        case TsourceKind::mysql:
            // The server is written at once; the rows held are read again to show it.
            if (mysql->setitem(col, row, CorrectExport(col, value))) reapplyFilter();
            break;
        default: break;
    }
}

// --- appending ---

bool TsqlCore::appendToMysql(int col, const std::string& value) {
    const std::string literal = sqlReadyValue(col, value);
    if (literal.empty()) return false;
    const bool done = mysql->ExecSQL("INSERT INTO " + Tmysql::quoteName(ftable) + " (" +
                                     Tmysql::quoteName(fields()[col]) + ") VALUES (" + literal + ")");
    reapplyFilter();
    return done;
}

bool TsqlCore::NewRow(const std::string& colname, const std::string& value) {
    if (source) {
        if (!caps().append) return false;
        const bool added = source->newRow(colname, value);
        refresh();
        return added;
    }
    switch (kind()) {
        case TsourceKind::mysql: {
            const int col = fields().indexOf(colname);
            return col >= 0 && appendToMysql(col, value);
        }
        default: return false;
    }
}

int TsqlCore::addRow(const std::string& colname, const std::string& value) {
    if (!colname.empty()) {
        const int col = fields().indexOf(colname);
        if (col < 0) return -1;
        setitem(col, -1, value);
        return source ? source->appendedRow(frows, true) : frows - 1;
    }
    if (source) {
        if (!caps().append || !source->appendEmpty()) return -1;
        refresh();
        return source->appendedRow(frows, false);
    }
    return -1;
}

// --- deleting, inserting and swapping rows ---

bool TsqlCore::deleterow(int row) {
    if (row < 0 || row >= frows) return false;
    bool deleted = false;
    if (source) {
        deleted = source->deleteRow(row, frows);
        if (deleted) refresh();
        return deleted;
    }
    switch (kind()) {
        case TsourceKind::mysql:
            deleted = mysql->deleteRecord(row);
            reapplyFilter();
            break;
        default: return false;
    }
    if (deleted) refresh();
    return deleted;
}

bool TsqlCore::deleterows(const TiList& rowList) {
    if (kind() == TsourceKind::none) return false;
    for (auto row = rowList.rbegin(); row != rowList.rend(); ++row) deleterow(*row);
    return true;
}

bool TsqlCore::deleterows(const TboolList& flags) {
    if (kind() == TsourceKind::none) return false;
    for (int row = static_cast<int>(flags.size()) - 1; row >= 0; --row)
        if (flags[static_cast<std::size_t>(row)]) deleterow(row);
    return true;
}

bool TsqlCore::insertNewRow(int insertionRow, bool asCopy) {
    if (!caps().insertRows) return false;
    const bool inserted = source->insertRow(insertionRow, asCopy);
    refresh();
    return inserted;
}

bool TsqlCore::swapRows(int rowA, int rowB) { return caps().swapRows && source->swapRows(rowA, rowB); }

// --- many rows of one column ---

std::string TsqlCore::updateStatement(int col, const std::string& value, const std::string& condition) {
    const std::string literal = sqlReadyValue(col, value);
    if (literal.empty()) return {};
    std::string sql = "UPDATE " + quotedName(ftable) + " SET " + quotedName(fields()[col]) + " = " + literal;
    if (!condition.empty()) sql += " WHERE " + condition;
    return sql;
}

void TsqlCore::setValuesTo(int col, const std::string& value) {
    if (col < 0 || col >= fcols) return;
    if (source) {
        return source->setAll(col, value, getFilter(), [this](int c, const std::string& v, const std::string& where) {
            return updateStatement(c, v, where);
        });
    }
    const std::string sql = updateStatement(col, value, getFilter());
    if (!sql.empty()) runUpdate(sql);
}

void TsqlCore::setValuesTo(int col, const TiList& rowList, const std::string& value) {
    if (col < 0 || col >= fcols) return;
    if (source) {
        return source->setValues(col, rowList, value, [this](int c, const std::string& v, const std::string& where) {
            return updateStatement(c, v, where);
        });
    }
    switch (kind()) {
        case TsourceKind::mysql:
            for (const std::int32_t row : rowList) mysql->setitem(col, row, CorrectExport(col, value));
            reapplyFilter();
            break;
        default: break;
    }
}

void TsqlCore::setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) {
    if (source) {
        if (caps().sql) source->setColumnValue(colName, wherestr, value);
        return;
    }
    switch (kind()) {
        case TsourceKind::mysql:
            mysql->setColumnValue(colName, wherestr, value);
            reapplyFilter();
            break;
        default: break;
    }
}
