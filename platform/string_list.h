#pragma once
// A list of text lines, each with an integer slot for an identifier.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"

namespace plat {

class StringList : public Object {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::string& operator[](int index) const { return items_.at(index).text; }
    void set(int index, const std::string& text);
    void set(int index, std::string&& text);
    std::intptr_t object(int index) const { return items_.at(index).object; }
    void setObject(int index, std::intptr_t value) { items_.at(index).object = value; }
    // Moves the text of a line out, leaving the line empty.
    std::string take(int index);

    int add(const std::string& text, std::intptr_t object = 0);
    int add(std::string&& text, std::intptr_t object = 0);
    // Room for count lines, so that adding up to them allocates nothing.
    void reserve(int count) { items_.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
    void insert(int index, const std::string& text, std::intptr_t object = 0);
    void remove(int index);
    void clear();
    // Index of the first line equal to text without regard to case; -1 when none.
    int indexOf(const std::string& text) const;
    // Sorts without regard to case, keeping the order of equal lines.
    void sort();

    // Lines joined, each followed by CR LF.
    std::string text() const;
    // Replaces the lines by those of text, cut at CR LF, LF or CR.
    void setText(const std::string& text);
    // The lines as one comma text: a line holding a blank, a control character, a comma or a
    // double quote is put in double quotes with its inner quotes doubled.
    std::string commaText() const;
    // Replaces the lines by the items of a comma text; outside double quotes, blanks and
    // control characters separate items too.
    void setCommaText(const std::string& text);

    // Reads UTF-8 (or Windows-1252 when the bytes are not UTF-8); writes UTF-8.
    bool loadFromFile(const std::string& path);
    bool saveToFile(const std::string& path) const;

    // Brackets a bulk change: onChange fires once, when the outermost bracket closes.
    void beginUpdate() { ++updating_; }
    void endUpdate();
    bool updating() const { return updating_ > 0; }
    NotifyEvent onChange;

private:
    struct Item {
        std::string text;
        std::intptr_t object = 0;
    };
    void changed();
    std::vector<Item> items_;
    int updating_ = 0;
    bool pendingChange_ = false;
};

}  // namespace plat
