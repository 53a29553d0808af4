/*
 * Adds up the cells that a legacy workbook's sheets declare by stepping from record header to
 * record header in its raw stream. readWorkbookStream fetches that stream from the compound file
 * through libgsf, and declaredCells then works on the bytes alone. It first collects the sheets'
 * start positions from the globals and then looks for one size record in each sheet's range. Both
 * walks go through recordAt, whose bounds check lets the later reads index the data after testing
 * only its length.
 */
#include "database/i_xls_dimensions.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <set>

namespace {

enum : std::uint16_t { kEof = 0x000A, kBoundSheet = 0x0085, kDimensions = 0x0200 };

// Little-endian and unchecked: the caller must know that two bytes exist at this place. The bytes
// 85 00 give 0x0085.
std::uint16_t word(std::span<const unsigned char> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t dword(std::span<const unsigned char> b, std::size_t at) {
    return std::uint32_t(word(b, at)) | std::uint32_t(word(b, at + 2)) << 16;
}

// One record: its type and its data, or none when the header or data would pass the end.
struct Trecord {
    std::uint16_t type = 0;
    std::span<const unsigned char> data;
};

// A header is two bytes of type and two of data length. With length 10 at offset 100, the data is
// bytes 104 to 113 and the next record starts at 114. The data is a view, so the stream must
// outlive the record.
bool recordAt(std::span<const unsigned char> stream, std::size_t at, Trecord& record) {
    if (at + 4 > stream.size()) return false;
    const std::size_t size = word(stream, at + 2);
    if (at + 4 + size > stream.size()) return false;
    record = {word(stream, at), stream.subspan(at + 4, size)};
    return true;
}

// The sheets' positions from the globals' BOUNDSHEET records, up to their EOF.
std::set<std::size_t> sheetPositions(std::span<const unsigned char> stream) {
    // The set sorts the positions and drops duplicates, so each one's successor is where the next
    // sheet starts.
    std::set<std::size_t> positions;
    Trecord record;
    for (std::size_t at = 0; recordAt(stream, at, record) && record.type != kEof; at += 4 + record.data.size())
        if (record.type == kBoundSheet && record.data.size() >= 4) positions.insert(dword(record.data, 0));
    return positions;
}

// Last row times last column of the first DIMENSIONS record in [from, to); BIFF8 holds
// 32-bit rows (14 bytes), BIFF5 16-bit ones (10 bytes).
std::uint64_t sheetCells(std::span<const unsigned char> stream, std::size_t from, std::size_t to) {
    Trecord record;
    for (std::size_t at = from; at < to && recordAt(stream, at, record) && record.type != kEof;
         at += 4 + record.data.size()) {
        if (record.type != kDimensions) continue;
        // The cast widens the product to 64 bits before multiplying; a 32-bit row count times the
        // columns could overflow otherwise.
        if (record.data.size() >= 14) return std::uint64_t(dword(record.data, 4)) * word(record.data, 10);
        if (record.data.size() >= 10) return std::uint64_t(word(record.data, 2)) * word(record.data, 6);
        return 0;
    }
    return 0;
}

struct TunrefObject {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using Towned = std::unique_ptr<T, TunrefObject>;

void startGsf() {
    // A static local is initialised once, even with several threads, so gsf_init runs a single
    // time.
    static const bool started = (gsf_init(), true);
    (void)started;
}

}  // namespace

std::uint64_t declaredCells(std::span<const unsigned char> workbook) {
    const std::set<std::size_t> positions = sheetPositions(workbook);
    std::uint64_t cells = 0;
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        const auto next = std::next(it);
        cells += sheetCells(workbook, *it, next == positions.end() ? workbook.size() : *next);
    }
    return cells;
}

bool readWorkbookStream(const std::string& filename, std::vector<unsigned char>& stream, std::string& err) {
    startGsf();
    GError* error = nullptr;
    Towned<GsfInput> input(gsf_input_stdio_new(filename.c_str(), &error));
    // Opening the container is tried only when the input opened, so error is still null here, as
    // GLib requires.
    Towned<GsfInfile> file(input ? gsf_infile_msole_new(input.get(), &error) : nullptr);
    if (error) g_error_free(error);
    if (!file) {
        err = "the file is no compound document";
        return false;
    }
    Towned<GsfInput> book(gsf_infile_child_by_name(file.get(), "Workbook"));
    if (!book) book.reset(gsf_infile_child_by_name(file.get(), "Book"));
    if (!book) {
        err = "the compound document holds no workbook";
        return false;
    }
    // A stream cannot be longer than the file that holds it.
    const gsf_off_t size = gsf_input_size(book.get());
    // Tested before the resize, so that a damaged size cannot demand a huge buffer.
    if (size < 0 || size > gsf_input_size(input.get())) {
        err = "the workbook stream is longer than the file";
        return false;
    }
    stream.resize(std::size_t(size));
    // An empty stream skips the read and succeeds with no bytes, for which declaredCells gives 0.
    if (!stream.empty() && !gsf_input_read(book.get(), stream.size(), stream.data())) {
        err = "the workbook stream cannot be read";
        return false;
    }
    return true;
}
