#pragma once
// The SQLite library, opened by name at run time and bound function by function: 61
// published functions in 62 entries (sqlite3_free is bound twice, for 8-bit and for UTF-16
// texts). The library is looked for first in a given folder (the program's folder when
// none is given) and then through the system's search. A library that is missing, or that
// lacks any of the functions, is not used at all: usable() is false and every entry stays
// empty. Calling an empty entry throws ESQLiteException; the database layer never does.
// The library stays loaded until the process ends.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/i_base_library.h"
#include "foundation/i_base_object.h"

// SQLite's own handle types; nothing of their insides is used.
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_blob;
struct sqlite3_module;
struct sqlite3_context;
struct sqlite3_value;
using sqlite3_int64 = long long;

// The result codes and value classes the layer looks at.
namespace sqlite {
enum : int { ok = 0, busy = 5, locked = 6, tooBig = 18, misuse = 21, notADatabase = 26, row = 100, done = 101 };
enum : int { integerValue = 1, floatValue = 2, textValue = 3, blobValue = 4, nullValue = 5 };
// The text encoding of a function's texts.
enum : int { utf8 = 1 };
// The destructor argument that makes SQLite copy bound bytes.
inline void (*const transient)(void*) = reinterpret_cast<void (*)(void*)>(static_cast<std::intptr_t>(-1));
}  // namespace sqlite

// The database layer's own exception: raised and caught inside the layer.
class ESQLiteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One bound function: its published name and its address once bound.
using TsqlEntryBase = TlibraryEntry;

// A bound function called like the function itself; unbound it throws ESQLiteException.
template <class Signature>
using TsqlEntry = TlibraryFunction<Signature, ESQLiteException>;

class TsqliteLibrary : public TqvObject {
public:
    static constexpr const char* libraryName = "libsqlite3.so.0";
    static constexpr const char* packageName = "libsqlite3-0";

    // Loads `library` from dir (the program's folder when dir is empty), else through the
    // system's search, and binds its functions.
    explicit TsqliteLibrary(const std::string& dir, const std::string& library = libraryName);
    TsqliteLibrary(const TsqliteLibrary&) = delete;
    TsqliteLibrary& operator=(const TsqliteLibrary&) = delete;

    void* h = nullptr;     // the loaded library; nullptr when loading failed
    std::string dllname;   // the full path of the library file, or the name that was looked for

    // Loaded, with every function bound.
    bool usable() const { return h && missing_.empty(); }
    // What keeps the library from use, naming the library and its package; empty when usable.
    std::string unusableText() const;

    // The wrappers, one per entry, in the order of binding. Columns count from 0, parameters from 1.
    TsqlEntry<int(const char*, sqlite3**)> SQLite3_Open{{"sqlite3_open"}};
    TsqlEntry<int(const void*, sqlite3**)> SQLite3_Open16{{"sqlite3_open16"}};
    TsqlEntry<int(sqlite3*)> SQLite3_Close{{"sqlite3_close"}};
    TsqlEntry<int(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**)> SQLite3_Exec{
        {"sqlite3_exec"}};
    TsqlEntry<const char*()> SQLite3_Version{{"sqlite3_libversion"}};
    TsqlEntry<const char*(sqlite3*)> SQLite3_ErrMsg{{"sqlite3_errmsg"}};
    TsqlEntry<int(sqlite3*)> SQLite3_ErrCode{{"sqlite3_errcode"}};
    TsqlEntry<void(char*)> SQlite3_Free{{"sqlite3_free"}};
    TsqlEntry<void(char16_t*)> SQlite3_Free16{{"sqlite3_free"}};
    // Bytes freed; 0 when the call fails.
    int SQLite3_release_memory(int bytes) const;
    TsqlEntry<sqlite3_int64(sqlite3*)> SQLite3_LastInsertRowID{{"sqlite3_last_insert_rowid"}};
    TsqlEntry<void(sqlite3*)> SQLite3_Interrupt{{"sqlite3_interrupt"}};
    TsqlEntry<int(sqlite3*, int (*)(void*, int), void*)> SQLite3_BusyHandler{{"sqlite3_busy_handler"}};
    TsqlEntry<int(sqlite3*, int)> SQLite3_BusyTimeout{{"sqlite3_busy_timeout"}};
    TsqlEntry<int(sqlite3*)> SQLite3_Changes{{"sqlite3_changes"}};
    TsqlEntry<int(sqlite3*)> SQLite3_TotalChanges{{"sqlite3_total_changes"}};
    TsqlEntry<int(sqlite3*, const char*, int, sqlite3_stmt**, const char**)> SQLite3_Prepare{{"sqlite3_prepare"}};
    TsqlEntry<int(sqlite3*, const void*, int, sqlite3_stmt**, const void**)> SQLite3_Prepare16{
        {"sqlite3_prepare16_v2"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_ColumnCount{{"sqlite3_column_count"}};
    TsqlEntry<const char*(sqlite3_stmt*, int)> Sqlite3_ColumnName{{"sqlite3_column_name"}};
    TsqlEntry<const void*(sqlite3_stmt*, int)> Sqlite3_ColumnName16{{"sqlite3_column_name16"}};
    TsqlEntry<const char*(sqlite3_stmt*, int)> Sqlite3_ColumnDeclType{{"sqlite3_column_decltype"}};
    TsqlEntry<const void*(sqlite3_stmt*, int)> Sqlite3_ColumnDeclType16{{"sqlite3_column_decltype16"}};
    TsqlEntry<int(sqlite3_stmt*)> Sqlite3_Step{{"sqlite3_step"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_DataCount{{"sqlite3_data_count"}};
    TsqlEntry<const void*(sqlite3_stmt*, int)> Sqlite3_ColumnBlob{{"sqlite3_column_blob"}};
    TsqlEntry<int(sqlite3_stmt*, int)> Sqlite3_ColumnBytes{{"sqlite3_column_bytes"}};
    TsqlEntry<int(sqlite3_stmt*, int)> Sqlite3_ColumnBytes16{{"sqlite3_column_bytes16"}};
    TsqlEntry<double(sqlite3_stmt*, int)> Sqlite3_ColumnDouble{{"sqlite3_column_double"}};
    TsqlEntry<int(sqlite3_stmt*, int)> Sqlite3_ColumnInt{{"sqlite3_column_int"}};
    TsqlEntry<const unsigned char*(sqlite3_stmt*, int)> Sqlite3_ColumnText{{"sqlite3_column_text"}};
    TsqlEntry<const void*(sqlite3_stmt*, int)> Sqlite3_ColumnText16{{"sqlite3_column_text16"}};
    TsqlEntry<int(sqlite3_stmt*, int)> Sqlite3_ColumnType{{"sqlite3_column_type"}};
    TsqlEntry<sqlite3_int64(sqlite3_stmt*, int)> Sqlite3_ColumnInt64{{"sqlite3_column_int64"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_Stmt_Readonly{{"sqlite3_stmt_readonly"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_Finalize{{"sqlite3_finalize"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_Reset{{"sqlite3_reset"}};
    TsqlEntry<int(sqlite3_stmt*)> SQLite3_Clear_Bindings{{"sqlite3_clear_bindings"}};
    TsqlEntry<int(sqlite3_stmt*, int, const void*, int, void (*)(void*))> SQLite3_BindBlob{{"sqlite3_bind_blob"}};
    TsqlEntry<int(sqlite3_stmt*, int, const void*, int, void (*)(void*))> SQLite3_BindText16{
        {"sqlite3_bind_text16"}};
    TsqlEntry<int(sqlite3_stmt*, int)> SQLite3_BindNull{{"sqlite3_bind_null"}};
    TsqlEntry<int(sqlite3_stmt*, int, double)> SQLite3_Bind_double{{"sqlite3_bind_double"}};
    TsqlEntry<int(sqlite3_stmt*, int, int)> SQLite3_Bind_int{{"sqlite3_bind_int"}};
    TsqlEntry<int(sqlite3_stmt*, int, sqlite3_int64)> SQLite3_Bind_int64{{"sqlite3_bind_int64"}};
    TsqlEntry<int(sqlite3*, const char*, const char*, const char*, sqlite3_int64, int, sqlite3_blob**)>
        SQLite3_blob_open{{"sqlite3_blob_open"}};
    TsqlEntry<int(sqlite3_blob*, sqlite3_int64)> SQLite3_blob_reopen{{"sqlite3_blob_reopen"}};
    TsqlEntry<int(sqlite3_blob*)> SQLite3_blob_close{{"sqlite3_blob_close"}};
    TsqlEntry<int(sqlite3_blob*)> SQLite3_blob_bytes{{"sqlite3_blob_bytes"}};
    TsqlEntry<int(sqlite3_blob*, void*, int, int)> SQLite3_blob_read{{"sqlite3_blob_read"}};
    // The callback answers 0 to allow an action while a statement is prepared, 1 to refuse it.
    TsqlEntry<int(sqlite3*, int (*)(void*, int, const char*, const char*, const char*, const char*), void*)>
        SQLite3_Set_Authorizer{{"sqlite3_set_authorizer"}};
    // The callback runs every n virtual-machine steps; answering not 0 interrupts the statement.
    TsqlEntry<void(sqlite3*, int, int (*)(void*), void*)> SQLite3_Progress_Handler{{"sqlite3_progress_handler"}};
    // --- virtual tables: a module of our own, the values its cursors give and are given ---
    TsqlEntry<int(sqlite3*, const char*, const sqlite3_module*, void*, void (*)(void*))> SQLite3_Create_Module{
        {"sqlite3_create_module_v2"}};
    TsqlEntry<int(sqlite3*, const char*)> SQLite3_Declare_Vtab{{"sqlite3_declare_vtab"}};
    TsqlEntry<void(sqlite3_context*)> SQLite3_Result_Null{{"sqlite3_result_null"}};
    TsqlEntry<void(sqlite3_context*, sqlite3_int64)> SQLite3_Result_Int64{{"sqlite3_result_int64"}};
    TsqlEntry<void(sqlite3_context*, double)> SQLite3_Result_Double{{"sqlite3_result_double"}};
    TsqlEntry<void(sqlite3_context*, const void*, int, void (*)(void*))> SQLite3_Result_Text16{
        {"sqlite3_result_text16"}};
    TsqlEntry<int(sqlite3_value*)> SQLite3_Value_Type{{"sqlite3_value_type"}};
    TsqlEntry<sqlite3_int64(sqlite3_value*)> SQLite3_Value_Int64{{"sqlite3_value_int64"}};
    // --- SQL functions of our own, called back with their arguments ---
    using TsqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
    TsqlEntry<int(sqlite3*, const char*, int, int, void*, TsqlFunction, TsqlFunction, void (*)(sqlite3_context*))>
        SQLite3_Create_Function{{"sqlite3_create_function"}};
    TsqlEntry<void*(sqlite3_context*)> SQLite3_User_Data{{"sqlite3_user_data"}};
    TsqlEntry<void(sqlite3_context*, int)> SQLite3_Result_Int{{"sqlite3_result_int"}};
    TsqlEntry<void(sqlite3_context*, const char*, int, void (*)(void*))> SQLite3_Result_Text{{"sqlite3_result_text"}};

private:
    TsqlEntry<int(int)> releaseMemory_{{"sqlite3_release_memory"}};
    std::string missing_;  // the first function the library lacks, or the library itself
    void load(const std::string& dir, const std::string& library);
    void bind();
};
