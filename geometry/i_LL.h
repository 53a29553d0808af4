#pragma once
// The coordinate system object: one projection code with the projection objects it needs,
// an optional EPSG code whose datum shift wraps every conversion, and the parameter
// record that dialogs edit. Longitudes and latitudes at the interface are WGS84 degrees,
// longitude first; grid values are metres, or degrees for the latitude/longitude codes.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "geometry/i_LL_datum.h"

class TstatePlane;
class TukGridRef;
class TProjParams;
class TprojMan;
class TuTM;
class Ttm;
class TirishTM;
class Taus;
class TIrishHelmert;
class TLambertsConic;
class Tfrance;
class Tglobe;
class Traw;
class Tortho;
class Tsorvick;

class TlatLong : public TObject {
public:
    // The British National Grid; the datum table and the British grid converter are made
    // when missing.
    TlatLong();
    ~TlatLong() override;
    TlatLong(const TlatLong&) = delete;
    TlatLong& operator=(const TlatLong&) = delete;

    // --- the projection ---
    std::int32_t projection() const { return fcode; }
    // Stores the code and prepares its projection object (the code table, i_LL_table.h).
    void setcode(std::int32_t value);
    bool getIsLL() const;  // codes 100 and 101
    bool isLatLong() const { return getIsLL(); }
    bool getIsUK() const { return fcode == 0; }
    bool isUK() const { return getIsUK(); }
    const std::string& datum() const { return fdatum; }

    // --- conversions ---
    // WGS84 degrees to grid coordinates. False, with x and y as passed, when a projection
    // failed; codes without a projection leave x and y as passed and succeed. Transverse
    // Mercators and conics take the longitude within 180 degrees of their central meridian.
    bool getXY(double lon, double lat, double& x, double& y);
    // Grid coordinates to WGS84 degrees; codes without a projection leave lon and lat as passed.
    // validLL tells whether the conversion succeeded: false on the British grid outside its shifts.
    void getLL(double& lon, double& lat, double x, double y);
    static bool ProbablyLL(double minx, double miny, double maxx, double maxy);
    static bool ProbablyNotLL(double minx, double miny, double maxx, double maxy);

    // --- names ---
    std::string getDisplayName(std::int32_t code) const;
    // The display name of the own code, with " (EPSG:<code>)" when the system has one.
    std::string getName() const;
    std::string FriendlyName() const { return getName(); }

    // --- definition text and MapInfo clause ---
    // "epsg," and the code for an EPSG system, otherwise defstr of the own code.
    std::string getdef() const;
    std::string definition() const { return getdef(); }
    // The written form of a code, with the parameters of the current projection objects.
    std::string defstr(std::int32_t code) const;
    void setdef(const std::string& value);
    void setDefinition(const std::string& value) { setdef(value); }
    // "CoordSys " and the MapInfo clause of the system.
    std::string getMIF() const;
    std::string MIFstr() const { return getMIF(); }
    // Reads a MapInfo clause; false, with the system unchanged, for a datum number that no
    // datum carries or numbers that do not read.
    bool setMIF(const std::string& value);

    // --- the parameter record ---
    // The own record, filled from the system; the caller does not free it.
    TProjParams& getP();
    TProjParams& params() { return getP(); }
    void setP(const TProjParams& value);
    // The datum of a datum name: "epsg,a,inverse flattening,scale factor" for the
    // ellipsoid by value (this system's own record), a name holding "=" for an inline
    // definition (the table's last row), else a table name without regard to case, WGS84
    // when the table has none.
    Tdatum* findDatum(const std::string& name);
    // The table name of a datum; empty for WGS84 and for records that no row holds.
    std::string datumName(const Tdatum* value) const;

    // --- state-plane zones ---
    // The zone table, made on first use; selecting a zone applies it to this system.
    TstatePlane& getSP();
    TstatePlane& StatePlane() { return getSP(); }
    void onStatePlane(TObject* sender);

    // Graticule interval for a map scale; units 0 degrees, 1 minutes, 2 seconds.
    static std::int32_t appropriateGrid(double scale, std::int32_t& units);

    // --- state, in the order of the data model ---
    std::unique_ptr<TstatePlane> fsp;
    std::int32_t fcode = 0;
    std::string fdatum;  // never assigned here
    std::unique_ptr<TProjParams> fp;
    std::unique_ptr<TuTM> utm;
    std::unique_ptr<TukGridRef> gridRef;
    std::unique_ptr<TLambertsConic> lc;
    std::unique_ptr<TIrishHelmert> irish;
    std::unique_ptr<TirishTM> irishTM;
    std::unique_ptr<Taus> aus;
    std::unique_ptr<Tfrance> france;
    std::unique_ptr<Ttm> tm;
    std::unique_ptr<Tortho> ortho;
    std::unique_ptr<Tglobe> globe;
    std::unique_ptr<Traw> raw;
    std::unique_ptr<Tsorvick> sorvick;
    Tdatums* datums = nullptr;  // the shared datum table, not owned
    TStringList standardProjections;  // display names with their codes as ids
    TStringList customProjection;
    bool validLL = false;  // set by every grid to latitude/longitude conversion
    std::int32_t epsgCode = -1;
    // The datum shift of this system's EPSG code, kept apart from the EPSG support's
    // shared shift so that systems of different codes each keep their own.
    TtoWGS84 epsgShift;
    // The ellipsoid given by value, also this system's own, for the same reason.
    Tdatum epsgEllipsoid;

private:
    void fillStandardLists();
    // Refreshes the own record from the EPSG files and takes the code's shift; a failed
    // lookup leaves EPSG code 0 and no shift.
    void takeEpsgShift();
};

// The projection manager of the run, created by the main window.
extern TprojMan* projMan;
