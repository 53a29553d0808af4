/*
 * Supplies the facts and texts a file preview shows, without drawing them. decidePreview() turns a
 * file name into a kind of preview or a message. The layer, style and attribute readers open the
 * file, the layer and attribute ones under a TpreviewReports scope that catches what is reported
 * meanwhile. Further functions work on values handed in: the mode from the allowed types, the list
 * lines, the fitted image box and the grid scale.
 */
#include "exchange/p_vecFile_preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "exchange/i_csv.h"
#include "exchange/p_dxf.h"
#include "exchange/p_mitab.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate.h"
#include "style/i_styleset.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr int ecwType = 14;
constexpr int csvType = 27;
constexpr int dbaseType = 15;
constexpr int styleSetType = 181;

std::string general(const std::string& term) { return os->wd("general", term); }

bSet makeFormats() {
    bSet s;
    // A wider set than previewKind() knows: 16 and 24, for instance, switch the picker's preview
    // on, yet decidePreview() answers them with "No preview available".
    for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 11, 14, 15, 16, 18, 19, 20, 24, 27, 32, 73, 100, 125, 140,
                  146, 154, 160, 162, 163, 181, 182, 187, 190})
        s.set(static_cast<std::size_t>(t));
    return s;
}

std::string fixed(double v, int decimals) { return Tos::DoubleToStrUK(v, decimals); }

// The XML exchange readers share their form: a layer, a file name, doImport.
template <class Reader>
bool importInto(TgobArray& layer, const std::string& filename, const TNotifyEvent& onPercent = {}) {
    Reader reader(layer);
    reader.filename = filename;
    reader.onPercent = onPercent;
    return reader.doImport();
}

bool readInto(TgobArray& layer, const std::string& filename, int ftype, const TNotifyEvent& onPercent) {
    switch (ftype) {
        case 2: {
            TreadCsv reader(layer);
            return reader.setFilename(filename) && reader.doImport();
        }
        case 6: {
            TReadShp reader;
            return reader.Read(layer, filename);
        }
        case 7: {
            TReadDxf reader(layer);
            reader.filename = filename;
            return reader.doImport();
        }
        case 73: return importInto<TreadGml>(layer, filename, onPercent);
        case 125: return importInto<TreadKml>(layer, filename);
        case 146: return importInto<TreadGpx>(layer, filename);
        case 182: return importInto<TreadOsm>(layer, filename);
        // Types 1, 8 and 187 do not come this far; readLayer() handles them itself.
        default: return false;
    }
}

// A set of the store's styles, empty without them, that never saves itself back.
std::unique_ptr<Tstylesetrec> stylesOf(TQVini& ini) {
    auto set = std::make_unique<Tstylesetrec>(ini, true);
    set->changed = false;
    return set;
}

std::vector<TattrEntry> fieldsOf(const TsqlCore& source) {
    std::vector<TattrEntry> fields;
    const TStringList& names = source.fields();
    for (int c = 0; c < names.count(); ++c) fields.push_back({names[c], source.getFieldType(c)});
    return fields;
}

std::unique_ptr<TgobArray> readLayer(const std::string& filename, int ftype, const TNotifyEvent& onPercent) {
    if (ftype == 1) {
        auto dra = std::make_unique<TreadDra>();
        if (!dra->read(*dra, filename) || dra->getcount() == 0) return nullptr;
        return dra;
    }
    if (ftype == 8 || ftype == 187) {
        TreadMapInfo reader;
        if (!reader.open(filename) || !reader.g || reader.g->getcount() == 0) return nullptr;
        return std::move(reader.g);
    }
    auto layer = std::make_unique<TgobArray>();
    if (!readInto(*layer, filename, ftype, onPercent) || layer->getcount() == 0) return nullptr;
    return layer;
}

}  // namespace

TpreviewReports::TpreviewReports(const std::string& filename)
    : previous(setReporter([this, filename](const Treport& r) {
          log("preview of " + filename + ": " + r.text);
          if (r.kind == TreportKind::error && firstError.empty()) firstError = r.text.empty() ? "error" : r.text;
          return false;
      })) {}

// Puts back the reporter found at the start, so scopes must end in the reverse order of their
// making, as local objects do.
TpreviewReports::~TpreviewReports() { setReporter(previous); }

std::unique_ptr<TgobArray> readPreviewLayer(const std::string& filename, int ftype, const TNotifyEvent& onPercent) {
    TpreviewReports reports(filename);
    std::unique_ptr<TgobArray> layer = readLayer(filename, ftype, onPercent);
    // An error drops the layer even when the reader returned one with objects.
    if (reports.failed()) return nullptr;
    return layer;
}

std::vector<TattrEntry> layerAttributes(const TgobArray& layer) {
    std::vector<TattrEntry> columns;
    if (const Tcolumns* c = layer.columns())
        for (int i = 0; i < c->count(); ++i) columns.push_back({c->getName(i), c->getitem(i)->datatype()});
    return layerBlock(layer.getcount(), columns);
}

std::vector<std::string> layerExtent(const TgobArray& layer) {
    return extentLines(layer.x1, layer.y1, layer.x2, layer.y2);
}

bool layerHasStyles(const TgobArray& layer) { return layer.ini() && layer.ini()->sectionExists("styles"); }

std::unique_ptr<Tstylesetrec> layerStyles(const TgobArray& layer) {
    return layerHasStyles(layer) ? stylesOf(*layer.ini()) : nullptr;
}

std::unique_ptr<Tstylesetrec> fileStyles(const std::string& filename, int ftype) {
    if (!os->FileExists(filename)) return nullptr;
    if (ftype == 1) {
        if (!DRAhasStyles(filename)) return nullptr;
        TreadDraIni settings;
        settings.setFilename(filename);
        return settings.ini() ? stylesOf(*settings.ini()) : nullptr;
    }
    TQVini ini(filename, true);
    return ini.sectionExists("styles") ? stylesOf(ini) : nullptr;
}

bool fileAttributes(TsqlCore& source, const std::string& filename, int ftype, std::vector<TattrEntry>& lines) {
    lines.clear();
    TpreviewReports reports(filename);
    source.setname(filename);
    if (!source.valid() || reports.failed()) return false;
    if (ftype == 1 || ftype == dbaseType || ftype == csvType) {
        lines = dataBlock("", source.rows(), fieldsOf(source));
        return true;
    }
    const TStringList tables = source.tables();
    for (int t = 0; t < tables.count(); ++t) {
        // rows() and the fields below are those of the table set here.
        source.settable(tables[t]);
        const std::vector<TattrEntry> block = dataBlock(tables[t], source.rows(), fieldsOf(source));
        lines.insert(lines.end(), block.begin(), block.end());
    }
    // After an error lines keeps the blocks gathered so far, so a caller must go by the result.
    return tables.count() > 0 && !reports.failed();
}

const bSet& previewFormats() {
    static const bSet formats = makeFormats();
    return formats;
}

TpreviewKind previewKind(int ftype) {
    switch (ftype) {
        case 1: case 2: case 6: case 7: case 8: case 187: case 73: case 125: case 146: case 182:
            return TpreviewKind::layer;
        case 3: case 4: case 5: case 140:
            return TpreviewKind::raster;
        case 14: case 100:
            return TpreviewKind::ecw;
        case 11: case 154:
            return TpreviewKind::grid;
        case 20: case 27:
            return TpreviewKind::lines;
        case 19:
            return TpreviewKind::document;
        default:
            return TpreviewKind::none;
    }
}

// The order of the tests decides the message: a file above the limit is called too large even when
// its type has no preview.
TpreviewDecision decidePreview(const std::string& filename, std::uintmax_t limit) {
    TpreviewDecision d;
    if (filename.empty()) {
        d.message = general("No file selected");
        d.missing = true;
        return d;
    }
    std::error_code ec;
    const std::filesystem::path path(filename);
    // Only a regular file passes, so a directory counts as missing. The error_code overloads
    // report through ec where the others would throw.
    if (!std::filesystem::is_regular_file(path, ec)) {
        d.message = general("File does not exist");
        d.missing = true;
        return d;
    }
    const int ftype = os->getFileType(filename);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        d.message = general("File does not exist");
        d.missing = true;
        return d;
    }
    // A file of just the limit still passes: with 83886080, one of 83886081 bytes is refused.
    if (size > limit && ftype != ecwType) {
        d.message = general("File too large to preview");
        return d;
    }
    d.kind = previewKind(ftype);
    if (d.kind == TpreviewKind::none) d.message = general("No preview available");
    return d;
}

std::string fileTypeStep(int ftype) { return "filetype: " + Tos::getEXT(ftype); }

std::string invalidText(const std::string& step) { return general("Invalid file") + "(error=" + step + ")"; }

TpreviewMode previewMode(const bSet& allowed, int fdef) {
    TpreviewMode m;
    m.asStyles = allowed.test(styleSetType);
    m.asData = allowed.test(dbaseType);
    // CSV files without dBase tables turn the preview off before the formats are looked at,
    // although type 27 is among them: {27} gives withPreview false, while {15, 27} gives asData
    // and withPreview true.
    if (allowed.test(csvType) && !m.asData) return m;
    // fdef is checked against both ends first: as an unsigned index, -1 would become a huge
    // position. It counts even when it is not among the allowed types.
    const bool defaultShown = fdef >= 0 && fdef < static_cast<int>(allowed.size()) &&
                              previewFormats().test(static_cast<std::size_t>(fdef));
    m.withPreview = defaultShown || (allowed & previewFormats()).any();
    return m;
}

bool previewOkEnabled(int pickmode, bool named, bool withPreview, bool valid) {
    if (pickmode == 1) return named;
    return named && (!withPreview || valid);
}

std::vector<TattrEntry> dataBlock(const std::string& table, std::int64_t rows,
                                  const std::vector<TattrEntry>& fields) {
    std::vector<TattrEntry> lines;
    std::string indent;
    if (!table.empty()) {
        lines.push_back({os->wd("data", "table") + ": " + table, 0});
        // Only a named table indents its block: its records line starts after 3 blanks and its
        // fields line after 6, against 0 and 3 without a name.
        indent = "   ";
    }
    lines.push_back({indent + os->wd("data", "records") + ": " + std::to_string(rows), 0});
    lines.push_back({indent + "   " + os->wd("data", "fields"), 0});
    lines.insert(lines.end(), fields.begin(), fields.end());
    return lines;
}

std::vector<TattrEntry> layerBlock(std::int64_t objects, const std::vector<TattrEntry>& columns) {
    std::vector<TattrEntry> fields{{general("style number"), 3}, {general("caption"), 1}};
    fields.insert(fields.end(), columns.begin(), columns.end());
    return dataBlock("", objects, fields);
}

std::vector<std::string> extentLines(double minx, double miny, double maxx, double maxy) {
    const std::string lo = general("minimum"), hi = general("maximum");
    return {lo + " X: " + fixed(minx, 2), lo + " Y: " + fixed(miny, 2), hi + " X: " + fixed(maxx, 2),
            hi + " Y: " + fixed(maxy, 2)};
}

std::vector<std::string> calibrationLines(const TcalibrationView& c) {
    std::vector<std::string> lines;
    // Indexed by c.kind. Slot 0 is null and must not be reached, which the range test below
    // ensures; a new kind needs an entry here and a higher bound there.
    const char* kinds[] = {nullptr, "world file", "integral calibration", "GEOTIFF integral calibration",
                           "Quorvale integral calibration", "derived from filename"};
    if (c.kind >= 1 && c.kind <= 5) {
        lines.push_back(general("calibration type") + ": " + general(kinds[c.kind]));
        for (const std::string& line : extentLines(c.x1, c.y1, c.x2, c.y2)) lines.push_back(line);
        lines.push_back(general("metres per pixel") + ": " + fixed(c.mp, 5));
    } else {
        lines.push_back(general("not calibrated"));
    }
    const std::string pixels = " " + general("pixels");
    lines.push_back(general("width") + ": " + std::to_string(c.width) + pixels);
    lines.push_back(general("height") + ": " + std::to_string(c.height) + pixels);
    return lines;
}

bool rasterCalibrationView(const std::string& filename, TrasterCalibration& calibration, TcalibrationView& view) {
    // Reset first, so a view used before carries nothing over when the size cannot be read.
    view = TcalibrationView{};
    std::int32_t width = 0, height = 0;
    if (!getWidthHeight(filename, width, height)) return false;
    view.width = width;
    view.height = height;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
    // An uncalibrated image is no failure: the view keeps kind 0 with its size, and the result is
    // true.
    if (calibration.calibrated(filename, x1, y1, x2, y2, mp)) {
        view.kind = calibration.calibType;
        view.x1 = x1, view.y1 = y1, view.x2 = x2, view.y2 = y2, view.mp = mp;
    }
    return true;
}

// Example: a 100 by 100 image on a 208 by 128 bitmap with a 20 pixel strip has 200 by 100 to fill.
// The space is wider in proportion than the image, so h stays 100 and w becomes 100; left is 54,
// right 154, top 4 and bottom 104. Top and bottom count from below the strip.
TfitBox fitImage(int bmW, int bmH, int tabH, int imgW, int imgH) {
    const int spaceW = bmW - 8, spaceH = bmH - tabH - 8;
    if (imgW <= 0 || imgH <= 0 || spaceW <= 0 || spaceH <= 0) return {};
    const double aspect = static_cast<double>(imgW) / imgH;
    int w = spaceW, h = spaceH;
    if (static_cast<double>(spaceW) / spaceH >= aspect)
        w = static_cast<int>(std::nearbyint(aspect * h));
    else
        h = static_cast<int>(std::nearbyint(w / aspect));
    const int left = (bmW - w) / 2, top = (bmH - tabH - h) / 2;
    // With an odd remainder the mirrored box is one pixel larger than w or h: w 99 of 208 gives
    // left 54 and right 154.
    return {left, top, bmW - left, bmH - tabH - top};  // the mirrored edges
}

// The larger of the two ratios, so that both sides fit: 2000 by 500 units on 108 by 58 pixels
// gives max(10, 20) = 20. A side of 8 pixels or less counts as 1, which keeps the divisor above
// zero.
double gridPreviewScale(double gridWidth, double gridHeight, int bmW, int bmH) {
    return std::max(gridHeight / std::max(bmH - 8, 1), gridWidth / std::max(bmW - 8, 1));
}
