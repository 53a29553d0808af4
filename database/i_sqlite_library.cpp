/*
 * Loads the SQLite library at run time and binds its functions to the entries. The constructor
 * runs load, which sets h and dllname, and then bind, which needs h. Both leave their outcome in
 * missing_, which must be empty for the library to count as usable and which unusableText turns
 * into a message.
 */
#include "database/i_sqlite_library.h"

#include "foundation/i_base_os.h"

TsqliteLibrary::TsqliteLibrary(const std::string& dir, const std::string& library) {
    load(dir, library);
    if (h)
        bind();
    else
        missing_ = library;
}

void TsqliteLibrary::load(const std::string& dir, const std::string& library) {
    // Without a folder and without os the name stays empty, and only the system's search is tried.
    std::string folder = dir.empty() && os ? os->basedir() : dir;
    if (!folder.empty()) {
        Tos::appendBackslash(folder);
        dllname = folder + library;
        h = loadLibrary(dllname);
    }
    if (!h) {
        h = loadLibrary(library);
        // This replaces the path tried in the folder, so after a double failure the message names
        // the library alone.
        dllname = h ? loadedLibraryPath(h, library) : library;
    }
}

void TsqliteLibrary::bind() {
    TsqlEntryBase* const entries[] = {
        &SQLite3_Open, &SQLite3_Open16, &SQLite3_Close, &SQLite3_Exec, &SQLite3_Version, &SQLite3_ErrMsg,
        &SQLite3_ErrCode, &SQlite3_Free, &SQlite3_Free16, &releaseMemory_, &SQLite3_LastInsertRowID,
        &SQLite3_Interrupt, &SQLite3_BusyHandler, &SQLite3_BusyTimeout, &SQLite3_Changes, &SQLite3_TotalChanges,
        &SQLite3_Prepare, &SQLite3_Prepare16, &SQLite3_ColumnCount, &Sqlite3_ColumnName, &Sqlite3_ColumnName16,
        &Sqlite3_ColumnDeclType, &Sqlite3_ColumnDeclType16, &Sqlite3_Step, &SQLite3_DataCount, &Sqlite3_ColumnBlob,
        &Sqlite3_ColumnBytes, &Sqlite3_ColumnBytes16, &Sqlite3_ColumnDouble, &Sqlite3_ColumnInt, &Sqlite3_ColumnText,
        &Sqlite3_ColumnText16, &Sqlite3_ColumnType, &Sqlite3_ColumnInt64, &SQLite3_Stmt_Readonly, &SQLite3_Finalize,
        &SQLite3_Reset, &SQLite3_Clear_Bindings, &SQLite3_BindBlob, &SQLite3_BindText16, &SQLite3_BindNull,
        &SQLite3_Bind_double, &SQLite3_Bind_int, &SQLite3_Bind_int64, &SQLite3_blob_open, &SQLite3_blob_reopen, &SQLite3_blob_close,
        &SQLite3_blob_bytes, &SQLite3_blob_read, &SQLite3_Set_Authorizer, &SQLite3_Progress_Handler,
        &SQLite3_Create_Module, &SQLite3_Declare_Vtab, &SQLite3_Result_Null, &SQLite3_Result_Int64,
        &SQLite3_Result_Double, &SQLite3_Result_Text16, &SQLite3_Value_Type, &SQLite3_Value_Int64,
        &SQLite3_Create_Function, &SQLite3_User_Data, &SQLite3_Result_Int, &SQLite3_Result_Text,
    };
    // The count must change together with the list; an entry dropped from the list would stay
    // unbound and throw when called.
    static_assert(std::size(entries) == 63);
    missing_ = bindEntries(h, entries);
}

std::string TsqliteLibrary::unusableText() const {
    if (usable()) return {};
    // A handle means the file was loaded but a function was not found, and missing_ then names
    // that function.
    const std::string fault = h ? " lacks " + missing_ : " cannot be loaded";
    return "SQLite files cannot be opened: the library " + dllname + fault + " (Debian package " + packageName +
           ")";
}

int TsqliteLibrary::SQLite3_release_memory(int bytes) const {
    try {
        return releaseMemory_(bytes);
    } catch (const ESQLiteException&) {
        return 0;  // not reported: an unusable library was said once, and nothing was freed
    }
}
