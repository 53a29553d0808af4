#pragma once
// What the style-picking controls (p_styleCtrl) list, choose and change, without widgets:
// renumbering one style (TstyleNumber), the entries and layout of the style chooser
// (TstyleChoice), moving and deleting in a style list (TstyleListModel), the entries of a
// style combo box and the current entry of a style menu.
//
// Rules:
// - Entries are (key, record) lines: the key the style number text of the set's list, the
//   object the set's Tstylerec (or the chooser's own stand-in for the unclassified style).
// - Filters are those of Tstylesetrec::select: "*" then text contains it, other text begins
//   it, "*" alone or nothing passes everything; names compare lower-cased.
// - A style number is a whole number of 0 or more, taken modulo 10000 into the band of its
//   kind: 20000 points, 10000 lines, 30000 text, 0 any other kind.
// - Sizes are in pixels already scaled by the caller's scale function (os.gp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Tstylerec;
class Tstylesetrec;

// The first number of a kind's band: 20000 for points (1), 10000 lines (2), 30000 text (20), else 0.
int styleBandOf(int obType);

// The number of one style being changed.
class TstyleNumber {
public:
    // Takes the record's number, kind and set; false (nothing taken) without a set.
    bool start(Tstylerec& sr);
    // The edit's text: valid when it is a whole number of 0 or more whose number in the band
    // is the old one or not used in the set; a valid number becomes newNumber.
    bool check(const std::string& text);
    bool valid() const { return fvalid; }
    // Renumbers the record (its list entry keeps its place and object) when the new number
    // differs from the old; true then.
    bool apply();

    Tstylesetrec* ssr = nullptr;
    Tstylerec* rec = nullptr;
    int obType = 0;
    int oldNumber = 0, newNumber = 0;

private:
    bool fvalid = true;
};

// The entries of the style chooser for one set, kind and pair of filters, and its layout.
class TstyleChoice {
public:
    struct Layout {
        plat::Rect options, numberFilter, nameFilter, numbers, styles;
        bool filtersShown = true;
    };

    TstyleChoice();
    ~TstyleChoice();
    TstyleChoice(const TstyleChoice&) = delete;
    TstyleChoice& operator=(const TstyleChoice&) = delete;

    // Selects the styles of obType, hidden ones left out, by the filters; with withNone and
    // both filters empty, the kind's unclassified entry first unless the set has its number.
    void refill();
    // Both lists show only with entries.
    bool listsShown() const { return entries.count() > 0; }
    // The filters are moved out of sight: no entries and both filters empty.
    bool filtersOutOfSight() const { return !listsShown() && numberFilter.empty() && nameFilter.empty(); }
    // The row whose number text is n; -1 when none.
    int rowOfNumber(int n) const;
    // The first row whose record is named name; -1 when none.
    int rowOfName(const std::string& name) const;
    // The record of a row; none outside the rows.
    Tstylerec* recordOf(int row) const;
    // The "name" value of a row's record; empty outside the rows.
    std::string nameOf(int row) const;
    // The places of the options box, filters and lists in a client area of that size.
    Layout layout(int width, int height, const std::function<int(double)>& gp) const;
    // The height showing every entry of itemHeight with edge pixels around the list.
    int naturalHeight(int itemHeight, int edge, const std::function<int(double)>& gp) const;

    Tstylesetrec* ssr = nullptr;
    int obType = 0;
    bool withNone = false;
    bool withOptions = true;
    std::string numberFilter, nameFilter;
    TStringList entries;               // key and record per row
    std::vector<std::string> numbers;  // the number row of each entry

private:
    std::unique_ptr<Tstylerec> noneSr_;  // the unclassified entry's record
};

// A style list's entries over its set: filled by the set's selection, moved and deleted in
// both at once.
class TstyleListModel {
public:
    // The set's selection (kinds, sorting, hidden ones, filters) as entries; none without a set.
    void populate();
    // The row of the record with that key; 0 when none has it.
    int rowOfKey(const std::string& key) const;
    // Swap the row's record with its neighbour's in the set and the entries; false, nothing
    // changed, when the row has no neighbour that way.
    bool moveUp(int row);
    bool moveDown(int row);
    // Deletes the row's style from the set and the entries; false outside the rows.
    bool remove(int row);
    // Deletes the rows given, from the last to the first.
    void removeRows(std::vector<int> rows);

    Tstylesetrec* ssr = nullptr;
    std::vector<int> obTypes;
    bool sortByType = false, sortByName = false, sortByCategory = false, includeHidden = false;
    std::string uidStartsWith, nameStartsWith;
    TStringList entries;

private:
    bool swapRows(int a, int b);
};

// The entries of a style combo box: the set's colour ranges that suit obType with asrange
// (kind 1: "range type=point", 2: "range type=line", 6: no range type; none for other kinds,
// then the one entry "No suitable ranges found in this style set"), else its styles of
// obType; noneStr first when given, and "none" alone when nothing else is listed.
TStringList comboStyleEntries(Tstylesetrec& ssr, int obType, bool asrange, const std::string& noneStr);
// The text shown at the left of a combo entry with withNumbers: the number within its band.
std::string numberInBand(const std::string& key);
// The key of the set's current style of the kind ("none" may be one); empty for other kinds.
std::string currentStyleKey(const Tstylesetrec& ssr, int obType);
