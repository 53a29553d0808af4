// TsqlMan: the sorted entries of the registered sources and their fronts.
#include "database/i_sql_man.h"

#include <algorithm>
#include <cstdio>

#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/i_sqlite_links.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

// Keeps one global list of table sources, sorted by a key of type code and name and searched by
// halving. Registering a name looks its key up first and inserts an entry only when it is absent,
// at the place the search gave; the entry's table front is made later, by core. Positions shift
// when an entry before them is added or removed, but a TsqlFile keeps its address until its entry
// is freed.
TsqlMan* sqlManager = nullptr;

TsqlMan& sqlMan() {
    if (!sqlManager) sqlManager = new TsqlMan;
    return *sqlManager;
}

void freeSqlMan() {
    delete sqlManager;
    sqlManager = nullptr;
}

namespace {

bool keyBefore(const std::string& a, const std::string& b) { return lowerAscii(a) < lowerAscii(b); }

}  // namespace

TsqlFile::TsqlFile(const std::string& filename) : format(os->getFileType(filename)), name(filename) {}

TsqlFile::~TsqlFile() = default;

TsqlCore& TsqlFile::core() {
    if (!fcore) {
        fcore = std::make_unique<TsqlCore>();
        fcore->setname(name);
        // Only format follows the front; the code in the entry's key stays as it was registered,
        // and removeCode goes by the key.
        format = fcore->format();
    }
    return *fcore;
}

TsqlMan::TsqlMan() {
    if (!LinkMan) LinkMan = new TliteLinks;
}

TsqlMan::~TsqlMan() {
    disconnectMsSQL();
    disconnectMySQL();
    clear();
}

std::string TsqlMan::keyOf(int code, const std::string& name) {
    char digits[16];
    // The padding gives codes up to 999 equal width, so 16 becomes "016|" and keys sort by code
    // first, then by name.
    std::snprintf(digits, sizeof digits, "%03d|", code);
    return digits + name;
}

TsqlFile* TsqlMan::item(int index) const {
    return index >= 0 && index < count() ? ffiles[static_cast<std::size_t>(index)].file.get() : nullptr;
}

std::string TsqlMan::key(int index) const {
    return index >= 0 && index < count() ? ffiles[static_cast<std::size_t>(index)].key : std::string();
}

void TsqlMan::clear() {
    ffiles.clear();
    freeMySQLman();
    freeMssqlMan();
}

std::pair<int, bool> TsqlMan::locate(const std::string& key) const {
    // The list must stay sorted by this same comparison, or the search misses entries. For an
    // absent key the result is where it has to be inserted, which is the end for the greatest key.
    const auto at = std::lower_bound(ffiles.begin(), ffiles.end(), key,
                                     [](const Entry& entry, const std::string& k) { return keyBefore(entry.key, k); });
    const bool found = at != ffiles.end() && lowerAscii(at->key) == lowerAscii(key);
    return {static_cast<int>(at - ffiles.begin()), found};
}

int TsqlMan::find(const std::string& filename) const {
    const std::string key = filename.find('|') != std::string::npos ? filename : keyOf(os->getFileType(filename), filename);
    const auto [position, found] = locate(key);
    return found ? position : -1;
}

int TsqlMan::add(std::string key, std::unique_ptr<TsqlFile> file) {
    const auto [position, found] = locate(key);
    // When the key is already there, the entry keeps its source and the one passed in is freed on
    // return.
    if (!found) ffiles.insert(ffiles.begin() + position, Entry{std::move(key), std::move(file)});
    return position;
}

int TsqlMan::findOrAdd(const std::string& filename, const std::string& aliasfile) {
    const int position = find(filename);
    if (position >= 0) return position;
    auto file = std::make_unique<TsqlFile>(aliasfile.empty() ? filename : aliasfile);
    file->originalfilename = filename;
    // The code is that of the file opened: "towns.dat" with the alias "towns.csv" is filed as
    // "027|towns.dat".
    std::string key = keyOf(file->format, filename);
    return add(std::move(key), std::move(file));
}

void TsqlMan::remove(int index) {
    if (index >= 0 && index < count()) ffiles.erase(ffiles.begin() + index);
}

void TsqlMan::removeCode(int code) {
    const std::string prefix = keyOf(code, "");
    // Runs backwards because remove moves the later entries down one place, and a forward loop
    // would skip the one after each removal.
    for (int i = count() - 1; i >= 0; --i)
        if (ffiles[static_cast<std::size_t>(i)].key.compare(0, prefix.size(), prefix) == 0) remove(i);
}
