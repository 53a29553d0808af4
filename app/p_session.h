#pragma once
// The session `Tsession` (global `session`): the configuration and temporary folders (with
// their overrides: `directories.txt` beside the program, else `Quorvale/4.0.ini` in the XDG
// config home), the dated roll-back copies of the program (the newest five kept), the
// language file behind every interface text, the command line, and the single-instance rule
// over `session.ini`.
//
// `session.ini` holds one section per running instance, named by its number, with `handle`
// (the process id, a blank and the name of the instance's owner-only channel) and `param`
// (the one file it was started with). A section is live while its instance answers through
// the instance link (TinstanceLink); dead ones are erased by the next instance that starts.
// The file and the language file change under their lock files and are written whole
// (p_fileLock), so two instances starting at once never take the same number.
//
// A term missing from the language file is written into it at once; while learning is held
// (the main routine holds it over the start-up, which asks for some hundreds of terms on a
// first start) the terms learnt are kept in memory and written together in one save.
//
// Calling order: constructor, makeRollBack, startexe, (main window only when `continues`),
// closeexe, destructor.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_instances.h"
#include "foundation/i_base_types.h"

class TQVini;

// How an instance is told apart and reached by the others.
class TinstanceLink {
public:
    virtual ~TinstanceLink() = default;
    // This instance's `handle` text.
    virtual std::string ownHandle() const = 0;
    // Whether the instance of a `handle` text still runs and answers.
    virtual bool live(const std::string& handle) const = 0;
    // Shows that instance's main window and brings it to the front.
    virtual void bringForward(const std::string& handle) = 0;
};

// The folders that the lines of directories.txt name (keys `configuration` and `temporary`,
// blanks trimmed); a missing key or an empty value keeps the folder given.
void readDirectories(const TStringList& lines, std::string& config, std::string& temp);
// The first "data directory" of the interface options; empty when none.
std::string dataDirectoryOption(const TStringList& options);

class Tsession {
public:
    // args: the command-line arguments, without the program.
    Tsession(const std::string& appname, const std::vector<std::string>& args, TinstanceLink& link,
             const std::string& programFile);
    // Unhooks the interface-text lookup.
    ~Tsession();
    Tsession(const Tsession&) = delete;
    Tsession& operator=(const Tsession&) = delete;

    void makeRollBack();
    void startexe();
    void closeexe();
    // Deletes the folder "session <id>/" of the configuration folder with everything in it.
    void cleartemp(std::uint32_t id);
    // The handler of os.onLingua.
    void doTranslation(TObject* sender);
    // Terms learnt from now on are kept in memory until writeLearnt.
    void holdLearning() { holding_ = true; }
    // The terms learnt while held written in one save, under the file's lock (what another
    // instance wrote meanwhile kept); each later term is written at once again.
    void writeLearnt();

    const std::string& commandLine() const { return fcommand; }
    void setCommandLine(const std::string& value) { fcommand = value; }
    // A leading argument "/X" (a "/" in front and no other, naming no file) as "x": an
    // absolute path is no switch.
    const std::string& sessionSwitch() const { return fswitch; }
    const std::vector<std::string>& param() const { return fparam; }

    bool continues = true;  // false when this instance must end without a window
    std::string filename;   // the only argument when there is exactly one
    int fileType = 0;

    std::string rollBackDir() const;
    std::string sessionIniFile() const;
    std::string languageFile() const { return flinguaFile; }
    // The folder of the registry key's file and its section.
    static std::string registryFile();
    static constexpr const char* registrySection = "General";
    static constexpr int keptRollBacks = 5;

private:
    void setFolders(const std::string& appname);
    void readOverrides(std::string& config, std::string& temp) const;
    void setDataFolder();
    std::string openLanguage() const;
    void applySingleInstanceRule();
    // The learnt terms not yet in the file added to it in one save.
    void writeTerms();

    TinstanceLink& link_;
    std::string programFile_;
    std::vector<std::string> args_;
    std::unique_ptr<TQVini> flingua;
    std::string flinguaFile;
    std::vector<std::string> fparam;
    std::string fcommand;
    std::string fswitch;
    bool registered_ = false;
    bool holding_ = false;
    std::vector<std::pair<std::string, std::string>> learnt_;  // group and term, not yet written
};

extern Tsession* session;
extern bool tempInConfig;
