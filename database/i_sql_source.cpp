// The source kinds by file-type code, and the factory of their classes.
#include "database/i_sql_source.h"

#include "database/i_sql_source_ado.h"
#include "database/i_sql_source_copy.h"
#include "database/i_sql_source_drawing.h"
#include "database/i_sql_source_mssql.h"
#include "database/i_sql_source_mysql.h"
#include "database/i_sql_source_sqlite.h"
#include "database/i_sql_source_workbook.h"

// Turns file-type codes into source kinds, and kinds into the objects that serve them. A caller
// maps its code here and passes the kind to makeSource with the opening details. Several codes can
// share a kind, and an unlisted code gives none, for which makeSource returns null.
TsourceKind sourceKind(int code) {
    switch (code) {
        case 1: return TsourceKind::drawing;
        case 2:
        case 27: return TsourceKind::csv;
        case 15: return TsourceKind::dbase;
        case 143: return TsourceKind::sqlite;
        case 16:
        case 144:
        case 163: return TsourceKind::ado;
        case 24:
        case 162: return TsourceKind::workbook;
        case 137: return TsourceKind::mssql;
        case 138: return TsourceKind::mysql;
        default: return TsourceKind::none;
    }
}

// Types without a case, such as 5 (boolean), become VARCHAR(40), so a new column always gets some
// type.
std::string columnTypeWord(int ftType, bool mysql) {
    switch (ftType) {
        case 3:
        case 4:
        case 52: return "INTEGER";
        case 6: return "FLOAT";
        case 9:
        case 10:
        case 11: return "DATETIME";
        // The one type whose word depends on the back end: MySQL has no MEMO type.
        case 16: return mysql ? "TEXT" : "MEMO";
        default: return "VARCHAR(40)";
    }
}

std::unique_ptr<TsqlSource> makeSource(TsourceKind kind, const TsourceOpening& opening) {
    const std::string& name = opening.name;
    switch (kind) {
        case TsourceKind::drawing:
            return std::make_unique<TsqlDrawingSource>(name, opening.selectionOnly, opening.drawingColumns);
        case TsourceKind::csv: return std::make_unique<TsqlCsvSource>(name);
        case TsourceKind::dbase: return std::make_unique<TsqlDbaseSource>(name);
        case TsourceKind::sqlite: return std::make_unique<TsqlSqliteSource>(name);
        case TsourceKind::workbook: return std::make_unique<TsqlWorkbookSource>(name);
        // The code goes along because 16, 144 and 163 all lead to this kind and could not be told
        // apart by it.
        case TsourceKind::ado: return std::make_unique<TsqlAdoSource>(opening.code, name, opening.password);
        case TsourceKind::mssql: return std::make_unique<TsqlMssqlSource>(name);
        case TsourceKind::mysql: return std::make_unique<TsqlMysqlSource>(name);
        default: return nullptr;
    }
}
