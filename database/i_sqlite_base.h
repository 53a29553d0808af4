#pragma once
// The binding object q: the SQLite library with its bound functions, and the vocabulary
// every SQLite table of the program shares: the program's column types (codes, declared
// type names, storage kinds), coordinate blobs, the quoting of values and names in SQL
// text, the texts of result codes, and the registry of the database objects.
//
// q is made by the first database object (TliteDB), which registers with it as every
// later one does; finalizeSqlite frees it at the end of the run, after which no database
// object may exist. Main thread only; nothing is locked.
//
// Quoting in SQL text: a value is a literal between apostrophes with each apostrophe
// doubled (q); a name is written between backticks with each backtick doubled (quoteName)
// or, where a statement wants it so, between apostrophes with each apostrophe doubled
// (quoteLiteralName). A table of an attached database is passed as schema.'name': a schema
// of letters, digits and underscores, a point, and the name as a literal; such a name is
// split and each part quoted (quoteTableName in backticks). Any other name, whatever its
// points and quotes, is one table name.
#include <cstdint>
#include <string>
#include <vector>

#include "database/i_sqlite_library.h"
#include "foundation/i_base_records.h"

class TliteDB;

// Bytes in memory: a blob, a stream.
using TmemStream = std::vector<std::uint8_t>;
// The blobs of a statement, one per "?" in order; none or an empty one stands for NULL.
using memArray = std::vector<const TmemStream*>;

class TsqlBase : public TsqliteLibrary {
public:
    explicit TsqlBase(const std::string& dir, const std::string& library = libraryName);
    ~TsqlBase() override;

    std::vector<TliteDB*> a;  // every database object in existence, in order of creation

    // --- column types ---
    // Storage kind of a type code: 1 text, 3 integer, 6 real, 15 blob.
    static int genericType(int ftType);
    // The declared type name written for a code ("TEXT" for codes without one).
    static std::string TypeName(int ftType);
    // The code of a declared type name, compared whole without regard to ASCII case; 1 for others.
    static int TypeCode(const std::string& name);
    // The code of a result column by its declared type (empty when it has none).
    static int declaredTypeCode(const std::string& declared);
    // The text of a SQLite result code.
    static std::string errorMessage(int code);

    // --- quoting ---
    static std::string q(const std::string& s);        // 'it''s'
    static std::string k(const std::string& s);        // it''s
    static std::string dequote(const std::string& s);  // each '' made '
    static std::string quoteName(const std::string& name);
    static std::string quoteLiteralName(const std::string& name);
    // A table name in backticks; schema.'name' as `schema`.`name`.
    static std::string quoteTableName(const std::string& name);
    static bool isQualified(const std::string& name);
    // A qualified name's schema and its table name (apostrophes single); false for any other name.
    static bool splitQualified(const std::string& name, std::string& schema, std::string& table);

    // --- coordinate blobs (layout in i_sqlite_blob.h) ---
    static void XYtoMem(TpolyXyView xy, TmemStream& mem);
    // False, xy left alone, for no stream, one of 8 bytes or fewer, or a blob refused (see
    // err()); otherwise whether the last part holds a point.
    bool MemToXY(const TmemStream* mem, TpolyXyValues& xy);
    // Through an open incremental blob: false, xy left alone, for a blob refused; otherwise
    // whether there is a part.
    bool MemToXY(sqlite3_blob* blob, TpolyXyValues& xy);

    // --- files and the registry ---
    // The file can be opened and starts with the six bytes "SQLite".
    static bool isSQLite(const std::string& filename);
    // The two names are one file: equal, or naming the same existing file.
    static bool sameFile(const std::string& a, const std::string& b);
    void add(TliteDB* db);
    void remove(TliteDB* db);
    // The first database open on the file; nullptr when none.
    TliteDB* find(const std::string& filename) const;
    bool inUse(const std::string& filename) const { return find(filename) != nullptr; }
    // Copies a database file over another through a temporary copy beside it, closing the
    // databases open on the target and opening them again afterwards; true when copied or
    // when both name one file.
    bool copyfile(const std::string& source, const std::string& target);

    // Reports once in the run why SQLite cannot be used.
    void reportUnusable();

private:
    bool unusableReported_ = false;
};

// The one binding object; nullptr until the first database object is made.
extern TsqlBase* q;
// The folder of the SQLite library; empty means the program's folder.
extern std::string dllDir;

// Frees the registry of sources, the link manager LinkMan and then q at the end of the run.
void finalizeSqlite();
