/*
 * Holds the choices made for an import and applies them to the layers before they are saved. Units
 * are settled by setUnits from the reported factor and the layers' boxes, features by setFeatures
 * and check; keeps, preSave and saveToDirectory act on them later. A CSV source goes through
 * setUpCsv, which makes a reader on a fresh layer, and then rereadCsv each time chooseCsv has
 * changed a column. The reader works on csvLayer, one of the caller's opened layers, so replacing
 * those layers means making the reader anew.
 */
#include "vector_tools/p_vecImport.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "geometry/i_Geom.h"
#include "geometry/i_LL.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecAct.h"

namespace {

// One row per file type the dialog imports.
const TimportOffer kImportTypes[] = {
    {6, true, true, false, false, "", false},
    {7, true, true, false, false, "Features", true},
    {8, true, true, false, false, "", false},
    {24, false, true, true, false, "", true},
    {27, false, true, true, false, "", true},
    {73, true, false, false, false, "Features", true},
    {114, true, false, false, false, "Features", true},
    {125, true, false, false, true, "Features", true},
    {146, true, false, false, true, "Features", true},
    {162, false, true, true, false, "", true},
    {182, true, false, false, true, "Data fields to import", false},
    {187, true, true, false, false, "", false},
};

// The import codes of the Utilities menu and their file types.
constexpr int kImportCodes[][2] = {{2, 6}, {3, 7}, {4, 73}, {5, 27}, {6, 8}, {8, 125}, {9, 146}, {10, 182}, {11, 187}, {12, 24}};

constexpr double kUsFoot = 0.3048006096012192, kFoot = 0.3048;
constexpr double kUnitTolerance = 1e-9;
constexpr int kOsm = 182;

bool near(double a, double b) { return std::abs(a - b) <= kUnitTolerance; }

bool boxIsLL(double x1, double y1, double x2, double y2) { return x1 >= -180 && x2 <= 180 && y1 >= -90 && y2 <= 90; }

// Outer rings clockwise (positive area with y up), holes anticlockwise; rings of no area stay.
void orientRings(Tgob& gob) {
    for (std::size_t r = 0; r < gob.xy.size(); ++r) {
        const double a = lineman->area(gob.xy[r]);
        // Reversing the points flips the sign of the area and leaves the shape alone; ring 0
        // counts as the outer one, later rings as holes.
        if ((r == 0 && a < 0) || (r > 0 && a > 0)) std::reverse(gob.xy[r].begin(), gob.xy[r].end());
    }
}

void scale(Tgob& gob, double factor) {
    for (auto& part : gob.xy)
        for (auto& p : part) {
            p.x *= factor;
            p.y *= factor;
        }
    gob.x1 *= factor, gob.y1 *= factor, gob.x2 *= factor, gob.y2 *= factor;
    // A text height is a length in the drawing's units and has to follow the coordinates: 10 at a
    // factor of 0.3048 becomes 3.048.
    if (gob.obType() == 20) gob.setTextheight(gob.textheight() * factor);
}

}  // namespace

const TimportOffer* importOffer(int fType) {
    for (const TimportOffer& row : kImportTypes)
        if (row.fType == fType) return &row;
    return nullptr;
}

int importTypeOfCode(int code) {
    for (const auto& [c, type] : kImportCodes)
        if (c == code) return type;
    return 0;
}

bool importCodeOpens(int code) {
    const int type = importTypeOfCode(code);
    return importOffer(type) != nullptr;
}

const char* const kCoordinateFormats[6] = {"n.nnnnnn", "dmm.mmmm", "dmmss.ss", "d:mm:ss.ss", "d-mm-ss.ss", "d mm ss.ss"};

bool probablyLL(const TgobArray& g) { return boxIsLL(g.x1, g.y1, g.x2, g.y2); }

TvecImport::TvecImport(int fType) : fType(fType), offer(importOffer(fType)) {}

bool TvecImport::setUpCsv(TgobArrays& opened, const std::string& file, char delimiter) {
    if (file.empty()) return false;  // opened on the live layer before files were chosen
    // The reader goes first, because it was made on a layer that opened.clear() is about to
    // remove.
    csv.reset();
    opened.clear();
    csvLayer = opened.getitem(opened.add());
    csv = std::make_unique<TreadCsv>(*csvLayer);
    if (delimiter) csv->delimiter = delimiter;
    if (!csv->setFilename(file)) return false;
    return rereadCsv();
}

bool TvecImport::rereadCsv() {
    // Both are tested because the dialog drops csv before new files are opened, while csvLayer
    // keeps its old value until setUpCsv.
    if (!csv || !csvLayer) return false;
    csvLayer->clear();
    const bool read = csv->doImport();
    csvLayer->updateBounds();
    return read;
}

// The pointer leads into the reader, so a name written through it serves the next doImport; it is
// stale once csv is reset.
std::string* TvecImport::csvSlot(TcsvField field) const {
    if (!csv) return nullptr;
    switch (field) {
        case TcsvField::x: return &csv->xfield;
        case TcsvField::ew: return &csv->EWfield;
        case TcsvField::y: return &csv->yField;
        case TcsvField::ns: return &csv->NSfield;
        case TcsvField::z: return &csv->zField;
        case TcsvField::caption: return &csv->captionField;
        case TcsvField::style: return &csv->styleNumField;
    }
    return nullptr;
}

std::vector<std::string> TvecImport::csvChoices(TcsvField field) const {
    std::vector<std::string> items;
    if (!csv) return items;
    if (field != TcsvField::x && field != TcsvField::y) items.push_back(os->wd("general", "none"));
    for (int i = 0; i < csv->fields.count(); ++i) items.push_back(csv->fields[i]);
    return items;
}

int TvecImport::csvChosen(TcsvField field) const {
    const std::string* slot = csvSlot(field);
    if (!slot) return 0;
    const int at = csv->fields.indexOf(*slot);
    // Columns other than x and y have "none" at position 0, which shifts the names by one: field 2
    // is item 2 for x but item 3 for caption.
    const int offset = field == TcsvField::x || field == TcsvField::y ? 0 : 1;
    return at < 0 ? 0 : at + offset;
}

void TvecImport::chooseCsv(TcsvField field, int index) {
    std::string* slot = csvSlot(field);
    if (!slot) return;
    const int offset = field == TcsvField::x || field == TcsvField::y ? 0 : 1;
    // The reverse of csvChosen: for style, item 3 gives field 2, and item 0 gives -1 and so an
    // empty name.
    const int at = index - offset;
    *slot = at >= 0 && at < csv->fields.count() ? csv->fields[at] : std::string();
}

// Defaulted here, where TlatLong is a complete type; the header only declares it, and unique_ptr
// needs the definition to delete it.
TvecImport::~TvecImport() = default;

double TvecImport::unitFactor(int code) {
    switch (code) {
        case kMillimetres: return 0.001;
        case kFeet: return kFoot;
        case kUsSurveyFeet: return kUsFoot;
        case kKilometres: return 1000;
        default: return 1.0;
    }
}

void TvecImport::setUnits(double reported, const TgobArrays& opened) {
    const double factor = reported < 0.001 ? 1.0 : reported;
    bool ll = opened.getcount() > 0;
    for (int i = 0; i < opened.getcount(); ++i) ll = ll && probablyLL(*opened.getitem(i));
    units.clear();
    if (ll) units.push_back(kDegrees);
    for (const int code : {kKilometres, kMetres, kMillimetres, kFeet, kUsSurveyFeet}) units.push_back(code);
    // The default stands unless the factor matches a known unit: layers within the degree range
    // but reported at 0.3048 get feet, with degrees still in the list.
    int chosen = ll ? kDegrees : kMetres;
    if (near(factor, kUsFoot)) chosen = kUsSurveyFeet;
    else if (near(factor, kFoot)) chosen = kFeet;
    else if (near(factor, 0.001)) chosen = kMillimetres;
    else if (near(factor, 1000)) chosen = kKilometres;
    chooseUnit(chosen);
}

void TvecImport::chooseUnit(int code) {
    unit = code;
    multiply = unitFactor(code);
}

void TvecImport::setFeatures(const TStringList& found) {
    std::vector<std::string> names;
    for (int i = 0; i < found.count(); ++i) names.push_back(found[i]);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lowerAscii(a) < lowerAscii(b); });
    features.clear();
    for (const std::string& name : names) features.add(name);
    // One flag per name at the same index, so checked and features must be changed together.
    checked.assign(names.size(), true);
}

void TvecImport::check(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(checked.size())) checked[static_cast<std::size_t>(index)] = on;
}

void TvecImport::checkAll(bool on) { std::fill(checked.begin(), checked.end(), on); }

bool TvecImport::keeps(const Tgob& gob) const {
    // For OSM the listed names are columns, so every object stays and dropUncheckedColumns does
    // the filtering. Objects without values pass as well.
    if (fType == kOsm || features.empty() || gob.dataList.empty()) return true;
    const int at = features.indexOf(gob.dataList[0]);
    return at < 0 || checked[static_cast<std::size_t>(at)];
}

void TvecImport::dropUncheckedColumns(TgobArray& g) const {
    if (fType != kOsm || features.empty() || !g.columns()) return;
    // Counted down because a deletion moves the later columns forward: once column 3 goes, the old
    // column 4 stands there and has already been looked at.
    for (int c = g.columns()->count() - 1; c >= 0; --c) {
        const int at = features.indexOf(g.columns()->getName(c));
        if (at >= 0 && !checked[static_cast<std::size_t>(at)]) g.DeleteColumn(c);
    }
}

void TvecImport::project(TgobArray& g) const {
    if (!projection || !offer || !offer->projection) return;
    g.updateBounds();
    if (!probablyLL(g)) return;
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        for (auto& part : gob.xy)
            for (auto& p : part) {
                double x = 0, y = 0;
                // A point that getXY fails on keeps its coordinates.
                if (projection->getXY(p.x, p.y, x, y)) p.x = x, p.y = y;
            }
        gob.updateBounds();
    }
}

// Changes the layer in place, so a second call would apply the factor again: 100 feet become
// 30.48, then 9.29.
void TvecImport::preSave(TgobArray& g) const {
    dropUncheckedColumns(g);
    for (int i = 0; i < g.getcount(); ++i)
        if (g.getItem(i)->obType() == 6) orientRings(*g.getItem(i));
    // Scaling comes before the projection, whose range test sees the result: 0..50 by 0..40 in
    // kilometres becomes 0..50000 by 0..40000 and is left unprojected. Degrees have the factor 1.0
    // and reach it unscaled.
    if (multiply > 0 && multiply != 1.0) {
        for (int i = 0; i < g.getcount(); ++i) scale(*g.getItem(i), multiply);
        g.x1 *= multiply, g.y1 *= multiply, g.x2 *= multiply, g.y2 *= multiply;
    }
    project(g);
    g.updateBounds();
}

bool TvecImport::saveToDirectory(TgobArrays& opened, const TStringList& sources, const std::string& folder,
                                 const std::function<void(int percent)>& progress) const {
    bool all = true;
    const int n = std::min(opened.getcount(), sources.count());
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    for (int i = 0; i < n; ++i) {
        TgobArray& layer = *opened.getitem(i);
        layer.updateBounds();
        const std::string target = dir + Tos::ExtractFilePrefix(sources[i]) + ".dra";
        if (offer && offer->projection && probablyLL(layer)) {
            TgobArray copy;
            copy.append(layer, true, false);
            copy.updateBounds();
            preSave(copy);
            // The export stands before "&& all", so a failure does not stop the later files from
            // being written.
            all = vecActor().ExportFile(copy, target) && all;
        } else {
            all = vecActor().ExportFile(layer, target) && all;
        }
        // A whole percentage of the layers done: 33, 66 and 100 for three of them.
        if (progress) progress((i + 1) * 100 / n);
    }
    return all;
}
