// The project file read and written (Tproject's members that need the map): the project
// group with the page size, metadata, tokens and preferences, the version 3 sections kept
// as legacy text, the map's own sections through the map, and the link sections copied
// into the link store and attached to the layers.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar.h"
#include "geometry/i_LL.h"
#include "platform/text_encoding.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"

namespace {

const char* const kVersion4Group = "version 4 project";
const char* const kVersion3Group = "Project";
const char* const kLegacyHeader = "[version 3 legacy project]";

// The sections of a version 3 file carried along as legacy text (names compared exactly).
bool isQV3(const std::string& name) {
    static const char* const kNames[] = {"Map",     "Project", "datum",      "data query", "projection", "legend",
                                         "units",   "screen",  "live layer", "Printer",    "Navigate"};
    for (const char* known : kNames)
        if (name == known) return true;
    return name.starts_with("Map-");
}

std::string parentOf(const std::string& dir) {
    if (dir.size() < 2) return {};
    return Tos::ExtractFilePath(dir.substr(0, dir.size() - 1));
}

double option(const std::string& key, double fallback) {
    const TStringList* options = os->options();
    return options ? os->ReadDUK(options, key, fallback) : fallback;
}

// The program option "margin" in mm; a value over 50 is taken as 10 and removed.
double pageMargin() {
    double margin = option("margin", 10);
    if (margin > 50) {
        margin = 10;
        if (os->options()) Tos::clearKey(os->options(), "margin");
    }
    return margin;
}

// The temporary project: temp.geo in the program's temporary folder.
bool isTemporaryProject(const std::string& filename) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::path(os->tempdir()) / "temp.geo";
    return Tos::ExtractFileName(filename) == "temp.geo" && std::filesystem::equivalent(temp, filename, error);
}

// The lines of a section into list, replacing what it held; nothing for a missing section.
void readLines(const TQVini& store, const std::string& section, TStringList& list) {
    list.clear();
    if (const TStringList* lines = store.getSection(section))
        for (int i = 0; i < lines->count(); ++i) list.add((*lines)[i]);
}

void addSection(TStringList& list, const std::string& name, const TStringList& lines) {
    list.add("[" + name + "]");
    for (int i = 0; i < lines.count(); ++i) list.add(lines[i]);
}

std::string fixed(double value, int decimals) { return Tos::DoubleToStrUK(value, decimals); }

}  // namespace

void Tproject::clear() {
    const auto step = [](const char* letter, const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            log(std::string("project clear failure: ") + letter + " " + e.what());
        }
    };
    step("a", [this] {
        tokenList.clear();
        qv3mode = false;
    });
    step("b", [this] {
        cancelChanges();
        if (!fmap) return;
        fmap->clear();
        fmap->liveLayer->boundaries = nullptr;
        liveBoundaries_.reset();
    });
    step("c", [this] {
        metadata.clear();
        if (fmap) fmap->liveLayer->dataLinks.clear();  // they point into the link store
        linkIni->EraseAll();
    });
    step("d", [this] { UseRelativePaths = true; });
    step("e", [this] {
        legacy.reset();
        known_ = {};
    });
}

void Tproject::cancelChanges() {
    if (!fmap) return;
    fmap->setChanged(false);
    for (int i = 0; i < fmap->getcount(); ++i) {
        const Tlayer& lay = *fmap->getitem(i);
        if (lay.fileType != 1) continue;
        for (int k = 0; k < lay.getcount(); ++k)
            if (lay.getitem(k)->dra) lay.getitem(k)->dra->setChanged(false);
    }
}

bool Tproject::isEmpty() const { return !fmap || (fmap->getcount() == 0 && fmap->liveLayer->getcount() == 0); }

void Tproject::Draw(Tview& view) {
    if (!fmap) return;
    TscopedValue<Tproject*> current(project, this);
    fmap->Draw(view);
}

// --- loading ---

namespace {

// The legacy text of a version 3 file (its sections named by isQV3) and whether the file
// is read in version 3 mode; no legacy text for a file without a section "Map".
void checkQV3(Tproject& p, const TQVini& store) {
    p.legacy.reset();
    if (!store.sectionExists("Map")) return;
    p.legacy = std::make_unique<TStringList>();
    for (const TQVini::Tsection& section : store.sections()) {
        if (!isQV3(section.name)) continue;
        addSection(*p.legacy, section.name, *section.lines);
        p.legacy->add("");
    }
    p.qv3mode = !store.sectionExists("map 1");
}

// The page size: section "page", else the project group's paper size, else the version 3
// printer sheet (landscape); the program options' page size by default.
void readPageSize(TQVini& store, const std::string& group, TpageItem& root) {
    const double width = option("page width", 297), height = option("page height", 210);
    if (store.sectionExists("page")) {
        root.widthmm = store.readFloat("page", "page width", width);
        root.heightmm = store.readFloat("page", "page height", height);
    } else if (store.valueExists(group, "paper width")) {
        root.widthmm = store.readFloat(group, "paper width", width);
        root.heightmm = store.readFloat(group, "paper height", height);
    } else {
        root.widthmm = store.readFloat("Printer", "sheet width", width);
        root.heightmm = store.readFloat("Printer", "sheet height", height);
        if (root.heightmm > root.widthmm) std::swap(root.widthmm, root.heightmm);
    }
}

// The first map box of the page-layout tree, depth first; none without one.
TpageItem* firstMapBox(TpageItem& item) {
    for (int i = 0; i < item.getcount(); ++i) {
        TpageItem& child = *item.getItem(i);
        if (child.fType == TpageItem::mapBox) return &child;
        if (TpageItem* below = firstMapBox(child)) return below;
    }
    return nullptr;
}

// The items below item, each counted once as the furniture sections number them.
int itemsBelow(const TpageItem& item) {
    int count = 0;
    for (int i = 0; i < item.getcount(); ++i) count += 1 + itemsBelow(*item.getItem(i));
    return count;
}

}  // namespace

// Every "links:" section into the link store, then onto the live layer or the layers its
// layer part (between the first and second ":") names. A name met again (in any case) is
// the section already read: its first copy holds, as for every other section of the file.
void Tproject::attachLinkSections(const TQVini& store) {
    for (const TQVini::Tsection& section : store.sections()) {
        if (!section.name.starts_with("links:") || linkIni->sectionExists(section.name)) continue;
        const TStringList* lines = linkIni->addSection(section.name, *section.lines);
        const std::size_t second = section.name.find(':', 6);
        const std::string layerPart = section.name.substr(6, second == std::string::npos ? std::string::npos : second - 6);
        if (lowerAscii(layerPart) == "live layer") {
            if (second != std::string::npos) attachLiveLinks(section.name, lines);
        } else {
            fmap->attachLinks(section.name, *lines);
        }
    }
}

bool Tproject::loadFromFile(TpageItem* root, const std::string& filename, bool asTemplate) {
    log("load project " + filename);
    clear();
    const double margin = pageMargin();
    page = root;
    setpercent(4);
    if (!fmap) {
        setErr("the project has no map");
        return false;
    }
    if (filename.empty()) {
        newProject(margin);
        setpercent(100);
        return true;
    }
    if (!os->FileExists(filename)) {
        setpercent(100);
        qv3mode = false;
        return false;
    }
    fdir = Tos::ExtractFilePath(filename);
    fparentdir = parentOf(fdir);
    // Taken before the store reads the file: a write by another program in between makes
    // the next save ask rather than pass unseen.
    const TfileStamp read = stampOf(filename);
    TQVini store(filename, true);
    TscopedValue<TQVini*> reading(ini, &store);
    if (!root) {
        fname = filename;
        checkQV3(*this, store);
        readLines(store, "preferences", prefer);
        fmap->loadfromIni(store);
        readLive(store, filename);
        attachLinkSections(store);
        qv3mode = false;
        known_ = read;
        return true;
    }
    setpercent(5);
    mapBox = nullptr;
    root->clear();
    root->setType(TpageItem::page);
    fname = isTemporaryProject(filename) || asTemplate ? std::string() : filename;
    checkQV3(*this, store);
    const std::string group = qv3mode ? kVersion3Group : kVersion4Group;
    id = store.readInteger(group, "id", 0);
    if (id == 0) id = randomId();
    UseRelativePaths = store.readString(group, "relative paths", "yes") == "yes";
    readLines(store, "preferences", prefer);
    if (store.sectionExists("metadata")) readLines(store, "metadata", metadata);
    if (store.sectionExists("tokens")) readLines(store, "tokens", tokenList);
    readPageSize(store, group, *root);
    setpercent(7);
    if (onNeedFurniture) onNeedFurniture(this);
    qv3mode = !store.sectionExists("map 1");
    setpercent(9);
    fmap->loadfromIni(store);
    readLive(store, filename);
    fmap->liveLayer->markers->loadFrom(store);
    attachLinkSections(store);
    fmap->liveLayer->withBlueDots = Tos::ReadS(&prefer, "Highlight objects with blue dots", "yes") == "yes";
    fmap->liveLayer->showvertices = Tos::ReadS(&prefer, "Highlight vertices", "no") == "yes";
    mapBox = firstMapBox(*root);
    setpercent(100);
    qv3mode = false;
    known_ = fname.empty() ? TfileStamp{} : read;
    return true;
}

void Tproject::newProject(double margin) {
    fname.clear();
    id = randomId();
    if (!page) return;
    page->clear();
    page->setType(TpageItem::page);
    const int index = page->add(TpageItem::mapBox, margin, margin, page->widthmm - 2 * margin,
                                page->heightmm - 2.5 * margin);
    mapBox = page->getItem(index);
    fmap->gaz.getCount();  // the default gazetteer, which reading a project without any makes too
    fmap->gaz.lastGaz = Tgaz::defaultName();
    fmap->view->centrex = 400000;
    fmap->view->centrey = 400000;
    const TStringList* options = os->options();
    fmap->LL->setdef(options ? Tos::ReadS(options, "projection", "UK") : "UK");
    mapBox->viewMp = 1;
    if (mapBox->collarData) {
        mapBox->collarData->clearValues();
        mapBox->collarData->collarType = 5;
    }
    mapBox->refreshView();
}

// --- saving ---

namespace {

constexpr int kLockWaitMs = 5000;

// The advisory lock of a folder's project saves, held for its life: two programs saving into
// one folder take turns. A folder that cannot be opened is not locked (the save then fails
// by itself); held() is false only when another holder kept it past the wait.
class TfolderLock {
public:
    explicit TfolderLock(const std::string& file) {
        const std::string folder = Tos::ExtractFilePath(file);
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += 10) {
            if (errno != EWOULDBLOCK || waited >= kLockWaitMs) {
                held_ = false;
                return;
            }
            ::usleep(10000);
        }
    }
    ~TfolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    TfolderLock(const TfolderLock&) = delete;
    TfolderLock& operator=(const TfolderLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = true;
};

// The project's metadata and the file's own both say "read only".
bool readOnlyProject(const TStringList& metadata, const std::string& filename) {
    if (Tos::ReadS(&metadata, "read only", "no") != "yes") return false;
    TQVini file(filename, true);
    return file.readString("metadata", "read only", "no") == "yes";
}

}  // namespace

Tproject::TfileStamp Tproject::stampOf(const std::string& file, const std::string& bytes) {
    return {file, bytes.size(), std::hash<std::string>{}(bytes)};
}

Tproject::TfileStamp Tproject::stampOf(const std::string& file) {
    std::string bytes;
    return plat::readFileBytes(file, bytes) ? stampOf(file, bytes) : TfileStamp{};
}

bool Tproject::overwriteChanged(const std::string& filename, bool& saveElsewhere) {
    saveElsewhere = false;
    if (reportQuestion(os->wd("project", "Another program has changed the project file since it was opened here") +
                       ": " + filename + "\r" + os->wd("project", "Save over it?")))
        return true;
    saveElsewhere = reportQuestion(os->wd("project", "Save the project under another name?"));
    return false;
}

bool Tproject::saveLocked(const std::string& filename, bool& saveElsewhere) {
    saveElsewhere = false;
    const bool exists = !filename.empty() && os->FileExists(filename);
    if (exists && readOnlyProject(metadata, filename)) {
        reportWarning(os->wd("project", "This project is set to \"read only\", you should use \"Save project as\""));
        return false;
    }
    const bool changedElsewhere = exists && known_.file == filename && stampOf(filename) != known_;
    if (changedElsewhere && !overwriteChanged(filename, saveElsewhere)) return false;
    if (exists) makeBackUp(filename);
    return writeProject(filename, Tos::ExtractFilePrefix(filename), true);
}

bool Tproject::saveToFile(const std::string& filename) {
    bool saveElsewhere = false;
    {
        const TfolderLock lock(filename);
        if (!lock.held()) {
            reportError(os->wd("project", "The project could not be saved") + ": " + filename);
            return false;
        }
        if (saveLocked(filename, saveElsewhere)) return true;
    }
    return saveElsewhere && onSaveAs && onSaveAs();  // its own save takes the lock afresh
}

bool Tproject::writeProject(const std::string& filename, const std::string& title, bool savesTheWork) {
    if (filename.empty()) {
        setErr("no file name");
        return false;
    }
    if (os->readOnlyFile(filename)) {
        reportWarning(os->wd("project", "The project file is read only") + ": " + filename);
        return false;
    }
    TscopedValue<bool> tokens(os->doNotEntoken, os->doNotEntoken || !UseRelativePaths);
    fdir = Tos::ExtractFilePath(filename);
    if (fdir != "/") fparentdir = parentOf(fdir);
    // Only metadata of other lines gains a title: a project without metadata writes none.
    if (!metadata.empty() && Tos::IndexOfKey(&metadata, "title") < 0) metadata.add("title=" + title);
    if (filename != fname) {
        id = randomId();
        fname = filename;
    }
    TStringList list;
    buildText(list);
    const std::string text = list.text();
    if (!saveFileAtomically(filename, text)) {
        reportError(os->wd("project", "The project could not be saved") + ": " + filename);
        return false;
    }
    if (savesTheWork) known_ = stampOf(filename, text);
    // Only now that the file is whole: a failed write keeps the work marked unsaved. A copy
    // (the archive's) saves nothing of the work.
    if (savesTheWork) {
        fmap->setChanged(false);
        fmap->lastingChanged = false;
        log("save project finished");
    }
    setpercent(0);
    os->percentCaption.clear();
    return true;
}

void Tproject::buildText(TStringList& list) {
    list.add(std::string("[") + kVersion4Group + "]");
    list.add("id=" + std::to_string(id));
    list.add("filename=<root>" + Tos::ExtractFileName(fname));
    list.add("paper width=" + fixed(page ? page->widthmm : option("page width", 297), 2));
    list.add("paper height=" + fixed(page ? page->heightmm : option("page height", 210), 2));
    const plat::Rect screen = os->workarea();
    list.add("screen=" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    list.add("type=map");
    list.add(std::string("relative paths=") + (UseRelativePaths ? "yes" : "no"));
    list.add("original filename=" + os->enToken(fdir, fname));
    for (const auto& [name, lines] : {std::pair{"metadata", &metadata}, std::pair{"tokens", &tokenList}}) {
        if (lines->empty()) continue;
        list.add("");
        addSection(list, name, *lines);
    }
    list.add("");
    const plat::Rect inner = mapBox ? mapBox->innerBox : plat::Rect{};
    fmap->saveMapSection(list, page ? itemsBelow(*page) : 0, inner.width(), inner.height());
    saveLive(list);
    if (onSaveFurniture) onSaveFurniture(list);
    fmap->saveLayerSections(list);
    fmap->buttonPanel.saveToList(list, fdir);
    if (!prefer.empty()) {
        addSection(list, "preferences", prefer);
        list.add("");
    }
    fmap->ssr->savetolist(list);
    fmap->gaz.savetoList(list);
    fmap->liveLayer->markers->saveTo(list);
    fmap->units.saveToList(list, "measurement units");
    if (!legacy) return;
    list.add("");
    if (legacy->indexOf(kLegacyHeader) < 0) {
        list.add(kLegacyHeader);
        list.add("");
    }
    for (int i = 0; i < legacy->count(); ++i) list.add((*legacy)[i]);
}
