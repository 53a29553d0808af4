#pragma once
// The state of the two extract dialogs over their frame. TsimpleCriteria keeps objects by
// kind, by the style numbers the preview found, by a minimum line length and polygon area,
// optionally inverted. TsqlCriteria keeps the objects an SQL condition selects from the
// first layer's search table.
//
// Rules:
// - One row of kExtractKinds per kind (polygons, lines, points, texts) with its type and band.
// - The style lists hold numbers reduced into their kind's band (place in the band plus the
//   band's start), and an object is looked up by its own number reduced the same way, so
//   numbers from outside the band (ranges, symbols) meet their list item.
// - Limits are strict: a line of exactly the length limit is dropped; a polygon is measured
//   by the absolute value of its area; a limit that is not a number is 0 (none).
// - Objects of other kinds (arrows, notes) are retained; only the inverse acts on them.
// - An SQL condition runs only through TsqlGobSearch (which reads nothing but its table);
//   a condition that is not valid never runs. Saving after a search that found nothing
//   stores nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tgob;
class TgobArray;
class TsqlGobSearch;
class TvecFrame;

struct TextractKind {
    int obType;
    int band;           // start of the kind's style numbers
    const char* box;    // the check box's term (group "general")
    const char* found;  // the list caption's term (group "actions")
};
extern const TextractKind kExtractKinds[4];
// The kind's row index of an object type; -1 for other types.
int extractKindOf(int obType);

// One kind's controls: its check box and its list of style numbers.
struct TkindChoice {
    bool ticked = true;
    bool enabled = false;      // the draw counted objects of the kind
    bool listEnabled = false;  // enabled and ticked
    std::vector<int> styles;   // ascending, each once
    std::vector<bool> selected;
};

class TsimpleCriteria {
public:
    // The style number reduced into the band of the kind (row index).
    static int reduced(int kind, int styleNumber);

    // After a preview draw: boxes by the counts, lists by their boxes; on the first draw
    // after a load (loading) the lists filled from the styles (reduced, every item selected)
    // and the inverse box enabled when layers are loaded.
    void afterDraw(const std::array<int, 4>& counts, const std::array<const TiList*, 4>& styles, bool loading,
                   bool layersLoaded);
    // A box ticked or unticked: each list follows its box while refreshing is possible.
    void boxesChanged(bool refreshEnabled);
    void setAreaText(const std::string& text);
    void setLengthText(const std::string& text);
    bool areaEditEnabled() const { return kinds[0].listEnabled; }
    bool lengthEditEnabled() const { return kinds[1].listEnabled; }
    // The per-object verdict; the lists count only when not loading.
    bool retains(Tgob& gob, bool loading) const;

    std::array<TkindChoice, 4> kinds;
    bool inverse = false, inverseEnabled = false;
    double areaLimit = 0;    // square metres, 0: none
    double lengthLimit = 0;  // metres, 0: none
};

class TsqlCriteria {
public:
    TsqlCriteria();
    ~TsqlCriteria();
    TsqlCriteria(const TsqlCriteria&) = delete;
    TsqlCriteria& operator=(const TsqlCriteria&) = delete;

    // The names a condition may use: the fixed ones ("selected" only for the live layer),
    // then the layer's columns; none without a layer.
    static TStringList attributeNames(const TgobArray* layer, bool live);
    // The first layer loaded (none: no table is built); the found set is emptied. With the
    // live layer it was copied from, "selected" tells the live layer's selection.
    void setLayer(TgobArray* layer, const TgobArray* live = nullptr);
    bool valid(const std::string& condition);
    // Runs a valid condition; an invalid one finds nothing. The count found.
    int apply(const std::string& condition);
    int foundCount() const;
    // A search ran since the layer was given.
    bool hasSearched() const { return searched; }
    bool found(int index) const;
    // "1 object found", else the count and "objects found" (group "utilities").
    std::string foundText() const;
    // Marks the found objects selected (state 3); false, nothing marked, when none was found.
    bool markFound();
    // Every object back to state 0.
    void clearMarks();
    // The found objects of the layer stored at the frame's target (only they reach it);
    // nothing stored, false, when the last search found nothing.
    bool storeFound(TvecFrame& frame, const std::string& target);

private:
    std::unique_ptr<TsqlGobSearch> gsql;
    TgobArray* layer = nullptr;
    bool searched = false;
};
