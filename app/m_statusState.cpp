/*
 * Decides what the status bar shows without drawing anything. The view's world cursor becomes
 * position texts, a percent event becomes a change between the scale box and the progress bar, and
 * two lines of a file become a GPS position with its text. Progress and GPS keep their last result
 * between calls, so the answer to an event depends on the one before it.
 */
#include "app/m_statusState.h"

#include <cmath>
#include <exception>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "platform/text_case.h"

namespace {

constexpr TColor kGreen = 0x008000;

bool namesTheNationalGrid(const std::string& projection) {
    const std::string p = plat::upperCase(projection);
    return p == "UK" || p == "UK NATIONAL GRID";
}

// Latitude and longitude of a map position; false where the system cannot give them.
bool toLatLong(TlatLong& ll, double x, double y, double& lon, double& lat) {
    // The conversion can fail by exception, by clearing validLL or by giving values that are not
    // finite. validLL is set beforehand so that a false left by an earlier conversion does not
    // count against this one.
    try {
        lon = x, lat = y;
        ll.validLL = true;
        ll.getLL(lon, lat, x, y);
        return ll.validLL && std::isfinite(lon) && std::isfinite(lat);
    } catch (const std::exception&) {
        return false;
    }
}

std::string latLongText(double lon, double lat, int decplaces) {
    return units->NorthSouthStr(lat, decplaces) + ", " + units->EastWestStr(lon, decplaces);
}

// The two numbers of the first two lines, point decimals; false when either is missing.
bool readTwoNumbers(const std::string& text, double& first, double& second) {
    TStringList lines;
    lines.setText(text);
    return lines.count() >= 2 && Tos::StrToDoubleUK(Tos::Trim(lines[0]), first) &&
           Tos::StrToDoubleUK(Tos::Trim(lines[1]), second);
}

}  // namespace

TpositionTexts positionTexts(const Tview& view, TlatLong* ll) {
    TpositionTexts t;
    const double x = view.worldx, y = view.worldy;
    if (!ll || !ll->isLatLong()) {
        t.coordinates = units->CoordStr(x, y, view.scale(), 0, true);
        if (ll ? ll->isUK() : namesTheNationalGrid(view.projection)) t.gridReference = Tunits::OrdnanceSurveyStr(x, y, 81);
    }
    double lon = 0, lat = 0;
    if (ll && toLatLong(*ll, x, y, lon, lat))
        t.latLong = units->EastWestStr(lon) + ",  " + units->NorthSouthStr(lat) + "  -  " + ll->getName();
    return t;
}

TprogressState::Tchange TprogressState::take(int percent) {
    // The percents 0, 5, 5, -1, -1, 0 give none, shown, none, updated, updated, hidden: the first
    // 0 equals the starting value, and a repeated negative still redraws.
    if (percent == percent_ && percent >= 0) return Tchange::none;
    percent_ = percent;
    const bool wasShown = shown_;
    shown_ = percent != 0;
    if (!shown_) return Tchange::hidden;
    return wasShown ? Tchange::updated : Tchange::shown;
}

TgpsPosition::Tread TgpsPosition::poll(const std::string& folder, TlatLong* ll) {
    const std::string file = folder + "gps.txt";
    if (!os->FileExists(file) || os->FileInUse(file)) return take("", true, ll);
    return take(os->ReadTextFile(file), false, ll);
}

TgpsPosition::Tread TgpsPosition::take(const std::string& content, bool inUse, TlatLong* ll) {
    colour = kGreen;
    double newLon = 0, newLat = 0;
    if (inUse || !readTwoNumbers(content, newLon, newLat)) return Tread::kept;
    // The new values stay in locals until they pass, so a rejected reading never leaves half a
    // position in the fields. Without a system, x and y are simply the longitude and latitude.
    double newX = newLon, newY = newLat;
    const bool onEarth = std::fabs(newLon) <= 180 && std::fabs(newLat) <= 90;
    if (!onEarth || (ll && (!ll->getXY(newLon, newLat, newX, newY) || !std::isfinite(newX) || !std::isfinite(newY)))) {
        text.clear();
        return Tread::cleared;
    }
    lon = newLon, lat = newLat, x = newX, y = newY;
    text = "GPS: " + latLongText(lon, lat, 2) + "  " + std::to_string(std::lround(x)) + ", " + std::to_string(std::lround(y));
    return Tread::fixed;
}

bool TgpsPosition::outsideMiddle(const Tview& view, double px, double py) {
    double xd = 0, yd = 0;
    view.screenXYd(px, py, xd, yd);
    const double w = view.box.width(), h = view.box.height();
    if (w <= 0 || h <= 0) return false;
    // Fractions of the view's size: on a view 400 wide, a point 90 from the left gives 0.225 and
    // counts as outside. The test above keeps an empty view from dividing by zero.
    const double fx = (xd - view.box.left) / w, fy = (yd - view.box.top) / h;
    return fx < 0.25 || fx > 0.75 || fy < 0.25 || fy > 0.75;
}

int statusPartAt(int x, const plat::Rect& northBox) {
    if (x >= northBox.right) return 2;
    return x >= northBox.left ? 1 : 0;
}

int progressFrame(int percent) { return percent % 3; }

int progressFrameRight(int barWidth, int frameWidth, int percent) {
    // With a bar of 200 and a frame of 40, 0 % gives 0 (the frame wholly left of the bar), 50 %
    // gives 120 and 100 % gives 240, where the frame has just left on the right.
    return static_cast<int>(std::lround((barWidth + frameWidth) * percent / 100.0));
}
