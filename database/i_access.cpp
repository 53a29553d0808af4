/*
 * Reads an Access database row by row through mdbtools. setname opens the file and lists its user
 * tables, StartRead opens a table and binds a text buffer to each column, nextRow has mdbtools
 * fill those buffers, and GetValue and getBlob then read the current row. One table at most is
 * open at a time, so listing fields or looking up a record ends a read in progress. reccount is
 * the number of rows fetched since StartRead, and 0 means that no row is current.
 */
#include "database/i_access.h"

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/i_access_geometry.h"

// The open database and the table being read, with the value buffers bound to its columns.
struct TaccessFile {
    MdbHandle* mdb = nullptr;
    MdbTableDef* table = nullptr;
    // One buffer of MDB_BIND_SIZE bytes for each column. mdbtools holds raw pointers into both
    // vectors once the columns are bound, so neither may change size while the table is open.
    std::vector<std::vector<char>> values;
    std::vector<int> lengths;

    // The table definition refers to its database handle, so it is freed before the handle is
    // closed.
    ~TaccessFile() {
        closeTable();
        if (mdb) mdb_close(mdb);
    }
    void closeTable() {
        if (table) mdb_free_tabledef(table);
        table = nullptr;
        values.clear();
        lengths.clear();
    }
    // Opens the table and binds every column; false when there is no such table.
    bool openTable(const std::string& name) {
        closeTable();
        std::string copy = name;
        table = mdb_read_table_by_name(mdb, copy.data(), MDB_TABLE);
        if (!table) return false;
        mdb_read_columns(table);
        mdb_rewind_table(table);
        values.assign(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        lengths.assign(table->num_cols, 0);
        // mdbtools numbers bound columns from 1, while values, lengths and column() count from 0.
        for (unsigned col = 0; col < table->num_cols; ++col)
            mdb_bind_column(table, int(col) + 1, values[col].data(), &lengths[col]);
        return true;
    }
    MdbColumn* column(unsigned index) const { return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index)); }
    int indexOf(const std::string& name) const {
        if (!table) return -1;
        for (unsigned col = 0; col < table->num_cols; ++col)
            if (g_ascii_strcasecmp(column(col)->name, name.c_str()) == 0) return int(col);
        return -1;
    }
};

namespace {

std::string fixed6(const char* text) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", std::strtod(text, nullptr));
    return buf;
}

}  // namespace

Taccess::Taccess() = default;

// Defined here because the unique_ptr needs the complete TaccessFile to delete it, and the header
// only declares that type.
Taccess::~Taccess() = default;

bool Taccess::unavailable(const std::string& what) {
    setErr(what + " is not available on Linux");
    return false;
}

// Setting the name of the file already open changes nothing, so a read in progress goes on. After
// a failed open file is null, so the same name given again is tried afresh.
bool Taccess::setname(const std::string& value) {
    if (value == fname && file) return true;
    file.reset();
    fname = value;
    flist.clear();
    ftables.clear();
    reccount = 0;
    // Kept in a local until the catalog is read, so that a failure closes the handle through the
    // destructor and file stays null.
    auto opened = std::make_unique<TaccessFile>();
    opened->mdb = mdb_open(value.c_str(), MDB_NOFLAGS);
    if (!opened->mdb || !mdb_read_catalog(opened->mdb, MDB_TABLE)) {
        setErr("cannot read the Access database " + value);
        return false;
    }
    mdb_set_date_fmt(opened->mdb, "%Y-%m-%d %H:%M:%S");
    for (unsigned i = 0; i < opened->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(opened->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) ftables.add(entry->object_name);
    }
    file = std::move(opened);
    return true;
}

// The table is closed again once its names are copied, which also ends a read begun by StartRead.
// An unknown table gives an empty list, and the next call overwrites the list returned.
TStringList& Taccess::getFields(const std::string& table) {
    ffields.clear();
    if (file && file->openTable(table))
        for (unsigned col = 0; col < file->table->num_cols; ++col) ffields.add(file->column(col)->name);
    closerecord();
    return ffields;
}

bool Taccess::FieldInTable(const std::string& colname, const std::string& table) {
    const TStringList& fields = getFields(table);
    for (int i = 0; i < fields.count(); ++i)
        if (g_ascii_strcasecmp(fields[i].c_str(), colname.c_str()) == 0) return true;
    return false;
}

// Leaves the table before its first row, so nextRow must succeed before a value can be read. An
// empty table gives false without setting an error.
bool Taccess::StartRead(const std::string& table, const std::string& where) {
    closerecord();
    if (!where.empty()) return unavailable("reading rows by a condition");
    if (!file || !file->openTable(table)) {
        setErr("no table " + table);
        return false;
    }
    if (file->table->num_rows == 0) {
        closerecord();
        return false;
    }
    return true;
}

// Running past the last row closes the table, so values read after that are empty until StartRead
// is called again.
bool Taccess::nextRow() {
    if (file && file->table && mdb_fetch_row(file->table)) {
        ++reccount;
        return true;
    }
    closerecord();
    return false;
}

std::string Taccess::GetValue(const std::string& column) const {
    const int col = file ? file->indexOf(column) : -1;
    if (col < 0 || reccount == 0) return {};
    const char* text = file->values[col].data();
    // A zero length alone does not make the value empty; text found in the buffer still counts.
    if (file->lengths[col] == 0 && !*text) return {};
    switch (file->column(col)->col_type) {
        case MDB_BOOL: return std::strcmp(text, "0") == 0 ? "no" : "yes";
        case MDB_FLOAT:
        case MDB_DOUBLE: return fixed6(text);
        default: return std::string(text);
    }
}

bool Taccess::getBlob(const std::string& column, std::string& mem) {
    const int col = file ? file->indexOf(column) : -1;
    if (col < 0 || reccount == 0 || file->column(col)->col_type != MDB_OLE) return false;
    std::size_t size = 0;
    // mdbtools allocates the whole value and hands it to the caller, so it is copied into mem and
    // then freed here.
    void* data = mdb_ole_read_full(file->mdb, file->column(col), &size);
    if (!data) return false;
    mem.assign(static_cast<const char*>(data), size);
    std::free(data);
    return size != 0;
}

bool Taccess::getXY(const std::string& column, int& obType, TpolyXyValues& xy) {
    std::string mem;
    if (!getBlob(column, mem)) return false;
    std::string err;
    return readAccessXY(reinterpret_cast<const std::uint8_t*>(mem.data()), mem.size(), obType, xy, err);
}

// Rows without a readable geometry are skipped. The callback takes the object from the pending
// fields, which the next row overwrites; if it calls getFields or StartRead on this object, it
// disturbs the table this loop is walking.
void Taccess::Draw(const std::string& table, const std::string& xyField, const std::string& captionField,
                   const std::string& styleField) {
    if (!StartRead(table)) return;
    while (nextRow()) {
        if (!getXY(xyField, pendingObType, pendingXY)) continue;
        pendingCaption = GetValue(captionField);
        pendingStyle = GetValue(styleField);
        if (onDraw) onDraw(this);
    }
}

// Ids are compared as the text GetValue gives, so a double of 5 matches "5.000000" and not "5". On
// success the table stays open at the record found.
bool Taccess::getRecord(const std::string& table, const std::string& idcol, const std::string& idvalue) {
    // Counted first, as a second record with the id makes the answer false.
    int found = 0;
    if (StartRead(table))
        while (nextRow()) found += GetValue(idcol) == idvalue;
    if (found == 0) return unavailable("adding a record");
    // The counting pass ran to the end and so closed the table, which is why it is opened a second
    // time to stop at the match.
    if (found > 1 || !StartRead(table)) return false;
    while (nextRow())
        if (GetValue(idcol) == idvalue) return true;
    return false;
}

void Taccess::closerecord() {
    if (file) file->closeTable();
    reccount = 0;
}

bool Taccess::CreateDatabase(const std::string&) { return unavailable("creating an Access database"); }

TStringList& Taccess::getForms(const std::string&) {
    fsublist.clear();
    unavailable("Access forms");
    return fsublist;
}

bool Taccess::Show(const std::string&, const std::string&, const std::string&) { return unavailable("Access forms"); }
bool Taccess::setValue(const std::string&, const std::string&) { return unavailable("writing Access values"); }
bool Taccess::setBlob(const std::string&, const std::string&) { return unavailable("writing Access values"); }
bool Taccess::setXY(const std::string&, int, TpolyXyView) { return unavailable("writing Access values"); }
bool Taccess::StartTable(const std::string&) { return unavailable("making Access tables"); }
bool Taccess::DeleteTable(const std::string&) { return unavailable("deleting Access tables"); }
bool Taccess::SQL(const std::string&) { return unavailable("SQL on Access databases"); }
