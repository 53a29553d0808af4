#pragma once
// The parts of a vector object (TgobParts): its rings or chains, each a Txyvalues, kept and
// read as a TpolyXyValues is. A single part lies in place, so that an object of one part
// (every point, most lines and polygons) holds no block for its list of parts; a second part
// moves them all into one block, one after another, as a std::vector holds them.
//
// - The parts are contiguous (iterators are pointers), so that they pass as a TpolyXyView to
//   whatever reads rings without a copy. Iterators and references to parts are invalidated as
//   a std::vector's would be, the room in place counting as a capacity of 1: a second part
//   moves the first into the block. The vertices of a part move with it only while the ring
//   holds them in place (a ring of at most Txyvalues::kInPlace vertices).
// - clear, and an assignment of at most one part, free the block; erase and resize keep it.
// - A TpolyXyValues converts in either way: assigning one (or making a TgobParts of it)
//   moves or copies its rings in; take moves the rings out into one, leaving none.
// - The list is the size of one ring: the word where a part in place keeps its room (never
//   below Txyvalues::kInPlace) says, by a smaller value, that the list holds no part or a
//   block, whose pointer, room and count then lie in the ring's other words.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/i_base_records.h"

class TgobParts {
public:
    using value_type = Txyvalues;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Txyvalues&;
    using const_reference = const Txyvalues&;
    using pointer = Txyvalues*;
    using const_pointer = const Txyvalues*;
    using iterator = Txyvalues*;
    using const_iterator = const Txyvalues*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TgobParts() noexcept {}
    TgobParts(std::initializer_list<Txyvalues> rings) : TgobParts() { assign(rings.begin(), rings.end()); }
    TgobParts(const TpolyXyValues& rings) : TgobParts() { assign(rings.begin(), rings.end()); }
    TgobParts(TpolyXyValues&& rings) : TgobParts() { *this = std::move(rings); }
    TgobParts(const TgobParts& other) : TgobParts() { assign(other.begin(), other.end()); }
    TgobParts(TgobParts&& other) noexcept : TgobParts() { adopt(other); }
    ~TgobParts() { release(); }

    TgobParts& operator=(const TgobParts& other);
    TgobParts& operator=(TgobParts&& other) noexcept;
    TgobParts& operator=(const TpolyXyValues& rings);
    TgobParts& operator=(TpolyXyValues&& rings);
    TgobParts& operator=(std::initializer_list<Txyvalues> rings);

    std::size_t size() const { return mark() >= Txyvalues::kInPlace ? 1 : store.list.count; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return mark() == kBlock ? store.list.room : 1; }
    Txyvalues* data() { return mark() == kBlock ? store.list.many : &store.one; }
    const Txyvalues* data() const { return mark() == kBlock ? store.list.many : &store.one; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    Txyvalues& operator[](std::size_t index) { return data()[index]; }
    const Txyvalues& operator[](std::size_t index) const { return data()[index]; }
    // Throws std::out_of_range past the last part.
    Txyvalues& at(std::size_t index);
    const Txyvalues& at(std::size_t index) const;
    Txyvalues& front() { return data()[0]; }
    const Txyvalues& front() const { return data()[0]; }
    Txyvalues& back() { return data()[size() - 1]; }
    const Txyvalues& back() const { return data()[size() - 1]; }

    void push_back(const Txyvalues& ring) { emplace_back(ring); }
    void push_back(Txyvalues&& ring) { emplace_back(std::move(ring)); }
    template <class... Args>
    Txyvalues& emplace_back(Args&&... args) {
        Txyvalues ring(std::forward<Args>(args)...);  // first, as args may name a part of this list
        return place(std::move(ring));
    }
    void pop_back() { shrinkTo(size() - 1); }
    iterator insert(const_iterator at, const Txyvalues& ring) { return insert(at, Txyvalues(ring)); }
    iterator insert(const_iterator at, Txyvalues&& ring);
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last);
    void resize(std::size_t size);
    void reserve(std::size_t size);
    void clear() noexcept { release(); }
    template <class It>
    void assign(It first, It last) {
        clear();
        reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first) place(Txyvalues(*first));
    }
    void swap(TgobParts& other) noexcept;

    // Lends the parts to change, a routine that changes a TpolyXyValues, and takes them back
    // (also when it throws); the rings are moved, not copied. The result is change's. The
    // block waits for them, so that taking back no more parts than were lent allocates nothing.
    template <class Change>
    decltype(auto) lend(Change&& change) {
        TpolyXyValues rings = moveOut();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Change, TpolyXyValues&>>) {
                change(rings);
                *this = std::move(rings);
            } else {
                auto result = change(rings);
                *this = std::move(rings);
                return result;
            }
        } catch (...) {
            *this = std::move(rings);
            throw;
        }
    }
    // A copy of the parts.
    explicit operator TpolyXyValues() const { return TpolyXyValues(begin(), end()); }
    // The parts moved out; the list is left empty.
    TpolyXyValues take();

    friend bool operator==(const TgobParts& a, const TgobParts& b) { return a.equals(b.begin(), b.size()); }
    friend bool operator==(const TgobParts& a, const TpolyXyValues& b) { return a.equals(b.data(), b.size()); }

private:
    // The marks of a list that holds no part in place, in the word where a ring keeps its room.
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kBlock = 1;
    static_assert(kBlock < Txyvalues::kInPlace);

    // A list of no part in place, laid over a ring: count and mark where it keeps size and room.
    struct Tlist {
        Txyvalues* many;      // while kBlock: the block of room parts
        std::uint32_t room;
        std::byte unused[offsetof(Txyvalues, count) - sizeof(Txyvalues*) - sizeof(std::uint32_t)];
        std::uint32_t count;  // the parts
        std::uint32_t mark;   // kNone or kBlock
    };
    static_assert(offsetof(Tlist, count) == offsetof(Txyvalues, count));
    static_assert(offsetof(Tlist, mark) == offsetof(Txyvalues, room) && sizeof(Tlist) == sizeof(Txyvalues));

    // The room of the part in place, or the mark of the list.
    std::uint32_t mark() const noexcept {
        std::uint32_t word;
        std::memcpy(&word, reinterpret_cast<const std::byte*>(&store) + offsetof(Tlist, mark), sizeof word);
        return word;
    }
    void holdNone() noexcept { std::construct_at(&store.list, Tlist{nullptr, 0, {}, 0, kNone}); }
    void holdBlock(Txyvalues* many, std::size_t room, std::size_t count) noexcept {
        std::construct_at(&store.list,
                          Tlist{many, static_cast<std::uint32_t>(room), {}, static_cast<std::uint32_t>(count), kBlock});
    }
    // The parts moved out, the block kept.
    TpolyXyValues moveOut();
    // The part moved in at the end, with room made for it.
    Txyvalues& place(Txyvalues&& ring);
    // Room for at least size parts: a block once more than one, growing by doubling.
    void makeRoom(std::size_t size);
    void shrinkTo(std::size_t size) noexcept;
    // Takes other's parts (other left empty); this holds none.
    void adopt(TgobParts& other) noexcept;
    // Ends every part and frees the block.
    void release() noexcept;
    bool equals(const Txyvalues* rings, std::size_t size) const;

    union Tstore {
        Tstore() noexcept : list{nullptr, 0, {}, 0, kNone} {}
        ~Tstore() {}
        Txyvalues one;  // while mark() is neither kNone nor kBlock: the one part
        Tlist list;     // otherwise
    } store;
};
static_assert(sizeof(TgobParts) == sizeof(Txyvalues), "an object's parts take the room of one ring");

inline void swap(TgobParts& a, TgobParts& b) noexcept { a.swap(b); }
