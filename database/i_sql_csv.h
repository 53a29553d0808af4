#pragma once
// A comma-, tab- or blank-separated text table worked on as the table "original" of a
// private SQLite copy (read by i_sql_csv_read.cpp), and the writing of any cursor's table as
// CSV (i_sql_csv.cpp).
//
// - Files are read by their byte-order mark, else as UTF-8 when valid, else as
//   Windows-1252 (zero characters dropped), and written UTF-8 with "," between fields and
//   numbers with the point.
// - A line is one row: a double quote opens or closes a quoted stretch (two in a row within
//   one give one quote), the separator outside one ends the field.
// - The first line names the columns when its names are all present and differ (ignoring
//   case); otherwise the columns are "1", "2", … and the first line is data.
// - A column is integer while its values are whole numbers of 32 bits, double while they
//   are numbers, else text; an empty value is not a number.
// - A file is read twice, its column types first; when it changed meanwhile it is read
//   again, and a second change fails the reading (the copy holds the last reading).
// - A file is replaced through a temporary file renamed over it, so a failed write keeps it.
#include <string>

#include "database/i_sql_temp_copy.h"

class TsqlCSV : public TqvObject {
public:
    TsqlCSV() = default;
    // Writes the file back when changed.
    ~TsqlCSV() override;
    TsqlCSV(const TsqlCSV&) = delete;
    TsqlCSV& operator=(const TsqlCSV&) = delete;

    const std::string& filename() const { return fname; }
    // Reads the file into a new copy; false, with the reason in err(), when it cannot be read.
    bool setname(const std::string& filename);
    // Writes the file back while changed is set and there is a file name; changed is cleared
    // once written.
    bool UpdateOriginal();
    bool savetofile(const std::string& filename) { return savetofile(*lt(), filename); }
    bool savetofile(TliteRead& cursor, const std::string& filename) {
        return savetofile(cursor, filename, TStringList(), "");
    }
    // The cursor's rows passing wherestr (and its standing filter), the columns of colList
    // (all when empty) that are not blobs.
    bool savetofile(TliteRead& cursor, const std::string& filename, const TStringList& colList,
                    const std::string& wherestr);

    char separator() const { return ch; }
    TliteDB* db() const { return copy.database(); }
    TliteRead* lt() const { return copy.cursor(); }

    bool changed = false;  // set by whoever edits the copy

private:
    // One reading of the file into the copy; fromFile tells that the file was read in
    // passes (not decoded whole), so a change meanwhile may have mixed two versions.
    bool readCopy(const std::string& filename, bool& fromFile);
    bool refuse(const std::string& reason);

    std::string fname;
    char ch = ',';
    TtempCopy copy;
};
