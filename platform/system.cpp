/*
 * Answers each question about the user, the folders and the locale afresh from the user database,
 * the environment or Qt, keeping nothing between calls. Folders come back ending in "/", so that a
 * file name can be appended directly; specialFolder alone may give an empty text instead.
 */
#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <QLocale>
#include <QStandardPaths>

#include <cstdint>
#include <cstdlib>

namespace plat {

std::string userName() {
    // A user id may have no entry, as in some containers; USER is then asked, and the name is
    // empty without it. The entry lies in storage that later calls reuse, so the name is copied
    // out at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string dataHomeDir() {
    std::string dir;
    // The XDG rules have a relative path ignored, so anything not starting with "/" falls back to
    // the folder under HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = xdg;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home ? home : "") + "/.local/share";
    }
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string documentsDir() {
    std::string dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string specialFolder(int code) {
    const auto location = [](QStandardPaths::StandardLocation kind) {
        return QStandardPaths::writableLocation(kind).toStdString();
    };
    std::string dir;
    switch (code) {
        case 0: case 16: dir = location(QStandardPaths::DesktopLocation); break;
        case 5: return documentsDir();
        case 13: dir = location(QStandardPaths::MusicLocation); break;
        case 14: dir = location(QStandardPaths::MoviesLocation); break;
        case 20: dir = location(QStandardPaths::FontsLocation); break;
        case 26: dir = location(QStandardPaths::GenericConfigLocation); break;
        case 28: return dataHomeDir();
        case 32: dir = location(QStandardPaths::GenericCacheLocation); break;
        case 35: dir = "/usr/share"; break;
        case 37: dir = "/usr/bin"; break;
        case 38: dir = "/usr"; break;
        case 39: dir = location(QStandardPaths::PicturesLocation); break;
        case 40: dir = location(QStandardPaths::HomeLocation); break;
        default: return {};
    }
    // Tested before the slash is added, or a folder Qt cannot name would turn into "/", the root.
    if (dir.empty()) return {};
    if (dir.back() != '/') dir += '/';
    return dir;
}

unsigned registerWindowMessage(const std::string& name) {
    // FNV-1a folded into the range that registered messages use.
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned, so names beyond ASCII hash alike whether char is signed or not;
    // the multiplication wraps at 32 bits by design of the hash.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // The remainder is at most 0x3FFF, which keeps the number within 0xC000 to 0xFFFF. Two
    // different names can still share one.
    return 0xC000u + hash % 0x4000u;
}

bool is64bitProcessor() {
#if defined(__x86_64__) || defined(__aarch64__)
    return true;
#else
    return false;
#endif
}

std::string localeValue(LocaleItem item) {
    const QLocale locale = QLocale::system();
    switch (item) {
        case LocaleItem::DecimalSeparator:
            return locale.decimalPoint().toStdString();
        case LocaleItem::ThousandSeparator:
            return locale.groupSeparator().toStdString();
        case LocaleItem::ListSeparator:
            // Desktops keep no list separator: the comma unless it is the decimal separator.
            return locale.decimalPoint() == QStringLiteral(",") ? ";" : ",";
    }
    return {};
}

std::string localeCountryName() {
    return QLocale::territoryToString(QLocale::system().territory()).toStdString();
}

}  // namespace plat
