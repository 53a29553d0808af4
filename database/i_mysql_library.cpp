/*
 * Opens the MySQL client library at run time and binds its functions. Loading settles which file
 * is opened and leaves its name in dllname; binding follows only when a handle came back. The
 * destructor lets the library free its own set-up before the handle goes.
 */
#include "database/i_mysql_library.h"

#include <filesystem>
#include <iterator>

#include "foundation/i_base_os.h"

TmysqlLibrary::TmysqlLibrary(const std::string& addonFolder, const std::string& programFolder,
                             const std::string& library) {
    load(addonFolder, programFolder, library);
    if (h) bind();
}

TmysqlLibrary::~TmysqlLibrary() {
    if (usable()) serverEnd();
    unloadLibrary(h);
}

void TmysqlLibrary::load(const std::string& addonFolder, const std::string& programFolder,
                         const std::string& library) {
    std::string addon = addonFolder;
    if (!addon.empty()) {
        Tos::appendBackslash(addon);
        addon += "MySQL/";
    }
    // Stays in force when neither folder holds the file: a bare name sends the loader through the
    // system's search.
    dllname = library;
    for (std::string folder : {addon, programFolder}) {
        if (folder.empty()) continue;
        Tos::appendBackslash(folder);
        if (std::filesystem::exists(folder + library)) {
            dllname = folder + library;
            break;
        }
    }
    h = loadLibrary(dllname);
}

void TmysqlLibrary::bind() {
    TsqlEntryBase* const entries[] = {
        &init,     &options,  &realConnect, &serverInfo, &close,      &selectDb,   &query,
        &affectedRows, &storeResult, &numRows, &numFields, &fetchRow, &dataSeek, &freeResult,
        &listDbs,  &listTables, &listFields, &fetchField, &realEscapeString, &serverEnd,
    };
    missing = bindEntries(h, entries);
}

TmysqlLibrary& mysqlLibrary() {
    // The folders are read from os once, at the first call; setting os later changes nothing.
    static TmysqlLibrary library(os ? os->addonDir : std::string(), os ? os->basedir() : std::string());
    return library;
}
