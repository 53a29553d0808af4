#pragma once
// What the status bar shows, decided without drawing: the texts of the mouse position, the
// switch between the scale box and the progress bar, the GPS position read from "gps.txt",
// the part of the bar under the mouse and the placing of the animated progress frames.
// TstatusPanel (m_statusPanel, app_gui) draws them.
//
// Rules:
// - Position: a map without a coordinate system, or with one that is not latitude and
//   longitude, shows the world position in the linear units at the decimals of the view's
//   scale; on the National Grid (or without a system, a view whose projection is "UK" or
//   "uk national grid") a 100 m grid reference follows. A map with a system shows the
//   position's latitude and longitude and the system's name; where the conversion fails
//   (or gives no finite values) no latitude and longitude are shown.
// - Progress: the bar shows for any percent but 0 and goes at 0; a negative percent (busy
//   without a known part) always redraws, another only when it changed.
// - GPS: line 1 of "gps.txt" is the longitude, line 2 the latitude, with a point as decimal
//   separator. A file that is missing, in use or unreadable, or whose lines are not numbers,
//   leaves the last position; values outside ±180 and ±90 (or a position the map's system
//   cannot take) show nothing.
#include <string>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

class TlatLong;
class Tview;

// The texts of the mouse position, each empty when not shown.
struct TpositionTexts {
    std::string coordinates;    // navy: the world position
    std::string gridReference;  // blue: the National Grid reference
    std::string latLong;        // pale navy: latitude and longitude, "  -  " and the system's name
};

// The texts of the view's world cursor on the map's coordinate system (none: no system).
TpositionTexts positionTexts(const Tview& view, TlatLong* ll);

// The progress display's state, fed with every percent event.
class TprogressState {
public:
    enum class Tchange { none, shown, updated, hidden };
    // What the percent changes: shown (the bar replaces the scale box), updated (the bar
    // moves), hidden (the scale box is back) or none.
    Tchange take(int percent);
    bool busy() const { return shown_; }
    int percent() const { return percent_; }

private:
    int percent_ = 0;
    bool shown_ = false;
};

// The GPS position and its text.
class TgpsPosition {
public:
    enum class Tread { kept, cleared, fixed };
    // Reads "gps.txt" of the folder (with a trailing "/") onto the map's coordinate system.
    Tread poll(const std::string& folder, TlatLong* ll);
    // The same from the file's text; inUse stands for a file that cannot be read now.
    Tread take(const std::string& text, bool inUse, TlatLong* ll);
    bool shown() const { return !text.empty(); }
    // Whether the point lies outside the middle half of the view (below 25 % or above 75 %
    // of its width or height): tracking then centres the map on it.
    static bool outsideMiddle(const Tview& view, double x, double y);

    double lon = 0, lat = 0;  // degrees
    double x = 0, y = 0;      // map coordinates
    std::string text;         // "GPS: " latitude and longitude, "  " and x, y; empty: none
    TColor colour = 0;        // green once a poll ran
};

// The part of the bar at panel x: 0 none, 1 the north arrow, 2 the coordinate text right of it.
int statusPartAt(int x, const plat::Rect& northBox);

// The animated progress bar's frame for the percent: its number (0 to 2) and the x of its
// right edge on a bar barWidth wide.
int progressFrame(int percent);
int progressFrameRight(int barWidth, int frameWidth, int percent);
