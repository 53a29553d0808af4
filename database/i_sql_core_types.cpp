// TsqlCore: column types of every back end, the drawing columns and the lookup index.
#include <array>
#include <initializer_list>

#include "database/i_ado.h"
#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/i_sqlite_read.h"
#include "database/i_xls.h"
#include "vector/i_Data_filter.h"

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
        case TsourceKind::drawing:
            return col >= 0 && col < fGobFields.count() ? static_cast<int>(fGobFields.object(col)) : -1;
        case TsourceKind::workbook: return xl->getColumnType(col);
        case TsourceKind::ado: return fado->getType(col);
        case TsourceKind::mssql: return ms->ado().getType(col);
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
        case TsourceKind::workbook: return typeSet({1, 3, 5, 6, 11});
        case TsourceKind::ado:
        case TsourceKind::mssql:
        case TsourceKind::mysql: return typeSet({1, 3, 5, 6, 9, 11, 16});
        default: return {};
    }
}

TStringList& TsqlCore::GobFields() {
    fGobFields.clear();
    fGobFields.add("object type", 1);
    fGobFields.add("style number", 3);
    fGobFields.add("caption", 1);
    if (showZ) fGobFields.add("z", 6);
    if (showQV3id) fGobFields.add("qv_id", 1);
    if (const Tcolumns* columns = fg ? fg->columns() : nullptr) {
        for (int i = 0; i < columns->count(); ++i) fGobFields.add(columns->getName(i), columns->getitem(i)->datatype());
    }
    return fGobFields;
}

int TsqlCore::GobCol(int col) const {
    // The object columns ahead of the attributes; 3 is "z" only with showZ.
    constexpr std::array<int, 5> objectColumns = {pseudoColumn::objectType, pseudoColumn::styleNumber,
                                                  pseudoColumn::caption, pseudoColumn::z, pseudoColumn::id};
    if (col >= protectedCols) return col - protectedCols;
    if (col == 3 && !showZ) return pseudoColumn::id;
    if (col >= 0 && col < static_cast<int>(objectColumns.size())) return objectColumns[static_cast<std::size_t>(col)];
    return pseudoColumn::noColumn;
}

int TsqlCore::GobCol(const std::string& name) const {
    const int col = fGobFields.indexOf(name);
    return col < 0 ? pseudoColumn::noColumn : GobCol(col);
}

bool TsqlCore::IsIndexed(int col) const {
    switch (kind()) {
        case TsourceKind::ado: return fado->IsIndexed(col);
        case TsourceKind::mssql: return ms->ado().IsIndexed(col);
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
