// The binding object, the registry of database objects and the copying of database files.
#include "database/i_sqlite_base.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "database/i_sql_man.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_links.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

TsqlBase* q = nullptr;
std::string dllDir;

// q goes last because no database object may exist after it. The pointers are set to null so that
// later tests see nothing there.
void finalizeSqlite() {
    freeSqlMan();
    delete LinkMan;
    LinkMan = nullptr;
    delete q;
    q = nullptr;
}

TsqlBase::TsqlBase(const std::string& dir, const std::string& library) : TsqliteLibrary(dir, library) {}

TsqlBase::~TsqlBase() { a.clear(); }

bool TsqlBase::isSQLite(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    char head[6] = {};
    // A file that cannot be opened or has fewer than six bytes fails the read and gives false.
    return in.read(head, sizeof head) && std::memcmp(head, "SQLite", sizeof head) == 0;
}

bool TsqlBase::sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    // Equal names have already matched, even for a file that does not exist. Here the error code
    // form makes a missing file give false instead of throwing.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

void TsqlBase::add(TliteDB* db) { a.push_back(db); }

// An object that is not registered is ignored.
void TsqlBase::remove(TliteDB* db) {
    const auto found = std::find(a.begin(), a.end(), db);
    if (found != a.end()) a.erase(found);
}

TliteDB* TsqlBase::find(const std::string& filename) const {
    for (TliteDB* db : a)
        if (!db->database().empty() && sameFile(db->database(), filename)) return db;
    return nullptr;
}

bool TsqlBase::copyfile(const std::string& source, const std::string& target) {
    if (sameFile(source, target)) return true;
    // Remembers just the databases closed here, so that no others are reopened. They are closed
    // before the rename, since an open connection could block the replacement or stay on the old
    // file.
    std::vector<TliteDB*> closed;
    for (TliteDB* db : a)
        if (!db->database().empty() && sameFile(db->database(), target)) {
            db->close();
            closed.push_back(db);
        }
    // The target is replaced only by a whole copy.
    const std::string copy = target + ".copying";
    std::error_code error;
    bool copied = os->copyfile(source, copy);
    if (copied) std::filesystem::rename(copy, target, error);
    // The outcome is settled before the clean-up below uses error again.
    copied = copied && !error;
    if (!copied) std::filesystem::remove(copy, error);
    // Reopened whether or not the copy worked: after a failure the old target is still in place.
    // Each gets the name target, even if it was open under another spelling.
    for (TliteDB* db : closed) db->setfile(target);
    return copied;
}

void TsqlBase::reportUnusable() {
    if (unusableReported_) return;
    // Set before reporting, so a call made during the report returns at once.
    unusableReported_ = true;
    reportError(unusableText());
}
