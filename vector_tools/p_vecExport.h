#pragma once
// The vector export dialog's state (its page comes with the form): what each file type
// offers, the styles exported (by the style numbers the source holds, for shapefiles of one
// object kind), the attributes of a CSV target, the name the features or layers get, and
// the writing of one layer (excluded objects, the dispatcher's options, CSV columns, the
// projection of the source's coordinates) or of every source into a folder.
//
// Rules:
// - One row of kExportTypes (p_vecExport.cpp) per file type.
// - Objects whose style is listed unchecked are excluded (state -1) for the write and put
//   back to 0 after it; objects of styles not listed stay in.
// - An empty single name, or a name choice without items, gives "*QUORVALE".
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TgobArray;
class TgobArrays;
class Tgob;

struct TexportOffer {
    int fType;
    bool kinds;       // the shapefile's object kind and lowercase names
    bool attributes;  // the CSV columns
    bool names;       // the feature or layer name choice
    bool projection;  // the projection panel
};

const TexportOffer* exportOffer(int fType);
// The file type an export code of the Utilities menu names; 0 for none.
int exportTypeOfCode(int code);

// One entry of a check list: its text, its number and whether it is checked.
struct TcheckEntry {
    std::string text;
    int number = 0;
    bool checked = true;
};

class TvecExport {
public:
    explicit TvecExport(int fType);

    // --- after a source was opened: its style numbers (in their bands) and columns ---
    void sourceOpened(const TStringList& styleNumbers, const TStringList& columns);
    // The shapefile's kind (6 polygons, 2 lines, 1 points): the styles list of its band.
    void chooseKind(int shpType);
    bool kindEnabled(int shpType) const;

    // The preview's filter: false for an object whose style is listed unchecked.
    bool keeps(const Tgob& gob) const;
    // "*<name>", "use style", "use caption" or a column of the layer.
    std::string featureField(const TgobArray& firstLayer) const;
    // The CSV columns in list order.
    TStringList csvColumns() const;

    // Writes one layer as the type: nothing for a layer without objects. mapDefinition is
    // the project map's coordinate system, panelDefinition the projection panel's.
    bool save(TgobArray& layer, const std::string& filename, const std::string& mapDefinition,
              const std::string& panelDefinition) const;
    // Each source layer into folder/<source's name>.<the type's extension>.
    bool saveToDirectory(TgobArrays& layers, const TStringList& sources, const std::string& folder,
                         const std::string& mapDefinition, const std::string& panelDefinition,
                         const std::function<void(int percent)>& progress = nullptr) const;

    const int fType;
    const TexportOffer* offer;
    std::vector<TcheckEntry> attributes;
    std::vector<TcheckEntry> styles;
    std::vector<std::string> nameItems;
    int nameChoice = 0;
    std::string singleName;
    int shpType = 6;
    bool lower = true;

private:
    void buildStyles();
    std::vector<int> numbers_;  // the source's style numbers, sorted as text
    std::vector<std::string> columnNames_;
    bool kinds_[3] = {false, false, false};  // polygons, lines, points met
};
