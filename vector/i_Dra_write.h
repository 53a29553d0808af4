#pragma once
// The drawing-file writer (format: i_Dra_format.h). A file is replaced only whole: the
// records go to "<name>_new" beside it, which is flushed to the disk and renamed over the
// old file once it is complete; an aborted write leaves the old file as it was. The
// temporary is claimed and locked while the write runs (claimTemporary, i_base_savefile.h),
// so what a killed write left is told from a running one's.
//
// What the format cannot hold is reported (reportError) and never wrapped or dropped from
// the layer: objects other than points of one vertex, lines of at least 2, texts of at
// least 1 and polygons whose rings have at least 4 vertices are left out of the file and
// stay in the layer; captions past 65,517 bytes, ids of 256 bytes or more, coordinates
// beyond the 32-bit box range or the 6-byte reals abort the write.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"

class TgobArray;
class Tgob;
class TQVini;

class TwriteDra : public TqvObject {
public:
    TwriteDra() = default;
    ~TwriteDra() override;
    TwriteDra(const TwriteDra&) = delete;
    TwriteDra& operator=(const TwriteDra&) = delete;

    double multiply = 1.0;  // applied to vertices and boxes, not to labels
    bool withPercent = true;
    bool abort = false;     // set on failure; stops the write
    bool qv3mode = false;   // old format: the file header and geometry records only
    bool anystate = false;  // every object whatever its state
    bool durable = true;    // false: renamed over the old file unflushed (i_base_savefile.h)

    bool write(TgobArray& g, const std::string& filename) { return writeState(g, filename, 0); }
    // The objects in that state (all with anystate); true unless the write was aborted.
    bool writeState(TgobArray& g, const std::string& filename, int state);
    // The layer's file image, through a temporary file; false when it could not be made.
    bool saveToMem(TgobArray& g, std::vector<std::uint8_t>& mem);
    // Objects of the last write that the format cannot hold.
    int skipped() const { return fskipped; }

private:
    bool start(const std::string& target);
    bool writeGob(Tgob& gob);
    bool writeAttribute(const Tgob& gob);
    bool writeEmbedded(int kind, const std::string& name, const std::string& path);
    bool writeLayer(TgobArray& g);
    // The layer's keys into its store, quietly; true when the store's own file is to be saved
    // after them (once): they changed its text, or it does not keep its file up to date itself.
    bool putSettings(TgobArray& g, TQVini& ini, bool withColumns);
    bool writeIni(const TQVini& ini);
    bool finish();
    void discard();
    // Appends to the output, which goes to the file a megabyte at a time.
    bool append(const std::string& bytes);
    bool flush();
    bool fail(const std::string& text);
    // The header of a record of the layer's box into buf's first 24 bytes.
    void putHeader(int kind, std::int32_t size);
    bool extendBox(const Tgob& gob);

    int mem = -1;  // the output file
    std::string buf;      // one record
    std::string pending;  // output not yet in the file
    std::int64_t position = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the running layer box, times 100
    std::uint32_t obcnt = 0;
    std::uint16_t lastVertexOffset = 0;
    int fskipped = 0;
    std::string fname, tempname;
    const char* stage = "";  // where a failure happened
};

// Writes the layer (its objects in state 0) to the file.
bool saveDra(TgobArray& g, const std::string& filename);
// The box in the file header; true when x2 >= x1 and y2 >= y1. False, and 0 on all sides,
// for a file that cannot be read or is shorter than its header.
bool DraBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2);
