#pragma once
// The unit system: the user's units and decimal places for each kind of quantity, unit
// codes and names, conversions to and from metric values, and the display texts of
// lengths, areas, angles, positions, scales and grid references (global units).
//
// Internal values are metric: lengths, paper and font sizes in metres, areas in square
// metres, angles in degrees.
#include <string>

#include "foundation/i_base_ondemand.h"
#include "foundation/i_base_types.h"

class TQVini;

// The unit and decimal-place settings of one kind of use (the user's, a project's).
class TunitsRec : public TObject {
public:
    TunitsRec() { clear(); }

    int LinearUnits;
    int LinearDecPlaces;
    int PaperUnits;
    int FontUnits;
    int FontDecplaces;
    int PaperDecplaces;
    int AreaUnits;
    int areaDecPlaces;
    int angleUnits;
    int angleDecPlaces;
    int latlongUnits;
    int latlongDecPlaces;
    int altitudeUnits;
    int altitudeDecPlaces;
    int osdigits;  // digits of British National Grid references

    // Restores the defaults: metres, millimetres on paper and for fonts, hectares, degrees.
    void clear();
    void assign(const TunitsRec& source);
    // Units are stored by their settings words, decimals as whole numbers.
    void loadFromIni(TQVini& ini, const std::string& group);
    void saveToIni(TQVini& ini, const std::string& group) const;
    // Appends the settings as an INI section, followed by an empty line.
    void saveToList(TStringList& list, const std::string& group) const;
};

// The unit system with its formatting; one instance, the global units.
class Tunits : public TunitsRec {
public:
    Tunits() { setdef(""); }

    bool changed = false;
    // True: automatic metric lengths of 1 km and more keep the requested decimals.
    bool wantdecplaces = false;
    // True: plain lengths show exactly the requested decimals; false: at most that many.
    bool fixedDecimal = true;
    int coordinateOption = 0;
    int coordinateFormat = 0;  // used when a caller gives no coordinate format
    double coordinateXplus = 0, coordinateYplus = 0;
    bool isUK = false, showTapeAngle = false;
    double customLengthFactor = 0;  // custom length units (code 79) per metre
    double customAreaFactor = 0;    // custom area units (code 199) per square metre
    std::string customLengthUnit;
    std::string customAreaUnit;

    // --- definition text: key=value lines of the settings that differ from the defaults ---
    std::string getdef() const;
    void setdef(const std::string& value);

    // --- names of unit codes ---
    std::string shortUnitName(int unittype) const;
    std::string LongUnitName(int unittype) const;
    // The settings word, untranslated.
    std::string rawLongUnitsName(int unittype) const;
    std::string LongUnitsName(int unittype) const;
    // The code of a settings word or short form; -1000 for an unknown name.
    int unitNameToCode(const std::string& name) const;
    std::string LinearUnitStr() const { return shortUnitName(LinearUnits); }
    std::string PaperUnitStr() const { return shortUnitName(PaperUnits); }
    std::string fontUnitStr() const { return shortUnitName(FontUnits); }
    bool LinearMetric() const { return LinearUnits >= 0 && LinearUnits <= 10; }
    static bool isMetric(int unitType) { return unitType % 100 < 50; }

    // --- conversions ---
    double ToMetric(double value, int unitType) const;
    // Resolves the automatic codes by the size of the value, keeping the choice.
    double FromMetric(double value, int unitType);
    double unitfactor(int code) { return FromMetric(1, code); }
    // The unit last chosen by an automatic conversion.
    int chosenUnit() const { return defaultUnit; }

    // --- number texts in the display form ---
    std::string commaize(const std::string& s) const;
    std::string scalestr(double scale) const;
    std::string simplelengthStrEx(double value, int decplaces) const;
    std::string simpleareaStrEx(double value, int decplaces) const;

    // --- lengths, value in metres ---
    std::string LengthStrEx(double value, int decPlaces, int linearUnits, bool withUnits) const;
    std::string LengthStrEx(double value, int decPlaces, bool withUnits) const {
        return LengthStrEx(value, decPlaces, LinearUnits, withUnits);
    }
    std::string LengthStr(double value, bool withUnits) const { return LengthStrEx(value, LinearDecPlaces, withUnits); }
    std::string LengthStrLeast(double value, bool withUnits) const;
    std::string altitudeStr(double value, bool withunits) const {
        return altitudeStr(value, altitudeDecPlaces, withunits);
    }
    std::string altitudeStr(double value, int decplaces, bool withunits) const {
        return LengthStrEx(value, decplaces, altitudeUnits, withunits);
    }
    std::string LinearDim(double metres) const { return LinearDim(metres, LinearDecPlaces); }
    std::string LinearDim(double metres, int decplaces, bool trim = false) const;
    std::string PaperDim(double metres) const { return LengthStrEx(metres, PaperDecplaces, PaperUnits, false); }
    std::string FontDim(double metres) const { return LengthStrEx(metres, FontDecplaces, FontUnits, false); }

    // --- areas, value in square metres ---
    std::string areaStrEx(double value, int decplaces, int areaUnits, bool withUnits) const;
    std::string areaStrEx(double value, int decplaces, bool withUnits) const {
        return areaStrEx(value, decplaces, AreaUnits, withUnits);
    }
    std::string areaStr(double value, bool withUnits) const { return areaStrEx(value, areaDecPlaces, withUnits); }

    // --- angles, value in degrees ---
    std::string anglestr(double value, int decplaces, bool withUnits, int angleUnits) const;
    std::string angleStr(double value, int decplaces, bool withUnits) const {
        return anglestr(value, decplaces, withUnits, angleUnits);
    }
    std::string anglestr(double value, bool withUnits) const { return angleStr(value, angleDecPlaces, withUnits); }

    // --- longitudes and latitudes in degrees ---
    // longformat: the whole word East or West, else its first letter.
    std::string EastWestStr(double value, int latLongUnits, int decplaces, bool longformat) const {
        return latLongStr(value, latLongUnits, decplaces, longformat, "East", "West");
    }
    std::string EastWestStr(double value) const { return EastWestStr(value, latlongDecPlaces); }
    std::string EastWestStr(double value, int decplaces) const {
        return EastWestStr(value, latlongUnits, decplaces, false);
    }
    std::string NorthSouthStr(double value, int latLongUnits, int decplaces, bool longformat) const {
        return latLongStr(value, latLongUnits, decplaces, longformat, "North", "South");
    }
    std::string NorthSouthStr(double value) const { return NorthSouthStr(value, latlongDecPlaces); }
    std::string NorthSouthStr(double value, int decplaces) const {
        return NorthSouthStr(value, latlongUnits, decplaces, false);
    }

    // --- numbers typed by the user, converted to metric; 0 when not a number ---
    double LinearValue(const std::string& s) const { return typedValue(s, LinearUnits); }
    double AreaValue(const std::string& s) const { return typedValue(s, AreaUnits); }
    double PaperValue(const std::string& s) const { return typedValue(s, PaperUnits); }
    double FontValue(const std::string& s) const { return typedValue(s, FontUnits); }

    // --- coordinate pairs ---
    // format: 80 to 86 grid references, 200 to 202 longitude and latitude, others lengths.
    std::string CoordStr(double x, double y, double scale, int format, bool withunits, int decplaces);
    std::string CoordStr(double x, double y, double scale, int format, bool withunits) {
        return CoordStr(x, y, scale, format, withunits, 0);
    }
    std::string CoordStr(double x, double y, int format, bool withunits) {
        return CoordStr(x, y, 0, format, withunits, 0);
    }
    std::string CoordStr(double x, double y, bool withunits) { return CoordStr(x, y, coordinateFormat, withunits); }
    std::string CoordStr(double x, double y) { return CoordStr(x, y, true); }
    // The form above with LinearDecPlaces set to decplaces for the call.
    std::string CoordStr(double x, double y, int decplaces);

    // --- British National Grid references of grid metres ---
    // format: 80 km, 81 and 85 100 m, 82 and 86 10 m, 83 1 m, 84 land parcel;
    // 85 and 86 put blanks between the parts.
    static std::string OrdnanceSurveyStr(double x, double y, int format);
    // False, with x and y unchanged, unless the first letter is H, N, S or T.
    static bool OrdnanceSurveyToXY(const std::string& name, double& x, double& y);

    // --- round values for scales, distances and grids ---
    static double NeatNumber(double number, int NeatOption);
    static double NeatScale(double scale) { return NeatNumber(scale, 0); }
    // The ground interval of a grid whose cells are at most maxmm millimetres at the scale.
    static double appropriateGrid(double scale, double maxmm, int& subdivs);
    static double appropriateGrid(double scale, double maxmm) {
        int subdivs = 0;
        return appropriateGrid(scale, maxmm, subdivs);
    }
    static int appropriateSubDivs(double step);
    // Decimals for coordinates in LinearUnits at a map scale.
    int appropriateDecPlaces(double scale, bool fine = false) const;

private:
    int defaultUnit = 0;

    // A term of the interface-text group "units" in the user's language.
    static std::string unitsWord(const std::string& term);
    // A blank and the term looked up when units are wanted, else nothing.
    static std::string unitText(bool withUnits, const std::string& term);

    double typedValue(const std::string& s, int unitType) const;
    std::string metricLengthStr(double v, int decPlaces, bool withUnits) const;
    std::string imperialLengthStr(double v, int decPlaces, bool withUnits) const;
    std::string compoundLengthStr(double v, int decPlaces, int code, bool withUnits) const;
    std::string lengthSuffix(int code, bool withUnits) const;
    std::string metricAreaStr(double v, int decplaces, bool withUnits) const;
    std::string imperialAreaStr(double value, int decplaces, bool withUnits) const;
    std::string latLongStr(double value, int latLongUnits, int decplaces, bool longformat, const char* positive,
                           const char* negative) const;
};

// Keeps every setting of a unit record for a run of work that changes them (the decimal
// places of a run of texts, the angle unit of a position text) and puts them back when the
// scope ends.
class TunitsGuard {
public:
    explicit TunitsGuard(TunitsRec& target) : target_(target) { kept_.assign(target); }
    // Also sets the decimal places of lengths for the run.
    TunitsGuard(TunitsRec& target, int linearDecPlaces) : TunitsGuard(target) {
        target.LinearDecPlaces = linearDecPlaces;
    }
    ~TunitsGuard() { target_.assign(kept_); }
    TunitsGuard(const TunitsGuard&) = delete;
    TunitsGuard& operator=(const TunitsGuard&) = delete;

private:
    TunitsRec& target_;
    TunitsRec kept_;
};

extern TonDemand<Tunits> units;
