#pragma once
// The projection parameter record, the link between a stored and a displayed coordinate
// system, and the projection manager with its picker lists and zone codes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TlatLong;
class Tepsg;

// The parameters of a coordinate system as the dialogs edit them.
class TProjParams : public TObject {
public:
    // Scale factor 1, no EPSG code, then the definition of the setting "default projection".
    TProjParams();

    // Copies everything but the four flags.
    void assign(const TProjParams& p);
    // The record's definition text, and reading one into the record.
    std::string getdef() const;
    void setdef(const std::string& value);

    bool changed = false;    // for the editing dialogs
    bool isdefined = false;  // a non-empty definition was read
    double reflatitude = 0, reflongitude = 0;  // degrees
    double refeasting = 0, refnorthing = 0;    // metres
    double parallelNorth = 0, parallelSouth = 0;  // degrees
    double scaling = 1;
    std::string datumName;  // datum table name, inline definition or "epsg,a,1/f,k"; empty for WGS84
    bool singleParallel = false;
    bool southPositive = false;
    std::int32_t projection = 0;  // projection code, -1 for none
    std::int32_t epsgcode = -1;   // 0 after a failed EPSG lookup
};

// Converts points and boxes between the system a raster or layer is stored in (raw) and
// the map's display system. checkIfSame must be called once the records are set.
class TLLlink : public TObject {
public:
    TLLlink();
    ~TLLlink() override;
    TLLlink(const TLLlink&) = delete;
    TLLlink& operator=(const TLLlink&) = delete;

    TlatLong* LL() const { return fLL; }
    void setLL(TlatLong* value) { fLL = value; }
    TlatLong* displayLL() const { return fDisplayLL; }
    void setDisplayLL(TlatLong* value) { fDisplayLL = value; }
    TProjParams* DisplayPP() const { return fdisplayPP; }
    void setDisplayPP(TProjParams* value) { fdisplayPP = value; }
    TProjParams* pp() const { return fpp.get(); }
    bool isSame() const { return fisSame; }

    // Gives the raw system the raw record and decides whether the two systems differ.
    void checkIfSame();
    void ToDisplay(double& x, double& y);
    void ToDisplay(TpolyXyValues& xy);
    void ToRaw(double& x, double& y);
    void ToRawBounds(double& x1, double& y1, double& x2, double& y2);
    void ToDisplayBounds(double& x1, double& y1, double& x2, double& y2);

    double pendingx = 0, pendingy = 0;  // longitude and latitude handed to onToDisplay
    // When set, replaces the display system: it receives the raw point as WGS84 degrees in
    // pendingx, pendingy and leaves the display point there.
    TNotifyEvent onToDisplay;

private:
    using Convert = std::function<void(double&, double&)>;
    void convertBounds(double& x1, double& y1, double& x2, double& y2, const Convert& convert);

    TlatLong* fLL = nullptr;          // not owned
    TlatLong* fDisplayLL = nullptr;   // not owned
    TProjParams* fdisplayPP = nullptr;  // not owned
    std::unique_ptr<TProjParams> fpp;
    bool fisSame = false;
};

// The projection manager of the run (global projMan): a coordinate system of its own, the
// EPSG support, the projection lists of the pickers and the zone-bearing codes.
class TprojMan : public TObject {
public:
    TprojMan();
    ~TprojMan() override;
    TprojMan(const TprojMan&) = delete;
    TprojMan& operator=(const TprojMan&) = delete;

    // Each list refills the one list of the manager: translated names, the code as object.
    TStringList* getList();
    TStringList* getSList();
    TStringList* getBaseList();
    TStringList* getCList();
    TStringList* projections() { return getList(); }
    TStringList* standardProjections() { return getSList(); }
    TStringList* customProjections() { return getCList(); }
    TStringList* customizableProjections() { return getBaseList(); }

    // The family of a code (1 UTM, 347, 447, 542 or the code itself) with its zone and hemisphere.
    static int basecode(int code, int& zone, bool& south);
    // The code of a family, zone and hemisphere; zones are held within the family's range.
    static int getcode(int basecode, int zone, bool south);

    std::unique_ptr<TStringList> flist;
    std::unique_ptr<TlatLong> ll;
    std::unique_ptr<Tepsg> epsg;

private:
    TStringList* fill(bool full);
};
