#pragma once
// What a file button offers and answers, without drawing: its allowed types and their texts,
// the entries of its drop-down, the choice it reports, and the filters of the file dialogs.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

// One filter of a file dialog: "Quorvale Drawing file (*.dra)" with the pattern "*.dra".
struct TfileFilter {
    std::string description;
    std::string pattern;
};

struct TfileFilters {
    std::vector<TfileFilter> items;  // the allowed codes in ascending order
    int index = 0;                   // 1-based position of the default type
};

// The filters of the open or save dialog; a default type outside filter gives index 0 when
// opening and 1 when saving.
TfileFilters fileDialogFilters(const bSet& filter, int defaultext, bool save);

// Tags of the drop-down entries; custom entries carry their own ids, 10 to 255.
enum TfileEntryTag {
    feSeparator = 0,
    feClear = 1,
    feRecent = 2,
    feBrowse = 3,
    feLoadLive = 4,
    feSaveLive = 5,
    feAppendLive = 8,
    feSelection = 9,
    feFirstCustom = 10,
};

struct TfileEntry {
    int tag = feSeparator;
    std::string text;  // the file name or custom text that choosing the entry yields
    bool enabled = true;
    // The text as shown: without any "&".
    std::string caption() const;
};

// What the button does after an entry was chosen.
enum class TfileAction { none, result, browse };

class TfileButtonState {
public:
    // A default type outside filter leaves defaultext 0.
    TfileButtonState(const std::string& group, int defaulttype, const bSet& filter, bool save);

    // The allowed codes; filterCap becomes their extensions, e.g. "(dra,shp)".
    void setF(const bSet& value);
    // A comma list of extensions ("shp,dra"); the first one's type becomes the default.
    void setFilter(const std::string& value);
    const bSet& filter() const { return ffilter; }
    const std::string& filterCap() const { return ffilterCap; }
    // "Open: dra,shp", or "Save: ..." in save mode.
    std::string hint() const;

    // The drop-down in its order: custom entries, Browse, clear, the live-layer entries, then a
    // separator and the allowed ones of recentFiles (every one when 255 is allowed).
    std::vector<TfileEntry> entries(const TStringList& recentFiles, bool livePresent) const;
    // Takes the entry's answer into filename and resultID; custom and recent files that
    // exist are recorded as recent.
    TfileAction choose(const TfileEntry& entry);
    // Records a successful browse as recent: the first file after Browse from the drop-down,
    // every chosen file after a browse at once.
    void recordBrowsed(bool fromMenu) const;

    // The folder and bare names of the choice; the number of names, 0 when nothing is chosen.
    int asList(std::string& dir, TStringList& list) const;

    bool issave = false;
    bool withlive = false;
    bool withLiveAppend = false;
    bool withSelect = false;
    bool withclear = false;
    bool processed = false;
    int fid = 0;
    int defaultext = 0;
    int fcount = 0;
    std::string group;
    std::string fname;
    // The folder with its trailing "/", then "|" and each bare name.
    std::string fmultiname;
    TStringList customList;  // each line's object is its id

private:
    bool allows(const std::string& file) const;

    bSet ffilter;
    std::string ffilterCap;
    std::string extensions;
};
