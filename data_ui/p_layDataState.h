#pragma once
// The layer data pages' state without their controls: which layer the "Data" tab shows and
// what choosing another does, the link refresh's pace, the Update button's write-back and
// the table's "Save as CSV". (An edit of the attribute table reaches its object through the
// drawing's table front, by the protected columns below.)
//
// Rules:
// - The link is re-read at most once per 1000 ms; only object arrays under 1000 objects get
//   their external columns rebuilt (larger ones keep theirs, the grid is still redrawn).
// - The attribute table's protected columns: 0 the object type, 1 the style number, 2 the
//   caption, then z while showZ, then the id while showQV3id (as the drawing front shows
//   them); attribute column c is table column c + the protected count.
// - Update writes the layer's first file through the atomic drawing writer; a failed write
//   is reported and the page keeps its layer and the edits.
// - "Save as CSV": "serial", "object type", "area (Ha)" and the table's columns from 1 on; the
//   serial counts from 1, a polygon's area in hectares has 4 decimals, other objects give "0".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Tgob;
class TgobArray;
class Tlayer;

// What showing a layer on the "Data" tab does.
enum class TlayShow {
    selectAttributes,  // the layer shown already: back to the "Attributes" tab only
    unbind,            // none: the pages forget their layer
    bind,              // a layer of one file: bound, its table loaded when the page is shown
    recordOnly,        // a layer of another number of files: only recorded
};

class TlayDataState {
public:
    // Records the layer (and the pending load) and says what the pages do.
    TlayShow setLay(Tlayer* value);
    Tlayer* layer() const { return flay; }
    // The layer whose table is still to be loaded; none once taken.
    Tlayer* pending() const { return fpLay; }
    Tlayer* takePending();

    // --- the link refresh ---
    bool linkRefreshDue(std::uint32_t nowMs) const { return !refreshed || nowMs - lastUpdate >= kRefreshMs; }
    void linkRefreshed(std::uint32_t nowMs) {
        lastUpdate = nowMs;
        refreshed = true;
    }
    static bool rebuildsColumns(int objects) { return objects < kRebuildLimit; }

    // --- Update ---
    // Writes the drawing of the layer's first file; false, reported, when it could not be.
    bool update();
    bool updateEnabled = false;

    static constexpr std::uint32_t kRefreshMs = 1000;
    static constexpr int kRebuildLimit = 1000;

private:
    Tlayer* flay = nullptr;
    Tlayer* fpLay = nullptr;
    std::uint32_t lastUpdate = 0;
    bool refreshed = false;
};

// Fills cells with the table view's texts of a row, from column 1 on.
using TtableTextsOf = std::function<void(int row, std::vector<std::string>& cells)>;
// The layer table's CSV export (rows with their objects, none for a row without one); false
// when the file could not be written.
bool saveLayerCsv(const std::string& filename, const std::vector<std::string>& columnNames,
                  const std::vector<Tgob*>& rowObjects, const TtableTextsOf& textsOf);
