#pragma once
// Qt forms behind the platform's own types; included by platform sources only.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRawFont>
#include <QRegion>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

#include "platform/aliased_raster.h"
#include "platform/ascii_glyphs.h"
#include "platform/glyph_blit.h"
#include "platform/scratch_stroke.h"
#include "platform/wide_stroke.h"

#include "platform/bitmap.h"
#include "platform/input.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/qt_strings.h"
#include "platform/region.h"

class QEvent;
class QImageReader;
class QKeyEvent;
class QObject;
class QWidget;

namespace plat {

class Control;

// The Windows virtual-key code of a Qt key event; 0 for keys without one.
int virtualKeyOf(const QKeyEvent& event);
ShiftState shiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The Qt shape of one of our cursors.
Qt::CursorShape cursorShapeOf(Cursor cursor);
// The control behind a widget; nullptr for other objects.
Object* controlOfWidget(QObject* object);
// The widget behind a control.
QWidget* widgetOf(const Control& control);
// Makes the native widget fill the control's widget at every size, drawing the control's font and showing
// its colour in the given palette roles; the control's widget owns it.
void hostNativeWidget(Control& control, QWidget* native, std::vector<QPalette::ColorRole> backgroundRoles);
// The native widget hosted by a standard control; nullptr for other controls.
QWidget* nativeWidgetOf(const Control& control);
// Hands an exception that reached the event loop to the exception hook.
void reportException(QObject* receiver, const std::string& exceptionClass);
// Runs an event handler of the receiver; an exception that leaves it goes to the exception hook.
template <class F>
void guardedHandler(QObject* receiver, F handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportException(receiver, Object::classNameOf(error));
    } catch (...) {
        reportException(receiver, "unknown exception");
    }
}
// Asked by the application object for each event before it is dispatched: true when the
// message hook handled it and it must not reach the receiver.
bool messageHookHandles(QObject* receiver, QEvent* event);
// Notes the keys pressed and released; losing the activation forgets them all.
void trackKeyState(const QEvent& event);

inline QColor toQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The opaque Qt pixel value of a colour: toQColor(colour).rgb() without the colour object.
inline QRgb toQRgb(int colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

inline int fromQColor(QColor colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The Qt font that draws a GDI logical font (its escapement is left to the drawing).
QFont toQFont(const Font& font);

QPen toQPen(const Pen& pen);

inline QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

inline Rect fromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

inline bool isIndexedFormat(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_Indexed8;
}

// The Windows colour values of a colour table.
std::vector<int> coloursOf(const QList<QRgb>& table);

// Bytes of a row of 4-bit pixels, padded to 4 bytes.
int fourBitStride(int width);
// The standard 16 colours of a 4-bit bitmap without its own table.
QList<QRgb> standardFourBitColours();
// A row of 4-bit pixels, high nibble first, as one 8-bit index a pixel.
void unpackFourBitRow(const std::uint8_t* packed, std::uint8_t* indexes, int width);
// The area's 8-bit indexes packed two a byte, high nibble first, in rows of fourBitStride.
void packFourBit(const QImage& indexes, const QRect& area, std::vector<std::uint8_t>& rows);

// Decoded BMP pixels in the form they are stored in (1-bit indexes in the file's order,
// 4-bit indexes, 5-5-5 and 5-6-5 words, 24-bit), read from the first kBmpHeaderBytes bytes
// of the data; other forms stay as decoded.
constexpr int kBmpHeaderBytes = 14 + 124 + 4;
QImage storedBmpPixels(const QImage& decoded, const QByteArray& header, bool& fourBit);

// The checks of image_checks.cpp beside those of image_limits.h, made before decoding: each
// answers why the image is refused, or an empty text when it may be decoded.
// Also holds the reader to kImageByteLimit while it decodes.
std::string readerRefusal(QImageReader& reader);
// The whole data of a BMP, PNG or JPEG image: whether it is as long as its header states.
std::string dataRefusal(const QByteArray& data);

struct Bitmap::Impl {
    QImage image;
    // What an empty bitmap keeps for when it gets a size.
    QImage::Format emptyFormat = QImage::Format_RGB32;
    QList<QRgb> emptyTable;
    // A 4-bit bitmap holds one index a byte in `image` (Indexed8, at most 16 colours) and
    // hands out its rows packed; `packed` tells whether those rows still match the image.
    bool fourBit = false;
    enum class Packed { stale, same, written };
    Packed packed = Packed::stale;
    std::vector<std::uint8_t> packedRows;
    // White throughout since setSize, with nothing handed out for writing since.
    bool blank = false;
    QImage::Format format() const { return image.isNull() ? emptyFormat : image.format(); }
    // The pixels, with what was written into packed rows taken over.
    const QImage& pixels();
    // The same, for changing them: the packed rows are made anew when next asked for.
    QImage& changedPixels();
    // Row y packed; nullptr outside the image.
    std::uint8_t* packedRow(int y, bool forWriting);
};

// The pixels in `format`; indexed formats take the nearest colours of `table` (empty: the
// format's own default table).
QImage convertedImage(const QImage& image, QImage::Format format, QList<QRgb> table);

struct Region::Impl {
    QRegion region;
};

struct Canvas::Impl {
    // A canvas paints through a painter it owns (on a bitmap) or one lent by a paint event.
    std::optional<QPainter> ownPainter;
    QPainter* painter = nullptr;
    // The painter's device when it is an image, found once.
    QImage* image = nullptr;
    // An indexed bitmap is painted through a 32-bit copy, written back when the canvas ends.
    QImage* indexedImage = nullptr;
    QImage paintedCopy;
    QRegion clip;
    // The clip the own painter was last handed by applyClip, while no other call has set one.
    std::optional<QRegion> appliedClip;
    Font font;
    int fontColour = 0;
    int brushColour = 0xFFFFFF;
    Pen pen;
    BrushStyle brushStyle = BrushStyle::Solid;
    int hatchBackground = 0xFFFFFF;
    bool invert = false;
    int textAlign = 0;
    bool opaqueText = true;  // GDI's opaque background mode
    int characterExtra = 0;
    // The text font and its line's ascent and descent, kept while font and spacing stay.
    struct TextFont {
        Font font;
        int characterExtra = 0;
        QFont qfont;
        double ascent = 0, descent = 0;
    };
    mutable std::optional<TextFont> textFont;
    static constexpr std::size_t kPrintableAscii = AsciiGlyphs::kCount;  // characters from the space on
    // The faces of the last text fonts on the painter's device, the latest first, with the
    // glyphs of printable ASCII (0 where it has none): characters drawn as one run, and ASCII
    // text laid out without the toolkit's shaping where that gives the same. Labels in turn
    // take fonts of a few.
    struct GlyphFont {
        Font font;
        QRawFont raw;
        std::array<quint32, kPrintableAscii> ascii{};
        std::optional<AsciiGlyphs> text;
        GlyphBlit blit;  // the laid text's glyphs blended straight into the image
    };
    static constexpr std::size_t kGlyphFonts = 4;
    std::vector<std::unique_ptr<GlyphFont>> glyphFonts;
    std::vector<quint32> runGlyphs;
    std::vector<QPointF> runPositions;
    // The toolkit pen last drawn with, kept while the pen stays, and the solid brushes of the
    // last brush colours (shapes in turn take colours of a few), the oldest replaced.
    struct KeptPen {
        Pen pen;
        QPen qpen;
    };
    std::optional<KeptPen> keptPen;
    struct KeptTextPen {
        int colour = 0;
        QPen qpen;
    };
    std::optional<KeptTextPen> textPen;  // of the font colour
    struct KeptBrush {
        int colour = 0;
        QBrush brush;
    };
    static constexpr std::size_t kKeptBrushes = 16;
    std::vector<KeptBrush> keptBrushes;  // made as colours come: most canvases make none
    std::size_t nextKeptBrush = 0;
    // The last texts measured, with their fonts, in a ring: a caption measures one
    // text several times, a table each of its columns' texts in turn, wrapped text each of
    // its characters beyond ASCII.
    struct Measured {
        Font font;
        int characterExtra = 0;
        std::string text;
        double advance = 0;
        std::optional<QRectF> ink;
    };
    static constexpr std::size_t kMeasuredTexts = 64;
    mutable std::vector<Measured> measured;
    mutable std::size_t latestMeasured = 0;
    // The widths of printable ASCII characters measured alone (-1 before they are), for a few
    // fonts and spacings, one replaced in turn: wrapped text measures every character.
    struct CharacterWidths {
        Font font;
        int characterExtra = 0;
        std::array<int, kPrintableAscii> widths{};
    };
    static constexpr std::size_t kCharacterWidthFonts = 8;
    mutable std::vector<CharacterWidths> characterWidths;
    mutable std::size_t lastCharacterWidths = 0, replacedCharacterWidths = 0;
    // The path bracket: outlines of text drawn while recording, in device coordinates.
    QPainterPath path;
    bool recordingPath = false;
    bool hasPath = false;
    // Device-context state: modes, and the states saved by identifier.
    struct SavedState {
        QTransform transform;
        int graphicsMode, stretchMode;
        QRegion clip;
        bool clipping;
    };
    int graphicsMode = Canvas::gmCompatible;
    int stretchMode = Canvas::smBlackOnWhite;
    std::vector<SavedState> savedStates;
    // The clip lent with the pixels (Canvas::directPixels), cut again when it changes.
    struct LentClip {
        bool ready = false, whole = true;
        QRect image;
        QRegion region;
        std::vector<Rect> rects;
    };
    LentClip lentClip;
    // Small solid shapes filled and outlined in the image's pixels as the painter would.
    AliasedFill aliasedFill;
    Hairline hairline;
    std::vector<Point> outlineRing;  // a part of a shape closed for its outline
    // A row of the colour's bytes, scaled by alpha, tinted over boxes.
    struct TintRow {
        std::uint32_t colour = 0;
        int alpha = -1, bytes = 0;
        std::vector<std::uint16_t> lift;
    };
    TintRow tintRow;
    AxisStroke axisStroke;
    WideStroke wideStroke;
    SolidPixels ringFill, ringOutline;  // the colours of the latest ring filled and outlined in one
    std::vector<QPoint> paintedRing;  // a ring handed to the painter
    // Geometric pens' lines on a 24-bit image, through a 32-bit scratch.
    ScratchStroke scratchStroke;
};

// A canvas that paints through the painter, within clip unless it is empty.
inline Canvas canvasOn(QPainter& painter, const QRegion& clip = QRegion()) {
    auto impl = std::make_unique<Canvas::Impl>();
    impl->painter = &painter;
    impl->image = dynamic_cast<QImage*>(painter.device());
    impl->clip = clip;
    return Canvas(std::move(impl));
}

}  // namespace plat
