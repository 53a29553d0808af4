/*
 * Answers questions about the screen, style and fonts through Qt, and paints cursors and file
 * icons into Bitmaps. Each public function calls Application::ensure before it touches Qt,
 * directly or through primaryScreen. Without a primary screen the DPI functions fall back to 96
 * and the area functions to a default Rect. drawCursor tries a cursor's own pixmap first and then
 * the desktop theme, searched by the names from themeNamesOf.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QCursor>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <cstring>
#include <vector>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/cursor_theme.h"
#include "platform/qt_private.h"

namespace plat {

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
    // Qt's logical DPI leaves out the device pixel ratio, so the two are multiplied: 96 at a ratio
    // of 1.5 gives 144.
    return screen ? qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio()) : 96;
}

Rect screenRect() {
    const QScreen* screen = primaryScreen();
    if (!screen) return {};
    return fromQRect(screen->geometry());
}

Rect workArea() {
    const QScreen* screen = primaryScreen();
    if (!screen) return {};
    return fromQRect(screen->availableGeometry());
}

int captionHeight() {
    Application::ensure();
    // The style's figure, asked without a widget or option; no real window is measured.
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int frameBorderHeight() {
    Application::ensure();
    return QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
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
        case Cursor::Help: return {"help", "question_arrow", "whats_this"};
        case Cursor::Default: break;
    }
    // Default and a value without a case above both end here, so the list is never empty.
    return {"left_ptr", "default", "arrow"};
}

constexpr int kCursorSize = 32;

// The picture of a standard shape, from the desktop's cursor theme; null when it has none.
QImage themePictureOf(Cursor cursor) {
    ThemeCursorPicture picture;
    if (!loadThemeCursor(themeNamesOf(cursor), kCursorSize, picture)) return {};
    // Sized from the loaded picture, not from kCursorSize, which is only the size asked for.
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    // Copied row by row because QImage addresses its rows through scanLine. The source rows follow
    // each other without padding: at a width of 32, row 2 starts at pixel 64 and 128 bytes are
    // copied.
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
    // Nothing has been painted yet, so the bitmap is unchanged on failure.
    if (picture.isNull()) return false;
    QPainter painter(&bitmap.impl().image);
    // Painted over what the bitmap already holds; transparent parts of the cursor let it show
    // through.
    painter.drawImage(0, 0, picture);
    return true;
}

Bitmap* iconForExtension(const std::string& ext, int size) {
    Application::ensure();
    // The file need not exist, since only its name matters here. The extension comes without its
    // dot: "txt" makes "file.txt".
    QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString("file." + ext)));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    if (icon.isNull()) return nullptr;
    // Made only once an icon is certain, so the early return leaks nothing. The caller owns the
    // returned bitmap.
    auto* bitmap = new Bitmap(size, size);
    // Icons may have transparent parts, which show as white.
    bitmap->fill(0xFFFFFF);
    QPainter painter(&bitmap->impl().image);
    icon.paint(&painter, 0, 0, size, size);
    return bitmap;
}

bool addApplicationFont(const std::string& path) {
    Application::ensure();
    // Qt returns the font's id, which may be 0, or -1 on failure. The id is not kept, so the font
    // cannot be removed singly later.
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
    // The font Qt keeps for the QMenu class, which may differ from the application's default font.
    return QApplication::font("QMenu").family().toStdString();
}

}  // namespace plat
