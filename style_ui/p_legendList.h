#pragma once
// The "Legends" tab's list of a set's legend definitions, without widgets (TlegendListState):
// the rows (style records of type 16 in set order), the chosen legend read into the one
// legend object the editor and the preview share, "New legend", "Delete legend" and
// "Copy legend", and the height of a list entry.
//
// Rules:
// - Rows are keyed by style number: a refill keeps the chosen legend while its number is in
//   the set.
// - A new legend is named "New"; a copy stands before the copied legend in the set, with the
//   same name, and is chosen. Deleting asks nothing and leaves nothing chosen.
// - onOpenEdit fires when a new legend is to be shown in the "Edit" tab.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "style/i_legend.h"

class Tstylerec;
class Tstylesetrec;

struct TlegendListCommands {
    bool del = false, copy = false;
    bool tabs = false;       // the "Edit" and "Preview" tabs, greyed while false
    std::string tabCaption;  // the chosen legend's name
};

// A list entry of a legend measured in millimetres: its thumbnail drawn at ppmm pixels a
// millimetre (half the screen's, or fitted into 100 pixels), the entry's height and the
// thumbnail's width with its margin; gp scales design pixels (Tos::gp).
struct TlegendEntrySize {
    double ppmm = 0;
    int height = 0;
    int width = 0;
};
TlegendEntrySize legendEntrySize(double widthMm, double heightMm, double screenPpmm,
                                 const std::function<int(int)>& gp);

class TlegendListState : public TObject {
public:
    struct Trow {
        std::string number;
        Tstylerec* rec;
    };

    void setSsr(Tstylesetrec* value);
    Tstylesetrec* ssr() const { return fssr; }
    void refresh();
    const std::vector<Trow>& rows() const { return frows; }
    int chosen() const { return fchosen; }
    Tstylerec* record() const { return fchosen >= 0 ? frows[static_cast<std::size_t>(fchosen)].rec : nullptr; }
    // Reads the row's legend into legend (-1 chooses none).
    void choose(int row);
    TlegendListCommands commands() const;

    void newLegend();
    void deleteLegend();
    void copyLegend();

    Tlegend legend;  // the chosen legend
    TNotifyEvent onChanged;
    std::function<void()> onOpenEdit;

private:
    int setIndexOf(const Tstylerec* rec) const;
    int rowOf(const std::string& number) const;
    void changed();

    Tstylesetrec* fssr = nullptr;
    std::vector<Trow> frows;
    int fchosen = -1;
};
