#pragma once
// The attribute values of one object (TgobValues): a list of texts, one a column, packed in a
// single block of its own that holds the count, the end of each text and the texts' bytes.
// An object's values take one allocation and four bytes a value beyond their texts; an empty
// list holds no block.
//
// - Values are read as copies (operator[]) or as views (view), which stay valid until the
//   list next changes; a text given to set, add or insert may be a view of the list itself.
// - An index out of range throws std::out_of_range in view, operator[] and set; insert clamps
//   it and remove ignores it.
// - text gives every value followed by CR LF; setText cuts a text at CR LF, LF or CR, as the
//   platform's text list does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TgobValues {
public:
    TgobValues() = default;
    TgobValues(const TgobValues& other);
    TgobValues(TgobValues&& other) noexcept : block(other.block) { other.block = nullptr; }
    TgobValues& operator=(const TgobValues& other);
    TgobValues& operator=(TgobValues&& other) noexcept;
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

private:
    struct Theader {
        std::uint32_t count;
        std::uint32_t capacity;  // bytes for ends and texts after the header
    };
    Theader& header() const { return *reinterpret_cast<Theader*>(block); }
    std::uint32_t* ends() const { return reinterpret_cast<std::uint32_t*>(block + sizeof(Theader)); }
    char* texts() const { return reinterpret_cast<char*>(ends() + header().count); }
    std::size_t textBytes() const { return block && header().count ? ends()[header().count - 1] : 0; }
    std::size_t usedBytes() const { return block ? header().count * sizeof(std::uint32_t) + textBytes() : 0; }
    std::size_t startOf(int index) const { return index > 0 ? ends()[index - 1] : 0; }
    bool holds(std::string_view text) const;
    // At least bytes for ends and texts; the block keeps what it holds.
    void ensure(std::size_t bytes);
    void insertOwned(int index, std::string_view text);

    std::byte* block = nullptr;
};
