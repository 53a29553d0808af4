#pragma once
// A planar point (xyrec) and a ring or chain of them (Txyvalues), the array in which every
// object's vertices travel. Txyvalues keeps the interface of a std::vector<xyrec> that the
// code uses, with two differences in storage:
//
// - Up to kInPlace vertices lie in the ring itself (points and two-vertex lines hold no
//   block); more move into one heap block, growing by doubling. A ring starts in place with a
//   capacity of kInPlace; shrink_to_fit brings a short ring back in place.
// - Sizes and capacities are 32-bit: a ring past 4,294,967,295 vertices throws
//   std::length_error.
//
// Storage is contiguous (iterators are pointers) and iterators are invalidated as a
// std::vector's would be. A move also moves the vertices of a ring held in place, so a
// pointer into a moved ring stays valid only when the ring had a block. Inserting or assigning
// the ring's own vertices (a value, a count of one, a range of them) is safe.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

// A planar point in world units.
struct xyrec {
    double x = 0, y = 0;
    bool operator==(const xyrec&) const = default;
};

class Txyvalues {
    // Iterators over vertices that lie one after another, copied as one block.
    template <class It>
    static constexpr bool kBlockOf = std::contiguous_iterator<It> && std::is_same_v<std::iter_value_t<It>, xyrec>;

public:
    using value_type = xyrec;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = xyrec&;
    using const_reference = const xyrec&;
    using pointer = xyrec*;
    using const_pointer = const xyrec*;
    using iterator = xyrec*;
    using const_iterator = const xyrec*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // The vertices a ring holds without a block.
    static constexpr std::uint32_t kInPlace = 2;

    Txyvalues() noexcept {}
    explicit Txyvalues(std::size_t size) { resize(size); }
    Txyvalues(std::size_t size, const xyrec& value) { assign(size, value); }
    template <std::input_iterator It>
    Txyvalues(It first, It last) { assign(first, last); }
    Txyvalues(std::initializer_list<xyrec> points) { assign(points.begin(), points.end()); }
    Txyvalues(const Txyvalues& other) { assign(other.begin(), other.end()); }
    Txyvalues(Txyvalues&& other) noexcept { adopt(other); }
    ~Txyvalues() { release(); }

    Txyvalues& operator=(const Txyvalues& other) {
        assign(other.begin(), other.end());
        return *this;
    }
    Txyvalues& operator=(Txyvalues&& other) noexcept {
        if (this != &other) {
            release();
            adopt(other);
        }
        return *this;
    }
    Txyvalues& operator=(std::initializer_list<xyrec> points) {
        assign(points.begin(), points.end());
        return *this;
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    std::size_t capacity() const noexcept { return room; }
    static constexpr std::size_t max_size() noexcept { return UINT32_MAX; }
    xyrec* data() noexcept { return onHeap() ? store.block : store.local; }
    const xyrec* data() const noexcept { return onHeap() ? store.block : store.local; }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + count; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + count; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    const_reverse_iterator crend() const noexcept { return rend(); }
    xyrec& operator[](std::size_t index) noexcept { return data()[index]; }
    const xyrec& operator[](std::size_t index) const noexcept { return data()[index]; }
    // Throws std::out_of_range past the last vertex.
    xyrec& at(std::size_t index);
    const xyrec& at(std::size_t index) const;
    xyrec& front() noexcept { return data()[0]; }
    const xyrec& front() const noexcept { return data()[0]; }
    xyrec& back() noexcept { return data()[count - 1]; }
    const xyrec& back() const noexcept { return data()[count - 1]; }

    void push_back(const xyrec& point) {
        const xyrec held = point;  // first, as point may be a vertex of this ring
        if (count == room) grow(std::size_t(count) + 1);
        data()[count++] = held;
    }
    template <class... Args>
    xyrec& emplace_back(Args&&... args) {
        push_back(xyrec(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() noexcept { --count; }
    iterator insert(const_iterator at, const xyrec& point) { return insert(at, 1, point); }
    iterator insert(const_iterator at, std::size_t size, const xyrec& point);
    template <std::input_iterator It>
    iterator insert(const_iterator at, It first, It last) {
        if constexpr (kBlockOf<It>) {
            return insertCopy(at, std::to_address(first), static_cast<std::size_t>(last - first));
        } else {
            Txyvalues points;  // first, as the range may run over this ring
            for (; first != last; ++first) points.push_back(*first);
            return insertCopy(at, points.data(), points.size());
        }
    }
    iterator insert(const_iterator at, std::initializer_list<xyrec> points) {
        return insertCopy(at, points.begin(), points.size());
    }
    template <class... Args>
    iterator emplace(const_iterator at, Args&&... args) {
        return insert(at, xyrec(std::forward<Args>(args)...));
    }
    iterator erase(const_iterator at) noexcept { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept;
    void resize(std::size_t size) { resize(size, xyrec()); }
    void resize(std::size_t size, const xyrec& point);
    void reserve(std::size_t size);
    void shrink_to_fit();
    void clear() noexcept { count = 0; }
    void assign(std::size_t size, const xyrec& point);
    template <std::input_iterator It>
    void assign(It first, It last) {
        if constexpr (kBlockOf<It>) {
            assignCopy(std::to_address(first), static_cast<std::size_t>(last - first));
        } else {
            Txyvalues points;  // first, as the range may run over this ring
            for (; first != last; ++first) points.push_back(*first);
            *this = std::move(points);
        }
    }
    void assign(std::initializer_list<xyrec> points) { assignCopy(points.begin(), points.size()); }
    void swap(Txyvalues& other) noexcept { std::swap(*this, other); }

    friend bool operator==(const Txyvalues& a, const Txyvalues& b) noexcept {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class TgobParts;  // lays its own states over a ring's words, marked by a room below kInPlace

    bool onHeap() const noexcept { return room > kInPlace; }
    // Room for at least size vertices: at least double the capacity, as appending asks.
    void grow(std::size_t size);
    // A block of exactly room vertices holding the first kept ones; the old block is freed.
    void moveTo(std::size_t room, std::size_t kept);
    // A gap of size vertices opened at index, the vertices after it moved up.
    xyrec* openGap(std::size_t index, std::size_t size);
    iterator insertCopy(const_iterator at, const xyrec* points, std::size_t size);
    void assignCopy(const xyrec* points, std::size_t size);
    // Takes other's vertices (other left empty, in place); this holds none.
    void adopt(Txyvalues& other) noexcept {
        store = other.store;
        count = other.count;
        room = other.room;
        other.count = 0;
        other.room = kInPlace;
    }
    // Frees the block.
    void release() noexcept;

    union Tstore {
        Tstore() noexcept {}
        xyrec* block;             // while on the heap
        xyrec local[kInPlace];    // while in place
    } store;
    std::uint32_t count = 0;
    std::uint32_t room = kInPlace;  // the capacity, never below kInPlace; more once on the heap
};

inline void swap(Txyvalues& a, Txyvalues& b) noexcept { a.swap(b); }
