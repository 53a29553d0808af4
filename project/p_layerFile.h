#pragma once
// Tfile: one file of a map layer (or of a layer mask), loaded into what the map draws from:
// a drawing (TreadDra) for vector files, a raster tile held by bitman for BMP, TIFF, JPEG,
// ECW and MrSID images. Exchange files are read as they load: a DXF file through the
// drawing made from it beside it (its name with the last three characters "dra"),
// shapefiles, MapInfo and PostScript files through their twin drawings (p_drawingTwin), KML,
// GPX and OSM object by object, GML through the GML manager's cache, a .loc table through
// the CSV reader, and a web layer file through the local copy the web-file manager fetches.
//
// Rules:
// - The drawing beside a DXF file is made once and used unchanged, whatever its date; the
//   conversion goes to a temporary name renamed when whole, so a failed one leaves none.
// - A drawing whose stored x1 and y1 are both 0 has its extent recomputed from its objects.
// - A file that holds neither a drawing nor a tile (other image kinds, a failed fetch, an
//   unknown type) has the extent 0.
// - A file read through a twin or the GML cache that cannot be read loads false, with the
//   reason; the Tfile shows no message of its own.
// - The Tfile owns dra and gXY; the tile is bitman's and is dropped from it only by update.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"

class TgobArray;
class TreadDra;
class Ttile;

class Tfile : public TqvObject {
public:
    Tfile();
    ~Tfile() override;
    Tfile(const Tfile&) = delete;
    Tfile& operator=(const Tfile&) = delete;

    // Classifies and loads the file; callers set isFirst first. Called once on a fresh
    // object, else through update. False, with the reason, for a file refused.
    bool load(const std::string& filename);
    // Reloads after the file changed: the drawing freed, a raster's tile dropped from bitman.
    bool update(const std::string& filename);
    // The raster tile, asked of bitman when not held yet; nullptr when it has none.
    Ttile* getTile();

    // The extent in the file's own coordinate system.
    double getx1();
    double gety1();
    double getx2();
    double gety2();

    Ttile* ftile = nullptr;  // bitman's
    std::string fname;       // as loaded; a DXF file's drawing; a web file's .QVweb name
    std::int32_t fdepth = 0;
    bool isMono = false;
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;  // a raster's extent when bitman has no tile
    std::unique_ptr<TgobArray> gXY;              // the draw loop's copy in the map's system
    bool isFirst = false;                        // read the drawing whole at load
    std::int32_t ftype = 0;                      // os.getFileType; a DXF file becomes 1
    std::int32_t ftype2 = 0;                     // how it is held: a web file's fetched type
    std::unique_ptr<TreadDra> dra;
    std::string reason;  // why the last load refused the file; empty when it did not

private:
    void loadDrawing(const std::string& file);
    void loadTable(const std::string& file);
    void loadRaster(const std::string& file);
    void loadGml(const std::string& file);
    void loadTwin(const std::string& file);
    void loadKml(const std::string& file);
    void loadGpx(const std::string& file);
    void loadOsm(const std::string& file);
    // The extent edge of the tile or drawing, 0 for a file that holds neither.
    double edge(double Ttile::*tileEdge, double TgobArray::*drawingEdge, double fallback);
};

// The file-type codes held as raster tiles: 3, 4, 5, 14 and 131.
bool isLayerRaster(int fileType);
// The drawing beside a DXF file: its name with the last three characters "dra".
std::string dxfTwin(const std::string& dxfFile);
