#pragma once
// The drawing-file reader (format: i_Dra_format.h), itself the layer that holds what it
// read. Files below 20 MiB are read whole in one pass over their records, taken from
// windows of the file (TdraRecords), into objects made in the layer's arena; larger ones, when the
// caller clears ReadAtOnce, lazily: the reader scans the record headers (or loads the .drx
// index), makes one object per geometry record with its box and a file record, keeps the
// file open and loads an object when onGet is called with it. onGet(nullptr) ends lazy use.
//
// Damaged files: a record shorter than its header, a record past the end of the file, or a
// length or count inside a record that passes its end stops the read there with an error
// report; what was read before stays, and the layer is marked partial: it is never written
// back over its file. Reading never marks the layer changed, so freeing a reader writes the
// file back only after its users changed it.
#include <cstdint>
#include <string>
#include <vector>

#include "vector/i_Dra_layer.h"

class TdraIndex;
class TdraRecords;

class TreadDra : public TgobArray {
public:
    TreadDra();
    ~TreadDra() override;

    bool readOnly = false;         // never write the layer back; also set from the file
    bool useIndex = false;         // a lazy open loads the .drx index when there is one
    bool withPercent = true;       // progress during a lazy scan
    bool forcereadAtOnce = false;  // files below the threshold are read lazily too

    // Files of this size and more keep the caller's ReadAtOnce.
    static constexpr std::int64_t wholeReadLimit = 20971520;

    const std::string& filename() const { return fname; }
    // Opens the file: whole, through the index, or by a header scan (see above).
    void setFilename(const std::string& name);
    // Reads the file into g (normally the reader); the settings, projection and read-only
    // flag go to the reader, the columns and objects to g. False when the file could not be
    // opened or is no drawing.
    bool read(TgobArray& g, const std::string& filename);
    // A whole drawing file image into g; false when it is no drawing.
    bool LoadFromMem(TgobArray& g, const std::vector<std::uint8_t>& mem);
    // The lazy-load event: loads the object's records; nullptr ends lazy use.
    void doread(TObject* sender);
    void RefreshFromFile();
    // Writes the layer back to its file, every object loaded first; false for a partly read
    // file (reported) or a failed write.
    bool UpdateFile();
    // The settings hold a section [styles] of more than 4 lines.
    bool ContainsStyles() const;
    // Objects of the last read that failed their type's rule and were left out.
    int dropped() const { return fdropped; }
    // The last read reached the end of the file without damage.
    bool complete() const { return fcomplete; }

private:
    friend class TdraIndex;
    // The record at rec (size bytes, validated against the buffer) into the object at
    // index current, made first in whole mode.
    bool getNext(TgobArray& g, const std::uint8_t* rec, std::int32_t size, int& current);
    bool readGeometry(Tgob& gob, const std::uint8_t* rec, std::int32_t size, int obType);
    bool readCaption(Tgob& gob, const std::uint8_t* rec, std::int32_t size, int p, bool styleMarker, int& q);
    bool readVertices(Tgob& gob, const std::uint8_t* rec, std::int32_t size, std::int32_t first, std::int32_t count);
    bool readAttributes(Tgob& gob, const std::uint8_t* body, std::size_t length);
    bool readEmbedded(TgobArray& g, int index, const std::uint8_t* body, std::size_t length);
    void readSettings(TgobArray& g, const std::uint8_t* text, std::size_t length);
    // Reports the damage once, marks the read partial; false.
    bool damaged(const std::string& what, std::int64_t offset);
    // The lazy scan of the open file.
    bool scan(TgobArray& g);
    // length bytes at offset of the open file, checked against its size.
    bool readAt(std::int64_t offset, std::int64_t length, std::vector<std::uint8_t>& into);
    // The records of a whole drawing of size bytes, past its file header, into g.
    bool load(TgobArray& g, TdraRecords& records, std::int64_t size);
    void closeFile();
    // The object into g's box and highest data id, or marked for dropping when g cannot
    // hold it; boxed tells whether g's box holds an object yet.
    void fold(TgobArray& g, Tgob& gob, bool& boxed);
    // Drops the objects marked, then takes the settings' version and highest id.
    void finishRead(TgobArray& g);
    void takeVersionAndHighestId(TgobArray& g);

    std::string fname;
    int handle = -1;           // the file, open during lazy use
    std::int64_t fileSize = 0;
    std::uint32_t autoDataId = 0;
    std::int32_t iniAddress = 0, iniSize = 0;  // the settings text in the file
    std::vector<std::uint8_t> buffer;          // one record
    std::string scratch;                       // the text of one attribute record
    int fdropped = 0;
    bool fcomplete = true;
    bool damageReported = false;
};

// Reads only the settings store of a drawing file.
class TreadDraIni : public TObject {
public:
    void setFilename(const std::string& name);
    // None when the file has no settings record.
    TQVini* ini() const { return fini.get(); }

private:
    std::unique_ptr<TQVini> fini;
};

// The file into g through a read-only reader; false when it does not exist or g holds no
// object afterwards.
bool readDra(TgobArray& g, const std::string& filename);
// The file read at once by reader into a scratch layer, whose objects and columns replace g's
// only when it read whole (a drawing of no objects empties g). False, g untouched, for a file
// that cannot be opened, is no drawing or is damaged (the reader reports those).
bool readDraWhole(TreadDra& reader, TgobArray& g, const std::string& filename);
// The file's settings hold a section [styles] with at least one key.
bool DRAhasStyles(const std::string& filename);
// Flips the file's "read only" setting, writing the file back in place, and returns the new
// state. A file the writer cannot give back whole (arrows, notes, short lines or rings,
// damage) is left as it is, with an error report, and its state returned unchanged.
bool DRAToggleReadOnly(const std::string& filename);
