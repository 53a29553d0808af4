#pragma once
// Pictures of the desktop's cursor theme; included by platform sources only.
#include <cstdint>
#include <vector>

namespace plat {

// One picture of a theme cursor: premultiplied ARGB pixels, row by row.
struct ThemeCursorPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture of the first of the names that the user's cursor theme holds, at the size
// nearest to `size`; false when the theme holds none of them.
bool loadThemeCursor(const std::vector<const char*>& names, int size, ThemeCursorPicture& picture);

}  // namespace plat
