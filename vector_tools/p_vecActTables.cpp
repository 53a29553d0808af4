// The dispatcher's table exports: a vector file's chosen fields as a table of a database or
// a table file (ExportToTable), and a layer's fields and columns as CSV (ExportToCSV).
#include <cmath>
#include <filesystem>
#include <memory>

#include "database/i_sql_man.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "exchange/i_csv.h"
#include "foundation/i_base_os.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_attributeCsv.h"
#include "vector_tools/p_vecAct.h"

namespace {

// A table field: the wanted name, the field's own name and type, and the object's value.
struct TtableField {
    // Compared exactly with the names the caller asks for. It can differ from the name written to
    // the table: "seed x" is stored in a field called "x".
    const char* wanted;
    const char* field;
    int ftType;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The layer is
    // passed along because the seed fields need it.
    std::string (*value)(TgobArray& g, Tgob& gob);
};

// The sign of the area is dropped, and objects of types other than 6 count as 0.
double areaOf(Tgob& gob) { return gob.obType() == 6 ? std::fabs(gob.area()) : 0; }

std::string realText(double value) { return Tos::DoubleToStrUK(value, 6); }

// Values are made as text, numbers included, as the cursor is filled with strings. An area of
// 25000 gives 2.5 hectares, and length is 0 for types other than 2 and 6.
const TtableField kFields[] = {
    {"caption", "caption", 1, [](TgobArray&, Tgob& gob) { return gob.caption(); }},
    {"type", "type", 1, [](TgobArray&, Tgob& gob) { return styleKeywords::ObjectName(gob.obType()); }},
    {"style number", "style number", 3, [](TgobArray&, Tgob& gob) { return std::to_string(gob.styleNumber); }},
    {"area", "area", 6, [](TgobArray&, Tgob& gob) { return realText(areaOf(gob)); }},
    {"hectares", "hectares", 6, [](TgobArray&, Tgob& gob) { return realText(areaOf(gob) / 10000); }},
    {"length", "length", 6,
     [](TgobArray&, Tgob& gob) { return realText(gob.obType() == 2 || gob.obType() == 6 ? gob.lineLength() : 0); }},
    {"seed x", "x", 6,
     [](TgobArray& g, Tgob& gob) {
         // getseed has to run before hasSeed and the coordinates are read. An object still without
         // a seed gets 0.
         g.getseed(gob);
         return realText(gob.hasSeed() ? gob.seedx() : 0);
     }},
    {"seed y", "y", 6,
     [](TgobArray& g, Tgob& gob) {
         g.getseed(gob);
         return realText(gob.hasSeed() ? gob.seedy() : 0);
     }},
};

// A column of the table: a standard field, or the layer's column (standard < 0).
struct Tchosen {
    // Points into kFields, which lives for the whole run. chooseFields sets either this or column,
    // and the export relies on a null pointer meaning that column is a valid index.
    const TtableField* standard = nullptr;
    int column = -1;
};

// Keeps the caller's order and drops names that match nothing. For "area", "no such name", "seed
// x" the result has two entries, area and then x.
std::vector<Tchosen> chooseFields(const TgobArray& g, const TStringList& wanted) {
    std::vector<Tchosen> chosen;
    for (int i = 0; i < wanted.count(); ++i) {
        const TtableField* standard = nullptr;
        for (const TtableField& f : kFields)
            if (wanted[i] == f.wanted) standard = &f;
        // A standard field wins over a layer column of the same name. The layer may have no
        // columns object at all, so that is tested before the search.
        const int column = standard || !g.columns() ? -1 : g.columns()->indexOf(wanted[i]);
        if (standard || column >= 0) chosen.push_back({standard, column});
    }
    return chosen;
}

}  // namespace

// Reads the vector file into a layer, then takes one of two routes by the type of the target: the
// CSV writer directly, or a temporary database that is filled and then saved as the target. A file
// that cannot be read or holds no objects gives false before anything is written. On the database
// route an empty tableName is replaced by "default", and the caller sees that change.
bool TvecAct::ExportToTable(const std::string& fromFile, const std::string& toFile, std::string& tableName,
                            const TStringList& wanted) {
    TgobArray layer;
    if (!ImportFile(layer, fromFile) || layer.getcount() == 0) return false;
    const int type = os->getFileType(toFile);
    if (type == 2 || type == 27) {
        // The writer's own decimals (6 for latitude and longitude): the preferences' length
        // decimals would cut degrees to a kilometre.
        TwriteCsv().write(layer, toFile, wanted);
        return true;
    }
    const std::string temp = os->tempfilename("db");
    TliteDB db(TliteDB::forWritingTag);
    db.setfile(temp);
    if (tableName.empty()) tableName = "default";
    // The order of this list fixes the position of each table field, and the row loop below uses
    // the same index k for its values.
    const std::vector<Tchosen> chosen = chooseFields(layer, wanted);
    db.startTable(tableName);
    // An entry without a standard field got its index from the layer's columns, so columns() is
    // not null where it is used here.
    for (const Tchosen& c : chosen)
        db.addField(c.standard ? c.standard->field : layer.columns()->getName(c.column), c.standard ? c.standard->ftType : 0);
    bool saved = false;
    // A negative result skips the rows and the saving, but still reaches the clean-up below with
    // saved left false.
    if (db.finishTable() >= 0) {
        TliteRead cursor(&db, tableName);
        db.beginUpdate();
        for (int i = 0; i < layer.getcount(); ++i) {
            Tgob& gob = *layer.getItem(i);
            // One cursor serves every row, so the values of the previous object are cleared first.
            cursor.clearvalues();
            for (std::size_t k = 0; k < chosen.size(); ++k) {
                const Tchosen& c = chosen[k];
                // An object may carry fewer values than the layer has columns. With two values and
                // column index 2, the test 2 < 2 fails and the field is left empty.
                cursor.getItem(static_cast<int>(k))
                    .sets(c.standard ? c.standard->value(layer, gob)
                                     : (c.column < gob.dataList.count() ? gob.getcol(c.column) : std::string()));
            }
            cursor.insertNew();
        }
        db.endUpdate();
        // Runs after the batch of inserts has ended and while the database is still open, because
        // it reads through the cursor.
        saved = sqlMan().SaveAs(cursor, toFile, tableName);
    }
    // Closed before the removal, as some platforms refuse to delete an open file. The error code
    // overload keeps a failed removal from throwing, so it does not affect the result.
    db.close();
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return saved;
}

// A null options pointer means no choice was made and hands the work to the layer's own attribute
// export. Otherwise each option name is mapped to the columns it adds.
void TvecAct::ExportToCSV(TgobArray& g, const std::string& csvfile, const TStringList* options) {
    if (!options) {
        g.SaveAttributes(csvfile, true, false);
        return;
    }
    using F = TattributeCsv;
    // One option can add two columns: "seed" and "xy" both give the seed's x and y. The table is
    // built once, on the first call that has options.
    static const std::vector<F::Trow> kRows = {
        {"object type", {F::objectType}}, {"caption", {F::caption}}, {"area", {F::area}},
        {"hectares", {F::hectares}},      {"length", {F::length}},   {"style", {F::styleNumber}},
        {"seed", {F::seedX, F::seedY}},   {"xy", {F::seedX, F::seedY}}};
    TattributeCsv(g, *options, kRows).write(g, csvfile);
}
