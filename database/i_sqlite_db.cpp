// The life of a database object: opening and preparing a file, closing it, transactions,
// savepoints and the one way failures are reported.
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_held_read.h"

#include <chrono>
#include <thread>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_unicode.h"

namespace {

// Now as a date-time of the file clock (days since 30 December 1899).
TDateTime now() {
    // The system clock counts from 1970, which begins 25569 days after the file clock's zero, so
    // 43200 seconds into 1970 give 25569.5. No time zone is applied: the result is UTC.
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return 25569.0 + std::chrono::duration<double>(since1970).count() / 86400.0;
}

}  // namespace

TliteDB::TliteDB() {
    if (!q) q = new TsqlBase(dllDir);
    q->add(this);
}

TliteDB::TliteDB(ForWriting) : TliteDB() { forWriting = true; }

TliteDB::~TliteDB() {
    // Closing still calls the library through q, so it comes before this object is removed from q.
    close();
    if (q) q->remove(this);
}

void TliteDB::setfile(const std::string& name) {
    close();
    fvalid = false;
    if (!name.empty()) openFile(name);
    // reload hands in fname itself as name, so fname may be cleared only after openFile has used
    // it.
    if (!fvalid) fname.clear();
}

void TliteDB::openFile(const std::string& name) {
    ffailedToOpen = false;
    lastUpdate = os ? os->FileLastModified(name) : 0;
    if (!q->usable()) {
        ffailedToOpen = true;
        q->reportUnusable();
        return;
    }
    sqlite3* handle = nullptr;
    const std::u16string path = utf8ToUtf16(name);
    if (q->SQLite3_Open16(path.c_str(), &handle) != sqlite::ok) {
        ffailedToOpen = true;
        // SQLite usually gives a handle even when opening fails, and that handle has to be closed
        // as well.
        if (handle) q->SQLite3_Close(handle);
        return;
    }
    fDB = handle;
    fvaluesMade = false;
    // Set before the preparation, because applyPragmas decides by fname whether the file is
    // temporary and the failure reports name it.
    fname = name;
    fvalid = runPreparation();
    if (!fvalid) {
        reportWarning("prepare " + name);
        close();
    }
}

bool TliteDB::runPreparation() {
    // The letter of the last stage reached goes into the report: an exception out of gettables
    // shows "e".
    const char* step = "a";
    try {
        step = "b";
        applyPragmas();
        step = "c";
        {
            // A file that is not a database fails here, and has been reported.
            Tquery query(*this, "PRAGMA encoding;");
            if (!query.started()) return false;
            encoding = query.next() ? getstr(query.stmt(), 0) : "";
        }
        step = "d";
        f8 = encoding == "UTF-8";
        step = "e";
        gettables();
        step = "f";
        return true;
    } catch (const std::exception&) {
        reportError(*this, "failed to prepare " + fname + "\r" + step);
        return false;
    }
}

void TliteDB::applyPragmas() {
    const bool temporary = os && os->isTemporary(fname);
    std::vector<const char*> pragmas = {temporary ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL"};
    if (forWriting) {
        pragmas.push_back("PRAGMA count_changes=OFF");
        if (temporary) pragmas.push_back("PRAGMA journal_mode=MEMORY");
        pragmas.push_back("PRAGMA temp_store=MEMORY");
        pragmas.push_back("PRAGMA cache_size = 100000");
    }
    for (const char* pragma : pragmas) q->SQLite3_Exec(fDB, pragma, nullptr, nullptr, nullptr);
    q->SQLite3_BusyTimeout(fDB, kBusyWaitMs);
}

void TliteDB::close() {
    try {
        // The held read and all statements end before the commit and the close, since SQLite does
        // not close a connection that still has unfinalized statements.
        fheldRead.reset();
        while (!pending.empty()) finish(pending.back());
        finalizeKept();
        ++fwrites;
        fstate = 0;
        endUpdate();
        // Each failed try is followed by a 20 ms pause, so 20 tries wait about 400 ms at most.
        for (int tries = 0; fDB && tries < kTries; ++tries) {
            if (q->SQLite3_Close(fDB) == sqlite::ok) break;
            pause();
        }
    } catch (const std::exception&) {
        reportWarning("close fail: " + fname);
    }
    fDB = nullptr;
    ftables.clear();
}

void TliteDB::pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

TDateTime TliteDB::lastModified() const { return os ? os->FileDateTime(fname) : 0; }

bool TliteDB::saveAs(const std::string& filename) {
    if (inTrans) {
        RaiseError("Transaction already open", "Last query: " + lastquery);
        return false;
    }
    // SQLite refuses VACUUM inside a transaction, hence the check above.
    vacuum();
    return !TsqlBase::sameFile(fname, filename) && q->copyfile(fname, filename);
}

void TliteDB::RaiseError(const std::string& s, const std::string& sql) {
    const std::string sqliteText = fDB && q->SQLite3_ErrCode(fDB) != sqlite::ok ? q->SQLite3_ErrMsg(fDB) : "";
    // Kept before the test for suppression, so the text can still be read after a silent failure.
    setErr(s + ": " + sqliteText);
    if (suppressErrorMessages) return;
    if (onError) {
        errorStr = sql;
        onError(this);
        return;
    }
    reportWarning("Error raised: " + s + ": " + sqliteText + "\r" + sql);
}

bool TliteDB::beginUpdate() {
    if (inTrans) {
        RaiseError("Transaction already open", "Last query: " + lastquery);
        return false;
    }
    if (!control("BEGIN")) return false;
    // Set only once BEGIN has succeeded; after a failed one endUpdate finds nothing to commit.
    inTrans = true;
    fstate = 1;
    return true;
}

bool TliteDB::endUpdate() {
    bool committed = true;
    if (inTrans) {
        committed = control("COMMIT");
        if (committed) {
            lastUpdate = now();
        } else {
            // Leave no transaction behind that later writes would fall into; a commit that
            // failed may have rolled back already, so a failing roll-back is not reported.
            const TscopedValue quiet(suppressErrorMessages, true);
            control("ROLLBACK");
        }
    }
    inTrans = false;
    fstate = 0;
    return committed;
}

bool TliteDB::Twrite::commit() {
    if (!own_ || !ok_) return true;
    // Cleared first, so that the destructor, which calls commit again, does not end a transaction
    // twice. A Twrite that merely goes out of scope therefore commits its own transaction; it does
    // not roll back.
    own_ = false;
    return db_.endUpdate();
}

bool TliteDB::inSavepoint(const std::function<bool()>& steps) {
    Twrite transaction(*this);
    if (!transaction.ok() || !control("SAVEPOINT rebuild")) return false;
    const bool done = steps();
    // ROLLBACK TO undoes the steps but leaves the savepoint open, so RELEASE follows in both
    // cases. Earlier writes in a caller's transaction survive.
    if (!done) control("ROLLBACK TO rebuild");
    control("RELEASE rebuild");
    if (!done) gettables();
    // commit stands first so that it runs even when the steps failed, ending an own transaction
    // that by then holds no changes.
    return transaction.commit() && done;
}
