#pragma once
// An Access database (.mdb, .accdb) read through mdbtools' library: its user tables and
// their fields, rows read one after another with their values, long-binary values and
// geometry values, and the objects of a table handed to a drawing callback. Forms, writes
// and SQL are not available: each answers false and says so in err().
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

struct TaccessFile;

class Taccess : public TqvObject {
public:
    Taccess();
    ~Taccess() override;
    Taccess(const Taccess&) = delete;
    Taccess& operator=(const Taccess&) = delete;

    const std::string& database() const { return fname; }
    // Opens the database and lists its user tables; false with err set when it cannot be read.
    bool setname(const std::string& value);
    const TStringList& forms() const { return flist; }
    const TStringList& tables() const { return ftables; }

    TStringList& getFields(const std::string& table);
    bool FieldInTable(const std::string& colname, const std::string& table);
    // Rows of the table; a condition is not available.
    bool StartRead(const std::string& table, const std::string& where = "");
    bool nextRow();
    std::string GetValue(const std::string& column) const;
    bool getBlob(const std::string& column, std::string& mem);
    bool getXY(const std::string& column, int& obType, TpolyXyValues& xy);
    void Draw(const std::string& table, const std::string& xyField, const std::string& captionField,
              const std::string& styleField);
    // Makes the one record whose idcol has the text idvalue current; false when none or several have it.
    bool getRecord(const std::string& table, const std::string& idcol, const std::string& idvalue);
    void closerecord();

    // Not available: false with the error set.
    bool CreateDatabase(const std::string& filename);
    TStringList& getForms(const std::string& table);
    bool Show(const std::string& formname, const std::string& idcol, const std::string& id);
    bool setValue(const std::string& column, const std::string& value);
    bool setBlob(const std::string& column, const std::string& mem);
    bool setXY(const std::string& column, int obType, TpolyXyView xy);
    bool StartTable(const std::string& tablename);
    bool DeleteTable(const std::string& tablename);
    bool SQL(const std::string& s);

    TNotifyEvent onDraw;
    int pendingObType = 0;
    TpolyXyValues pendingXY;
    std::string pendingStyle;
    std::string pendingCaption;

private:
    bool unavailable(const std::string& what);

    std::unique_ptr<TaccessFile> file;
    int reccount = 0;
    std::string fname;
    TStringList flist;
    TStringList fsublist;
    TStringList ftables;
    TStringList ffields;
};
