// The settings table of a database file.
#include "database/i_sqlite_ini.h"

#include <charconv>
#include <cmath>

#include "database/i_sqlite_column.h"

namespace {

// The whole text as a number of type T; false for anything else (a comma included).
template <class T>
bool parseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    // The conversion stops at the first character that does not fit, so 2,5 leaves ptr at the
    // comma and is refused; a number too large for T comes back as an error.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

TliteIni::TliteIni(TliteDB* database, const std::string& tablename) : db(database), fname(tablename) { reload(); }

TliteIni::TliteIni(const std::string& filename, const std::string& tablename)
    : db(new TliteDB()), dbOwned(true), fname(tablename) {
    // The file is set first, because reload does nothing on a database that is not valid.
    db->setfile(filename);
    reload();
}

TliteIni::~TliteIni() {
    if (dbOwned) delete db;
}

void TliteIni::reload() {
    if (db->valid() && !db->tableExists(fname)) CreateIniTable(fname);
}

void TliteIni::CreateIniTable(const std::string& tablename) {
    db->startTable(tablename);
    db->addField("key", 1);
    db->addField("value", 1);
    db->addField("blob", 15);
    db->finishTable();
}

// The text starts with a blank, so that callers can append it directly to a SELECT list or to
// DELETE.
std::string TliteIni::ofKey(const std::string& key) const {
    return " FROM " + TsqlBase::quoteName(fname) + " WHERE key = " + TsqlBase::q(key);
}

bool TliteIni::read(const std::string& key, std::string& value) {
    sqlite3_stmt* stmt = db->start("SELECT value" + ofKey(key));
    const bool found = db->getnext(stmt);
    if (found) value = db->getstr(stmt, 0);
    db->finish(stmt);
    return found;
}

// The answer refers to fkeys, which the next call empties and refills; a caller that needs the
// list longer must copy it.
const TStringList& TliteIni::keys() {
    fkeys.clear();
    sqlite3_stmt* stmt = db->start("SELECT key FROM " + TsqlBase::quoteName(fname));
    while (db->getnext(stmt)) fkeys.add(db->getstr(stmt, 0));
    db->finish(stmt);
    return fkeys;
}

bool TliteIni::keyExists(const std::string& key) {
    std::string value;
    return read(key, value);
}

std::string TliteIni::readIni(const std::string& key, const std::string& defaultvalue) {
    std::string value;
    return read(key, value) ? value : defaultvalue;
}

std::string TliteIni::readOrInitIni(const std::string& key, const std::string& defaultvalue) {
    std::string value;
    if (read(key, value)) return value;
    // The default is returned whether or not this write succeeds, since writeIni reports nothing.
    writeIni(key, defaultvalue);
    return defaultvalue;
}

int TliteIni::readIniI(const std::string& key, int defaultvalue) {
    int value = 0;
    // A missing key reads as the empty text, which parseWhole refuses, so a missing key, an empty
    // value and one like 12px all give the default.
    return parseWhole(readIni(key, ""), value) ? value : defaultvalue;
}

double TliteIni::readIniD(const std::string& key, double defaultvalue) {
    double value = 0;
    // The conversion also accepts inf and nan, which are turned into the default here.
    return parseWhole(readIni(key, ""), value) && std::isfinite(value) ? value : defaultvalue;
}

bool TliteIni::readIniBlob(const std::string& key, TmemStream& mem) {
    sqlite3_stmt* stmt = db->start("SELECT blob" + ofKey(key));
    if (!stmt) {
        mem.clear();
        return false;
    }
    // The comma expression makes a row count as found whatever getBlob answers; a row with an
    // empty blob is then refused by the test on mem.
    const bool found = db->getnext(stmt) && (db->getBlob(stmt, 0, mem), true);
    db->finish(stmt);
    return found && !mem.empty();
}

void TliteIni::writeIni(const std::string& key, const std::string& value, bool doit) {
    const bool exists = keyExists(key);
    // Without a transaction of its own the statement simply joins whatever the caller has open, so
    // many writes can share one beginUpdate and endUpdate.
    const bool own = doit || immediateWrite;
    if (own && !db->beginUpdate()) return;
    const std::string table = TsqlBase::quoteName(fname);
    if (exists)
        db->ExecSQL("UPDATE " + table + " SET value = " + TsqlBase::q(value) + " WHERE key = " + TsqlBase::q(key));
    else
        db->ExecSQL("INSERT INTO " + table + " ( key, value ) VALUES ( " + TsqlBase::q(key) + ", " + TsqlBase::q(value) +
                    " )");
    if (own) db->endUpdate();
}

void TliteIni::writeIniD(const std::string& key, double value) { writeIni(key, exactDoubleText(value)); }

void TliteIni::writeIniBlob(const std::string& key, const TmemStream* value) {
    const bool exists = keyExists(key);
    if (!db->beginUpdate()) return;
    const std::string table = TsqlBase::quoteName(fname);
    // The update touches the blob alone, so a text value stored under the same key stays.
    if (exists)
        db->ExecSQL("UPDATE " + table + " SET blob = ? WHERE key = " + TsqlBase::q(key), {value});
    else
        db->ExecSQL("INSERT INTO " + table + " ( key, blob ) VALUES ( " + TsqlBase::q(key) + ", ? )", {value});
    db->endUpdate();
}

void TliteIni::deleteKey(const std::string& key) {
    if (!db->beginUpdate()) return;
    db->ExecSQL("DELETE" + ofKey(key));
    db->endUpdate();
}

bool TliteIni::RenameKey(const std::string& key, const std::string& newName) {
    // The key is looked up before beginUpdate, so a refusal leaves no transaction open. Renaming a
    // key to itself is refused too, when it exists.
    if (keyExists(newName) || !db->beginUpdate()) return false;
    const bool renamed = db->ExecSQL("UPDATE " + TsqlBase::quoteName(fname) + " SET key = " + TsqlBase::q(newName) +
                                     " WHERE key = " + TsqlBase::q(key));
    // endUpdate stands first so that it runs even after a failed update; the other order would
    // skip it and leave the transaction open.
    return db->endUpdate() && renamed;
}

void TliteIni::clear() {
    const TStringList all = keys();
    if (!db->beginUpdate()) return;
    for (int i = 0; i < all.count(); ++i) db->ExecSQL("DELETE" + ofKey(all[i]));
    db->endUpdate();
}
