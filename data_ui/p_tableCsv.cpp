/*
 * Turns a table into separated text and saves it through a temporary file. saveCsvTable takes one
 * row at a time from the caller's callback, and appendLine adds it to a memory buffer that
 * TblockWriter passes on in blocks. The commit runs only after the last flush has succeeded.
 */
#include "data_ui/p_tableCsv.h"

#include "foundation/i_base_savefile.h"

namespace {

// Collects the text and writes it to the temporary in large blocks.
class TblockWriter {
public:
    // The reserve goes past kBlock because the size is tested only after a whole line has been
    // added.
    explicit TblockWriter(TsaveTemporary& saving) : saving_(saving) { buffer_.reserve(kBlock + 4096); }
    std::string& text() { return buffer_; }
    bool flushIfFull() { return buffer_.size() < kBlock || flush(); }
    bool flush() {
        const bool written = saving_.write(buffer_);
        buffer_.clear();
        return written;
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    TsaveTemporary& saving_;
    std::string buffer_;
};

void appendItem(std::string& out, const std::string& item, const std::string& separator) {
    // An empty separator is kept out of the search: find would match it at position 0 and every
    // item would be quoted.
    const bool quote = item.find_first_of("\"\r\n") != std::string::npos ||
                       (!separator.empty() && item.find(separator) != std::string::npos);
    if (!quote) {
        out += item;
        return;
    }
    out += '"';
    for (const char ch : item) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

void appendLine(std::string& out, const std::vector<std::string>& items, const std::string& separator) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        appendItem(out, items[i], separator);
    }
    out += "\r\n";
}

}  // namespace

std::string csvItem(const std::string& item, const std::string& separator) {
    std::string out;
    appendItem(out, item, separator);
    return out;
}

bool saveCsvTable(const std::string& filename, const std::string& separator, const std::vector<std::string>& names,
                  int rows, const TcsvRowOf& rowOf) {
    TsaveTemporary temp(filename);
    if (!temp.claimed()) return false;
    TblockWriter w(temp);
    appendLine(w.text(), names, separator);
    std::vector<std::string> cells;
    for (int r = 0; r < rows; ++r) {
        // Starting from empty cells keeps a value the callback leaves unset from repeating the
        // previous row. The resize after the call holds the line to one item per name.
        cells.assign(names.size(), std::string());
        rowOf(r, cells);
        cells.resize(names.size());
        appendLine(w.text(), cells, separator);
        if (!w.flushIfFull()) return false;
    }
    return w.flush() && temp.commit();
}
