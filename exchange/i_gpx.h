#pragma once
// GPS exchange files (.gpx).
//
// Tgpx reads a file through the foundation's document wrapper and hands back one object per
// getnext: a waypoint as a point (obType 1), a route or a track as a line (obType 2, the
// segments of a track joined in file order), with its name (else its description, else its
// number among the objects read), description, symbol (waypoints) and per vertex read an
// elevation (0 when none) and a time. A point without a time takes the time of the point
// before it in the object, the first 1 January 2000 00:00; times are read in UTC, offsets
// such as +01:00 applied and fractions of seconds dropped. A time that does not read keeps
// the running time and is reported once a file. A vertex at the place of the one before is
// dropped from the chain while its values are kept, so the value lists may be longer.
//
// TgpxWrite builds a GPX 1.0 file of waypoints and routes in memory; save writes it as UTF-8
// through a temporary file. Its own time stamp is the universal time of its making; the
// times given are written as they are, with "Z". Nothing is written without save.
#include <string>

#include "exchange/i_exchange.h"
#include "foundation/i_base_records.h"
#include "foundation/i_xml.h"

class Tgpx : public Txml {
public:
    // Loads the file; one that cannot be loaded gives no objects, with the reason in lastError.
    explicit Tgpx(const std::string& filename);

    // The next waypoint, route or track; false when none is left.
    bool getnext();
    double percent() const;
    const std::string& lastError() const { return ferror; }

    int total = 0;  // children of the root element
    int cnt = 0;    // root children visited so far
    TNotifyEvent onItem;  // after each object; the reader is the sender
    int obType = 0;       // 1 waypoint, 2 route or track
    int obcnt = 0;        // objects read so far
    std::string obName, obDesc, obFeature;
    TpolyXyValues xy;  // one chain: x longitude, y latitude
    Tdlist zValues;    // an elevation per vertex read
    Ttlist timeValues;  // a time per vertex read
    TStringList wayPtnames;  // of a route, a name per route point

private:
    void clearObject();
    void readWaypoint(const TxmlNode& wpt);
    void readRoute(const TxmlNode& rte);
    void readTrack(const TxmlNode& trk);
    // Appends the point's vertex, elevation and time; its name, else its description, for a route.
    void readRoutePoint(const TxmlNode& pt, bool named);
    void appendVertex(const TxmlNode& pt, double elevation);
    void readTime(const TxmlNode& time);

    TxmlNode nd;  // cursor over the root's children
    TDateTime running = 0;
    bool timeReported = false;
    std::string ferror;
};

class TgpxWrite {
public:
    explicit TgpxWrite(const std::string& filename);

    void writeWayPt(double lon, double lat, double alt, const std::string& name, TDateTime dt,
                    const std::string& feature, const std::string& description);
    // One route: x longitude, y latitude, z elevation; point i is named by wayPtNames[i]
    // when there is one, else by the route's name. Every point bears dt.
    void writeRoute(const Txyzvalues& xyz, const std::string& name, const TStringList* wayPtNames, TDateTime dt,
                    const std::string& feature, const std::string& description);
    void writeRoute(const Txyvalues& xy, const std::string& name, const TStringList* wayPtNames, TDateTime dt,
                    const std::string& feature, const std::string& description);
    // Completes the file with its bounds and writes it; false with the reason in lastError.
    // Called after the last write; a second call writes the same file again.
    bool save();
    const std::string& lastError() const { return ferror; }

    double minx = 180, miny = 90, maxx = -180, maxy = -90;
    int decplace = 6;
    int routecnt = 0;

private:
    void widen(double lon, double lat);
    std::string position(const char* element, double lon, double lat) const;

    TxmlLines list, head;
    bool complete = false;
    std::string fname;
    std::string ferror;
};

// The time as GPX writes it: year-month-dayThh:mm:ssZ.
std::string gpxTimeText(TDateTime dt);
