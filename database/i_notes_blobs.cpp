// Notes stores carried whole in blobs: a settings key, a column of the cursor's row, a cell
// by condition.
#include "database/i_blob_files.h"
#include "database/i_notes.h"
#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

// TliteDB::getColumnNotes refuses a blob below this size before trying to open it; the other
// readers here leave that decision to LoadFromMem.
constexpr std::size_t kSmallestStore = 2000;

// The store's file, vacuumed, as bytes; false without a file.
bool storeBytes(Tnotes& notes, TmemStream& bytes) {
    if (notes.database().empty()) return false;
    // The vacuum must precede the read: it rewrites the file without its free pages, and the blob
    // is a byte copy of that file.
    notes.db->vacuum();
    return loadFileBytes(notes.database(), bytes);
}

}  // namespace

bool TliteIni::readIniNotes(const std::string& key, Tnotes& notes) {
    TmemStream bytes;
    if (!readIniBlob(key, bytes)) {
        notes.clear();
        return false;
    }
    // A store that loads but holds no keys also answers false, and stays loaded in notes.
    return notes.LoadFromMem(bytes) && notes.getcount() > 0;
}

void TliteIni::writeIniNotes(const std::string& key, Tnotes* value) {
    TmemStream bytes;
    // A null, empty or fileless store removes the key, so a later readIniNotes finds no blob and
    // clears its target.
    if (!value || value->getcount() == 0 || !storeBytes(*value, bytes)) {
        deleteKey(key);
        return;
    }
    writeIniBlob(key, &bytes);
}

void TLiteColumn::writeNotes(Tnotes& value) {
    if (value.database().empty() || value.getcount() == 0 || !storeFile(value.database())) setNull(true);
}

bool TLiteColumn::readNotes(Tnotes& value) {
    // Cleared first, so a Null column leaves an empty store and not the previous row's notes.
    value.clear();
    const TmemStream* bytes = getmem();
    return bytes && value.LoadFromMem(*bytes);
}

bool TliteDB::getColumnNotes(const std::string& table, const std::string& colName, const std::string& wherestr,
                             Tnotes& notes) {
    TmemStream bytes;
    if (!getColumnBlob(table, colName, wherestr, bytes) || bytes.size() < kSmallestStore) return false;
    return notes.LoadFromMem(bytes);
}

bool TliteDB::setColumnNotes(const std::string& table, const std::string& colName, const std::string& wherestr,
                             Tnotes& notes) {
    TmemStream bytes;
    // Without a file the cell keeps its old value, unlike writeNotes, which sets Null.
    return storeBytes(notes, bytes) && setColumnBlob(table, colName, wherestr, &bytes);
}

bool TliteRead::getColumnNotes(const std::string& colname, const std::string& wherestr, Tnotes& notes) {
    const TmemStream* bytes = getColumnMem(colname, wherestr);
    return bytes && notes.LoadFromMem(*bytes);
}
