/*
 * Reads GPX files object by object and writes GPX 1.0 files. On reading, getnext walks the root's
 * children and hands waypoints, routes and tracks to their readers, which all store points through
 * appendVertex; the member running carries the last good time from point to point. On writing, the
 * body gathers in list while widen tracks the extent, and save joins it to head behind the bounds,
 * which are not known before then. The body keeps the order of the calls, and the GPX 1.0 schema
 * wants waypoints ahead of routes.
 */
#include "exchange/i_gpx.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_util.h"
#include "platform/date_time.h"

namespace {

// 1 January 2000, 00:00: the time of points before the first that has one.
constexpr TDateTime kFirstTime = 36526.0;

constexpr const char* kCreator = "Quorvale Vantor - https://www.quorvale.com";
constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/0";
constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
// Follows the namespace in xsi:schemaLocation, whose value is a pair of namespace and location
// with a blank between.
constexpr const char* kSchemaLocation = "http://www.topografix.com/GPX/1/0/gpx.xsd";

// The whole number before the stop character (or the end), taken off the front of text;
// false when there is none.
bool cutNumber(std::string_view& text, char stop, int& value) {
    const std::size_t end = std::min(text.find(stop), text.size());
    const std::string_view part = text.substr(0, end);
    // The whole part must be digits, so "5x" fails, while "05" reads as 5. On failure text is left
    // uncut.
    const auto [at, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || at != part.data() + part.size()) return false;
    // Takes the stop character off too: "2024-05-01" cut at '-' gives 2024 and leaves "05-01". The
    // min covers a number that ends the text with no stop after it.
    text.remove_prefix(std::min(end + 1, text.size()));
    return true;
}

// The minutes of a zone suffix: "Z", "", "+01:00", "-0530", "+02"; false for anything else.
bool zoneMinutes(std::string_view zone, int& minutes) {
    minutes = 0;
    // A time without a zone counts as universal time.
    if (zone.empty() || zone == "Z" || zone == "z") return true;
    if (zone[0] != '+' && zone[0] != '-') return false;
    const int sign = zone[0] == '-' ? -1 : 1;
    std::string digits;
    for (const char c : zone.substr(1))
        if (c != ':') digits += c;
    // Once this has passed there are two or four plain digits, so the conversions below cannot
    // throw.
    if ((digits.size() != 2 && digits.size() != 4) || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int hours = std::stoi(digits.substr(0, 2)), mins = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
    if (hours > 23 || mins > 59) return false;
    // "-0530" gives -(5 * 60 + 30) = -330. The sign is that of the zone, so readGpxTime has to
    // subtract the result.
    minutes = sign * (hours * 60 + mins);
    return true;
}

// The date-time of a day and a second of it that may lie before or after that day.
bool encodeShifted(int year, int month, int day, int second, TDateTime& dt) {
    TDateTime midnight = 0;
    if (!plat::tryEncodeDateTime(year, month, day, 0, 0, 0, 0, midnight)) return false;
    constexpr int kDay = 24 * 60 * 60;
    // Rounds down, where plain division would round towards zero. Second -3600 gives -(89999 /
    // 86400) = -1 day, and the next line makes it 82800, which is 23:00 of the day before; 90000
    // gives 1 day and 01:00.
    const int days = second >= 0 ? second / kDay : -((kDay - 1 - second) / kDay);
    second -= days * kDay;
    plat::SystemTime date;
    // The day is moved first and decoded again, so that month and year ends come out right, and
    // the time of day is then encoded with the new date.
    return plat::tryDecodeDateTime(midnight + days, date) &&
           plat::tryEncodeDateTime(date.year, date.month, date.day, second / 3600, second / 60 % 60, second % 60, 0, dt);
}

// year-month-dayThh:mm:ss[.fraction][zone] as a universal time, the fraction dropped.
bool readGpxTime(std::string_view text, TDateTime& dt) {
    text = trimmedView(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // Each call cuts its number off the front of text, so the order of the calls is the order of
    // the format.
    if (!cutNumber(text, '-', year) || !cutNumber(text, '-', month) || !cutNumber(text, 'T', day) ||
        !cutNumber(text, ':', hour) || !cutNumber(text, ':', minute))
        return false;
    // Date, hour and minute are already cut off, so a '-' found here can only belong to the zone
    // and not to the date.
    const std::size_t zoneAt = std::min(text.find_first_of("Zz+-"), text.size());
    const std::string_view secondsText = text.substr(0, zoneAt);
    double seconds = 0;
    const auto [at, ec] = std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    int offset = 0;
    TDateTime check = 0;
    // Encoding the time as written serves as a range check. Without it an hour of 25 would be
    // carried silently into the next day by encodeShifted.
    if (secondsText.empty() || ec != std::errc() || at != secondsText.data() + secondsText.size() || seconds < 0 ||
        !zoneMinutes(text.substr(zoneAt), offset) ||
        !plat::tryEncodeDateTime(year, month, day, hour, minute, static_cast<int>(std::trunc(seconds)), 0, check))
        return false;
    // Taking off the offset gives universal time and may leave the day: 00:30 at +01:00 on 1
    // January is (30 - 60) * 60 = -1800 seconds, which is 23:30 on 31 December.
    return encodeShifted(year, month, day, hour * 3600 + (minute - offset) * 60 + static_cast<int>(seconds), dt);
}

}  // namespace

// The Z is written without any conversion, so dt must already be universal time.
std::string gpxTimeText(TDateTime dt) {
    plat::SystemTime t;
    // A value that is no date is written as 2000-01-01T00:00:00Z, so the element always holds a
    // readable time.
    if (!plat::tryDecodeDateTime(dt, t)) plat::tryDecodeDateTime(kFirstTime, t);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

Tgpx::Tgpx(const std::string& filename) {
    // After a failed load total stays 0, and percent then reports 100.
    if (!loadXmlDocument(*this, filename, ferror)) return;
    total = count(doc);
    startRead(doc, nd);
}

double Tgpx::percent() const { return total > 0 ? cnt * 100.0 / total : 100.0; }

void Tgpx::clearObject() {
    obType = 0;
    obName.clear();
    obDesc.clear();
    obFeature.clear();
    wayPtnames.clear();
    // Leaves exactly one empty chain, because appendVertex writes to xy.front() without checking
    // that there is one.
    xy.assign(1, Txyvalues());
    zValues.clear();
    timeValues.clear();
    // Starts each object afresh, so points without a time do not take one over from the object
    // before.
    running = kFirstTime;
}

bool Tgpx::getnext() {
    clearObject();
    if (doc.isEmpty()) return false;
    bool found = false;
    while (!found && nextrow(doc, nd)) {
        ++cnt;
        const std::string tag = name(nd);
        // Assumed true and taken back for other elements, so metadata such as bounds is counted in
        // cnt and passed over.
        found = true;
        if (tag == "wpt")
            readWaypoint(nd);
        else if (tag == "rte")
            readRoute(nd);
        else if (tag == "trk")
            readTrack(nd);
        else
            found = false;
    }
    if (!found) return false;
    // An object without a name takes its description, else its number in the file counting from 1
    // and including the named ones: a third object with neither is called "3".
    if (obName.empty()) obName = obDesc.empty() ? std::to_string(obcnt + 1) : obDesc;
    // Called before obcnt goes up, so the callback sees the number of objects before this one,
    // with the name already filled in.
    if (onItem) onItem(this);
    ++obcnt;
    return true;
}

// Adds one elevation and one time with each position, so a point without its own still has an
// entry. Longitude goes to x and latitude to y.
void Tgpx::appendVertex(const TxmlNode& pt, double elevation) {
    util->add(xy.front(), numberUK(attribute(pt, "lon")), numberUK(attribute(pt, "lat")));
    zValues.push_back(elevation);
    timeValues.push_back(running);
}

void Tgpx::readTime(const TxmlNode& time) {
    const std::string text = innerText(time);
    // On success the time also stands for later points of the object that have none; on failure
    // running keeps the time of the point before.
    if (TDateTime dt = 0; readGpxTime(text, dt)) {
        running = dt;
        return;
    }
    // One warning serves the whole file, since clearObject does not reset the flag.
    if (timeReported) return;
    timeReported = true;
    reportWarning("The GPS file " + filename() + " holds times that do not read, such as \"" + text +
                  "\"; their points take the time of the point before them.");
}

void Tgpx::readWaypoint(const TxmlNode& wpt) {
    obType = 1;
    double elevation = 0;
    TxmlNode child;
    if (startRead(wpt, child)) {
        while (nextrow(wpt, child)) {
            const std::string tag = name(child);
            if (tag == "name")
                obName = innerText(child);
            else if (tag == "desc")
                obDesc = innerText(child);
            else if (tag == "time")
                readTime(child);
            else if (tag == "sym")
                obFeature = innerText(child);
            else if (tag == "ele")
                elevation = numberUK(innerText(child));
        }
    }
    // Comes after the children because time and elevation are read from them. A waypoint without
    // children is still stored, with elevation 0 and the first time.
    appendVertex(wpt, elevation);
}

// Serves route and track points alike; with named false the names of the points are ignored.
void Tgpx::readRoutePoint(const TxmlNode& pt, bool named) {
    double elevation = 0;
    std::string pointName, pointDesc;
    TxmlNode child;
    if (startRead(pt, child)) {
        while (nextrow(pt, child)) {
            const std::string tag = name(child);
            if (tag == "ele")
                elevation = numberUK(innerText(child));
            else if (tag == "time")
                readTime(child);
            else if (named && tag == "name")
                pointName = innerText(child);
            else if (named && tag == "desc")
                pointDesc = innerText(child);
        }
    }
    appendVertex(pt, elevation);
    // Adds an entry even when both texts are empty, so that the names keep the same count as the
    // points read.
    if (named) wayPtnames.add(pointName.empty() ? pointDesc : pointName);
}

void Tgpx::readRoute(const TxmlNode& rte) {
    obType = 2;
    TxmlNode child;
    // A route without children still counts: getnext returns it as a line with no vertices.
    if (!startRead(rte, child)) return;
    while (nextrow(rte, child)) {
        const std::string tag = name(child);
        if (tag == "name")
            obName = innerText(child);
        else if (tag == "desc")
            obDesc = innerText(child);
        else if (tag == "rtept")
            readRoutePoint(child, true);
    }
}

void Tgpx::readTrack(const TxmlNode& trk) {
    obType = 2;
    TxmlNode child;
    if (!startRead(trk, child)) return;
    while (nextrow(trk, child)) {
        const std::string tag = name(child);
        if (tag == "name") {
            obName = innerText(child);
        } else if (tag == "trkseg") {
            TxmlNode pt;
            // An empty segment is passed over, and the segments after it are still read.
            if (!startRead(child, pt)) continue;
            // All segments go into the same chain, so two segments of three points make one line
            // of six. The running time carries over from one to the next as well.
            while (nextrow(child, pt))
                if (name(pt) == "trkpt") readRoutePoint(pt, false);
        }
    }
}

TgpxWrite::TgpxWrite(const std::string& filename) : fname(filename) {
    head.add(R"(<?xml version="1.0"?>)");
    // The opening tag is spread over the lines up to schemaLocation, which brings the closing
    // bracket, so only attributes may be added between them.
    head.add("<gpx");
    head.add(R"( version="1.0")");
    head.add(std::string(" creator=\"") + xmlEscape(kCreator) + "\"");
    head.add(std::string(" xmlns:xsi=\"") + kSchemaInstance + "\"");
    head.add(std::string(" xmlns=\"") + kGpxNamespace + "\"");
    head.add(std::string(" xsi:schemaLocation=\"") + kGpxNamespace + " " + kSchemaLocation + "\">");
    const plat::SystemTime now = plat::systemTimeNow();
    // Starts from a valid date so that the header has something to write should the encoding fail.
    TDateTime made = kFirstTime;
    plat::tryEncodeDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second, 0, made);
    head.add("<time>" + gpxTimeText(made) + "</time>");
}

void TgpxWrite::widen(double lon, double lat) {
    minx = std::min(minx, lon);
    miny = std::min(miny, lat);
    maxx = std::max(maxx, lon);
    maxy = std::max(maxy, lat);
}

// The parameters come as x and y, longitude first, while the tag is written with latitude first.
std::string TgpxWrite::position(const char* element, double lon, double lat) const {
    return std::string("<") + element + " lat=\"" + numberText(lat, decplace) + "\" lon=\"" +
           numberText(lon, decplace) + "\">";
}

// The children stand in the order the GPX 1.0 schema lays down, so a new one has to go in at its
// proper place.
void TgpxWrite::writeWayPt(double lon, double lat, double alt, const std::string& name, TDateTime dt,
                           const std::string& feature, const std::string& description) {
    widen(lon, lat);
    list.add(position("wpt", lon, lat));
    list.add(" <ele>" + numberText(alt, decplace) + "</ele>");
    list.add(" <time>" + gpxTimeText(dt) + "</time>");
    list.add(" <name>" + xmlEscape(name) + "</name>");
    list.add(" <desc>" + xmlCdata(description) + "</desc>");
    list.add(" <sym>" + xmlEscape(feature) + "</sym>");
    list.add(" <type>" + xmlCdata(feature) + "</type>");
    list.add("</wpt>");
}

void TgpxWrite::writeRoute(const Txyzvalues& xyz, const std::string& name, const TStringList* wayPtNames,
                           TDateTime dt, const std::string& feature, const std::string& description) {
    // Raised before use, so the number written counts this route too.
    ++routecnt;
    list.add("<rte>");
    list.add(" <name>" + xmlEscape(name) + "</name>");
    if (!description.empty()) list.add(" <desc>" + xmlCdata(description) + "</desc>");
    list.add(" <number>" + std::to_string(routecnt) + "</number>");
    // All points of the route share this one time, so the text is built once ahead of the loop.
    const std::string time = " <time>" + gpxTimeText(dt) + "</time>";
    for (std::size_t i = 0; i < xyz.size(); ++i) {
        const xyzrec& p = xyz[i];
        widen(p.x, p.y);
        list.add(position("rtept", p.x, p.y));
        list.add(" <ele>" + numberText(p.z, decplace) + "</ele>");
        list.add(time);
        // Point names may be missing or too few: with two names for three points the third takes
        // the name of the route.
        const bool own = wayPtNames && static_cast<int>(i) < wayPtNames->count();
        list.add(" <name>" + xmlEscape(own ? (*wayPtNames)[static_cast<int>(i)] : name) + "</name>");
        if (!feature.empty()) {
            list.add(" <sym>" + xmlEscape(feature) + "</sym>");
            list.add(" <type>" + xmlCdata(feature) + "</type>");
        }
        list.add("</rtept>");
    }
    list.add("</rte>");
}

void TgpxWrite::writeRoute(const Txyvalues& xy, const std::string& name, const TStringList* wayPtNames, TDateTime dt,
                           const std::string& feature, const std::string& description) {
    // Gives the points a height of 0 and uses the other overload, so the numbering and the extent
    // are kept in one place; an elevation of 0 is written for them.
    Txyzvalues xyz;
    xyz.reserve(xy.size());
    for (const xyrec& p : xy) xyz.push_back({p.x, p.y, 0});
    writeRoute(xyz, name, wayPtNames, dt, feature, description);
}

bool TgpxWrite::save() {
    // Bounds and body are added once only, so a second save, say after a failed one, writes the
    // same text again. Points written after the first save no longer reach the file.
    if (!complete) {
        complete = true;
        // Has to come ahead of the body, as the schema wants, but after the last point has widened
        // the extent. It has six decimals whatever decplace says.
        head.add("<bounds minlat=\"" + numberText(miny, 6) + "\" minlon=\"" + numberText(minx, 6) + "\" maxlat=\"" +
                 numberText(maxy, 6) + "\" maxlon=\"" + numberText(maxx, 6) + "\"/>");
        head.append(std::move(list));
        head.add("</gpx>");
    }
    return head.save(fname, ferror);
}
