#pragma once
// The attribute values of one object (TgobValues): a list of texts, one a column, packed in a
// single block of its own that holds the count, the end of each text and the texts' bytes; its
// room is what the allocator gives the block. An object's values take one allocation and
// one byte a value beyond their texts while these total at most 255 bytes, two up to 65,535
// and four beyond (the ends widen as the texts grow and narrow only when the block is made
// anew); an empty list holds no block.
//
// - Values are read as copies (operator[]) or as views (view), which stay valid until the
//   list next changes; a text given to set, add or insert may be a view of the list itself.
// - An index out of range throws std::out_of_range in view, operator[] and set; insert clamps
//   it and remove ignores it.
// - text gives every value followed by CR LF; setText cuts a text at CR LF, LF or CR, as the
//   platform's text list does.
// - Beside the values the block may hold a few extra texts of its owner (kExtras, read by
//   extra and set by setExtra; bytes as they are), which lie after the values but are not
//   among them: count, the values' views, text, clear and the other changes leave them alone,
//   and copies and moves carry the values alone, each list keeping its own extras. The extras
//   take their room (an end each) only while one of them is not empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TgobValues {
public:
    TgobValues() = default;
    TgobValues(const TgobValues& other);
    // A move takes the block unless either list holds extras; then it copies the values (which
    // may throw std::bad_alloc) and leaves the source's empty.
    TgobValues(TgobValues&& other);
    TgobValues& operator=(const TgobValues& other);
    TgobValues& operator=(TgobValues&& other);
    ~TgobValues();

    int count() const { return block ? static_cast<int>(header().count) : 0; }
    bool empty() const { return count() == 0; }
    std::string operator[](int index) const { return std::string(view(index)); }
    std::string_view view(int index) const;
    void set(int index, std::string_view text);
    int add(std::string_view text);
    void insert(int index, std::string_view text);
    void remove(int index);
    void clear();
    // Room for count values of about bytes bytes in all, so that adding them allocates once.
    void reserve(int count, std::size_t bytes = 0);

    std::string text() const;
    void setText(std::string_view text);

    // The bytes the block may use (0 without one): header, ends, texts and room.
    std::size_t blockBytes() const;

    static constexpr int kExtras = 3;
    // Extra text slot (0..kExtras-1); empty while it is not set.
    std::string_view extra(int slot) const;
    void setExtra(int slot, std::string_view text);

private:
    struct Theader {
        std::uint32_t count : 29;  // values
        std::uint32_t extras : 1;  // whether the kExtras extra texts follow them
        std::uint32_t width : 2;   // an end takes 1 << width bytes
    };
    // Bytes for ends and texts after the header.
    std::size_t capacity() const { return blockBytes() - sizeof(Theader); }
    bool hasExtras() const { return block && header().extras; }
    // Values and extras.
    std::uint32_t entries() const { return block ? header().count + (header().extras ? kExtras : 0) : 0; }
    Theader& header() const { return *reinterpret_cast<Theader*>(block); }
    std::byte* ends() const { return block + sizeof(Theader); }
    std::size_t endBytes() const { return std::size_t{1} << header().width; }
    std::size_t endAt(std::uint32_t entry) const;
    void setEnd(std::uint32_t entry, std::size_t end);
    // Adds delta (modulo the size) to the ends of entries from..to-1.
    void shiftEnds(std::uint32_t from, std::uint32_t to, std::size_t delta);
    char* texts() const { return reinterpret_cast<char*>(ends() + (std::size_t{entries()} << header().width)); }
    std::size_t textBytes() const { return entries() ? endAt(entries() - 1) : 0; }
    std::size_t startOf(std::uint32_t entry) const { return entry > 0 ? endAt(entry - 1) : 0; }
    std::string_view entryView(std::uint32_t entry) const;
    bool holds(std::string_view text) const;
    // edit(text), text first copied out when it lies in this block, which the edit may move.
    template <class Edit>
    void withText(std::string_view text, Edit&& edit);
    // At least bytes for ends and texts; the block keeps what it holds. A large block grows by
    // half at least unless exactly.
    void ensure(std::size_t bytes, bool exactly = false);
    // Room for count ends and bytes of texts, the ends widened first if they are too narrow
    // for bytes.
    void fit(std::uint32_t count, std::size_t bytes, bool exactly = false);
    void setEntry(std::uint32_t entry, std::string_view text);
    void insertEntry(std::uint32_t entry, std::string_view text, bool exactly = false);
    void removeEntry(std::uint32_t entry);
    // setText and setExtra for a text lying outside this block.
    void setOwnedText(std::string_view text);
    void setOwnedExtra(int slot, std::string_view text);
    // Empty extras after the values, with room for bytes more; dropped when all are empty again.
    void addExtras(std::size_t bytes);
    void dropExtras();
    // The values of other in place of this list's, the extras kept.
    void copyValues(const TgobValues& other);

    std::byte* block = nullptr;
};
