#pragma once
// The vector action dispatcher (TvecAct, reached through vecActor): it reads one file of any
// vector format it knows into a layer and writes a layer to any, joins a table to a drawing
// while reading it, converts one file into another, and opens the vector actions by their
// utility code (the code table: p_vecActCodes).
//
// Rules:
// - The dispatcher is made on first use by vecActor and lives until freeVecAct; nothing
//   reaches it otherwise, so no caller runs on a missing one.
// - The option fields keep their values between calls; features and dataFields only grow
//   during single-file imports, and Import empties them first.
// - Readers and writers report their own errors; the dispatcher adds no message. doExport
//   gives the writer's result.
// - Drawings and the live layer go through the style pass: each style number is put into its
//   object type's band (points 20000, lines 10000, texts 30000, every other type its place).
// - aborted, when set, is polled by the shapefile loop after each record and by Import
//   between files: the frame passes the Escape check down this way.
// - A workbook (.xls, .xlsx) is read through the sheet the user picks (pickSheet), saved as
//   workbookCsvFile() and read as CSV; the workbook itself is never written. Without a sheet
//   chosen nothing is read, and no older sheet's CSV file is left to read.
#include <functional>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TgobArrays;
class TQVini;
class TsqlCore;
class TvecLiveSite;

class TvecAct : public TqvObject {
public:
    TvecAct() = default;

    // --- reading ---
    // Reads source (of type sType) into g, or only the style pass when source is "live" (g
    // then holds a copy of the live layer); true when g then holds objects. err() keeps the
    // reason the reader gave, empty when it gave none.
    bool doImport(TgobArray& g);
    // sType from the name, source := the name, doImport; a drawing is then joined to
    // dataFile. The result is doImport's.
    bool ImportFile(TgobArray& g, const std::string& name);
    // One new layer of g per file, all taken of the first file's type; true when any layer
    // got objects.
    bool Import(TgobArrays& g, const TStringList& fileList);

    // --- writing ---
    // Writes g to target as type tType; the writer's result, false for a type without writer.
    bool doExport(TgobArray& g);
    bool ExportFile(TgobArray& g, const std::string& name);

    // Converts the file named by the key "source" into that named by "target" (the keys of
    // a macro, "key=value" lines); false unless the source exists, the target is given and
    // differs, and the import gave objects.
    bool convertfile(const TStringList& list);

    // --- tables (p_vecActTables.cpp) ---
    // The wanted fields of fromFile's objects as tableName of toFile: a CSV file by the CSV
    // writer, any other kind through a private SQLite table saved there ("default" when
    // tableName is empty; the save may rename it). False when the source gives no objects or
    // the table could not be saved.
    bool ExportToTable(const std::string& fromFile, const std::string& toFile, std::string& tableName,
                       const TStringList& wanted);
    // The fields and columns options name ("style" the style number, "seed" or "xy" the label
    // point), or without options the whole attribute table, as CSV.
    void ExportToCSV(TgobArray& g, const std::string& csvfile, const TStringList* options);

    // Opens the vector action of the code (p_vecActCodes.cpp).
    void display(int code);

    int shpType = 6;     // shapefile object type: 6 polygons, 2 lines, 1 points
    bool shpLower = false;
    int sType = 0, tType = 0;
    std::string source, target;
    std::string projectionDefinition;  // of the coordinates for KML, GPX and OSM; empty: as they are
    std::string featureField, descriptionfield;
    std::string dataFile, table, extLink, intLink;  // the table joined to a drawing read
    double multiply = 1.0;  // the unit factor the last reader reported
    TQVini* ini = nullptr;  // the program's settings store, not owned
    TvecLiveSite* live = nullptr;  // the project's live layer, set by the program; not owned
    TStringList features, dataFields;
    std::function<bool()> aborted;

    // The desktop's part of the file actions, set by the program: the drawing the user
    // chooses in the shared file picker (empty: none), the success flash and the busy cursor.
    std::function<std::string()> pickDrawing;
    std::function<void()> showDone;
    std::function<void(bool busy)> showBusy;
    // The sheet of the open workbook the user chooses; false when none was chosen.
    std::function<bool(TsqlCore& book, std::string& sheet)> pickSheet;

    // The CSV file a workbook's chosen sheet is read from, in the temporary folder.
    static std::string workbookCsvFile();

private:
    void read(TgobArray& g);
    void readCsv(TgobArray& g, const std::string& file);
    void readWorkbook(TgobArray& g);
    // The XML formats' readers: their progress, file, import, the names they met and reason.
    template <class Reader>
    void readXml(TgobArray& g, TStringList Reader::*names);
    void stylePass(TgobArray& g);
    void addFeatures(const TStringList& names);
    void join(TgobArray& g);
    bool abortSeen() const { return aborted && aborted(); }
};

// The dispatcher, made on first use.
TvecAct& vecActor();
// Frees the dispatcher (the program's end; tests between cases).
void freeVecAct();

// The next vector utility dialog takes the live layer (useLive), only its selection (both).
extern bool useLive;
extern bool useSelect;
