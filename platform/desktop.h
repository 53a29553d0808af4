#pragma once
// Facts and services of the desktop: the screen, the system beep, cursor pictures, file
// icons and fonts.
#include <string>

#include "platform/rect.h"

namespace plat {

class Bitmap;

// Vertical logical pixels per inch of the primary screen.
double screenLogicalDpiY();
// Pixels per inch that the desktop asks text to be drawn at (logical DPI times scaling).
int desktopFontDpi();
// The primary screen's whole area, and the part not taken by panels and docks.
Rect screenRect();
Rect workArea();
// Heights the window frame adds to a form's client area: the caption bar, and the border
// on each side.
int captionHeight();
int frameBorderHeight();
// The system's default beep.
void beep();

// Draws the picture of the cursor stored at the index of the cursor table at the bitmap's top
// left (standard shapes come from the desktop's cursor theme); false when there is none.
bool drawCursor(Bitmap& bitmap, int index);
// The desktop's icon for files with the extension, size × size pixels; nullptr when none.
Bitmap* iconForExtension(const std::string& ext, int size);

// Makes a font file available to this process only; false when it is not a font.
bool addApplicationFont(const std::string& path);
bool hasFontFamily(const std::string& family);
std::string defaultFontFamily();
std::string menuFontFamily();

}  // namespace plat
