// Notes stores carried in blobs, as the program loads them: the bytes written to a
// temporary file and opened as a store; when it opens, every key's text, link and stored
// file are read. A refused store leaves no temporary file behind, and neither does a
// store that is cleared.
#include <cstdint>
#include <filesystem>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_notes.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::size_t temporaryFileCount() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(os->getTempDir())) count += entry.is_regular_file();
    return count;
}

void readKeys(Tnotes& notes, const TStringList& keys) {
    const TStringList copy = keys;
    for (int i = 0; i < copy.count(); ++i) {
        notes.gettext(copy[i]);
        notes.getLink(copy[i]);
        const std::string extracted = notes.getfname(copy[i]);
        fuzzCheck(extracted.empty() || notes.getfname(copy[i]) == extracted, "a stored file was extracted twice");
        fuzzCheck(extracted.empty() || os->isTemporary(extracted), "a stored file left the temporary folder");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startSqliteServices();
    const std::size_t before = temporaryFileCount();
    Tnotes notes;
    if (notes.LoadFromMem(TmemStream(bytes.begin(), bytes.end()))) {
        readKeys(notes, notes.systemKeys());
        readKeys(notes, notes.userKeys());
    } else {
        fuzzCheck(notes.database().empty(), "a refused store kept its file");
        fuzzCheck(temporaryFileCount() == before, "a refused store left a temporary file");
    }
    notes.clear();
    fuzzCheck(temporaryFileCount() == before, "a cleared store left a temporary file");
    return 0;
}
