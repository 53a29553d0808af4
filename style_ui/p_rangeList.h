#pragma once
// The "Ranges" tab's list of a set's thematic ranges, without widgets (TrangeListState): the
// rows (style records of type 14 in set order), the chosen range loaded into the one range
// object the band editor and the legend page share, and "New range", "Delete range" and
// "Copy range".
//
// Rules:
// - Rows are keyed by style number: a refill keeps the chosen range while its number is in
//   the set.
// - A new range is named "New", has one band and the next free number from 50001; a copy
//   follows the copied range in the set and the list, under the same name.
// - onOpenEdit fires when a new or copied range is to be shown in the "Edit" tab.
// - A refill that fails is reported as "refreshlist"; the rows listed so far stay.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "style/i_colour_range.h"
#include "style_ui/p_rangeBands.h"

class Tstylerec;
class Tstylesetrec;

struct TrangeListCommands {
    bool del = false, copy = false;
    bool editTab = false, legendTab = false;  // greyed while false
    std::string editCaption;                  // the chosen range's name, else "Edit"
};

class TrangeListState : public TObject {
public:
    struct Trow {
        std::string number;
        Tstylerec* rec;
    };

    // Binds the set (none unbinds) and refills.
    void setSsr(Tstylesetrec* value);
    Tstylesetrec* ssr() const { return fssr; }
    void refresh();
    const std::vector<Trow>& rows() const { return frows; }
    int chosen() const { return fchosen; }
    // Loads the range of the row (-1 chooses none and resets the range).
    void choose(int row);
    TrangeListCommands commands() const;

    void newRange();
    void deleteRange();
    void copyRange();

    TcolourRange range;   // the range being edited
    TrangeBands editor;   // the band editor's state over it
    TNotifyEvent onChanged;
    std::function<void()> onOpenEdit;

private:
    int setIndexOf(const Tstylerec* rec) const;
    void changed();

    Tstylesetrec* fssr = nullptr;
    std::vector<Trow> frows;
    int fchosen = -1;
};
