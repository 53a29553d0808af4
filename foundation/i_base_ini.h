#pragma once
// The settings and definition store: named sections of name=value lines, read from and
// written back to an INI-like text file.
//
// A section read from the file or made by a key write keeps an index of its lines by key
// (i_base_inikeys.h), kept through the store's writes and erases, dropped by any other change
// of its lines; the lines themselves, their order and the file stay as without it.
//
// An auto-saving store writes each key it sets or erases as a record of the file's journal
// (i_base_inijournal.h) rather than rewriting the file; every other change, and each save,
// writes the file whole through a temporary. Reading a file applies its journal, so a store
// read after a write, in this process or another, finds it; the records of other processes
// are taken in before a write of one's own. The journal is folded into the file when it
// outgrows it and when its store goes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_types.h"

class TiniJournal;
class TiniKeys;
struct TiniRecord;

class TQVini : public TObject {
public:
    struct Tsection {
        std::string name;           // without brackets
        TStringList* lines;         // owned by the store
        bool hooked;                // changes of the lines notify the store
        std::shared_ptr<TiniKeys> keys = {};  // the lines by key, of a hooked section
    };

    // An empty store without a file.
    TQVini();
    // The store of a file, read when it exists; a read-only store never writes. The lines of
    // section `passOver` are not read (it stays in its place, empty): for a store read only to
    // write that section anew, which writes nothing until it is saved.
    explicit TQVini(const std::string& filename, bool readOnly = false, const std::string& passOver = {});
    // A store of the text in memory (no file).
    explicit TQVini(const std::vector<std::uint8_t>& mem);
    explicit TQVini(const TStringList& list);
    ~TQVini() override;
    TQVini(const TQVini&) = delete;
    TQVini& operator=(const TQVini&) = delete;

    std::string fname;
    std::string fdir;
    std::string fparentdir;
    bool changed = false;      // callers that edit lines directly set it; the destructor then saves
    bool autoUpdate = false;   // every change saves the file at once
    int decplaces = 8;
    bool writeDefaults = false;  // reading a missing key writes its default back

    const std::string& filename() const { return fname; }
    void setFilename(const std::string& value) { fname = value; }
    const std::string& dir() const { return fdir; }
    const std::string& parentDir() const { return fparentdir; }
    const std::vector<Tsection>& sections() const { return sec; }

    void loadfromList(const TStringList& a);

    void ReadSections(TStringList& list) const;
    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    TStringList* addSection(const std::string& section, const TStringList& list);
    void EraseSection(const std::string& section);
    void EraseAll();
    void ClearSection(const std::string& section);
    void ReadSectionValues(const std::string& section, TStringList& list) const;
    void ReadSection(const std::string& section, TStringList& list) const;
    TStringList* ReadSection(const std::string& section) const { return getSection(section); }
    TStringList* getSection(const std::string& section) const;
    TStringList* getOrCreateSection(const std::string& section);
    void EraseValue(const std::string& section, const std::string& key);

    // The key's value, trimmed; false when the section lacks the key (nothing is written).
    bool readValue(const std::string& section, const std::string& key, std::string& value) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& Default);
    void writestring(const std::string& section, const std::string& key, const std::string& value);
    int readInteger(const std::string& section, const std::string& key, int Default);
    void writeInteger(const std::string& section, const std::string& key, int value);
    double readFloat(const std::string& section, const std::string& key, double Default);
    void writeFloat(const std::string& section, const std::string& key, double value);
    double readFloatUK(const std::string& section, const std::string& key, double Default);
    void writeFloatUK(const std::string& section, const std::string& key, double value);
    static int RGBstr(const std::string& s);
    int readRGB(const std::string& section, const std::string& key, int Default);
    void writeRGB(const std::string& section, const std::string& key, int value);
    std::uint32_t readBinaryStream(const std::string& section, const std::string& key, std::vector<std::uint8_t>& mem);
    void writeBinaryStream(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& mem);
    std::string readFilename(const std::string& section, const std::string& key, const std::string& Default);
    void writeFilename(const std::string& section, const std::string& key, const std::string& value);
    std::string detoken(const std::string& path) const;
    std::string enToken(const std::string& path) const;

    // Writes the file when the store has one; false when it could not be written.
    bool save();
    // Writes the normalised layout through a temporary file; a read-only file is not touched.
    bool saveAs(const std::string& filename) const;
    void saveToList(TStringList& list) const;
    std::string asText() const;

private:
    // Whether key writes go to the journal: an auto-saving store of the file it was read from.
    bool journalled() const;
    // A key write: to the journal under its lock, after the records of others; else in
    // memory, then saved as every change.
    void writeKey(const TiniRecord& record);
    // The record in memory, notifying nothing.
    void apply(const TiniRecord& record);
    // Under the journal's exclusive lock: the file written whole from what it holds with its
    // journal, which goes.
    bool fold();
    void readFile(const std::string& filename, const std::string& passOver);
    void parseText(const std::string& text, const std::string& passOver);
    Tsection* find(const std::string& section) const;
    // The index of the key's line in the section, as Tos::IndexOfKey finds it.
    static int lineOf(const Tsection& section, const std::string& key);
    Tsection& append(const std::string& section, bool hook);
    // A line of the file: a section header, or a line of the current section; true when
    // it began a section.
    bool addLine(Tsection*& current, std::string line);
    void hook(TStringList& lines);
    void notice();

    std::vector<Tsection> sec;
    // The first section of each folded name, made when a store of many sections is searched;
    // emptied when a section goes.
    mutable std::unordered_map<std::string, std::size_t> index_;
    int quiet_ = 0;  // while above 0, line changes do not notify
    std::unique_ptr<TiniJournal> journal_;  // of the file read, with what of it is taken in
    bool appended_ = false;                 // records were written to the journal
};

// Switches a store's automatic saving off for a run of changes, then saves once.
class TQViniUpdate {
public:
    explicit TQViniUpdate(TQVini& ini) : ini_(ini), was_(ini.autoUpdate) { ini.autoUpdate = false; }
    ~TQViniUpdate() {
        ini_.autoUpdate = was_;
        ini_.save();
    }
    TQViniUpdate(const TQViniUpdate&) = delete;
    TQViniUpdate& operator=(const TQViniUpdate&) = delete;

private:
    TQVini& ini_;
    bool was_;
};

// The program's main settings store, <appDataDir><program name>.ini, created on first use.
TQVini* settings();
// Frees the main settings store (saving it when marked changed).
void freeSettings();
extern TQVini* fsettings;
