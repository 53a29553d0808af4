#pragma once
// The built-in table of US state-plane zones; selecting a zone fills its projection
// parameters and fires onSelect.
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"

class TstatePlane : public TObject {
public:
    TstatePlane();

    int count() const { return fcount; }
    int index() const { return findex; }
    // Selects a zone row (0 to count - 1); a negative value selects none and fires nothing.
    void setIndex(int value);
    // The state name of a row, as shown to the user.
    std::string stateName(int row) const;
    // The first row of a state, names compared without regard to case; old spellings of
    // names that were once stored resolve too. -1 when no row has the name.
    int indexOfState(const std::string& name) const;

    std::int32_t fcount = 0;
    std::int32_t findex = 0;
    TNotifyEvent onSelect;  // sender: the table
    bool isTransverse = false;
    double reflong = 0, reflat = 0;        // degrees, east and north positive
    double parallel2 = 0, parallel1 = 0;   // northern and southern standard parallels, degrees
    double refeasting = 0, refnorthing = 0;  // metres
    double scaling = 1;
    TStringList usList;  // name=type,meridian,reduction,meridian,latitude,easting,northing,north,south
};
