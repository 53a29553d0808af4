#pragma once
// Older style files (.stl, Tstl): an array of records of one size R, each describing how a
// polygon, a line, a point and a text of that style look, converted into four style
// definitions of the current model, one in each band: record i gives styles i (polygon),
// 10000 + i (line), 20000 + i (point) and 30000 + i (text), each a run of lines
// "<n>.<key>=<value>".
//
// The file: bytes ED 3C first, R the signed 32-bit integer at byte 2, file length div R
// records from the start (the first is a style like the others). A record's first 180
// bytes are the style; when R > 180 its name follows them (a length byte, then Windows-1252
// characters), else it is the name field at byte 6. Records of R below 180 still read 180
// bytes: those past the end of the file read as 0. Texts of fixed fields hold at most their
// field's characters.
//
// A file that holds no styles (missing, another signature, R of 0 or less) has no names and
// its saves write nothing. Neither has one whose size or names run past its end: that is
// reported through the reporting seam as "<file> is not a valid Quorvale style file".
// Values out of range are repaired while reading, without a message.
//
// Numbers are written with a point; colours of lines, fills, hatches, dots and panels as
// integers, those of symbols, captions and text as colour names. The text form (save of a
// file name) is UTF-8, through a temporary file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TQVini;
class TlineSink;
class Tstylesetrec;

// The font factor of a font name (TfontMan::fontfactor): capital height of Arial over the
// font's. The drawing tier gives fontman's; the text styles' percent size is 57 over it.
using TfontFactor = std::function<double(const std::string& fontname)>;

class Tstl : public TObject {
public:
    static constexpr int recordBytes = 180;

    explicit Tstl(TfontFactor fontFactor);

    // Reads the file and fills names; see the head of the unit for what holds no styles.
    void setSource(const std::string& file);
    const std::string& source() const { return fsource; }
    // The names of all records, in file order.
    const TStringList& names() const { return fnames; }
    int count() const { return fcount; }
    int size() const { return fsize; }

    // Replaces the section "styles" of the store with the styles of the object types in
    // the set (1 point, 2 line, 6 polygon, 20 text) and saves the store; false, the store
    // untouched, when the file holds no styles or the store could not be saved.
    bool save(TQVini& ini, const bSet& obType);
    bool save(TQVini& ini);
    // Converts through a temporary store into the style set.
    bool save(Tstylesetrec& ssr, const bSet& obType);
    // Writes the styles of all four types as a text file; false when there are none or the
    // file could not be written.
    bool save(const std::string& filename);

    // The lines L of record i as a style of type t (1, 2, 6 or 20), without "<n>.".
    void styleLines(int i, int t, TStringList& lines) const;
    // The style number of record i as a style of type t.
    static int styleNumber(int i, int t);

    std::string target;  // free for callers

    // A record's fields, read and repaired (the unit's source).
    struct Trecord;

private:
    Trecord getStyle(int i) const;
    // Appends the lines of record i as a style of type t, each after head.
    void writeStyle(int i, int t, const std::string& head, TlineSink& lines) const;
    // Appends "<n>.<L>" for every record as a style of type t.
    void appendStyles(int t, TlineSink& lines, bool emptyLineAfterEach) const;
    bool refuse();

    TfontFactor fontFactor;
    std::string fsource;
    TStringList fnames;
    int fcount = 0;
    int fsize = 0;
    std::vector<std::uint8_t> mem;  // the whole file
};
