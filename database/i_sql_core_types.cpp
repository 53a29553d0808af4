// TsqlCore: column types of every back end, the drawing columns and the lookup index.
#include "database/i_sql_core.h"
#include "database/i_sqlite_read.h"

int TsqlCore::getFieldType(int col) const {
    return source ? source->fieldType(col) : -1;
}

int TsqlCore::ConvertFieldType(int ft) {
    switch (ft) {
        case 2:   // small integer
        case 3:   // integer
        case 4:   // word
        case 5:   // Boolean
        case 6:   // float
        case 9:   // date
        case 10:  // time
        case 11:  // date-time
        case 15:  // blob
            return ft;
        default: return 1;
    }
}

int TsqlCore::getGenericFieldType(int col) const { return TsqlBase::genericType(getFieldType(col)); }

bSet TsqlCore::getTypes() const {
    return source ? source->types() : bSet();
}

TStringList& TsqlCore::GobFields() { return gobColumns.rebuild(); }

int TsqlCore::GobCol(int col) const { return gobColumns.filterIndex(col); }

int TsqlCore::GobCol(const std::string& name) const { return gobColumns.filterIndex(name); }

bool TsqlCore::IsIndexed(int col) const {
    return source && source->isIndexed(col);
}

void TsqlCore::makeIndex(int col) {
    findexcol = col < 0 ? "_ROWID_" : col < fields().count() ? fields()[col] : std::string();
    findex.setText(getColumnValues(col));
}
