/*
 * Holds lines of text with an integer beside each, and turns the whole list into CR LF text or
 * comma text and back. The methods here that alter lines end in changed(), which calls onChange at
 * once or, between beginUpdate and endUpdate, only notes that a call is due. The two parsers fill
 * items_ directly inside such a bracket, so a listener hears of one change and does not see a
 * half-filled list.
 */
#include "platform/string_list.h"

#include <algorithm>
#include <numeric>

#include "platform/text.h"
#include "platform/text_encoding.h"

namespace plat {

namespace {

// The cast matters where char is signed: the bytes of a UTF-8 letter beyond ASCII would be
// negative there and count as blanks. A NUL is no blank, so it stays part of an item.
bool isBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

std::string quotedItem(const std::string& item) {
    std::string quoted = "\"";
    for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The quoted item that starts at text[at], its doubled quotes made single; at moves past
// the closing quote (to the end when there is none).
std::string unquotedItem(const std::string& text, std::size_t& at) {
    std::string item;
    // The first step passes the opening quote. For "a""b",c the item is a"b and at ends on the
    // comma, index 6.
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
            item += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
            item += '"';
            ++at;
        } else {
            ++at;
            break;
        }
    }
    return item;
}

}  // namespace

void StringList::set(int index, const std::string& text) {
    // at() throws for an index outside the list, negative ones included, before anything has
    // changed, so onChange is not called then.
    items_.at(index).text = text;
    changed();
}

void StringList::set(int index, std::string&& text) {
    items_.at(index).text = std::move(text);
    changed();
}

int StringList::add(const std::string& text, std::intptr_t object) {
    items_.push_back({text, object});
    changed();
    return count() - 1;
}

std::string StringList::take(int index) {
    std::string text = std::move(items_.at(index).text);
    // A moved-from string has no specified content, so it is emptied explicitly; the line and its
    // integer stay.
    items_.at(index).text.clear();
    changed();
    return text;
}

int StringList::add(std::string&& text, std::intptr_t object) {
    items_.push_back({std::move(text), object});
    changed();
    return count() - 1;
}

void StringList::insert(int index, const std::string& text, std::intptr_t object) {
    // Out of range indexes go to the nearest end: in a list of four lines, -3 inserts at the front
    // and 99 appends.
    items_.insert(items_.begin() + std::clamp(index, 0, count()), {text, object});
    changed();
}

void StringList::remove(int index) {
    // The index must be that of an existing line; it is neither clamped as in insert nor checked
    // as in set.
    items_.erase(items_.begin() + index);
    changed();
}

void StringList::clear() {
    if (items_.empty()) return;
    items_.clear();
    changed();
}

int StringList::indexOf(const std::string& text) const {
    for (int i = 0; i < count(); ++i)
        if (sameTextNoCase(items_[i].text, text)) return i;
    return -1;
}

void StringList::sort() {
    // Each line's case folded once, then the lines put in the order of their folded texts.
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (const Item& item : items_) keys.push_back(foldCase(item.text));
    std::vector<std::size_t> order(items_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indexes are sorted rather than lines, so that each key stays with its line. Lines b, A, a
    // have keys b, a, a and give the order 1, 2, 0, that is A, a, b. Keys compare byte by byte,
    // not by the rules of a language.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    // Each index occurs once in order, so no line is moved from twice.
    for (const std::size_t i : order) sorted.push_back(std::move(items_[i]));
    items_ = std::move(sorted);
    changed();
}

std::string StringList::text() const {
    std::size_t size = 0;
    for (const auto& item : items_) size += item.text.size() + 2;
    std::string result;
    result.reserve(size);
    for (const auto& item : items_) result.append(item.text).append("\r\n");
    return result;
}

void StringList::setText(const std::string& text) {
    beginUpdate();
    items_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            items_.push_back({text.substr(start)});
            break;
        }
        items_.push_back({text.substr(start, end - start)});
        // CR LF counts as one line end, so "a\r\n\r\nb" gives a, an empty line and b. A line end
        // that closes the text adds no further line, which lets the result of text() read back
        // with the same number of lines.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    changed();
    endUpdate();
}

std::string StringList::commaText() const {
    // A single empty line would otherwise come out as nothing, the same as an empty list.
    if (count() == 1 && items_[0].text.empty()) return "\"\"";
    std::string result;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& item = items_[i].text;
        if (i > 0) result += ',';
        const bool plain = std::none_of(item.begin(), item.end(),
                                        [](char c) { return c == ',' || c == '"' || static_cast<unsigned char>(c) <= ' '; });
        result += plain ? item : quotedItem(item);
    }
    return result;
}

void StringList::setCommaText(const std::string& text) {
    beginUpdate();
    items_.clear();
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at])) ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == '"') {
            items_.push_back({unquotedItem(text, at)});
        } else {
            const std::size_t start = at;
            while (at < text.size() && !isBlank(text[at]) && text[at] != ',') ++at;
            // Between two commas this takes an empty item without moving at, and the comma step
            // below moves on: a,,b gives a, an empty item and b.
            items_.push_back({text.substr(start, at - start)});
        }
        skipBlanks();
        if (at < text.size() && text[at] == ',') {
            if (at + 1 == text.size()) items_.push_back({});  // a closing comma ends with an empty item
            ++at;
            skipBlanks();
        }
    }
    changed();
    endUpdate();
}

bool StringList::loadFromFile(const std::string& path) {
    std::string bytes;
    // A failed read leaves the lines as they were and calls no onChange.
    if (!readFileBytes(path, bytes)) return false;
    setText(decodeText(bytes));
    return true;
}

bool StringList::saveToFile(const std::string& path) const { return writeFileBytes(path, text()); }

void StringList::endUpdate() {
    if (updating_ > 0 && --updating_ == 0 && pendingChange_) {
        // Cleared before the handler runs, so that a bracket opened inside the handler starts with
        // no change pending.
        pendingChange_ = false;
        if (onChange) onChange(this);
    }
}

void StringList::changed() {
    if (updating_ > 0) {
        pendingChange_ = true;
        return;
    }
    if (onChange) onChange(this);
}

}  // namespace plat
