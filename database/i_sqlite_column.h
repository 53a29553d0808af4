#pragma once
// One column of a table cursor (TliteRead): its type code, its display attributes, and the
// value of the cursor's current row, read lazily from the cursor's statement and cached
// until the cursor moves (used), or set by the caller for the cursor's next write.
//
// - Values are kept by the storage kind of the type code (1 text, 3 integer, 6 real, 15
//   blob); a null value reads as 0, an empty text or no bytes, and sets valid false.
// - Integers are SQLite's, of 64 bits: a whole-number text is set exactly, another number
//   rounded half to even; one beyond 64 bits is reported and leaves the value as it was.
// - Text is held in its stored form: apostrophes doubled. sets doubles them, the cursor
//   writes the held form, and gets makes each pair one again when it reads from the row.
//   On a cursor with plain texts (TliteRead::plainTexts) text is set, held and read as it is.
// - Reals are written and kept so that they read back exactly: the shortest text that
//   reads back as the same double.
// - A column without a cursor (the cursor's placeholder) reads empty, 0 and not valid.
#include <cstdint>
#include <optional>
#include <string>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_streams.h"

class TliteRead;
class TliteDB;
class Tnotes;

// The shortest text that reads back as d, with the given decimal separator.
std::string exactDoubleText(double d, char16_t separator = u'.');

// How a text reads as a whole number of 64 bits.
enum class TwholeText { notWhole, read, beyondRange };
// Reads a text of digits with an optional sign, spaces around, exactly into value (not through a double).
TwholeText readWhole(const std::string& text, std::int64_t& value);
// d rounded half to even into value; false when d is not finite or beyond 64 bits.
bool roundedWhole(double d, std::int64_t& value);

class TLiteColumn : public TqvObject {
public:
    TLiteColumn(TliteRead* owner, const std::string& columnName, int typeCode);

    // --- the value of the current row ---
    std::string gets();
    void sets(const std::string& value);
    int geti();
    void seti(int value);
    double getd();
    void setd(double value);
    // The blob bytes; nullptr when the value is null, empty or cannot be read.
    const TmemStream* getmem();
    // No stream empties the cache.
    void setmem(const TmemStream* value);
    // The blob of the current row without copying, good until the cursor moves.
    TPtrStream& getdirect();
    double getMax() { return extreme("max"); }
    double getMin() { return extreme("min"); }
    bool getNull();
    // The column is written as NULL at the cursor's next write.
    void setNull(bool value) { ftoNull = value; }
    bool toNull() const { return ftoNull; }

    // Reads the current row's value into the cache by the storage kind.
    void readValue();
    // Takes the other column's type code and value (text in its stored form).
    void assign(TLiteColumn& source);
    // Coordinates as a coordinate blob in the cache.
    void setxy(TpolyXyView xy);
    bool getXY(TpolyXyValues& xy);

    // The blob into a new temporary file of the extension; false and an empty name when
    // there was nothing to write.
    bool openFile(std::string& filename, const std::string& ext);
    // The blob into the named file; the cache is freed afterwards (mem answers nothing until
    // the cursor moves).
    bool openFile(const std::string& filename);
    // Blob kinds: the whole file into the cache; a file that cannot be read leaves it as it was.
    bool storeFile(const std::string& filename);
    bool closeFile(const std::string& filename);
    // The blob as a database in a new temporary ".db3" file, opened on a new object.
    bool openDB(TliteDB*& db);
    // Vacuums and frees the database, stores its file back into the blob and deletes it.
    void closeDB(TliteDB*& db);

    // --- notes stores carried whole in the blob ---
    void writeNotes(Tnotes& value);
    bool readNotes(Tnotes& value);

    // The value as text with the given decimal separator (gets uses the locale's).
    std::string text(char16_t separator);
    // The cached value as an SQL literal for the cursor's write: NULL, a quoted text, a
    // whole number, an exact real; blob kinds give "?".
    std::string sqlValue() const;
    // The bytes bound for "?": the direct stream, else the cache, else none (NULL).
    const TmemStream* boundBlob() const;
    int storageKind() const {
        if (ftType != kindOf) {
            kindOf = ftType;
            fkind = TsqlBase::genericType(ftType);
        }
        return fkind;
    }
    // Forgets the cached value: not used, no direct stream, no cache, not to become NULL.
    void clearValue();

    // --- public fields ---
    std::string name;
    int width = 0;
    int decplaces = 0;  // 0 or less: at most 6
    bool hidden = false;
    bool readonly = false;
    std::string description;
    bool MarkForDeletion = false;
    std::optional<TmemStream> fmem;
    int startIndex = -1;
    int index = 0;
    int colnameIndex = 0;
    bool used = false;
    bool primary = false;
    bool valid = false;
    int ftType = 1;
    const TmemStream* directMem = nullptr;

private:
    // The cursor's statement of the current row, nullptr without one.
    sqlite3_stmt* statement() const;
    TliteDB* database() const;
    // The current row holds a value: bytes for a blob, a non-empty text, a number.
    bool present(sqlite3_stmt* stmt) const;
    void readText(bool dequoted);
    bool plainTexts() const;
    double extreme(const char* function);
    std::string realText(char16_t separator) const;
    // Reports that the given number is no integer of 64 bits.
    void refuseWhole(const std::string& given);

    TliteRead* lr;
    mutable int kindOf = -1;  // the type code whose storage kind fkind holds
    mutable int fkind = 1;
    double fd = 0;
    std::int64_t fi = 0;
    std::string fs;
    TPtrStream fptr;
    bool ftoNull = false;
};
