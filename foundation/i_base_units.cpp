// Unit settings and their stores, unit codes and names, and conversions between metric
// values and the units.
#include "foundation/i_base_units.h"

#include <numbers>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

// Here only customNamesOf reads this shared object, for records that are not a Tunits themselves;
// the members of Tunits work on their own fields.
TonDemand<Tunits> units;

namespace {

// Metres in a yard. The imperial lengths derive from it: a foot is 0.9144 / 3 = 0.3048 m, and a
// point is a yard / 2592, which makes 72 to the inch.
constexpr double kYard = 0.9144;
// Square metres in a square yard, 0.9144 squared; an acre is 4840 of them, about 4046.86 m².
constexpr double kSquareYard = 0.83612736;
// The answer for a name that matches nothing. No table entry has this code, so settingsWord turns
// it into empty text and the conversions leave the value as it is.
constexpr int kUnknownUnit = -1000;
// The codes of the two user-defined units. They have no table entry, so whoever needs their name
// or factor must test for them before calling entryOf.
constexpr int kCustomLength = 79;
constexpr int kCustomArea = 199;

struct UnitEntry {
    int code;
    const char* word;    // settings word, stored in files
    const char* name;    // display name (singular); nullptr: none
    const char* symbol;  // nullptr: the display name
    double factor;       // metres (square metres, degrees) per unit; 0: no conversion
};

// Codes and words are what saved settings rely on: changing a word makes texts that hold the old
// one unreadable. Codes must stay unique, since entryOf takes the first match. Compound units such
// as 56 convert by their largest unit, so 1.5 feet and inches is 0.4572 m. Angles convert to
// degrees: 100 grads are 90. Entries with factor 0 leave values unchanged.
constexpr UnitEntry kUnitTable[] = {
    {0, "metric", "metric (automatic)", nullptr, 0},
    {1, "Kilometres", "Kilometre", "km", 1000},
    {2, "metres", "metre", "m", 1},
    {3, "centimetres", "centimetre", "cm", 0.01},
    {4, "millimetres", "millimetre", "mm", 0.001},
    {5, "micrometres", "micrometre", "µm", 1e-6},
    {6, "nanometres", "nanometre", "nm", 1e-9},
    {7, "picometres", "picometre", "pm", 1e-12},
    {50, "imperial", "imperial (automatic)", nullptr, 0},
    {51, "miles", "mile", "miles", 1760 * kYard},
    {52, "yards", "yard", "yd", kYard},
    {53, "feet", "foot", "ft", kYard / 3},
    {54, "inches", "inch", "inches", kYard / 36},
    {55, "points", "point", "pt", kYard / 2592},
    {56, "feet and inches", nullptr, nullptr, kYard / 3},
    {57, "yards and inches", nullptr, nullptr, kYard},
    {58, "miles and yards", nullptr, nullptr, 1760 * kYard},
    {59, "miles and feet", nullptr, nullptr, 1760 * kYard},
    {60, "miles, feet and inches", nullptr, nullptr, 1760 * kYard},
    {61, "miles, yards and inches", nullptr, nullptr, 1760 * kYard},
    {62, "US survey feet", "US survey foot", "survey ft", 0.304800609},
    {63, "chains", "chain", "chains", 22 * kYard},
    {80, "uk national grid - km", nullptr, nullptr, 0},
    {81, "uk national grid - 100m", nullptr, nullptr, 0},
    {82, "uk national grid - 10m", nullptr, nullptr, 0},
    {83, "uk national grid - metres", nullptr, nullptr, 0},
    {84, "ordnance survey land parcel", nullptr, nullptr, 0},
    {100, "metric area", "metric (automatic)", nullptr, 0},
    {101, "square kilometres", "square kilometre", "km²", 1e6},
    {102, "hectares", "hectare", "ha", 1e4},
    {103, "square metres", "square metre", "m²", 1},
    {104, "square centimetres", "square centimetre", "cm²", 1e-4},
    {105, "square millimetres", "square millimetre", "mm²", 1e-6},
    {106, "square micrometres", "square micrometre", "µm²", 1e-12},
    {107, "square nanometres", "square nanometre", "nm²", 1e-18},
    {150, "imperial area", "imperial (automatic)", nullptr, 0},
    {151, "square miles", "square mile", "mile²", 3097600 * kSquareYard},
    {152, "acres", "acre", "acre", 4840 * kSquareYard},
    {153, "square yards", "square yard", "yd²", kSquareYard},
    {154, "square feet", "square foot", "ft²", kSquareYard / 9},
    {155, "square inches", "square inch", "inch²", kSquareYard / 1296},
    {156, "square survey feet", "square survey foot", "survey ft²", 0.092903411},
    {200, "degrees", "degree", "°", 1},
    {201, "degrees and minutes", "degrees and minutes", nullptr, 0},
    {202, "degrees, minutes and seconds", "degrees, minutes, and seconds", nullptr, 0},
    {203, "radians", "radian", "rad", 180 / std::numbers::pi},
    {204, "minutes", "minute", "'", 0},
    {205, "seconds", "second", "\"", 0},
    {206, "grads", "grad", "gon", 360.0 / 400.0},
    {250, "objects", "object", "object", 0},
};

// Returns nullptr for custom, "per" and unknown codes, so callers must check. A found pointer
// stays valid, as the table is static.
const UnitEntry* entryOf(int code) {
    for (const UnitEntry& entry : kUnitTable)
        if (entry.code == code) return &entry;
    return nullptr;
}

bool isAngleCode(int code) { return code >= 200 && code <= 206; }

// The names of the custom units, which stand in the place of settings words.
struct CustomNames {
    // Copies, so a caller fetches them once and uses them for all settings. An empty name means
    // that the custom unit has none.
    std::string length, area;
};

CustomNames customNamesOf(const Tunits& names) { return {names.customLengthUnit, names.customAreaUnit}; }

// A record's settings words use the custom names of the unit system it is, or else of units.
CustomNames customNamesOf(const TunitsRec& rec) {
    // A unit system must be written and read with its own names, even when the shared one names
    // its custom units differently.
    if (const auto* own = dynamic_cast<const Tunits*>(&rec)) return customNamesOf(*own);
    return units ? customNamesOf(*units) : CustomNames{};
}

// The reverse of codeOfPlainName for table codes and named custom units; a code without a word
// gives empty text.
std::string settingsWord(int code, const CustomNames& custom) {
    if (code == kCustomLength) return custom.length;
    if (code == kCustomArea) return custom.area;
    const UnitEntry* entry = entryOf(code);
    return entry ? entry->word : "";
}

// The code of a lower-case name without the "per " and label forms.
int codeOfPlainName(const std::string& name, const CustomNames& custom) {
    // Table words come first, so a custom unit called "feet" reads back as 53. Both sides are put
    // in lower case because words such as "Kilometres" carry capitals.
    for (const UnitEntry& entry : kUnitTable)
        if (lowerAscii(entry.word) == name) return entry.code;
    // An unnamed custom unit is passed over; otherwise it would match the empty name left by a
    // text such as "area:".
    if (!custom.length.empty() && lowerAscii(custom.length) == name) return kCustomLength;
    if (!custom.area.empty() && lowerAscii(custom.area) == name) return kCustomArea;
    static const std::pair<const char*, int> kShortForms[] = {
        {"km", 1}, {"m", 2},   {"cm", 3},  {"mm", 4},   {"yd", 52},    {"ft", 53},
        {"'", 53}, {"\"", 54}, {"pt", 55}, {"ha", 102}, {"none", 250},
    };
    // Short forms come last, so a custom unit named "km" wins over kilometres.
    for (const auto& [form, code] : kShortForms)
        if (name == form) return code;
    return kUnknownUnit;
}

// Reads three forms: a plain name, "per " with a singular, and a label before a colon, so "Area:
// hectares" gives 102. Codes of the "per" form are the unit's code plus 1000. An empty text counts
// as metres.
int codeOfName(const std::string& raw, const CustomNames& custom) {
    const std::string name = lowerAscii(raw.empty() ? "metres" : raw);
    if (name.starts_with("per ")) {
        const std::string rest = name.substr(4);
        // Singulars whose plural is not made by adding an s; they are tried before the rule below.
        static const std::pair<const char*, int> kSingulars[] = {
            {"foot", 1053}, {"square foot", 1154}, {"square survey foot", 1156}, {"inch", 1054}, {"square inch", 1155},
        };
        for (const auto& [singular, code] : kSingulars)
            if (rest == singular) return code;
        // The table words are plurals, so "per mile" is looked up as "miles", 51, and gives 1051.
        return 1000 + codeOfPlainName(rest + "s", custom);
    }
    const std::size_t colon = name.find(':');
    return codeOfPlainName(Tos::Trim(colon == std::string::npos ? name : name.substr(colon + 1)), custom);
}

// The unit an automatic code stands for at the size of the metric value; other codes stay.
int resolvedUnit(double v, int code) {
    switch (code) {
        case 0:
            // Tried from the largest unit down. Centimetres are never chosen: 0.25 m becomes 250
            // mm. A value below 1e-12, zero included, keeps code 0, which has no factor.
            if (v >= 1000) return 1;
            if (v >= 1) return 2;
            if (v >= 0.001) return 4;
            if (v >= 1e-6) return 5;
            if (v >= 1e-9) return 6;
            if (v >= 1e-12) return 7;
            return 0;
        case 100:
            if (v >= 1e6) return 101;
            if (v >= 1e4) return 102;
            if (v >= 1) return 103;
            // Below one square metre there are two choices: 0.5 m² is shown in square millimetres,
            // 5e-7 m² in square micrometres.
            if (v < 1e-6) return 106;
            return 105;
        case 50:
            if (v >= 1760 / kYard) return 51;
            if (v >= 1 / kYard) return 52;
            if (v >= 1 / (3 * kYard)) return 53;
            return 54;
        case 150:
            if (v >= 3097600 / kSquareYard) return 151;
            if (v >= 4840 / kSquareYard) return 152;
            if (v >= 1 / kSquareYard) return 153;
            if (v >= 1 / (9 * kYard)) return 154;
            return 155;
        default: return code;
    }
}

// The codes that resolvedUnit replaces; FromMetric uses this to decide whether to record the unit
// chosen.
bool isAutomatic(int code) { return code == 0 || code == 50 || code == 100 || code == 150; }

// The fifteen settings: key in INI sections, key in definition texts, field and default.
struct Setting {
    const char* iniKey;
    const char* defKey;
    // A pointer to the member, so that one loop over the table can clear, copy, load and save the
    // settings.
    int TunitsRec::*field;
    bool isUnit;
    int byDefault;
};

// Clearing, copying, both stores and the definition text all run over this table, so a setting
// added here takes part in each of them. The keys appear in stored texts, and the two key columns
// differ: "linear dec places" in INI sections is "linear places" in definition texts.
constexpr Setting kSettings[] = {
    {"linear", "linear", &TunitsRec::LinearUnits, true, 2},
    {"linear dec places", "linear places", &TunitsRec::LinearDecPlaces, false, 3},
    {"area", "area", &TunitsRec::AreaUnits, true, 102},
    {"area dec places", "area places", &TunitsRec::areaDecPlaces, false, 2},
    {"angle", "angle", &TunitsRec::angleUnits, true, 200},
    {"angle dec places", "angle places", &TunitsRec::angleDecPlaces, false, 2},
    {"lat long", "latlong", &TunitsRec::latlongUnits, true, 200},
    {"lat long dec places", "latlong places", &TunitsRec::latlongDecPlaces, false, 6},
    {"paper", "paper", &TunitsRec::PaperUnits, true, 4},
    {"paper dec places", "paper places", &TunitsRec::PaperDecplaces, false, 2},
    {"font", "font", &TunitsRec::FontUnits, true, 4},
    {"font dec places", "font places", &TunitsRec::FontDecplaces, false, 2},
    {"altitude", "altitude", &TunitsRec::altitudeUnits, true, 2},
    {"altitude dec places", "altitude places", &TunitsRec::altitudeDecPlaces, false, 3},
    {"OS digits", "os digits", &TunitsRec::osdigits, false, 8},
};

// Units are stored as words and the other settings as decimal numbers; settingValue reads both
// back.
std::string settingText(const Setting& setting, int value, const CustomNames& custom) {
    return setting.isUnit ? settingsWord(value, custom) : std::to_string(value);
}

// An empty unit reads as the setting's default unit.
int settingValue(const Setting& setting, const std::string& text, const CustomNames& custom) {
    if (!setting.isUnit) return os->StrToInt(text);
    // The empty case must be caught here, since codeOfName would answer metres whatever the
    // setting: an empty area has to give 102, hectares, not 2.
    return text.empty() ? setting.byDefault : codeOfName(text, custom);
}

}  // namespace

// --- TunitsRec ---

void TunitsRec::clear() {
    for (const Setting& setting : kSettings) this->*setting.field = setting.byDefault;
}

// Copies the settings in the table and nothing else, so a Tunits as target keeps its custom names
// and factors.
void TunitsRec::assign(const TunitsRec& source) {
    for (const Setting& setting : kSettings) this->*setting.field = source.*setting.field;
}

void TunitsRec::loadFromIni(TQVini& ini, const std::string& group) {
    const CustomNames custom = customNamesOf(*this);
    for (const Setting& setting : kSettings) {
        // The default is handed over as text because the value read takes the same path through
        // settingValue: a missing linear key comes back as "metres" and turns into 2.
        const std::string byDefault = settingText(setting, setting.byDefault, custom);
        this->*setting.field = settingValue(setting, ini.readString(group, setting.iniKey, byDefault), custom);
    }
}

void TunitsRec::saveToIni(TQVini& ini, const std::string& group) const {
    const CustomNames custom = customNamesOf(*this);
    for (const Setting& setting : kSettings)
        ini.writestring(group, setting.iniKey, settingText(setting, this->*setting.field, custom));
}

void TunitsRec::saveToList(TStringList& list, const std::string& group) const {
    const CustomNames custom = customNamesOf(*this);
    // Writes the same keys and words as saveToIni, but as lines of an INI section, so that
    // loadFromIni's keys match both.
    list.add("[" + group + "]");
    for (const Setting& setting : kSettings)
        list.add(std::string(setting.iniKey) + "=" + settingText(setting, this->*setting.field, custom));
    // An empty line ends the section and sets it apart from whatever is added next.
    list.add("");
}

// --- definition text ---

std::string Tunits::getdef() const {
    const CustomNames custom = customNamesOf(*this);
    std::string text;
    for (const Setting& setting : kSettings) {
        const int value = this->*setting.field;
        // Defaults are left out, so a system with default settings gives an empty text. With feet
        // and 2 places set, the text is "linear=feet", a line break, then "linear places=2".
        // Changing a default in the table therefore changes what existing texts mean.
        if (value == setting.byDefault) continue;
        // The line break goes between entries, so the text has none at its end.
        if (!text.empty()) text += "\r\n";
        text += std::string(setting.defKey) + "=" + settingText(setting, value, custom);
    }
    return text;
}

void Tunits::setdef(const std::string& value) {
    // Must come before reading, because getdef leaves defaults out: a setting without a line has
    // to return to its default, not keep its former value.
    clear();
    // Set before the early return, so an empty definition sets it too.
    fixedDecimal = true;
    if (value.empty()) return;
    const CustomNames custom = customNamesOf(*this);
    TStringList lines;
    lines.setText(value);
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        // Lines without an equals sign are skipped, as are keys not in the table. Keys must match
        // exactly, capitals and spaces included; of repeated keys the last one counts.
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        for (const Setting& setting : kSettings)
            if (name == setting.defKey) this->*setting.field = settingValue(setting, line.substr(equals + 1), custom);
    }
}

// --- names ---

std::string Tunits::unitsWord(const std::string& term) { return term.empty() ? term : os->wd("units", term); }

// Falls back to the long name when there is no symbol, which also serves the "per" codes: 1053 has
// no table entry and gives "per foot".
std::string Tunits::shortUnitName(int unittype) const {
    if (unittype == kCustomLength) return customLengthUnit;
    if (unittype == kCustomArea) return customAreaUnit;
    const UnitEntry* entry = entryOf(unittype);
    if (!entry || !entry->symbol) return LongUnitName(unittype);
    // Angle signs such as ° are returned as they stand; other symbols go through the word lookup
    // of unitsWord.
    return isAngleCode(unittype) ? entry->symbol : unitsWord(entry->symbol);
}

std::string Tunits::LongUnitName(int unittype) const {
    // "Per" codes call this method again with the base code, so 1079 gives "per " and the custom
    // length name. An empty base name stays empty, as for 1056, and no lone "per " appears.
    if (unittype > 1000) {
        const std::string name = LongUnitName(unittype - 1000);
        return name.empty() ? name : "per " + name;
    }
    if (unittype == kCustomLength) return customLengthUnit;
    if (unittype == kCustomArea) return customAreaUnit;
    const UnitEntry* entry = entryOf(unittype);
    // Units that exist only as a combination, such as feet and inches, have no singular and give
    // empty text.
    return entry && entry->name ? unitsWord(entry->name) : "";
}

std::string Tunits::rawLongUnitsName(int unittype) const { return settingsWord(unittype, customNamesOf(*this)); }

std::string Tunits::LongUnitsName(int unittype) const {
    // "Per" codes keep the singular, as in "per foot".
    if (unittype > 1000) return LongUnitName(unittype);
    // Custom names are the user's own text and skip the word lookup.
    if (unittype == kCustomLength || unittype == kCustomArea) return rawLongUnitsName(unittype);
    return unitsWord(rawLongUnitsName(unittype));
}

int Tunits::unitNameToCode(const std::string& name) const { return codeOfName(name, customNamesOf(*this)); }

// --- conversions ---

double Tunits::ToMetric(double value, int unitType) const {
    if (unitType == kCustomLength || unitType == kCustomArea) {
        // Custom factors count units per metre or square metre, the reverse of the table's, so
        // this divides where the table multiplies. With a factor of 4, 8 units are 2 metres.
        const double factor = unitType == kCustomLength ? customLengthFactor : customAreaFactor;
        // A factor of 0 would divide by zero; the value then passes unchanged.
        return factor != 0 ? value / factor : value;
    }
    const UnitEntry* entry = entryOf(unitType);
    // Ten feet give 10 * 0.3048 = 3.048. Codes without an entry or factor return the value as
    // typed.
    return entry && entry->factor != 0 ? value * entry->factor : value;
}

double Tunits::FromMetric(double value, int unitType) {
    // An automatic code is settled by the size of this value: 2500 with code 0 becomes 2.5 with
    // unit 1. The unit is left in defaultUnit, where a caller can find out what the number is in;
    // read it before the next automatic conversion replaces it. Fixed units leave defaultUnit
    // alone.
    if (isAutomatic(unitType)) {
        unitType = resolvedUnit(value, unitType);
        defaultUnit = unitType;
    }
    if (unitType == kCustomLength) return value * customLengthFactor;
    if (unitType == kCustomArea) return value * customAreaFactor;
    const UnitEntry* entry = entryOf(unitType);
    return entry && entry->factor != 0 ? value / entry->factor : value;
}

double Tunits::typedValue(const std::string& s, int unitType) const {
    double d = 0;
    // Text that is not a number gives 0, the same result as a typed zero, so callers that must
    // tell them apart have to check the text themselves.
    return os->StrToDouble(s, d) ? ToMetric(d, unitType) : 0;
}
