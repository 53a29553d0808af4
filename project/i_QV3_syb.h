#pragma once
// Older symbol-set files (.syb, TsymbSet): a header, a table of 50-byte slots and the
// symbols themselves, each an enhanced metafile or a placeable Windows metafile, written as
// symbol styles of the current model, one image element holding the metafile's bytes.
//
// The file (little-endian): bytes CF ED CF ED; the ID (signed 32-bit) at 4; the set's name
// at 8 (a length byte, then Windows-1252 characters); the number of slots at 54; the date
// (days since 30 December 1899) at 58; the creator at 66; slot i at 150 + 50 i (size,
// address, hotx, hoty, code, aspect: 20 bytes) with its name right after it, at
// 170 + 50 i. A slot whose size is below 1 is empty and skipped; a negative address stands
// for its absolute value. Texts hold at most the characters their field has room for.
//
// A file that does not begin with the magic, or whose header, slots, names or symbols run
// past its end (an address of -2147483648 among them), holds no symbols: it is reported
// through the reporting seam as "<file> is not a valid Quorvale symbol file". A missing
// file is a new, empty set. Symbol bytes are copied untouched.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TQVini;

struct TsymbRec {
    std::int32_t size = 0;     // bytes of the metafile; below 1 an empty slot
    std::int32_t address = 0;  // where the metafile begins; negative: its absolute value
    std::uint16_t hotx = 0, hoty = 0;
    std::uint32_t code = 0;
    float aspect = 0;
};

class TsymbSet : public TObject {
public:
    static constexpr std::uint32_t magic = 0xEDCFEDCF;
    static constexpr int firstStyle = 40001;

    TsymbSet();

    // Reads the header and slot table of the file (see the head of the unit).
    void setfname(const std::string& value);
    const std::string& filename() const { return fname; }

    // The bytes of the index-th non-empty slot's metafile, kept until the next call;
    // nullptr for an index outside 0 .. entries - 1 or bytes that are no metafile.
    const std::vector<std::uint8_t>* getsymbol(int index);
    // Writes every symbol as a symbol style n = 40001 + i into the section "styles",
    // replacing those keys' values and keeping the others. False, and nothing written,
    // when a symbol's bytes are no metafile (reported); true for a set with no symbols.
    bool save(TQVini& ini);

    std::vector<TsymbRec> list;  // the non-empty slots in file order
    TStringList names;           // their names, parallel to list
    std::int32_t ID = 0;
    std::int32_t entries = 0;  // the number of non-empty slots once the file is read
    std::string name, creator;
    TDateTime date = 0;

private:
    bool readTable();
    void refuse();

    std::string fname;
    std::vector<std::uint8_t> file;  // the file's bytes
    std::vector<std::uint8_t> mem;   // the symbol read last
    std::mt19937 random;
};
