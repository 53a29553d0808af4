/*
 * Shows the fields of a bound units record as item indexes and writes choices back. unitsRows is
 * the shared table: a row holds its codes and a member pointer, so the same code serves unit and
 * decimal fields alike. setUnits must bind a record first; without one itemIndex gives -1 and
 * choose does nothing.
 */
#include "settings_ui/p_unitsState.h"

#include <algorithm>

#include "foundation/i_base_units.h"

const std::vector<TunitsRow>& unitsRows() {
    static const std::vector<TunitsRow> rows = {
        {"Linear units", false, {0, 1, 2, 50, 51, 52, 53, 62}, &TunitsRec::LinearUnits},
        {"Linear decimal places", true, {0, 1, 2, 3, 4}, &TunitsRec::LinearDecPlaces},
        {"Area units", false, {100, 101, 102, 103, 150, 151, 152, 153, 154}, &TunitsRec::AreaUnits},
        {"Area decimal places", true, {0, 1, 2, 3, 4, 5}, &TunitsRec::areaDecPlaces},
        {"Lat/Long units", false, {200, 201, 202}, &TunitsRec::latlongUnits},
        {"Lat/Long decimal places", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}, &TunitsRec::latlongDecPlaces},
        {"Altitude units", false, {2, 3, 4, 53}, &TunitsRec::altitudeUnits},
        {"Paper units", false, {4, 54}, &TunitsRec::PaperUnits},
        {"Font height units", false, {4, 55, 54}, &TunitsRec::FontUnits},
    };
    return rows;
}

void TunitsState::setUnits(TunitsRec* rec, bool isProjectMap) {
    rec_ = rec;
    project_ = isProjectMap;
    if (!rec_) return;
    for (const TunitsRow& row : unitsRows()) {
        int& value = rec_->*row.field;
        // An unknown unit is replaced in the record itself, so altitude code 0 becomes 2 on
        // binding. A count out of range is left as it is, and itemIndex then gives -1 for it.
        if (!row.decimals && std::find(row.items.begin(), row.items.end(), value) == row.items.end())
            value = row.items.front();
    }
}

int TunitsState::itemIndex(int row) const {
    if (!rec_ || row < 0 || row >= static_cast<int>(unitsRows().size())) return -1;
    const TunitsRow& r = unitsRows()[static_cast<std::size_t>(row)];
    const int value = rec_->*r.field;
    // Counts run from 0 without gaps, so a count is its own index; a unit has to be looked up, as
    // altitude code 53 is item 3.
    if (r.decimals) return value >= 0 && value < static_cast<int>(r.items.size()) ? value : -1;
    const auto it = std::find(r.items.begin(), r.items.end(), value);
    return it == r.items.end() ? -1 : static_cast<int>(it - r.items.begin());
}

// Neither index is checked here, so both must be in range.
std::string TunitsState::itemText(int row, int itemIndex) const {
    const TunitsRow& r = unitsRows()[static_cast<std::size_t>(row)];
    const int code = r.items[static_cast<std::size_t>(itemIndex)];
    return r.decimals ? std::to_string(code) : global_.LongUnitName(code);
}

void TunitsState::choose(int row, int itemIndex) {
    if (!rec_ || row < 0 || row >= static_cast<int>(unitsRows().size())) return;
    const TunitsRow& r = unitsRows()[static_cast<std::size_t>(row)];
    if (itemIndex < 0 || itemIndex >= static_cast<int>(r.items.size())) return;
    rec_->*r.field = r.items[static_cast<std::size_t>(itemIndex)];
    // Every field is copied below, not just the chosen one, so codes that setUnits replaced reach
    // the global units too.
    if (!project_ || rec_ == &global_) return;
    global_.LinearUnits = rec_->LinearUnits;
    global_.AreaUnits = rec_->AreaUnits;
    global_.latlongUnits = rec_->latlongUnits;
    global_.altitudeUnits = rec_->altitudeUnits;
    global_.PaperUnits = rec_->PaperUnits;
    global_.FontUnits = rec_->FontUnits;
    global_.LinearDecPlaces = rec_->LinearDecPlaces;
    global_.areaDecPlaces = rec_->areaDecPlaces;
    global_.latlongDecPlaces = rec_->latlongDecPlaces;
}
