/*
 * Holds the choices of a vector export and turns them into one write per layer. sourceOpened comes
 * first: it rebuilds the attribute, name and style lists from the source, and the user's checks in
 * those lists then steer keeps, featureField and csvColumns. save marks excluded objects through
 * their state, passes its options to the writer through the shared vecActor, and resets the states
 * afterwards. saveToDirectory repeats save for each pair of layer and source name.
 */
#include "vector_tools/p_vecExport.h"

#include <algorithm>

#include "exchange/i_csv.h"
#include "foundation/i_base_os.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecImport.h"

namespace {

// Columns follow TexportOffer: type, kinds, attributes, names, projection. Type 125, for example,
// offers names and a projection but neither object kinds nor CSV columns.
const TexportOffer kExportTypes[] = {
    {6, true, false, false, false},   {7, false, false, true, false},  {8, false, false, false, true},
    {27, false, true, false, false},  {125, false, false, true, true}, {146, false, false, true, true},
    {182, false, false, false, true}, {187, false, false, false, true},
};

// The export codes of the Utilities menu and their file types.
constexpr int kExportCodes[][2] = {{52, 6}, {53, 7}, {55, 27}, {56, 8}, {57, 187}, {58, 125}, {59, 146}, {60, 182}};

// The CSV items and the columns each gives.
struct TattItem {
    const char* term;
    int number;
    std::vector<const char*> columns;
};
// Numbers start at 1 because 0 marks a data column of the source in the attributes list. One item
// may give several columns, as the seed does with x and y.
const TattItem kAttItems[] = {
    {"object type", 1, {"type"}}, {"caption", 2, {"caption"}}, {"style number", 3, {"style number"}},
    {"seed XY", 4, {"seed x", "seed y"}}, {"area", 5, {"area"}}, {"hectares", 6, {"hectares"}},
    {"length", 7, {"length"}},
};

constexpr const char* kFixedName = "QUORVALE";

// The band of a kind: 0 polygons, 1 lines, 2 points.
int bandOf(int shpType) { return shpType == 2 ? 1 : shpType == 1 ? 2 : 0; }

}  // namespace

// The pointer refers to a static row and stays valid; a type without a row gives null, which the
// callers here test before use.
const TexportOffer* exportOffer(int fType) {
    for (const TexportOffer& row : kExportTypes)
        if (row.fType == fType) return &row;
    return nullptr;
}

int exportTypeOfCode(int code) {
    for (const auto& [c, type] : kExportCodes)
        if (c == code) return type;
    return 0;
}

TvecExport::TvecExport(int fType) : fType(fType), offer(exportOffer(fType)) {}

// Starts the choices afresh for a new source: checks, name choice and single name return to their
// defaults. All attributes begin checked except number 5, the area.
void TvecExport::sourceOpened(const TStringList& styleNumbers, const TStringList& columns) {
    attributes.clear();
    if (offer && offer->attributes) {
        for (const TattItem& item : kAttItems) attributes.push_back({os->wd("general", item.term), item.number, item.number != 5});
        for (int i = 0; i < columns.count(); ++i) attributes.push_back({columns[i], 0, true});
    }
    std::vector<std::string> texts;
    for (int i = 0; i < styleNumbers.count(); ++i) texts.push_back(styleNumbers[i]);
    // Sorted as text, so "10001" comes before "2".
    std::sort(texts.begin(), texts.end());
    numbers_.clear();
    for (const std::string& t : texts) numbers_.push_back(static_cast<int>(Tos::StrToDoubleUK(t)));
    std::fill(std::begin(kinds_), std::end(kinds_), false);
    // The ten-thousands of a style number give its band: 10023 is in band 1, lines. Band 3 has no
    // entry in kinds_, hence the limit.
    for (const int n : numbers_)
        if (n / 10000 <= 2) kinds_[n / 10000] = true;
    columnNames_.clear();
    for (int i = 0; i < columns.count(); ++i) columnNames_.push_back(columns[i]);
    nameItems.clear();
    const bool feature = fType == 125 || fType == 146 || fType == 182;
    nameItems.push_back(os->wd("actions", feature ? "Single feature name" : "Single layer name"));
    nameItems.push_back(os->wd("general", "Style number"));
    nameItems.push_back(os->wd("general", "Caption"));
    for (const std::string& c : columnNames_) nameItems.push_back(os->wd("general", "Data") + ":" + c);
    nameChoice = 0;
    singleName = kFixedName;
    if (offer && offer->kinds) {
        // Takes the first kind the source holds, trying polygons, then lines, then points. If none
        // is present, shpType keeps its earlier value.
        for (const int kind : {6, 2, 1})
            if (kindEnabled(kind)) {
                shpType = kind;
                break;
            }
    }
    buildStyles();
}

bool TvecExport::kindEnabled(int kind) const { return kinds_[bandOf(kind)]; }

// Rebuilding the list checks every style again, so earlier unchecking is lost when the kind
// changes.
void TvecExport::chooseKind(int kind) {
    shpType = kind;
    buildStyles();
}

void TvecExport::buildStyles() {
    styles.clear();
    for (const int n : numbers_) {
        // Only types that offer kinds narrow the list to one band; the others list styles of all
        // bands together.
        if (offer && offer->kinds && n / 10000 != bandOf(shpType)) continue;
        const int band = n / 10000;
        // Turns the band into an object type for its name, then the remainder gives the style
        // shown: 20015 becomes type 1, style 15. The entry keeps the full number, which is what
        // objects are compared with.
        const int type = band == 1 ? 2 : band == 2 ? 1 : band == 3 ? 20 : 6;
        styles.push_back({styleKeywords::ObjectName(type) + ": " + os->wd("general", "style") + " " + std::to_string(n % 10000), n,
                          true});
    }
    std::stable_sort(styles.begin(), styles.end(), [](const TcheckEntry& a, const TcheckEntry& b) { return a.text < b.text; });
}

bool TvecExport::keeps(const Tgob& gob) const {
    // An empty list filters nothing, so a source without listed styles is still shown.
    if (styles.empty()) return true;
    for (const TcheckEntry& e : styles)
        if (e.number == gob.styleNumber) return e.checked;
    return false;  // not listed: not drawn
}

std::string TvecExport::featureField(const TgobArray& firstLayer) const {
    switch (nameChoice) {
        case 0: return "*" + (singleName.empty() ? std::string(kFixedName) : singleName);
        case 1: return "use style";
        case 2: return "use caption";
        default: break;
    }
    if (nameChoice < 0 || nameChoice >= static_cast<int>(nameItems.size())) return std::string("*") + kFixedName;
    const std::string& item = nameItems[static_cast<std::size_t>(nameChoice)];
    // Items from index 3 on read "Data:column", so the text after the first colon is the column
    // name. A layer without that column falls back to its style numbers.
    const std::string column = item.substr(item.find(':') + 1);
    return firstLayer.columns() && firstLayer.columns()->indexOf(column) >= 0 ? column : "use style";
}

TStringList TvecExport::csvColumns() const {
    TStringList wanted;
    for (const TcheckEntry& e : attributes) {
        if (!e.checked) continue;
        // Number 0 is a source column, passed on under its own name; the rest expand through
        // kAttItems.
        if (e.number == 0) {
            wanted.add(e.text);
            continue;
        }
        for (const TattItem& item : kAttItems)
            if (item.number == e.number)
                for (const char* c : item.columns) wanted.add(c);
    }
    return wanted;
}

bool TvecExport::save(TgobArray& layer, const std::string& filename, const std::string& mapDefinition,
                      const std::string& panelDefinition) const {
    // Leaves before any object state or shared option is changed.
    if (layer.getcount() == 0) return false;
    for (int i = 0; i < layer.getcount(); ++i) {
        Tgob& gob = *layer.getItem(i);
        gob.state = 0;  // what a preview pass marked goes, as every object not excluded here
        for (const TcheckEntry& e : styles)
            if (e.number == gob.styleNumber && !e.checked) gob.state = -1;
    }
    // These options travel through the one shared actor, so they must be set before ExportFile
    // runs. featureField is cleared after the write; shpType and shpLower keep their values.
    TvecAct& act = vecActor();
    act.featureField = featureField(layer);
    act.shpType = shpType;
    act.shpLower = lower;
    bool written;
    if (fType == 27) {
        TwriteCsv csv;
        written = csv.write(layer, filename, csvColumns());
    } else {
        layer.updateBounds();
        // Coordinates that look like longitude and latitude take the map's definition even when
        // the type offers a projection; otherwise the panel's definition applies to both the layer
        // and the actor.
        if (!offer || !offer->projection || probablyLL(layer)) {
            if (!mapDefinition.empty()) layer.projectionDef = mapDefinition;
            written = act.ExportFile(layer, filename);
        } else {
            act.projectionDefinition = panelDefinition;
            layer.projectionDef = panelDefinition;
            written = act.ExportFile(layer, filename);
            act.projectionDefinition.clear();
        }
    }
    act.featureField.clear();
    for (int i = 0; i < layer.getcount(); ++i) layer.getItem(i)->state = 0;
    return written;
}

bool TvecExport::saveToDirectory(TgobArrays& layers, const TStringList& sources, const std::string& folder,
                                 const std::string& mapDefinition, const std::string& panelDefinition,
                                 const std::function<void(int percent)>& progress) const {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // Layers and names are paired by index, so the shorter list sets the limit.
    const int n = std::min(layers.getcount(), sources.count());
    bool all = true;
    for (int i = 0; i < n; ++i) {
        const std::string target = dir + Tos::ExtractFilePrefix(sources[i]) + "." + Tos::getEXT(fType);
        // save stands before the && so that a failed layer does not stop the later ones from being
        // written. A layer without objects also makes the result false.
        all = save(*layers.getitem(i), target, mapDefinition, panelDefinition) && all;
        // Counts finished layers: three of them report 33, 66 and 100.
        if (progress) progress((i + 1) * 100 / n);
    }
    return all;
}
