#pragma once
// The vector import dialog's state over its frame (the form comes with the dialog's page):
// what each file type offers, the units of the source's coordinates with the factor that
// scales them, the features the user keeps, and the step before a result is saved (the OSM
// columns dropped, rings turned clockwise outside and anticlockwise inside, the units applied,
// latitudes and longitudes projected); and the saving of several sources as one drawing each
// into a folder.
//
// Rules:
// - One row of kImportTypes (p_vecImport.cpp) per file type.
// - A reported factor below 0.001 counts as 1.0. US survey feet and feet are told apart at
//   1e-9: the two differ by less than the general tolerance of 1e-6.
// - "degrees" is offered only while every layer's box lies within -180..180 x -90..90; the
//   projection step converts only such layers.
// - The pre-save step runs on shapefiles, MIF and TAB too, so that a file in feet is saved
//   in metres.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/i_csv.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TgobArrays;
class TlatLong;
class TProjParams;
class TreadCsv;
class Tgob;

// What the dialog offers for a file type.
struct TimportOffer {
    int fType;
    bool manyFiles;     // several sources at once
    bool units;         // "Original units"
    bool csvColumns;    // the coordinate, caption and style columns
    bool projection;    // the projection panel
    const char* list;   // the caption of the features' list; empty: none
    bool refresh;       // the frame's refresh button shown
};

// The row of the file type; none for a type the dialog does not import.
const TimportOffer* importOffer(int fType);
// The file type an import code of the Utilities menu names; 0 for none.
int importTypeOfCode(int code);
// Whether the dialog's page imports the code's type.
bool importCodeOpens(int code);

// The columns of a CSV source the user chooses, in the order of the dialog's combos.
enum class TcsvField { x, ew, y, ns, z, caption, style };
// The formats of coordinates, their positions the CSV reader's numFormat.
extern const char* const kCoordinateFormats[6];

// The units offered: degrees (only within latitude and longitude), kilometres, metres,
// millimetres, feet, US survey feet, by their unit codes.
constexpr int kDegrees = 200, kKilometres = 1, kMetres = 2, kMillimetres = 4, kFeet = 53, kUsSurveyFeet = 62;

// True when the layer's box lies within -180..180 x -90..90.
bool probablyLL(const TgobArray& g);

class TvecImport {
public:
    explicit TvecImport(int fType);
    ~TvecImport();
    TvecImport(const TvecImport&) = delete;
    TvecImport& operator=(const TvecImport&) = delete;

    // --- units ---
    // The units offered and the one chosen for the reported factor over the opened layers;
    // multiply becomes the chosen unit's factor.
    void setUnits(double reported, const TgobArrays& opened);
    void chooseUnit(int code);
    static double unitFactor(int code);

    // --- features ---
    // The names found, sorted ignoring case, every one checked.
    void setFeatures(const TStringList& found);
    void check(int index, bool on);
    void checkAll(bool on);
    // The filter: false for an object whose first value names an unchecked feature.
    bool keeps(const Tgob& gob) const;

    // --- CSV sources ---
    // The opened layers replaced by one that a CSV reader of the file reads with the
    // delimiter (its field names and guessed columns then stand in csv); false, nothing
    // read, without a file or when the reader cannot read it.
    bool setUpCsv(TgobArrays& opened, const std::string& file, char delimiter);
    // The source read again into the layer with the current choices.
    bool rereadCsv();
    // The combo's items: the field names, after "none" for all but x and y; the chosen one.
    std::vector<std::string> csvChoices(TcsvField field) const;
    int csvChosen(TcsvField field) const;
    void chooseCsv(TcsvField field, int index);
    // The East/West and North/South choices apply only to "n.nnnnnn".
    bool hemispheresApply() const { return csv && csv->numFormat == 0; }

    // --- saving ---
    // The step before a result is saved, on the layer.
    void preSave(TgobArray& g) const;
    // Each opened layer into folder/<source's name>.dra, in order; layers within latitude
    // and longitude through the pre-save step on a copy when the type projects, the others
    // as they are. False when a write failed.
    bool saveToDirectory(TgobArrays& opened, const TStringList& sources, const std::string& folder,
                         const std::function<void(int percent)>& progress = nullptr) const;

    const int fType;
    const TimportOffer* offer;
    std::vector<int> units;
    int unit = kMetres;
    double multiply = 1.0;
    TStringList features;
    std::vector<bool> checked;
    // The projection latitudes and longitudes go into (the types with a projection panel);
    // set from the map's system by the program.
    std::unique_ptr<TlatLong> projection;
    std::unique_ptr<TreadCsv> csv;  // from the opening of a CSV source
    TgobArray* csvLayer = nullptr;  // the layer it reads into, one of the opened layers

private:
    std::string* csvSlot(TcsvField field) const;
    void dropUncheckedColumns(TgobArray& g) const;
    void project(TgobArray& g) const;
};
