#pragma once
// The value of the latitude/longitude picker: a signed angle in decimal degrees held with
// its unsigned parts (whole degrees, whole and decimal minutes, seconds), rounded to
// thousandths of an arc second; and what a number typed into one of the editor's three
// fields (decimal degrees, decimal minutes, seconds) makes of it.
#include <string>

class TlatLongAngle {
public:
    enum class Field { Degrees, Minutes, Seconds };

    bool northSouth = true;  // a latitude; false for a longitude

    double angle() const { return fdecdegrees; }
    // The parts from the absolute value; positive when the value is not below 0.
    void setAngle(double value);
    bool positive() const { return fpositive; }
    int degrees() const { return fdegrees; }
    int minutes() const { return fminutes; }
    double decMinutes() const { return fdecMinutes; }
    double seconds() const { return fseconds; }

    // A number typed into a field, negated while the hemisphere box is ticked; false, with
    // nothing changed, when the text is no number or out of range (degrees beyond 90 on a
    // latitude or 180, minutes or seconds outside 0 to below 60).
    bool type(Field field, const std::string& text, bool ticked);
    // The hemisphere box: the angle takes its sign; the parts stay.
    void setHemisphere(bool ticked);

    // A field's number: the absolute decimal degrees, the decimal minutes or the seconds.
    double fieldValue(Field field) const;
    // A field's decimals: 6, 5 and 3 when decplaces is below 1, else decplaces + 1,
    // decplaces and decplaces.
    static int fieldDecimals(Field field, int decplaces);
    // The field's text with its decimals.
    std::string fieldText(Field field, int decplaces) const;

private:
    double fdecdegrees = 0;
    bool fpositive = true;
    int fdegrees = 0, fminutes = 0;
    double fdecMinutes = 0, fseconds = 0;
};
