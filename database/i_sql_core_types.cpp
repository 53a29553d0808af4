// TsqlCore: column types of every back end, the drawing columns and the lookup index.
#include <initializer_list>

#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/i_sqlite_read.h"

namespace {

bSet typeSet(std::initializer_list<int> codes) {
    bSet set;
    for (const int code : codes) set.set(static_cast<std::size_t>(code));
    return set;
}

}  // namespace

int TsqlCore::getFieldType(int col) const {
    if (source) return source->fieldType(col);
    switch (kind()) {
        case TsourceKind::mysql: {
            const Tmysqlfield* field = mysql->getField(col);
            return field ? ConvertFieldType(field->datatype) : -1;
        }
        default: return -1;
    }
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
    if (source) return source->types();
    switch (kind()) {
        case TsourceKind::mysql: return typeSet({1, 3, 5, 6, 9, 11, 16});
        default: return {};
    }
}

TStringList& TsqlCore::GobFields() { return gobColumns.rebuild(); }

int TsqlCore::GobCol(int col) const { return gobColumns.filterIndex(col); }

int TsqlCore::GobCol(const std::string& name) const { return gobColumns.filterIndex(name); }

bool TsqlCore::IsIndexed(int col) const {
    if (source) return source->isIndexed(col);
    switch (kind()) {
        case TsourceKind::mysql: {
            const Tmysqlfield* field = mysql->getField(col);
            return field && field->isIndexed;
        }
        default: return false;
    }
}

void TsqlCore::makeIndex(int col) {
    findexcol = col < 0 ? "_ROWID_" : col < fields().count() ? fields()[col] : std::string();
    findex.setText(getColumnValues(col));
}
