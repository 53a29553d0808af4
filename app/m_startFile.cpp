/*
 * Decides which project opens at start-up and supplies new projects with their default styles.
 * Command-line arguments settle the choice alone; only without them are the preferences read. An
 * empty file name in the result stands for a blank project.
 */
#include "app/m_startFile.h"

#include <fstream>
#include <iterator>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "project/p_preferences.h"
#include "style/i_styleset.h"

std::string tempProjectFile(const std::string& tempFolder) { return tempFolder + "temp.geo"; }

namespace {

std::string fromPreferences(Tpreferences& prefs, const std::string& tempFolder, bool& saveTempFirst) {
    const std::string start = prefs.read("start project", "");
    log("start project=" + start);
    if (start != "last") return start;
    const std::string last = prefs.read("last project", "");
    log("last project=" + last);
    if (!last.empty()) return last;
    const std::string temp = tempProjectFile(tempFolder);
    // Stays false when the temporary project already exists, which is then opened and not
    // overwritten by an empty one.
    saveTempFirst = !os->FileExists(temp);
    return temp;
}

}  // namespace

TstartFile chooseStartFile(const std::vector<std::string>& args, Tpreferences& prefs, const std::string& tempFolder) {
    TstartFile r;
    if (!args.empty()) {
        if (args[0] != "blank" && os->FileExists(args[0])) r.file = args[0];
        return r;
    }
    r.file = fromPreferences(prefs, tempFolder, r.saveTempFirst);
    // A file still to be saved cannot exist yet, so it is exempt from the check that would clear
    // its name.
    if (!r.saveTempFirst && !r.file.empty() && !os->FileExists(r.file)) r.file.clear();
    return r;
}

bool copyWhenNewer(const std::string& source, const std::string& target) {
    if (!os->FileExists(source)) {
        log("no file to copy: " + source);
        return false;
    }
    // Equal times count as up to date, so only a strictly newer source replaces an existing
    // target.
    if (os->FileExists(target) && os->FileLastModified(source) <= os->FileLastModified(target)) return false;
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A source that could not be opened has its fail bit set without end of file; leaving here
    // keeps the target from being replaced by nothing.
    if (!in.good() && !in.eof()) {
        log("** copy file failed: " + source + " -> " + target);
        return false;
    }
    return saveFileAtomically(target, bytes);
}

std::string newProjectStylesFile() { return os->appDataDir() + "default styles.QVstyles"; }

void takeNewProjectStyles(Tstylesetrec& set) {
    const std::string file = newProjectStylesFile();
    if (os->FileExists(file)) {
        const Tstylesetrec defaults(file);
        set.assign(defaults);
    } else {
        const Tstylesetrec none;
        set.assign(none);
    }
    // Cleared after either assignment, so the styles just taken do not count as an edit.
    set.changed = false;
}
