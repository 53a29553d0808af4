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
#include <cstring>
#include <vector>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/cursor_theme.h"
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

namespace {

// The names the cursor themes give the shape, the usual one first.
std::vector<const char*> themeNamesOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::HandPoint: return {"hand2", "pointer", "hand1"};
        case Cursor::Cross: return {"crosshair", "cross"};
        case Cursor::Wait: return {"watch", "wait"};
        case Cursor::SizeAll: return {"fleur", "size_all", "move"};
        case Cursor::IBeam: return {"xterm", "text"};
        case Cursor::OpenHand: return {"openhand", "grab"};
        case Cursor::ClosedHand: return {"grabbing", "closedhand"};
        case Cursor::Forbidden: return {"crossed_circle", "not-allowed", "forbidden"};
        case Cursor::DragLink: return {"dnd-link", "link"};
        case Cursor::SplitH: return {"col-resize", "split_h", "sb_h_double_arrow"};
        case Cursor::SplitV: return {"row-resize", "split_v", "sb_v_double_arrow"};
        case Cursor::SizeVer: return {"size_ver", "sb_v_double_arrow", "ns-resize"};
        case Cursor::SizeHor: return {"size_hor", "sb_h_double_arrow", "ew-resize"};
        case Cursor::SizeFDiag: return {"size_fdiag", "nwse-resize", "bottom_right_corner"};
        case Cursor::SizeBDiag: return {"size_bdiag", "nesw-resize", "bottom_left_corner"};
        case Cursor::Default: break;
    }
    return {"left_ptr", "default", "arrow"};
}

constexpr int kCursorSize = 32;

// The picture of a standard shape, from the desktop's cursor theme; null when it has none.
QImage themePictureOf(Cursor cursor) {
    ThemeCursorPicture picture;
    if (!loadThemeCursor(themeNamesOf(cursor), kCursorSize, picture)) return {};
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                    static_cast<std::size_t>(picture.width) * 4);
    return image;
}

}  // namespace

bool drawCursor(Bitmap& bitmap, int index) {
    Application::ensure();
    const Cursor cursor = cursorTableEntry(index);
    const QPixmap own = QCursor(cursorShapeOf(cursor)).pixmap();  // set for cursors made from pictures
    const QImage picture = own.isNull() ? themePictureOf(cursor) : own.toImage();
    if (picture.isNull()) return false;
    QPainter painter(&bitmap.impl().image);
    painter.drawImage(0, 0, picture);
    return true;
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
