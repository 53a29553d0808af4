#include "foundation/i_base_parts.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

TgobParts& TgobParts::operator=(const TgobParts& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
}

TgobParts& TgobParts::operator=(TgobParts&& other) noexcept {
    if (this != &other) {
        release();
        adopt(other);
    }
    return *this;
}

TgobParts& TgobParts::operator=(const TpolyXyValues& rings) {
    assign(rings.begin(), rings.end());
    return *this;
}

TgobParts& TgobParts::operator=(TpolyXyValues&& rings) {
    TpolyXyValues taken = std::move(rings);  // rings may be parts of this list
    if (taken.size() <= 1) {
        clear();
    } else {
        shrinkTo(0);
        try {
            reserve(taken.size());
        } catch (...) {
            rings = std::move(taken);  // left as they came
            throw;
        }
    }
    for (Txyvalues& ring : taken) place(std::move(ring));
    return *this;
}

TgobParts& TgobParts::operator=(std::initializer_list<Txyvalues> rings) {
    assign(rings.begin(), rings.end());
    return *this;
}

Txyvalues& TgobParts::at(std::size_t index) {
    if (index >= count) throw std::out_of_range("TgobParts::at");
    return data()[index];
}

const Txyvalues& TgobParts::at(std::size_t index) const {
    if (index >= count) throw std::out_of_range("TgobParts::at");
    return data()[index];
}

TgobParts::iterator TgobParts::insert(const_iterator at, Txyvalues&& ring) {
    const auto index = at - begin();
    Txyvalues held(std::move(ring));  // first, as ring may be a part of this list
    place(std::move(held));
    std::rotate(begin() + index, end() - 1, end());
    return begin() + index;
}

TgobParts::iterator TgobParts::erase(const_iterator first, const_iterator last) {
    const auto index = first - begin();
    const auto gone = last - first;
    if (gone == 0) return begin() + index;  // moving each part onto itself would empty it
    std::move(begin() + index + gone, end(), begin() + index);
    shrinkTo(count - static_cast<std::size_t>(gone));
    return begin() + index;
}

void TgobParts::resize(std::size_t size) {
    if (size <= count) return shrinkTo(size);
    makeRoom(size);
    while (count < size) place(Txyvalues());
}

void TgobParts::reserve(std::size_t size) {
    if (size > capacity()) makeRoom(size);
}

void TgobParts::swap(TgobParts& other) noexcept {
    TgobParts held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
}

TpolyXyValues TgobParts::take() {
    TpolyXyValues rings = moveOut();
    release();
    return rings;
}

TpolyXyValues TgobParts::moveOut() {
    TpolyXyValues rings(std::make_move_iterator(begin()), std::make_move_iterator(end()));
    shrinkTo(0);
    return rings;
}

Txyvalues& TgobParts::place(Txyvalues&& ring) {
    if (count == capacity()) makeRoom(count + 1);
    Txyvalues* slot = std::construct_at(data() + count, std::move(ring));
    ++count;
    return *slot;
}

void TgobParts::makeRoom(std::size_t size) {
    if (size <= capacity()) return;
    const std::size_t grown = std::max<std::size_t>(size, 2 * static_cast<std::size_t>(room));
    std::allocator<Txyvalues> allocator;
    Txyvalues* block = allocator.allocate(grown);
    Txyvalues* rings = data();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::construct_at(block + i, std::move(rings[i]));
        std::destroy_at(rings + i);
    }
    if (room) allocator.deallocate(store.many, room);
    store.many = block;
    room = static_cast<std::uint32_t>(grown);
}

void TgobParts::shrinkTo(std::size_t size) noexcept {
    std::destroy(begin() + size, end());
    count = static_cast<std::uint32_t>(size);
}

void TgobParts::adopt(TgobParts& other) noexcept {
    if (other.room) {
        store.many = other.store.many;
        room = other.room;
        count = other.count;
        other.room = other.count = 0;
    } else if (other.count) {
        std::construct_at(&store.one, std::move(other.store.one));
        count = 1;
        other.release();
    }
}

void TgobParts::release() noexcept {
    shrinkTo(0);
    if (room) std::allocator<Txyvalues>().deallocate(store.many, room);
    room = 0;
}

bool TgobParts::equals(const Txyvalues* rings, std::size_t size) const {
    return size == count && std::equal(begin(), end(), rings);
}
