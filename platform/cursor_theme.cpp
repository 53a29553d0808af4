// Kept apart: the X headers define macros that clash with Qt's and our own names.
#include "platform/cursor_theme.h"

#include <X11/Xcursor/Xcursor.h>

#include <cstdlib>

namespace plat {

namespace {

// The theme the desktop names, then the system's default and the common fallback.
std::vector<const char*> themes() {
    std::vector<const char*> names;
    if (const char* chosen = std::getenv("XCURSOR_THEME"); chosen && *chosen) names.push_back(chosen);
    names.push_back("default");
    names.push_back("Adwaita");
    return names;
}

}  // namespace

bool loadThemeCursor(const std::vector<const char*>& names, int size, ThemeCursorPicture& picture) {
    for (const char* theme : themes()) {
        for (const char* name : names) {
            XcursorImage* image = XcursorLibraryLoadImage(name, theme, size);
            if (!image) continue;
            picture.width = static_cast<int>(image->width);
            picture.height = static_cast<int>(image->height);
            picture.pixels.assign(image->pixels, image->pixels + image->width * image->height);
            XcursorImageDestroy(image);
            return true;
        }
    }
    return false;
}

}  // namespace plat
