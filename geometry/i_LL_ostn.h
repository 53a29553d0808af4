#pragma once
// The British National Grid from ETRS89 latitude and longitude: the National Grid's
// transverse Mercator on GRS80 plus a shift interpolated from the 1 km grid of "gb.dat".
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "geometry/i_LL_tm.h"

class Tostn02 : public TqvObject {
public:
    static constexpr int kNodesPerRow = 701;  // eastings 0 to 700 km
    static constexpr int kRowBytes = kNodesPerRow * 8;

    // Takes the data folder from the services object's program folder.
    Tostn02();
    ~Tostn02() override;
    Tostn02(const Tostn02&) = delete;
    Tostn02& operator=(const Tostn02&) = delete;

    // ETRS89 degrees to National Grid metres; true when all four nodes around had data.
    bool getXY(double lon, double lat, double& x, double& y);
    // National Grid metres to ETRS89 degrees; false, with (0, 0), when the shift cannot be removed.
    bool getLL(double& lon, double& lat, double x, double y);
    // The projection without the shift.
    void ETRSgetXY(double lon, double lat, double& x, double& y);
    // Removes the grid shift by iteration; the success of the last look-up.
    bool OSGBtoETRS(double x, double y, double& ex, double& ey);
    // The interpolated shift at ETRS89 grid coordinates; true when all four nodes had data.
    bool getShifts(double x, double y, double& dx, double& dy);

    bool Airy() const { return fAiry; }
    void setAiry(bool value);
    double getM(double phi) const { return tm.getM(phi); }
    void getPvn2(double phi, double& rho, double& nu, double& eta2) const { tm.getPvn2(phi, rho, nu, eta2); }
    static double rp(double base, int power) { return Ttm::rp(base, power); }

    double Aa = 0, Ab = 0, Ae2 = 0, An = 0;
    double F0 = 0.9996012717;
    double Long0 = 0, lat0 = 0;  // radians
    double n0 = -100000, e0 = 400000;
    int f = 0;  // the data file, 0 until first use, -1 when it could not be opened
    std::int32_t rows = 0;
    bool fAiry = false;
    std::string dir;  // folder of "gb.dat"

private:
    // The four nodes around a point, read once while the iterations stay in their cell.
    struct Tcell {
        bool read = false, ok = false;
        std::int64_t E = 0, N = 0;  // the south-west node, km
        double sx[4] = {}, sy[4] = {};
    };
    bool shiftIn(Tcell& cell, double x, double y, double& dx, double& dy);
    // The shift of a node in metres; false outside the grid or without data.
    bool node(std::int64_t e, std::int64_t n, double& dx, double& dy);
    void openGrid();
    std::vector<std::int32_t> shifts;  // east and north shift of every node, µm
    Ttm tm;  // the projection on Aa, Ab with the National Grid's origin
};

// The British grid converter of the run, created by the first coordinate system.
extern Tostn02* ostn;
