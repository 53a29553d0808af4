#pragma once
// The .drx index of a drawing file: the drawing's name with its last character made "x",
// holding 48-byte records (doubles x1, y1, x2, y2; int32 object type, file offset, record
// size, extras). The first record holds the layer box and, at offset 36 and 40, the
// position and length of the settings text (0 without settings); then one record per
// object in layer order, extras counting the attribute and attachment records after it.
//
// An index is fresh while its modification time (full resolution) is not earlier than the
// drawing's; a stale index, or one whose records do not fit the drawing, is rebuilt.
#include <string>

#include "foundation/i_base_object.h"

class TreadDra;

class TdraIndex : public TqvObject {
public:
    static std::string indexName(const std::string& filename);
    // Loads the index of the drawing into g, which keeps the drawing open for lazy loading;
    // false when there is no index or no usable one could be made.
    bool load(TreadDra& g, const std::string& filename);
    // Makes the index of the drawing unless a fresh one exists; false when it cannot.
    bool save(const std::string& filename);

private:
    bool build(const std::string& filename);
    bool loadRecords(TreadDra& g, const std::string& filename);
};
