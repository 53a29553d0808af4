// The sizing of legacy workbooks: an input with the compound-document signature is the whole
// file, any other the workbook stream itself. Whatever the records, the walk ends, reads
// nothing outside the stream and stays linear in it.
#include <cstdint>
#include <string>
#include <vector>

#include "database/i_xls_dimensions.h"
#include "foundation/testing/fuzz_support.h"

// libgsf 1.14.50 loses the directory entries it reads of a compound document whose root
// entry is not marked as the root, though the document opens and is released whole; the
// stream and the file objects themselves are still held to account. Its allocations are
// traced through GLib, which keeps no frame pointers, by the slow unwinder.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
const std::string kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    std::vector<unsigned char> stream(bytes.begin(), bytes.end());
    if (bytes.rfind(kCompoundSignature, 0) == 0) {
        std::string err;
        stream.clear();
        if (!readWorkbookStream(inputFile("book.xls", bytes), stream, err)) {
            fuzzCheck(!err.empty(), "a workbook refused without a reason");
            return 0;
        }
        fuzzCheck(stream.size() <= bytes.size(), "a workbook stream longer than its file");
    }
    declaredCells(stream);
    return 0;
}
