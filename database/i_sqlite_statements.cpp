// Statements: preparing, binding values, stepping and running them.
#include <algorithm>
#include <climits>
#include <optional>

#include "database/i_sqlite_db.h"
#include "database/i_sqlite_held_read.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_unicode.h"

std::string TliteDB::failure(const std::string& what, int code, const std::string& file) {
    return what + "\rError: " + TsqlBase::errorMessage(code) + "\rFile: " + file;
}

// A length of -1 makes SQLite read up to the terminating zero. Without a tail pointer, anything
// after the first statement is dropped. Text holding no statement, such as a comment, gives ok
// with stmt still null, so callers check both.
int TliteDB::prepareStatement(const std::string& sql, sqlite3_stmt*& stmt) const {
    stmt = nullptr;
    if (!fDB) return sqlite::misuse;
    const std::u16string text = utf8ToUtf16(sql);
    return q->SQLite3_Prepare16(fDB, text.c_str(), -1, &stmt, nullptr);
}

// Each statement handed out stays in pending until finish. The letter in a report shows how far it
// got: "a" preparing, "b" judging the result, "c" registering the statement.
sqlite3_stmt* TliteDB::start(const std::string& sql) {
    const char* step = "a";
    try {
        sqlite3_stmt* stmt = nullptr;
        const int result = prepareStatement(sql, stmt);
        step = "b";
        if (result != sqlite::ok) {
            RaiseError(failure("Error starting SQL", result, fname), sql);
            return nullptr;
        }
        if (!stmt) {
            RaiseError("Could not prepare SQL statement", sql);
            return nullptr;
        }
        step = "c";
        pending.push_back(stmt);
        return stmt;
    } catch (const std::exception&) {
        reportError(*this, "start: " + sql + "\r" + step);
        return nullptr;
    }
}

// Frees just those statements found in pending, so finishing a second copy of a pointer does not
// finalize twice. The caller's variable is set to null in any case.
void TliteDB::finish(sqlite3_stmt*& stmt) {
    const auto found = std::find(pending.rbegin(), pending.rend(), stmt);
    if (stmt && found != pending.rend()) {
        // A reverse iterator's base lies one element further on, so the next one's base is the
        // very element found.
        pending.erase(std::next(found).base());
        try {
            q->SQLite3_Finalize(stmt);
        } catch (const std::exception&) {
            // finalizing only frees the statement: a step's failure was reported by the step
        }
    }
    stmt = nullptr;
}

// A writing statement first ends the held read, then is counted in fwrites. The count goes up with
// each attempt, including those that end locked.
int TliteDB::stepOnce(sqlite3_stmt* stmt) {
    if (!q->SQLite3_Stmt_Readonly(stmt)) {
        releaseRead();
        ++fwrites;
    }
    return q->Sqlite3_Step(stmt);
}

// Repeats only after a locked result, pausing in between, with at most kTries attempts in total.
// Other failures come back at once.
int TliteDB::step(sqlite3_stmt* stmt) {
    if (!stmt) return sqlite::misuse;
    int result = stepOnce(stmt);
    // A busy file was waited for by SQLite itself (kBusyWaitMs).
    for (int tries = 1; tries < kTries && result == sqlite::locked; ++tries) {
        pause();
        result = stepOnce(stmt);
    }
    return result;
}

// Returns a prepared statement cached under its exact text. It belongs to fkept and not to
// pending, so callers reset it and must not pass it to finish. The pointer holds until the entry
// is pushed out or finalizeKept runs.
sqlite3_stmt* TliteDB::kept(const std::string& sql) {
    for (const auto& [text, stmt] : fkept)
        if (text == sql) return stmt;
    sqlite3_stmt* stmt = nullptr;
    const int result = prepareStatement(sql, stmt);
    if (result != sqlite::ok || !stmt) {
        if (stmt) q->SQLite3_Finalize(stmt);
        RaiseError(failure("Error starting SQL", result, fname), sql);
        return nullptr;
    }
    // The entry added first makes way, however recently it was used, which keeps the list at kKept
    // entries or fewer.
    if (fkept.size() == kKept) {
        q->SQLite3_Finalize(fkept.front().second);
        fkept.erase(fkept.begin());
    }
    fkept.emplace_back(sql, stmt);
    return stmt;
}

// Pointers obtained from kept are invalid after this.
void TliteDB::finalizeKept() {
    for (const auto& kept : fkept) q->SQLite3_Finalize(kept.second);
    fkept.clear();
}

// The SQL needs one parameter, which receives the id. The callback runs while the statement stands
// on its row, so it must copy any text or blob it wants to keep: the reset ends their validity.
// False means no row as well as failure.
bool TliteDB::readKept(const std::string& sql, int id, const std::function<void(sqlite3_stmt*)>& read) {
    try {
        sqlite3_stmt* stmt = kept(sql);
        if (!stmt) return false;
        if (fholdReads) holdRead();
        const bool found = q->SQLite3_Bind_int(stmt, 1, id) == sqlite::ok && getnext(stmt);
        if (found) read(stmt);
        // Without the reset the cached statement could not be bound again, and it would keep its
        // read of the file open.
        q->SQLite3_Reset(stmt);
        return found;
    } catch (const std::exception&) {
        reportError(*this, "sql: " + sql);
        return false;
    }
}

// Turning this on opens nothing by itself; the next readKept does. Turning it off releases a held
// read at once.
void TliteDB::setHeldReads(bool value) {
    fholdReads = value;
    if (!value) releaseRead();
}

// Makes the held read on first use and holds it again on later calls. If the statement cannot be
// prepared, the next read tries anew.
void TliteDB::holdRead() {
    if (!fheldRead) {
        sqlite3_stmt* stmt = nullptr;
        if (prepareStatement("SELECT count(*) FROM sqlite_master", stmt) != sqlite::ok || !stmt) {
            if (stmt) q->SQLite3_Finalize(stmt);
            return;
        }
        try {
            fheldRead = std::make_unique<TheldRead>(stmt);
        } catch (const std::exception&) {
            // No memory or no thread for the watchdog: the reads lock the file each.
            q->SQLite3_Finalize(stmt);
            // Switched off so that later reads do not repeat the failed attempt.
            fholdReads = false;
            return;
        }
    }
    fheldRead->hold();
}

void TliteDB::releaseRead() {
    if (fheldRead) fheldRead->release();
}

bool TliteDB::getnext(sqlite3_stmt* stmt) {
    // The raw code is kept because false covers both the end of the rows and an error.
    lastGetNext = step(stmt);
    return lastGetNext == sqlite::row;
}

int TliteDB::bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    const std::u16string wide = utf8ToUtf16(text);
    // The limit keeps the byte count, two per UTF-16 unit, within an int: 3 units make 6 bytes.
    // SQLite copies the text (transient), since wide is gone on return.
    if (wide.size() > INT_MAX / 2) return sqlite::tooBig;
    return q->SQLite3_BindText16(stmt, index, wide.data(), static_cast<int>(wide.size() * 2), sqlite::transient);
}

// Parameters count from 1, so params[0] goes to index 1. Text wins over a number and a number over
// bytes; missing or empty bytes become NULL. The statement is not freed on failure; start does
// that.
bool TliteDB::bind(sqlite3_stmt* stmt, const Tparams& params, const std::string& sql) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const Tparam& param = params[i];
        int result = sqlite::ok;
        if (param.isText) {
            result = bindText(stmt, index, param.text);
        } else if (param.number == Tparam::Tnumber::whole) {
            result = q->SQLite3_Bind_int64(stmt, index, param.wholeValue);
        } else if (param.number == Tparam::Tnumber::real) {
            result = q->SQLite3_Bind_double(stmt, index, param.realValue);
        } else if (param.bytes && !param.bytes->empty()) {
            result = param.bytes->size() > INT_MAX ? sqlite::tooBig
                                                   : q->SQLite3_BindBlob(stmt, index, param.bytes->data(),
                                                                         static_cast<int>(param.bytes->size()),
                                                                         sqlite::transient);
        } else {
            result = q->SQLite3_BindNull(stmt, index);
        }
        if (result != sqlite::ok) {
            RaiseError(failure("Error binding blobs to database", result, fname), sql);
            return false;
        }
    }
    return true;
}

sqlite3_stmt* TliteDB::start(const std::string& sql, const Tparams& params) {
    sqlite3_stmt* stmt = start(sql);
    // finish sets stmt to null, so a failed binding looks to the caller like a failed start.
    if (stmt && !bind(stmt, params, sql)) finish(stmt);
    return stmt;
}

TliteDB::Tquery::Tquery(TliteDB& db, const std::string& sql, const Tparams& params)
    : db_(db), stmt_(db.start(sql, params)) {}

namespace {

// The held value of an id, or none (also outside runWithValues).
const TliteDB::Tparam* heldValue(sqlite3_context* context, sqlite3_value* id) {
    // The user data is the address of the fheldValues pointer, not of a set of values. Functions
    // registered once thus see whichever set is current.
    const TliteDB::TidValues* held = *static_cast<const TliteDB::TidValues* const*>(q->SQLite3_User_Data(context));
    if (!held) return nullptr;
    const auto& values = *held;
    const sqlite3_int64 wanted = q->SQLite3_Value_Int64(id);
    // The binary search needs the values in ascending order of id. With ids 2, 5 and 9, a search
    // for 6 lands on 9, which does not match, so there is none.
    const auto at = std::lower_bound(values.begin(), values.end(), wanted,
                                     [](const auto& held, sqlite3_int64 key) { return held.first < key; });
    return at != values.end() && at->first == wanted ? &at->second : nullptr;
}

void heldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    // Lets SQL tell a row without a held value from one whose value is NULL, which valueFunction
    // returns alike.
    q->SQLite3_Result_Int(context, heldValue(context, arguments[0]) ? 1 : 0);
}

void valueFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const TliteDB::Tparam* value = heldValue(context, arguments[0]);
    if (!value) return;  // NULL
    switch (value->number) {
        case TliteDB::Tparam::Tnumber::whole: return q->SQLite3_Result_Int64(context, value->wholeValue);
        case TliteDB::Tparam::Tnumber::real: return q->SQLite3_Result_Double(context, value->realValue);
        default:
            // Longer text sets no result, which SQLite takes as NULL.
            if (value->text.size() <= INT_MAX)
                q->SQLite3_Result_Text(context, value->text.data(), static_cast<int>(value->text.size()),
                                       sqlite::transient);
    }
}

}  // namespace

// Runs SQL that may call qv_held(id) and qv_value(id), such as "UPDATE t SET c = qv_value(ROWID)
// WHERE qv_held(ROWID)". The values are borrowed for the call and must be sorted by id.
bool TliteDB::runWithValues(const std::string& sql, const TidValues& values) {
    if (!fDB) return false;
    if (!fvaluesMade) {
        void* slot = &fheldValues;
        const auto make = [&](const char* name, TsqliteLibrary::TsqlFunction function) {
            return q->SQLite3_Create_Function(fDB, name, 1, sqlite::utf8, slot, function, nullptr, nullptr) ==
                   sqlite::ok;
        };
        // Counts as made when both functions exist; after a failure the next call registers both
        // again, which replaces one already there.
        fvaluesMade = make("qv_held", heldFunction) && make("qv_value", valueFunction);
        if (!fvaluesMade) {
            RaiseError("Could not make the SQL functions", sql);
            return false;
        }
    }
    // The slot is emptied however the statement ends, so no later call reads these values.
    struct Tclear {
        const TidValues*& slot;
        ~Tclear() { slot = nullptr; }
    } clear{fheldValues};
    fheldValues = &values;
    return ExecSQL(sql);
}

// Blobs fill the question marks in order. Callers already inside a savepoint pass false for
// asUpdate so that no further write is opened. lastquery is set even for SQL that is refused.
bool TliteDB::ExecSQL(const std::string& sql, const memArray& Blobs, bool asUpdate) {
    lastquery = sql;
    if (!Blobs.empty() && sql.find('?') == std::string::npos) {
        RaiseError("SQL must include a ? parameter\rFile: " + fname, sql);
        return false;
    }
    return execute(sql, Tparams(Blobs.begin(), Blobs.end()), asUpdate);
}

bool TliteDB::ExecBound(const std::string& sql, const Tparams& params) {
    lastquery = sql;
    return execute(sql, params, true);
}

// Runs one statement to its end, without the retries of step. Only done counts as success, so a
// query that returns a row is reported as failed. The step letter goes into the report of an
// exception.
bool TliteDB::execute(const std::string& sql, const Tparams& params, bool asUpdate) {
    const char* step = "a";
    std::string failureText;  // after step "f ", what SQLite said
    try {
        releaseRead();  // ATTACH and DETACH count as read-only, yet want no read open
        step = "a1";
        std::optional<Twrite> own;
        if (asUpdate && !own.emplace(*this).ok()) return false;
        bool done = false;
        {
            step = "a2";
            // The inner block ends the query before the commit below is reached.
            Tquery query(*this, sql, params);
            if (!query.started()) return false;
            step = "c";
            const int result = stepOnce(query.stmt());
            step = "d";
            done = result == sqlite::done;
            if (!done) {
                step = "e";
                failureText = TsqlBase::errorMessage(result);
                step = "f ";
                RaiseError(failure("Error executing SQL statement", result, fname), sql);
            }
        }
        return (!own || own->commit()) && done;
    } catch (const std::exception&) {
        reportError(*this, "sql: " + sql + "\r" + step + failureText);
        return false;
    }
}

bool TliteDB::control(const std::string& sql) {
    // SQLite calls transaction statements read-only, so stepOnce would not release the held read
    // for them.
    releaseRead();
    ++fwrites;  // a roll-back changes contents, yet counts as read-only
    Tquery query(*this, sql);
    if (!query.started()) return false;
    const int result = step(query.stmt());
    if (result == sqlite::done) return true;
    RaiseError(failure("Error executing SQL statement", result, fname), sql);
    return false;
}

// Compiles without running, which also checks the tables and columns named. Text without a
// statement is not valid, and just the first statement is looked at.
bool TliteDB::validSQL(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    const bool prepared = prepareStatement(sql, stmt) == sqlite::ok && stmt;
    if (stmt) q->SQLite3_Finalize(stmt);
    return prepared;
}

// Opens no write and leaves lastquery unchanged; the result of the step is dropped.
void TliteDB::RawExecSQL(const std::string& sql) {
    try {
        releaseRead();
        Tquery query(*this, sql);
        if (query.started()) stepOnce(query.stmt());
    } catch (const std::exception&) {
        // without a report by its contract: the caller looks at the result itself
    }
}

std::string TliteDB::getstr(const std::string& sql) {
    Tquery query(*this, sql);
    if (!query.started()) return {};
    query.next();
    return getstr(query.stmt(), 0);
}
