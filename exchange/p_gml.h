#pragma once
// The GML conversion cache (global gmlman, made by the project's map and freed at the end
// of the run) and the topographic style file.
//
// The first open of a GML file converts it through Tgml into a drawing in the cache folder
// ("Quorvale/gml cache/" in the XDG cache home); later opens read that drawing while it is
// not older than the GML file, or while the GML file is gone. An entry is named after the
// GML file and a short hash of its folder, so files of one name in different folders keep
// entries of their own. A conversion writes the entry through the drawing writer's
// temporary file and rename: a conversion that fails or is killed leaves no entry, or the
// old one.
//
// Converted drawings: one column "fid"; style numbers from the feature codes (code mod
// 10000, lines + 10000, points + 20000, texts + 30000); building polygons (style 21) take
// their heights from "<gml without its extension> heights.csv" (item 1 the fid, item 8 the
// height); objects in the order polygons, lines, points, texts; the British grid.
//
// Failures are false with the reason in err(); nothing throws.
#include <string>
#include <unordered_map>

#include "foundation/i_base_object.h"

class TgobArray;
class TreadDra;

class TgmlMan : public TqvObject {
public:
    // Makes the cache folder when missing; takes the style file "mastermap.QVstyles" of the
    // program's folder, else writes it into the per-user data folder.
    TgmlMan();

    // The cache entry's path; exists tells whether it exists and is not older than the GML
    // file (any existing entry of a GML file that is gone).
    std::string cachedFile(const std::string& gmlfile, bool& exists) const;
    // Converts the file when its entry is not valid (onConverting first) and reads the whole
    // entry into g; false when there is no entry.
    bool open(TgobArray& g, const std::string& gmlFile);
    // The same, with key "Importing <file>" before onConverting; dra is then cleared and
    // pointed at the entry, to load on its own schedule.
    bool open(TreadDra& dra, const std::string& gmlFile);
    // With the heights file beside the GML file.
    bool convert(const std::string& gmlFile, const std::string& draFile);
    // With the heights file given (used only when it exists).
    bool convert(const std::string& gmlFile, const std::string& csvFile, const std::string& draFile);
    // The topographic style set; false when it cannot be written.
    bool makeStylefile(const std::string& filename);
    const std::string& stylefile() const { return fstyles; }

    std::string dir;  // the cache folder, ending in "/"
    TNotifyEvent onConverting;  // just before a conversion; the manager is the sender

private:
    // Converts when needed; the entry's path, empty when there is none.
    std::string availableEntry(const std::string& gmlFile);

    std::string fstyles;
};

extern TgmlMan* gmlman;

// A short hash of the file's folder, one for every spelling of it: what keeps the cache
// entries of files of one name in different folders apart.
std::string folderHash(const std::string& file);
// The fid and height of each line of a heights file (items 1 and 8 of its comma-separated
// items, trimmed and taken out of double quotes; the height read with a point, 0 when it
// does not read); lines with fewer items are passed over.
std::unordered_map<std::string, double> gmlHeights(const std::string& text);
// The lines of the topographic style file, "[styles]" first.
std::string gmlStyleText();
