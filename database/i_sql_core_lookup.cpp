// TsqlCore: lookups by value and by condition. Each leaves as the table's rows what the
// back end now holds.
#include "database/i_sql_core.h"

#include "database/i_mysql.h"

namespace {

TiList countingList(int n) {
    TiList list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    return list;
}

}  // namespace

void TsqlCore::takeBackEndRows() {
    if (source) return source->rowsHeld(frows);
    switch (kind()) {
        case TsourceKind::mysql: frows = static_cast<int>(mysql->rows()); break;
        default: break;
    }
}

bool TsqlCore::getRow(const std::string& wherestr) {
    if (source) {
        if (!caps().filter) return false;
        const bool found = source->findRow(wherestr);
        takeBackEndRows();
        return found;
    }
    bool found = false;
    switch (kind()) {
        case TsourceKind::mysql: found = mysql->getRow(wherestr); break;
        default: return false;
    }
    takeBackEndRows();
    return found;
}

bool TsqlCore::getRow(const std::string& idcol, const std::string& value) {
    if (source) {
        const bool found = source->findRow(idcol, value);
        takeBackEndRows();
        return found;
    }
    bool found = false;
    switch (kind()) {
        case TsourceKind::mysql: found = mysql->getRow(idcol, value); break;
        default: return false;
    }
    takeBackEndRows();
    return found;
}

int TsqlCore::getRows(const std::string& idcol, const TStringList& values) {
    if (source) {
        if (!caps().rowLists) return 0;
        source->keepRows(idcol, values, [this](int col, const std::string& value) { return literalOf(col, value); },
                         frows);
        return frows;
    }
    switch (kind()) {
        case TsourceKind::mysql: frows = mysql->getRows(idcol, values); break;
        default: return 0;
    }
    return frows;
}

int TsqlCore::getRowCount(const std::string& wherestr) {
    if (source) {
        if (!caps().filter) return 0;
        const int count = source->rowCount(wherestr);
        takeBackEndRows();
        return count;
    }
    int count = 0;
    switch (kind()) {
        case TsourceKind::mysql: count = mysql->getRowCount(wherestr); break;
        default: return 0;
    }
    takeBackEndRows();
    return count;
}

void TsqlCore::GetRowIDs(TiList& list, const std::string& wherestr) {
    if (source) {
        source->rowIds(list, wherestr);
        if (caps().filter) takeBackEndRows();
        return;
    }
    switch (kind()) {
        case TsourceKind::mysql: list = countingList(mysql->getRowCount(wherestr)); break;
        default: return;
    }
    takeBackEndRows();
}
