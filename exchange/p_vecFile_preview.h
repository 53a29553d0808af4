#pragma once
// What the file picker's preview panel decides without drawing: the file types it shows and
// how each of them previews, the message for a file it does not open, the picker's preview
// mode from its allowed types, the OK button after a preview, the failure text, and the
// lines of the attribute, extent and calibration lists with the box an image is fitted into;
// the layers, attribute listings and style sets read for a preview. Every word comes from the
// interface texts (group "general", the data words from "data"). What the readers report
// while a preview reads a file is logged with the file, never shown (TpreviewReports).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TsqlCore;
class Tstylesetrec;

// How a file type previews. RTF documents are laid out as a page; word-processor documents
// and metafiles show "No preview available": there is no player for them.
enum class TpreviewKind { none, layer, raster, ecw, grid, lines, document };

// The file types the panel shows.
const bSet& previewFormats();
TpreviewKind previewKind(int ftype);

// The files above it are not opened, except ECW files, decoded straight at the preview's size.
constexpr std::uintmax_t previewLimit = 83886080;

struct TpreviewDecision {
    TpreviewKind kind = TpreviewKind::none;
    std::string message;  // shown centred instead of a preview when not empty
    bool missing = false;  // no name, or no such file
};

// For an empty name "No file selected", a missing file "File does not exist", a file above
// limit (ECW excepted) "File too large to preview", a type without preview "No preview
// available"; otherwise the kind of preview with no message.
TpreviewDecision decidePreview(const std::string& filename, std::uintmax_t limit);

// The name of the step that reads the file: "filetype: " and the type's extension.
std::string fileTypeStep(int ftype);
// "Invalid file" directly followed by "(error=", the step and ")".
std::string invalidText(const std::string& step);

// The picker's preview from its allowed types and default type.
struct TpreviewMode {
    bool asStyles = false;  // only the style list: style-set files allowed
    bool asData = false;    // only the attribute list: dBase tables allowed
    bool withPreview = false;
};
TpreviewMode previewMode(const bSet& allowed, int fdef);

// The OK button after a pick in an open mode or the save mode (1): a name is needed, and in
// the open modes a preview that is on must have found the file valid.
bool previewOkEnabled(int pickmode, bool named, bool withPreview, bool valid);

// One line of the attribute list; a type above 0 marks a column entry drawn with its type.
struct TattrEntry {
    std::string text;
    int type = 0;
    bool operator==(const TattrEntry&) const = default;
};
// One table's block: for a named table "table: " and its name, then indented by three
// blanks "records: " and the row count; "fields" three blanks further in; then the fields.
std::vector<TattrEntry> dataBlock(const std::string& table, std::int64_t rows,
                                  const std::vector<TattrEntry>& fields);
// The block of a layer in memory: its columns after "style number" (3) and "caption" (1).
std::vector<TattrEntry> layerBlock(std::int64_t objects, const std::vector<TattrEntry>& columns);

// "minimum X: ", "minimum Y: ", "maximum X: ", "maximum Y: " with 2 decimals.
std::vector<std::string> extentLines(double minx, double miny, double maxx, double maxy);

// A raster's calibration for the extent list. kind is the calibration source: 0 none,
// 1 world file, 2 the decoder's own, 3 GeoTIFF tags, 4 the calibration trailer, 5 the file name.
struct TcalibrationView {
    int kind = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
    int width = 0, height = 0;
};
// "not calibrated" or the type, box and metres per pixel; then width and height in pixels.
std::vector<std::string> calibrationLines(const TcalibrationView& c);
// The calibration the raster calibration finds for an image file, with its size in pixels;
// false when the size cannot be read.
class TrasterCalibration;
bool rasterCalibrationView(const std::string& filename, TrasterCalibration& calibration, TcalibrationView& view);

// The box an image of imgW by imgH is drawn into on a bitmap of bmW by bmH below a tab strip
// tabH high: fitted into the space less 8 pixels keeping its aspect and centred. Empty (all
// zero) when the image or the space has no size.
struct TfitBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TfitBox&) const = default;
};
TfitBox fitImage(int bmW, int bmH, int tabH, int imgW, int imgH);

// Map units per pixel that show a grid of the given world size whole on the bitmap.
double gridPreviewScale(double gridWidth, double gridHeight, int bmW, int bmH);

// While it lives, reports go to the log as "preview of <file>: <text>" instead of the user,
// questions answered no; the first error is kept. Scopes nest.
class TpreviewReports {
public:
    explicit TpreviewReports(const std::string& filename);
    ~TpreviewReports();
    TpreviewReports(const TpreviewReports&) = delete;
    TpreviewReports& operator=(const TpreviewReports&) = delete;
    bool failed() const { return !firstError.empty(); }
    std::string firstError;

private:
    Treporter previous;
};

// A file of a layer-preview type read by its reader into a new layer; a drawing comes back as
// its drawing reader, which keeps the file's settings. None when the reader fails, reports an
// error (a file cut short) or reads no object. The GML reader reports its progress to
// onPercent (sender: the reader).
std::unique_ptr<TgobArray> readPreviewLayer(const std::string& filename, int ftype, const TNotifyEvent& onPercent = {});
// The attribute entries, the extent lines and whether the settings hold a "styles" section.
std::vector<TattrEntry> layerAttributes(const TgobArray& layer);
std::vector<std::string> layerExtent(const TgobArray& layer);
bool layerHasStyles(const TgobArray& layer);

// The style set of a layer's settings, or of a file: a drawing's settings or a style-set
// file. None for a missing file, a drawing without styles or a file without a "styles"
// section. The set is never saved back.
std::unique_ptr<Tstylesetrec> layerStyles(const TgobArray& layer);
std::unique_ptr<Tstylesetrec> fileStyles(const std::string& filename, int ftype);

// The attribute list of a data file opened by the table front: one block for the one-table
// types (drawings, dBase, CSV), one block a table for the others. False when the file does
// not open as a source, the source reports an error, or a source of tables holds none.
bool fileAttributes(TsqlCore& source, const std::string& filename, int ftype, std::vector<TattrEntry>& lines);

// The preview due a moment after a pick: it runs only when neither another pick nor the end
// of the dialog came first, so a late preview never reaches a cleared panel.
class TpendingPreview {
public:
    // The ticket of the pick just made; the tickets of earlier picks go stale.
    int pick() { return ++generation_; }
    // The dialog ended: every ticket goes stale.
    void finish() { ++generation_; }
    bool current(int ticket) const { return ticket == generation_; }

private:
    int generation_ = 0;
};
