#include "platform/theme_icons.h"

#include <QStringList>

namespace plat {

namespace {

// The icon themes of the data folders, and the installed Adwaita theme where the desktop
// names none (as without a desktop).
void findInstalledThemes() {
    static const bool found = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts))
            if (!paths.contains(dir + "/icons")) paths << dir + "/icons";
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
        return true;
    }();
    (void)found;
}

}  // namespace

QIcon themeIcon(const char* name) {
    findInstalledThemes();
    return QIcon::fromTheme(name);
}

}  // namespace plat
