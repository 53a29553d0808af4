#pragma once
// The rules of the "Modify style" tab that need no widget: the editor of one property
// modifier (TmodEditState: the state of the modifier dialog, loaded from a modifier by
// setMod and written into one by getMod), the slot of each page's buttons, the hide-edge box
// and the summary a page shows beside each button.
//
// Rules:
// - The slot of a button is its page's base (polygons 0, lines 2, points 4) plus 1 for the
//   size button; slot 6 is "Hide polygon boundaries".
// - A new editor shows fixed "0.2", maximum "0.5" and minimum "0.2" on the lines page and
//   "3.0", "5.0", "2.0" on the others; colours white to "black:50"; data 0 to 100. Sizes are
//   typed in the paper unit and held in millimetres.
// - The data sources: "default caption" (id 1), the drawing's columns (id 2, only for the
//   live layer or a layer of one file), the external table's fields (id 3).
// - "Use pre-defined colour range" is enabled only while the style set holds a colour range.
// - Data values are read in the locale's number format; a text that is no number gives 0.
// - setFromData takes the chosen source's smallest and largest values that are numbers (0
//   and 0 when none is); a source that is gone leaves the values as they are.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "manager/p_styleRules.h"

class TmodRec;
class Tstylerec;
class Tstylesetrec;

enum class TmodBox { def, fixed, range, data };

// The slot of a page's button: objType 6, 2 or 1, and the size button or the colour one.
int modSlot(int objType, bool sizeButton);

class TmodEditState {
public:
    // Binds the layer (or live layer) and makes the controls of the editor for the type.
    void setType(Tlayer* layer, Tlivelayer* live, int objType, bool asSize);
    // The modifier in the slot of the bound style link; none for an empty slot.
    TmodRec* slotMod() const;
    TstyleLink* link() const;

    void click(TmodBox box);
    // A choice in the simple range's source list: its values are taken (setFromData).
    void pickSource(int index);
    void setMod(const TmodRec* mod);
    // Writes the controls into mod, or into a new modifier in the slot when none is given;
    // returns the modifier written.
    TmodRec* getMod(TmodRec* mod);
    void setFromData();

    bool enabledFixed() const { return ticked == TmodBox::fixed; }
    bool enabledRange() const { return ticked == TmodBox::range; }
    bool enabledData() const { return ticked == TmodBox::data; }

    int ftype = 6, index_ = 0;
    bool asSize = false;
    TmodBox ticked = TmodBox::def;
    bool rangeBoxEnabled = false;
    std::string fixedText, maxSizeText, minSizeText;          // the size editor
    std::string fixedColour = "black", minColour = "white", maxColour = "black:50";  // the colour one
    std::string maxText = "100", minText = "0";
    std::vector<TidItem> sources;
    int rangeSource = 0, dataSource = 0;  // the range's and the simple range's source items
    std::vector<std::string> ranges;      // the style set's colour ranges by name
    std::vector<const Tstylerec*> rangeRecords;  // and their records, in the same order
    Tstylesetrec* rangeSet = nullptr;            // the set they are of
    int rangeIndex = 0;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;

private:
    int sourceIndexOf(const TmodRec& mod) const;
};

// The text colour of a data-source item: black for the caption, green for a drawing column,
// blue for an external field; grey in a disabled list.
TColor sourceItemColour(int id, bool enabled);

// The two summary lines of a modifier beside its button ("not modified" for none).
std::vector<std::string> modSummary(const TmodRec* mod);
// Ticks or unticks "Hide polygon boundaries" in the style link.
void setHideEdge(TstyleLink& link, bool hide);
bool hidesEdge(const TstyleLink& link);
