/*
 * Builds, configures and tears down the application-services object without needing a screen. The
 * constructor publishes the object in os, derives folders and application name from the program
 * path, then loads the settings stored under that name. Later calls can move the folders, and
 * progress from worker objects is rescaled on its way to the display. The destructor saves
 * settings before releasing them, and finalizeBase performs the last shut-down, called directly or
 * by a static object's destructor.
 */
#include "foundation/i_base_os.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_util.h"
#include "foundation/i_date.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"

std::string appTitle;
unsigned wm_quorvale = 0;
bool suppressCursors = false;
bool fiddlefontsize = true;
double UImagnify = 1.0;
bool yoActive = false;
bool unassignBug = false;
Tos* os = nullptr;

namespace {

constexpr std::size_t kMaxUserName = 59;

template <class T>
void createIfEmpty(T*& global) {
    if (!global) global = new T();
}

std::string withoutEnding(std::string name, const std::string& ending) {
    // Keeps the subtraction below from wrapping for names shorter than the ending.
    if (name.size() >= ending.size()) {
        const std::string tail = name.substr(name.size() - ending.size());
        if (plat::sameTextNoCase(tail, ending)) name.erase(name.size() - ending.size());
    }
    return name;
}

}  // namespace

// Version 5.1 gives 101 and 6.2 gives 104, while 6.3 lies past the last range and gives 90. isNT
// matters for 4.0 only.
int windowsVersionCode(int major, int minor, bool isNT) {
    if (major == 4 && minor == 0) return isNT ? 96 : 95;
    if (major == 4 && minor == 10) return 98;
    if (major == 4 && minor == 90) return 99;
    if (major == 5 && minor <= 1) return 100 + minor;
    if (major == 6 && minor <= 2) return 102 + minor;
    return 90;
}

int reconcileFontDpi(int fontDpi, double screenDpi) {
    return fontDpi < screenDpi ? static_cast<int>(std::nearbyint(screenDpi)) : fontDpi;
}

std::string appNameOfProgramFile(const std::string& programFile) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept. "/opt/My App.exe" ends up
    // as "My_App".
    std::string name = programFile.substr(programFile.find_last_of('/') + 1);
    name = withoutEnding(name, ".exe");
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

Tos::Tos(const std::string& programFile, WidgetFree) {
    // Set first, because a log line written while os is null would make another services object.
    os = this;
    appTitle = "Quorvale";
    std::mt19937 random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    sessionID = std::uniform_int_distribution<std::uint32_t>(0, 9'999'998)(random);
    wm_quorvale = plat::registerWindowMessage("wm_quorvale");
    fOptions = new TStringList();
    setProgramFile(programFile);
    ftempdir = fbasedir;
    fsettings = new TStringList();
    // Needs fsettings to exist and fapp to be set, since it refills the list from a file named
    // after fapp.
    setconfig(fbasedir);
    setAppDir(plat::dataHomeDir() + "Quorvale/");
    thousandseparator = GetLocaleChar(LocaleType::ThousandSeparator, u',');
    decimalseparator = GetLocaleChar(LocaleType::DecimalSeparator, u'.');
    listSeparator = GetLocaleChar(LocaleType::ListSeparator, u',');
    createIfEmpty(dateman);
    // Without a screen, sizes are those of a nominal 96 DPI one.
    fRawPpmm = fdpi / 25.4;
    fppmm = fRawPpmm;
    // Linux offers everything of the newest platform the version table knows.
    fwinID = windowsVersionCode(6, 2, true);
    f64 = plat::is64bitProcessor();
    WindowsUserName = firstCodePoints(plat::userName(), kMaxUserName);
    createIfEmpty(fileMan);
}

void Tos::setProgramFile(const std::string& programFile) {
    setBaseDir(programFile.substr(0, programFile.find_last_of('/') + 1));
    fapp = appNameOfProgramFile(programFile);
}

Tos::~Tos() {
    log("destroying Tos");
    // Saving must precede freeAll, which releases fsettings. An empty list is not written, so a
    // settings file already on disk stays as it was.
    if (!discardchanges) {
        if (!fsettings->empty()) {
            fsettings->sort();
            fsettings->saveToFile(fconfig + fapp + ".settings");
        }
        if (flingua) {
            flingua->sort();
            flingua->saveToFile(flinguafile);
            unassign(flingua);
        }
    }
    if (closeDesktop) closeDesktop();
    freeAll();
    log("destroyed Tos");
    if (os == this) os = nullptr;
}

void Tos::freeAll() {
    unassign(fsettings);
    unassign(fOptions);
    unassign(fileMan);
}

void Tos::setBaseDir(std::string value) {
    appendBackslash(value);
    fbasedir = value;
    // Starting at size - 2 skips the trailing separator, so "/opt/app/" yields "/opt/". The root
    // has no folder above it and keeps "/" as parent.
    const std::size_t cut = value.size() >= 2 ? value.rfind('/', value.size() - 2) : std::string::npos;
    parentdir = cut == std::string::npos ? "/" : value.substr(0, cut + 1);
    addonDir = parentdir + "add-ons/";
    resourcedir = DirectoryExists(fbasedir + "resources") ? fbasedir + "resources/" : fbasedir;
}

void Tos::setAppDir(std::string value) {
    appendBackslash(value);
    fappdir = value;
    MakeDirectory(fappdir);
}

// The value must already end in a separator, since file names are appended to it directly. The old
// folder's marker goes before ftempdir changes.
void Tos::setTempDir(const std::string& value) {
    deletefile(ftempdir + "log.txt");
    ftempdir = value;
    MakeDirectory(ftempdir);
    deletefile(ftempdir + "log.txt");
    // The marker tells which program owns the folder.
    WriteTextFile(ftempdir + "log.txt", plat::programFile());
}

void Tos::setconfig(std::string value) {
    if (value == fconfig) return;
    if (!fconfig.empty()) deletefile(fconfig + "log.txt");
    appendBackslash(value);
    fconfig = value;
    fsettings->clear();
    const std::string settingsFile = fconfig + fapp + ".settings";
    if (FileExists(settingsFile)) fsettings->loadFromFile(settingsFile);
    MakeDirectory(fconfig);
    deletefile(fconfig + "log.txt");
}

void Tos::setstatus(const std::string& value) {
    fstatusStr = value;
    if (onStatus) onStatus(this);
}

int Tos::scaledPercent(int p) const {
    // With limits 40 and 80, p = 25 becomes 40 + 25 * 40 / 100 = 50.
    return static_cast<int>(std::nearbyint(minPercent + p * (maxPercent - minPercent) / 100.0));
}

bool Tos::Escape() {
    constexpr std::uint32_t kEscapeHold = 2000;  // milliseconds a press counts
    const std::uint32_t now = tickCount();
    if (EscapeFlag != 0) {
        // EscapeFlag holds the tick of the press, and the unsigned difference stays right when the
        // tick count wraps. Once the hold has run out, this call returns false without polling the
        // key; the next call polls again.
        if (now - EscapeFlag < kEscapeHold) return true;
        EscapeFlag = 0;
        return false;
    }
    const bool down = escapeKeyDown && escapeKeyDown();
    // A press at tick 0 is stored as 1, because 0 means no press.
    EscapeFlag = down ? std::max<std::uint32_t>(now, 1) : 0;
    return down;
}

void Tos::doPercent(TObject* sender) {
    if (supressPercent || !onPercent) return;
    if (auto* object = dynamic_cast<TqvObject*>(sender)) {
        // The scaled value is stored in the sender, where handlers read it; the sender's own
        // startPc and finishPC are applied on top.
        object->setpercent(scaledPercent(object->percent()));
        onPercent(sender);
        if (object->onPercent) object->onPercent(sender);
    } else if (controlPercent) {
        controlPercent(sender);
    }
}

std::string unassignDescription(const TObject& ob) {
    std::string description = ob.ClassName();
    if (const auto* list = dynamic_cast<const TStringList*>(&ob))
        description += "\r" + list->text();
    else if (const std::string name = ob.componentName(); !name.empty())
        description += "\r" + name;
    return description;
}

void finalizeBase() {
    // Logging is guarded because a log line without os would make a new one.
    if (os) log("finalization");
    freeSettings();
    if (os) {
        log("finalization2");
        delete os;  // its shut-down still logs through os; the destructor clears it
    }
    trig.reset();
    util.reset();
    units.reset();
    logdir.clear();
    appTitle.clear();
}

namespace {

// The end of the run frees what the services object holds.
struct BaseUnitEnd {
    // Objects of one source file are destroyed in reverse order of definition, so appTitle,
    // defined above, is still alive when finalizeBase clears it.
    ~BaseUnitEnd() { finalizeBase(); }
} baseUnitEnd;

}  // namespace
