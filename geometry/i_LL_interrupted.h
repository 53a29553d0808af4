#pragma once
// An interrupted world projection: a modified conic north of 15 degrees, three southern
// lobes about their own centre meridians, Antarctica as a piece of its own, and a western
// interruption through the Bering Strait and the Pacific. Sphere lengths in metres.
#include <cstdint>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tsorvick : public TObject {
public:
    // (centreX, centreY) is the map position of (20 E, 15 N).
    Tsorvick(double centreX, double centreY);

    // Projects a point in degrees whose longitude lies within the left-edge range of its latitude.
    void getXY(double lon, double lat, double& x, double& y) const;
    // The point in radians; true when (x, y) lies on the map.
    bool getLL(double& lon, double& lat, double x, double y);
    // Cuts a chain of (longitude, latitude) in degrees at the interruptions; the projected
    // pieces go to results.
    void processLine(const Txyvalues& xy);
    // Empties results and the inverse's table.
    void clear();

    // The shape; degrees unless said.
    static double SorvickEdge(double lon);  // latitude of the Antarctic boundary
    static bool InAntarctica(double lon, double lat);
    static double Getalaska(double lat);
    static double SorvickLeftedge(double lat);  // longitude of the western interruption
    // 0, 1 or 3: the southern lobe (or the longitude band north of it); 4: Antarctica.
    static std::int32_t inZone(double lon, double lat);
    double integral(double lat) const;  // radians
    static double factor(double d);     // radians, d = latitude - k
    void antArcticLLtoXY(double lon, double lat, double& x, double& y) const;

    double long0 = 0;  // longitude shift, radians
    double ear = 6367467;
    double c = 1.6;
    double p0 = 0;  // radius of the 15 degree parallel from the apex
    double k = 0;   // 15 degrees in radians
    double rk = 0;
    double centrex = 0, centrey = 0;
    double ax = 0, ay = 0;  // the south pole at 20 E: centre of the Antarctic piece
    double step = 0;        // map metres per degree of latitude near the south pole
    double polex = 0, poley = 0;
    bool started = false;
    Tdlist lookup;  // radii of the whole-degree parallels from 15 N, built by getLL
    double zone1 = 0, zone3 = 0, zone0centre = 0, zone1centre = 0, zone3centre = 0;  // apex angles
    TpolyXyValues results;

private:
    void buildLookup();
    bool southernLL(double& lon, double& lat, double theta, double p) const;
    bool northernLL(double& lon, double& lat, double theta, double p) const;
    bool antarcticLL(double& lon, double& lat, double x, double y) const;
    void addPoint(std::size_t chain, double lon, double lat);
    // The two points where the segment leaves the zone of a for that of b; false when they
    // cannot be computed.
    static bool crossing(const xyrec& a, std::int32_t za, const xyrec& b, std::int32_t zb, xyrec& first,
                         xyrec& second);
};
