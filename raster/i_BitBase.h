#pragma once
// The raster folder, unit by unit:
// - i_BitBase: what a raster file is without decoding it: its type by extension, its pixel
//   size and bit depth from the first bytes of its header, and for a TIFF the tags of its
//   first image directory with the GeoTIFF pixel scale, tie point and image description.
// - i_geotiff: TgeoTiff, the GeoTIFF georeference written into a TIFF's first directory,
//   and read back.
// - i_BitCalibrate: TrasterCalibration, the calibration entry points of the raster manager
//   (the order of sources, the writers), over i_BitCalibrate_probe (sizes by type),
//   i_BitCalibrate_worldfile, i_BitCalibrate_trailer and i_BitCalibrate_tilename.
// - i_ecw_records, i_ecw_library, i_ecw_view: the ECW decoder and compressor libraries bound
//   at run time, and TecwView, an ECW or JPEG 2000 file's size, georeference and views.
// - i_sid_records, i_sid_image: TsidImage, a MrSID file through its library bound at run
//   time: size, box and scenes decoded into band buffers.
// - i_ecw_decoders: those readers as the calibration's decoders.
// - i_Geom3D: TplaneLite (a plane's height, slope and bearing) and TgridGeom (the smooth
//   Catmull-Rom surface over a lattice); p_3d: Tgrid, the height grid, with its contours in
//   p_3d_contour; p_3d_files: TArcGrid, THgtGrid and TTer, the ESRI ASCII grids, SRTM tiles
//   and .ter files (readers p_3d_arcgrid, p_3d_hgt, p_3d_ter); p_3d_tin: TTriangles3d, the
//   triangulated surface of height points; p_LatLong: TLLter, height grids moved between
//   coordinate systems.
// - raster_gui: i_ecw (Tecw, views drawn into bitmaps, bitmaps written as files),
//   i_ecw_compress (TecwCompress), i_sid (Tsid, scenes drawn on canvases), i_stretch
//   (Tstretch, bitmaps warped triangle by triangle), i_wic (Twic, images decoded and
//   encoded through the platform's codecs), i_BitSave (TrasterSaving, raster files loaded
//   into bitmaps and bitmaps saved with their georeference), i_BitTile (Ttile, a raster
//   file drawn into views; TbitTile in i_BitTile_lite), i_BitMan (TbitMan, the raster
//   manager bitman and its tile cache), i_BitFilter (TrasterFilters, its image filters
//   and palettes, reading files at their own depth through i_BitFilter_rows).
// - raster_gui, terrain: p_3d_points (T3dPoints, height points made into surfaces, grids and
//   contours), p_3d_render (TgridRender, surfaces shaded in views), p_LatLong_bits (TLLbits,
//   calibrated bitmaps moved between coordinate systems).
// - raster_gui, i_Draw (TdrawFile, with i_Draw_quick and i_Draw_bitmap): layers of vector
//   objects drawn into views and bitmaps in their styles or quickly, images placed by a corner.
// - raster_gui, i_Render (Trender, the renderer renderMan: its shared resources, its handler
//   of the style manager's symbol event, layers of SQLite drawing databases drawn row by row)
//   and i_Render_symbol (TsymbolRender, point symbols, list items, previews and markers; with
//   i_Render_symbol_kinds, i_Render_symbol_list and the shared steps of i_Render_symbol_util),
//   i_Render_list (style list items, previews and thumbnails), i_Render_legend (legends in
//   balanced columns, division samples) and i_Render_chart (TchartPainter: charts of eight
//   kinds, their legend boxes in i_Render_chart_legend, and previews).
// - raster_gui, pickers: p_styleCtrl (TstyleNum, TpickStyle, TlistStyle, TcomboStyle,
//   TmenuStyle, the style-picking controls) over p_styleCtrl_state (what they list, choose,
//   move and renumber); p_LatLong_panel (TprojPanel, the projection chooser) over
//   p_LatLong_choice (TprojChoice, its record, lists and datum description).
// - raster_gui, the web: i_Http (Thttp, ThttpDownload: downloads over the platform's HTTP
//   client with the wait display), i_wms (Twms, the WMS client, and the shared client
//   wmsman) and i_GoogleGrab (TgoogleOverlay, the view sent to Google Earth as an overlay).
//
// Probes (this unit): each reads the file read-only through os with a TprobeFile, which
// reads its first bytes once and serves the probe's small reads from memory; none decodes
// pixels. A file that cannot be opened reads as one without what was looked for. In a TIFF
// (TIFF 6.0; big-endian when its first byte is "M", little-endian otherwise) every offset
// and count is checked against the file: a directory, value or text that would lie past its
// end, a size beyond 32 bits signed or a number that is not finite refuses the file, with
// the reason in `error` where the routine takes one, and gives the outputs of a file
// without the tags. Nothing is kept between calls: a TprobeFile lives for one call.
//
// The handle-level file routines the probes and calibration readers use are os's
// (fileOpen, FileClose, FileRead, filesize, FileSeek, FileReadAt).
#include <array>
#include <cstdint>
#include <string>

#include "foundation/i_base_records.h"

// Raster file-type codes of os.getFileType that the raster folder switches on.
namespace rasterType {
constexpr int bmp = 3, tiff = 4, jpeg = 5, ecw = 14, jpeg2000 = 100, mrsid = 131, png = 140, gif = 161;
}

// 4 for "tif" and "tiff", 5 for "jpg" and "jpeg", 3 for "bmp", 14 for "ecw", else 0: the
// text after the last "." in any case.
int getfiletype(const std::string& filename);

using TMotorolaWord = std::uint16_t;

// The numbers of a TIFF in its byte order: big-endian (mark "MM") or little-endian ("II").
struct TtiffOrder {
    bool big = false;
    std::uint16_t u16(const std::uint8_t* b) const;
    std::uint32_t u32(const std::uint8_t* b) const;
    double f64(const std::uint8_t* b) const;
    void put16(std::uint8_t* b, std::uint16_t v) const;
    void put32(std::uint8_t* b, std::uint32_t v) const;
    void putF64(std::uint8_t* b, double v) const;
};

// A file opened read-only for the probes of one call, closed when it goes. Its first
// kBufferSize bytes are read at the open; a read elsewhere moves a window of that size to
// where it starts, and a longer one goes to the file. Reads are checked against the size
// the file had at the open. Sequential reads past the end, or on a file that did not
// open, deliver zeros and clear ok() for good.
class TprobeFile {
public:
    static constexpr std::uint32_t kBufferSize = 4096;

    explicit TprobeFile(const std::string& filename);
    ~TprobeFile();
    TprobeFile(const TprobeFile&) = delete;
    TprobeFile& operator=(const TprobeFile&) = delete;

    bool isOpen() const { return f != -1; }
    bool ok() const { return fok; }
    std::int64_t size() const { return fsize; }
    // Whether count bytes from position lie inside the file.
    bool holds(std::int64_t position, std::uint64_t count) const {
        return position >= 0 && position <= fsize && count <= std::uint64_t(fsize - position);
    }
    std::int64_t position() const { return fposition; }
    void seek(std::int64_t position) { fposition = position; }
    void skip(std::int64_t count) { fposition += count; }
    // count bytes from the position, which moves on by count.
    void read(void* buffer, std::uint32_t count);
    std::uint8_t readByte();
    // count bytes at a position, the position unchanged; false when they are not all there.
    bool readAt(std::int64_t position, void* buffer, std::uint32_t count);

private:
    // Bytes of the file from `start`, `length` of them read.
    struct Tspan {
        std::int64_t start = 0;
        std::uint32_t length = 0;
        std::array<std::uint8_t, kBufferSize> bytes;
        bool copy(std::int64_t position, void* buffer, std::uint32_t count) const;
    };
    void fill(Tspan& span, std::int64_t position);

    int f = -1;
    bool fok = false;
    std::int64_t fsize = 0;
    std::int64_t fposition = 0;
    Tspan head, window;
};

// The next two bytes of the stream as a big-endian unsigned value.
TMotorolaWord ReadMWord(TprobeFile& stream);

// The frame size of a JPEG file from its first start-of-frame segment (any of C0-C3, C5-C7,
// C9-CB, CD-CF); false, the outputs unchanged, when the file is no JPEG or has none.
bool GetJPGSize(const std::string& sFile, std::int32_t& iWidth, std::int32_t& iHeight);
// The size of a PNG file from its IHDR chunk; false, the outputs unchanged, when it is no PNG.
bool GetPNGSize(const std::string& sFile, std::int32_t& iWidth, std::int32_t& iHeight);
// The size of a BMP file from its info header (a top-down bitmap's height as a positive
// number); false, the outputs unchanged, when the header is not there.
bool GetBmpSize(const std::string& filename, std::int32_t& iwidth, std::int32_t& iHeight);
// The same and the bit count, 24 for a header that gives 0.
bool GetBmpSize(const std::string& filename, std::int32_t& iwidth, std::int32_t& iHeight, std::int32_t& bitdepth);

// The size of a TIFF's first image, -1 for each that its directory lacks, and its bit depth:
// samples per pixel times bits per sample, each 1 when absent. True when both sizes were found.
bool GetTifSize(const std::string& FileName, std::int32_t& iWidth, std::int32_t& iHeight, std::int32_t& bitdepth,
                std::string* error = nullptr);
bool GetTifSize(const std::string& FileName, std::int32_t& iWidth, std::int32_t& iHeight);

// The value of a tag of the TIFF's first directory: a SHORT (field type 3) or LONG held in
// the entry, or the offset of values that do not fit in it; 0 when the tag is absent. For
// tag 320 (ColorMap) also the palette in bList, red, green and blue bytes an entry: 2, 16 or
// 256 entries for 1, 4 or 8 bits per sample (none otherwise); black and white for 2; else
// the high bytes of the colour map, or grey n for entry n without one.
std::uint32_t doGetTiffTag(const std::string& filename, std::uint16_t tag, TbList& bList,
                           std::string* error = nullptr);
std::uint32_t GetTiffTag(const std::string& filename, std::uint16_t tag);

// The georeference of a TIFF's first directory: the outer edge (x1, y1) lower left to
// (x2, y2) upper right and mp, the world size of a pixel, from ModelPixelScale (its x) and
// the first ModelTiepoint. True when the pixel size is positive; otherwise the pixel box
// (0, 0, width, height) with mp 1. The image description (tag 270) as UTF-8 text.
bool GetGeoTiff(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp,
                std::string& imageDescription, std::string* error = nullptr);
bool GetGeoTiff(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
bool GetGeoTiff(TprobeFile& file, double& x1, double& y1, double& x2, double& y2, double& mp);

// What the header probe of a file type gives: width and height as that type's probe
// leaves them (a JPEG, PNG or BMP probe that finds none leaves them as they came, a TIFF's
// lacks them as -1), the bit depth (24 unless a BMP or TIFF header says otherwise) and
// whether the probe found the size.
struct TimageSize {
    std::int32_t width = 0, height = 0, bitdepth = 24;
    bool found = false;
};
// The probe of the file type (os.getFileType codes) for BMP, TIFF, JPEG and PNG, true;
// other types: false, `size` untouched. The form with a name opens the file only for those.
bool probeImageSize(TprobeFile& file, int type, TimageSize& size);
bool probeImageSize(const std::string& filename, int type, TimageSize& size);

// What the raster manager answers for an image by its os.getFileType: width and height by
// probeImageSize for BMP, TIFF, JPEG and PNG, true when the probe found them; otherwise
// false with the outputs unchanged; the bit depth of a BMP or TIFF, 24 for any other file
// (always true).
bool getWidthHeight(const std::string& filename, std::int32_t& width, std::int32_t& height);
bool getBitDepth(const std::string& filename, std::int32_t& depth);
