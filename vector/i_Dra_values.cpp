// An object's values packed in one block: the header, the end of each text (the values', then
// the extras'), the texts.
#include "vector/i_Dra_values.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

void checkIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("TgobValues: index " + std::to_string(index));
}

// The width code (an end's bytes as a power of two) of the narrowest ends for texts of bytes
// in all.
unsigned widthFor(std::size_t bytes) { return bytes <= 0xFF ? 0 : bytes <= 0xFFFF ? 1 : 2; }

template <class E>
std::size_t load(const std::byte* at) {
    E end;
    std::memcpy(&end, at, sizeof end);
    return end;
}

template <class E>
void store(std::byte* at, std::size_t end) {
    const auto narrow = static_cast<E>(end);
    std::memcpy(at, &narrow, sizeof narrow);
}

// Ends are running totals of text bytes: the values "ab", "" and "cde" have the ends 2, 2 and 5
// over the texts "abcde". At width 1 the end of entry 2 lies 4 bytes into the ends.
std::size_t loadEnd(const std::byte* ends, unsigned width, std::uint32_t entry) {
    const std::byte* at = ends + (std::size_t{entry} << width);
    switch (width) {
        case 0: return load<std::uint8_t>(at);
        case 1: return load<std::uint16_t>(at);
        default: return load<std::uint32_t>(at);
    }
}

void storeEnd(std::byte* ends, unsigned width, std::uint32_t entry, std::size_t end) {
    std::byte* at = ends + (std::size_t{entry} << width);
    switch (width) {
        case 0: store<std::uint8_t>(at, end); break;
        case 1: store<std::uint16_t>(at, end); break;
        default: store<std::uint32_t>(at, end);
    }
}

// Blocks below this grow to the bytes asked for, which the allocator rounds up to its own
// steps: an object's few values then take the smallest block that holds them. Larger ones
// grow by half at least, so that adding many values copies them a few times only.
constexpr std::size_t kGrowByHalfFrom = 256;

}  // namespace

TgobValues::TgobValues(const TgobValues& other) { copyValues(other); }

TgobValues::TgobValues(TgobValues&& other) { *this = std::move(other); }

TgobValues& TgobValues::operator=(const TgobValues& other) {
    if (&other != this) copyValues(other);
    return *this;
}

TgobValues& TgobValues::operator=(TgobValues&& other) {
    if (&other == this) return *this;
    // The extras lie in the same block as the values: taking the block would bring the source's
    // extras along or lose this list's own.
    if (hasExtras() || other.hasExtras()) {
        copyValues(other);
        other.clear();
        return *this;
    }
    std::free(block);
    block = std::exchange(other.block, nullptr);
    return *this;
}

TgobValues::~TgobValues() { std::free(block); }

void TgobValues::copyValues(const TgobValues& other) {
    // The new block is put together beside the old one, since the extras are still read from the
    // old one. The swap comes last, so a failed allocation leaves this list as it was; next then
    // frees the old block.
    if (hasExtras()) {
        TgobValues next;
        next.copyValues(other);
        for (int slot = 0; slot < kExtras; ++slot) next.setExtra(slot, extra(slot));
        std::swap(block, next.block);
        return;
    }
    // The old block goes before other is read, so other must be a different list; callers see to
    // that. If the allocation fails here, the list is left empty.
    std::free(block);
    block = nullptr;
    const std::uint32_t n = other.block ? other.header().count : 0;
    if (n == 0) return;
    // The end of the last value, not textBytes(), so that the extras of other stay behind.
    const std::size_t bytes = other.startOf(n);
    fit(n, bytes, true);
    // The count has to stand before texts() is used, which finds the texts behind that many ends.
    // The ends are copied one at a time because other may still use wider ones than its texts
    // need.
    header().count = n;
    for (std::uint32_t i = 0; i < n; ++i) setEnd(i, other.endAt(i));
    std::memcpy(texts(), other.texts(), bytes);
}

std::size_t TgobValues::endAt(std::uint32_t entry) const { return loadEnd(ends(), header().width, entry); }

void TgobValues::setEnd(std::uint32_t entry, std::size_t end) { storeEnd(ends(), header().width, entry, end); }

// A negative delta comes as its wrapped unsigned value: the end 5 shifted by 1 - 2 becomes 4 once
// the sum wraps.
void TgobValues::shiftEnds(std::uint32_t from, std::uint32_t to, std::size_t delta) {
    for (std::uint32_t i = from; i < to; ++i) setEnd(i, endAt(i) + delta);
}

std::string_view TgobValues::entryView(std::uint32_t entry) const {
    const std::size_t start = startOf(entry);
    return {texts() + start, endAt(entry) - start};
}

std::string_view TgobValues::view(int index) const {
    checkIndex(index, count());
    return entryView(static_cast<std::uint32_t>(index));
}

bool TgobValues::holds(std::string_view text) const {
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return block && !text.empty() && p >= block && p < block + blockBytes();
}

template <class Edit>
void TgobValues::withText(std::string_view text, Edit&& edit) {
    if (holds(text)) {
        const std::string copy(text);
        edit(std::string_view(copy));
    } else {
        edit(text);
    }
}

std::size_t TgobValues::blockBytes() const {
    return block ? std::min<std::size_t>(malloc_usable_size(block), UINT32_MAX) : 0;
}

// A list without a block gets one even for 0 bytes, since fit reads the header right after. With a
// capacity of 300, asking for 310 bytes takes 450; with 200, asking for 210 takes just 210.
void TgobValues::ensure(std::size_t bytes, bool exactly) {
    const bool fresh = !block;
    const std::size_t capacity = fresh ? 0 : this->capacity();
    if (!fresh && bytes <= capacity) return;
    const bool byHalf = !exactly && capacity >= kGrowByHalfFrom;
    const std::size_t wanted = byHalf ? std::max(bytes, capacity + capacity / 2) : bytes;
    // The limit keeps every end within the 4 bytes of the widest form.
    if (wanted > UINT32_MAX - sizeof(Theader)) throw std::length_error("TgobValues: values too long");
    // With a null block realloc allocates a new one. When it fails the old block is still valid,
    // and as block is not yet assigned the list is unchanged.
    auto* grown = static_cast<std::byte*>(std::realloc(block, sizeof(Theader) + wanted));
    if (!grown) throw std::bad_alloc();
    block = grown;
    if (fresh) {
        header().count = 0;
        header().extras = 0;
        header().width = 0;
    }
}

// Three values of 200 bytes in all have 1-byte ends. Room for a fourth of 100 bytes makes 300,
// over 255, so the ends go to 2 bytes and 4 * 2 + 300 = 308 bytes are asked for. Pointers from
// texts() or ends() taken before this call may be stale after it.
void TgobValues::fit(std::uint32_t entries, std::size_t textBytes, bool exactly) {
    const unsigned width = std::max(block ? unsigned{header().width} : 0u, widthFor(textBytes));
    ensure((std::size_t{entries} << width) + textBytes, exactly);
    const unsigned old = header().width;
    if (width == old) return;
    // The texts move up first; then each end, the last first, to its wider place.
    const std::uint32_t n = this->entries();
    std::memmove(ends() + (std::size_t{n} << width), texts(), this->textBytes());
    // Going down, the wide place of end i starts at or beyond its narrow one, so the narrow ends
    // still to be read, those below i, are not overwritten. The header keeps the old width until
    // all are moved, as textBytes() and texts() depend on it.
    for (std::uint32_t i = n; i-- > 0;) storeEnd(ends(), width, i, loadEnd(ends(), old, i));
    header().width = width & 3;
}

void TgobValues::set(int index, std::string_view text) {
    checkIndex(index, count());
    withText(text, [this, index](std::string_view t) { setEntry(static_cast<std::uint32_t>(index), t); });
}

// Serves values and extras alike. Replacing "ab" by "x" in the texts "abcde" with ends 2 and 5
// moves "cde" down one byte and makes the ends 1 and 4. start and oldEnd count text bytes, so they
// hold even if fit moves the block or widens the ends.
void TgobValues::setEntry(std::uint32_t entry, std::string_view text) {
    const std::size_t start = startOf(entry), oldEnd = endAt(entry);
    const std::size_t total = textBytes();
    if (text.size() > oldEnd - start) fit(entries(), total - (oldEnd - start) + text.size(), entry >= header().count);
    char* t = texts();
    const std::size_t newEnd = start + text.size();
    std::memmove(t + newEnd, t + oldEnd, total - oldEnd);
    if (!text.empty()) std::memcpy(t + start, text.data(), text.size());
    shiftEnds(entry, entries(), newEnd - oldEnd);
}

int TgobValues::add(std::string_view text) {
    insert(count(), text);
    return count() - 1;
}

void TgobValues::insert(int index, std::string_view text) {
    const auto entry = static_cast<std::uint32_t>(std::clamp(index, 0, count()));
    withText(text, [this, entry](std::string_view t) { insertEntry(entry, t); });
}

// Inserting "xyz" at entry 1 of a list with ends 2 and 5 gives the ends 2, 5 and 8. Entry may
// equal the count of values, which puts the text after them but before the extras.
void TgobValues::insertEntry(std::uint32_t entry, std::string_view text, bool exactly) {
    const std::uint32_t n = entries();
    const std::size_t total = textBytes();
    fit(n + 1, total + text.size(), exactly);
    const std::size_t start = startOf(entry);
    // The texts move up by one end's bytes, those after the new one by its length too.
    char* oldTexts = texts();
    char* newTexts = oldTexts + endBytes();
    // The later texts move first, because the front ones, moving up, may run into their old place.
    std::memmove(newTexts + start + text.size(), oldTexts + start, total - start);
    std::memmove(newTexts, oldTexts, start);
    if (!text.empty()) std::memcpy(newTexts + start, text.data(), text.size());
    // The ends are written after the texts have left the room for one more end, and from the last
    // down, so that each is read before it is overwritten. The count rises last, since texts() and
    // entries() follow from it.
    for (std::uint32_t i = n; i > entry; --i) setEnd(i, endAt(i - 1) + text.size());
    setEnd(entry, start + text.size());
    header().count = header().count + 1;
}

void TgobValues::remove(int index) {
    if (index < 0 || index >= count()) return;
    // A single entry means one value and no extras, so the whole block can go.
    if (entries() == 1) {
        clear();
        return;
    }
    removeEntry(static_cast<std::uint32_t>(index));
}

// The reverse order of insertEntry: the ends close up first, because the front texts then move
// down over the place of the last end; the later texts follow once the front ones have left. The
// block keeps its size and the width of its ends.
void TgobValues::removeEntry(std::uint32_t entry) {
    const std::uint32_t n = entries();
    const std::size_t start = startOf(entry), end = endAt(entry), total = textBytes();
    char* oldTexts = texts();
    char* newTexts = oldTexts - endBytes();
    for (std::uint32_t i = entry; i + 1 < n; ++i) setEnd(i, endAt(i + 1) - (end - start));
    std::memmove(newTexts, oldTexts, start);
    std::memmove(newTexts + start, oldTexts + end, total - end);
    header().count = header().count - 1;
}

void TgobValues::clear() {
    if (hasExtras()) {
        // Copying from an empty list drops the values and carries the extras into a new block, so
        // this path allocates.
        copyValues(TgobValues());
        return;
    }
    std::free(block);
    block = nullptr;
}

void TgobValues::reserve(int count, std::size_t bytes) {
    // The room comes on top of what the list holds, and the ends are widened now if the coming
    // total needs it, so that adding within it does not widen them later.
    if (count > 0) fit(entries() + static_cast<std::uint32_t>(count), textBytes() + bytes);
}

std::string TgobValues::text() const {
    std::string result;
    result.reserve(textBytes() + 2 * static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) result.append(view(i)).append("\r\n");
    return result;
}

// A view of this list must be copied out first, since setOwnedText starts by clearing the block it
// would point into.
void TgobValues::setText(std::string_view text) {
    withText(text, [this](std::string_view t) { setOwnedText(t); });
}

// The text a, CR LF, CR LF, b, LF gives the three values "a", "" and "b": an empty line counts,
// but a break at the very end starts no further value. LF followed by CR is two breaks.
void TgobValues::setOwnedText(std::string_view text) {
    clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            add(text.substr(start));
            break;
        }
        add(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

std::string_view TgobValues::extra(int slot) const {
    checkIndex(slot, kExtras);
    return hasExtras() ? entryView(header().count + static_cast<std::uint32_t>(slot)) : std::string_view();
}

void TgobValues::setExtra(int slot, std::string_view text) {
    checkIndex(slot, kExtras);
    withText(text, [this, slot](std::string_view t) { setOwnedExtra(slot, t); });
}

void TgobValues::setOwnedExtra(int slot, std::string_view text) {
    if (!hasExtras()) {
        if (text.empty()) return;
        addExtras(text.size());
    }
    const std::uint32_t first = header().count;
    setEntry(first + static_cast<std::uint32_t>(slot), text);
    // The three extras are all empty just when the end of the last equals the start of the first.
    if (endAt(first + kExtras - 1) == startOf(first)) dropExtras();
}

// The room includes the text about to be set, so the setEntry that follows need not grow the
// block. Each new end equals the total, which makes the extra empty: after values ending at 2 and
// 5 come 5, 5 and 5.
void TgobValues::addExtras(std::size_t bytes) {
    const std::size_t total = textBytes();
    fit(entries() + kExtras, total + bytes, true);
    char* oldTexts = texts();
    std::memmove(oldTexts + kExtras * endBytes(), oldTexts, total);
    for (std::uint32_t slot = 0; slot < kExtras; ++slot) setEnd(header().count + slot, total);
    header().extras = 1;
}

void TgobValues::dropExtras() {
    if (header().count == 0) {
        std::free(block);
        block = nullptr;
        return;
    }
    // The old place is taken before the flag changes, as texts() then points three ends lower. The
    // extras are empty here, so the values' texts are all there is to move.
    char* oldTexts = texts();
    header().extras = 0;
    std::memmove(texts(), oldTexts, textBytes());
}
