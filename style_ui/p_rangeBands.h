#pragma once
// What the range band editor edits, without widgets (TrangeBands): one thematic range
// (TcolourRange) and its style record, the selected band, the labels of the bands, the step
// of values (snap), values typed into the top and minimum edits and what Return does with
// them, and fitting the bands to a new data extent (imposeRange).
//
// Rules:
// - The range and the record belong to others. Every change writes the range's whole
//   definition into the record (its lines := TcolourRange::getdef), but a name change writes
//   only the record's "name" line; onChanged fires after each write.
// - Typed values must be finite numbers; with a range unit they are converted to metres.
//   A band edge never moves past a neighbour, and values keep ascending under the top.
// - Rescaling leaves a side whose span is 0 as it is, and never writes a value that is not
//   finite.
// - Band i is labelled "A" + i, from band 26 on with the number i div 26 after the letter
//   ("A1" band 26, "B1" band 27, "A2" band 52).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TcolourRange;
class Tstylerec;
class Tstylesetrec;

// Texts the edits show after a Return or a step of the bar; unset leaves an edit as it is.
struct TbandEdits {
    std::optional<std::string> top, min;
};

// What typing into the top edit did.
enum class TtopTyped { ignored, pink, applied };

// Which controls the range kind shows and enables.
struct TbandControls {
    bool values = false;     // the top and minimum edits and "Current band"
    bool bandType = false;   // "Band type" (colour ranges of numbers)
    bool caption = false;    // the caption edit (not for string ranges)
    bool colours = false;    // the two colour buttons (colour and point ranges of numbers)
    bool sizes = false;      // "Minimum size" and "Maximum size" (point ranges of numbers)
    int styleType = 0;       // the style chooser's object type: 1 point, 2 line, 6 fill; 0 none
    bool maxColour = false;  // "Maximum colour" enabled
    bool del = false, clear = false;  // more than one band
    std::string addCaption, delCaption;
    std::string minColourCaption;  // "Colour" for string ranges, else "Minimum colour"
};

class TrangeBands : public TObject {
public:
    // Shows a range (none unbinds): band A selected, snap set from its span.
    void setRange(TcolourRange* range, Tstylerec* sr);
    TcolourRange* range() const { return cr; }
    Tstylerec* record() const { return fsr; }
    Tstylesetrec* ssr = nullptr;  // the set whose styles bands name; not owned

    static std::string bandLabel(int index);
    // "Band" and the label: the items of "Current band".
    std::vector<std::string> bandItems() const;
    int selected() const { return fselected; }
    // An invalid index selects nothing.
    void select(int index);
    TbandControls controls() const;

    // --- values as the edits show them ---
    // With a range unit an altitude of 2 decimals, else at most 4 decimals.
    std::string shownValue(double value) const;
    // At most 4 decimals: the texts of Return handling and of the bar.
    static std::string plainValue(double value);
    std::string topText() const;
    std::string minText() const;

    // The step of values for the span from min to max (1, 0.1, 0.01, 0.001 or 0.0001) into
    // the range's snap; the number of decimals.
    int calculateSnap(double max, double min);
    // The value on the nearest multiple of snap (as it is when snap is 0).
    double snapped(double value) const;

    // --- changes ---
    void setName(const std::string& text);
    // Splits the selected band at the middle of its span (the new band takes the lower half
    // and the selection), unless that middle is no number; without a selection appends a
    // band and selects it.
    void divide();
    void deleteSelected();
    // Deletes from the top until one band is left.
    void clearAll();
    void setAsStrings(bool value);
    void setCaption(const std::string& text);
    void setMode(int mode);
    void setMinColour(int colour, int tint);
    void setMaxColour(int colour, int tint);
    void setStyle(const std::string& number);
    // The size typed in the paper unit becomes millimetres; not above 0 is ignored.
    bool setMinSize(const std::string& text);
    bool setMaxSize(const std::string& text);

    // --- typed values ---
    TtopTyped typeTop(const std::string& text);
    // Applied only between the neighbours' minimums (and below the top).
    bool typeMin(const std::string& text);
    // Return on, or leaving, the top edit: restores, beeps below band A + snap, or squeezes
    // the bands under a lower top.
    TbandEdits returnTop(const std::string& text);
    // Return on, or leaving, the minimum edit: pulls the bands below or pushes those above.
    TbandEdits returnMin(const std::string& text);
    // Fits the bands to [min, max]; false (and reported) for equal limits, false for limits
    // that are not finite.
    bool imposeRange(double min, double max);

    // The definition into the record, then onChanged.
    void writeBack();

    TNotifyEvent onChanged;
    std::function<void(const std::string& name)> onNameChanged;

private:
    // A finite typed number, in metres when the range has a unit.
    std::optional<double> typed(const std::string& text) const;
    double bandMin(int index) const;
    void setBandMin(int index, double value);
    // The index of the last band with mode 2 at exactly 0 above a band of mode 1; -1 if none.
    int seaLevel() const;

    TcolourRange* cr = nullptr;
    Tstylerec* fsr = nullptr;
    int fselected = -1;
};
