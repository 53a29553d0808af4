#pragma once
// A notes store: named text notes, stored copies of files and links to files, kept in a
// SQLite file of its own in the table "notes" (name, date, is system, type, text,
// filename, file). Keys are system keys ("is system" = "yes") or user keys. A whole store
// travels inside another database as one blob: the complete file, byte for byte
// (i_notes_blobs.cpp holds the carriers).
//
// - The store's file belongs to it: clear deletes it unless preserveFile, and every file
//   extracted by getfname. A store without a file answers empty results; the first write
//   gives it a temporary file.
// - Texts are stored as the cursor's columns store them (apostrophes doubled); a key is
//   found by its stored form, so keys holding apostrophes work.
// - A blob that does not open as a store leaves no temporary file behind.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/i_sqlite_read.h"

class Tnotes : public TqvObject {
public:
    Tnotes();
    ~Tnotes() override;
    Tnotes(const Tnotes&) = delete;
    Tnotes& operator=(const Tnotes&) = delete;

    const std::string& database() const { return fdatabase; }
    // Clears, then opens the file as the store (made when missing); false when it cannot be
    // opened as one, the store then having no file.
    bool setdata(const std::string& value);
    // The bytes as the store, in a new temporary file; false, and no file left, when they
    // are no store.
    bool LoadFromMem(const TmemStream& mem);
    void clear();
    int getcount() const { return fsysnames.count() + fusernames.count(); }
    const TStringList& systemKeys() const { return fsysnames; }
    const TStringList& userKeys() const { return fusernames; }
    bool changed() const { return fchanged; }
    void setChanged(bool value) { fchanged = value; }

    std::string gettext(const std::string& name);
    // A new key becomes a system key.
    void settext(const std::string& name, const std::string& value);
    void addSystemKey(const std::string& name);
    // Stores the file's bytes under the key; nothing when the file does not exist.
    void setfname(const std::string& name, const std::string& value);
    // A temporary file holding the stored bytes, the same one on every call.
    std::string getfname(const std::string& name);
    void add(const std::string& filename);
    void setLink(const std::string& name, const std::string& value);
    void addAsLink(const std::string& filename);
    std::string getLink(const std::string& name);
    bool isLink(const std::string& name);
    std::string getOriginal(const std::string& name);
    // Whether the key existed; changed becomes true in every case with a file.
    bool deleteKey(const std::string& name);
    void deleteAll();
    bool rename(const std::string& oldname, const std::string& newname);

    std::unique_ptr<TliteDB> db;
    bool preserveFile = false;

private:
    bool open(const std::string& filename);
    // The condition that selects the key's row.
    static std::string keyIs(const std::string& name);
    // A column of the key's row as text; empty without a file or a row.
    std::string value(const std::string& name, const char* column);
    // What a write makes of the key: a new key a system or a user key, or any key a system key.
    enum class Trole { newSystem, newUser, system };
    // Writes the key's row in one transaction: a new key gets its name, a system key "is
    // system" "yes"; set puts the operation's own values.
    void writeKey(const std::string& name, Trole role, const std::function<void(TliteRead&)>& set);
    void forgetKey(const std::string& name);
    void deleteExtracted();

    std::string fdatabase;
    bool fchanged = false;
    TStringList fusernames;
    TStringList fsysnames;
    std::vector<std::pair<std::string, std::string>> tempnames;  // key, extracted file
    std::unique_ptr<TliteRead> lr;
};
