/*
 * Checks how Tos works out a file type code from a name, a path, a header on disk or the first
 * bytes of a blob, and what it reports for a given code. One table drives both directions: names
 * must lead to the code, and the code back to its extension, class and description. Separate tests
 * cover fallbacks, translated descriptions and data type codes. The blob tests use the same codes,
 * since a blob that holds a file takes its type from the stored name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/testing/foundation_fixture.h"

namespace {

struct FileTypeCase {
    int code;
    // Spellings that must resolve to this code. Empty where no name leads to it, as for 84, whose
    // extension asc resolves to 154 instead.
    std::vector<std::string> names;
    // The exact text getEXT returns, capitals included: code 101 is found by "qvdra" but gives
    // back "QVdra". A "*" marks a type without an extension of its own.
    std::string ext;
    int fileClass;
    std::string description;
};

const FileTypeCase kFileTypeCases[] = {
    {0, {}, "*", 0, "Any file (*.*)"},
    {1, {"dra", "dr$"}, "dra", 1, "Quorvale Drawing file (*.dra)"},
    {2, {"loc"}, "loc", 1, "Quorvale 3 Location file (*.loc)"},
    {3, {"bmp"}, "bmp", 2, "Windows bitmap (*.bmp)"},
    {4, {"tiff", "tif"}, "tif", 2, "Tagged Image File Format (*.tif)"},
    {5, {"jpg", "jpeg"}, "jpg", 2, "JPEG Image (*.jpg)"},
    {6, {"shp"}, "shp", 1, "ArcView Shape file (*.shp)"},
    {7, {"dxf"}, "dxf", 1, "AutoCAD Data Exchange File (*.dxf)"},
    {8, {"mif"}, "mif", 1, "MapInfo Interchage file (*.mif)"},
    {9, {"ntf"}, "ntf", 1, "Ordnance Survey (*.ntf)"},
    {10, {"htm"}, "htm", 5, "Web page (*.htm)"},
    {11, {"ter"}, "ter", 4, "Quorvale 3 Terrain (*.ter)"},
    {12, {"rst"}, "rst", 2, "Idrisi Raster file (*.rst)"},
    {13, {"doq"}, "doq", 2, "USGS Digital Orthoquad (*.doq)"},
    {14, {"ecw", "ncm"}, "ecw", 2, "ER Mapper image - version 2 (*.ecw)"},
    {15, {"dbf"}, "dbf", 3, "dBase/FoxPro data file (*.dbf)"},
    {16, {"mdb"}, "mdb", 3, "MS Access database (*.mdb)"},
    {17, {"geo"}, "geo", 0, "Quorvale project file (*.geo)"},
    {18, {"emf"}, "emf", 0, "Enhanced Metafile (*.emf)"},
    {19, {"rtf"}, "rtf", 0, "Rich Text Format (*.rtf)"},
    {20, {"txt"}, "txt", 0, "ASCII text file (*.txt)"},
    {21, {"mpk"}, "*", 0, "* file (*.*)"},
    {22, {"xy"}, "xy", 0, "Quorvale survey data (*.xy)"},
    {23, {"stl"}, "stl", 0, "Quorvale 3 style file (*.stl)"},
    {24, {"xls"}, "xls", 3, "Excel spreadsheet (*.xls)"},
    {25, {"zip"}, "zip", 0, "Compressed data (*.zip)"},
    {26, {"pmf"}, "pmf", 0, "Portable Map Format (*.pmf)"},
    {27, {"csv"}, "csv", 3, "Comma separated variables (*.csv)"},
    {28, {"ntf_ll"}, "ntf", 1, "Ordnance Survey Land-Line (*.ntf)"},
    {29, {"ntf_contours"}, "ntf", 0, "Ordnance Survey Contours (*.ntf)"},
    {30, {"ntf_dtm"}, "ntf", 4, "Ordnance Survey DTM (*.ntf)"},
    {31, {"adf", "arcinfo"}, "adf", 0, "ArcInfo coverage (*.adf, arc.*)"},
    {32, {"doc"}, "doc", 0, "MS Word Document (*.doc)"},
    {33, {"pdf"}, "pdf", 0, "Adobe Acrobat (*.pdf)"},
    {34, {"wpt"}, "wpt", 0, "WPT file (*.wpt)"},
    {35, {"dll"}, "dll", 0, "Dynamic Link Library (*.dll)"},
    {36, {"elk"}, "elk", 0, "External Link (*.elk)"},
    {37, {"clp"}, "clp", 0, "Control points (*.clp)"},
    {38, {"rub"}, "rub", 0, "Rubber sheet parameters (*.rub)"},
    {39, {"syb"}, "syb", 0, "Symbols (*.syb)"},
    {40, {"qvs"}, "qvs", 0, "Old symbols (*.qvs)"},
    {41, {"ntf_oscar"}, "ntf", 0, "Ordnance Survey Oscar (*.ntf)"},
    {42, {"log"}, "log", 0, "Data log file (*.log)"},
    {43, {"mtx"}, "mtx", 0, "Transformation matrix (*.mtx)"},
    {44, {"grd"}, "grd", 4, "Arc Grid (*.grd)"},
    {45, {"srf"}, "srf", 0, "Surfer (*.srf)"},
    {46, {"ap_csv"}, "csv", 0, "Address point (*.csv)"},
    {47, {"exe"}, "exe", 0, "EXE file (*.exe)"},
    {48, {"e00"}, "e00", 1, "ArcInfo uncompressed Export file (*.e00)"},
    {49, {"dlg"}, "dlg", 1, "USGS - Digital Line Graph (*.dlg)"},
    {50, {"grs"}, "grs", 1, "USGS LULC - Land Use and Land Cover (*.grs)"},
    {51, {"ini"}, "ini", 0, "Configuration file (*.ini)"},
    {52, {"rt1"}, "rt1", 1, "Tiger-Line (*.rt1)"},
    {53, {"vxp"}, "vxp", 1, "Idrisi vector export (*.vxp)"},
    {54, {"qve"}, "qve", 0, "Quorvale export (*.qve)"},
    {55, {"mbk"}, "mbk", 0, "Map book (*.mbk)"},
    {56, {"trk"}, "trk", 0, "Garmin PCX5 track (*.trk)"},
    {57, {"mst"}, "mst", 0, "Magellan wappoints (*.mst)"},
    {58, {"mtk"}, "mtk", 0, "Magelland tracks (*.mtk)"},
    {59, {"tra"}, "tra", 0, "Tracker file (*.tra)"},
    {60, {"wbf"}, "wbf", 0, "Web map format (*.wbf)"},
    {61, {"xyz"}, "xyz", 4, "Surfer surface (*.xyz)"},
    {62, {"dem"}, "*", 4, "USGS DEM (*.*)"},
    {63, {"ddf"}, "ddf", 0, "USGS SDTS (*.ddf)"},
    {64, {"tri"}, "tri", 0, "Quorvale Triangular Network (*.tri)"},
    {65, {"smp"}, "smp", 0, "Idrisi palette (*.smp)"},
    {66, {"lin"}, "lin", 0, "ArcInfo UNGEN (*.lin)"},
    {67, {"map"}, "map", 0, "Quorvale 2.x map assembly (*.map)"},
    {68, {"nes"}, "nes", 0, "USGS Digital Orthoquad (*.nes)"},
    {69, {"ses"}, "ses", 0, "USGS Digital Orthoquad (*.ses)"},
    {70, {"sws"}, "sws", 0, "USGS Digital Orthoquad (*.sws)"},
    {71, {"nws"}, "nws", 0, "USGS Digital Orthoquad (*.nws)"},
    {72, {"gpl"}, "gpl", 0, "GPL file (*.gpl)"},
    {73, {"gml"}, "gml", 1, "Ordnance Survey GML (*.gml)"},
    {74, {"svg"}, "svg", 0, "Scaleable Vector Graphic (*.svg)"},
    {75, {"bna"}, "bna", 1, "Atlas GIS (*.bna)"},
    {76, {"dat"}, "dat", 0, "Surfer DTM (*.dat)"},
    {77, {"apr"}, "apr", 0, "Lotus Approach (*.apr)"},
    {78, {"img"}, "img", 0, "Idrisi image (*.img)"},
    {79, {"hgt"}, "hgt", 4, "Shuttle Radar DTM (*.hgt)"},
    {80, {"ptp"}, "ptp", 0, "Quorvale Page template (*.ptp)"},
    {81, {"mat"}, "mat", 0, "Quorvale Materials (*.mat)"},
    {82, {"act"}, "act", 0, "Quorvale Action script (*.act)"},
    {83, {"sfb"}, "sfb", 0, "Filter bands (*.sfb)"},
    {84, {}, "asc", 0, "EDX DEM (*.asc)"},
    {85, {"xml"}, "xml", 0, "eXtensible Mark up Language (*.xml)"},
    {86, {"ostrelt"}, "ostrelt", 0, "Quorvale Ostrel Script (*.ostrelt)"},
    {87, {"ostrelg"}, "ostrelg", 0, "Quorvale Ostrel Drawing (*.ostrelg)"},
    {88, {"ostreld"}, "ostreld", 0, "Quorvale Ostrel Data (*.ostreld)"},
    {89, {"sdf"}, "sdf", 0, "Quorvale Spatial Data (*.sdf)"},
    {90, {"mlb"}, "mlb", 1, "Map library (*.mlb)"},
    {91, {"mky"}, "mky", 0, "Map key (*.mky)"},
    {92, {"mab"}, "mab", 0, "Map attributes (*.mab)"},
    {93, {"mpl"}, "mpl", 0, "Map palette (*.mpl)"},
    {94, {"mbs"}, "mbs", 0, "Map boundary styles (*.mbs)"},
    {95, {"msy"}, "msy", 0, "Map styles (*.msy)"},
    {96, {"mpag"}, "*", 0, "Map page (*.*)"},
    {97, {"mscr"}, "mscr", 0, "Map script (*.mscr)"},
    {98, {"mnx"}, "mnx", 0, "Map index (*.mnx)"},
    {99, {"ostrell"}, "ostrell", 0, "Quorvale Ostrel Styles (*.ostrell)"},
    {100, {"jp2"}, "jp2", 2, "JPEG 2000 (*.jp2)"},
    {101, {"qvdra"}, "QVdra", 1, "Quorvale 4 Drawing file (*.QVdra)"},
    {102, {"mtr"}, "mtr", 4, "Map terrain (*.mtr)"},
    {103, {"mtp"}, "mtp", 0, "Map terrain project (*.mtp)"},
    {104, {"styles"}, "styles", 0, "Quorvale 4 Styles (*.styles)"},
    {105, {"projection"}, "projection", 0, "Quorvale projection (*.projection)"},
    {106, {"textpanel"}, "textpanel", 0, "Quorvale text panel (*.textpanel)"},
    {107, {"scalebar"}, "scalebar", 0, "Quorvale scale bar (*.scalebar)"},
    {108, {"north"}, "north", 0, "Quorvale north point (*.north)"},
    {109, {"title"}, "title", 0, "Quorvale simple title (*.title)"},
    {110, {"legend"}, "legend", 0, "Quorvale legend (*.legend)"},
    {111, {"word"}, "word", 0, "Word document panel (*.word)"},
    {112, {"image"}, "image", 0, "Image panel (*.image)"},
    {113, {"page"}, "page", 0, "Quorvale Page template (*.page)"},
    {114, {"ps"}, "ps", 1, "Postscript lines only (*.ps)"},
    {115, {"eps"}, "eps", 1, "Encapsulted Postscript lines only (*.eps)"},
    {116, {"vector"}, "vector", 1, "Quorvale 4 vectors (*.vector)"},
    {117, {"layers"}, "layers", 0, "Quorvale 4 layers (*.layers)"},
    {118, {"mapproject"}, "mapproject", 0, "Quorvale 4 project (*.mapproject)"},
    {119, {"multi"}, "multi", 0, "Multi-point calibration (*.multi)"},
    {120, {"surface"}, "surface", 4, "Quorvale Surface (*.surface)"},
    {121, {"palette"}, "palette", 0, "Quorvale data palette (*.palette)"},
    {122, {"dsn"}, "dsn", 0, "ODBC Data Source (*.dsn)"},
    {123, {"datalink"}, "datalink", 0, "Quorvale data link (*.datalink)"},
    {124, {"picklist"}, "picklist", 0, "Quorvale pick list (*.picklist)"},
    {125, {"kml"}, "kml", 1, "Google Earth (*.kml)"},
    {126, {"kmz"}, "kmz", 1, "Google Earth compressed (*.kmz)"},
    {127, {"featurelist"}, "featurelist", 0, "Feature list (*.featurelist)"},
    {128, {"symbol"}, "symbol", 0, "Quorvale symbol (*.symbol)"},
    {129, {"symbols"}, "symbols", 0, "Quorvale symbols (*.symbols)"},
    {130, {"qvcolour"}, "QVcolour", 0, "Quorvale colours (*.QVcolour)"},
    {131, {"sid"}, "sid", 2, "MrSid (*.sid)"},
    {132, {"html"}, "html", 0, "Web page (*.html)"},
    {133, {"view"}, "view", 0, "Quorvale view (*.view)"},
    {135, {"topo"}, "topo", 0, "Quorvale topological polygons (*.topo)"},
    {136, {"qvxml"}, "qvxml", 0, "Quorvale XML (*.qvxml)"},
    {137, {"mdf"}, "mdf", 3, "MS SQL Server"},
    {138, {"myd"}, "myd", 3, "MYSQL Server"},
    {139, {"oracle"}, "oracle", 3, "Oracle database"},
    {140, {"png"}, "png", 2, "Portable Network Graphics (*.png)"},
    {141, {"time"}, "time", 0, "Quorvale time file (*.time)"},
    {142, {"avi"}, "avi", 5, "Audio Video Interleave (*.avi)"},
    {143, {"db3", "db"}, "db", 3, "SQLite database (*.db)"},
    {144, {"ado"}, "ado", 0, "ADO data connection"},
    {145, {"qvform"}, "QVform", 0, "Quorvale form (*.QVform)"},
    {146, {"gpx"}, "gpx", 1, "GPS Exchange format (*.gpx)"},
    {147, {"qvbits"}, "QVbits", 2, "Quorvale bitmap (*.QVbits)"},
    {148, {"qvter"}, "QVter", 4, "Quorvale terrain (*.QVter)"},
    {150, {"qvtemplate"}, "QVtemplate", 0, "Quorvale templates (*.QVtemplate)"},
    {153, {"qvsymbol"}, "QVsymbol", 0, "Quorvale symbols (*.QVsymbol)"},
    {154, {"asc"}, "asc", 4, "Arc Grid (*.asc)"},
    {155, {"qvrange"}, "QVrange", 0, "Quorvale range (*.QVrange)"},
    {156, {"qvnotes"}, "QVnotes", 0, "Quorvale notes (*.QVnotes)"},
    {157, {"qvdatum"}, "QVdatum", 0, "Quorvale datum (*.QVdatum)"},
    {158, {"qvproj"}, "QVproj", 0, "Quorvale projection (*.QVproj)"},
    {159, {"qvlist"}, "QVlist", 0, "Quorvale lists (*.QVlist)"},
    {160, {"docx"}, "docx", 0, "MS Word document (*.docx)"},
    {161, {"gif"}, "gif", 0, "Graphics Interchange Format (*.gif)"},
    {162, {"xlsx"}, "xlsx", 3, "MS Excel workbook (*.xlsx)"},
    {163, {"accdb"}, "accdb", 0, "Access 2007 database (*.accdb)"},
    {164, {"qvproject"}, "QVproject", 0, "Quorvale project (*.QVproject)"},
    {165, {"vml"}, "vml", 1, "OS VectorMap Local (*.vml)"},
    {166, {"wms"}, "wms", 2, "Web Map Service (*.wms)"},
    {167, {"mp3"}, "mp3", 5, "Audio file (*.mp3)"},
    {168, {"mov"}, "mov", 5, "Movie file (*.mov)"},
    {169, {"qt"}, "qt", 5, "Quick Time (*.qt)"},
    {170, {"qvtokens"}, "QVtokens", 5, "Quorvale tokens (*.QVtokens)"},
    {171, {"qvlingua"}, "QVlingua", 5, "Language (*.QVlingua)"},
    {172, {"qvwebmap"}, "QVwebmap", 5, "Quorvale web map (*.QVwebmap)"},
    {173, {"qvprojection"}, "QVprojection", 5, "Quorvale projection (*.QVprojection)"},
    {174, {"qvsight"}, "QVsight", 5, "Quorvale sight lines (*.QVsight)"},
    {175, {"qvbands"}, "QVbands", 5, "Quorvale bands (*.QVbands)"},
    {176, {"qvcontext"}, "QVcontext", 5, "Quorvale context (*.QVcontext)"},
    {177, {"qvnet"}, "QVnet", 5, "Quorvale network (*.QVnet)"},
    {178, {"qvnal"}, "QVnal", 5, "Quorvale nodes and links (*.QVnal)"},
    {179, {"qvwms"}, "QVwms", 2, "Web Map Services (*.QVwms)"},
    {180, {"swf"}, "swf", 5, "Flash animation (*.swf)"},
    {181, {"qvstyles"}, "QVstyles", 0, "Quorvale styles (*.QVstyles)"},
    {182, {"osm"}, "osm", 1, "Open Street Map (*.osm)"},
    {183, {"qvlegend"}, "qvlegend", 5, "legend template (*.QVlegend)"},
    {184, {"qvcollar"}, "qvcollar", 5, "map collar template (*.QVcollar)"},
    {185, {"qvpage"}, "qvpage", 5, "Quorvale page template (*.QVpage)"},
    {186, {"qvweb"}, "QVweb", 6, "Web-based file (*.QVweb)"},
    {187, {"tab"}, "tab", 1, "MapInfo TAB file (*.tab)"},
    {188, {"qvscript"}, "qvscript", 5, "Quorvale script (*.QVscript)"},
    {189, {"qvtri"}, "QVtri", 4, "Quorvale triangles (*.QVtri)"},
    {190, {"wmf"}, "wmf", 0, "Windows Metafile (*.wmf)"},
    {191, {"qvtree"}, "QVtree", 5, "Quorvale Tree (*.QVtree)"},
    {192, {"halvern"}, "Halvern", 5, "Quorvale Halvern (*.Halvern)"},
    {193, {"views"}, "Views", 5, "Quorvale view points (*.Views)"},
    {194, {"qvroad"}, "QVroad", 5, "Quorvale road definition (*.QVroad)"},
    {195, {"prj"}, "prj", 5, "Projection definition (*.prj)"},
    {255, {"*"}, "*", 0, "Any file (*.*)"},
};

// toupper is defined only for EOF and values that fit an unsigned char, so the inner cast keeps a
// negative char from reaching it.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST_F(FoundationTest, EveryFileTypeByItsNamesExtensionClassAndDescription) {
    startOs();
    for (const FileTypeCase& row : kFileTypeCases) {
        for (const std::string& name : row.names) {
            EXPECT_EQ(os->getFileType(name), row.code) << name;
            EXPECT_EQ(os->getFileType("/data/maps/sheet 4." + upper(name)), row.code) << name;
            // The last point decides: "old.sheet.bmp" is read as bmp, not as sheet. The 7 is the
            // code for unknown names and must give way to the recognised type.
            EXPECT_EQ(os->getFileTypeEx("C:\\maps\\old.sheet." + name, 7), row.code) << name;
        }
        EXPECT_EQ(Tos::getEXT(row.code), row.ext) << row.code;
        EXPECT_EQ(Tos::FileClass(row.code), row.fileClass) << row.code;
        EXPECT_EQ(os->fileDescription(row.code), row.description) << row.code;
    }
}

// Sweeps FileClass over a whole range, so that gaps and codes outside the table are covered too.
// The index into byClass is the class number: code 30 stands in byClass[4] and expects 4, code 134
// stands in no list and expects 0.
TEST(FileTypes, ClassesOfEveryCode) {
    const std::vector<int> byClass[] = {
        {},
        {1, 2, 6, 7, 8, 9, 28, 48, 49, 50, 52, 53, 73, 75, 90, 101, 114, 115, 116, 125, 126, 146, 165, 182, 187},
        {3, 4, 5, 12, 13, 14, 100, 131, 140, 147, 166, 179},
        {15, 16, 24, 27, 137, 138, 139, 143, 162},
        {11, 30, 44, 61, 62, 79, 102, 120, 148, 154, 189},
        {10, 142, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 180, 183, 184, 185, 188, 191, 192,
         193, 194, 195},
        {186},
    };
    for (int code = -2; code <= 300; ++code) {
        int expected = 0;
        // Starts at 1 because the list for class 0 is left empty; a code found nowhere keeps the
        // initial 0. The bound 6 is the last index of byClass and has to grow with it.
        for (int fileClass = 1; fileClass <= 6; ++fileClass)
            for (int member : byClass[fileClass])
                if (member == code) expected = fileClass;
        EXPECT_EQ(Tos::FileClass(code), expected) << code;
    }
}

TEST(FileTypes, ClassNames) {
    const std::pair<int, const char*> names[] = {{1, "vector"}, {2, "bitmap"}, {4, "terrain"}, {0, ""},
                                                 {3, ""},       {5, ""},       {6, ""},        {-1, ""}};
    for (const auto& [value, name] : names) EXPECT_EQ(Tos::fileclassName(value), name) << value;
}

// Takes codes from the gaps and from outside the range. The outer ones would also show up a code
// cut to one byte: 256 would become 0, -1 would become 255 and 100000 would become 160, which are
// types with other descriptions.
TEST_F(FoundationTest, UnknownCodesHaveNoExtensionAndTheDefaultDescription) {
    startOs();
    for (int code : {-1, 134, 149, 151, 152, 196, 200, 254, 256, 100000}) {
        EXPECT_EQ(Tos::getEXT(code), "*") << code;
        EXPECT_EQ(Tos::FileClass(code), 0) << code;
        EXPECT_EQ(os->fileDescription(code), "* file (*.*)") << code;
    }
}

// Case is ignored, a name without a point is looked up as a whole, and a point in a folder name
// does not count with either kind of slash. Only the part after the last point matters, so
// "karte.kmz.bak" is not 126. A web address gives 10 whatever its ending, even for tile.png.
TEST_F(FoundationTest, NamesPathsAndWebAddresses) {
    startOs();
    const std::pair<const char*, int> cases[] = {
        {"C:\\Maps\\SITE.DRA", 1},
        {"/home/ann/maps/site.QVdra", 101},
        {"north", 108},
        {"ARCINFO", 31},
        {"*", 255},
        {"*.*", 255},
        {"http://example.org/index.htm", 10},
        {"https://example.org/tile.png", 10},
        {"HTTP://example.org/data.shp", 10},
        {"http", 0},  // a bare word, not a web address
        {"C:\\my.folder\\grid", 0},
        {"/srv/my.folder/grid", 0},
        {"heights.asc", 154},
        {"heights.grd", 44},
        {"photo.ncm", 14},
        {"store.db3", 143},
        {"store.db", 143},
        {"plan.jpeg", 5},
        {"plan.", 0},
        {"", 0},
        {"niemand", 0},
        {"karte.kmz.bak", 0},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(os->getFileType(name), code) << name;
    // getFileTypeEx puts the caller's code in place of the 0 for an unknown name: "niemand" gives
    // 42, but site.dra stays 1 because its extension is known.
    EXPECT_EQ(os->getFileTypeEx("niemand", 42), 42);
    EXPECT_EQ(os->getFileTypeEx("C:\\my.folder\\grid", 3), 3);
    EXPECT_EQ(os->getFileTypeEx("site.dra", 42), 1);
}

// The key is "file types." plus the English description, and the translation follows in quotes. A
// text without an entry comes back unchanged and is added to the list, so merely asking for a
// description can change os->flingua.
TEST_F(FoundationTest, DescriptionsPassThroughTheLanguageFile) {
    startOs();
    const auto file = root / "deutsch.txt";
    // The stream is a temporary, destroyed at the end of the statement; that flushes and closes
    // the file before setLanguage reads it.
    std::ofstream(file) << "file types.Windows bitmap (*.bmp)=\"Windows-Bitmap (*.bmp)\"\r\n"
                        << "file types.GPL file (*.gpl)=\"GPL-Datei (*.gpl)\"\r\n";
    os->setLanguage(file.string());
    EXPECT_EQ(os->fileDescription(3), "Windows-Bitmap (*.bmp)");
    EXPECT_EQ(os->fileDescription(72), "GPL-Datei (*.gpl)");
    // This text is not in the file, so the call adds it as the third entry, at index 2 after the
    // two loaded ones. The two checks below depend on this call having run.
    EXPECT_EQ(os->fileDescription(4), "Tagged Image File Format (*.tif)");
    EXPECT_EQ(os->flingua->count(), 3);
    EXPECT_EQ((*os->flingua)[2], "file types.Tagged Image File Format (*.tif)=\"Tagged Image File Format (*.tif)\"");
}

TEST_F(FoundationTest, OrthoquadsAreKnownByTheirHeader) {
    startOs();
    // The point in the folder name matters: the header is looked at only when the path contains a
    // point somewhere, as the copy directly under root shows further down. That copy also needs
    // root itself to be free of points.
    std::filesystem::create_directories(root / "my.quads");
    const std::string quad = (root / "my.quads" / "q3908").string();
    std::ofstream(quad) << "BEGIN_USGS_DOQ_HEADER\nQUADRANGLE_NAME \"ROCKY\"\n";
    EXPECT_EQ(os->getFileType(quad), 13);
    EXPECT_EQ(os->getFileType(quad + ".x17"), 0);  // missing
    // getFileTypeEx does not go by the header: the same file that gives 13 above gets the fallback
    // 5 here.
    EXPECT_EQ(os->getFileTypeEx(quad, 5), 5);
    const std::string tiff = (root / "my.quads" / "q3908.tif").string();
    std::filesystem::copy_file(quad, tiff);
    // The content is the same, but a known extension settles the type before the header has a say.
    EXPECT_EQ(os->getFileType(tiff), 4);

    const std::string plain = (root / "q3908").string();  // no point anywhere in the name
    std::filesystem::copy_file(quad, plain);
    EXPECT_EQ(os->getFileType(plain), 0);

    // The file holds 20 of the header's 21 characters and then ends, so a short read must count as
    // no match.
    const std::string shortHeader = (root / "my.quads" / "short").string();
    std::ofstream(shortHeader) << "BEGIN_USGS_DOQ_HEADE";
    EXPECT_EQ(os->getFileType(shortHeader), 0);
    const std::string other = (root / "my.quads" / "other").string();
    std::ofstream(other) << "begin_usgs_doq_header and more";
    EXPECT_EQ(os->getFileType(other), 0);
    EXPECT_EQ(os->getFileType((root / "my.quads").string()), 0);  // a folder
}

TEST_F(FoundationTest, TheHeaderTestOpensNoPipe) {
    startOs();
    std::filesystem::create_directories(root / "my.quads");
    // The folder with a point is needed to get as far as the header test; without it the 0 would
    // prove nothing. If the pipe were opened, the test would hang instead of failing, as nothing
    // here writes to it.
    const std::string pipe = (root / "my.quads" / "feed").string();
    // An ASSERT, because without the pipe the next check would meet a missing file, which also
    // gives 0, and would pass for the wrong reason.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(os->getFileType(pipe), 0);  // opening it would wait for a writer
}

// The generic type is itself a data type code: these rows reduce to 1 (string), 3 (integer), 6
// (double) or 15 (blob), and those four map to themselves. A name cannot serve as a key, since 61
// and 67 are both "coordinates".
TEST(DataTypes, NamesAndGenericTypes) {
    const std::tuple<int, const char*, int> rows[] = {
        {1, "string", 1}, {2, "smallint", 3}, {3, "integer", 3}, {4, "word", 3}, {5, "boolean", 1},
        {6, "double", 6}, {7, "cardinal", 3}, {9, "date", 1}, {10, "time", 1}, {11, "datetime", 1},
        {15, "blob", 15}, {16, "memo", 1}, {17, "image", 15}, {19, "multi-line string", 1},
        {26, "linear dimension", 6}, {27, "area", 6}, {28, "paper dimension", 6}, {29, "notes", 15},
        {51, "colour", 1}, {52, "percent", 3}, {54, "filename", 15}, {61, "coordinates", 15},
        {62, "jpeg image", 1}, {66, "fuzzy", 1}, {67, "coordinates", 15}, {69, "filepath", 1},
    };
    for (const auto& [code, name, generic] : rows) {
        EXPECT_EQ(Tos::dataTypeStr(code), name) << code;
        EXPECT_EQ(Tos::genericType(code), generic) << code;
    }
    // Codes without a data type get an empty name but still the generic type 1, so an unknown code
    // can be told by its name, not by its generic type.
    for (int code : {0, 8, 12, 18, 53, 60, 68, 70, -1}) {
        EXPECT_EQ(Tos::dataTypeStr(code), "") << code;
        EXPECT_EQ(Tos::genericType(code), 1) << code;
    }
}

namespace {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A "QVBLOB" holding a file: the count of UTF-16 characters, then the name.
std::vector<std::uint8_t> fileBlob(const std::u16string& name, std::uint32_t count) {
    // The count is an argument, not name.size(), so a test can store one that does not fit the
    // name. Six letters and four count bytes make a header of 10 bytes.
    std::vector<std::uint8_t> blob = bytes("QVBLOB");
    // Lowest byte first: a count of 15 is stored as 0F 00 00 00. The characters below follow the
    // same order, so Ü, U+00DC, becomes DC 00.
    for (int shift = 0; shift < 32; shift += 8) blob.push_back(static_cast<std::uint8_t>(count >> shift));
    for (char16_t c : name) {
        blob.push_back(static_cast<std::uint8_t>(c & 0xFF));
        blob.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    // Bytes after the name make sure that the count, not the end of the blob, decides where the
    // name stops.
    for (std::uint8_t filler : bytes("file body")) blob.push_back(filler);
    return blob;
}

}  // namespace

// The code 5 is also the answer for data that is not recognised, so GIF89a and the cut-off
// signatures end there. PNG is expected from the second byte on: "xPNG" shows that the byte before
// it may be anything, "PNG" alone that it has to be there.
TEST_F(FoundationTest, BlobsByTheirFirstBytes) {
    startOs();
    const std::pair<std::vector<std::uint8_t>, int> cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE0}, 5},
        {{0xFF, 0xD8}, 5},
        {bytes("BM6\x0c"), 3},
        {bytes("BM"), 3},
        {bytes("%PDF-1.4"), 33},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 140},
        {bytes("xPNG"), 140},
        {bytes("QVNOTE and a text"), 156},
        {bytes("GIF89a"), 5},
        {bytes("%PD"), 5},
        {bytes("B"), 5},
        {bytes("PNG"), 5},
        {bytes("QVNOT"), 5},
    };
    for (const auto& [blob, code] : cases) {
        // Filled beforehand to prove that blobFormat clears the name when the blob holds no file.
        std::string name = "stale";
        EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), code) << std::string(blob.begin(), blob.end());
        EXPECT_EQ(name, "");
        EXPECT_EQ(os->blobFormat(blob.data(), blob.size()), code);
    }
}

// No data gives 0, as distinct from 5 for data that is present but unknown. Either condition is
// enough: a null pointer with size 8, or a valid pointer with size 0, where the B would give 5 if
// it were counted.
TEST_F(FoundationTest, NoMemoryIsNoBlob) {
    startOs();
    std::string name = "stale";
    EXPECT_EQ(os->blobFormat(nullptr, 0, name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(os->blobFormat(nullptr, 8), 0);
    const std::uint8_t one = 'B';
    EXPECT_EQ(os->blobFormat(&one, 0), 0);
}

// The extension of the stored name decides the code, and the name is handed back through the last
// argument. An unknown extension gives 5 but keeps the name, so the code alone does not tell
// whether a file is inside.
TEST_F(FoundationTest, BlobsHoldingFiles) {
    startOs();
    std::string name;
    // The count is in UTF-16 units: 15 for this name, although Ü takes two bytes in UTF-8 and the
    // name then has 16.
    auto blob = fileBlob(u"Überblick.QVdra", 15);
    EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), 101);
    EXPECT_EQ(name, "Überblick.QVdra");
    blob = fileBlob(u"photo.png", 9);
    EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), 140);
    EXPECT_EQ(name, "photo.png");
    blob = fileBlob(u"notes.unknownext", 16);
    EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), 5);
    EXPECT_EQ(name, "notes.unknownext");
    blob = fileBlob(u"", 0);
    EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), 5);
    EXPECT_EQ(name, "");
    blob = fileBlob(u"site.dra", 8);
    EXPECT_EQ(os->blobFormat(blob.data(), blob.size()), 1);
}

TEST_F(FoundationTest, AFileNameRunningPastTheBlobIsNoName) {
    startOs();
    std::string name;
    // Doubled in 32 bits, 0x80000000 would wrap to 0 and 0xFFFFFFFF to 0xFFFFFFFE, so a size check
    // has to work in a wider type or without doubling. The 100 asks for 200 bytes where 25 follow
    // the count.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x80000000u, 100u}) {
        const auto blob = fileBlob(u"site.dra", count);
        EXPECT_EQ(os->blobFormat(blob.data(), blob.size(), name), 5) << count;
        EXPECT_EQ(name, "") << count;
    }
    const auto exact = fileBlob(u"site.dra", 8);
    // The header of 10 bytes and two bytes per character put the end at 26. With exactly 26 bytes
    // the name is complete; with 25 the last character is cut in half and the name is rejected.
    const std::size_t nameEnd = 10 + 2 * 8;
    EXPECT_EQ(os->blobFormat(exact.data(), nameEnd, name), 1);
    EXPECT_EQ(os->blobFormat(exact.data(), nameEnd - 1, name), 5);
    EXPECT_EQ(os->blobFormat(exact.data(), 9, name), 5);  // the count cut short
}

// Length counts as well as content: abc and ab differ although one begins with the other, and two
// empty blobs are equal.
TEST(Blobs, EqualByteForByte) {
    const std::vector<std::uint8_t> empty, abc = bytes("abc"), abd = bytes("abd"), ab = bytes("ab");
    EXPECT_TRUE(Tos::BlobsEqual(empty, empty));
    EXPECT_TRUE(Tos::BlobsEqual(abc, bytes("abc")));
    EXPECT_FALSE(Tos::BlobsEqual(abc, abd));
    EXPECT_FALSE(Tos::BlobsEqual(abc, ab));
    EXPECT_FALSE(Tos::BlobsEqual(empty, ab));
}
