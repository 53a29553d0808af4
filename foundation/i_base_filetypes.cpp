// File-type codes of file names and type names: default extensions, classes and descriptions.
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "foundation/i_base_os.h"
#include "platform/system.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"

namespace {

// One file type, with everything the functions below can say about it. Lookups run in two
// directions: from a name through codesByName to a code, and from a code through rowOf to the
// extension, class and description. The two need not mirror each other, since several rows may
// share an extension while each name leads to one code: 28 has the extension "ntf", but "ntf"
// classifies to 9.
struct FileTypeRow {
    int code;
    std::array<const char*, 2> names;  // lower-case names classifying to the code; nullptr for none
    const char* ext;                   // the default extension, in its own case
    int fileClass;
    const char* description;           // nullptr: built from the extension
};

// In ascending order of code: when a name is listed twice, the later row wins.
constexpr FileTypeRow kFileTypes[] = {
    {0, {nullptr, nullptr}, "*", 0, "Any file (*.*)"},
    {1, {"dra", "dr$"}, "dra", 1, "Quorvale Drawing file (*.dra)"},
    {2, {"loc", nullptr}, "loc", 1, "Quorvale 3 Location file (*.loc)"},
    {3, {"bmp", nullptr}, "bmp", 2, "Windows bitmap (*.bmp)"},
    {4, {"tiff", "tif"}, "tif", 2, "Tagged Image File Format (*.tif)"},
    {5, {"jpg", "jpeg"}, "jpg", 2, "JPEG Image (*.jpg)"},
    {6, {"shp", nullptr}, "shp", 1, "ArcView Shape file (*.shp)"},
    {7, {"dxf", nullptr}, "dxf", 1, "AutoCAD Data Exchange File (*.dxf)"},
    {8, {"mif", nullptr}, "mif", 1, "MapInfo Interchage file (*.mif)"},
    {9, {"ntf", nullptr}, "ntf", 1, "Ordnance Survey (*.ntf)"},
    {10, {"htm", nullptr}, "htm", 5, "Web page (*.htm)"},
    {11, {"ter", nullptr}, "ter", 4, "Quorvale 3 Terrain (*.ter)"},
    {12, {"rst", nullptr}, "rst", 2, "Idrisi Raster file (*.rst)"},
    {13, {"doq", nullptr}, "doq", 2, "USGS Digital Orthoquad (*.doq)"},
    {14, {"ecw", "ncm"}, "ecw", 2, "ER Mapper image - version 2 (*.ecw)"},
    {15, {"dbf", nullptr}, "dbf", 3, "dBase/FoxPro data file (*.dbf)"},
    {16, {"mdb", nullptr}, "mdb", 3, "MS Access database (*.mdb)"},
    {17, {"geo", nullptr}, "geo", 0, "Quorvale project file (*.geo)"},
    {18, {"emf", nullptr}, "emf", 0, "Enhanced Metafile (*.emf)"},
    {19, {"rtf", nullptr}, "rtf", 0, "Rich Text Format (*.rtf)"},
    {20, {"txt", nullptr}, "txt", 0, "ASCII text file (*.txt)"},
    {21, {"mpk", nullptr}, "*", 0, nullptr},
    {22, {"xy", nullptr}, "xy", 0, "Quorvale survey data (*.xy)"},
    {23, {"stl", nullptr}, "stl", 0, "Quorvale 3 style file (*.stl)"},
    {24, {"xls", nullptr}, "xls", 3, "Excel spreadsheet (*.xls)"},
    {25, {"zip", nullptr}, "zip", 0, "Compressed data (*.zip)"},
    {26, {"pmf", nullptr}, "pmf", 0, "Portable Map Format (*.pmf)"},
    {27, {"csv", nullptr}, "csv", 3, "Comma separated variables (*.csv)"},
    {28, {"ntf_ll", nullptr}, "ntf", 1, "Ordnance Survey Land-Line (*.ntf)"},
    {29, {"ntf_contours", nullptr}, "ntf", 0, "Ordnance Survey Contours (*.ntf)"},
    {30, {"ntf_dtm", nullptr}, "ntf", 4, "Ordnance Survey DTM (*.ntf)"},
    {31, {"adf", "arcinfo"}, "adf", 0, "ArcInfo coverage (*.adf, arc.*)"},
    {32, {"doc", nullptr}, "doc", 0, "MS Word Document (*.doc)"},
    {33, {"pdf", nullptr}, "pdf", 0, "Adobe Acrobat (*.pdf)"},
    {34, {"wpt", nullptr}, "wpt", 0, nullptr},
    {35, {"dll", nullptr}, "dll", 0, "Dynamic Link Library (*.dll)"},
    {36, {"elk", nullptr}, "elk", 0, "External Link (*.elk)"},
    {37, {"clp", nullptr}, "clp", 0, "Control points (*.clp)"},
    {38, {"rub", nullptr}, "rub", 0, "Rubber sheet parameters (*.rub)"},
    {39, {"syb", nullptr}, "syb", 0, "Symbols (*.syb)"},
    {40, {"qvs", nullptr}, "qvs", 0, "Old symbols (*.qvs)"},
    {41, {"ntf_oscar", nullptr}, "ntf", 0, "Ordnance Survey Oscar (*.ntf)"},
    {42, {"log", nullptr}, "log", 0, "Data log file (*.log)"},
    {43, {"mtx", nullptr}, "mtx", 0, "Transformation matrix (*.mtx)"},
    {44, {"grd", nullptr}, "grd", 4, "Arc Grid (*.grd)"},
    {45, {"srf", nullptr}, "srf", 0, "Surfer (*.srf)"},
    {46, {"ap_csv", nullptr}, "csv", 0, "Address point (*.csv)"},
    {47, {"exe", nullptr}, "exe", 0, nullptr},
    {48, {"e00", nullptr}, "e00", 1, "ArcInfo uncompressed Export file (*.e00)"},
    {49, {"dlg", nullptr}, "dlg", 1, "USGS - Digital Line Graph (*.dlg)"},
    {50, {"grs", nullptr}, "grs", 1, "USGS LULC - Land Use and Land Cover (*.grs)"},
    {51, {"ini", nullptr}, "ini", 0, "Configuration file (*.ini)"},
    {52, {"rt1", nullptr}, "rt1", 1, "Tiger-Line (*.rt1)"},
    {53, {"vxp", nullptr}, "vxp", 1, "Idrisi vector export (*.vxp)"},
    {54, {"qve", nullptr}, "qve", 0, "Quorvale export (*.qve)"},
    {55, {"mbk", nullptr}, "mbk", 0, "Map book (*.mbk)"},
    {56, {"trk", nullptr}, "trk", 0, "Garmin PCX5 track (*.trk)"},
    {57, {"mst", nullptr}, "mst", 0, "Magellan wappoints (*.mst)"},
    {58, {"mtk", nullptr}, "mtk", 0, "Magelland tracks (*.mtk)"},
    {59, {"tra", nullptr}, "tra", 0, "Tracker file (*.tra)"},
    {60, {"wbf", nullptr}, "wbf", 0, "Web map format (*.wbf)"},
    {61, {"xyz", nullptr}, "xyz", 4, "Surfer surface (*.xyz)"},
    {62, {"dem", nullptr}, "*", 4, "USGS DEM (*.*)"},
    {63, {"ddf", nullptr}, "ddf", 0, "USGS SDTS (*.ddf)"},
    {64, {"tri", nullptr}, "tri", 0, "Quorvale Triangular Network (*.tri)"},
    {65, {"smp", nullptr}, "smp", 0, "Idrisi palette (*.smp)"},
    {66, {"lin", nullptr}, "lin", 0, "ArcInfo UNGEN (*.lin)"},
    {67, {"map", nullptr}, "map", 0, "Quorvale 2.x map assembly (*.map)"},
    {68, {"nes", nullptr}, "nes", 0, "USGS Digital Orthoquad (*.nes)"},
    {69, {"ses", nullptr}, "ses", 0, "USGS Digital Orthoquad (*.ses)"},
    {70, {"sws", nullptr}, "sws", 0, "USGS Digital Orthoquad (*.sws)"},
    {71, {"nws", nullptr}, "nws", 0, "USGS Digital Orthoquad (*.nws)"},
    {72, {"gpl", nullptr}, "gpl", 0, nullptr},
    {73, {"gml", nullptr}, "gml", 1, "Ordnance Survey GML (*.gml)"},
    {74, {"svg", nullptr}, "svg", 0, "Scaleable Vector Graphic (*.svg)"},
    {75, {"bna", nullptr}, "bna", 1, "Atlas GIS (*.bna)"},
    {76, {"dat", nullptr}, "dat", 0, "Surfer DTM (*.dat)"},
    {77, {"apr", nullptr}, "apr", 0, "Lotus Approach (*.apr)"},
    {78, {"img", nullptr}, "img", 0, "Idrisi image (*.img)"},
    {79, {"hgt", nullptr}, "hgt", 4, "Shuttle Radar DTM (*.hgt)"},
    {80, {"ptp", nullptr}, "ptp", 0, "Quorvale Page template (*.ptp)"},
    {81, {"mat", nullptr}, "mat", 0, "Quorvale Materials (*.mat)"},
    {82, {"act", nullptr}, "act", 0, "Quorvale Action script (*.act)"},
    {83, {"sfb", nullptr}, "sfb", 0, "Filter bands (*.sfb)"},
    {84, {nullptr, nullptr}, "asc", 0, "EDX DEM (*.asc)"},
    {85, {"xml", nullptr}, "xml", 0, "eXtensible Mark up Language (*.xml)"},
    {86, {"ostrelt", nullptr}, "ostrelt", 0, "Quorvale Ostrel Script (*.ostrelt)"},
    {87, {"ostrelg", nullptr}, "ostrelg", 0, "Quorvale Ostrel Drawing (*.ostrelg)"},
    {88, {"ostreld", nullptr}, "ostreld", 0, "Quorvale Ostrel Data (*.ostreld)"},
    {89, {"sdf", nullptr}, "sdf", 0, "Quorvale Spatial Data (*.sdf)"},
    {90, {"mlb", nullptr}, "mlb", 1, "Map library (*.mlb)"},
    {91, {"mky", nullptr}, "mky", 0, "Map key (*.mky)"},
    {92, {"mab", nullptr}, "mab", 0, "Map attributes (*.mab)"},
    {93, {"mpl", nullptr}, "mpl", 0, "Map palette (*.mpl)"},
    {94, {"mbs", nullptr}, "mbs", 0, "Map boundary styles (*.mbs)"},
    {95, {"msy", nullptr}, "msy", 0, "Map styles (*.msy)"},
    {96, {"mpag", nullptr}, "*", 0, "Map page (*.*)"},
    {97, {"mscr", nullptr}, "mscr", 0, "Map script (*.mscr)"},
    {98, {"mnx", nullptr}, "mnx", 0, "Map index (*.mnx)"},
    {99, {"ostrell", nullptr}, "ostrell", 0, "Quorvale Ostrel Styles (*.ostrell)"},
    {100, {"jp2", nullptr}, "jp2", 2, "JPEG 2000 (*.jp2)"},
    {101, {"qvdra", nullptr}, "QVdra", 1, "Quorvale 4 Drawing file (*.QVdra)"},
    {102, {"mtr", nullptr}, "mtr", 4, "Map terrain (*.mtr)"},
    {103, {"mtp", nullptr}, "mtp", 0, "Map terrain project (*.mtp)"},
    {104, {"styles", nullptr}, "styles", 0, "Quorvale 4 Styles (*.styles)"},
    {105, {"projection", nullptr}, "projection", 0, "Quorvale projection (*.projection)"},
    {106, {"textpanel", nullptr}, "textpanel", 0, "Quorvale text panel (*.textpanel)"},
    {107, {"scalebar", nullptr}, "scalebar", 0, "Quorvale scale bar (*.scalebar)"},
    {108, {"north", nullptr}, "north", 0, "Quorvale north point (*.north)"},
    {109, {"title", nullptr}, "title", 0, "Quorvale simple title (*.title)"},
    {110, {"legend", nullptr}, "legend", 0, "Quorvale legend (*.legend)"},
    {111, {"word", nullptr}, "word", 0, "Word document panel (*.word)"},
    {112, {"image", nullptr}, "image", 0, "Image panel (*.image)"},
    {113, {"page", nullptr}, "page", 0, "Quorvale Page template (*.page)"},
    {114, {"ps", nullptr}, "ps", 1, "Postscript lines only (*.ps)"},
    {115, {"eps", nullptr}, "eps", 1, "Encapsulted Postscript lines only (*.eps)"},
    {116, {"vector", nullptr}, "vector", 1, "Quorvale 4 vectors (*.vector)"},
    {117, {"layers", nullptr}, "layers", 0, "Quorvale 4 layers (*.layers)"},
    {118, {"mapproject", nullptr}, "mapproject", 0, "Quorvale 4 project (*.mapproject)"},
    {119, {"multi", nullptr}, "multi", 0, "Multi-point calibration (*.multi)"},
    {120, {"surface", nullptr}, "surface", 4, "Quorvale Surface (*.surface)"},
    {121, {"palette", nullptr}, "palette", 0, "Quorvale data palette (*.palette)"},
    {122, {"dsn", nullptr}, "dsn", 0, "ODBC Data Source (*.dsn)"},
    {123, {"datalink", nullptr}, "datalink", 0, "Quorvale data link (*.datalink)"},
    {124, {"picklist", nullptr}, "picklist", 0, "Quorvale pick list (*.picklist)"},
    {125, {"kml", nullptr}, "kml", 1, "Google Earth (*.kml)"},
    {126, {"kmz", nullptr}, "kmz", 1, "Google Earth compressed (*.kmz)"},
    {127, {"featurelist", nullptr}, "featurelist", 0, "Feature list (*.featurelist)"},
    {128, {"symbol", nullptr}, "symbol", 0, "Quorvale symbol (*.symbol)"},
    {129, {"symbols", nullptr}, "symbols", 0, "Quorvale symbols (*.symbols)"},
    {130, {"qvcolour", nullptr}, "QVcolour", 0, "Quorvale colours (*.QVcolour)"},
    {131, {"sid", nullptr}, "sid", 2, "MrSid (*.sid)"},
    {132, {"html", nullptr}, "html", 0, "Web page (*.html)"},
    {133, {"view", nullptr}, "view", 0, "Quorvale view (*.view)"},
    {135, {"topo", nullptr}, "topo", 0, "Quorvale topological polygons (*.topo)"},
    {136, {"qvxml", nullptr}, "qvxml", 0, "Quorvale XML (*.qvxml)"},
    {137, {"mdf", nullptr}, "mdf", 3, "MS SQL Server"},
    {138, {"myd", nullptr}, "myd", 3, "MYSQL Server"},
    {139, {"oracle", nullptr}, "oracle", 3, "Oracle database"},
    {140, {"png", nullptr}, "png", 2, "Portable Network Graphics (*.png)"},
    {141, {"time", nullptr}, "time", 0, "Quorvale time file (*.time)"},
    {142, {"avi", nullptr}, "avi", 5, "Audio Video Interleave (*.avi)"},
    {143, {"db3", "db"}, "db", 3, "SQLite database (*.db)"},
    {144, {"ado", nullptr}, "ado", 0, "ADO data connection"},
    {145, {"qvform", nullptr}, "QVform", 0, "Quorvale form (*.QVform)"},
    {146, {"gpx", nullptr}, "gpx", 1, "GPS Exchange format (*.gpx)"},
    {147, {"qvbits", nullptr}, "QVbits", 2, "Quorvale bitmap (*.QVbits)"},
    {148, {"qvter", nullptr}, "QVter", 4, "Quorvale terrain (*.QVter)"},
    {150, {"qvtemplate", nullptr}, "QVtemplate", 0, "Quorvale templates (*.QVtemplate)"},
    {153, {"qvsymbol", nullptr}, "QVsymbol", 0, "Quorvale symbols (*.QVsymbol)"},
    {154, {"asc", nullptr}, "asc", 4, "Arc Grid (*.asc)"},
    {155, {"qvrange", nullptr}, "QVrange", 0, "Quorvale range (*.QVrange)"},
    {156, {"qvnotes", nullptr}, "QVnotes", 0, "Quorvale notes (*.QVnotes)"},
    {157, {"qvdatum", nullptr}, "QVdatum", 0, "Quorvale datum (*.QVdatum)"},
    {158, {"qvproj", nullptr}, "QVproj", 0, "Quorvale projection (*.QVproj)"},
    {159, {"qvlist", nullptr}, "QVlist", 0, "Quorvale lists (*.QVlist)"},
    {160, {"docx", nullptr}, "docx", 0, "MS Word document (*.docx)"},
    {161, {"gif", nullptr}, "gif", 0, "Graphics Interchange Format (*.gif)"},
    {162, {"xlsx", nullptr}, "xlsx", 3, "MS Excel workbook (*.xlsx)"},
    {163, {"accdb", nullptr}, "accdb", 0, "Access 2007 database (*.accdb)"},
    {164, {"qvproject", nullptr}, "QVproject", 0, "Quorvale project (*.QVproject)"},
    {165, {"vml", nullptr}, "vml", 1, "OS VectorMap Local (*.vml)"},
    {166, {"wms", nullptr}, "wms", 2, "Web Map Service (*.wms)"},
    {167, {"mp3", nullptr}, "mp3", 5, "Audio file (*.mp3)"},
    {168, {"mov", nullptr}, "mov", 5, "Movie file (*.mov)"},
    {169, {"qt", nullptr}, "qt", 5, "Quick Time (*.qt)"},
    {170, {"qvtokens", nullptr}, "QVtokens", 5, "Quorvale tokens (*.QVtokens)"},
    {171, {"qvlingua", nullptr}, "QVlingua", 5, "Language (*.QVlingua)"},
    {172, {"qvwebmap", nullptr}, "QVwebmap", 5, "Quorvale web map (*.QVwebmap)"},
    {173, {"qvprojection", nullptr}, "QVprojection", 5, "Quorvale projection (*.QVprojection)"},
    {174, {"qvsight", nullptr}, "QVsight", 5, "Quorvale sight lines (*.QVsight)"},
    {175, {"qvbands", nullptr}, "QVbands", 5, "Quorvale bands (*.QVbands)"},
    {176, {"qvcontext", nullptr}, "QVcontext", 5, "Quorvale context (*.QVcontext)"},
    {177, {"qvnet", nullptr}, "QVnet", 5, "Quorvale network (*.QVnet)"},
    {178, {"qvnal", nullptr}, "QVnal", 5, "Quorvale nodes and links (*.QVnal)"},
    {179, {"qvwms", nullptr}, "QVwms", 2, "Web Map Services (*.QVwms)"},
    {180, {"swf", nullptr}, "swf", 5, "Flash animation (*.swf)"},
    {181, {"qvstyles", nullptr}, "QVstyles", 0, "Quorvale styles (*.QVstyles)"},
    {182, {"osm", nullptr}, "osm", 1, "Open Street Map (*.osm)"},
    {183, {"qvlegend", nullptr}, "qvlegend", 5, "legend template (*.QVlegend)"},
    {184, {"qvcollar", nullptr}, "qvcollar", 5, "map collar template (*.QVcollar)"},
    {185, {"qvpage", nullptr}, "qvpage", 5, "Quorvale page template (*.QVpage)"},
    {186, {"qvweb", nullptr}, "QVweb", 6, "Web-based file (*.QVweb)"},
    {187, {"tab", nullptr}, "tab", 1, "MapInfo TAB file (*.tab)"},
    {188, {"qvscript", nullptr}, "qvscript", 5, "Quorvale script (*.QVscript)"},
    {189, {"qvtri", nullptr}, "QVtri", 4, "Quorvale triangles (*.QVtri)"},
    {190, {"wmf", nullptr}, "wmf", 0, "Windows Metafile (*.wmf)"},
    {191, {"qvtree", nullptr}, "QVtree", 5, "Quorvale Tree (*.QVtree)"},
    {192, {"halvern", nullptr}, "Halvern", 5, "Quorvale Halvern (*.Halvern)"},
    {193, {"views", nullptr}, "Views", 5, "Quorvale view points (*.Views)"},
    {194, {"qvroad", nullptr}, "QVroad", 5, "Quorvale road definition (*.QVroad)"},
    {195, {"prj", nullptr}, "prj", 5, "Projection definition (*.prj)"},
    {255, {"*", nullptr}, "*", 0, "Any file (*.*)"},
};

// One data type of a field or value. These codes are numbered separately from the file-type codes:
// 5 is "boolean" here but a JPEG image in kFileTypes, so a code must go to the lookup of its own
// table.
struct DataTypeRow {
    int code;
    const char* name;
    int generic;  // 1 text, 3 integer, 6 floating point, 15 binary
};

// The codes have gaps, such as 8 and 12 to 14, so a code is searched for and can't be used as an
// index. Names may repeat: 61 and 67 are both "coordinates", so a name doesn't lead back to a
// single code.
constexpr DataTypeRow kDataTypes[] = {
    {1, "string", 1}, {2, "smallint", 3}, {3, "integer", 3}, {4, "word", 3}, {5, "boolean", 1},
    {6, "double", 6}, {7, "cardinal", 3}, {9, "date", 1}, {10, "time", 1}, {11, "datetime", 1},
    {15, "blob", 15}, {16, "memo", 1}, {17, "image", 15}, {19, "multi-line string", 1},
    {26, "linear dimension", 6}, {27, "area", 6}, {28, "paper dimension", 6}, {29, "notes", 15},
    {51, "colour", 1}, {52, "percent", 3}, {54, "filename", 15}, {61, "coordinates", 15},
    {62, "jpeg image", 1}, {66, "fuzzy", 1}, {67, "coordinates", 15}, {69, "filepath", 1},
};

// Finds the row of a data-type code, or nullptr for a code not in the table. Both callers test for
// nullptr and put their own default in its place.
const DataTypeRow* dataTypeOf(int code) {
    for (const DataTypeRow& row : kDataTypes)
        if (row.code == code) return &row;
    return nullptr;
}

// Finds the row of a file-type code by a linear scan. The pointer is into the constant table, so
// it stays valid for the whole run and nobody frees it. Negative codes and the gaps in the
// numbering, such as 134 or 149, give nullptr, which each caller must test before using the row.
const FileTypeRow* rowOf(int code) {
    // A scan is used because the position in the table isn't the code: after the gap at 134, code
    // 135 sits at index 134, and the last row jumps to 255.
    for (const FileTypeRow& row : kFileTypes)
        if (row.code == code) return &row;
    return nullptr;
}

// The code each name classifies to, that of the last row listing it; made once from the table.
const std::unordered_map<std::string_view, int>& codesByName() {
    // The map is filled on the first call, and C++ guarantees that this happens once even when
    // several threads arrive together. The string_view keys point at the string literals of the
    // table, which live as long as the program, so they never dangle. Names built at run time must
    // not be added as keys.
    static const std::unordered_map<std::string_view, int> codes = [] {
        std::unordered_map<std::string_view, int> made;
        // Assignment through made[name] overwrites an earlier entry, which is how the later row
        // wins; insert or emplace would keep the first one instead. Row 84 lists no names, so it
        // is never reached by name: "asc" classifies to 154.
        for (const FileTypeRow& row : kFileTypes)
            for (const char* name : row.names)
                if (name) made[name] = row.code;
        return made;
    }();
    return codes;
}

// The word a name is classified by: a bare word itself, a web address "htm", else its extension.
std::string classifyingKey(const std::string& name) {
    // The names in the table are lower case, so the key is lowered before the lookup; "Plan.DXF"
    // and "plan.dxf" both give "dxf" and then 7.
    const std::string lower = lowerAscii(name);
    // Without a dot the whole word is the key. This lets type names that aren't real extensions be
    // looked up, such as "ntf_ll" for 28 or "arcinfo" for 31, as well as plain words like "jpeg".
    if (lower.find('.') == std::string::npos) return lower;
    // This test comes before the extension is taken, because the part after the last dot of an
    // address may be a piece of the host name or a query. "htm" then classifies to 10.
    if (lower.rfind("http", 0) == 0) return "htm";
    // The table's names carry no leading dot, so the lookup depends on the extension coming back
    // without one.
    return Tos::ExtractFileExt(lower);
}

// An orthoquad with its keyword header, whatever its name. Only plain files are opened, so that
// a name of a pipe or a device never blocks or reads endlessly.
bool hasOrthoquadHeader(const Tos& services, const std::string& name) {
    static constexpr char kHeader[] = "BEGIN_USGS_DOQ_HEADER";
    // The terminating zero of the literal is left out, as the file holds only the 21 characters of
    // the keyword. As a constant it can also size the buffer below.
    constexpr std::uint32_t size = sizeof kHeader - 1;
    std::error_code error;
    // The overload taking an error_code reports a missing or unreachable file by returning false
    // instead of throwing, so classifying a name that isn't on the disk simply finds no header.
    if (!std::filesystem::is_regular_file(name, error)) return false;
    int f = -1;
    if (!services.fileOpen(f, name)) return false;
    char head[size];
    // The count read is checked first, so memcmp runs only when all 21 bytes of head were filled.
    // A shorter file, or a failed read that returns another count, gives false.
    const bool found = services.FileRead(f, head, size) == size && std::memcmp(head, kHeader, size) == 0;
    // The result is kept in found so that the file is closed on both outcomes before returning.
    services.FileClose(f);
    return found;
}

// Tells whether the signature's characters stand at offset at in the blob. pt must not be null;
// blobFormat checks that before the first call. The signature is measured with strlen, so it can't
// contain a zero byte.
bool blobStartsWith(const std::uint8_t* pt, std::size_t size, std::size_t at, const char* signature) {
    const std::size_t length = std::strlen(signature);
    // The length test guards the comparison: "PNG" at offset 1 needs a blob of at least 4 bytes,
    // and a shorter one gives false without being read.
    return size >= at + length && std::memcmp(pt + at, signature, length) == 0;
}

// The file name of a "QVBLOB": a 32-bit little-endian count at byte 6, then that many UTF-16
// characters; false when the name runs past the end of the blob.
bool blobFileName(const std::uint8_t* pt, std::size_t size, std::string& name) {
    constexpr std::size_t countAt = 6, nameAt = 10;
    // Besides making bytes 6 to 9 readable, this keeps size - nameAt below from wrapping round to
    // a huge unsigned number.
    if (size < nameAt) return false;
    // The top byte is widened before its shift. As a plain int, a value of 0x80 or more shifted by
    // 24 would reach the sign bit and turn the count negative, then huge once widened.
    const std::uint64_t count = pt[countAt] | pt[countAt + 1] << 8 | pt[countAt + 2] << 16 |
                                static_cast<std::uint64_t>(pt[countAt + 3]) << 24;
    // The room is divided by two rather than the count doubled, so nothing can overflow. A blob of
    // 20 bytes has 10 left for the name, so a count of 5 passes and 6 fails. The check comes
    // before the string is made, so a wild count never causes a large allocation.
    if (count > (size - nameAt) / 2) return false;
    std::u16string wide(count, u'\0');
    for (std::size_t i = 0; i < count; ++i)
        wide[i] = static_cast<char16_t>(pt[nameAt + 2 * i] | pt[nameAt + 2 * i + 1] << 8);
    // The caller's name is set only here, so it keeps its former value when the function returns
    // false. A count of 0 succeeds with no characters.
    name = utf16ToUtf8(wide);
    return true;
}

}  // namespace

// Classifies by name first and looks inside the file only as a last resort. Default is returned
// for a name that isn't in the table: "Map.JPEG" gives 5 whatever Default is, while "map.unknown"
// gives Default unless the header check below changes it.
int Tos::getFileTypeEx(const std::string& name, int Default) const {
    const auto named = codesByName().find(classifyingKey(name));
    int result = named == codesByName().end() ? Default : named->second;
    // No listed name maps to 0, so result is 0 only when the name was unknown and Default is 0. A
    // caller passing another Default therefore never causes a file to be opened. Names without a
    // dot are taken as type names and aren't looked for on disk. A known extension wins over the
    // file's contents.
    if (result == 0 && name.find('.') != std::string::npos && hasOrthoquadHeader(*this, name)) result = 13;
    return result;
}

// Returns the extension without a dot and in the table's own case, such as "QVdra" for 101. An
// unknown code gives "*", which is also the extension of some known rows, such as 62, so "*"
// doesn't prove that the code is unknown.
std::string Tos::getEXT(int ftype) {
    const FileTypeRow* row = rowOf(ftype);
    return row ? row->ext : "*";
}

// Uses the row's own text where there is one and otherwise builds one from the extension, so a new
// row may leave its description as nullptr.
std::string Tos::fileDescription(int code) {
    const FileTypeRow* row = rowOf(code);
    std::string text;
    if (row && row->description) {
        text = row->description;
    } else {
        // For 47 this gives "EXE file (*.exe)". An unknown code also comes here, as getEXT turns
        // it into "*", and ends as "* file (*.*)".
        const std::string ext = getEXT(code);
        text = upperAscii(ext) + " file (*." + ext + ")";
    }
    // Both the listed and the built texts pass through wd under the same "file types" heading, so
    // the text of a description in the table is also what wd receives. Changing its wording
    // changes that argument.
    return wd("file types", text);
}

// An unknown code gives 0, the same as the many known rows of class 0, so the result can't be used
// to test whether a code exists.
int Tos::FileClass(int fType) {
    const FileTypeRow* row = rowOf(fType);
    return row ? row->fileClass : 0;
}

// Names a class number as returned by FileClass, not a file-type code. Only three classes have a
// name here; the others used in the table, 0, 3, 5 and 6, give an empty string. So 4 (a TIFF) must
// first become class 2 to give "bitmap", while 4 passed directly gives "terrain".
std::string Tos::fileclassName(int value) {
    switch (value) {
        case 1: return "vector";
        case 2: return "bitmap";
        case 4: return "terrain";
        default: return "";
    }
}

// An unknown code gives an empty string, which no row uses as its name, so here empty does mean
// that the code isn't in the table.
std::string Tos::dataTypeStr(int ftType) {
    const DataTypeRow* row = dataTypeOf(ftType);
    return row ? row->name : "";
}

// Reduces a data type to one of the four kinds listed at DataTypeRow: "percent" (52) gives 3 and
// "area" (27) gives 6. An unknown code is treated as text, so callers get a usable kind for every
// number.
int Tos::genericType(int ftType) {
    const DataTypeRow* row = dataTypeOf(ftType);
    return row ? row->generic : 1;
}

// Tells the file-type code of a blob from its first bytes, using the same codes as kFileTypes. 0
// is kept for a null or empty blob; contents that match no signature give 5. The order of the
// tests doesn't matter, as no blob can match two of the signatures.
int Tos::blobFormat(const std::uint8_t* pt, std::size_t size, std::string& name) const {
    // Cleared before any return, so that a name left from an earlier call isn't taken for this
    // blob's; it is filled only for a "QVBLOB" whose name fits.
    name.clear();
    if (!pt || size == 0) return 0;
    if (size >= 2 && pt[0] == 0xFF && pt[1] == 0xD8) return 5;
    if (blobStartsWith(pt, size, 0, "BM")) return 3;
    if (blobStartsWith(pt, size, 0, "%PDF")) return 33;
    // A PNG file begins with the byte 0x89, which isn't a text character, so the letters are
    // looked for from offset 1.
    if (blobStartsWith(pt, size, 1, "PNG")) return 140;
    if (blobStartsWith(pt, size, 0, "QVNOTE")) return 156;
    // The && order matters: the count and name are read only once the marker is found. When the
    // name doesn't fit in the blob, control falls through to the final return with name still
    // empty.
    if (blobStartsWith(pt, size, 0, "QVBLOB") && blobFileName(pt, size, name)) {
        const int code = getFileType(name);
        // A stored name that classifies to nothing gives 5 rather than 0, keeping 0 for empty
        // blobs. The name is still handed back to the caller in that case.
        return code ? code : 5;
    }
    return 5;
}

// Vector equality compares the sizes before the bytes, so blobs of different length are unequal at
// once, and two empty blobs are equal.
bool Tos::BlobsEqual(const std::vector<std::uint8_t>& msOne, const std::vector<std::uint8_t>& msTwo) {
    return msOne == msTwo;
}

