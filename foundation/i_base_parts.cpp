/*
 * Keeps a list of rings that holds one part in place and moves to a heap block for a second. Parts
 * are added through place, which calls makeRoom when the list is full, and parts are ended through
 * shrinkTo, which release follows by freeing the block. The word read by mark tells which layout
 * is live, so it has to be read before the store is overwritten by holdNone, holdBlock or a new
 * part.
 */
#include "foundation/i_base_parts.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

TgobParts& TgobParts::operator=(const TgobParts& other) {
    // assign clears the list before it reads the source, so assigning a list to itself would lose
    // its parts.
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
        // Ends the parts but keeps the block, so reserve allocates only when the incoming rings
        // outnumber its room.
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
    if (index >= size()) throw std::out_of_range("TgobParts::at");
    return data()[index];
}

const Txyvalues& TgobParts::at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("TgobParts::at");
    return data()[index];
}

TgobParts::iterator TgobParts::insert(const_iterator at, Txyvalues&& ring) {
    // An index outlasts the move into a new block that place may cause; the iterator would not.
    const auto index = at - begin();
    Txyvalues held(std::move(ring));  // first, as ring may be a part of this list
    place(std::move(held));
    // Inserting x at 1 in a, b, c first gives a, b, c, x; the rotation makes it a, x, b, c.
    std::rotate(begin() + index, end() - 1, end());
    return begin() + index;
}

TgobParts::iterator TgobParts::erase(const_iterator first, const_iterator last) {
    const auto index = first - begin();
    const auto gone = last - first;
    if (gone == 0) return begin() + index;  // moving each part onto itself would empty it
    std::move(begin() + index + gone, end(), begin() + index);
    shrinkTo(size() - static_cast<std::size_t>(gone));
    return begin() + index;
}

void TgobParts::resize(std::size_t size) {
    if (size <= this->size()) return shrinkTo(size);
    makeRoom(size);
    while (this->size() < size) place(Txyvalues());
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
    // The vector gets its memory before any ring is moved, so a failed allocation leaves the parts
    // here.
    TpolyXyValues rings(std::make_move_iterator(begin()), std::make_move_iterator(end()));
    shrinkTo(0);
    return rings;
}

Txyvalues& TgobParts::place(Txyvalues&& ring) {
    const std::size_t held = size();
    if (held == capacity()) makeRoom(held + 1);
    // Without a block the capacity is 1, so a list already holding a part has just gained a block
    // above.
    if (mark() != kBlock) return *std::construct_at(&store.one, std::move(ring));  // the list held none
    Txyvalues* slot = std::construct_at(store.list.many + held, std::move(ring));
    ++store.list.count;
    return *slot;
}

void TgobParts::makeRoom(std::size_t size) {
    if (size <= capacity()) return;
    const bool inBlock = mark() == kBlock;
    // A second part gives a block of 2, a third max(3, 4) = 4, a fifth 8.
    const std::size_t grown = std::max<std::size_t>(size, inBlock ? 2 * static_cast<std::size_t>(store.list.room) : 0);
    std::allocator<Txyvalues> allocator;
    // Allocated before any part moves, so a throw leaves the list unchanged.
    Txyvalues* block = allocator.allocate(grown);
    const std::size_t held = this->size();
    Txyvalues* rings = data();
    for (std::size_t i = 0; i < held; ++i) {
        std::construct_at(block + i, std::move(rings[i]));
        std::destroy_at(rings + i);
    }
    if (inBlock) allocator.deallocate(store.list.many, store.list.room);
    holdBlock(block, grown, held);
}

void TgobParts::shrinkTo(std::size_t size) noexcept {
    // Comes before the count changes, because end() is worked out from it.
    std::destroy(begin() + size, end());
    if (mark() == kBlock) {
        store.list.count = static_cast<std::uint32_t>(size);
    } else if (size == 0) {
        holdNone();  // the part in place, if any, ended
    }
}

void TgobParts::adopt(TgobParts& other) noexcept {
    // This list must hold none on entry, since its store is overwritten without ending parts or
    // freeing a block.
    const std::uint32_t state = other.mark();
    if (state == kBlock) {
        holdBlock(other.store.list.many, other.store.list.room, other.store.list.count);
        // The block now belongs to this list, so other forgets it without freeing it.
        other.holdNone();
    } else if (state != kNone) {
        std::construct_at(&store.one, std::move(other.store.one));
        other.release();
    }
}

void TgobParts::release() noexcept {
    shrinkTo(0);
    if (mark() == kBlock) std::allocator<Txyvalues>().deallocate(store.list.many, store.list.room);
    holdNone();
}

bool TgobParts::equals(const Txyvalues* rings, std::size_t size) const {
    return size == this->size() && std::equal(begin(), end(), rings);
}
