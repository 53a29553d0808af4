/*
 * Draws a north arrow into a box, in the design that northType selects. Draw stores the centre of
 * the box in cx and cy, gives the canvas a common starting state, passes control to one design and
 * then applies the default style. The designs read cx and cy instead of working them out, so they
 * depend on Draw having run first. Most sizes are fractions of the box's smaller side, which keeps
 * a design in proportion in an oblong box.
 */
#include "furniture/i_North_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_Font.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/metafile.h"
#include "platform/pen.h"
#include "style/i_style.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kGrey = 0x808080;
constexpr double kDegree = std::numbers::pi / 180;

// Halves go away from zero here (2.5 gives 3, -2.5 gives -3), unlike roundEven, which takes them
// to the even neighbour.
int roundI(double v) { return static_cast<int>(std::lround(v)); }

int smallerSide(const plat::Rect& box) { return std::min(box.width(), box.height()); }

plat::Point at(double x, double y) { return {roundI(x), roundI(y)}; }

// A shape in a square of side size with its top-left corner at (left, top), in thousandths.
std::vector<plat::Point> shape(std::initializer_list<std::pair<int, int>> points, double left, double top, double size) {
    std::vector<plat::Point> out;
    // size is a double, so the division by 1000 keeps its fraction until at() rounds. With size
    // 200 at (10, 20) the point {500, 80} lands on (110, 36).
    for (const auto& [x, y] : points) out.push_back(at(left + x * size / 1000, top + y * size / 1000));
    return out;
}

void setTextFont(plat::Canvas& canvas, const std::string& name, int charHeight, bool bold, bool italic) {
    plat::Font font;
    font.name = name;
    // By the convention of Windows fonts a negative height measures the characters without the
    // extra space of the line, and 0 means a default size. The floor of 1 keeps out that 0, which
    // a box 1 pixel wide would give: its label gets 1 - roundI(0.6) = 0.
    font.height = -std::max(1, charHeight);
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    canvas.setFont(font);
}

}  // namespace

// A code outside the table is taken as a Unicode code point itself, so 65 gives A; zero and
// negative codes give a space.
char32_t TnorthDraw::symbolOf(int code) {
    switch (code) {
        case 71: return U'\u261D';      // white up pointing index
        case 72: return U'\u261F';      // white down pointing index
        case 217: return U'\u2B99';     // three-D upwards arrowhead
        case 225: return U'\U0001F851'; // upwards sans-serif arrow
        case 233: return U'\U0001F869'; // upwards wide-headed heavy barb arrow
        case 241: return U'\u21E7';     // upwards white arrow
        default: return code > 0 ? static_cast<char32_t>(code) : U' ';
    }
}

// cc equals 1 - sin²(obliquity) / cos²(latitude), the squared sine of the sun's bearing at a
// solstice sunrise, so the angle is counted from the north-south line. At the equator it is 90
// degrees less the obliquity. Nearer the poles than the polar circles cc is negative, as the sun
// does not rise or set that day; the result is then false and angle is left as it was. cc cannot
// exceed 1, so asin stays within its range.
bool TnorthDraw::sunPathAngle(double latitude, double& angle) {
    const double b = std::sin(obliquity) * std::tan(latitude * kDegree);
    const double cc = std::cos(obliquity) * std::cos(obliquity) - b * b;
    if (!std::isfinite(cc) || cc < 0) return false;
    angle = std::asin(std::sqrt(cc));
    return true;
}

void TnorthDraw::Draw(Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, double ppmm) {
    north.ppmm = ppmm;
    if (box.width() <= 0 || box.height() <= 0) return;
    // Dividing by 2.0 keeps a half pixel: a box from 0 to 101 has its centre at 50.5, and rounding
    // waits until the points are made.
    cx = (box.left + box.right) / 2.0;
    cy = (box.top + box.bottom) / 2.0;
    // The designs build on this state: letterWithArrow sets neither pen nor font colour, and
    // symbolWithLabel takes its label's colour from here. Text is transparent so that it does not
    // blot out what lies under it.
    canvas.setFontColour(north.colour);
    canvas.setPen(Tos::solidpen(north.colour));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(north.colour);
    canvas.setOpaqueText(false);
    const int type = north.northType;
    static const struct {
        int code;
        double factor;
    } symbols[] = {{217, 1}, {225, 0.8}, {233, 0.8}, {241, 1}};
    // The range test also guards the index into symbols. A type that no branch takes, such as -1
    // or 50, draws nothing; 102 goes to older as choice 2.
    if (type >= 0 && type <= 3)
        symbolWithLabel(north, canvas, box, symbols[type].code, symbols[type].factor);
    else if (type == 4)
        letterWithArrow(north, canvas, box);
    else if (type >= 5 && type <= 12)
        Rose(north, canvas, box, type - 5);
    else if (type == 13)
        sunPath(north, canvas, box);
    else if (type == Tnorth::symbolDesign)
        NorthFont(north, canvas, box, north.symbolFont, north.ch());
    else if (type == Tnorth::bitmapDesign || type == Tnorth::metafileDesign)
        picture(north, canvas, box);
    else if (type >= Tnorth::olderDesigns)
        older(north, canvas, box, type - Tnorth::olderDesigns);
    // Each design leaves its own pen, brush and font behind, so the default is applied once here,
    // after whichever was drawn. An empty box returns before the canvas is touched and needs no
    // such step.
    styleman->DefaultCanvas(canvas);
}

void TnorthDraw::NorthFont(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box,
                           const std::string& fontname, int index) {
    // The symbol font is not installed: its codes are drawn as their Unicode symbols.
    const bool symbolFont = fontname == "Wingdings";
    // For other fonts the index is itself the character, with codes below 32 raised to the space,
    // since control codes have no shape to draw.
    setTextFont(canvas, symbolFont ? "DejaVu Sans" : fontname, 100, north.bold, north.italic);
    fontman->drawCharInBox(canvas, symbolFont ? symbolOf(index) : static_cast<char32_t>(std::max(index, 32)),
                           symbolFont ? "DejaVu Sans" : fontname, box);
    setTextFont(canvas, canvas.font().name, canvas.font().height, false, false);
}

// x is the middle and y the top of the square that holds the symbol: size 200 at x = 300 covers
// 200 to 400.
void TnorthDraw::arrowSymbol(plat::Canvas& canvas, int code, int x, int y, int size, TColor colour) {
    const double left = x - size / 2.0;
    canvas.setPen(Tos::solidpen(colour));
    canvas.setBrushColour(colour);
    switch (code) {
        case 217:  // an arrowhead lit from the top left
            canvas.polygon(shape({{500, 80}, {900, 820}, {500, 640}, {100, 820}}, left, y, size));
            // The paler left half is laid over the full arrowhead, so this order matters. The pen
            // keeps the full colour, and the outline stays even.
            canvas.setBrushColour(Tos::FadeColour(colour, kWhite, 60));
            canvas.polygon(shape({{500, 80}, {500, 640}, {100, 820}}, left, y, size));
            break;
        case 225:  // a plain arrow
            canvas.polygon(shape({{500, 60}, {840, 400}, {600, 400}, {600, 940}, {400, 940}, {400, 400}, {160, 400}},
                                 left, y, size));
            break;
        case 233:  // a heavy arrow with a wide barbed head
            canvas.polygon(shape({{500, 40}, {940, 500}, {640, 420}, {640, 940}, {360, 940}, {360, 420}, {60, 500}},
                                 left, y, size));
            break;
        default:  // 241, an outlined arrow
            // Only the brush turns white; the pen set above still draws the outline in the colour.
            canvas.setBrushColour(kWhite);
            canvas.polygon(shape({{500, 60}, {900, 460}, {680, 460}, {680, 940}, {320, 940}, {320, 460}, {100, 460}},
                                 left, y, size));
    }
}

// A margin of an eighth is taken off, then the symbol gets 60% of the remaining height and the
// label 40%. A 200 pixel box has a margin of 25 and h = 150, so c = 90 and the label is 60 high.
void TnorthDraw::symbolWithLabel(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int code,
                                 double factor) {
    const int eighth = roundI(smallerSide(box) / 8.0);
    const plat::Rect inner{box.left + eighth, box.top + eighth, box.right - eighth, box.bottom - eighth};
    const int h = smallerSide(inner);
    if (h <= 0) return;
    const int c = roundI(0.6 * h);
    arrowSymbol(canvas, code, roundI(cx), inner.top - roundI(h / 12.0), roundI(c * factor), north.colour);
    setTextFont(canvas, north.fontname, h - c, north.bold, north.italic);
    const int width = canvas.textWidth(north.northstring);
    // A label that is too wide is set again, smaller in proportion. With h = 150 the limit is 135,
    // and a width of 180 gives 135 / 180 * 60 = 45 for the height. The width is above 0 in this
    // branch, so the division holds.
    if (width > roundI(0.9 * h))
        setTextFont(canvas, north.fontname, roundI(0.9 * h / width * 0.4 * h), north.bold, north.italic);
    canvas.setTextAlign(plat::taCenter | plat::taTop);
    canvas.textOut(roundI(cx), inner.top + c, north.northstring);
}

void TnorthDraw::letterWithArrow(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box) {
    const int h = smallerSide(box);
    setTextFont(canvas, north.fontname, roundI(0.7 * h), north.bold, north.italic);
    canvas.setTextAlign(plat::taCenter | plat::taTop);
    // The letter is the first of NESWstring, so it follows the interface language. The arrow comes
    // afterwards, its thin shaft running over the letter.
    canvas.textOut(roundI(cx), box.top + roundI(0.15 * h), firstCodePoints(north.NESWstring, 1));
    canvas.setBrushColour(north.colour);
    canvas.polygon(shape({{500, 100}, {600, 300}, {520, 235}, {520, 900}, {480, 900}, {480, 235}, {400, 300}},
                         cx - h / 2.0, cy - h / 2.0, h));
}

// Draws a ring of star points around the centre. b is the radius of the tips, a that of the side
// corners, w the angle from a tip to its side corner and s the angle of the first tip. Each point
// is two triangles that share the line from centre to tip, one faded and one in full colour, which
// gives the folded look of a compass rose.
void TnorthDraw::pointGroup(plat::Canvas& canvas, TColor colour, int penWidth, double w, double a, double b, double s,
                            bool shortDiagonals) {
    // A w of 45 makes four points a quarter turn apart; other widths make eight. The exact
    // comparison holds because callers pass the literal 45.
    const int count = w == 45 ? 4 : 8;
    const double spacing = w == 45 ? 90 : 45;
    const auto polar = [this](double radius, double degrees) {
        // Angle 0 points down the page, as y grows downwards, and 90 points right. North is
        // therefore at 180 degrees, where the faded half (theta + w) falls on the left.
        return at(cx + radius * std::sin(degrees * kDegree), cy + radius * std::cos(degrees * kDegree));
    };
    for (const bool side : {false, true}) {
        const TColor c = side ? colour : Tos::FadeColour(colour, kWhite, 60);
        canvas.setPen(Tos::solidpen(c));
        canvas.setPenWidth(penWidth);
        canvas.setBrushColour(c);
        for (int k = 0; k < count; ++k) {
            const double theta = s + k * spacing;
            // With s = 0 the odd points are the diagonals, and their tips are drawn in to 0.8 of
            // b: 64 instead of 80.
            const double tip = shortDiagonals && k % 2 == 1 ? 0.8 * b : b;
            canvas.polygon({at(cx, cy), polar(tip, theta), polar(a, side ? theta - w : theta + w)});
        }
    }
}

// Builds the rose from back to front: the points between the eight winds, the finer ones, a disc,
// then the main star on top. A box of 200 gives R = 80 and r = 28.
void TnorthDraw::Rose(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int choice) {
    const int h = smallerSide(box);
    double R = roundI(0.8 * (h / 2)), r = roundI(0.35 * R);
    const int penWidth = std::max(1, roundI(h * 0.2 / 100));
    const auto group = [&](TColor colour, double w, double a, double b, double s, bool shortDiagonals) {
        pointGroup(canvas, colour, penWidth, w, a, b, s, shortDiagonals);
    };
    canvas.setBrushColour(kWhite);
    if (choice <= 5) group(north.colour1, 22.5, r, R, 22.5, false);
    if (choice == 1 || choice == 3 || choice == 5) {
        // Each call draws eight points 45 degrees apart; starting at 11.25 and at -11.25 they make
        // sixteen together, filling the gaps between the other two stars.
        group(north.colour2, 11.25, roundI(0.4 * R), roundI(0.9 * R), 11.25, false);
        group(north.colour2, 11.25, roundI(0.4 * R), roundI(0.9 * R), -11.25, false);
    }
    // r is widened only now, after the star in colour1 has used the narrow value, so just the main
    // star gets fuller: with R = 80 it grows from 28 to 40.
    if (choice == 2 || choice == 3) r = R / 2;
    if (choice == 4 || choice == 5) {
        canvas.setPen(Tos::solidpen(north.colour));
        canvas.setPenWidth(penWidth);
        canvas.setBrushColour(kWhite);
        // The white disc of radius R / 2 hides the inner parts of the stars drawn so far; the main
        // star must come after it to stay whole.
        canvas.ellipse({roundI(cx - R / 2), roundI(cy - R / 2), roundI(cx + R / 2), roundI(cy + R / 2)});
    }
    if (choice <= 5)
        group(north.colour, 22.5, r, R, 0, true);
    else
        group(north.colour, 45, choice == 7 ? roundI(0.7 * r) : r, R, 0, false);

    // From here R serves the letters alone. With R = 80 it becomes 84 and d is 90.72, which puts
    // the letters just outside the tips.
    R = roundI(1.05 * R);
    const double d = 1.08 * R;
    setTextFont(canvas, north.fontname, 10, north.bold, north.italic);
    canvas.setFontHeight(fontman->fontHeight(canvas, 0.075 * h));
    canvas.setFontColour(north.colour);
    canvas.setTextAlign(plat::taCenter);
    std::u32string letters = utf8ToCodePoints(north.NESWstring);
    // Pads with spaces or cuts to four, so that indexing stays in range whatever NESWstring holds.
    letters.resize(4, U' ');
    const double offsets[4][2] = {{0, -d}, {d, 0}, {0, d}, {-d, 0}};
    for (int i = 0; i < 4; ++i)
        fontman->VCentredText(canvas, roundI(cx + offsets[i][0]), roundI(cy + offsets[i][1]),
                              codePointsToUtf8(std::u32string(1, letters[i])));
}

// Shows where the sun travels between its solstice sunrises and sunsets, as two sectors about the
// centre, with an arrow above. When sunPathAngle finds no angle, only the arrow is drawn.
void TnorthDraw::sunPath(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box) {
    const int h = smallerSide(box);
    const double R = roundI(0.8 * (h / 2));
    canvas.setPenWidth(std::max(1, roundI(h / 100.0)));
    double A = 0;
    if (sunPathAngle(north.latitude, A)) {
        const double flip = north.latitude < 0 ? -1 : 1;
        const auto sector = [&](TColor colour, double radius, double T) {
            canvas.setPen(Tos::solidpen(colour));
            canvas.setPenWidth(std::max(1, roundI(h / 100.0)));
            canvas.setBrushColour(Tos::FadeColour(colour, kWhite, 50));
            std::vector<plat::Point> points{at(cx, cy)};
            for (int n = 0; n <= 40; ++n) {
                // n from 0 to 40 takes the angle from T down to -T, so the sector lies evenly
                // about the meridian. It opens downwards, to the south, and flip turns it upwards
                // for southern latitudes.
                const double angle = T - n * T / 20;
                points.push_back(at(cx + radius * std::sin(angle), cy + flip * radius * std::cos(angle)));
            }
            canvas.polygon(points);
        };
        // The wide sector goes first because the narrow one lies on top of it. With A = 60 degrees
        // the first spans 240 degrees and the second 120; A is at most 90, so the first is never
        // the narrower.
        sector(north.colour2, R, std::numbers::pi - A);
        sector(north.colour1, roundI(0.9 * R), A);
    }
    const int size = roundI(0.4 * h);
    arrowSymbol(canvas, 225, roundI(cx), roundI(cy - h / 2.0), size, north.colour);
}

// Decodes the stored bytes afresh at each draw and returns as soon as the image is placed. Empty
// or undecodable bytes fall through to a white box with a silver edge.
void TnorthDraw::picture(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box) {
    if (north.northType == Tnorth::bitmapDesign) {
        TBitmapRead reader;
        reader.loadFromStream(&north.picture);
        plat::Bitmap bm;
        if (!north.picture.empty() && reader.getAsBMP(bm)) return os->BitmapToBox(canvas, bm, box, kWhite);
    } else {
        plat::Metafile meta;
        if (meta.load(north.picture)) return Tos::MetafileToBox(canvas, meta, box, true);
    }
    canvas.setPen(Tos::solidpen(kSilver));
    canvas.setBrushColour(kWhite);
    canvas.rectangle(box);
}

// Sets font, height and alignment but no colour, which stays as the caller left it; older has made
// it black.
void TnorthDraw::label(plat::Canvas& canvas, const Tnorth& north, int charHeight) {
    setTextFont(canvas, north.fontname, 10, north.bold, north.italic);
    canvas.setFontHeight(fontman->fontHeight(canvas, charHeight));
    canvas.setTextAlign(plat::taCenter | plat::taTop);
}

void TnorthDraw::older(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int choice) {
    // The division is between whole numbers, so R has no half pixel: a side of 101 gives 50.
    const double R = smallerSide(box) / 2;
    const double x = cx, y = cy;
    canvas.setPen(Tos::solidpen(kBlack));
    canvas.setFontColour(kBlack);
    canvas.setBrushColour(kWhite);
    const auto circle = [&](double radius) {
        // The clear brush keeps a circle from covering what is already drawn inside it. Solid is
        // put back because filled sets only the colour of the brush.
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.ellipse({roundI(x - radius), roundI(y - radius), roundI(x + radius), roundI(y + radius)});
        canvas.setBrushStyle(plat::BrushStyle::Solid);
    };
    const auto filled = [&](std::vector<plat::Point> points, TColor colour) {
        canvas.setBrushColour(colour);
        canvas.polygon(points);
    };
    const auto northLabel = [&] {
        // With R = 80 the word is 32 high and its top lies 10 below the centre.
        label(canvas, north, roundI(0.4 * R));
        canvas.textOut(roundI(x), roundI(y + std::lround(R / 8)), north.northstring);
    };
    switch (choice) {
        case 0:
            circle(R);
            filled({at(x - R, y), at(x - 2, y - R), at(x + R - 4, y)}, kBlack);
            northLabel();
            break;
        case 1:
            filled({at(x - R / 2, y - R / 4), at(x, y - R), at(x + R / 2, y - R / 4), at(x, y - R / 2)}, kBlack);
            canvas.polyline({at(x, y + R), at(x, y - R)});
            northLabel();
            break;
        case 2:
            circle(R);
            for (int n = 0; n < 36; ++n) {
                // A tick every 10 degrees starts from the inner circle at 0.7 R. Every third one,
                // at multiples of 30 degrees, reaches R; the others stop at 0.85 R.
                const double a = n * 10 * kDegree, outer = n % 3 == 0 ? R : 0.85 * R;
                canvas.polyline({at(x + outer * std::sin(a), y + outer * std::cos(a)),
                                 at(x + 0.7 * R * std::sin(a), y + 0.7 * R * std::cos(a))});
            }
            circle(0.7 * R);
            canvas.polyline({at(x, y + R), at(x, y - R)});
            canvas.polyline({at(x - R, y), at(x + R, y)});
            filled({at(x - 0.2 * R, y - 0.3 * R), at(x, y - 0.7 * R), at(x + 0.2 * R, y - 0.3 * R)}, kBlack);
            break;
        case 3: {
            // Turns a point about the centre by quarter turns. As y grows downwards the turn is
            // clockwise on the page: a point above the centre moves to the right for quarter 1.
            const auto turned = [&](double px, double py, int quarter) {
                const double a = quarter * std::numbers::pi / 2, dx = px - x, dy = py - y;
                return at(x + dx * std::cos(a) - dy * std::sin(a), y + dx * std::sin(a) + dy * std::cos(a));
            };
            // The white halves of the four points come first, then the grey ones on their other
            // side. With R = 100 a half has its tip 60 from the centre and its side corner 15
            // across and 15 up.
            for (const auto& [side, colour] : {std::pair{-0.15, kWhite}, std::pair{0.15, kGrey}})
                for (int q = 0; q < 4; ++q)
                    filled({turned(x, y, q), turned(x, y - 0.6 * R, q), turned(x + side * R, y - 0.15 * R, q)}, colour);
            setTextFont(canvas, north.fontname, 10, north.bold, north.italic);
            canvas.setFontSize(std::max(1, roundI(R / 6)));
            std::u32string letters = utf8ToCodePoints(north.NESWstring);
            letters.resize(4, U' ');
            const auto letter = [&](int i) { return codePointsToUtf8(std::u32string(1, letters[i])); };
            // Each letter is aligned on the edge that faces the star, so larger type grows
            // outwards and not into the points.
            canvas.setTextAlign(plat::taCenter | plat::taBottom);
            canvas.textOut(roundI(x - 0.02 * R), roundI(y - 0.6 * R), letter(0));
            canvas.setTextAlign(plat::taCenter | plat::taTop);
            canvas.textOut(roundI(x - 0.02 * R), roundI(y + 0.62 * R), letter(2));
            canvas.setTextAlign(plat::taLeft | plat::taTop);
            canvas.textOut(roundI(x + 0.63 * R), roundI(y - R / 12), letter(1));
            canvas.setTextAlign(plat::taRight | plat::taTop);
            canvas.textOut(roundI(x - 0.65 * R), roundI(y - R / 12), letter(3));
            break;
        }
        default:
            // Other choices, such as 7 from type 107, get a bare square outline with the
            // background showing through.
            canvas.setBrushStyle(plat::BrushStyle::Clear);
            canvas.rectangle({roundI(x - R), roundI(y - R), roundI(x + R), roundI(y + R)});
            canvas.setBrushStyle(plat::BrushStyle::Solid);
    }
}
