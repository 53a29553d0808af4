// An object's values packed in one block: the header, the end of each text, the texts.
#include "vector/i_Dra_values.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

void checkIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("TgobValues: index " + std::to_string(index));
}

}  // namespace

TgobValues::TgobValues(const TgobValues& other) { *this = other; }

TgobValues& TgobValues::operator=(const TgobValues& other) {
    if (&other == this) return *this;
    clear();
    if (other.empty()) return *this;
    ensure(other.usedBytes());
    std::memcpy(block + sizeof(Theader), other.block + sizeof(Theader), other.usedBytes());
    header().count = other.header().count;
    return *this;
}

TgobValues& TgobValues::operator=(TgobValues&& other) noexcept {
    if (&other == this) return *this;
    std::free(block);
    block = other.block;
    other.block = nullptr;
    return *this;
}

TgobValues::~TgobValues() { std::free(block); }

std::string_view TgobValues::view(int index) const {
    checkIndex(index, count());
    const std::size_t start = startOf(index);
    return {texts() + start, ends()[index] - start};
}

bool TgobValues::holds(std::string_view text) const {
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return block && !text.empty() && p >= block && p < block + sizeof(Theader) + header().capacity;
}

void TgobValues::ensure(std::size_t bytes) {
    const std::size_t capacity = block ? header().capacity : 0;
    if (bytes <= capacity && block) return;
    const std::size_t wanted = std::max(bytes, capacity + capacity / 2);
    if (wanted > UINT32_MAX - sizeof(Theader)) throw std::length_error("TgobValues: values too long");
    const std::uint32_t count = block ? header().count : 0;
    auto* grown = static_cast<std::byte*>(std::realloc(block, sizeof(Theader) + wanted));
    if (!grown) throw std::bad_alloc();
    block = grown;
    const std::size_t usable = std::min<std::size_t>(malloc_usable_size(block), UINT32_MAX);
    header().count = count;
    header().capacity = static_cast<std::uint32_t>(usable - sizeof(Theader));
}

void TgobValues::set(int index, std::string_view text) {
    checkIndex(index, count());
    if (holds(text)) {
        const std::string copy(text);
        set(index, copy);
        return;
    }
    const std::size_t start = startOf(index), oldEnd = ends()[index];
    const std::size_t total = textBytes();
    if (text.size() > oldEnd - start) ensure(usedBytes() + text.size() - (oldEnd - start));
    char* t = texts();
    const std::size_t newEnd = start + text.size();
    std::memmove(t + newEnd, t + oldEnd, total - oldEnd);
    if (!text.empty()) std::memcpy(t + start, text.data(), text.size());
    std::uint32_t* e = ends();
    for (std::uint32_t i = static_cast<std::uint32_t>(index); i < header().count; ++i)
        e[i] = static_cast<std::uint32_t>(e[i] - oldEnd + newEnd);
}

int TgobValues::add(std::string_view text) {
    insert(count(), text);
    return count() - 1;
}

void TgobValues::insert(int index, std::string_view text) {
    if (holds(text)) {
        const std::string copy(text);
        insertOwned(index, copy);
    } else {
        insertOwned(index, text);
    }
}

void TgobValues::insertOwned(int index, std::string_view text) {
    const int n = count();
    index = std::clamp(index, 0, n);
    const std::size_t total = textBytes();
    ensure(usedBytes() + sizeof(std::uint32_t) + text.size());
    const std::size_t start = startOf(index);
    // The texts move up by one end's bytes, those after the new one by its length too.
    char* oldTexts = texts();
    char* newTexts = oldTexts + sizeof(std::uint32_t);
    std::memmove(newTexts + start + text.size(), oldTexts + start, total - start);
    std::memmove(newTexts, oldTexts, start);
    if (!text.empty()) std::memcpy(newTexts + start, text.data(), text.size());
    std::uint32_t* e = ends();
    for (int i = n; i > index; --i) e[i] = static_cast<std::uint32_t>(e[i - 1] + text.size());
    e[index] = static_cast<std::uint32_t>(start + text.size());
    header().count = static_cast<std::uint32_t>(n + 1);
}

void TgobValues::remove(int index) {
    const int n = count();
    if (index < 0 || index >= n) return;
    if (n == 1) {
        clear();
        return;
    }
    const std::size_t start = startOf(index), end = ends()[index], total = textBytes();
    char* oldTexts = texts();
    char* newTexts = oldTexts - sizeof(std::uint32_t);
    std::uint32_t* e = ends();
    for (int i = index; i + 1 < n; ++i) e[i] = static_cast<std::uint32_t>(e[i + 1] - (end - start));
    std::memmove(newTexts, oldTexts, start);
    std::memmove(newTexts + start, oldTexts + end, total - end);
    header().count = static_cast<std::uint32_t>(n - 1);
}

void TgobValues::clear() {
    std::free(block);
    block = nullptr;
}

void TgobValues::reserve(int count, std::size_t bytes) {
    if (count > 0) ensure(usedBytes() + static_cast<std::size_t>(count) * sizeof(std::uint32_t) + bytes);
}

std::string TgobValues::text() const {
    std::string result;
    result.reserve(textBytes() + 2 * static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) result.append(view(i)).append("\r\n");
    return result;
}

void TgobValues::setText(std::string_view text) {
    if (holds(text)) {
        const std::string copy(text);
        setText(copy);
        return;
    }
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
