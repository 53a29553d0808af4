// The exchange formats beside GDAL: a large XML file through TxmlLite's readNext (tokens a
// second, beside the bare reading of its bytes), once of small records and once of lines
// with long coordinate lists, and an OpenStreetMap file and a GPX file of
// a million track points read into objects and written back, a KML file of a million
// placemarks imported into a layer and a topographic GML file converted into a drawing,
// beside GDAL doing the same work in this process: every feature of the file read with its
// geometry, and the GPX file also written back as GPX. The files are made here, synthetic but
// in the forms real files take: nodes with attributes and some tags, ways of ten nodes;
// tracks with elevations and times; placemarks with names, styles and descriptions;
// buildings with their outlines, and texts.
// Both run in this process (processor time of all its threads, the document wrapper's load
// included), with the peak resident memory of the runs. Best of three; the wall time of the
// best run beside it. Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_formats [XML MB] [OSM MB] [GPX points]
//       [KML placemarks] [GML MB]
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_api.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/i_gpx.h"
#include "exchange/i_osm.h"
#include "exchange/p_Kml.h"
#include "exchange/p_gml.h"
#include "exchange/p_xmlLite.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "peers_support.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 3;

// Counted from the steady clock's own arbitrary start, so only the difference of two calls has a
// meaning.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The result of bestRun. The huge starting cpu lets the first run replace it whatever it took.
struct Trun {
    double cpu = 1e300, wall = 0, peakMiB = 0;
    long long count = 0;  // tokens or objects
};

// Runs the task kRuns times and keeps the processor and wall time of the run that used least
// processor time. The peak is the highest of the runs, not that of the fastest, and the count is
// the last run's, so a task must do the same work each time it is called.
template <class Task>
Trun bestRun(Task&& task) {
    Trun best;
    for (int i = 0; i < kRuns; ++i) {
        // Reset before the clocks are read, so that the resetting is not timed and an earlier
        // run's peak does not count for this one.
        resetPeakResident();
        const double cpu = processSeconds(), wall = wallSeconds();
        const long long count = task();
        // Taken straight after the task, before the comparisons and the memory reading, which
        // would otherwise be charged to it.
        const double used = processSeconds() - cpu;
        if (used < best.cpu) {
            best.cpu = used;
            best.wall = wallSeconds() - wall;
        }
        best.peakMiB = std::max(best.peakMiB, peakResidentMiB());
        best.count = count;
    }
    return best;
}

// GDAL's reading of every feature of the file, in the order its driver gives them, each
// geometry's points counted: the features and points read.
long long gdalRead(const std::string& file) {
    // The count returned mixes features and points: a line of 10 points adds 11. It shows that the
    // geometry was really read, but it cannot be compared with the object counts of our own
    // readers.
    GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) {
        std::printf("GDAL cannot open %s\n", file.c_str());
        return 0;
    }
    long long n = 0;
    // Features come from whichever layer the driver reaches next, so one pass covers the whole
    // file. Each feature belongs to the caller and is destroyed below, after its geometry, which
    // it owns, has been counted.
    while (OGRFeatureH feature = GDALDatasetGetNextFeature(ds, nullptr, nullptr, nullptr, nullptr)) {
        ++n;
        if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
            // A polygon has no points of its own here; they are counted through its rings, one
            // level down. A building outline of five points therefore adds 5, and 6 with its
            // feature.
            n += OGR_G_GetPointCount(geometry);
            for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i)
                n += OGR_G_GetPointCount(OGR_G_GetGeometryRef(geometry, i));
        }
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return n;
}

// GDAL's copy of the file into another of the format named, in this process.
long long gdalTranslate(const std::string& file, const std::string& copy, const char* format) {
    // The task is repeated, so the copy left by the run before is removed first; the GPX driver
    // does not write over an existing file.
    std::filesystem::remove(copy);
    GDALDatasetH source = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!source) return 0;
    // GDAL takes the options as a command line would give them, in a list that must end with a
    // null pointer.
    char* args[] = {const_cast<char*>("-f"), const_cast<char*>(format), nullptr};
    GDALVectorTranslateOptions* options = GDALVectorTranslateOptionsNew(args, nullptr);
    int failed = 0;
    GDALDatasetH target = GDALVectorTranslate(copy.c_str(), nullptr, 1, &source, options, &failed);
    GDALVectorTranslateOptionsFree(options);
    // Closing the target is what finishes the file on disk, so it belongs to the timed work. The
    // source is closed after it.
    if (target) GDALClose(target);
    GDALClose(source);
    // Gives 1 for a finished copy and 0 for a failed one, not a number of features.
    return failed || !target ? 0 : 1;
}

// Millions of bytes, unlike the MiB of the memory figures.
double megabytes(const std::string& file) { return static_cast<double>(std::filesystem::file_size(file)) / 1e6; }

// The rate divides the size of the input file by processor seconds, not wall seconds: 200 MB in 4
// s of processor time is 50 MB/s. The size is looked up on disk at this moment, so the file must
// not be removed before its results are printed.
void print(const char* task, const std::string& file, const Trun& r, const char* unit) {
    const double mb = megabytes(file);
    std::printf("%-34s %8.3f s cpu %8.3f s wall %8.1f MiB peak | %6.1f MB/s | %lld %s\n", task, r.cpu, r.wall,
                r.peakMiB, mb / r.cpu, r.count, unit);
}

// Placemark-like records: nested elements, attributes, texts, a CDATA section, comments.
void makeXml(const std::string& file, double megabytes) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml>\n<Document>\n";
    // The size is checked before a record is written, so the file ends up to one record and the
    // closing tags beyond it. If the stream fails, tellp gives -1, which becomes the largest
    // unsigned value and ends the loop.
    const auto limit = static_cast<std::uint64_t>(megabytes * 1e6);
    std::string record;
    for (std::uint64_t i = 0; static_cast<std::uint64_t>(out.tellp()) < limit; ++i) {
        // The running number changes the id, the texts and the coordinates, so that successive
        // records are not identical. The &amp; gives the reader an entity to deal with, and the
        // CDATA section holds tags that must come through as text.
        record = "\t<Placemark id=\"p" + std::to_string(i) + "\">\n\t\t<name>Place " + std::to_string(i) +
                 " &amp; more</name>\n\t\t<description><![CDATA[<b>bold</b> text " + std::to_string(i % 977) +
                 "]]></description>\n\t\t<!-- record -->\n\t\t<Point><coordinates>" + std::to_string(-1.5 + i * 1e-6) +
                 "," + std::to_string(51.25 + i * 1e-6) + ",0</coordinates></Point>\n\t\t<ExtendedData><Data name=\"kind\">"
                 "<value>mill</value></Data></ExtendedData>\n\t</Placemark>\n";
        out << record;
    }
    out << "</Document>\n</kml>\n";
}

// Lines with long coordinate lists, as large KML files mostly hold.
void makeLinesXml(const std::string& file, double megabytes) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml>\n<Document>\n";
    const auto limit = static_cast<std::uint64_t>(megabytes * 1e6);
    char point[64];
    for (std::uint64_t i = 0; static_cast<std::uint64_t>(out.tellp()) < limit; ++i) {
        out << "\t<Placemark id=\"l" << i << "\">\n\t\t<name>Line " << i
            << "</name>\n\t\t<LineString><coordinates>";
        // A hundred points going east in steps of 0.00001 degrees, from -1.5 to -1.49901; the line
        // number i moves the latitude. Each point ends in a space, the last one too, so a single
        // text of over 2,000 characters stands between the tags.
        for (int k = 0; k < 100; ++k) {
            std::snprintf(point, sizeof point, "%.7f,%.7f,0 ", -1.5 + k * 1e-5, 51.25 + i * 1e-6);
            out << point;
        }
        out << "</coordinates></LineString>\n\t</Placemark>\n";
    }
    out << "</Document>\n</kml>\n";
}

// Counts the calls of readNext that give a token. The text of each is read into the same string
// and then dropped, so the time is the reader's own and not that of building objects.
long long readTokens(const std::string& file) {
    TxmlLite reader;
    // A handler that does nothing keeps progress display out of the timing.
    reader.onPercent = [](TObject*) {};
    reader.setFilename(file);
    long long tokens = 0;
    for (std::string s; reader.readNext(s);) ++tokens;
    return tokens;
}

// The floor for the token figures: the same file fetched in blocks of the reader's own buffer
// size, with nothing looked at. If the file cannot be opened, read fails on the -1 descriptor and
// the total stays 0.
long long readBytes(const std::string& file) {
    std::vector<char> buffer(TxmlLite::kBufferSize);
    const int fd = open(file.c_str(), O_RDONLY);
    long long total = 0;
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) total += n;
    close(fd);
    return total;
}

// Nodes, one in eight tagged, then ways of ten consecutive nodes with two tags each.
void makeOsm(const std::string& file, double megabytes) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"bench\">\n"
           " <bounds minlat=\"51\" minlon=\"-2\" maxlat=\"53\" maxlon=\"0\"/>\n";
    // Only the nodes are measured against the size asked for: at 200 MB they stop once 160 MB are
    // written. The ways depend on the number of nodes and fill roughly the remaining fifth, so the
    // file comes near the size without meeting it exactly.
    const auto nodeBytes = static_cast<std::uint64_t>(megabytes * 1e6 * 0.8);
    long long nodes = 0;
    char line[320];
    while (static_cast<std::uint64_t>(out.tellp()) < nodeBytes) {
        // Ids start at 1 and have no gaps; the ways below rely on this when they work out their
        // references.
        ++nodes;
        const bool tagged = nodes % 8 == 0;
        // Nodes run up a column of 20,000 latitudes and then move one step east: node 20001 is at
        // 51.0001, -1.9999. An untagged node closes itself, while a tagged one stays open for the
        // lines that follow.
        std::snprintf(line, sizeof line,
                      " <node id=\"%lld\" visible=\"true\" version=\"2\" changeset=\"%lld\" timestamp=\"2020-01-01T00:00:00Z\""
                      " user=\"mapper\" uid=\"42\" lat=\"%.7f\" lon=\"%.7f\"%s\n",
                      nodes, nodes / 100, 51.0 + (nodes % 20000) * 1e-4, -2.0 + (nodes / 20000) * 1e-4,
                      tagged ? ">" : "/>");
        out << line;
        if (tagged)
            out << "  <tag k=\"amenity\" v=\"bench\"/>\n  <tag k=\"name\" v=\"Point " << nodes << "\"/>\n </node>\n";
    }
    // Way 2 refers to nodes 11 to 20, so no node is in two ways. Up to nine nodes at the end, too
    // few for a way, are left out: 25 nodes make 2 ways.
    for (long long way = 1; way * 10 <= nodes; ++way) {
        out << " <way id=\"" << way << "\" visible=\"true\" version=\"1\">\n";
        for (long long k = (way - 1) * 10 + 1; k <= way * 10; ++k) out << "  <nd ref=\"" << k << "\"/>\n";
        out << "  <tag k=\"highway\" v=\"residential\"/>\n  <tag k=\"name\" v=\"Road " << way << "\"/>\n </way>\n";
    }
    out << "</osm>\n";
}

// Reads one object at a time and writes it before fetching the next, so the whole map is never
// gathered here. The reader's features text is turned into a string list, which is the form the
// writer takes tags in.
long long osmRoundTrip(const std::string& file, const std::string& copy) {
    long long objects = 0;
    Tosm osm(file);
    TosmWrite writer(copy);
    TStringList tags;
    while (osm.getnext()) {
        ++objects;
        tags.setText(osm.features);
        // Type 1 goes out as a point from its single position; anything else is written as a line
        // from the first part, which is enough for the nodes and open ways of makeOsm.
        if (osm.obType == 1)
            writer.writePoint(osm.xy[0][0].x, osm.xy[0][0].y, &tags);
        else
            writer.writeLine(osm.xy[0], &tags);
    }
    // Saving is part of the timed work.
    writer.save();
    return objects;
}

// Tracks of 10,000 points with elevations and times.
void makeGpx(const std::string& file, long long points) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    constexpr long long kPerTrack = 10'000;
    char line[200];
    // Point i is i seconds into the day, and the clock wraps without changing the date: point
    // 86,400 is 00:00:00 again. Elevations repeat from 100 to 149.
    for (long long i = 0; i < points; ++i) {
        if (i % kPerTrack == 0) out << " <trk><name>Track " << i / kPerTrack << "</name><trkseg>\n";
        std::snprintf(line, sizeof line,
                      "  <trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>2024-05-01T%02lld:%02lld:%02lldZ</time></trkpt>\n",
                      51.0 + i * 1e-6, -1.0 + (i % 1000) * 1e-5, 100.0 + i % 50, i / 3600 % 24, i / 60 % 60, i % 60);
        out << line;
        // A track closes at its ten thousandth point or at the last point of the file, so 25,000
        // points give tracks of 10,000, 10,000 and 5,000, each with its end tags.
        if (i % kPerTrack == kPerTrack - 1 || i == points - 1) out << " </trkseg></trk>\n";
    }
    out << "</gpx>\n";
}

// Each object read is written as one route with its name and description. The heights come in a
// list of their own, matched to the positions by index, so zValues must be at least as long as
// xy[0].
long long gpxRoundTrip(const std::string& file, const std::string& copy) {
    long long points = 0;
    Tgpx gpx(file);
    TgpxWrite writer(copy);
    Txyzvalues xyz;
    while (gpx.getnext()) {
        points += static_cast<long long>(gpx.zValues.size());
        xyz.clear();
        for (std::size_t i = 0; i < gpx.xy[0].size(); ++i) xyz.push_back({gpx.xy[0][i].x, gpx.xy[0][i].y, gpx.zValues[i]});
        // Only the first time goes to the writer, or 0 where the object has none.
        writer.writeRoute(xyz, gpx.obName, nullptr, gpx.timeValues.empty() ? 0 : gpx.timeValues[0], "", gpx.obDesc);
    }
    writer.save();
    return points;
}

// Placemarks of a point each, in folders of 10,000, with a name, a style and a description.
void makeKml(const std::string& file, long long placemarks) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
    char line[400];
    for (long long i = 0; i < placemarks; ++i) {
        // Opened at every ten thousandth placemark and closed below at the 9,999th after it or at
        // the last of all, so a short last folder is closed too.
        if (i % 10'000 == 0) out << "<Folder><name>Folder " << i / 10'000 << "</name>\n";
        // A thousand placemarks make a row: number 1234 is at -1.4766, 51.25001. The style names
        // go round a cycle of twenty, and the file defines none of them.
        std::snprintf(line, sizeof line,
                      "\t<Placemark>\n\t\t<name>Place %lld</name>\n\t\t<styleUrl>#style%lld</styleUrl>\n"
                      "\t\t<description>Point of interest number %lld</description>\n"
                      "\t\t<Point><coordinates>%.7f,%.7f,0</coordinates></Point>\n\t</Placemark>\n",
                      i, i % 20, i, -1.5 + (i % 1000) * 1e-4, 51.25 + (i / 1000) * 1e-5);
        out << line;
        if (i % 10'000 == 9'999 || i == placemarks - 1) out << "</Folder>\n";
    }
    out << "</Document>\n</kml>\n";
}

// The layer is made anew for each run, so objects do not add up from run to run. It is also freed
// before the function returns, which puts the freeing inside the timed work.
long long kmlImport(const std::string& file) {
    TgobArray g;
    TkmlImport import;
    import.onPercent = [](TObject*) {};
    import.doImport(g, file);
    return g.getcount();
}

// Buildings of a square outline each, with their outline lines and a text in every tenth.
void makeGml(const std::string& file, double megabytes) {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osgb:FeatureCollection "
           "xmlns:osgb=\"http://www.ordnancesurvey.co.uk/xml/namespaces/osgb\" xmlns:gml=\"http://www.opengis.net/gml\" "
           "fid=\"bench\">\n<osgb:queryExtent><osgb:Rectangle srsName=\"osgb:BNG\"><gml:coordinates>500000,100000 "
           "600000,200000</gml:coordinates></osgb:Rectangle></osgb:queryExtent>\n";
    const auto limit = static_cast<std::uint64_t>(megabytes * 1e6);
    char ring[400];
    for (long long i = 0; static_cast<std::uint64_t>(out.tellp()) < limit; ++i) {
        // Squares of 10 at a spacing of 20, a thousand to a row, so that neighbours do not touch:
        // building 1001 has its corner at 500020, 100020.
        const double x = 500000 + (i % 1000) * 20.0, y = 100000 + (i / 1000) * 20.0;
        // The first corner is repeated at the end, because a LinearRing must be closed.
        std::snprintf(ring, sizeof ring, "%.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f", x, y, x + 10, y, x + 10,
                      y + 10, x, y + 10, x, y);
        // Each building takes three ids, 3i for the area, 3i + 1 for the outline and 3i + 2 for
        // the text, so no two members share one even where the text is left out.
        out << "<osgb:topographicMember><osgb:TopographicArea fid=\"osgb" << 1000000000000000 + 3 * i
            << "\"><osgb:featureCode>10021</osgb:featureCode><osgb:version>1</osgb:version><osgb:theme>Buildings"
               "</osgb:theme><osgb:descriptiveGroup>Building</osgb:descriptiveGroup><osgb:make>Manmade</osgb:make>"
               "<osgb:polygon><gml:Polygon srsName=\"osgb:BNG\"><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>"
            << ring << "</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></osgb:polygon>"
               "</osgb:TopographicArea></osgb:topographicMember>\n";
        // Uses the same ring text as the area, so that line and area edge coincide exactly.
        out << "<osgb:topographicMember><osgb:TopographicLine fid=\"osgb" << 1000000000000001 + 3 * i
            << "\"><osgb:featureCode>10019</osgb:featureCode><osgb:theme>Buildings</osgb:theme><osgb:descriptiveGroup>"
               "Building</osgb:descriptiveGroup><osgb:descriptiveTerm>Outline</osgb:descriptiveTerm><osgb:polyline>"
               "<gml:LineString srsName=\"osgb:BNG\"><gml:coordinates>"
            << ring << "</gml:coordinates></gml:LineString></osgb:polyline></osgb:TopographicLine></osgb:topographicMember>\n";
        // The text is anchored at the middle of the square. Its coordinates are written with the
        // stream's default six digits, which is exact here because they are whole numbers of six
        // digits.
        if (i % 10 == 0)
            out << "<osgb:cartographicMember><osgb:CartographicText fid=\"osgb" << 1000000000000002 + 3 * i
                << "\"><osgb:featureCode>10026</osgb:featureCode><osgb:theme>Buildings</osgb:theme><osgb:textString>"
                   "House " << i << "</osgb:textString><osgb:textRendering><osgb:anchorPosition>4</osgb:anchorPosition>"
                   "<osgb:font>2</osgb:font><osgb:height>2.5</osgb:height><osgb:orientation>900</osgb:orientation>"
                   "</osgb:textRendering><osgb:anchorPoint><gml:Point srsName=\"osgb:BNG\"><gml:coordinates>"
                << x + 5 << "," << y + 5
                << "</gml:coordinates></gml:Point></osgb:anchorPoint></osgb:CartographicText></osgb:cartographicMember>\n";
    }
    out << "</osgb:FeatureCollection>\n";
}

}  // namespace

// The sizes are taken by position, so changing a later one means giving those before it. Each
// format then follows the same order: make the file, time our code and GDAL on it, print, and
// remove it.
int main(int argc, char** argv) {
    const double xmlMb = argc > 1 ? std::stod(argv[1]) : 1000;
    const double osmMb = argc > 2 ? std::stod(argv[2]) : 200;
    const long long gpxPoints = argc > 3 ? std::stoll(argv[3]) : 1'000'000;
    const long long kmlPlacemarks = argc > 4 ? std::stoll(argv[4]) : 1'000'000;
    const double gmlMb = argc > 5 ? std::stod(argv[5]) : 100;
    const WidgetFreeScope scope;
    // Must come before the first file is opened, since GDALOpenEx finds no driver until they are
    // registered; done once here, it is in no timing.
    GDALAllRegister();
    std::printf("processor seconds, best of %d\n", kRuns);

    const std::string xml = scope.path("big.kml");
    makeXml(xml, xmlMb);
    print("bytes read (read(2), 1 MB blocks)", xml, bestRun([&] { return readBytes(xml); }), "bytes");
    print("TxmlLite readNext, records", xml, bestRun([&] { return readTokens(xml); }), "tokens");
    // Removed before the next file is made under the same name, so that only one of these large
    // files is on disk at a time.
    std::filesystem::remove(xml);
    makeLinesXml(xml, xmlMb);
    print("TxmlLite readNext, long lines", xml, bestRun([&] { return readTokens(xml); }), "tokens");
    std::filesystem::remove(xml);

    const std::string osm = scope.path("map.osm"), osmCopy = scope.path("copy.osm");
    makeOsm(osm, osmMb);
    const Trun osmOurs = bestRun([&] { return osmRoundTrip(osm, osmCopy); });
    print("Tosm read + TosmWrite written", osm, osmOurs, "objects");
    // The reading is timed again by itself, because GDAL's figure below covers reading only and
    // must not be set against a round trip.
    const Trun osmRead = bestRun([&] {
        Tosm reader(osm);
        long long n = 0;
        while (reader.getnext()) ++n;
        return n;
    });
    print("Tosm read", osm, osmRead, "objects");
    const Trun osmGdal = bestRun([&] { return gdalRead(osm); });
    print("GDAL read", osm, osmGdal, "features and points");
    // The peer's time is on top, so a value above 1 means ours is faster: 6 s against 3 s prints
    // 2.00.
    std::printf("  ratio GDAL / ours: read %.2f (GDAL writes no OpenStreetMap file)\n", osmGdal.cpu / osmRead.cpu);
    std::filesystem::remove(osm);
    std::filesystem::remove(osmCopy);

    const std::string gpx = scope.path("tracks.gpx"), gpxCopy = scope.path("copy.gpx");
    makeGpx(gpx, gpxPoints);
    const Trun gpxOurs = bestRun([&] { return gpxRoundTrip(gpx, gpxCopy); });
    print("Tgpx read + TgpxWrite written", gpx, gpxOurs, "points");
    // The reader is made inside the task, so each run opens the file and starts from its
    // beginning.
    const Trun gpxRead = bestRun([&] {
        Tgpx reader(gpx);
        long long n = 0;
        while (reader.getnext()) n += static_cast<long long>(reader.zValues.size());
        return n;
    });
    print("Tgpx read", gpx, gpxRead, "points");
    const Trun gpxGdal = bestRun([&] { return gdalRead(gpx); });
    print("GDAL read", gpx, gpxGdal, "features and points");
    const std::string gpxGdalCopy = scope.path("gdal copy.gpx");
    // Set against gpxOurs below: both read the tracks and write a GPX file.
    const Trun gpxGdalCopied = bestRun([&] { return gdalTranslate(gpx, gpxGdalCopy, "GPX"); });
    print("GDAL read + written as GPX", gpx, gpxGdalCopied, "");
    std::printf("  ratio GDAL / ours: read %.2f, read and write %.2f\n", gpxGdal.cpu / gpxRead.cpu,
                gpxGdalCopied.cpu / gpxOurs.cpu);
    std::filesystem::remove(gpxGdalCopy);
    std::filesystem::remove(gpx);
    std::filesystem::remove(gpxCopy);

    const std::string kml = scope.path("places.kml");
    makeKml(kml, kmlPlacemarks);
    const Trun kmlOurs = bestRun([&] { return kmlImport(kml); });
    print("TkmlImport into a layer", kml, kmlOurs, "objects");
    const Trun kmlGdal = bestRun([&] { return gdalRead(kml); });
    print("GDAL read", kml, kmlGdal, "features and points");
    std::printf("  ratio GDAL / ours: %.2f (aim: at least 1)\n", kmlGdal.cpu / kmlOurs.cpu);
    std::filesystem::remove(kml);

    const std::string gml = scope.path("tile.gml"), dra = scope.path("tile.dra");
    makeGml(gml, gmlMb);
    // Set before the converter is made, so that a cache directory looked up through this variable
    // falls among the benchmark's own files and not in the user's.
    setenv("XDG_CACHE_HOME", scope.path("cache").c_str(), 1);
    TgmlMan man;
    // One converter serves the three runs, unlike the readers above, and each run writes the same
    // drawing. The task can only report success or failure, so its count of 1 or 0 is replaced
    // below.
    Trun gmlOurs = bestRun([&] { return man.convert(gml, dra) ? 1LL : 0LL; });
    TgobArray converted;
    // The drawing is read back, outside the timing, to learn how many objects the conversion made.
    TreadDra().read(converted, dra);
    gmlOurs.count = converted.getcount();
    print("gmlman.convert into a drawing", gml, gmlOurs, "objects");
    const Trun gmlGdal = bestRun([&] { return gdalRead(gml); });
    print("GDAL read", gml, gmlGdal, "features and points");
    // Turned round from the ratios above: here ours is on top, and smaller is better.
    std::printf("  ratio ours / GDAL: %.2f (aim: at most 1.5)\n", gmlOurs.cpu / gmlGdal.cpu);
    return 0;
}
