/*
 * Serves single records out of one block kept in memory. record decides whether that block still
 * answers, and otherwise has fill overwrite it from the wanted row on. The pointer handed out lies
 * inside bytes_, so it holds only until the next read or setLayout.
 */
#include "vector/i_dbase_block.h"

#include <time.h>

#include <algorithm>

#include "foundation/i_base_os.h"

namespace {

constexpr int kBlockBytes = 64 * 1024;

// A monotonic clock of a few milliseconds' resolution, cheap enough to ask at every read.
std::int64_t coarseMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

void TrecordBlock::setLayout(int file, std::int64_t start, int recordSize) {
    file_ = recordSize > 0 ? file : -1;
    start_ = start;
    size_ = std::max(recordSize, 0);
    maxRows_ = std::max(1, kBlockBytes / std::max(size_, 1));
    bytes_.assign(file_ == -1 ? 0 : static_cast<std::size_t>(maxRows_) * static_cast<std::size_t>(size_), '\0');
    forget();
}

void TrecordBlock::forget() {
    rows_ = 0;
    nextRows_ = 1;
}

const char* TrecordBlock::record(int row) {
    if (file_ == -1 || row < 0) return nullptr;
    const bool held = row >= first_ && row < first_ + rows_;
    const bool fresh = coarseMs() - readAtMs_ < kFreshMs;
    if (held && fresh) return bytes_.data() + static_cast<std::size_t>(row - first_) * static_cast<std::size_t>(size_);
    // A held but stale block keeps nextRows_. With rows 10 to 13 held after a read of 4, row 14
    // raises it to 8 and row 20 drops it to 1.
    if (!held) nextRows_ = rows_ > 0 && row == first_ + rows_ ? std::min(2 * nextRows_, maxRows_) : 1;
    return fill(row, nextRows_) ? bytes_.data() : nullptr;
}

bool TrecordBlock::fill(int row, int rows) {
    const std::int64_t at = start_ + static_cast<std::int64_t>(row) * size_;
    const std::uint32_t n = os->FileReadAt(file_, at, bytes_.data(), static_cast<std::uint32_t>(rows * size_));
    first_ = row;
    // The division drops a record cut short by the end of the file: 250 bytes of 100-byte records
    // give 2.
    rows_ = static_cast<int>(n / static_cast<std::uint32_t>(size_));
    readAtMs_ = coarseMs();
    return rows_ > 0;
}
