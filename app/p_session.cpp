/*
 * Holds the state of one running instance: its folders, its command line, its entry among the
 * running instances and its language file. The constructor settles the folders, which everything
 * later builds on; startexe then opens the language and decides whether this instance continues or
 * gives way to another. closeexe undoes the registration and writes the terms still waiting. Both
 * session.ini and the language file are shared between instances, so they are changed through
 * changeIniLocked, whose callback returns whether it changed anything.
 */
#include "app/p_session.h"


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/p_fileLock.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_instances.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_tempfolder.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "platform/system.h"

Tsession* session = nullptr;
// Looked at only while a session's folders are being set; a later change has no effect on that
// session.
bool tempInConfig = false;

namespace fs = std::filesystem;

namespace {

std::string slashed(std::string dir) {
    Tos::appendBackslash(dir);
    return dir;
}

std::string trimmed(const std::string& s) { return Tos::Trim(s); }

// The value of a "name = value" line; a missing key or an empty value gives the default.
std::string directoriesValue(const TStringList& lines, const std::string& key, const std::string& fallback) {
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        // The first line with the key decides: if its value is empty the default is used, even
        // when a later line gives one.
        if (equals == std::string::npos || !Tos::StrEqual(trimmed(line.substr(0, equals)), key)) continue;
        const std::string value = trimmed(line.substr(equals + 1));
        return value.empty() ? fallback : value;
    }
    return fallback;
}

// Keeps the date part of the timestamp, which makes names that begin with it sort by age.
std::string dateOfFile(const std::string& file) {
    return TdateMan::SQLtimestampDT(os->FileLastModified(file)).substr(0, 10);
}

// "/X", not an absolute path: one "/" in front, no other, and no file or folder of that name.
bool isSwitch(const std::string& arg) {
    std::error_code ec;
    // "/print" counts as a switch, while "/maps/a.shp" has a second slash and is a file. The error
    // code keeps exists from throwing.
    return arg.size() >= 2 && arg[0] == '/' && arg.find('/', 1) == std::string::npos && !fs::exists(arg, ec);
}

}  // namespace

// Both strings must come in holding their defaults, which stay when the lines say nothing else.
void readDirectories(const TStringList& lines, std::string& config, std::string& temp) {
    temp = directoriesValue(lines, "temporary", temp);
    config = directoriesValue(lines, "configuration", config);
}

// The text after the "=" is returned untrimmed, from the first line of that name.
std::string dataDirectoryOption(const TStringList& options) {
    for (int i = 0; i < options.count(); ++i)
        if (Tos::StrEqual(nameOfLine(options[i]), "data directory")) return options[i].substr(options[i].find('=') + 1);
    return {};
}

Tsession::Tsession(const std::string& appname, const std::vector<std::string>& args, TinstanceLink& link,
                   const std::string& programFile)
    : link_(link), programFile_(programFile), args_(args) {
    for (std::size_t i = 0; i < args_.size(); ++i) {
        // Only the first argument can be a switch. It is kept in lower case without its slash,
        // "/Print" as "print", and left out of fcommand.
        if (i == 0 && isSwitch(args_[i])) {
            fswitch = lowerAscii(args_[i].substr(1));
            continue;
        }
        fcommand += (fcommand.empty() ? "" : " ") + args_[i];
    }
    if (!os) new Tos(programFile_, Tos::widgetFree);
    setFolders(appname);
    os->onLingua = [this](TObject* sender) { doTranslation(sender); };
    setDataFolder();
}

Tsession::~Tsession() {
    // The handler captured this session, so it must not outlive it.
    if (os) os->onLingua = nullptr;
}

// The two sources are not merged: if directories.txt exists the registry file is not read, even
// for a folder the text file leaves out.
void Tsession::readOverrides(std::string& config, std::string& temp) const {
    const std::string directories = os->basedir() + "directories.txt";
    if (os->FileExists(directories)) {
        TStringList lines;
        lines.loadFromFile(directories);
        readDirectories(lines, config, temp);
        log("directories.txt");
        return;
    }
    log("directories registry");
    if (!os->FileExists(registryFile())) return;
    TQVini registry(registryFile(), true);
    // An empty value keeps the default, as in directories.txt.
    if (std::string value = registry.readString(registrySection, "temporary directory", ""); !value.empty()) temp = value;
    if (std::string value = registry.readString(registrySection, "configuration directory", ""); !value.empty())
        config = value;
}

// The defaults are worked out first, then overridden, and only then given their closing slash,
// since an override may come without one.
void Tsession::setFolders(const std::string& appname) {
    std::string config = os->appDataDir() + appname + "/";
    os->MakeDirectory(config);
    std::string temp = tempInConfig ? config + "temp/" : privateTempFolder(os->appname());
    if (tempInConfig) os->MakeDirectory(temp);
    log("command line=" + fcommand);
    readOverrides(config, temp);
    config = slashed(config);
    temp = slashed(temp);
    log("config: " + config);
    os->setTempDir(temp);
    os->setconfig(config);
    // An override may have moved the folder away from the one made above.
    os->MakeDirectory(config);
    std::string files = os->getTempDir();
    // A relative temporary folder is taken from os->parentdir. The result serves until
    // applySingleInstanceRule gives the instance a folder of its own.
    if (files.empty() || files[0] != '/') files = os->parentdir + files;
    os->ftempfiledir = slashed(files);
}

void Tsession::setDataFolder() {
    std::string dir;
    if (TStringList* options = os->options()) {
        dir = dataDirectoryOption(*options);
        if (dir.empty()) {
            dir = plat::documentsDir() + os->wd("general", "My Maps") + "/";
            // Added to the options so that the next look-up finds the same folder.
            options->add("data directory=" + dir);
        }
    }
    os->defaultDataDir = slashed(dir);
    os->MakeDirectory(os->defaultDataDir);
    log("default data dir=" + os->defaultDataDir);
}

std::string Tsession::registryFile() { return plat::specialFolder(26) + "Quorvale/4.0.ini"; }

std::string Tsession::rollBackDir() const { return os->configdir() + "rollback/"; }

std::string Tsession::sessionIniFile() const { return os->configdir() + "session.ini"; }

// Keeps one copy of the program for each file date. If the copy for this date exists, or copying
// fails, it returns before any older copy is deleted.
void Tsession::makeRollBack() {
    const std::string dir = rollBackDir();
    os->MakeDirectory(dir);
    const std::string name = dir + dateOfFile(programFile_) + " " + Tos::ExtractFileName(programFile_);
    if (os->FileExists(name)) return;
    if (!os->copyfile(programFile_, name)) {
        log("roll back copy failed: " + name);
        return;
    }
    // The copies' names start with their date: the newest sort last.
    std::vector<std::string> copies;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) copies.push_back(entry.path().filename().string());
    std::sort(copies.begin(), copies.end());
    // Written as a sum because size() - keptRollBacks would wrap below zero when there are few
    // copies. With 7 copies and 5 to keep, indexes 0 and 1, the oldest, are deleted.
    for (std::size_t i = 0; i + keptRollBacks < copies.size(); ++i) os->deletefile(dir + copies[i]);
}

// Returns the path of the user's language file, which need not exist yet. A settings file without
// a language entry gets "English" written into it; without a settings file nothing is written.
std::string Tsession::openLanguage() const {
    const std::string settings = os->configdir() + os->appname() + ".ini";
    std::string language = "English";
    if (os->FileExists(settings)) {
        changeIniLocked(settings, [&](TQVini& ini) {
            const bool missing = !ini.valueExists("preferences", "language");
            language = ini.readString("preferences", "language", "English");
            if (missing) ini.writestring("preferences", "language", "English");
            return missing;
        });
    }
    // A language that comes with the program is copied to the user's folder on first use, where
    // the terms it lacks are learnt.
    const std::string user = os->configdir() + language + ".txt", shipped = os->basedir() + language + ".txt";
    if (!os->FileExists(user) && os->FileExists(shipped)) os->copyfile(shipped, user);
    return user;
}

// One argument is the file to open, and if it is missing the start ends before the instance is
// registered. Two or more go to fparam as they are and leave filename empty.
void Tsession::startexe() {
    continues = true;
    log("start exe " + programFile_ + " " + TdateMan::SQLtimestampDT(os->FileLastModified(programFile_)));
    flinguaFile = openLanguage();
    log("language=" + flinguaFile);
    flingua = std::make_unique<TQVini>(flinguaFile, true);
    if (args_.size() == 1) {
        filename = args_[0];
        fileType = os->getFileType(filename);
        if (!os->FileExists(filename)) {
            continues = false;
            return;
        }
    } else if (args_.size() >= 2) {
        fparam = args_;
    }
    log("continue 1");
    applySingleInstanceRule();
}

// In one pass under the lock it drops the sections of dead instances, looks for a live one that
// has the same file, and otherwise registers this one. Doing all of it under one lock keeps two
// instances starting together from taking the same number.
void Tsession::applySingleInstanceRule() {
    std::string target;
    std::uint32_t number = 0;
    const bool written = changeIniLocked(sessionIniFile(), [&](TQVini& ini) {
        TStringList names;
        ini.ReadSections(names);
        std::set<std::string> kept;
        bool erased = false;
        for (int i = names.count() - 1; i >= 0; --i) {
            const std::string name = names[i];
            // This section belongs to no instance; without the test it would be erased as a dead
            // one.
            if (Tos::StrEqual(name, "language")) continue;
            const std::string handle = ini.readString(name, "handle", "0");
            const std::string param = ini.readString(name, "param", "");
            const bool live = link_.live(handle);
            // Instances started without a file never match, so several of them can run side by
            // side.
            if (!filename.empty() && param == filename && live) {
                target = handle;
                continues = false;
            } else if (!live) {
                ini.EraseSection(name);
                erased = true;
                continue;
            }
            kept.insert(name);
        }
        // This instance gives way and writes no section, but the dead ones it removed are still
        // saved.
        if (!continues) return erased;
        log("continue 2");
        // The lowest free number is taken: with live sections 1 and 3 it becomes 2.
        number = 1;
        while (kept.count(std::to_string(number))) ++number;
        ini.writestring(std::to_string(number), "handle", link_.ownHandle());
        ini.writestring(std::to_string(number), "param", filename);
        return true;
    });
    if (!continues) {
        log("show window 1");
        link_.bringForward(target);
        return;
    }
    if (!written) {
        // Without a section of its own the instance still runs, under a number no file holds.
        log("** session.ini not written");
        // Numbering starts at 1, so 0 marks an instance that has no section.
        number = 0;
    }
    // Tells closeexe whether there is a section to erase.
    registered_ = written;
    os->sessionID = number;
    const std::string files = os->configdir() + "session " + std::to_string(number) + "/";
    os->MakeDirectory(files);
    os->ftempfiledir = files;
}

// An instance that gave way has no section or folder of its own, so both steps are skipped, but
// the terms it learnt are written all the same.
void Tsession::closeexe() {
    log("close exe 1");
    if (continues) {
        if (registered_) {
            const std::string section = std::to_string(os->sessionID);
            changeIniLocked(sessionIniFile(), [&](TQVini& ini) {
                if (!ini.sectionExists(section)) return false;
                ini.EraseSection(section);
                return true;
            });
            registered_ = false;
        }
        cleartemp(os->sessionID);
    }
    writeLearnt();
    // From here on doTranslation leaves terms unchanged, so none can be learnt after the last
    // write.
    flingua.reset();
    fparam.clear();
    log("close exe 2");
}

void Tsession::cleartemp(std::uint32_t id) {
    const std::string tag = std::to_string(id);
    log("clear temp " + tag + " a");
    std::error_code ec;
    // Goes by the error code, so a file that cannot be removed does not stop the closing; a
    // missing folder is no error.
    fs::remove_all(os->configdir() + "session " + tag + "/", ec);
    log("clear temp " + tag + " b");
}

void Tsession::doTranslation(TObject*) {
    // Terms asked for before startexe has opened the language file stay as they are.
    if (!flingua) return;
    const std::string group = os->linguaGroup, term = os->linguaTerm;
    // The language file keeps its keys and texts without outer blanks: a term is looked up
    // by its trimmed form and its blanks go round the text found. A term that cannot be a key
    // (empty, holding "=" or a line break, or read as a section) stays as it is, unstored, so
    // that no start writes it again.
    const std::string key = Tos::Trim(term);
    if (key.empty() || key.find_first_of("=\r\n") != std::string::npos || key.front() == '[') return;
    // first and last are the key's outer positions in the term. For "  Zoom " they are 2 and 5, so
    // a stored text "Loupe" comes back as "  Loupe " with its blanks kept.
    const std::size_t first = term.find(key), last = first + key.size() - 1;
    std::string text = flingua->readString(group, key, "");
    if (text.empty()) {
        // Kept in memory even when the write fails.
        flingua->writestring(group, key, key);
        learnt_.emplace_back(group, key);
        // While holding, new terms only gather in learnt_; otherwise each is written at once,
        // which takes the file's lock every time.
        if (!holding_) writeTerms();
        text = key;
    }
    os->linguaTerm = term.substr(0, first) + text + term.substr(last + 1);
}

void Tsession::writeLearnt() {
    // Cleared first, so that terms learnt from now on are written as they come.
    holding_ = false;
    writeTerms();
}

void Tsession::writeTerms() {
    if (learnt_.empty()) return;
    // Under the file's lock, read afresh: another instance may have added terms.
    changeIniLocked(flinguaFile, [&](TQVini& ini) {
        bool added = false;
        for (const auto& [group, key] : learnt_) {
            // A term that already has a text in the file keeps it, so a translation is not
            // overwritten by the bare key.
            if (!ini.readString(group, key, "").empty()) continue;
            ini.writestring(group, key, key);
            added = true;
        }
        return added;
    });
    // Emptied whether or not the write succeeded. A failed write is not tried again in this run,
    // because flingua already holds the terms and they no longer count as new.
    learnt_.clear();
}
