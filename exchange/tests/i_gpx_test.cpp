/*
 * Checks reading GPX text into objects and writing objects as GPX text, and ends with a round trip
 * through both. The reading tests put a literal document in a file, open it with Tgpx and drain it
 * through gpxObjects(), which copies the reader's members after each getnext() because the next
 * call fills the same members again. The writing tests queue objects on TgpxWrite, call save() and
 * compare the file line by line. Positions in those lines are fixed: seven lines of head, a time
 * and the bounds come before the first object. Nothing is on disk until save(), so each reading
 * back has to follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/i_gpx.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/date_time.h"

namespace {

// One object as the reader held it after a getnext(). Elevations and times go by points read,
// vertices by distinct successive places, so the lists can differ in length: two points at one
// place give one vertex but two times.
struct GpxObject {
    int type;
    std::string name, desc, feature;
    Txyvalues vertices;
    Tdlist elevations;
    std::vector<TDateTime> times;
    std::vector<std::string> pointNames;
};

// Runs the reader to its end, so a reader can be drained once. The at(0) needs at least one chain
// of vertices for every object that getnext() announces and throws otherwise.
std::vector<GpxObject> gpxObjects(Tgpx& gpx) {
    std::vector<GpxObject> objects;
    while (gpx.getnext()) {
        // The initialisers must keep the member order of GpxObject: name, description and feature
        // are all strings, so a swap would still compile.
        GpxObject o{gpx.obType, gpx.obName, gpx.obDesc, gpx.obFeature, gpx.xy.at(0), gpx.zValues,
                 std::vector<TDateTime>(gpx.timeValues.begin(), gpx.timeValues.end()), {}};
        for (int i = 0; i < gpx.wayPtnames.count(); ++i) o.pointNames.push_back(gpx.wayPtnames[i]);
        objects.push_back(o);
    }
    return objects;
}

using GpxTest = ExchangeTest;

// Waypoints stand before, between and after the route and the tracks, so the expected list also
// proves that objects come in document order. Elevations, times and names are left out here and
// there to show what fills each gap, and the name in the metadata must not become an object.
const char* const kFile = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
 <metadata><name>not an object</name></metadata>
 <wpt lat="51.5" lon="-0.1"><ele>35.5</ele><time>2024-05-01T10:00:26.5Z</time><name>Mill &amp; pond</name>
  <desc><![CDATA[old <b>]]></desc><sym>Flag</sym></wpt>
 <rte><name>Route</name><desc>r</desc>
  <rtept lat="1" lon="2"><ele>5</ele><name>a</name></rtept>
  <rtept lat="1.5" lon="2.5"><desc>b</desc><time>2024-05-01T11:00:00+01:00</time></rtept>
  <rtept lat="1.6" lon="2.6"/>
 </rte>
 <wpt lat="52" lon="1"/>
 <trk><name>Three and two</name>
  <trkseg><trkpt lat="1" lon="1"><ele>1</ele></trkpt><trkpt lat="1.1" lon="1.1"/><trkpt lat="1.2" lon="1.2"><ele>3</ele></trkpt></trkseg>
  <trkseg><trkpt lat="2" lon="2"/><trkpt lat="2.1" lon="2.1"><ele>5</ele></trkpt></trkseg>
 </trk>
 <trk><trkseg>
  <trkpt lat="3" lon="3"><time>2024-05-01T12:00:00Z</time></trkpt><trkpt lat="3" lon="3"><time>2024-05-01T12:00:05Z</time></trkpt>
 </trkseg></trk>
 <wpt lat="0" lon="0"><desc>described</desc></wpt>
</gpx>)";

}  // namespace

TEST_F(GpxTest, ObjectsOfAFile) {
    // Set before the file is read: numbers in the document use a point, and 51.5 or 35.5 must come
    // out the same whatever separators are in force.
    setSeparators(u',', u'.');
    Tgpx gpx(file("walk.gpx", kFile));
    // The file is loaded in the constructor, so a failure to load shows here, before the first
    // getnext().
    ASSERT_TRUE(gpx.lastError().empty()) << gpx.lastError();
    int items = 0;
    // Adds one only when the sender is this very reader, so the count of 6 checks the number of
    // calls and their sender together.
    gpx.onItem = [&](TObject* sender) { items += sender == &gpx; };
    const std::vector<GpxObject> objects = gpxObjects(gpx);
    // Must stop the test on a mismatch, since the checks below index up to objects[5].
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(items, 6);
    EXPECT_EQ(gpx.percent(), 100);
    // The time a point gets when no time has been read before it in its object.
    const TDateTime first = dateTimeOf(2000, 1, 1);

    const GpxObject& mill = objects[0];
    EXPECT_EQ(mill.type, 1);
    EXPECT_EQ(mill.name, "Mill & pond");
    EXPECT_EQ(mill.desc, "old <b>");
    EXPECT_EQ(mill.feature, "Flag");
    // Longitude is x and latitude is y: lat 51.5 with lon -0.1 becomes {-0.1, 51.5}.
    EXPECT_EQ(mill.vertices, (Txyvalues{{-0.1, 51.5}}));
    EXPECT_EQ(mill.elevations, (Tdlist{35.5}));
    EXPECT_EQ(mill.times, (std::vector<TDateTime>{dateTimeOf(2024, 5, 1, 10, 0, 26)}));  // 26.5 s reads 26

    const GpxObject& route = objects[1];
    EXPECT_EQ(route.type, 2);
    EXPECT_EQ(route.name, "Route");
    EXPECT_EQ(route.desc, "r");
    EXPECT_EQ(route.vertices, (Txyvalues{{2, 1}, {2.5, 1.5}, {2.6, 1.6}}));
    // A point without an elevation gets 0 and does not repeat the 5 before it, unlike the times,
    // which do carry on.
    EXPECT_EQ(route.elevations, (Tdlist{5, 0, 0}));
    // No time before the first: 1 January 2000; the offset applied; the last takes the one before.
    EXPECT_EQ(route.times, (std::vector<TDateTime>{first, dateTimeOf(2024, 5, 1, 10), dateTimeOf(2024, 5, 1, 10)}));
    // The second point has only a description, which then serves as its name. The third has
    // neither and still takes an empty entry, which keeps the names in step with the points.
    EXPECT_EQ(route.pointNames, (std::vector<std::string>{"a", "b", ""}));

    EXPECT_EQ(objects[2].name, "3");  // the third object read, routes counting
    // The route before it ended at 10:00 on 1 May 2024, yet this waypoint gets 1 January 2000: the
    // running time does not pass from one object to the next.
    EXPECT_EQ(objects[2].times, (std::vector<TDateTime>{first}));

    const GpxObject& track = objects[3];
    EXPECT_EQ(track.name, "Three and two");
    EXPECT_EQ(track.feature, "");
    // Segments of three and two points are joined into one chain of five, so the break between
    // them is not kept.
    EXPECT_EQ(track.vertices.size(), 5u);
    EXPECT_EQ(track.elevations, (Tdlist{1, 0, 3, 0, 5}));
    EXPECT_EQ(track.times.size(), 5u);
    EXPECT_TRUE(track.pointNames.empty());

    const GpxObject& still = objects[4];
    EXPECT_EQ(still.name, "5");
    EXPECT_EQ(still.vertices, (Txyvalues{{3, 3}}));  // two points at one place: one vertex
    // Both times stay although the vertices fell together, so an index into the vertices does not
    // fit the times once a place repeats.
    EXPECT_EQ(still.times, (std::vector<TDateTime>{dateTimeOf(2024, 5, 1, 12), dateTimeOf(2024, 5, 1, 12, 0, 5)}));
    EXPECT_EQ(still.elevations.size(), 2u);

    // With no name the description is used; the object's number, as in "3" and "5" above, is the
    // last resort.
    EXPECT_EQ(objects[5].name, "described");
}

// Each text becomes one waypoint, so the single time of object i is the reading of case i.
TEST_F(GpxTest, TimesAreReadInUniversalTime) {
    struct Case {
        const char* text;
        TDateTime expected;
    };
    // The offset is taken off the clock time: 00:30 at -05:30 is 06:00, and 23:00 on 31 December
    // at -0200 is 01:00 on 1 January 2025. Fractions are cut, not rounded (59.999 gives 59), a
    // missing zone counts as universal time, and an offset of 25 hours makes the whole text
    // unreadable.
    const Case cases[] = {
        {"2024-05-01T10:00:26.5Z", dateTimeOf(2024, 5, 1, 10, 0, 26)},
        {"2024-05-01T10:00:59.999Z", dateTimeOf(2024, 5, 1, 10, 0, 59)},
        {"2024-05-01T11:00:00+01:00", dateTimeOf(2024, 5, 1, 10)},
        {"2024-05-01T00:30:00-05:30", dateTimeOf(2024, 5, 1, 6)},
        {"2024-12-31T23:00:00-0200", dateTimeOf(2025, 1, 1, 1)},
        {"2024-05-01T10:00:00", dateTimeOf(2024, 5, 1, 10)},
        {" 2024-05-01T10:00:00Z ", dateTimeOf(2024, 5, 1, 10)},
        {"2024-02-30T10:00:00Z", dateTimeOf(2000, 1, 1)},  // no such day: the running time
        {"yesterday", dateTimeOf(2000, 1, 1)},
        {"2024-05-01T10:00:00+25:00", dateTimeOf(2000, 1, 1)},
    };
    std::string text = "<gpx>";
    // The texts go into the XML unescaped, so a new case must not contain markup characters.
    for (const Case& c : cases) text += std::string("<wpt lat=\"1\" lon=\"2\"><time>") + c.text + "</time></wpt>";
    // Made before the reader, so that reports are collected from its constructor on.
    TreportRecorder recorder;
    Tgpx gpx(file("times.gpx", text + "</gpx>"));
    const std::vector<GpxObject> objects = gpxObjects(gpx);
    ASSERT_EQ(objects.size(), std::size(cases));
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i].times, (std::vector<TDateTime>{cases[i].expected})) << cases[i].text;
    // Three of the ten times cannot be read, but one report comes, and it quotes the first of the
    // three in file order.
    ASSERT_EQ(recorder.reports.size(), 1u);  // once a file
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    EXPECT_NE(recorder.reports[0].text.find("2024-02-30T10:00:00Z"), std::string::npos);
}

TEST_F(GpxTest, FilesThatDoNotLoadGiveAnErrorAndNoObjects) {
    // path() only forms a name, file() also writes the bytes: the first case has no file behind
    // it, the second one that breaks off inside an open element.
    const std::pair<std::string, std::string> cases[] = {
        {path("missing.gpx"), "does not exist"},
        {file("cut.gpx", "<gpx><wpt lat=\"1\" lon=\"2\">"), "is not well-formed XML"},
    };
    for (const auto& [name, error] : cases) {
        Tgpx gpx(name);
        EXPECT_NE(gpx.lastError().find(error), std::string::npos) << gpx.lastError();
        EXPECT_FALSE(gpx.getnext());
        EXPECT_EQ(gpx.obcnt, 0);
    }
}

TEST_F(GpxTest, WrittenFileLineByLine) {
    const std::string name = path("out.gpx");
    TgpxWrite writer(name);
    const TDateTime when = dateTimeOf(2024, 5, 1, 9, 8, 7);
    writer.writeWayPt(-1.5, 52.25, 35.5, "Mill & <pond>", when, "Flag", "a ]]> b");
    // Three names for a route of five vertices: the fourth and fifth points must take the route's
    // own name, as the check of pointNames below expects.
    const TStringList three = [] {
        TStringList names;
        for (const char* n : {"p1", "p2", "p3"}) names.add(n);
        return names;
    }();
    writer.writeRoute(Txyvalues{{0, 0}}, "first", nullptr, when, "", "");
    // A vertex with a z passes it on as the elevation; the overload without z writes 0.000000.
    writer.writeRoute(Txyzvalues{{1, 2, 3}}, "second", nullptr, when, "", "");
    writer.writeRoute(Txyvalues{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, "third", &three, when, "Dot", "d");
    ASSERT_TRUE(writer.save()) << writer.lastError();
    const std::vector<std::string> lines = linesOf(readFileBytes(name));
    const std::vector<std::string> head = {
        R"(<?xml version="1.0"?>)",
        "<gpx",
        R"( version="1.0")",
        R"( creator="Quorvale Vantor - https://www.quorvale.com")",
        R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")",
        R"( xmlns="http://www.topografix.com/GPX/1/0")",
        R"( xsi:schemaLocation="http://www.topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd">)",
    };
    ASSERT_GT(lines.size(), head.size() + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
    const std::string stamp = lines[7];
    // The moment of writing is not known here, so only the form is checked. The tag takes 6
    // characters, the stamp 20 and the closing tag 7, which makes 33; the T is at 6 + 10 = 16 and
    // the Z at 6 + 19 = 25.
    const bool stampForm = stamp.size() == 33 && stamp.rfind("<time>", 0) == 0 && stamp.substr(16, 1) == "T" &&
                           stamp.substr(25) == "Z</time>";
    EXPECT_TRUE(stampForm) << stamp;
    // The bounds stand ahead of the objects but span all of them, so they are final only after the
    // last write: latitude from the 0 of the first route to the 52.25 of the waypoint, longitude
    // from -1.5 to the 5 of the third route.
    EXPECT_EQ(lines[8], R"(<bounds minlat="0.000000" minlon="-1.500000" maxlat="52.250000" maxlon="5.000000"/>)");
    // A "]]>" in the description would end the CDATA section early, so it is split over two
    // sections that join again on reading. The feature appears twice, as sym and as type.
    const std::vector<std::string> waypoint = {
        R"(<wpt lat="52.250000" lon="-1.500000">)",
        " <ele>35.500000</ele>",
        " <time>2024-05-01T09:08:07Z</time>",
        " <name>Mill &amp; &lt;pond&gt;</name>",
        " <desc><![CDATA[a ]]]]><![CDATA[> b]]></desc>",
        " <sym>Flag</sym>",
        " <type><![CDATA[Flag]]></type>",
        "</wpt>",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 17), waypoint);
    const auto third = std::find(lines.begin(), lines.end(), " <name>third</name>");
    ASSERT_NE(third, lines.end());
    // The number counts the routes of this writer, the waypoint not included. A route's
    // description comes before its number, and both before its points.
    const std::vector<std::string> route = {
        " <name>third</name>", " <desc><![CDATA[d]]></desc>", " <number>3</number>",
        R"(<rtept lat="1.000000" lon="1.000000">)", " <ele>0.000000</ele>", " <time>2024-05-01T09:08:07Z</time>",
        " <name>p1</name>", " <sym>Dot</sym>", " <type><![CDATA[Dot]]></type>", "</rtept>",
    };
    EXPECT_EQ(std::vector<std::string>(third, third + 10), route);
    std::vector<std::string> pointNames;
    for (auto line = third; line != lines.end(); ++line)
        if (line->rfind(" <name>", 0) == 0) pointNames.push_back(*line);
    EXPECT_EQ(pointNames, (std::vector<std::string>{" <name>third</name>", " <name>p1</name>", " <name>p2</name>",
                                                    " <name>p3</name>", " <name>third</name>", " <name>third</name>"}));
    EXPECT_EQ(lines.back(), "</gpx>");
    const auto second = std::find(lines.begin(), lines.end(), " <name>second</name>");
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(*(second + 1), " <number>2</number>");  // no description: no desc line
}

TEST_F(GpxTest, EmptyWriterBoundsAndNothingWithoutSave) {
    const std::string name = path("empty.gpx");
    {
        // The writer is destroyed at the end of this block, so the check below also proves that
        // destruction does not write the file.
        TgpxWrite unsaved(name);
        unsaved.writeWayPt(1, 2, 3, "x", 0, "", "");
    }
    EXPECT_FALSE(std::filesystem::exists(name));
    // Forms the same line as the writer does. The fields run from year to second at fixed width,
    // so comparing the texts compares the times.
    const auto utcNow = [] {
        const plat::SystemTime t = plat::systemTimeNow();
        return "<time>" + gpxTimeText(dateTimeOf(t.year, t.month, t.day, t.hour, t.minute, t.second)) + "</time>";
    };
    // The two readings enclose only the constructor, so a stamp taken later, at save(), could fall
    // outside them.
    const std::string before = utcNow();
    TgpxWrite writer(name);
    const std::string after = utcNow();
    ASSERT_TRUE(writer.save());
    const std::vector<std::string> lines = linesOf(readFileBytes(name));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_LE(before, lines[7]);  // the universal time of the making
    EXPECT_LE(lines[7], after);
    // With no point written the limits keep their reversed start, the smallest values at the top
    // of the range and the largest at the bottom, so that a first point can replace both.
    EXPECT_EQ(lines[8], R"(<bounds minlat="90.000000" minlon="180.000000" maxlat="-90.000000" maxlon="-180.000000"/>)");
    EXPECT_EQ(lines[9], "</gpx>");
    // A folder that is missing does not stop the constructor; the failure comes out of save().
    TgpxWrite nowhere(path("no such folder/x.gpx"));
    EXPECT_FALSE(nowhere.save());
    EXPECT_NE(nowhere.lastError().find("cannot be written"), std::string::npos);
}

TEST_F(GpxTest, WrittenObjectsReadBack) {
    const std::string name = path("round.gpx");
    const TDateTime when = dateTimeOf(2023, 11, 30, 23, 59, 58);
    TgpxWrite writer(name);
    // The values survive the text exactly: six decimals hold -0.123456, and the time has whole
    // seconds. The name adds a two-byte UTF-8 letter and an ampersand, the description a "]]>"
    // that has to be split and joined.
    writer.writeWayPt(-0.123456, 51.5, 12.25, "Caf\xC3\xA9 & bar", when, "Pin", "x ]]> y <z>");
    TStringList names;
    names.add("start");
    writer.writeRoute(Txyzvalues{{1, 2, 3}, {4, 5, 6}}, "R", &names, when, "", "");
    ASSERT_TRUE(writer.save());
    Tgpx gpx(name);
    const std::vector<GpxObject> objects = gpxObjects(gpx);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "Caf\xC3\xA9 & bar");
    EXPECT_EQ(objects[0].desc, "x ]]> y <z>");
    EXPECT_EQ(objects[0].feature, "Pin");
    EXPECT_EQ(objects[0].vertices, (Txyvalues{{-0.123456, 51.5}}));
    EXPECT_EQ(objects[0].elevations, (Tdlist{12.25}));
    EXPECT_EQ(objects[0].times, (std::vector<TDateTime>{when}));
    EXPECT_EQ(objects[1].vertices, (Txyvalues{{1, 2}, {4, 5}}));
    EXPECT_EQ(objects[1].elevations, (Tdlist{3, 6}));
    // The list had one name for two vertices, so the writer gave the second point the route's
    // name, and that is what comes back.
    EXPECT_EQ(objects[1].pointNames, (std::vector<std::string>{"start", "R"}));
}
