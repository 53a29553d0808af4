/*
 * Holds the rules of a file button apart from its window: which types are allowed, what the
 * drop-down lists and what a choice means. The allowed codes are kept as a set, and setF derives
 * the extension texts from it, so filter changes have to pass through there. The button calls
 * entries to get the list, hands the picked entry to choose, and after a successful browse calls
 * recordBrowsed. The choice rests in fname and fmultiname, which asList splits into folder and
 * names.
 */
#include "controls/i_filebuttonstate.h"

#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// The highest type code, and the one that allows takes as permission for every file.
constexpr int anyFile = 255;

}  // namespace

TfileFilters fileDialogFilters(const bSet& filter, int defaultext, bool save) {
    TfileFilters result;
    for (int code = 0; code <= anyFile; ++code) {
        if (!filter[code]) continue;
        result.items.push_back({os->fileDescription(code), "*." + Tos::getEXT(code)});
        // The size just after the push is the 1-based position: with codes 3, 7 and 9 allowed and
        // 7 as default, index becomes 2.
        if (code == defaultext) result.index = static_cast<int>(result.items.size());
    }
    if (result.index == 0 && save) result.index = 1;
    return result;
}

// Affects the display alone; choose stores text itself, so a file name containing "&" keeps it.
std::string TfileEntry::caption() const { return replaceAll(text, "&", ""); }

TfileButtonState::TfileButtonState(const std::string& group, int defaulttype, const bSet& filter,
                                   bool save)
    : issave(save), group(group) {
    // Must run before the next line, which looks the default type up in ffilter; the range test
    // there comes before the lookup.
    setF(filter);
    if (defaulttype >= 0 && defaulttype <= anyFile && ffilter[defaulttype]) defaultext = defaulttype;
}

void TfileButtonState::setF(const bSet& value) {
    ffilter = value;
    extensions.clear();
    for (int code = 0; code <= anyFile; ++code) {
        if (!ffilter[code]) continue;
        if (!extensions.empty()) extensions += ',';
        extensions += Tos::getEXT(code);
    }
    ffilterCap = "(" + extensions + ")";
}

void TfileButtonState::setFilter(const std::string& value) {
    bSet codes;
    // An empty value leaves this 0 and the set of allowed codes empty.
    defaultext = 0;
    std::string rest = value;
    bool first = true;
    while (!rest.empty()) {
        // Each call takes one item off the front of rest, which is what ends the loop.
        const int code = os->getFileType(Tos::getnext(rest));
        codes.set(static_cast<std::size_t>(code));
        if (first) defaultext = code;
        first = false;
    }
    setF(codes);
}

std::string TfileButtonState::hint() const {
    return os->wd("general", issave ? "Save" : "Open") + ": " + extensions;
}

bool TfileButtonState::allows(const std::string& file) const {
    if (ffilter[anyFile]) return true;
    const int code = os->getFileType(file);
    // The range is tested before the code is used as an index into the set.
    return code >= 0 && code <= anyFile && ffilter[code];
}

std::vector<TfileEntry> TfileButtonState::entries(const TStringList& recentFiles,
                                                   bool livePresent) const {
    std::vector<TfileEntry> list;
    for (int i = 0; i < customList.count(); ++i)
        list.push_back({static_cast<int>(customList.object(i)), customList[i]});
    list.push_back({feBrowse, os->wd("layers", "Browse")});
    if (withclear) list.push_back({feClear, os->wd("general", "clear")});
    if (withlive) {
        if (issave) {
            // Without a live layer this entry is still listed but disabled, whereas the append and
            // selection entries are left out.
            list.push_back({feSaveLive, os->wd("general", "Save as live layer"), livePresent});
            if (withLiveAppend && livePresent)
                list.push_back({feAppendLive, os->wd("general", "Add to live layer")});
        } else {
            list.push_back({feLoadLive, os->wd("general", "Load from live layer"), livePresent});
        }
        if (withSelect && livePresent)
            list.push_back({feSelection, os->wd("general", issave ? "Save as live layer selection"
                                                                  : "Load from live layer selection")});
    }
    bool separated = false;
    for (int i = 0; i < recentFiles.count(); ++i) {
        if (!allows(recentFiles[i])) continue;
        // Added with the first allowed recent file, so a list without one does not end in a
        // separator.
        if (!separated) list.push_back({feSeparator, ""});
        separated = true;
        list.push_back({feRecent, recentFiles[i]});
    }
    return list;
}

TfileAction TfileButtonState::choose(const TfileEntry& entry) {
    // Tells the button that its menu was used, so that closing it does not count as giving up.
    processed = true;
    fid = entry.tag;
    switch (entry.tag) {
    case feSeparator:
        return TfileAction::none;
    case feBrowse:
        return TfileAction::browse;
    case feClear:
        fname.clear();
        fmultiname.clear();
        return TfileAction::result;
    case feLoadLive:
    case feSaveLive:
        fname = "live";
        return TfileAction::result;
    case feAppendLive:
        fname = "live append";
        return TfileAction::result;
    case feSelection:
        fname = "select";
        return TfileAction::result;
    default:  // a recent file or a custom entry
        fname = entry.text;
        // Cleared because asList prefers fmultiname and would otherwise return the files of an
        // earlier multiple choice.
        fmultiname.clear();
        if (recent && os->FileExists(fname)) recent->add(group, fname);
        return TfileAction::result;
    }
}

void TfileButtonState::recordBrowsed(bool fromMenu) const {
    if (!recent) return;
    // A choice without a multiple name is recorded by its single name in either case.
    if (fromMenu || fmultiname.empty())
        recent->add(group, fname);
    else
        recent->addMultifile(group, fmultiname);
}

int TfileButtonState::asList(std::string& dir, TStringList& list) const {
    list.clear();
    dir.clear();
    // One file: the folder and the bare name are cut from fname, and the count is 1.
    if (fmultiname.empty()) {
        if (fname.empty()) return 0;
        dir = Tos::ExtractFilePath(fname);
        list.add(Tos::ExtractFileName(fname));
        return list.count();
    }
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t bar = fmultiname.find('|', start);
        // At the last item bar is npos, and substr cuts the oversized length at the end of the
        // string. For "/maps/|a.dra|b.dra" the folder is "/maps/", the list holds a.dra and b.dra,
        // and the result is 2.
        const std::string item = fmultiname.substr(start, bar - start);
        if (first)
            dir = item;
        else if (!item.empty())
            list.add(item);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return list.count();
}
