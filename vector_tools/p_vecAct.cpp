/*
 * Reads and writes vector files by a numeric type code, sType for input and tType for output.
 * doImport clears the layer unless source is "live", lets read choose the format's reader, sends
 * drawings and live copies through stylePass and gathers the column names; doExport has the
 * matching switch of writers. These steps take their values from the dispatcher's fields rather
 * than from arguments, so sType and source must be set before doImport, tType and target before
 * doExport.
 */
#include "vector_tools/p_vecAct.h"

#include <cstdio>
#include <memory>

#include "database/i_sql_core.h"
#include "database/i_xls.h"
#include "exchange/i_csv.h"
#include "exchange/p_dxf.h"
#include "exchange/p_mitab.h"
#include "exchange/p_postscript.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "geometry/i_LL.h"
#include "project/p_preferences.h"
#include "raster_tools/i_Survey.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_styleband.h"
#include "vector/i_Dra_write.h"

bool useLive = false;
bool useSelect = false;

namespace {

std::unique_ptr<TvecAct> dispatcher;

// The delimiter of CSV and location text: the first character of the preference, by default
// the locale's list separator.
char csvDelimiter() {
    const char16_t listSeparator = os->GetLocaleChar(LocaleType::ListSeparator, u',');
    // A separator of 128 or above would be cut to a wrong byte by the cast, so a comma stands in
    // for it.
    const std::string fallback(1, listSeparator < 128 ? static_cast<char>(listSeparator) : ',');
    if (!preferences) return fallback[0];
    const std::string value = preferences->read("csv delimiter", fallback);
    return value.empty() ? fallback[0] : value[0];
}

bool isDrawingOrLive(int type, const std::string& source) { return type == 1 || source == "live"; }

// The types whose reading shows "Importing objects".
bool showsImporting(int type) { return type == 1 || type == 6 || type == 125 || type == 146 || type == 182; }

}  // namespace

TvecAct& vecActor() {
    if (!dispatcher) dispatcher = std::make_unique<TvecAct>();
    return *dispatcher;
}

void freeVecAct() {
    // The global is already null while the local destroys the object, and a later vecActor call
    // makes a new one with default options.
    std::unique_ptr<TvecAct> gone = std::move(dispatcher);
}

void TvecAct::addFeatures(const TStringList& names) {
    for (int i = 0; i < names.count(); ++i)
        if (features.indexOf(names[i]) < 0) features.add(names[i]);
}

// Takes the place of each style number first and then applies the band; types other than 1, 2 and
// 20 keep the bare place. The resulting number also goes into features as text, once per number,
// where other formats add names.
void TvecAct::stylePass(TgobArray& g) {
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        const int type = gob.obType();
        const int place = styleBand::placeOf(gob.styleNumber);
        gob.styleNumber = type == 1 || type == 2 || type == 20 ? styleBand::inBand(type, place) : place;
        const std::string number = std::to_string(gob.styleNumber);
        if (features.indexOf(number) < 0) features.add(number);
    }
}

// The member pointer says which list of the reader holds the names, because TreadOsm keeps them in
// attributes while the others use features.
template <class Reader>
void TvecAct::readXml(TgobArray& g, TStringList Reader::*names) {
    Reader reader(g);
    reader.onPercent = onPercent;
    reader.filename = source;
    reader.doImport();
    addFeatures(reader.*names);
    ferr = reader.err();
}

void TvecAct::read(TgobArray& g) {
    switch (sType) {
    case 1:
        if (!readDra(g, source) && !os->FileExists(source)) ferr = "The file " + source + " does not exist.";
        return;
    case 2:
    case 27:
        return readCsv(g, source);
    case 24:
    case 162:
        return readWorkbook(g);
    case 6: {
        TReadShp shp(&g);
        shp.onPercent = onPercent;
        shp.useOriginalUnits = true;
        // The abort test comes before getnext, so a stop keeps the records already read in g, and
        // doImport still returns true if there are any.
        if (shp.setFilename(source))
            while (!abortSeen() && shp.getnext()) {
            }
        // Only the shapefile and DXF cases set multiply; after any other format it is the 1.0
        // given by doImport.
        multiply = shp.originalMultiply;
        ferr = shp.err();
        return;
    }
    case 7: {
        TReadDxf dxf(g);
        dxf.onPercent = onPercent;
        dxf.useOriginalUnits = true;
        dxf.filename = source;
        dxf.doImport();
        multiply = dxf.originalfactor;
        addFeatures(dxf.layers);
        ferr = dxf.err();
        return;
    }
    case 8:
    case 187: {
        TreadMapInfo mapInfo;
        if (mapInfo.open(source) && mapInfo.g) g.copy(*mapInfo.g);
        ferr = mapInfo.err();
        return;
    }
    case 73:
        return readXml<TreadGml>(g, &TreadGml::features);
    case 114:
    case 115: {
        TreadPS ps;
        ps.onPercent = onPercent;
        ps.execute(source, g);
        ferr = ps.err();
        return;
    }
    case 125:
        return readXml<TreadKml>(g, &TreadKml::features);
    case 146:
        return readXml<TreadGpx>(g, &TreadGpx::features);
    case 182:
        return readXml<TreadOsm>(g, &TreadOsm::attributes);
    case 22: {
        // a file that fails adds nothing
        Tsurvey survey;
        if (survey.loadfromfile(source)) survey.saveto(g);
        return;
    }
    default:
        return;
    }
}

void TvecAct::readCsv(TgobArray& g, const std::string& file) {
    TreadCsv csv(g);
    csv.onPercent = onPercent;
    csv.delimiter = csvDelimiter();
    if (csv.setFilename(file)) csv.doImport();
    ferr = csv.err();
}

std::string TvecAct::workbookCsvFile() { return os->tempdir() + "a.csv"; }

void TvecAct::readWorkbook(TgobArray& g) {
    const std::string csvFile = workbookCsvFile();
    std::remove(csvFile.c_str());
    std::string sheet;
    {
        TsqlCore book;
        book.setname(source);
        // Each of these exits leaves both g and ferr empty, so doImport returns false without a
        // reason.
        if (!book.valid() || !pickSheet || !pickSheet(book, sheet) || sheet.empty()) return;
    }
    Txls workbook;
    workbook.savechanges = false;
    workbook.setfile(source);
    workbook.setsheet(workbook.FindTable(sheet));
    if (!workbook.saveAsCSV(csvFile)) {
        ferr = workbook.err();
        return;
    }
    readCsv(g, csvFile);
}

bool TvecAct::doImport(TgobArray& g) {
    multiply = 1.0;
    ferr.clear();
    setpercent(-1);
    // A live copy is already in g, and clearing or reading here would lose it; the value of sType
    // then makes no difference.
    if (source != "live") {
        g.clear();
        if (showsImporting(sType)) os->percentCaption = os->wd("general", "Importing objects");
        read(g);
    }
    if (isDrawingOrLive(sType, source)) stylePass(g);
    os->percentCaption.clear();
    setpercent(0);
    if (g.getcount() == 0) return false;
    if (const Tcolumns* columns = g.columns())
        for (int i = 0; i < columns->count(); ++i)
            if (dataFields.indexOf(columns->getName(i)) < 0) dataFields.add(columns->getName(i));
    return true;
}

void TvecAct::join(TgobArray& g) {
    TsqlCore sc;
    sc.setname(dataFile);
    if (!table.empty()) sc.settable(table);
    if (!sc.valid()) return;
    const TStringList& fields = sc.fields();
    // Taken before the table's fields are appended, so it is the index of the first new column:
    // with 2 columns in the drawing and 3 fields in the table, the values go to indexes 2, 3 and
    // 4.
    const int first = g.getColumns().count();
    for (int f = 0; f < fields.count(); ++f) g.addColumn(fields[f], "", sc.getFieldType(f));
    if (!extLink.empty() && intLink.empty()) intLink = "data id";
    // The data id is also the key when intLink names neither the caption nor a column of the
    // layer. With extLink empty none of this counts, as object i then simply takes row i.
    const bool byDataId = intLink == "data id" || (!extLink.empty() && intLink != "caption" &&
                                                    g.getColumns().indexOf(intLink) < 0);
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        bool found;
        if (extLink.empty()) {
            found = sc.GoToRow(i);
        } else {
            const std::string key = byDataId ? std::to_string(gob.dataid)
                                    : intLink == "caption" ? gob.caption()
                                                           : gob.getdata(intLink);
            found = sc.getRow(extLink, key);
        }
        // an object without a row of its own gets empty values
        for (int f = 0; f < fields.count(); ++f)
            gob.dataList.set(first + f, found ? storedValue(sc.getcol(f)) : std::string());
    }
}

bool TvecAct::ImportFile(TgobArray& g, const std::string& name) {
    sType = os->getFileType(name);
    source = name;
    const bool result = doImport(g);
    // Only drawings are joined, and only after doImport has collected dataFields, so the table's
    // fields do not enter that list.
    if (sType == 1 && !dataFile.empty() && os->FileExists(dataFile)) join(g);
    return result;
}

bool TvecAct::Import(TgobArrays& g, const TStringList& fileList) {
    g.clear();
    features.clear();
    dataFields.clear();
    if (fileList.count() > 0) sType = os->getFileType(fileList[0]);
    bool any = false;
    for (int i = 0; i < fileList.count() && !abortSeen(); ++i) {
        // The layer is added before the read, so a file that fails still leaves an empty layer in
        // its place.
        TgobArray& layer = *g.getitem(g.add());
        source = fileList[i];
        // doImport stands left of the || so that it runs for every file; the other way round, the
        // first layer with objects would stop all later reads. It clears ferr each time, so err()
        // afterwards speaks for the last file only.
        any = doImport(layer) || any;
    }
    g.updateBounds();
    return any;
}

bool TvecAct::doExport(TgobArray& g) {
    // Declared ahead of the switch so that it outlives the writers, which get a raw pointer to it.
    // For other formats or an empty definition it stays null.
    std::unique_ptr<TlatLong> LL;
    if ((tType == 125 || tType == 146 || tType == 182) && !projectionDefinition.empty()) {
        log("Projection " + projectionDefinition);
        LL = std::make_unique<TlatLong>();
        LL->setdef(projectionDefinition);
        log("LL defined");
    }
    bool written = false;
    switch (tType) {
    case 1: {
        TwriteDra writer;
        writer.onPercent = onPercent;
        written = writer.write(g, target);
        break;
    }
    case 2:
    case 27:
        written = TwriteCsv().write(g, target);
        break;
    case 6: {
        TwriteSHP writer;
        writer.onPercent = onPercent;
        writer.allowLowercase = shpLower;
        written = writer.Write(g, shpType, target);
        break;
    }
    case 7: {
        TwriteDXF writer;
        writer.featureField = featureField;
        written = writer.write(g, target);
        break;
    }
    case 8:
    case 187:
        written = TwriteMapInfo().write(g, target);
        break;
    case 125: {
        TwriteKml writer;
        writer.LL = LL.get();
        writer.featurefield = featureField;
        writer.descField = descriptionfield;
        written = writer.write(g, target);
        break;
    }
    case 146: {
        TwriteGpx writer;
        writer.LL = LL.get();
        writer.featureField = featureField;
        writer.descField = descriptionfield;
        written = writer.write(g, target);
        break;
    }
    case 182: {
        TwriteOsm writer;
        writer.LL = LL.get();
        written = writer.write(g, target);
        break;
    }
    case 22:
        written = Tsurvey().SaveToXY(g, target);
        break;
    default:
        break;
    }
    setpercent(0);
    return written;
}

bool TvecAct::ExportFile(TgobArray& g, const std::string& name) {
    tType = os->getFileType(name);
    target = name;
    return doExport(g);
}

bool TvecAct::convertfile(const TStringList& list) {
    const std::string from = Tos::ReadS(&list, "source", ""), to = Tos::ReadS(&list, "target", "");
    if (!os->FileExists(from) || to.empty() || to == from) return false;
    tType = os->getFileType(to);
    TgobArray layer;
    const bool imported = ImportFile(layer, from);
    if (!imported) return false;
    if (tType == 27) {
        const std::string options = Tos::ReadS(&list, "options", "");
        TStringList wanted;
        // With "style;xy" the list gets the two entries style and xy; the loop ends once rest is
        // used up.
        for (std::string rest = options; !rest.empty();) wanted.add(Tos::GetnextEx(rest, ';'));
        // A missing options key passes null, which asks for the whole attribute table, while a key
        // with an empty value passes an empty list.
        ExportToCSV(layer, to, Tos::IndexOfKey(&list, "options") >= 0 ? &wanted : nullptr);
    } else {
        target = to;
        doExport(layer);
    }
    return true;
}
