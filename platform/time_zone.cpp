/*
 * Converts SystemTime records between universal time and zones by way of Qt's moments. An id goes
 * through zoneOf and a record through toQt, both giving nullopt for bad input, and fromQt turns
 * the resulting moment back into a record. Nothing is kept between calls here, so they may come in
 * any order.
 */
#include "platform/time_zone.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <optional>

namespace plat {

namespace {

// Zone ids name files of the database: none may climb out of it or point elsewhere.
bool plausibleId(const std::string& id) {
    return !id.empty() && id.front() != '/' && id.find("..") == std::string::npos;
}

std::optional<QTimeZone> zoneOf(const std::string& id) {
    // Comes before the constructor, which may look the id up as a file below the database's
    // folder.
    if (!plausibleId(id)) return std::nullopt;
    QTimeZone zone(QByteArray::fromStdString(id));
    if (!zone.isValid()) return std::nullopt;
    return zone;
}

// The record as a universal (or zone-less) Qt moment; nullopt when it is no valid moment.
std::optional<QDateTime> toQt(const SystemTime& t) {
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second, t.milliseconds);
    // QDate also takes years before 1 and after 9999, so the range is tested apart. The record's
    // dayOfWeek is not read.
    if (t.year < 1 || t.year > 9999 || !date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

bool fromQt(const QDateTime& moment, SystemTime& out) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Tested before the first assignment, so a failure leaves out untouched. A valid record can
    // still fail here: 9999-12-31 23:30 universal time is in year 10000 one hour east.
    if (!moment.isValid() || date.year() < 1 || date.year() > 9999) return false;
    out.year = static_cast<std::uint16_t>(date.year());
    out.month = static_cast<std::uint16_t>(date.month());
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0.
    out.dayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);
    out.day = static_cast<std::uint16_t>(date.day());
    out.hour = static_cast<std::uint16_t>(time.hour());
    out.minute = static_cast<std::uint16_t>(time.minute());
    out.second = static_cast<std::uint16_t>(time.second());
    out.milliseconds = static_cast<std::uint16_t>(time.msec());
    return true;
}

// Qt's own fixed-offset zones ("UTC+01:00") are not zones of the database.
bool isQtOffsetZone(const QByteArray& id) { return id.startsWith("UTC") && id.size() > 3; }

}  // namespace

std::vector<std::string> timeZoneIds() {
    std::vector<std::string> ids;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        if (!isQtOffsetZone(id)) ids.push_back(id.toStdString());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string systemTimeZoneId() { return QTimeZone::systemTimeZoneId().toStdString(); }

bool isTimeZone(const std::string& id) { return zoneOf(id).has_value(); }

std::string timeZoneIdOfWindowsName(const std::string& windowsName) {
    if (windowsName.empty()) return {};
    return QTimeZone::windowsIdToDefaultIanaId(QByteArray::fromStdString(windowsName)).toStdString();
}

bool utcToZoneTime(const std::string& id, const SystemTime& utc, SystemTime& local) {
    const auto zone = zoneOf(id);
    const auto moment = toQt(utc);
    return zone && moment && fromQt(moment->toTimeZone(*zone), local);
}

bool zoneTimeToUtc(const std::string& id, const SystemTime& local, SystemTime& utc) {
    const auto zone = zoneOf(id);
    const auto wall = toQt(local);
    if (!zone || !wall) return false;
    const QDateTime inZone(wall->date(), wall->time(), *zone);
    if (inZone.isValid()) return fromQt(inZone.toUTC(), utc);
    // The wall time, read as universal, is less than a day from the real moment, so a day earlier
    // lies before the skip. New York, 2024-03-10 02:30: the offset is -18000, giving 07:30
    // universal time.
    const int offsetBefore = zone->offsetFromUtc(wall->addDays(-1));
    return fromQt(wall->addSecs(-offsetBefore), utc);
}

bool utcToLocalTime(const SystemTime& utc, SystemTime& local) {
    const auto moment = toQt(utc);
    return moment && fromQt(moment->toLocalTime(), local);
}

bool zoneOffsetRange(const std::string& id, int year, int& lowest, int& highest) {
    const auto zone = zoneOf(id);
    if (!zone || year < 1 || year > 9999) return false;
    const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    // Only changes are listed below, so the offset already in force must be the starting value; a
    // zone without changes keeps it as both results.
    lowest = highest = zone->offsetFromUtc(start);
    // The millisecond taken off keeps out a change at the next year's first instant. London in
    // 2024 starts at 0 and changes to 3600 and back, giving 0 and 3600.
    for (const QTimeZone::OffsetData& change : zone->transitions(start, start.addYears(1).addMSecs(-1))) {
        lowest = std::min(lowest, change.offsetFromUtc);
        highest = std::max(highest, change.offsetFromUtc);
    }
    return true;
}

}  // namespace plat
