#include "database/i_sql_temp_copy.h"

#include "foundation/i_base_os.h"

bool TtempCopy::open() {
    if (db && db->valid()) return true;
    db = std::make_unique<TliteDB>();
    db->setfile(os->tempfilename("db"));
    return db->valid();
}

bool TtempCopy::makeTable(const std::string& table, const Tfields& fields) {
    lt.reset();
    if (!open()) return false;
    db->startTable(table);
    for (const auto& [name, ftType] : fields) db->addField(name, ftType);
    if (db->finishTable() < 0) return false;
    lt = std::make_unique<TliteRead>(db.get(), table);
    lt->setWithRowID(true);
    return true;
}

void TtempCopy::free() {
    lt.reset();
    db.reset();
}
