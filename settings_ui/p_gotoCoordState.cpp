/*
 * Keeps one point in two forms, grid and angles, and derives one from the other after each edit.
 * Typed text sets the grid pair and updateLatLong follows; a picked angle sets its half of the
 * other pair and updateGrid follows. The text functions only read the stored values.
 */
#include "settings_ui/p_gotoCoordState.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_gridref.h"

void TgotoCoordState::start(double x, double y) {
    x_ = x;
    y_ = y;
    updateLatLong();
}

bool TgotoCoordState::showsGridRef() const { return ll_.projection() == 0; }

bool TgotoCoordState::typeOrdinate(const std::string& text, double& ordinate) {
    if (!os->IsNumeric(text)) return false;
    // The reference is x_ or y_ itself, so it must be assigned before updateLatLong reads the
    // pair.
    ordinate = units_.LinearValue(text);
    updateLatLong();
    return true;
}

bool TgotoCoordState::typeEasting(const std::string& text) { return typeOrdinate(text, x_); }
bool TgotoCoordState::typeNorthing(const std::string& text) { return typeOrdinate(text, y_); }

bool TgotoCoordState::typeGridRef(const std::string& text) {
    if (!showsGridRef()) return false;
    TukGridRef ref;
    // Locals take the result, so a reference that fails to parse cannot disturb x_ and y_.
    double x = 0, y = 0;
    if (!ref.GridReftoXY(text, x, y)) return false;
    x_ = x;
    y_ = y;
    updateLatLong();
    return true;
}

void TgotoCoordState::pickLongitude(double degrees) {
    // Kept even when the grid conversion fails; x_ and y_ then stay at the last point that
    // converted.
    long_ = degrees;
    updateGrid();
}

void TgotoCoordState::pickLatitude(double degrees) {
    lat_ = degrees;
    updateGrid();
}

std::string TgotoCoordState::eastingText() const { return units_.LinearDim(x_, 2); }
std::string TgotoCoordState::northingText() const { return units_.LinearDim(y_, 2); }

std::string TgotoCoordState::gridRefText() const {
    return showsGridRef() ? TukGridRef().OScoord(x_, y_, 6, false) : std::string();
}

void TgotoCoordState::updateLatLong() {
    double lon = long_, lat = lat_;
    ll_.getLL(lon, lat, x_, y_);
    // The copies are taken over only when the conversion reports a valid result.
    if (ll_.validLL) long_ = lon, lat_ = lat;
}

void TgotoCoordState::updateGrid() {
    double x = x_, y = y_;
    if (ll_.getXY(long_, lat_, x, y)) x_ = x, y_ = y;
}

std::string distanceText(double metres) { return os->DoubleToString(metres, 3); }

double typedNumber(const std::string& text) {
    double d = 0;
    return os->StrToDouble(text, d) ? d : 0;
}

void endPoint(double x, double y, double distance, double direction, double& ex, double& ey) {
    // Clockwise from north puts the sine on x and the cosine on y: from (0, 0), distance 100 and
    // direction 90 end at about (100, 0), direction 180 at about (0, -100).
    const double a = direction * std::numbers::pi / 180;
    ex = x + std::sin(a) * distance;
    ey = y + std::cos(a) * distance;
}
