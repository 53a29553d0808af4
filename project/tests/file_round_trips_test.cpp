// Every format the program both reads and writes settles: a file read, written and read again
// gives the same objects (types, vertices, captions, styles, justification, columns and values)
// or, for the files of the project and surfaces, the same text written; grids the same cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "exchange/i_csv.h"
#include "exchange/p_dxf.h"
#include "exchange/p_mitab.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "foundation/i_base_ini.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/p_rules.h"
#include "project_fixture.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_tin.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// What a read gave, as text: the columns, then each object with what it holds.
std::string described(TgobArray& g) {
    // Ids are left out, so a format that renumbers its objects still compares equal; the order of
    // columns, objects, parts and vertices counts, because the texts are compared whole.
    std::ostringstream s;
    // Twelve significant digits, so smaller differences in a double, such as those left by its way
    // through decimal text, do not show as changes.
    s.precision(12);
    Tcolumns& columns = g.getColumns();
    for (int c = 0; c < columns.count(); ++c) s << "column " << columns.getName(c) << '\n';
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& o = *g.getItem(i);
        s << typeWord(o.obType()) << " state " << o.state << " style " << o.styleNumber << " caption '" << o.caption()
          << "' justify " << o.hjustify() << ',' << o.vjustify() << ',' << o.labelJustify() << " text " << o.textheight() << ','
          << o.textrotation() << " z " << o.z() << '\n';
        for (const Txyvalues& part : o.xy) {
            s << " part";
            for (const xyrec& p : part) s << ' ' << p.x << ',' << p.y;
            s << '\n';
        }
        for (int c = 0; c < columns.count(); ++c) s << " " << columns.getName(c) << "='" << o.getcol(c) << "'\n";
    }
    return s.str();
}

// One pass: reads a file, writes what it read to another and describes what it read.
using Tpass = std::function<bool(const std::string& from, const std::string& to, std::string& seen)>;
using TgobRead = std::function<bool(TgobArray&, const std::string&)>;
using TgobWrite = std::function<bool(TgobArray&, const std::string&)>;

// Both functions are captured by value, since the pass stays in the table after the locals of
// roundTrips are gone.
Tpass layerPass(TgobRead read, TgobWrite write) {
    return [read, write](const std::string& from, const std::string& to, std::string& seen) {
        TgobArray g;
        if (!read(g, from)) return false;
        // Described before the write, so nothing the writer does to the layer can reach the text.
        seen = described(g);
        // A read that gives no objects fails the pass, as two empty layers would otherwise agree.
        return g.getcount() > 0 && write(g, to);
    };
}

template <class Reader>
TgobRead byImport() {
    return [](TgobArray& g, const std::string& name) {
        Reader r(g);
        r.filename = name;
        return r.doImport();
    };
}

template <class Writer>
TgobWrite byWrite() {
    return [](TgobArray& g, const std::string& name) { return Writer().write(g, name); };
}

// A writer of the layer's "feature" column as each object's feature (and its "description"),
// the columns their readers fill.
template <class Writer>
TgobWrite byFeature() {
    return [](TgobArray& g, const std::string& name) {
        Writer w;
        // The writers spell this member in two ways; the check at compile time takes the one the
        // type has, and a writer with neither does not compile.
        if constexpr (requires { w.featurefield; })
            w.featurefield = "feature";
        else
            w.featureField = "feature";
        if constexpr (requires { w.descField; }) w.descField = "description";
        return w.write(g, name);
    };
}

// Holds a project for one load. own comes first because map and root are built from its address,
// and so it is also destroyed last. The global is set once all three are made and nulled before
// any of them goes.
struct TprojectScope {
    TprojectScope() : map(&own), root(&own) { project = &own; }
    ~TprojectScope() { project = nullptr; }
    Tproject own;
    Tmap map;
    TpageItem root;
};

// A section file's pass: the text the loaded object saves.
template <class Load>
Tpass sectionPass(Load load) {
    // The saved text is both the description and the next file, so the second pass loads just what
    // the first one gave for comparison. An empty text fails the pass.
    return [load](const std::string& from, const std::string& to, std::string& seen) {
        TStringList list;
        load(TQVini(from, true), list);
        seen = list.text();
        return !seen.empty() && list.saveToFile(to);
    };
}

// The fixtures made in code: a drawing of every kind, justified, with columns, a polygon with
// a hole and, where the format's lines hold several chains, a line of two.
void fillLayer(TgobArray& g, bool lineOfTwoChains) {
    g.addColumn("name", "", 1);
    g.addColumn("height", "", 6);
    const int point = g.addPoint(10, 20);
    g.getItem(point)->setCaption("Mill");
    g.getItem(point)->setcol(0, "old mill");
    g.getItem(point)->setcol(1, "12.5");
    g.getItem(point)->setHjustify(1);
    TpolyXyValues chains{{{0, 0}, {5, 5}, {10, 0}}};
    if (lineOfTwoChains) chains.push_back({{20, 20}, {30, 25}});
    const int line = g.add(2, chains);
    g.getItem(line)->setCaption("Lane");
    g.getItem(line)->styleNumber = 10003;
    g.getItem(line)->setVjustify(1);
    // Both rings repeat their first vertex to close. The outer square runs clockwise and the hole
    // the other way, with y upwards, which is how a shapefile tells a hole from an outer ring.
    const int polygon =
        g.add(6, TpolyXyValues{{{0, 0}, {0, 40}, {40, 40}, {40, 0}, {0, 0}}, {{10, 10}, {20, 10}, {20, 20}, {10, 10}}});
    // The height stays unset here, as do both values of the line and the text, so blank cells make
    // the journey too.
    g.getItem(polygon)->setcol(0, "field");
    const int text = g.addPoint(15, 25);
    g.getItem(text)->setType(20);
    g.getItem(text)->setCaption("Hill Farm");
    g.getItem(text)->setTextheight(2.5);
    g.getItem(text)->setTextrotation(30);
    g.getItem(text)->setHjustify(2);
}

// One format: its file's name, how its first file is made and one pass of it.
struct TroundTrip {
    std::string format, name;
    std::function<void(const std::string& file)> make;
    Tpass pass;
};

// Takes a std::string so that terrain keeps its zero bytes; a plain character pointer would end at
// the first one.
std::function<void(const std::string&)> bytes(std::string text) {
    return [text](const std::string& file) { writeFileBytes(file, text); };
}

std::function<void(const std::string&)> written(TgobWrite write, bool lineOfTwoChains) {
    return [write, lineOfTwoChains](const std::string& file) {
        TgobArray g;
        fillLayer(g, lineOfTwoChains);
        // ASSERT_TRUE leaves only this function, so after a failed write the test still goes on to
        // the first pass.
        ASSERT_TRUE(write(g, file)) << file;
    };
}

// Four objects: a point, a line of three vertices, a region of two closed rings with four vertices
// each, and a text. The rows of mid belong to them by order, so the two counts must stay equal.
const char* const mif =
    "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nColumns 2\n  id Integer\n  name Char(10)\nData\n\n"
    "Point 1 2\nPline 3\n0 0\n1 1\n2 0\nRegion 2\n  4\n0 0\n0 4\n4 4\n0 0\n  4\n1 1\n2 1\n2 2\n1 1\n"
    "Text \"Mill\"\n5 5 7 6\n";
const char* const mid = "1,\"a \"\"b\"\"\"\n2,\"c\"\n3,\"d\"\n4,\"e\"\n";

// The text has group 72 at 1, centred, which makes the second point (groups 11 and 21) its place.
// The polyline has group 70 at 1, closed, so its four vertices do not repeat the first.
const char* const dxf =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nRoads\n 10\n1.5\n 20\n2\n 11\n3\n 21\n4\n"
    "  0\nTEXT\n  8\nNames\n 10\n1\n 20\n1\n 40\n2\n  1\nMill\n 50\n30\n 72\n1\n 11\n2\n 21\n2\n"
    "  0\nPOINT\n  8\nWells\n 10\n7\n 20\n8\n  0\nLWPOLYLINE\n  8\nFields\n 90\n4\n 70\n1\n"
    " 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n4\n 10\n0\n 20\n4\n  0\nENDSEC\n  0\nEOF\n";

// Coordinates are longitude first: -1.5,51.25 lies at x -1.5. Only the first placemark has a
// description, and its name holds an escaped ampersand.
const char* const kml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
    " <Placemark><name>Path &amp; gate</name><description>old way</description>\n"
    "  <LineString><coordinates>-1.5,51.25 -1.25,51.5</coordinates></LineString></Placemark>\n"
    " <Placemark><name>Field</name><Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 0,4 4,4 0,0"
    "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>\n"
    " <Placemark><name>Well</name><Point><coordinates>5,6</coordinates></Point></Placemark>\n"
    "</Document></kml>\n";

const char* const gpx =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    " <wpt lat=\"51.5\" lon=\"-0.1\"><name>Mill</name><desc>old &amp; new</desc><sym>Flag</sym></wpt>\n"
    " <rte><name>Route</name><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"1.5\" lon=\"2.5\"/></rte>\n"
    " <trk><name>Track</name><trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"2\" lon=\"2\"/></trkseg></trk>\n"
    "</gpx>\n";

// Nodes 1, 2 and 4 have no tags and serve only as vertices; node 3 is tagged and also ends way 11.
// Way 10 returns to node 1 and so is closed.
const char* const osm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"test\">\n"
    " <node id=\"1\" lat=\"51.0\" lon=\"-1.0\"/>\n <node id=\"2\" lat=\"51.1\" lon=\"-1.1\"/>\n"
    " <node id=\"3\" lat=\"51.2\" lon=\"-1.2\"><tag k=\"amenity\" v=\"cafe\"/><tag k=\"name\" v=\"Fish &amp; Chips\"/></node>\n"
    " <node id=\"4\" lat=\"51.3\" lon=\"-1.3\"/>\n"
    " <way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"4\"/><nd ref=\"1\"/><tag k=\"building\" v=\"yes\"/></way>\n"
    " <way id=\"11\"><nd ref=\"2\"/><nd ref=\"3\"/><tag k=\"highway\" v=\"lane\"/></way>\n"
    "</osm>\n";

// A table with a height, a caption named "name" and a cell holding the delimiter and quotes.
const char* const csvTable =
    "x,y,height,name,kind\r\n1.5,2,10,\"Mill\",\"old, \"\"stone\"\"\"\r\n3,4.25,,Well,new\r\n";

const char* const markers =
    "id,x,y,caption,time,colour,scale\n1,10.5,20,\"one\",\"2024-01-01 10:00:00\",\"yellow\",5000\n"
    "2,30,40.25,\"a \"\"b\"\"\",\"2024-02-03 04:05:06\",\"red:20\",2500\n";

// Rule 3 puts quotes round its whole last item, since the comma in "Smith, Jones" would otherwise
// end it.
const char* const rules =
    "[rules]\n"
    "rule 1=operation=cut,column=area,type=double,rule=proportional\n"
    "rule 2=operation=new polygon,column=owner,rule=fixed,fixed=Smith\n"
    "rule 3=operation=join,column=name,rule=fixed,\"fixed=Smith, Jones\"\n"
    "rule 4=operation=join,column=n,type=integer,rule=average,round down=yes,not largest=yes,separator=/\n";

// A square of side 10 with heights 1 to 4, split along the edge between nodes 0 and 2 that both
// triangles share. Triangles and edges name nodes by key, so renumbering one section means
// changing the others.
const char* const surface =
    "[nodes]\n0=0.000,0.000,1.000\n1=10.000,0.000,2.000\n2=10.000,10.000,3.000\n3=0.000,10.000,4.000\n\n"
    "[triangles]\n0=0,3,2\n1=0,2,1\n\n[edges]\n0=0,3\n1=3,2\n2=2,0\n3=2,1\n4=1,0\n";

// A height grid of 2 x 2 altitude codes, one of them null.
const std::string terrain("\x03\0\0\0\0\0\x28\x41\0\0\xa2\x41\0\xc0\x79\xc4\0\0\x48\x42\0\0\x20\x40\0\0\x20\x40"
                          "\x02\0\0\0\x02\0\0\0\x10\x27\x11\x27\x87\x13\xff\xff",
                          44);

// What a grid holds, as text.
std::string described(const Tgrid& grid) {
    std::ostringstream s;
    s.precision(12);
    s << grid.cols() << 'x' << grid.rows() << " from " << grid.minx() << ',' << grid.miny() << " to " << grid.maxx() << ','
      << grid.maxy() << " step " << grid.cellsize() << '\n';
    for (std::uint32_t row = 0; row < grid.rows(); ++row) {
        for (std::uint32_t col = 0; col < grid.cols(); ++col) s << ' ' << grid.getItem(col, row);
        s << '\n';
    }
    return s.str();
}

// A project with its map, its live layer's link sections (one named twice), tokens, metadata
// and markers.
const char* const projectFile =
    "[version 4 project]\nid=12\nfilename=<root>a.geo\npaper width=297.00\npaper height=210.00\nrelative paths=yes\n\n"
    "[metadata]\ntitle=a\nread only=no\n\n[tokens]\nk=v\n\n"
    "[map 1]\nbackground colour=16777215\nlayers=0\ncentre x=1000.000\ncentre y=2000.000\nscale=0\n"
    "metres per pixel=2.000000\npixels per mm=4.000000\nprojection=uk national grid\n\n"
    "[live]\nstyles=default\non click=exe:name\nurl prefix=run~this~tool\n\n"
    "[links:live layer:kind]\nA=alpha\n\n[links:live layer:kind]\nB=beta\n\n"
    "[markers]\n1=10,20,\"one\",\"2024-01-01 10:00:00\",\"yellow\",5000\n";

// Builds one row a format. The functions defined first wrap the readers and writers whose calls do
// not fit byImport, byWrite or byFeature, and the passes that compare something other than a
// layer.
std::vector<TroundTrip> roundTrips() {
    const TgobRead readDra = [](TgobArray& g, const std::string& name) { return TreadDra().read(g, name); };
    const TgobWrite writeDra = byWrite<TwriteDra>();
    const TgobRead readShp = [](TgobArray& g, const std::string& name) { return TReadShp().Read(g, name); };
    const TgobWrite writeShp = [](TgobArray& g, const std::string& name) { return TwriteSHP().Write(g, name); };
    const TgobRead readMif = [](TgobArray& g, const std::string& name) {
        TreadMapInfo r;
        if (!r.open(name)) return false;
        // The reader keeps its objects in a layer reached through r.g, not in one handed to it, so
        // they are copied across.
        g.copy(*r.g);
        return true;
    };
    const TgobRead readCsv = [](TgobArray& g, const std::string& name) {
        TreadCsv r(g);
        r.delimiter = ',';
        return r.setFilename(name) && r.doImport();
    };
    const TgobRead readMarkers = [](TgobArray& g, const std::string& name) {
        Tmarkers m;
        if (!m.loadfrom(name, true)) return false;
        // A table's markers are stamped with the moment of loading: two reads may fall in two seconds.
        for (int i = 0; i < m.getcount(); ++i) m.getItem(i)->setcol(Tmarkers::dateColumn, "loaded");
        // Copied after the stamping, so the description holds the fixed word and not a time.
        g.copy(m);
        return true;
    };
    const TgobWrite writeMarkers = [](TgobArray& g, const std::string& name) {
        Tmarkers m;
        m.copy(g);
        return m.saveTo(name);
    };
    const Tpass projectPass = [](const std::string& from, const std::string& to, std::string& seen) {
        // Saved over its own file: a project saved under another name is another project.
        std::filesystem::copy_file(from, to);
        TprojectScope scope;
        if (!scope.own.loadFromFile(&scope.root, to) || !scope.own.saveToFile(to)) return false;
        // The text compared is the file after saving, not the one written by hand: the first save
        // may reorder or complete it, and only from then on must it stay the same. The surface
        // pass works alike.
        seen = readFileBytes(to);
        return true;
    };
    const Tpass surfacePass = [](const std::string& from, const std::string& to, std::string& seen) {
        TTriangles3d t;
        if (!t.setFilename(from) || !t.savetofile(to)) return false;
        seen = readFileBytes(to);
        return true;
    };
    const Tpass terrainPass = [](const std::string& from, const std::string& to, std::string& seen) {
        TTer grid;
        if (!grid.setFilename(from)) return false;
        seen = described(grid);
        return grid.saveAs(to);
    };
    return {
        {"drawing", "a.dra", written(writeDra, false), layerPass(readDra, writeDra)},
        {"shapefile lines", "a.shp", written([](TgobArray& g, const std::string& name) {
             // A shapefile holds one kind of shape, so the first file is asked for type 2, the
             // line of fillLayer, and the next row for type 6, the polygon. Later writes need no
             // type, as the layer read back has one kind.
             return TwriteSHP().Write(g, 2, name); }, true), layerPass(readShp, writeShp)},
        {"shapefile polygons", "a.shp", written([](TgobArray& g, const std::string& name) {
             return TwriteSHP().Write(g, 6, name); }, true), layerPass(readShp, writeShp)},
        {"MapInfo interchange", "a.mif",
         [](const std::string& file) {
             writeFileBytes(file, mif);
             // The attribute file must share the name: "a.mif" loses its last three characters and
             // becomes "a.mid".
             writeFileBytes(file.substr(0, file.size() - 3) + "mid", mid);
         },
         layerPass(readMif, byWrite<TwriteMapInfo>())},
        {"DXF", "a.dxf", bytes(dxf), layerPass(byImport<TReadDxf>(), byFeature<TwriteDXF>())},
        {"KML", "a.kml", bytes(kml), layerPass(byImport<TreadKml>(), byFeature<TwriteKml>())},
        {"GPX", "a.gpx", bytes(gpx), layerPass(byImport<TreadGpx>(), byFeature<TwriteGpx>())},
        {"OpenStreetMap", "a.osm", bytes(osm), layerPass(byImport<TreadOsm>(), byWrite<TwriteOsm>())},
        {"CSV", "a.csv", bytes(csvTable), layerPass(readCsv, byWrite<TwriteCsv>())},
        {"markers", "a.csv", bytes(markers), layerPass(readMarkers, writeMarkers)},
        {"rules", "a.ini", bytes(rules), sectionPass([](const TQVini& ini, TStringList& list) {
             TliveRules r;
             r.Load(ini);
             r.Save(list);
         })},
        {"surface", "a.tin", bytes(surface), surfacePass},
        {"terrain grid", "a.ter", bytes(terrain), terrainPass},
        {"project", "a.geo", bytes(projectFile), projectPass},
    };
}

class FileRoundTripTest : public ProjectTest {};

// Each row makes three files: the first by make, the second from the first, the third from the
// second. For a layer the texts compared describe the first and second files, and the third only
// shows that the second write succeeds; for the project and the surface they are the second and
// third files themselves.
TEST_F(FileRoundTripTest, ReadWriteReadGivesTheSameObjects) {
    for (const TroundTrip& row : roundTrips()) {
        // Names the format in a failure message. A failed pass ends the whole test, so the rows
        // after it do not run.
        SCOPED_TRACE(row.format);
        const std::string folder = path(row.format);
        // A folder for each format keeps apart rows with the same file name, such as the two
        // "a.shp", so formats must be unique. The three folders inside let the name stay the same
        // while companion files do not overwrite each other.
        std::filesystem::create_directories(folder + "/0");
        std::filesystem::create_directories(folder + "/1");
        std::filesystem::create_directories(folder + "/2");
        const std::string first = folder + "/0/" + row.name, second = folder + "/1/" + row.name,
                          third = folder + "/2/" + row.name;
        row.make(first);
        std::string read, readAgain;
        ASSERT_TRUE(row.pass(first, second, read));
        ASSERT_TRUE(row.pass(second, third, readAgain));
        // The project and surface passes do not check their text for emptiness themselves, and two
        // empty texts would compare equal below.
        EXPECT_FALSE(read.empty());
        EXPECT_EQ(readAgain, read);
    }
}

}  // namespace
