/*
 * Decides the editor's control states, corner index, command text and page size from plain values,
 * holding no state, so that TbuttonEdit only has to apply the results.
 */
#include "manager/p_buttonEditRules.h"

#include <charconv>

#include "foundation/i_base_os.h"

TbuttonEditEnabled TbuttonEditRules::enabling(bool buttonsMode, int current, int count, bool hasAddress) {
    TbuttonEditEnabled e;
    const bool isCurrent = current >= 0 && current < count;
    e.list = e.title = e.location = e.add = e.colour = buttonsMode;
    e.remove = e.file = e.caption = buttonsMode && isCurrent;
    // The arrows ignore the mode. With three buttons, current 0 gives only down, 1 gives both and
    // 2 only up.
    e.up = isCurrent && current > 0;
    e.down = isCurrent && current < count - 1;
    e.choosePage = !buttonsMode;
    e.size = e.choosePage && hasAddress;
    return e;
}

int TbuttonEditRules::cornerIndex(const std::string& align) {
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (align == corners[i]) return static_cast<int>(i);
    return -1;
}

std::string TbuttonEditRules::commandText(const std::string& command) { return Tos::ExtractFileName(command); }

namespace {

// A whole number, spaces around it allowed.
bool wholeNumber(const std::string& typed, int& value) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string text = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    const char* end = text.data() + text.size();
    // The whole text must be used up: "12.5" stops at the point and fails, as do "+120" and a
    // number too large for int.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool TbuttonEditRules::pageSize(const std::string& width, const std::string& height, int& w, int& h) {
    // Works on locals, so w and h stay untouched on failure.
    int x = 0, y = 0;
    if (!wholeNumber(width, x) || !wholeNumber(height, y) || x < 100 || y < 100) return false;
    w = x;
    h = y;
    return true;
}
