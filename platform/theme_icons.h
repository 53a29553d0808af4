#pragma once
// Pictures from the desktop's icon theme; included by platform sources only.
#include <QIcon>

namespace plat {

// The icon of that name, from the desktop's theme or, where it names none, the installed
// Adwaita theme.
QIcon themeIcon(const char* name);

}  // namespace plat
