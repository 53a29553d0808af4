/*
 * Lists the installed font faces, measures how tall their capitals are, and turns those measures
 * into font sizes and text placement. A face is measured from the outline of its letters drawn on
 * a reference canvas that belongs to the thread, and measures() keeps the record as the object of
 * the face's line in the font list. The size conversions multiply or divide by that record, and
 * VisualFontHeight brings it back to pixels on a given canvas. The drawing methods build on that
 * height: placedText turns a top, middle or base position into a baseline, and captions, wrapped,
 * bracketed and spaced arc text go through it. Measuring a new face changes the reference canvas's
 * font, so a font set there lasts only until the next measurement.
 */
#include "foundation/i_Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

#include "foundation/i_base_round.h"
#include "foundation/i_base_unicode.h"
#include "platform/control.h"
#include "platform/desktop.h"

TfontMan* fontman = nullptr;

namespace {

// Blue sits in the high byte and red in the low one, so clBlue is 0xFF0000.
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clSilver = 0xC0C0C0, clGray = 0x808080,
                 clBlue = 0xFF0000, clLightGrey = 0xB4B4B4;
constexpr double pi = std::numbers::pi;

// The bounding box of the outline of s drawn at (x, y); none when s has no ink.
std::optional<plat::Rect> inkBox(plat::Canvas& canvas, int x, int y, const std::string& s) {
    // The box depends on the canvas's present font and text alignment. Only under left and top
    // alignment is (x, y) the corner from which the ink's offsets count.
    canvas.beginPath();
    canvas.textOut(x, y, s);
    canvas.endPath();
    return canvas.pathToRegionBox();
}

// The pieces of s between separators: one more than there are separators.
std::vector<std::string> splitAt(const std::string& s, char separator) {
    // Starting with one piece means the result is never empty: "" gives one empty piece and "a||b"
    // gives "a", "" and "b". TopMultiTextOut relies on this when it looks at the last piece.
    std::vector<std::string> pieces(1);
    for (char c : s) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Each character of s as a text of its own.
std::vector<std::string> charactersOf(const std::string& s) {
    // The split is by code point, not by byte, so a letter of several bytes stays whole. A
    // combining mark becomes a text of its own.
    std::vector<std::string> characters;
    for (char32_t c : utf8ToCodePoints(s)) characters.push_back(codePointsToUtf8(std::u32string(1, c)));
    return characters;
}

bool isBold(const plat::Font& font) { return font.weight >= 700; }

bool shown(const plat::Control* c) { return c && c->visible(); }

// Reduces the angle by whole turns to at most pi and tells whether the text reads upright.
bool readsUpright(double& angle, bool invert) {
    // The reduced angle goes back to the caller, which places its text from it. An angle of 1.5 pi
    // gives ceil(0.25) = 1 turn and becomes -0.5 pi; that is still within a quarter turn of the
    // top, so the text is upright unless invert is set.
    if (angle > pi) angle -= 2 * pi * std::ceil((angle - pi) / (2 * pi));
    const bool nearTop = std::abs(angle) <= pi / 2;
    return nearTop != invert;
}

// The arc methods divide by the radius and take the first character of the text, so a zero radius
// or an empty text must stop here. The finite tests also stop NaN, which would pass the comparison
// with 0.
bool arcDrawable(double radius, double angle, const std::string& s) {
    return radius != 0 && std::isfinite(radius) && std::isfinite(angle) && !s.empty();
}

// Runs draw in a frame whose origin lies on the circle at angle g, turned so that its up
// points outward (upright) or inward.
template <class Draw>
void inArcFrame(plat::Canvas& canvas, int cx, int cy, double radius, double g, bool upright, Draw draw) {
    // Angles start at the top of the circle and grow clockwise, as y grows downwards. With the
    // centre at (100, 100) and radius 50, g = 0 gives (100, 50) and g = pi / 2 gives (150, 100).
    const int x = cx + roundEven(radius * std::sin(g));
    const int y = cy - roundEven(radius * std::cos(g));
    const double turn = upright ? g : g + pi;
    // The old transform is put back after the drawing, so that the frames of successive characters
    // do not add up and a transform set by the caller survives.
    const plat::Transform saved = canvas.worldTransform();
    canvas.modifyWorldTransform({std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn),
                                 static_cast<double>(x), static_cast<double>(y)});
    draw();
    canvas.setWorldTransform(saved);
}

}  // namespace

// --- font list ---

TfontMan::TfontMan() {
    for (const std::string& name : plat::fontFamilies())
        if (name.empty() || name[0] != '@') ffonts.add(name);  // "@" marks vertical writing
    ffonts.sort();
}

// The list holds the records as plain integers and does not know that they are pointers, so they
// are freed here. Faces that were never measured have a null object, which delete ignores.
TfontMan::~TfontMan() {
    for (int i = 0; i < ffonts.count(); ++i) delete cached(i);
}

TfontRec* TfontMan::cached(int index) const { return reinterpret_cast<TfontRec*>(ffonts.object(index)); }

// A name already listed counts as success without a look at the file. The name comes from the
// caller and is not read from the font, so it has to be the family name under which the font can
// be selected. Sorting moves entries, so an index into ffonts taken before this call may be wrong
// after it.
bool TfontMan::addTTF(const std::string& filename, const std::string& name) {
    if (ffonts.indexOf(name) >= 0) return true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(filename, error)) return false;
    if (!plat::addApplicationFont(filename)) return false;
    ffonts.add(name);
    ffonts.sort();
    return true;
}

// Finds the nearest listed face: the name itself, then the name with a usual suffix, then the
// first face in list order that begins with it, then Arial, then the first face of all. The result
// is empty only when no face is listed.
std::string TfontMan::getFontName(const std::string& name) const {
    for (const char* suffix : {"", " Regular", " Rg"})
        if (ffonts.indexOf(name + suffix) >= 0) return name + suffix;
    for (int i = 0; i < ffonts.count(); ++i)
        if (ffonts[i].starts_with(name)) return ffonts[i];
    if (ffonts.indexOf("Arial") >= 0) return "Arial";
    return ffonts.empty() ? std::string() : ffonts[0];
}

// --- measures ---

plat::Canvas& TfontMan::referenceCanvas() {
    // Each thread measures on a canvas of its own, so that drawers on worker threads measure
    // faces the manager does not keep.
    thread_local plat::Bitmap bitmap(1, 1);
    // Declared after its bitmap, so that it is built after the bitmap and destroyed before it. Its
    // settings carry over from one user to the next, so each user sets those it depends on.
    thread_local plat::Canvas canvas(bitmap);
    return canvas;
}

TfontRec TfontMan::measure(const std::string& fontname) {
    plat::Canvas& canvas = referenceCanvas();
    canvas.setPenWidth(1);
    canvas.setFontSize(100);
    canvas.setFontName("Arial");
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.setOpaqueText(false);
    const auto inkAtOrigin = [&](const char* s) { return inkBox(canvas, 0, 0, s).value_or(plat::Rect{}); };
    plat::Rect capital = inkAtOrigin("A");
    const double arialCapital = capital.height() / 100.0;
    plat::Rect lower = inkAtOrigin("m");

    TfontRec rec;
    canvas.setFontName(fontname);
    if (const auto own = inkBox(canvas, 0, 0, "A")) {
        // The factor by which a font size must grow for this face's capitals to match Arial's:
        // with Arial's "A" 72 pixels tall and this one 60, it is 0.72 / 0.60 = 1.2.
        rec.height = arialCapital / (own->height() / 100.0);
        capital = *own;
        lower = inkAtOrigin("m");
    }
    // Pixels per millimetre times 100, the 100 standing for the font size, so the divisions below
    // give millimetres of letter height per point. At 96 pixels per inch this is about 378, and a
    // capital 95 pixels tall gives 95 / 378, about 0.251 mm per point.
    const double pixelsPer100Points = canvas.pixelsPerInch() * 100 / 25.4;
    rec.top = capital.top / 100.0;
    rec.baseline = capital.bottom / 100.0;
    rec.pttomm = capital.height() / pixelsPer100Points;
    rec.pttommLower = lower.height() / pixelsPer100Points;
    return rec;
}

// The first request for a listed face pays for the drawing, and later ones read the record. A copy
// is returned, so the caller holds nothing that the list owns.
TfontRec TfontMan::measures(const std::string& fontname) {
    const int index = ffonts.indexOf(fontname);
    if (index >= 0 && cached(index)) return *cached(index);
    const TfontRec rec = measure(fontname);
    // A name that is not installed is drawn with a substitute face, so it is not kept.
    if (index >= 0) ffonts.setObject(index, reinterpret_cast<std::intptr_t>(new TfontRec(rec)));
    return rec;
}

double TfontMan::fontfactor(const std::string& fontname) { return measures(fontname).height; }

double TfontMan::fontfactor(const std::string& fontname, double& topgap) {
    const TfontRec rec = measures(fontname);
    topgap = rec.top;
    return rec.height;
}

// All the results are per point of font size: topgap and baseline in pixels of the reference
// canvas, counted from the top of the text, and the last two in millimetres.
double TfontMan::fontfactor(const std::string& fontname, double& topgap, double& baseline, double& pttomm,
                            double& pttommLower) {
    const TfontRec rec = measures(fontname);
    topgap = rec.top;
    baseline = rec.baseline;
    pttomm = rec.pttomm;
    pttommLower = rec.pttommLower;
    return rec.height;
}

// The size in points at which capitals are mms tall. At 0.251 mm per point, capitals of 10 mm need
// about 39.8 points. A record without height gives 0 instead of a division by zero.
double TfontMan::fontsize(const std::string& fontname, double mms) {
    const double pttomm = measures(fontname).pttomm;
    return pttomm > 0 ? mms / pttomm : 0;
}

// The result is in whole points: no resolution enters the sum.
int TfontMan::fontsizePx(const std::string& fontname, double mms) { return roundEven(fontsize(fontname, mms)); }

double TfontMan::fontsizemm(const std::string& fontname, double points) {
    return points * measures(fontname).pttomm;
}

double TfontMan::ppmm(const plat::Canvas& canvas) const { return canvas.pixelsPerInch() / 25.4; }

// Points are 72 to the inch, so 39.8 points at 96 pixels per inch make 53 pixels, returned as -53.
// The sign matches the negative heights that anglefont stores.
int TfontMan::fontHeight(const plat::Canvas& canvas, const std::string& fontname, double mms) {
    return -roundEven(canvas.pixelsPerInch() * fontsize(fontname, mms) / 72);
}

// The resolution comes from ppmm, which times 25.4 gives pixels per inch, and not from the canvas.
// This serves sizes for a scale other than the canvas's own.
int TfontMan::fontHeight(const plat::Canvas&, const std::string& fontname, double ppmm, double mms) {
    return -roundEven(fontsize(fontname, mms) * ppmm * 25.4 / 72);
}

// The reverse of VisualFontHeight: takes the wanted capital height in pixels of this canvas, turns
// it into millimetres and then into a font height. At 96 pixels per inch and 0.251 mm per point,
// capitals of 24 pixels are 6.35 mm, about 25.3 points, and give -34.
int TfontMan::fontHeight(const plat::Canvas& canvas, double visualHeight) {
    return -roundEven(canvas.pixelsPerInch() * fontsize(canvas.fontName(), visualHeight / ppmm(canvas)) / 72);
}

// The height of the capitals in pixels, not of the whole line: 12 points at 0.251 mm per point and
// 96 pixels per inch give about 11.4. The result is never negative, whatever the sign of the font
// size.
double TfontMan::VisualFontHeight(const plat::Canvas& canvas) {
    // Read before measuring: the canvas may be the reference canvas that measuring uses.
    const int points = canvas.fontSize();
    const std::string name = canvas.fontName();
    return std::abs(points * measures(name).pttomm * ppmm(canvas));
}

plat::Canvas& TfontMan::refCanvas(const std::string& fontname, int fontsize) {
    plat::Canvas& canvas = referenceCanvas();
    canvas.setFontSize(fontsize);
    canvas.setFontName(fontname);
    return canvas;
}

int TfontMan::TextWidth(const std::string& fontname, int fontsize, const std::string& s) {
    return refCanvas(fontname, fontsize).textWidth(s);
}

TSize TfontMan::TextExtent(const std::string& fontname, int fontsize, const std::string& s) {
    // The width has to come first: TextWidth puts the face and size on the reference canvas, and
    // VisualFontHeight then reads them from there. If the face had not been measured before, the
    // canvas is left at size 100.
    const int width = TextWidth(fontname, fontsize, s);
    return {width, roundEven(VisualFontHeight(referenceCanvas()))};
}

TSize TfontMan::TextExtent(const plat::Canvas& canvas, const std::string& s) {
    return {canvas.textWidth(s), roundEven(VisualFontHeight(canvas))};
}

// Gives the box of the ink itself, not of the character cells. A text without ink gives an empty
// box at (x, y), so the caller still gets a position.
void TfontMan::TextExtent(plat::Canvas& canvas, int x, int y, const std::string& s, plat::Rect& box) {
    canvas.setOpaqueText(false);
    box = inkBox(canvas, x, y, s).value_or(plat::Rect{x, y, x, y});
}

void TfontMan::TextExtent(plat::Canvas& canvas, int x, int y, const std::string& s, double rotation,
                          plat::Rect& box) {
    if (rotation == 0) {
        TextExtent(canvas, x, y, s, box);
        return;
    }
    const plat::Font font = canvas.font();
    // The rotation is in radians and anglefont wants tenths of a degree, so pi / 2 becomes 900. As
    // anglefont negates the height, the negated height goes in to keep the size.
    canvas.setFont(anglefont(-font.height, roundEven(rotation * 180 / pi * 10), isBold(font), font.italic, font.name));
    TextExtent(canvas, x, y, s, box);
    canvas.setFont(anglefont(-font.height, 0, isBold(font), font.italic, font.name));
}

// Each call replaces the list in charsInFont, so its contents belong to the last font asked about.
int TfontMan::CharactersInFont(const plat::Canvas& canvas) {
    charsInFont.clear();
    for (char32_t c : plat::fontCharacters(canvas.font())) charsInFont.push_back(static_cast<std::int32_t>(c));
    return static_cast<int>(charsInFont.size());
}

// Takes the height as a positive number and stores it negated; the angle, in tenths of a degree,
// is negated too, so 900 is kept as -900. A name that begins with "[" becomes empty, since there
// is no blank before the bracket to step back over.
plat::Font TfontMan::anglefont(int height, int angle10, bool bold, bool italic, const std::string& font) const {
    plat::Font result;
    result.name = font;
    // "Face [note]" loses the note and the blank before it.
    if (const std::size_t bracket = font.find('['); bracket != std::string::npos)
        result.name = font.substr(0, bracket == 0 ? 0 : bracket - 1);
    result.height = -height;
    result.weight = bold ? 700 : 400;
    result.italic = italic;
    result.escapement = -angle10;
    return result;
}

void TfontMan::DisableAntiAliasing(plat::Font& font) const { font.antialiased = false; }

void TfontMan::fontSpace(plat::Canvas& canvas, double percent) const {
    // The font height may be negative, so its size is taken first; otherwise a positive percentage
    // would pull the letters together. At a height of -40, 5 percent adds 2 pixels after each
    // character.
    canvas.setCharacterExtra(roundEven(percent * std::abs(canvas.fontHeight()) / 100));
}

// Bottom alignment is added to the present horizontal one. Every other value replaces the whole
// setting and keeps only its horizontal bits, so a baseline or bottom alignment set earlier is
// lost.
void TfontMan::align(plat::Canvas& canvas, int value) const {
    if (value == plat::taBottom)
        canvas.setTextAlign((canvas.textAlign() & ~plat::taVertical) | plat::taBottom);
    else
        canvas.setTextAlign(value & plat::taHorizontal);
}

void TfontMan::InvalidateL(plat::Control* c) const {
    if (!c || c->isTopLevel() || !c->parent()) return;
    const plat::Rect bounds = c->boundsRect();
    // The strip runs from the parent's left edge to the control, at the control's height. That is
    // where CaptionL draws, outside the control's own area, so repainting the control alone would
    // leave an old caption standing.
    c->parent()->invalidate({0, bounds.top, bounds.left, bounds.bottom});
}

// --- text placed by its capitals ---

void TfontMan::placedText(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highlight,
                          Placement where) {
    if (s.empty()) return;
    const double h = VisualFontHeight(canvas);
    if (h <= 2) return;  // too small to read
    const int saved = canvas.textAlign();
    // Only the vertical part changes, so the caller's left, centre or right alignment still
    // decides what x means. The arc methods count on this for their centred characters.
    canvas.setTextAlign((saved & ~plat::taVertical) | plat::taBaseline);
    canvas.setOpaqueText(opaque);
    // With capitals 12 pixels tall and y = 100, the baseline is 112 for Top, 100 for Base and 106
    // for Centre.
    const int baseline = where == Placement::Top    ? y + roundEven(h)
                         : where == Placement::Base ? y
                                                    : y + roundEven(h / 2);
    // A negative colour means no highlight. The outline is stroked before the text is drawn, so
    // the letters cover its inner half and only a rim shows; its pen is h / 6 wide but at least 2,
    // so capitals of 24 pixels get 4. Callers that are collecting a path of their own must pass no
    // highlight, as this block starts a new path.
    if (highlight >= 0) {
        canvas.beginPath();
        canvas.textOut(x, baseline, s);
        canvas.endPath();
        const TColor pen = canvas.penColour();
        canvas.setPenColour(highlight);
        canvas.setPenWidth(std::max(2, roundEven(h / 6)));
        canvas.strokePath();
        canvas.setPenWidth(1);
        canvas.setPenColour(pen);
    }
    canvas.textOut(x, baseline, s);
    canvas.setTextAlign(saved);
}

void TfontMan::TopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s) { TopTextOut(canvas, x, y, s, -1); }

void TfontMan::TopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highLightColour) {
    placedText(canvas, x, y, s, highLightColour, Placement::Top);
}

void TfontMan::BaseTextOut(plat::Canvas& canvas, int x, int y, const std::string& s) {
    BaseTextOut(canvas, x, y, s, -1);
}

void TfontMan::BaseTextOut(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highLightColour) {
    placedText(canvas, x, y, s, highLightColour, Placement::Base);
}

void TfontMan::VCentredText(plat::Canvas& canvas, int x, int y, const std::string& text) {
    VCentredText(canvas, x, y, text, -1);
}

void TfontMan::VCentredText(plat::Canvas& canvas, int x, int y, const std::string& text, TColor highlightcolour) {
    placedText(canvas, x, y, text, highlightcolour, Placement::Centre);
}

void TfontMan::VCentredText(plat::Canvas& canvas, int x, int y1, int y2, const std::string& text) {
    VCentredText(canvas, x, (y1 + y2) / 2, text);
}

int TfontMan::TopMultiTextOut(plat::Canvas& canvas, int x, int y, const std::string& bartext) {
    std::vector<std::string> lines = splitAt(bartext, '|');
    if (lines.back().empty()) lines.pop_back();  // a closing "|" starts no line
    const double h = VisualFontHeight(canvas);
    // Lines are 1.4 capital heights apart, rounded once, so the spacing is even and the returned
    // height agrees with what was drawn.
    const int step = roundEven(h * 1.4);
    for (const std::string& line : lines) {
        TopTextOut(canvas, x, y, line);
        y += step;
    }
    // Measured from the top of the first line's capitals to the last baseline: three lines with
    // capitals of 20 pixels give 20 + 2 * 28 = 76. An empty text still counts as one line high.
    return roundEven(h) + step * std::max(0, static_cast<int>(lines.size()) - 1);
}

void TfontMan::ShadowTopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s) {
    // The first TopTextOut only feeds the path, which is stroked as a thick black edge; the second
    // draws the letters over it. The pen is left black and 1 wide.
    canvas.beginPath();
    TopTextOut(canvas, x, y, s);
    canvas.endPath();
    canvas.setPenColour(clBlack);
    canvas.setPenWidth(4);
    canvas.strokePath();
    canvas.setPenWidth(1);
    TopTextOut(canvas, x, y, s);
}

void TfontMan::drawCentredText(plat::Canvas& canvas, const std::string& text, int x, int y) {
    drawVerticallyCentredText(canvas, text, x, y, 6);
}

// Only three alignments draw: 0 puts the text's origin at x, 2 moves it left by the width of the
// ink, and 6 centres the ink on x. The ink is measured on the reference canvas with the same font,
// so the real canvas receives nothing but the finished text.
void TfontMan::drawVerticallyCentredText(plat::Canvas& canvas, const std::string& text, int x, int y, int hAlign) {
    if (text.empty()) return;
    plat::Canvas& reference = referenceCanvas();
    reference.setFont(canvas.font());
    reference.setTextAlign(plat::taLeft | plat::taTop);
    const plat::Rect box = inkBox(reference, 0, 0, text).value_or(plat::Rect{});
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.setOpaqueText(opaque);
    // Centres the ink and not the character cell. With ink that starts 8 below the text's top and
    // is 20 tall, y = 100 gives a top of 82, and the ink spans 90 to 110.
    const int top = y - box.height() / 2 - box.top;
    switch (hAlign) {
        case 0:
            canvas.textOut(x, top, text);
            break;
        case 2:
            canvas.textOut(x - box.width(), top, text);
            break;
        case 6:
            canvas.textOut(x - box.width() / 2 - box.left, top, text);
            break;
        default:
            break;
    }
}

void TfontMan::drawCharInBox(plat::Canvas& canvas, char32_t ch, const std::string& fontname, const plat::Rect& box) {
    drawCharInBox(canvas, ch, fontname, box, 0);
}

void TfontMan::drawCharInBox(plat::Canvas& canvas, char32_t ch, const std::string& fontname, const plat::Rect& box,
                             double degrees) {
    // Weight and slant come from the canvas's own font and must be read before that font is
    // replaced below.
    const bool bold = isBold(canvas.font()), italic = canvas.font().italic;
    const std::string name = ffonts.indexOf(fontname) >= 0 ? fontname : "Arial";
    const int angle10 = roundEven(degrees * 10);
    const std::string text = codePointsToUtf8(std::u32string(1, ch));

    plat::Canvas& reference = referenceCanvas();
    reference.setFontName(name);
    reference.setPenWidth(1);
    // The character is tried at a height of 100 with its rotation already applied, so the fit
    // below is made for the turned shape.
    reference.setFont(anglefont(100, angle10, bold, italic, name));
    reference.setTextAlign(plat::taLeft | plat::taTop);
    reference.setOpaqueText(false);
    const auto ink = inkBox(reference, 0, 0, text);
    // A character without ink, or a box without room, has nothing to fit.
    if (!ink || box.width() <= 0 || box.height() <= 0) return;

    // The smaller ratio wins, so the ink fits both ways and keeps its proportions. Ink 40 wide and
    // 80 tall in a box of 50 by 50 gives min(1.25, 0.625) = 0.625.
    const double s = std::min(static_cast<double>(box.width()) / ink->width(),
                              static_cast<double>(box.height()) / ink->height());
    // The scaled ink is centred, then its scaled offset from the text's origin is taken off. With
    // that scale, a box from 0 to 50 and ink starting 16 below the origin, y is 25 - 25 - 10 =
    // -10, and the ink spans 0 to 50.
    const int x = roundEven((box.left + box.right) / 2 - s * ink->width() / 2 - s * ink->left);
    const int y = roundEven((box.top + box.bottom) / 2 - s * ink->height() / 2 - s * ink->top);

    const std::string savedName = canvas.fontName();
    const int savedSize = canvas.fontSize();
    canvas.setFontName(name);
    canvas.setFont(anglefont(roundEven(100 * s * (ppmm(reference) / ppmm(canvas))), angle10, bold, italic, name));
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.setOpaqueText(false);
    canvas.textOut(x, y, text);
    // An unturned font goes in before the old name and size are put back, so that the rotation
    // does not outlast the call.
    canvas.setFont(anglefont(roundEven(100 * s), 0, bold, italic, name));
    canvas.setFontName(savedName);
    canvas.setFontSize(savedSize);
}

// --- captions ---

void TfontMan::leftCaption(plat::Canvas& canvas, int x, int y, const std::string& caption) {
    // Right alignment makes the caption end at x, whatever its length. Afterwards the canvas is
    // left aligned, not as the caller had it.
    align(canvas, plat::taRight);
    canvas.setOpaqueText(opaque);
    VCentredText(canvas, x, y, caption);
    align(canvas, plat::taLeft);
}

void TfontMan::CaptionL(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption) {
    // The gap to the box is half the font size: a box at 100 with a font of size 12 gives a
    // caption that ends at 94.
    leftCaption(canvas, box.left - canvas.fontSize() / 2, (box.top + box.bottom) / 2, caption);
}

void TfontMan::CaptionR(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption) {
    canvas.setOpaqueText(opaque);
    align(canvas, plat::taLeft);
    VCentredText(canvas, box.right + canvas.fontSize() / 4, (box.top + box.bottom) / 2, caption);
}

void TfontMan::CaptionT(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption) {
    canvas.setOpaqueText(opaque);
    align(canvas, plat::taLeft);
    // The baseline lies half a capital height above the box. With capitals of 12 pixels and a box
    // top of 100, the letters fill 82 to 94.
    BaseTextOut(canvas, box.left, box.top - roundEven(VisualFontHeight(canvas) * 0.5), caption);
}

void TfontMan::CaptionB(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption) {
    canvas.setOpaqueText(opaque);
    align(canvas, plat::taLeft);
    TopTextOut(canvas, box.left, box.bottom + roundEven(VisualFontHeight(canvas) / 2), caption);
}

// A null or hidden control gets no caption, and a disabled one gets a silver caption. The
// control's bounds serve as drawing coordinates, so the canvas has to share their origin, as the
// parent's does.
void TfontMan::CaptionL(plat::Canvas& canvas, const plat::Control* c, const std::string& caption) {
    if (!shown(c)) return;
    CaptionL(canvas, c, caption, c->enabled() ? clBlack : clSilver);
}

void TfontMan::CaptionL(plat::Canvas& canvas, const plat::Control* c, const std::string& caption, TColor colour) {
    if (!shown(c)) return;
    canvas.setFontColour(colour);
    CaptionL(canvas, c->boundsRect(), caption);
    // The font colour is set to black and not to what it was, so a caller that draws in another
    // colour has to set it again.
    canvas.setFontColour(clBlack);
}

void TfontMan::CaptionR(plat::Canvas& canvas, const plat::Control* c, const std::string& caption) {
    if (!shown(c)) return;
    const bool enabled = c->enabled();
    canvas.setFontColour(enabled ? clBlack : clSilver);
    CaptionR(canvas, c->boundsRect(), caption);
    if (!enabled) canvas.setFontColour(clBlack);
}

void TfontMan::CaptionT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption) {
    if (!shown(c)) return;
    const bool enabled = c->enabled();
    canvas.setFontColour(enabled ? clBlack : clSilver);
    CaptionT(canvas, c->boundsRect(), caption);
    if (!enabled) canvas.setFontColour(clBlack);
}

void TfontMan::CaptionB(plat::Canvas& canvas, const plat::Control* c, const std::string& caption) {
    if (!shown(c)) return;
    const bool enabled = c->enabled();
    // An enabled control's caption is drawn in the canvas's present font colour, whereas CaptionR
    // and CaptionT set black first.
    if (!enabled) canvas.setFontColour(clSilver);
    CaptionB(canvas, c->boundsRect(), caption);
    if (!enabled) canvas.setFontColour(clBlack);
}

void TfontMan::CaptionLT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption) {
    if (!shown(c)) return;
    CaptionLT(canvas, c, caption, c->enabled() ? clBlack : clSilver);
}

void TfontMan::CaptionLT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption, TColor colour) {
    if (!shown(c)) return;
    canvas.setFontColour(colour);
    const plat::Rect bounds = c->boundsRect();
    const int size = canvas.fontSize();
    // The middle of the text comes one font size below the control's top, not at its half height,
    // which suits tall controls. With a top of 40 and size 12, y is (80 + 24) / 2 = 52.
    leftCaption(canvas, bounds.left - size / 2, (bounds.top + bounds.top + roundEven(2.0 * size)) / 2, caption);
    canvas.setFontColour(clBlack);
}

// --- wrapped, bracketed and stretched text ---

int TfontMan::WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption) {
    return WordWrap(canvas, x, y, width, caption, true, 1.5);
}

int TfontMan::WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption, bool drawit) {
    return WordWrap(canvas, x, y, width, caption, drawit, 1.5);
}

// Each line of the caption is wrapped by itself, and y moves down by the height it took. With
// drawit false nothing is drawn but the same height is returned, so a caller can reserve the room
// first.
int TfontMan::WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption, bool drawit,
                       double lineSpacing) {
    TStringList paragraphs;
    paragraphs.setText(caption);
    int used = 0;
    for (int i = 0; i < paragraphs.count(); ++i) {
        const bool last = i == paragraphs.count() - 1;
        const int height = wrapParagraph(canvas, x, y, width, paragraphs[i], drawit, lineSpacing, last);
        used += height;
        y += height;
    }
    return used;
}

int TfontMan::wrapParagraph(plat::Canvas& canvas, int x, int y, int width, const std::string& paragraph, bool drawit,
                            double lineSpacing, bool last) {
    // The step is the font size times the spacing, used directly as canvas units: size 12 at 1.5
    // gives 18.
    const int step = roundEven(std::abs(canvas.fontSize()) * lineSpacing);
    const int sw = canvas.textWidth(" ");
    int height = 0;
    std::string line;
    // Starting one blank below zero cancels the blank that is counted before each word, so the
    // first word of a line adds only its own width.
    int lineWidth = -sw;
    const auto emit = [&] {
        if (drawit) TopTextOut(canvas, x, y + height, line);
    };
    for (const std::string& word : splitAt(paragraph, ' ')) {
        const int wordWidth = canvas.textWidth(word);
        // With a blank of 4 and a width of 100, words of 40 and 50 make 94 and share a line; a
        // word of 30 would make 128 and starts the next. Words are never split, so one wider than
        // the width runs past it.
        if (lineWidth + sw + wordWidth > width) {
            emit();
            height += step;
            line.clear();
            lineWidth = -sw;
        }
        if (!line.empty()) line += ' ';
        line += word;
        lineWidth += sw + wordWidth;
    }
    emit();
    // The last paragraph ends at its baseline and adds only the capital height, while the others
    // add a full step, so that the next one starts a line lower.
    return height + (last ? roundEven(VisualFontHeight(canvas)) : step);
}

// Has to build the same "text [bracket]" form that bracketedOut draws, or the room reserved would
// not match the text.
int TfontMan::BracketTextWidth(const plat::Canvas& canvas, const std::string& text,
                               const std::string& bracketText) const {
    return canvas.textWidth(bracketText.empty() ? text : text + " [" + bracketText + "]");
}

void TfontMan::bracketedOut(plat::Canvas& canvas, int x, int y, const std::string& text,
                           const std::string& bracket, Placement where, TColor keptGrey) {
    if (bracket.empty()) {
        placedText(canvas, x, y, text, -1, where);
        return;
    }
    // The text is drawn in three parts so that only the words inside the brackets change colour.
    // Each part starts where the width of the one before ends, which needs left alignment.
    const std::string opening = text + " [";
    placedText(canvas, x, y, opening, -1, where);
    const int bracketX = x + canvas.textWidth(opening);
    const TColor colour = canvas.fontColour();
    // White text and the caller's chosen grey keep their colour inside the brackets; other colours
    // give way to blue.
    if (colour != clWhite && colour != keptGrey) canvas.setFontColour(clBlue);
    placedText(canvas, bracketX, y, bracket, -1, where);
    canvas.setFontColour(colour);
    placedText(canvas, bracketX + canvas.textWidth(bracket), y, "]", -1, where);
}

void TfontMan::BracketText(plat::Canvas& canvas, int x, int y, const std::string& text,
                           const std::string& bracketText) {
    bracketedOut(canvas, x, y, text, bracketText, Placement::Top, clGray);
}

void TfontMan::VcentredBracketText(plat::Canvas& canvas, int x, int y, const std::string& text,
                                   const std::string& bracketText) {
    bracketedOut(canvas, x, y, text, bracketText, Placement::Centre, clLightGrey);
}

void TfontMan::StretchText(plat::Canvas& canvas, int x, int y, int width, const std::string& s) {
    const int oldExtra = canvas.characterExtra();
    // Spacing left from before would count in the measured width, so it is cleared first.
    canvas.setCharacterExtra(0);
    // A text of fewer than two characters has no gaps to spread.
    const int gaps = static_cast<int>(utf8ToCodePoints(s).size()) - 1;
    if (gaps > 0) {
        // The division drops the remainder: a text of 175 with 10 gaps in a width of 200 gets 2
        // more per gap and ends 5 short. A text already too wide is not squeezed.
        const int extra = (width - canvas.textWidth(s)) / gaps;
        if (extra > 0) canvas.setCharacterExtra(extra);
    }
    TopTextOut(canvas, x, y, s);
    canvas.setCharacterExtra(oldExtra);
}

// --- text along a circle ---

void TfontMan::ArcText(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap,
                       const std::string& s) {
    // This form spaces characters by their ink widths and kerning, while the one with invert goes
    // by text widths, so the two can differ in spacing even when invert is false.
    Arctext2(canvas, cx, cy, radius, angle, gap, s, false);
}

void TfontMan::ArcText(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap,
                       const std::string& s, bool invert) {
    Arctext(canvas, cx, cy, radius, angle, gap, s, "", "", invert);
}

void TfontMan::Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap,
                       const std::string& s, const std::string& prefix, const std::string& prefixfont) {
    Arctext(canvas, cx, cy, radius, angle, gap, s, prefix, prefixfont, false);
}

void TfontMan::Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap,
                       const std::string& s, const std::string& prefix, const std::string& prefixfont, bool invert) {
    if (!arcDrawable(radius, angle, s)) return;
    const int gapPx = roundEven(canvas.fontSize() * gap);
    const std::vector<std::string> characters = charactersOf(s);
    // Three characters have two gaps between them. A prefix adds one gap for each of its
    // characters, as its last one is followed by the text.
    double width = (static_cast<double>(characters.size()) - 1) * gapPx + canvas.textWidth(s);
    double firstWidth = canvas.textWidth(characters.front());
    const std::string fontname = canvas.fontName();
    std::vector<ArcPiece> pieces;
    if (!prefix.empty()) {
        canvas.setFontName(prefixfont);
        const std::vector<std::string> prefixCharacters = charactersOf(prefix);
        width += canvas.textWidth(prefix) + static_cast<double>(prefixCharacters.size()) * gapPx;
        firstWidth = canvas.textWidth(prefixCharacters.front());
        for (const std::string& ch : prefixCharacters) pieces.push_back({ch, prefixfont, canvas.textWidth(ch) + gapPx});
        // The text's own font has to be back before its characters are measured below.
        canvas.setFontName(fontname);
    }
    for (const std::string& ch : characters) pieces.push_back({ch, fontname, canvas.textWidth(ch) + gapPx});
    spacedArc(canvas, cx, cy, radius, angle, invert, pieces, width, firstWidth);
}

void TfontMan::Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle,
                       const std::vector<double>& gaps, const std::string& s, bool invert) {
    if (!arcDrawable(radius, angle, s)) return;
    const std::vector<std::string> characters = charactersOf(s);
    // Gap i follows character i and is given in font sizes; a list that is too short leaves the
    // rest without extra space.
    const auto gapAfter = [&](std::size_t i) { return i < gaps.size() ? roundEven(canvas.fontSize() * gaps[i]) : 0; };
    double width = canvas.textWidth(s);
    // The gap after the last character is left out, since it would push the text off centre.
    for (std::size_t i = 0; i + 1 < characters.size(); ++i) width += gapAfter(i);
    std::vector<ArcPiece> pieces;
    for (std::size_t i = 0; i < characters.size(); ++i)
        pieces.push_back({characters[i], canvas.fontName(), canvas.textWidth(characters[i]) + gapAfter(i)});
    spacedArc(canvas, cx, cy, radius, angle, invert, pieces, width, canvas.textWidth(characters.front()));
}

void TfontMan::spacedArc(plat::Canvas& canvas, int cx, int cy, double radius, double angle, bool invert,
                         const std::vector<ArcPiece>& pieces, double width, double firstWidth) {
    const bool upright = readsUpright(angle, invert);
    const double direction = upright ? 1 : -1;
    // Finds the centre of the first character, half the text's length less half that character
    // before the angle. With radius 100, width 60 and a first character of 10, that is 25 / 100 =
    // 0.25 radians. Inverted text runs the other way round the circle, so it still reads from left
    // to right.
    double start = angle - direction * (width / radius / 2 - firstWidth / (2 * radius));
    const int savedAlign = canvas.textAlign();
    const std::string savedName = canvas.fontName();
    canvas.setTextAlign(plat::taCenter);
    for (const ArcPiece& piece : pieces) {
        canvas.setFontName(piece.fontname);
        // The middle of the capitals lies on the circle, as the frame's origin is on it and the
        // text is centred there both ways.
        inArcFrame(canvas, cx, cy, radius, start, upright, [&] { VCentredText(canvas, 0, 0, piece.ch); });
        start += direction * piece.advance / radius;
    }
    canvas.setFontName(savedName);
    canvas.setTextAlign(savedAlign);
}

void TfontMan::Arctext2(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap,
                        const std::string& s, bool invert) {
    if (!arcDrawable(radius, angle, s)) return;
    const bool upright = readsUpright(angle, invert);
    const double direction = upright ? 1 : -1;
    const std::u32string points = utf8ToCodePoints(s);
    const std::size_t n = points.size();
    std::vector<int> widths(n), kerns(n, 0);
    int total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A blank has no ink and would measure 0, so the width of "#" stands in for it.
        const std::string measured = points[i] == U' ' ? "#" : codePointsToUtf8(std::u32string(1, points[i]));
        widths[i] = inkBox(canvas, 0, 0, measured).value_or(plat::Rect{}).width();
        if (i + 1 < n) kerns[i] = plat::kerningAmount(canvas.font(), points[i], points[i + 1]);
        total += widths[i];
    }
    const int savedAlign = canvas.textAlign();
    canvas.setTextAlign(plat::taBaseline | plat::taCenter);
    // Lowering the baseline by half a capital height puts the middle of the capitals on the
    // circle.
    const int dy = roundEven(VisualFontHeight(canvas) / 2);
    const int gapPx = roundEven(std::abs(canvas.fontSize()) * gap);
    // Unlike in spacedArc, this is the leading edge of the first character and not its centre.
    // Widths of 10, 12 and 10 with gaps of 2 make 36, so at radius 100 the text starts 0.18
    // radians before the angle.
    double start = angle - direction * ((static_cast<double>(n) - 1) * gapPx + total) / radius / 2;
    for (std::size_t i = 0; i < n; ++i) {
        // Half the character's width leads from its edge to its centre, where the centred
        // alignment needs it. The step below then goes from edge to edge, with kerning and gap
        // added.
        const double centre = start + direction * (widths[i] / 2) / radius;
        const std::string ch = codePointsToUtf8(std::u32string(1, points[i]));
        inArcFrame(canvas, cx, cy, radius, centre, upright, [&] { canvas.textOut(0, dy, ch); });
        start += direction * (widths[i] + kerns[i] + gapPx) / radius;
    }
    canvas.setTextAlign(savedAlign);
}
