#pragma once
// The "Go to coordinate" page's state (TgotoCoordState): one point held as grid coordinates
// and as longitude and latitude, shown as easting and northing in the current linear unit,
// and on the British grid (projection code 0) as a 6-figure reference; and the texts of the
// small distance prompts (distanceText, typedNumber, endPoint).
//
// Rules:
// - Typed text that does not read (an easting, a northing, a reference) changes nothing: the
//   point keeps its last valid value, so OK always delivers one.
// - The typed text itself is never rewritten; the other forms follow it.
// - A conversion that fails leaves its outputs as they were.
#include <string>

class TlatLong;
class Tunits;

class TgotoCoordState {
public:
    TgotoCoordState(TlatLong& ll, const Tunits& units) : ll_(ll), units_(units) {}

    // The point to show first; the longitude and latitude follow.
    void start(double x, double y);
    // The reference row is shown only on the British grid.
    bool showsGridRef() const;

    // Each form typed; false (nothing changed) when it does not read.
    bool typeEasting(const std::string& text);
    bool typeNorthing(const std::string& text);
    bool typeGridRef(const std::string& text);
    void pickLongitude(double degrees);
    void pickLatitude(double degrees);

    double x() const { return x_; }
    double y() const { return y_; }
    double longitude() const { return long_; }
    double latitude() const { return lat_; }
    // Easting and northing in the current linear unit with 2 decimals.
    std::string eastingText() const;
    std::string northingText() const;
    // The 6-figure reference without sub-reference; empty off the British grid.
    std::string gridRefText() const;

private:
    bool typeOrdinate(const std::string& text, double& ordinate);
    void updateLatLong();
    void updateGrid();

    TlatLong& ll_;
    const Tunits& units_;
    double x_ = 0, y_ = 0, long_ = 0, lat_ = 0;
};

// A distance as its prompt shows it: at most 3 decimals, trailing zero decimals dropped, the
// locale's separator.
std::string distanceText(double metres);
// Text read with the locale's separators; 0 when it is not a number.
double typedNumber(const std::string& text);
// The end of a line of the distance from (x, y) in the direction, degrees clockwise from grid
// north, used as given (negative or above 360 too).
void endPoint(double x, double y, double distance, double direction, double& ex, double& ey);
