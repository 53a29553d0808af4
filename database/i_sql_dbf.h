#pragma once
// A dBase III table worked on as the table "original" of a private SQLite copy, and the
// writing of any cursor's table as a dBase III file (i_sql_dbf.cpp).
//
// - Reading: the header gives the record count, header size and record size; a file cut
//   short gives its whole records. A header below 33 bytes or past the end of the file, or
//   a record size of 0 or below 1 + the field widths, is refused with the reason in err()
//   and "Tsqldbf setname: a" reported; such a copy is never written back.
// - Field types: "C" text (1), "D" date text (9), "L" logical text (5), "N" double (6) with
//   decimals, else integer (3); other letters text. Records marked deleted are skipped.
// - Names and texts are in the dBase code page (vector/i_dbase_codepage.h); numbers use the
//   point whatever the locale.
// - Writing: widths 6 for the short integer kinds (2, 4), 12 for integers, 1 logical, 15
//   double, 8 date, 12 otherwise; text columns widen to their longest value, at most 255
//   (longer texts are cut, and that is reported). Doubles keep the decimals read from a
//   dBase file, else 6. The file is replaced through a temporary file renamed over it.
#include <cstdint>
#include <string>
#include <vector>

#include "database/i_sql_temp_copy.h"

class Tdbffield : public TqvObject {
public:
    std::string name;
    unsigned fttype = 1;         // the type code of the column
    unsigned ftTypeDesired = 1;  // the type code the cell text is converted for
    unsigned width = 0;          // in bytes
    unsigned decimalPlaces = 0;
    bool readonly = false;
    bool hidden = false;
    std::string list;
    std::string description;
};

class TsqlDBF : public TqvObject {
public:
    // Opens the database of the copy on a new temporary file.
    TsqlDBF();
    // Writes the file back when changed.
    ~TsqlDBF() override;
    TsqlDBF(const TsqlDBF&) = delete;
    TsqlDBF& operator=(const TsqlDBF&) = delete;

    const std::string& filename() const { return fname; }
    // Reads the file into the copy; false, with the reason in err(), when it is refused. A
    // failure part-way keeps the records copied so far.
    bool setname(const std::string& filename);
    // Writes the file back while changed is set, there is a file name and the copy was read
    // whole; changed is cleared once written.
    bool UpdateOriginal();
    bool savetofile(TliteRead& cursor, const std::string& filename) {
        return savetofile(cursor, filename, TStringList(), "");
    }
    // The cursor's rows passing wherestr (and its standing filter), the columns of colList
    // (all when empty).
    bool savetofile(TliteRead& cursor, const std::string& filename, const TStringList& colList,
                    const std::string& wherestr);
    // A new one-column table named after the file, holding one row of value.
    bool newFile(const std::string& filename, const std::string& colname, int ftType, const std::string& value);

    TliteDB* db() const { return copy.database(); }
    TliteRead* lt() const { return copy.cursor(); }

    bool changed = false;  // set by whoever edits the copy

private:
    // Reports the stage reached and keeps the reason; false.
    bool refuse(char stage, const std::string& reason);
    // The header and the descriptors from the first bytes of a file of fileSize bytes; the
    // reason of a refusal otherwise.
    bool readHeader(const std::string& bytes, std::int64_t fileSize, std::string& reason);
    // Streams the records of the open file into the copy, a block of whole records at a
    // time, each cell decoded and bound as it stands, counting the rows inserted; false at a
    // short read or a failed insert.
    bool copyRecords(int file, int& rows);
    // Inserts a valid record and counts it; a record marked deleted is skipped.
    bool copyRecord(TrowAppender& append, const char* record, int& rows);

    std::string fname;
    TiList position;  // byte offset of each field inside a record
    std::uint32_t numOfRecords = 0;
    std::uint16_t headersize = 0;
    std::uint16_t recordsize = 0;
    std::vector<Tdbffield> field;
    bool whole = false;  // the copy holds the whole file, so it may be written back
    std::string stamp;   // a date cell's time stamp while it is bound
    TtempCopy copy;
};
