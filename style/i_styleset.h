#pragma once
// The style set (Tstylesetrec): style numbers mapped to style records (Tstylerec), each an
// ordered list of property lines, with the default style number of each drawable type.
//
// Style numbers are decimal texts in the bands of vector/i_Dra_styleband.h: a new style of a
// type is numbered in its band (0 polygon, 10000 line, 20000 point, 30000 text, 40000 symbol,
// 50000 range, 60000 chart, 70000 any other), and a bare number met without its record makes
// a style of its band's type (polygon for the bands of ranges, charts and the others). The
// default numbers 0, 10000, 20000 and 30000 are the unclassified styles. A reference up to
// 99999 is a style number, above that a global id (100000 up, drawn by styleman's generator).
//
// Lines whose number part is not decimal digits are no style lines and are skipped.
// Stored as the [styles] section of an INI store:
//   polygon style=<n>, line style=, point style=, text style=
//   <n>.type=<keyword>, <n>.id=<global id>, then <n>.<key>=<value> for each line
//   [bitmaps]: <image name>=<the bytes of its BMP file in hexadecimal>
// Loading is not a change; saving into a file keeps the file's other sections. A store
// without [styles] gives the styles of "default styles.QVstyles" in the program folder
// (unless the set allows an empty result), and the set keeps the store's name: it never
// writes into the defaults file. An image whose bytes are no whole BMP file is skipped and
// reported; images are kept as their bytes, for the drawing tier to decode.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "style/i_style_linekeys.h"
#include "style/i_styleset_index.h"
#include "vector/i_Dra_styleband.h"

class TQVini;
class Tstyledef;
class Tstylesetrec;

namespace plat {
class Bitmap;
}

// Decimal digits only: what can be written back as the head of a style line.
bool isStyleNumber(std::string_view text);
// The style number or global id a text reads as, its fraction cut; 0, as for an unreadable
// number, when it lies beyond 64 bits.
std::int64_t styleNumberOf(const std::string& text);

// The name of a type's unclassified style, "unclassified " and the type's keyword
// ("unclassified polygon"), untranslated.
std::string unclassifiedName(int obType);

// An image of a set: the bytes of a BMP file under its name, and the picture the drawing
// tier decoded from them on first use (symbols and symbol parts borrow it).
struct TstyleImage {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<plat::Bitmap> picture = nullptr;
};

// A record's cached preview, made by the drawing tier; freed when the record's lines change.
class TstylePreview {
public:
    virtual ~TstylePreview() = default;
    virtual std::unique_ptr<TstylePreview> clone() const = 0;
};

class Tstylerec : public TObject {
public:
    // Changes of the lines mark ssr changed (none allowed).
    explicit Tstylerec(Tstylesetrec* ssr);
    // Belongs to ssr from now on.
    void setSet(Tstylesetrec* ssr);
    // The other record's type, lines and preview; its global id only for a symbol (17).
    void assign(const Tstylerec& sr);

    Tstylesetrec* fssr = nullptr;
    std::string uid;  // the style number, refreshed by getrec
    std::uint32_t globalUid = 0;  // 0: none yet
    int obType = 0;
    TStringList a;  // key=value lines in file order; keys compare in any letter case
    std::unique_ptr<TstylePreview> fpreview;
};

class Tstylesetrec : public TqvObject {
public:
    // An empty set without a file.
    Tstylesetrec();
    // Loads the file through a read-only store and keeps its name; an empty name loads the
    // defaults file, else the main settings store, and keeps no name. Named sets are registered.
    explicit Tstylesetrec(const std::string& filename);
    // Loads the store: with allowEmpty a store without [styles] gives an empty set.
    explicit Tstylesetrec(TQVini& ini, bool allowEmpty = false);
    // Saves itself to its file when changed and named.
    ~Tstylesetrec() override;
    Tstylesetrec(const Tstylesetrec&) = delete;
    Tstylesetrec& operator=(const Tstylesetrec&) = delete;

    // A missing or unreadable file loads as an empty store.
    void loadFromFile(const std::string& filename);
    void loadFromFile(TQVini& ini);
    // The styles of the defaults file, unless the set allows an empty result.
    void loaddefaults();
    // Resets the default numbers and reloads.
    void clear();
    // Loads the set's file again when it has one; changed is cleared.
    void reload();
    // A deep copy of the other set's defaults and records, under the same numbers.
    void assign(const Tstylesetrec& ssr);
    // Writes [styles] into the store; the store's other sections stay.
    void savetofile(TQVini& ini);
    // Into the file's store, through a temporary file, or as the style table for a .csv or
    // .txt name; false (and reported) when the write fails.
    bool savetofile(const std::string& filename);
    // Appends the project-file form and clears changed.
    void savetolist(TStringList& list);

    int getcount() const { return list.count(); }
    // The record at a list position, its uid refreshed from the key.
    Tstylerec* getrec(int index);
    // The first position with that trimmed "name" and, unless obtype is 0, that type; -1 if none.
    int IndexOf(int obtype, const std::string& name) const;
    // A value up to 99999 as a style number, a larger one as a global id; -1 if none.
    int IndexOf(std::int64_t globalUID) const;
    void deleteStyle(int index);
    void swap(int a, int b);
    // "unclassified polygon" (and line, point, text) for the numbers 0 to 30000, else the
    // style's "name", else its list position.
    std::string getname(int index) const;
    // The name of the default style of the type; "unclassified ..." with the default number
    // reset when the set has no such style.
    std::string getPoly() { return defaultName(polystyleID, 6); }
    std::string getLine() { return defaultName(linestyleID, 2); }
    std::string getPoint() { return defaultName(pointstyleID, 1); }
    std::string getText() { return defaultName(textstyleID, 20); }
    // The next free style number of the type.
    std::string NextFreeName(int obType);
    // A new empty record of the type under the next free number, with a global id, appended.
    Tstylerec* add(int obtype) { return insert(getcount(), obtype); }
    Tstylerec* insert(int index, int obType);
    // Takes the record over. A record of the same type and name is replaced in its place
    // with overwriteIfExists, else the new one is renamed "<name> (<n>)"; then it gets the
    // next free number.
    Tstylerec* add(Tstylerec* sr, bool overwriteIfExists) { return insert(getcount(), sr, overwriteIfExists); }
    Tstylerec* insert(int index, Tstylerec* sr, bool overwriteIfExists);
    // "<number>.<key>" for one style, or "<type>[,from[,to]].<key>" for a range of its band.
    void setProperty(const std::string& key, const std::string& value);

    // --- resolution: modifiers over own lines over "based on" ancestors, nearest first ---
    // The style at a list position into sd; false for a negative position. Every lookup by
    // number or position resolves through it, so a set derived from this one sees each.
    virtual bool getStyleDef(Tstyledef& sd, int index, const TStringList* modifiers = nullptr);
    // The first style of that type and name; false, sd untouched, when there is none.
    bool getStyleDef(Tstyledef& sd, int obtype, const std::string& name, const TStringList* modifiers = nullptr);
    // Resolves the record itself (of this set, or one made for it) into sd and makes sd the
    // manager's current style.
    Tstyledef& apply(Tstylerec& sr, Tstyledef& sd);
    // Into the set's own resolved style.
    Tstyledef& apply(Tstylerec& sr) { return apply(sr, *sd_); }
    // The record at a list position, remembered in lastIndex; a negative position gives the
    // set's own style cleared to that type, not made current.
    Tstyledef& apply(int obtype, int index);
    // The style of that number or global id into sd, unless it is being resolved already
    // (a chain of second fills that leads back); false when it is not resolved.
    bool resolveReference(Tstyledef& sd, const std::string& reference);
    // Fills selection with the positions of the styles listed (sorted on request).
    bool select(const std::vector<int>& obTypes, bool sortByType, bool sortByName, bool sortByCat,
                bool includeHidden, const std::string& nameStartsWith, const std::string& IdStartsWith);

    const std::string& fileName() const { return fname; }
    // The set is bound to another file (registered under its name); nothing is read or written.
    void setFileName(const std::string& filename);
    // The position of the image of that name, in any letter case; -1 if none.
    int imageIndex(const std::string& name) const;

    std::vector<TstyleImage> fBitmaps;  // in the order of the file
    bool bitmapschanged = false;        // set by the editors that change images

    // key: style number text; object: the Tstylerec, owned. Its changes mark the set changed;
    // a change made outside the set's own operations makes the lookups read the list again
    // (at the end of an update bracket, when made inside one).
    TStringList list;
    // The default style of each drawable type, at first the type's default number.
    std::string pointstyleID = std::to_string(styleBand::defaultNumber(1));
    std::string linestyleID = std::to_string(styleBand::defaultNumber(2));
    std::string polystyleID = std::to_string(styleBand::defaultNumber(6));
    std::string textstyleID = std::to_string(styleBand::defaultNumber(20));
    bool changed = false;
    bool edited = false;  // styles added from outside the style editor: its pages bind the set again
    std::vector<int> selection;  // positions chosen by the last select
    int lastIndex = -1;          // the position last applied; -1 forces a new resolution

private:
    friend class Tstylerec;
    // The first list position of a style number; -1 if none.
    int numberIndex(const std::string& number) const;
    // A record's lines or type changed.
    void recordChanged(const Tstylerec& rec) { index_.renamed(rec); }
    void resetDefaults();
    // From a store of the set's own (takeLines: its [styles] lines are moved out of it).
    void loadFromStore(TQVini& ini, bool takeLines);
    void readStyles(TStringList& lines, bool takeLines);
    // A name met again and an image that does not pass the BMP check are skipped.
    void readImages(const TStringList& lines);
    void loadImages(const TQVini& ini);
    void writeImages(TQVini& ini);
    void writeImageLines(TStringList& lines) const;
    std::string defaultName(std::string& id, int obType);
    void freeRecords();
    Tstylerec* appendRecord(const std::string& number, int obtype);
    void readStylesLine(std::string line, Tstylerec*& current, std::string& currentNumber, TlineKeys& keys);
    void checkDefaults();
    void setRecordProperty(int index, const std::string& key, const std::string& value);
    void setRangeProperty(const std::string& range, const std::string& key, const std::string& value);
    void writeStyleLines(TStringList& lines, bool projectForm);
    // Reports and records the failure; false.
    bool notSaved(const std::string& filename);
    void resolve(Tstyledef& sd, const Tstylerec& rec, const TStringList* modifiers);
    void gatherLines(Tstyledef& sd, const Tstylerec& self, TlineKeys& keys);
    void selectPass(const std::vector<int>& types, bool sortByName, bool sortByCat, bool includeHidden,
                    const std::string& nameFilter, const std::string& idFilter);

    std::string fname;
    bool allowEmpty = false;
    int lastNew = 0;
    std::unique_ptr<Tstyledef> sd_;  // the set's own resolved style, bound to the set
    std::vector<const Tstylerec*> resolving_;  // records being resolved, innermost last
    TlineKeys resolveKeys_;                    // the keys of the definition being gathered
    mutable TstyleSetIndex index_;  // numbers, names and positions of list
    int ownEdit_ = 0;               // inside an operation that tells index_ itself
};
