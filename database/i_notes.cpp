// The notes store.
#include "database/i_notes.h"

#include <algorithm>
#include <cctype>

#include "database/i_blob_files.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_date.h"

namespace {

// Keeps named notes as rows of an SQLite table, each with a text, a stored file or a link to a
// file. One cursor, lr, serves lookups and writes, while two sorted lists, fusernames and
// fsysnames, mirror the names in the table and are changed along with it. A non-empty fdatabase
// marks the store as open: without it readers return empty results, and writeKey opens a temporary
// database. Files extracted from notes are listed in tempnames until clear or deleteAll deletes
// them.
constexpr const char* kTable = "notes";

struct TnoteColumn {
    const char* name;
    int ftType;
};
// Used only to create the table; one that already exists is taken with the columns it has.
constexpr TnoteColumn kColumns[] = {{"name", 1}, {"date", 1},     {"is system", 1}, {"type", 1},
                                    {"text", 1}, {"filename", 1}, {"file", 15}};

// A stored type made a safe file extension: letters and digits only, at most 16.
std::string extensionOf(const std::string& type) {
    // The result becomes part of a file name, so separators and dots have to go: "../x.sh" gives
    // "xsh".
    std::string ext;
    // The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8
    // text can have as char.
    for (char c : type)
        if (std::isalnum(static_cast<unsigned char>(c)) && ext.size() < 16) ext += c;
    return ext;
}

// Keys are compared exactly, case included.
bool holds(const TStringList& list, const std::string& name) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i] == name) return true;
    return false;
}

void addSorted(TStringList& list, const std::string& name) {
    if (holds(list, name)) return;
    list.add(name);
    list.sort();
}

void removeFrom(TStringList& list, const std::string& name) {
    // Runs backwards because removing an entry moves the later ones down.
    for (int i = list.count() - 1; i >= 0; --i)
        if (list[i] == name) list.remove(i);
}

}  // namespace

Tnotes::Tnotes() : db(std::make_unique<TliteDB>()) {}

Tnotes::~Tnotes() {
    clear();
    // The cursor was made with a pointer to db, so it goes before the database object does.
    lr.reset();
}

std::string Tnotes::keyIs(const std::string& name) { return "`name` = " + TsqlBase::q(TsqlBase::k(name)); }

// An empty value just closes the store and counts as success. clear has to come first, since open
// adds to the name lists without emptying them.
bool Tnotes::setdata(const std::string& value) {
    clear();
    return value.empty() || open(value);
}

bool Tnotes::open(const std::string& filename) {
    db->setfile(filename);
    bool opened = db->valid();
    if (opened && !db->tableExists(kTable)) {
        db->startTable(kTable);
        for (const TnoteColumn& column : kColumns) db->addField(column.name, column.ftType);
        opened = db->finishTable() >= 0;
    }
    if (opened) {
        // The cursor outlives a change of file: it is made once and then refreshed for the new
        // table.
        if (lr) lr->refresh(kTable);
        else lr = std::make_unique<TliteRead>(db.get(), kTable);
        opened = lr->tableexists && lr->StartRead();
    }
    if (!opened) {
        // Releases the file. fdatabase is still empty here, so the store counts as closed.
        db->setfile("");
        return false;
    }
    fdatabase = filename;
    while (lr->nextRow()) {
        const std::string name = lr->getnamed("name").gets();
        // Only the exact text "yes" makes a system name; anything else, an empty value included,
        // is a user name.
        addSorted(lr->getnamed("is system").gets() == "yes" ? fsysnames : fusernames, name);
    }
    return true;
}

bool Tnotes::LoadFromMem(const TmemStream& mem) {
    clear();
    // Once opened, this file is the store's own and lasts until clear, which deletes it unless
    // preserveFile is set. When writing or opening fails it is deleted here.
    const std::string file = os->tempfilename("QVnotes");
    if (saveFileBytes(file, mem) && open(file)) return true;
    os->deletefile(file);
    return false;
}

void Tnotes::deleteExtracted() {
    for (const auto& [key, path] : tempnames) os->deletefile(path);
    tempnames.clear();
}

void Tnotes::clear() {
    // Names the step reached, for the error report. An exception skips the remaining steps, so the
    // name lists may then still be filled.
    const char* stage = "a1";
    try {
        if (lr) lr->finishRead();
        // Reading is finished and the file let go before the deletion below.
        db->setfile("");
        stage = "a2";
        // Deletes the database file itself, also one passed to setdata: a caller who wants to keep
        // it must set preserveFile beforehand.
        if (!preserveFile && !fdatabase.empty()) os->deletefile(fdatabase);
        fdatabase.clear();
        stage = "a3";
        deleteExtracted();
        stage = "a4";
        fusernames.clear();
        fsysnames.clear();
        fchanged = false;
    } catch (const std::exception&) {
        reportError(*this, std::string("clear: ") + stage);
    }
}

std::string Tnotes::value(const std::string& name, const char* column) {
    // open sets fdatabase only after lr exists, so this test also guards the pointer. A missing
    // note and an empty column both give an empty text.
    if (fdatabase.empty() || !lr->getRow(keyIs(name), false)) return {};
    return lr->getnamed(column).gets();
}

std::string Tnotes::gettext(const std::string& name) { return value(name, "text"); }

// The path shared by the writing methods: it finds out whether the name exists, lets set fill the
// row, then updates or inserts. If the write fails, the lists and fchanged stay as they were.
void Tnotes::writeKey(const std::string& name, Trole role, const std::function<void(TliteRead&)>& set) {
    if (fdatabase.empty() && !open(os->tempfilename("notes"))) return;
    const bool exists = lr->exists(keyIs(name));
    if (!db->beginUpdate()) return;
    lr->clearvalues();
    if (!exists) lr->getnamed("name").sets(name);
    // system marks the note in either case, newSystem only a new one, newUser none. So settext on
    // an unknown name makes a system note, but on a user's note leaves it the user's.
    const bool system = role == Trole::system || (!exists && role == Trole::newSystem);
    if (system) lr->getnamed("is system").sets("yes");
    set(*lr);
    const bool written = exists ? lr->update(keyIs(name)) : lr->insertNew();
    db->endUpdate();
    if (!written) return;
    if (system) {
        // An existing user note can be turned into a system note by addSystemKey, and must not
        // stay in both lists.
        removeFrom(fusernames, name);
        addSorted(fsysnames, name);
    } else if (!exists) {
        addSorted(fusernames, name);
    }
    fchanged = true;
}

void Tnotes::settext(const std::string& name, const std::string& value) {
    writeKey(name, Trole::newSystem, [&](TliteRead& row) { row.getnamed("text").sets(value); });
}

void Tnotes::addSystemKey(const std::string& name) {
    writeKey(name, Trole::system, [](TliteRead&) {});
}

void Tnotes::setfname(const std::string& name, const std::string& value) {
    // A missing file is passed over silently: no note is made or changed.
    if (!os->FileExists(value)) return;
    writeKey(name, Trole::newUser, [&](TliteRead& row) {
        row.getnamed("type").sets(Tos::getEXT(os->getFileType(value)));
        row.getnamed("date").sets(dateman->SQLtimestamp());
        row.getnamed("file").storeFile(value);
        row.getnamed("filename").sets(value);
    });
}

std::string Tnotes::getfname(const std::string& name) {
    if (fdatabase.empty()) return {};
    // A note is extracted once; later calls return the same path. The file belongs to the store
    // and disappears with clear or deleteAll.
    const auto known = std::find_if(tempnames.begin(), tempnames.end(), [&](const auto& entry) { return entry.first == name; });
    if (known != tempnames.end()) return known->second;
    std::string path;
    if (!lr->getRow(keyIs(name), true)) return {};
    const std::string ext = extensionOf(lr->getnamed("type").gets());
    if (lr->getnamed("file").openFile(path, ext)) tempnames.emplace_back(name, path);
    return path;
}

void Tnotes::add(const std::string& filename) { setfname(Tos::ExtractFileName(filename), filename); }

void Tnotes::setLink(const std::string& name, const std::string& value) {
    if (!os->FileExists(value)) return;
    writeKey(name, Trole::newUser, [&](TliteRead& row) {
        // The word "link" is the mark isLink looks for. Only the path is stored, not the file's
        // content.
        row.getnamed("type").sets("link");
        row.getnamed("filename").sets(value);
    });
}

void Tnotes::addAsLink(const std::string& filename) { setLink(Tos::ExtractFileName(filename), filename); }

bool Tnotes::isLink(const std::string& name) { return value(name, "type") == "link"; }

// The test is needed because setfname fills "filename" too; getOriginal returns the path for
// either kind.
std::string Tnotes::getLink(const std::string& name) { return isLink(name) ? getOriginal(name) : ""; }

std::string Tnotes::getOriginal(const std::string& name) { return value(name, "filename"); }

void Tnotes::forgetKey(const std::string& name) {
    removeFrom(fusernames, name);
    removeFrom(fsysnames, name);
}

bool Tnotes::deleteKey(const std::string& name) {
    if (fdatabase.empty()) return false;
    const bool existed = lr->exists(keyIs(name));
    if (existed) {
        lr->Delete(keyIs(name));
        forgetKey(name);
    }
    fchanged = true;
    return existed;
}

// Empties the table but leaves the database open, so new notes go into the same file.
void Tnotes::deleteAll() {
    if (fdatabase.empty()) return;
    lr->deleteAll();
    fusernames.clear();
    fsysnames.clear();
    deleteExtracted();
    fchanged = true;
}

bool Tnotes::rename(const std::string& oldname, const std::string& newname) {
    // Refusing a name in use keeps names unique; it also refuses renaming a note to its own name.
    if (newname.empty() || fdatabase.empty() || !lr->exists(keyIs(oldname)) || lr->exists(keyIs(newname))) return false;
    if (!db->beginUpdate()) return false;
    const bool renamed = db->ExecSQL("UPDATE `notes` SET `name` = " + TsqlBase::q(TsqlBase::k(newname)) + " WHERE " +
                                     keyIs(oldname));
    // endUpdate stands first so that the update is ended even when the statement failed.
    if (!db->endUpdate() || !renamed) return false;
    // The new name goes into the list that held the old one, so the note remains a system or user
    // note.
    TStringList& list = holds(fsysnames, oldname) ? fsysnames : fusernames;
    removeFrom(list, oldname);
    addSorted(list, newname);
    // Extracted files follow the new name, so getfname still finds them and does not extract
    // again.
    for (auto& entry : tempnames)
        if (entry.first == oldname) entry.first = newname;
    return true;
}
