#include "platform/string_list.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/text_encoding.h"

namespace plat {

namespace {

bool lessNoCase(const std::string& a, const std::string& b) { return compareTextNoCase(a, b) < 0; }

}  // namespace

void StringList::set(int index, const std::string& text) {
    items_.at(index).text = text;
    changed();
}

int StringList::add(const std::string& text, std::intptr_t object) {
    items_.push_back({text, object});
    changed();
    return count() - 1;
}

void StringList::insert(int index, const std::string& text, std::intptr_t object) {
    items_.insert(items_.begin() + std::clamp(index, 0, count()), {text, object});
    changed();
}

void StringList::remove(int index) {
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
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return lessNoCase(a.text, b.text); });
    changed();
}

std::string StringList::text() const {
    std::string result;
    for (const auto& item : items_) result += item.text + "\r\n";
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
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    changed();
    endUpdate();
}

bool StringList::loadFromFile(const std::string& path) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return false;
    setText(decodeText(bytes));
    return true;
}

bool StringList::saveToFile(const std::string& path) const { return writeFileBytes(path, text()); }

void StringList::endUpdate() {
    if (updating_ > 0 && --updating_ == 0 && pendingChange_) {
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
