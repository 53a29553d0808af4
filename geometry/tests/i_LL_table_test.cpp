// The code table of the coordinate system object: every code reaches its row, the codes
// of a range each reach their own zone, and every written form reads back as its code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "geometry/i_LL_table.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"
#include "geometry/tests/latlong_fixture.h"

namespace {

using Tcodes = std::pair<std::int32_t, std::int32_t>;  // first and last, both included

// The codes that convert, and those that have a display name.
constexpr Tcodes kConverting[] = {{0, 62},    {64, 67},   {100, 101}, {201, 260},
                                  {347, 358}, {447, 458}, {542, 550}, {3001, 3008}};
constexpr Tcodes kNamed[] = {{0, 62},    {64, 67},   {99, 101},  {201, 260}, {347, 358},
                             {447, 458}, {542, 550}, {999, 999}, {3001, 3007}};
// The codes with a definition text; the record writes -1 too.
constexpr Tcodes kWritten[] = {{0, 62},    {64, 67},   {99, 101},  {201, 260}, {347, 358},
                               {447, 458}, {542, 550}, {999, 999}, {3007, 3007}};

template <std::size_t n>
bool among(std::int32_t code, const Tcodes (&ranges)[n]) {
    for (const auto& [first, last] : ranges)
        if (code >= first && code <= last) return true;
    return false;
}

// A zone's own projection object, set up apart from the coordinate system object, takes
// (lon, lat) to (x, y) and (x, y) back to (lon, lat).
template <class Projection>
void bothWays(Projection& projection, double& lon, double& lat, double& x, double& y) {
    projection.getXY(lon, lat, x, y);
    projection.getLL(lon, lat, x, y);
}

void utmNorth(std::int32_t zone, double& lon, double& lat, double& x, double& y) {
    TuTM utm;
    utm.setZone(zone);
    bothWays(utm, lon, lat, x, y);
}

void utmSouth(std::int32_t zone, double& lon, double& lat, double& x, double& y) {
    TuTM utm;
    utm.setZone(zone);
    utm.setSouth(true);
    bothWays(utm, lon, lat, x, y);
}

void australian1984(std::int32_t zone, double& lon, double& lat, double& x, double& y) {
    Taus aus;
    aus.set94(false);
    aus.setZone(zone);
    bothWays(aus, lon, lat, x, y);
}

void australian1994(std::int32_t zone, double& lon, double& lat, double& x, double& y) {
    Taus aus;
    aus.setZone(zone);
    bothWays(aus, lon, lat, x, y);
}

void french(std::int32_t zone, double& lon, double& lat, double& x, double& y) {
    Tfrance france(datumMan, datumMan->datum(Tos::IndexOfKey(&datumMan->datums, Tfrance::datumName)));
    france.setZone(zone);
    france.getXY(*france.datum, lon, lat, x, y);
    france.getLL(*france.datum, lon, lat, x, y);
}

// The world projections take their code for a zone.
void world(std::int32_t code, double& lon, double& lat, double& x, double& y) {
    Tglobe globe;
    globe.fdatum = datumMan->wgs84;
    globe.fcode = code;
    bothWays(globe, lon, lat, x, y);
}

// Equal but for rounding, or both not a number (the Bonne conic about the equator).
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b)) || std::abs(a - b) <= 1e-12 * std::abs(b);
}

double beside(std::int32_t zone) { return zone * 6 - 183 + 1.5; }
double atThree(std::int32_t) { return 3.5; }
double atTwenty(std::int32_t) { return 20; }

}  // namespace

TEST(TcodeTable, RowsAreInCodeOrderAndEveryCodeFindsItsOwn) {
    const auto rows = codeRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].first, rows[i].last) << rows[i].first;
        if (i > 0) {
            EXPECT_LT(rows[i - 1].last, rows[i].first) << rows[i].first;
        }
        for (std::int32_t code = rows[i].first; code <= rows[i].last; ++code) EXPECT_EQ(codeRow(code), &rows[i]);
    }
    for (std::int32_t code = -5; code <= 3015; ++code) {
        const TcodeRow* row = codeRow(code);
        EXPECT_TRUE(!row || (code >= row->first && code <= row->last)) << code;
    }
}

TEST_F(LatLongTest, CodesThatConvertNothingLeaveValuesAsPassed) {
    TlatLong ll;
    for (std::int32_t code = -5; code <= 3015; ++code) {
        ll.setcode(code);
        EXPECT_EQ(ll.getDisplayName(code).empty(), !among(code, kNamed)) << code;
        if (among(code, kConverting)) continue;
        double x = 7, y = 8, lon = 3, lat = 4;
        EXPECT_TRUE(ll.getXY(25, 40, x, y));
        ll.getLL(lon, lat, 100000, 200000);
        EXPECT_TRUE(x == 7 && y == 8 && lon == 3 && lat == 4) << code;
    }
}

// Every code of a zone family converts in its own zone, both ways, and names it.
TEST_F(LatLongTest, EveryZoneCodeConvertsInItsZone) {
    struct Family {
        std::int32_t first, last, firstZone;
        void (*bothWays)(std::int32_t zone, double& lon, double& lat, double& x, double& y);
        double (*lon)(std::int32_t zone);
        double lat;
        const char* namePrefix;  // the display name: prefix, number, suffix; none for the world projections
        std::int32_t firstNumber;
        const char* nameSuffix;
    };
    const Family families[] = {
        {1, 60, 1, utmNorth, beside, 10, "UTM ", 1, ""},
        {201, 260, 1, utmSouth, beside, -10, "UTM ", 1, " South"},
        {347, 358, 47, australian1984, beside, -25, "Australia  ", 47, " (ANG 1984)"},
        {447, 458, 47, australian1994, beside, -25, "Australia  ", 47, " (ANG 1994)"},
        {542, 550, 42, french, atThree, 46, "France  Zone ", 1, ""},
        {64, 64, 64, world, atTwenty, 40, nullptr, 0, nullptr},
        {3001, 3007, 3001, world, atTwenty, 40, nullptr, 0, nullptr},
    };
    for (const Family& f : families)
        for (std::int32_t code = f.first; code <= f.last; ++code) {
            const std::int32_t zone = f.firstZone + code - f.first;
            double lon = f.lon(zone), lat = f.lat, x = 0, y = 0;
            TlatLong ll;
            ll.setcode(code);
            double gx = 0, gy = 0, glon = 0, glat = 0;
            ASSERT_TRUE(ll.getXY(lon, lat, gx, gy));
            f.bothWays(zone, lon, lat, x, y);
            EXPECT_TRUE(same(gx, x) && same(gy, y)) << code << ": " << gx << ", " << gy << " for " << x << ", " << y;
            ll.getLL(glon, glat, x, y);
            EXPECT_NEAR(glon, lon, 1e-9) << code;
            EXPECT_NEAR(glat, lat, 1e-9) << code;
            if (f.namePrefix) {
                EXPECT_EQ(ll.getDisplayName(code),
                          f.namePrefix + std::to_string(f.firstNumber + code - f.first) + f.nameSuffix);
            }
        }
}

// "Custom projection" is written but not read.
TEST_F(LatLongTest, EveryWrittenFormReadsBackAsItsCode) {
    TlatLong writer, reader;
    TProjParams record, readRecord;
    record.epsgcode = -1;
    for (std::int32_t code = -5; code <= 3015; ++code) {
        writer.setcode(code);
        const std::string text = writer.defstr(code);
        EXPECT_EQ(text.empty(), !among(code, kWritten)) << code;
        if (!text.empty() && code != 999) {
            reader.setcode(63);
            reader.setdef(text);
            EXPECT_EQ(reader.projection(), code) << text;
        }
        record.projection = code;
        const std::string recordText = record.getdef();
        EXPECT_EQ(recordText.empty(), code != -1 && !among(code, kWritten)) << code;
        if (!recordText.empty() && code != 999) {
            readRecord.projection = 63;
            readRecord.setdef(recordText);
            EXPECT_EQ(readRecord.projection, code) << recordText;
        }
    }
}
