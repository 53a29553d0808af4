#pragma once
// Named settings inside a database file: a table of keys (compared exactly) with a text
// value and a blob each, made when missing as key TEXT, value TEXT, blob BLOB. Keys and
// values are written as quoted SQL texts. Reads answer the default when the key is missing
// or the query cannot start; writes that begin a transaction of their own write nothing
// while another is open (beginUpdate reports it).
#include <string>

#include "database/i_sqlite_db.h"

class Tnotes;

class TliteIni : public TqvObject {
public:
    // Settings in a table of an open database, which the caller keeps owning.
    TliteIni(TliteDB* database, const std::string& tablename);
    // Settings in a file, opened (or made) on a database object of their own.
    explicit TliteIni(const std::string& filename, const std::string& tablename = "ini");
    ~TliteIni() override;
    TliteIni(const TliteIni&) = delete;
    TliteIni& operator=(const TliteIni&) = delete;

    // Every key, read afresh.
    const TStringList& keys();
    // Makes the table when the database lacks it.
    void reload();
    // Drops a table of that name and defines it anew.
    void CreateIniTable(const std::string& tablename);

    std::string readIni(const std::string& key, const std::string& defaultvalue);
    // Stores the default when the key is missing.
    std::string readOrInitIni(const std::string& key, const std::string& defaultvalue);
    int readIniI(const std::string& key, int defaultvalue);
    // The value read with a point as decimal separator, whatever the locale.
    double readIniD(const std::string& key, double defaultvalue);
    // True when the key exists with at least one byte; a missing key leaves mem as it was.
    bool readIniBlob(const std::string& key, TmemStream& mem);
    void writeIni(const std::string& key, const std::string& value) { writeIni(key, value, true); }
    // With doit (or immediateWrite) in a transaction of its own.
    void writeIni(const std::string& key, const std::string& value, bool doit);
    void writeIniI(const std::string& key, int value) { writeIni(key, std::to_string(value)); }
    // The shortest text with a point that reads back as the same value.
    void writeIniD(const std::string& key, double value);
    void writeIniBlob(const std::string& key, const TmemStream* value);
    void deleteKey(const std::string& key);
    // False, changing nothing, when newName is a key already.
    bool RenameKey(const std::string& key, const std::string& newName);
    void clear();
    bool keyExists(const std::string& key);

    // --- a notes store carried whole in a key's blob (i_notes_blobs.cpp) ---
    bool readIniNotes(const std::string& key, Tnotes& notes);
    // Deletes the key when there is no store or it holds no note.
    void writeIniNotes(const std::string& key, Tnotes* value);

    TliteDB* db;
    bool immediateWrite = false;

private:
    // "FROM `table` WHERE key = '...'"
    std::string ofKey(const std::string& key) const;
    // The key's text value; false when the key is missing or the query cannot start.
    bool read(const std::string& key, std::string& value);

    bool dbOwned = false;
    std::string fname;
    TStringList fkeys;
};
