#pragma once
// What the readers and writers of the XML exchange formats share: XML text escaped for the
// files we write and entities decoded in the text we read, numbers with a point, the loading
// of a document through the foundation's wrapper with a clear error, and the line list that
// the writers build in memory and save in one step.
//
// The exchange folder, unit by unit:
// - i_exchange (this unit): the shared helpers above.
// - p_xmlLite: TxmlLite, a large XML file read front to back as a flat series of tokens
//   through one fixed buffer, with the stack of open elements and their dotted path.
// - i_osm: OpenStreetMap files; Tosm reads tagged nodes as points and ways as lines or
//   polygons, TosmWrite writes points, lines and polygons as nodes, ways and multipolygon
//   relations.
// - i_gpx: GPS exchange files; Tgpx reads waypoints as points and routes and tracks as lines
//   with an elevation and a time per vertex, TgpxWrite writes waypoints and routes.
// - i_kml: KML files; Tkml reads placemarks with every coordinate list of their geometry.
// - p_Kml: TkmlImport streams a KML file of any size into a layer through TxmlLite,
//   TkmlWrite writes KML 2.1 documents of points, lines, polygons, styles and views.
// - i_gml: GML files of the national mapping products; Tgml reads topographic, OpenMap and
//   Open Names features one by one.
// - p_gml: the GML conversion cache gmlman (TgmlMan), GML files converted once into
//   drawings, and the topographic style file.
// - p_vecFile: the frame of imports and exports: the vector operation codes and their names
//   (VecOpName), the feature-field rule, and the thin readers and writers over the OSM, GPX
//   and KML classes (TreadOsm, TreadGpx, TreadKml, TwriteKml, TwriteGpx, TwriteOsm).
// - p_shp: shapefiles; TReadShp reads the .shp, .shx, .dbf and .prj unit one record at a
//   time, TwriteSHP writes points, lines or polygons as the three files.
// - p_dxf: ASCII DXF drawings; TReadDxf reads entities, blocks placed by their inserts and
//   attribute values into a layer, TwriteDXF writes layers as DXF, convert makes drawings.
// - i_csv: TreadCsv reads CSV tables as points and location text (.loc) blocks as lines and
//   polygons; TwriteCsv writes the fields of a layer's objects as a CSV table.
// - p_mitab: MapInfo files; TrawTab hands out or writes features of a .mif or .tab,
//   TreadMapInfo reads one into a layer of its own, TwriteMapInfo writes a layer with its
//   caption and style number first; over the back ends of i_mapinfo (what they share),
//   i_mif (our own MIF/MID reader and writer) and i_ogr_tab (.tab through GDAL loaded at
//   run time).
// - p_postscript: TreadPS reads the path lines of PostScript files as lines.
// - p_vecFile_preview: what the file picker's preview decides and reads, without drawing.
// - In exchange_gui: p_vecFile_panel, the preview panel TfilePreview; p_vecFile_document, the
//   RTF page it draws; p_vecFile_picker, the picker with the preview TFilePickerPlus, the
//   shared picker fileLinks and the browse buttons TvecOpenFileButton and TvecSaveFileButton.
//
// Rules: text is UTF-8 in memory; the writers write UTF-8 (DXF: Windows-1252) through a temporary file renamed
// over the target (foundation/i_base_savefile.h) when asked to save, never from a
// destructor; numbers in files use a point whatever the locale. Readers keep the reason of
// a failure in their error text and report nothing of their own, but for the shapefile and
// DXF readers, which report what they refuse or leave out.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "foundation/i_xml.h"

class TlatLong;

// The text for an attribute value or element content: "&", "<", ">" and '"' as character
// entities; tab, line feed and carriage return as numeric references (so that attribute
// values keep them); other control characters, which XML 1.0 cannot hold, are dropped.
// Bytes that are not UTF-8 are taken as Windows-1252.
std::string xmlEscape(std::string_view text);
// A CDATA section holding the text as written; a "]]>" inside it is split across two
// sections. Control characters that XML cannot hold are dropped, as in xmlEscape.
std::string xmlCdata(std::string_view text);
// The five named entities and numeric references (&#38; &#x26;) decoded once; any other
// "&" stays as written.
std::string xmlDecodeEntities(std::string_view text);

// The number written with a point; false, and 0 in d, when the text is not one.
bool readNumberUK(std::string_view text, double& d);
double numberUK(std::string_view text);
// The number with exactly decplaces decimals and a point.
std::string numberText(double d, int decplaces);

// A copy of the chains in longitude and latitude through LL (without one, as they are);
// false when a vertex does not convert.
bool chainsToLatLong(TlatLong* LL, TpolyXyView xy, TpolyXyValues& ll);

// Loads the file into the wrapper (on the worker thread); false with the reason in error
// when the file is missing, cannot be read or is not well-formed XML. Never throws.
bool loadXmlDocument(Txml& xml, const std::string& filename, std::string& error);

// The lines of a file written in memory and saved as UTF-8, each followed by a line feed.
class TxmlLines {
public:
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Moves the other's lines to the end of these.
    void append(TxmlLines&& other);
    std::string& operator[](std::size_t index) { return lines[index]; }
    std::size_t count() const { return lines.size(); }
    // Writes the lines through a temporary file renamed over the target; false with the
    // reason in error when that fails, the target then unchanged.
    bool save(const std::string& filename, std::string& error) const;

private:
    std::vector<std::string> lines;
};
