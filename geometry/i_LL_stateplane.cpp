/*
 * Turns a chosen row of a built-in table of US state plane zones into the parameters of a
 * transverse Mercator or Lambert projection. The constructor loads the rows into usList, and the
 * row number is then the key that ties the methods together: indexOfState finds the first row of a
 * state, stateName gives the name in a row, and setIndex reads the row into the fields. A caller
 * sets the index first and then reads the fields, or waits for onSelect, which is called once they
 * are filled.
 */
#include "geometry/i_LL_stateplane.h"

#include <string_view>
#include <vector>

#include "foundation/i_base_os.h"

namespace {

// state=type,TM meridian,TM scale reduction,Lambert meridian,origin latitude,false easting,
// false northing,northern parallel,southern parallel; angles degrees.minutes, west positive
const char* const kZoneRows[] = {
    "Alabama=0,85.50,25000,,30.30,200000.00,0.00,,",
    "Alabama=0,87.30,15000,,30.00,600000.00,0.00,,",
    "Alaska=0,142.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,146.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,150.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,154.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,158.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,162.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,166.00,10000,,54.00,500000.00,0.00,,",
    "Alaska=0,170.00,10000,,54.00,500000.00,0.00,,",
    "Arizona=0,110.10,10000,,31.00,213360.00,0.00,,",
    "Arizona=0,111.55,10000,,31.00,213360.00,0.00,,",
    "Arizona=0,113.45,15000,,31.00,213360.00,0.00,,",
    "Delaware=0,75.25,200000,,38.00,200000.00,0.00,,",
    "Florida=0,81.00,17000,,24.20,200000.00,0.00,,",
    "Florida=0,82.00,17000,,24.20,200000.00,0.00,,",
    "Georgia=0,82.10,10000,,30.00,200000.00,0.00,,",
    "Georgia=0,84.10,10000,,30.00,700000.00,0.00,,",
    "Hawaii=0,155.30,30000,,18.50,500000.00,0.00,,",
    "Hawaii=0,156.40,30000,,20.20,500000.00,0.00,,",
    "Hawaii=0,158.00,100000,,21.10,500000.00,0.00,,",
    "Hawaii=0,159.30,100000,,21.50,500000.00,0.00,,",
    "Hawaii=0,160.10,0,,21.40,500000.00,0.00,,",
    "Idaho=0,112.10,19000,,41.40,200000.00,0.00,,",
    "Idaho=0,114.00,19000,,41.40,500000.00,0.00,,",
    "Idaho=0,115.45,15000,,41.40,800000.00,0.00,,",
    "Illinois=0,88.20,40000,,36.40,300000.00,0.00,,",
    "Illinois=0,90.10,17000,,36.40,700000.00,0.00,,",
    "Indiana=0,85.40,30000,,37.30,100000.00,250000.00,,",
    "Indiana=0,87.05,30000,,37.30,900000.00,250000.00,,",
    "Maine=0,68.30,10000,,43.40,300000.00,0.00,,",
    "Maine=0,70.10,30000,,37.30,900000.00,0.00,,",
    "Mississippi=0,88.50,20000,,29.30,300000.00,0.00,,",
    "Mississippi=0,90.20,20000,,29.30,700000.00,0.00,,",
    "Missouri=0,90.30,15000,,35.50,250000.00,0.00,,",
    "Missouri=0,92.30,15000,,35.50,500000.00,0.00,,",
    "Missouri=0,94.30,17000,,36.10,850000.00,0.00,,",
    "Nevada=0,115.35,10000,,34.45,200000.00,8000000.00,,",
    "Nevada=0,116.40,10000,,34.45,500000.00,6000000.00,,",
    "Nevada=0,118.35,10000,,34.45,800000.00,4000000.00,,",
    "New Hampshire=0,71.40,30000,,42.30,300000.00,0.00,,",
    "New Jersey=0,74.30,10000,,38.50,150000.00,0.00,,",
    "New Mexico=0,104.20,11000,,31.00,165000.00,0.00,,",
    "New Mexico=0,106.15,10000,,31.00,500000.00,0.00,,",
    "New Mexico=0,107.50,12000,,31.00,830000.00,0.00,,",
    "New York=0,74.30,10000,,40.00,150000.00,0.00,,",
    "New York=0,76.35,16000,,40.00,250000.00,0.00,,",
    "New York=0,78.35,16000,,40.00,350000.00,0.00,,",
    "Rhode Island=0,71.30,160000,,41.05,100000.00,0.00,,",
    "Vermont=0,72.30,28000,,42.30,500000.00,0.00,,",
    "Wyoming=0,105.10,16000,,40.30,200000.00,0.00,,",
    "Wyoming=0,107.20,16000,,40.30,400000.00,100000.00,,",
    "Wyoming=0,108.45,16000,,40.30,600000.00,0.00,,",
    "Wyoming=0,110.05,16000,,40.30,800000.00,100000.00,,",
    "Alaska=1,,0,176.00,51.00,1000000.00,0.00,53.50,51.50",
    "Arkansas=1,,0,92.00,34.20,400000.00,0.00,36.14,34.56",
    "Arkansas=1,,0,92.00,32.40,400000.00,400000.00,34.46,33.18",
    "California=1,,0,122.00,39.20,2000000.00,500000.00,41.40,40.00",
    "California=1,,0,122.00,39.20,2000000.00,500000.00,39.50,38.20",
    "California=1,,0,120.30,36.30,2000000.00,500000.00,38.26,37.04",
    "California=1,,0,119.00,35.20,2000000.00,500000.00,37.15,36.00",
    "California=1,,0,118.00,33.30,2000000.00,500000.00,35.28,34.02",
    "California=1,,0,116.15,32.10,2000000.00,500000.00,33.53,32.47",
    "California=1,,0,118.20,34.08,2000000.00,500000.00,34.25,33.52",
    "Colorado=1,,0,105.30,39.20,914401.83,304800.61,40.47,39.43",
    "Colorado=1,,0,105.30,37.50,914401.83,304800.61,39.45,38.27",
    "Colorado=1,,0,105.30,36.40,914401.83,304800.61,38.26,37.14",
    "Connecticut=1,,0,72.45,40.50,304800.61,152400.30,41.52,41.12",
    "Florida=1,,0,84.30,29.00,600000.00,0.00,30.45,29.35",
    "Iowa=1,,0,93.30,41.30,1500000.00,1000000.00,43.16,42.04",
    "Iowa=1,,0,93.30,40.00,500000.00,0.00,41.47,40.37",
    "Kansas=1,,0,98.00,38.20,400000.00,0.00,39.47,38.43",
    "Kansas=1,,0,98.30,36.40,400000.00,400000.00,38.34,37.16",
    "Kentucky=1,,0,84.15,37.30,500000.00,0.00,38.58,37.58",
    "Kentucky=1,,0,85.45,36.20,500000.00,500000.00,37.56,36.44",
    "Louisiana=1,,0,92.30,30.30,1000000.00,0.00,32.40,31.10",
    "Louisiana=1,,0,91.20,28.30,1000000.00,0.00,30.42,29.18",
    "Louisiana=1,,0,91.20,25.30,1000000.00,0.00,27.50,26.10",
    "Maryland=1,,0,77.00,37.40,400000.00,0.00,39.27,38.18",
    "Massachusetts=1,,0,71.30,41.00,200000.00,750000.00,42.41,41.43",
    "Massachusetts=1,,0,70.30,41.00,500000.00,0.00,41.29,41.17",
    "Michigan=1,,0,87.00,44.47,8000000.00,0.00,47.05,45.29",
    "Michigan=1,,0,84.22,43.19,6000000.00,0.00,45.42,44.11",
    "Michigan=1,,0,84.22,41.30,4000000.00,0.00,43.40,42.06",
    "Minnesota=1,,0,93.06,46.30,800000.00,100000.00,48.38,47.02",
    "Minnesota=1,,0,94.15,45.00,800000.00,100000.00,47.03,45.37",
    "Minnesota=1,,0,94.00,43.00,800000.00,100000.00,45.13,43.47",
    "Montana=1,,0,109.30,44.15,600000.00,0.00,49.00,45.00",
    "Nebraska=1,,0,100.00,39.50,500000.00,0.00,43.00,40.00",
    "New York=1,,0,74.00,40.10,300000.00,0.00,41.02,40.40",
    "North Carolina=1,,0,79.00,33.45,609601.22,0.00,36.10,34.20",
    "North Dakota=1,,0,100.30,47.00,600000.00,0.00,48.44,47.26",
    "North Dakota=1,,0,100.30,45.40,600000.00,0.00,47.29,46.11",
    "Ohio=1,,0,82.30,39.40,600000.00,0.00,41.42,40.26",
    "Ohio=1,,0,82.30,38.00,600000.00,0.00,40.02,38.44",
    "Oklahoma=1,,0,98.00,35.00,600000.00,0.00,36.46,35.34",
    "Oklahoma=1,,0,98.00,33.20,600000.00,0.00,35.14,33.56",
    "Oregon=1,,0,120.30,43.40,2500000.00,0.00,46.00,44.20",
    "Oregon=1,,0,120.30,41.40,1500000.00,0.00,44.00,42.20",
    "Pennsylvania=1,,0,77.45,40.10,600000.00,0.00,41.57,40.53",
    "Pennsylvania=1,,0,77.45,39.20,600000.00,0.00,40.58,39.56",
    "Puerto Rico=1,,0,66.26,17.50,200000.00,200000.00,18.26,18.02",
    "Virgin Islands=1,,0,66.26,17.50,200000.00,200000.00,18.26,18.02",
    "Samoa=1,,0,170.00,0.00,609601.22,0.00,-14.16,-14.16",
    "South Carolina=1,,0,81.00,31.50,609600.00,0.00,34.50,32.30",
    "South Dakota=1,,0,100.00,43.50,600000.00,0.00,45.41,44.25",
    "South Dakota=1,,0,100.20,42.20,600000.00,0.00,44.24,42.50",
    "Tennessee=1,,0,86.00,34.20,600000.00,0.00,36.25,35.15",
    "Texas=1,,0,101.30,34.00,200000.00,1000000.00,36.11,34.39",
    "Texas=1,,0,98.30,31.40,600000.00,2000000.00,33.58,32.08",
    "Texas=1,,0,100.20,29.40,700000.00,3000000.00,31.53,30.07",
    "Texas=1,,0,99.00,27.50,600000.00,4000000.00,30.17,28.23",
    "Texas=1,,0,98.30,25.40,300000.00,5000000.00,27.50,26.10",
    "Utah=1,,0,111.30,36.40,500000.00,1000000.00,41.47,40.43",
    "Utah=1,,0,111.30,38.20,500000.00,2000000.00,40.39,39.01",
    "Utah=1,,0,111.30,36.40,500000.00,3000000.00,38.21,37.13",
    "Virginia=1,,0,78.30,37.40,3500000.00,2000000.00,39.12,38.02",
    "Virginia=1,,0,78.30,36.20,3500000.00,1000000.00,37.58,36.46",
    "Washington=1,,0,120.50,47.00,500000.00,0.00,48.44,47.30",
    "Washington=1,,0,120.30,45.20,500000.00,0.00,47.20,45.50",
    "West Virginia=1,,0,79.30,38.30,600000.00,0.00,40.15,39.00",
    "West Virginia=1,,0,81.00,37.00,600000.00,0.00,38.53,37.29",
    "Wisconsin=1,,0,90.00,45.10,600000.00,0.00,46.46,45.34",
    "Wisconsin=1,,0,90.00,43.50,600000.00,0.00,45.30,44.15",
    "Wisconsin=1,,0,90.00,42.00,600000.00,0.00,44.04,42.44",
};

// Names once held by the table, as they may still be stored, and the names that replace them.
struct TrenamedState {
    std::string_view old, now;
};
// The new name has to match a name in the rows, because the replacement is looked up there and is
// not itself replaced again.
constexpr TrenamedState kRenamedStates[] = {{"Lousiana", "Louisiana"}};

// "30.30" is 30 degrees 30 minutes: the digits after the point are whole minutes.
double degreesMinutes(const std::string& item) {
    std::string s = Tos::Trim(item);
    // The sign is taken off first so that the minutes count away from zero: "-14.16" becomes -(14
    // + 16/60) = -14.2667, where adding them to -14 would give -13.7333.
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.erase(0, 1);
    const std::size_t point = s.find('.');
    const double degrees = Tos::StrToDoubleUK(s.substr(0, point));
    // Read as a whole number, so the rows write two digits: "41.05" is 41 + 5/60 = 41.0833, while
    // "41.5" would give the same 5 minutes and not 50. Without a point the whole text is degrees.
    const double minutes = point == std::string::npos ? 0 : Tos::StrToDoubleUK(s.substr(point + 1));
    const double angle = degrees + minutes / 60;
    return negative ? -angle : angle;
}

// The nine comma items after the state name.
std::vector<std::string> zoneItems(const std::string& row) {
    std::string rest = row.substr(row.find('=') + 1);
    std::vector<std::string> items;
    // Nine passes whatever the row holds, so that setIndex can use items 0 to 8 without asking for
    // the size, although transverse rows end in empty items.
    for (int i = 0; i < 9; ++i) items.push_back(Tos::getnext(rest));
    return items;
}

std::string currentName(const std::string& name) {
    for (const TrenamedState& renamed : kRenamedStates)
        if (Tos::StrEqual(name, std::string(renamed.old))) return std::string(renamed.now);
    return name;
}

}  // namespace

TstatePlane::TstatePlane() {
    // The order of the table fixes the row numbers, so a zone put in the middle moves the index of
    // each one after it; new zones at the end leave the others alone.
    for (const char* row : kZoneRows) usList.add(row);
    fcount = usList.count();
}

void TstatePlane::setIndex(int value) {
    findex = value;
    // An index out of range, such as the -1 of indexOfState, is kept in findex, but the parameters
    // stay as they were and onSelect is not called.
    if (value < 0 || value >= fcount) return;
    const std::vector<std::string> item = zoneItems(usList[value]);
    isTransverse = item[0] == "0";
    if (isTransverse) {
        const double reduction = Tos::StrToDoubleUK(item[2]);
        // The reduction is stored as its reciprocal: 25000 gives 1 - 1/25000 = 0.99996. A 0 means
        // no reduction, and testing for it avoids the division by zero.
        scaling = reduction == 0 ? 1 : 1 - 1 / reduction;
        // Negated because the rows count west as positive and the field counts east: "85.50" is 85
        // + 50/60 west and becomes -85.8333.
        reflong = -degreesMinutes(item[1]);
    } else {
        reflong = -degreesMinutes(item[3]);
        // Transverse rows leave both parallels empty, so they are read in this branch only. The
        // northern one comes first in the row and goes to parallel2: "53.50,51.50" gives parallel2
        // = 53.8333 and parallel1 = 51.8333.
        parallel2 = degreesMinutes(item[7]);
        parallel1 = degreesMinutes(item[8]);
    }
    reflat = degreesMinutes(item[4]);
    // Plain decimals, unlike the angles: degreesMinutes would turn 914401.83 into 914401 + 83/60 =
    // 914402.3833.
    refeasting = Tos::StrToDoubleUK(item[5]);
    refnorthing = Tos::StrToDoubleUK(item[6]);
    // Last, so that the handler finds all the fields of the row in place. It is called each time a
    // valid index is set, even the one already chosen.
    if (onSelect) onSelect(this);
}

// The row is not checked here, so it has to lie from 0 to fcount - 1. Several rows can share a
// name: each California zone gives "California".
std::string TstatePlane::stateName(int row) const {
    const std::string& line = usList[row];
    return line.substr(0, line.find('='));
}

// Gives the first row only: "Alaska" gives 2, after the two Alabama rows. The other zones of a
// state need not follow it directly, as the transverse rows come before the Lambert rows and
// Alaska, Florida and New York have both.
int TstatePlane::indexOfState(const std::string& name) const {
    // Trimmed before the look-up of old names, so that a stored name with spaces around it is
    // still recognised.
    const std::string wanted = currentName(Tos::Trim(name));
    for (int row = 0; row < fcount; ++row)
        if (Tos::StrEqual(stateName(row), wanted)) return row;
    return -1;
}
