#pragma once
// Coordinate systems by EPSG code: one WKT file and one key file per code under the
// user's application folder, made from "epsg.txt" of the program folder, the master list
// of known codes, and the datum shifts of "epsg towgs84.txt".
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"
#include "geometry/i_LL_datum.h"

class TProjParams;

class Tepsg : public TObject {
public:
    // Folders from the services object: the program folder and the user's application folder.
    Tepsg();
    // Folders given, each ending in a separator.
    Tepsg(std::string programFolder, std::string userFolder);
    Tepsg(const Tepsg&) = delete;
    Tepsg& operator=(const Tepsg&) = delete;

    // Loads the shift of the code for the ellipsoid into w; a code without a line leaves
    // w without a valid shift.
    void setCode(double a, double flattening, std::int32_t code);
    // Appends the key lines of a WKT; the PROJCS name, or "unknown" without one.
    static std::string WKTtoList(const std::string& s, TStringList& a);
    // 61 for the transverse Mercator methods, 62 for the Lambert conformal conics but the
    // west-orientated ones, else -1.
    static std::int32_t projCode(const std::string& s);
    static bool supported(const std::string& projName) { return projCode(projName) != -1; }
    // The code has a key file whose projection is one of the two families; sets unsupportedname.
    bool supported(std::int32_t code);
    // Fill a parameter record from key lines, from a code's files or from WKT text.
    bool getPP(TProjParams& p, const TStringList& list);
    bool getPP(TProjParams& p, std::int32_t code);
    bool getPP(TProjParams& p, std::int32_t code, const std::string& WKTstr);
    // Adds the system of a .prj file named after its code; false for a name that is no code.
    bool ImportPRJ(const std::string& filename);
    // Adds a system from WKT text when the code has no WKT file yet; false for a bad code.
    bool ImportIfAbsent(const std::string& code, const std::string& wktStr);
    // The WKT of a code without tabs and line breaks; empty without a WKT file.
    std::string getWKT(const std::string& code) const;

    // A code as taken from outside (file names, WKT, definition texts): 1 to 9 digits and
    // nothing else, so that it can name files inside the EPSG folders only.
    static bool validCode(const std::string& code);
    std::string wktFile(const std::string& code) const;  // <user>epsg/prj/<code>.prj
    std::string keyFile(const std::string& code) const;  // <user>epsg/<code>.ini
    std::string listFile() const;                         // <user>epsg list.txt

    TtoWGS84 w;             // the shift of the code filled last
    TStringList towgsList;  // code=dx,dy,dz[,rx,ry,rz,ppm]
    TStringList masterList; // code:name, the code as id
    std::string unsupportedname;
    std::string programDir, userDir;

private:
    void update();
    void regenerate();
    void loadMasterList();
    // Writes the key file of a code from its WKT; the PROJCS name.
    std::string writeKeyFile(const std::string& code, const std::string& wkt) const;
    void addImported(const std::string& code, const std::string& wkt);
};
