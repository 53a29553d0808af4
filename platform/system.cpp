#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/qt_private.h"

namespace plat {

std::string userName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string dataHomeDir() {
    std::string dir;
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
    Application::ensure();
    std::string dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string specialFolder(int code) {
    Application::ensure();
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
    if (dir.empty()) return {};
    if (dir.back() != '/') dir += '/';
    return dir;
}

unsigned registerWindowMessage(const std::string& name) {
    // FNV-1a folded into the range that registered messages use.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return 0xC000u + hash % 0x4000u;
}

bool is64bitProcessor() {
#if defined(__x86_64__) || defined(__aarch64__)
    return true;
#else
    return false;
#endif
}

static QScreen* primaryScreen() {
    Application::ensure();
    return QGuiApplication::primaryScreen();
}

double screenLogicalDpiY() {
    const QScreen* screen = primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int desktopFontDpi() {
    const QScreen* screen = primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio()) : 96;
}

Rect workArea() {
    const QScreen* screen = primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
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

void beep() {
    Application::ensure();
    QApplication::beep();
}

void drawCursor(Bitmap& bitmap, int index) {
    Application::ensure();
    const QPixmap picture = QCursor(cursorShapeOf(cursorTableEntry(index))).pixmap();
    if (picture.isNull()) return;  // the desktop draws its standard cursors itself
    QPainter painter(&bitmap.impl().image);
    painter.drawPixmap(0, 0, picture);
}

Bitmap* iconForExtension(const std::string& ext, int size) {
    Application::ensure();
    QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString("file." + ext)));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    if (icon.isNull()) return nullptr;
    auto* bitmap = new Bitmap(size, size);
    bitmap->fill(0xFFFFFF);
    QPainter painter(&bitmap->impl().image);
    icon.paint(&painter, 0, 0, size, size);
    return bitmap;
}

bool addApplicationFont(const std::string& path) {
    Application::ensure();
    return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
}

bool hasFontFamily(const std::string& family) {
    Application::ensure();
    const QString wanted = QString::fromStdString(family);
    for (const QString& name : QFontDatabase::families())
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::string defaultFontFamily() {
    Application::ensure();
    return QGuiApplication::font().family().toStdString();
}

std::string menuFontFamily() {
    Application::ensure();
    return QApplication::font("QMenu").family().toStdString();
}

}  // namespace plat
