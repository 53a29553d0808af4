#pragma once
// Facts of the machine and the desktop: user, folders, screen, locale, fonts.
#include <string>
#include <vector>

#include "platform/rect.h"

namespace plat {

// Login name of the user running the program.
std::string userName();
// Per-user data folder (XDG data home), with a trailing "/".
std::string dataHomeDir();
// The user's documents folder, with a trailing "/".
std::string documentsDir();
// The folder standing for a special-folder code (0 desktop, 5 documents, 20 fonts, 26 and 28
// per-user settings and data, 37 system programs, 38 installed programs, 40 home…), with a
// trailing "/"; empty for a code without one.
std::string specialFolder(int code);
// A message number shared by every program asking for the same name.
unsigned registerWindowMessage(const std::string& name);
bool is64bitProcessor();

// Vertical logical pixels per inch of the primary screen.
double screenLogicalDpiY();
// Pixels per inch that the desktop asks text to be drawn at (logical DPI times scaling).
int desktopFontDpi();
// The screen area not taken by panels and docks.
Rect workArea();

enum class LocaleItem { DecimalSeparator, ThousandSeparator, ListSeparator };
// The locale's text for the item, UTF-8; empty when it gives none.
std::string localeValue(LocaleItem item);
// English name of the locale's country, such as "United Kingdom".
std::string localeCountryName();
// The system's default beep.
void beep();

class Bitmap;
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
