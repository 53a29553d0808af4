#pragma once
// The displayed units page's state (TunitsState): nine rows of a units record, each a unit or
// a decimal count, the items offered a row and what a choice writes.
//
// Rules:
// - A unit code the row does not offer becomes the row's first item's code.
// - After every choice on the current project's units, the units and decimals are copied
//   into the global units at once; the units kept for new projects are not copied (they are
//   saved at shut-down).
#include <string>
#include <vector>

class TunitsRec;
class Tunits;

struct TunitsRow {
    const char* caption;  // group "units"
    bool decimals;        // a decimal count; else a unit
    std::vector<int> items;  // unit codes, or the counts 0 to n
    int TunitsRec::*field;
};

const std::vector<TunitsRow>& unitsRows();

class TunitsState {
public:
    explicit TunitsState(Tunits& global) : global_(global) {}

    // Binds the record; isProjectMap: it is the current project map's units.
    void setUnits(TunitsRec* rec, bool isProjectMap);
    TunitsRec* units() const { return rec_; }
    // The item index each row shows.
    int itemIndex(int row) const;
    void choose(int row, int itemIndex);
    // The item's text: the unit's long name, or the count.
    std::string itemText(int row, int itemIndex) const;

private:
    Tunits& global_;
    TunitsRec* rec_ = nullptr;
    bool project_ = false;
};
