/*
 * Gathers CSV lines in memory and writes them in blocks to a temporary file, which replaces the
 * target only on commit. The order is open, addLine for the lines, then commit; the destructor
 * discards a file that is still open.
 */
#include "vector/i_Data_csv.h"

#include "foundation/i_base_os.h"

namespace {

constexpr std::size_t kFlushAt = 1 << 16;

}  // namespace

std::string csvQuoted(const std::string& field) {
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvField(const std::string& field) {
    return field.find_first_of(",\"\r\n") == std::string::npos ? field : csvQuoted(field);
}

TcsvFile::~TcsvFile() {
    if (f != -1) os->fileDiscard(f, temp);
}

bool TcsvFile::open(const std::string& to) {
    target = to;
    failed = false;
    buffer.clear();
    return os->fileCreateBeside(f, target, temp);
}

void TcsvFile::addLine(const std::string& line) {
    buffer += line;
    buffer += "\r\n";
    if (buffer.size() >= kFlushAt) flush();
}

void TcsvFile::flush() {
    // A failure is only remembered here, since addLine returns nothing; commit then discards the
    // file.
    if (f != -1 && !os->FileWrite(f, buffer.data(), static_cast<std::uint32_t>(buffer.size()))) failed = true;
    buffer.clear();
}

bool TcsvFile::commit() {
    if (f == -1) return false;
    flush();
    if (failed) {
        os->fileDiscard(f, temp);
        f = -1;
        return false;
    }
    const bool ok = os->fileCommit(f, temp, target);
    f = -1;
    return ok;
}
