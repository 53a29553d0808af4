/*
 * Storage handling for Txyvalues. Insertions go through openGap, which has grow and moveTo enlarge
 * the storage when needed and then shifts the tail up. A room above kInPlace is what marks the
 * vertices as lying in a block, so moveTo changes room and store together.
 */
#include "foundation/i_base_ring.h"

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The vertices of [points, points + size) that lie within [first, last).
bool overlaps(const xyrec* points, std::size_t size, const xyrec* first, const xyrec* last) {
    // std::less orders even pointers into unrelated arrays, which a plain < need not.
    return size && std::less<>()(points, last) && std::less<>()(first, points + size);
}

}  // namespace

xyrec& Txyvalues::at(std::size_t index) {
    if (index >= count) throw std::out_of_range("Txyvalues::at");
    return data()[index];
}

const xyrec& Txyvalues::at(std::size_t index) const {
    if (index >= count) throw std::out_of_range("Txyvalues::at");
    return data()[index];
}

Txyvalues::iterator Txyvalues::insert(const_iterator at, std::size_t size, const xyrec& point) {
    const xyrec held = point;  // first, as point may be a vertex of this ring
    // The position becomes an index before openGap can move the storage and invalidate it.
    xyrec* gap = openGap(static_cast<std::size_t>(at - begin()), size);
    std::fill_n(gap, size, held);
    return gap;
}

Txyvalues::iterator Txyvalues::erase(const_iterator first, const_iterator last) noexcept {
    xyrec* at = begin() + (first - begin());
    const std::size_t gone = static_cast<std::size_t>(last - first);
    // Erasing [1, 3) of five vertices copies 3 and 4 down to 1 and 2, leaving a count of 3; the
    // capacity stays.
    std::copy(at + gone, end(), at);
    count -= static_cast<std::uint32_t>(gone);
    return at;
}

void Txyvalues::resize(std::size_t size, const xyrec& point) {
    if (size <= count) {
        count = static_cast<std::uint32_t>(size);
        return;
    }
    insert(end(), size - count, point);
}

void Txyvalues::reserve(std::size_t size) {
    if (size > max_size()) throw std::length_error("Txyvalues::reserve");
    if (size > room) moveTo(size, count);
}

void Txyvalues::shrink_to_fit() {
    if (onHeap() && count < room) moveTo(count, count);
}

void Txyvalues::assign(std::size_t size, const xyrec& point) {
    const xyrec held = point;  // first, as point may be a vertex of this ring
    clear();
    insert(end(), size, held);
}

void Txyvalues::grow(std::size_t size) {
    if (size > max_size()) throw std::length_error("Txyvalues: more than 2^32 - 1 vertices");
    // Doubled in 64 bits so that it cannot wrap, then capped: a third vertex takes a room of 2 to
    // 4, while ten at once get exactly 10.
    moveTo(std::min<std::size_t>(max_size(), std::max<std::size_t>(size, 2 * std::size_t(room))), count);
}

void Txyvalues::moveTo(std::size_t size, std::size_t kept) {
    std::allocator<xyrec> allocator;
    xyrec* const old = onHeap() ? store.block : nullptr;
    // Kept because room is overwritten below and deallocate needs the size that was allocated.
    const std::size_t oldRoom = room;
    if (size <= kInPlace) {
        if (!old) return;
        // This overwrites the block pointer, which shares the union with local; old still has it.
        std::memcpy(store.local, old, kept * sizeof(xyrec));
        room = kInPlace;
    } else {
        xyrec* const block = allocator.allocate(size);
        // Copied before store.block is set, which would overwrite the first vertex of a ring held
        // in place.
        std::memcpy(block, data(), kept * sizeof(xyrec));
        store.block = block;
        room = static_cast<std::uint32_t>(size);
    }
    if (old) allocator.deallocate(old, oldRoom);
}

xyrec* Txyvalues::openGap(std::size_t index, std::size_t size) {
    // Subtracting cannot wrap, as count never exceeds max_size; adding first could.
    if (size > max_size() - count) throw std::length_error("Txyvalues: more than 2^32 - 1 vertices");
    const std::size_t total = std::size_t(count) + size;
    if (total > room) grow(total);
    xyrec* const at = data() + index;
    // Backward, as the two ranges may overlap; count changes only afterwards, so end() is still
    // the old end.
    std::copy_backward(at, end(), end() + size);
    count = static_cast<std::uint32_t>(total);
    return at;
}

Txyvalues::iterator Txyvalues::insertCopy(const_iterator at, const xyrec* points, std::size_t size) {
    if (overlaps(points, size, begin(), end())) {
        // Opening the gap would shift or free the source, so it is copied first; the copy lies
        // elsewhere and the second call goes straight on.
        const Txyvalues held(points, points + size);
        return insertCopy(at, held.data(), size);
    }
    xyrec* gap = openGap(static_cast<std::size_t>(at - begin()), size);
    std::copy_n(points, size, gap);
    return gap;
}

void Txyvalues::assignCopy(const xyrec* points, std::size_t size) {
    if (overlaps(points, size, begin(), end())) {
        std::copy(points, points + size, begin());  // a run of this ring's own vertices, moved down
        count = static_cast<std::uint32_t>(size);
        return;
    }
    // Emptied first, so that a growing reserve carries no old vertices over.
    clear();
    reserve(size);
    std::copy_n(points, size, begin());
    count = static_cast<std::uint32_t>(size);
}

void Txyvalues::release() noexcept {
    if (onHeap()) std::allocator<xyrec>().deallocate(store.block, room);
}
