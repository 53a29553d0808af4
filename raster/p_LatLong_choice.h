#pragma once
// What the projection chooser panel (p_LatLong_panel) shows and changes, without widgets:
// the caller's parameter record (TProjParams) edited in one of three ways, a national grid,
// an EPSG code, or parameters by hand, with the lists each way offers, the datum's
// description and the panel's rows.
//
// Rules:
// - The record is the caller's; every user change writes into it and shows it again (show),
//   which decides the one ticked choice: national grids for projection 0, 66 or 67 without a
//   positive EPSG code; EPSG for a positive code; else manual.
// - The national grids, EPSG and datum lists are filled on the first show; the families and
//   zones on every show.
// - An EPSG code without a definition, or of an unsupported projection, is replaced by 27700
//   after a message; a .prj file whose name is no EPSG code is refused with a message.
// - Sizes are in pixels already scaled (os.gp) and multiplied by magnify.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TProjParams;

class TprojChoice {
public:
    enum class Way { national, epsg, manual };
    static constexpr int kFallbackEpsg = 27700;

    // Shows the record: lists, selections, family, zone, hemisphere and datum.
    void show();
    Way way() const;

    // --- user changes; each leaves the record shown again ---
    void chooseNationalGrid(int item);
    // The EPSG item's code when supported; else the message and 27700.
    void chooseEpsgItem(int item);
    // UTM zone 30 north to start from.
    void chooseManual();
    // Imports the .prj file named after its code and chooses that code; false, with the
    // message given, for a name that is no code or a file that does not import.
    bool importPrj(const std::string& filename);
    void chooseFamily(int item);
    void chooseZone(int item);
    void setSouth(bool value);
    // A number sets the value; other text leaves the record as it is.
    void setEasting(const std::string& text);
    void setNorthing(const std::string& text);
    void setScaling(const std::string& text);
    void chooseDatum(int item);
    // The record's definition into the file (through a temporary file); false, with the
    // reason in err, when it is not written.
    bool exportTo(const std::string& filename);
    // The file's definition into the record; false when it cannot be read.
    bool importFrom(const std::string& filename);

    // The family of a code's zones: their first number and count; 0 zones for families without.
    static int firstZone(int family);
    static int zoneCount(int family);
    // The top of the scroll area, and the panel's natural height.
    int scrollTop(const std::function<int(double)>& px) const;
    int naturalHeight(const std::function<int(double)>& px) const;

    TProjParams* pp = nullptr;
    bool onlyCustomizable = false, withGenericXY = false, assumed = false;
    int basecode = 0, zone = 1;
    bool south = false;
    TStringList britItems, epsgItems, datumItems, families, zones;  // text, and code as object
    int britIndex = -1, epsgIndex = -1, familyIndex = -1, zoneIndex = -1, datumIndex = -1;
    std::vector<std::string> desc;  // the datum's description lines
    std::string err;
    // Shows a message to the user (the reporting seam when not set).
    std::function<void(const std::string&)> onMessage;

private:
    void fillOnce();
    void fillFamilies();
    void fillZones();
    void describeDatum();
    void message(const std::string& text);
    int epsgItemOf(int code) const;
    void refillEpsg();
    void setProjection();

    bool filled_ = false;
};
