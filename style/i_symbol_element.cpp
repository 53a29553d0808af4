/*
 * Turns the key=value definition of one symbol element into fields and back, and measures and fits
 * the element's box. Reading goes one key at a time through setproperty, which checks the key
 * against the current kind, hands it to applyKey and lets afterKey bring the derived box up to
 * date. getdef takes the way back and leaves out values that equal the default it names for them.
 * The two bounding box methods share width, height, cx and cy, and for lines and polygons
 * setboundingbox scales by the width and height that getboundingbox last stored.
 */
#include "style/i_symbol_element.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_util.h"

namespace {

constexpr double kFullTurn = 2 * M_PI;
constexpr int kWhite = 0xFFFFFF;

const std::map<std::string, int>& kindCodes() {
    static const std::map<std::string, int> codes{
        {"line", Telement::kLine},         {"polygon", Telement::kPolygon}, {"text", Telement::kText},
        {"circle", Telement::kCircle},     {"rectangle", Telement::kRectangle},
        {"ellipse", Telement::kEllipse},   {"symbol", Telement::kSymbol},   {"image", Telement::kImage}};
    return codes;
}

// The keys each kind reads, besides "type", "rotation" and "repeats".
const std::set<std::string>& keysOf(int kind) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::set<std::string> none;
    static const std::map<int, std::set<std::string>> keys{
        {Telement::kLine, {"line width", "line colour", "fixed line colour", "xy"}},
        {Telement::kPolygon,
         {"line width", "line colour", "fill colour", "transparent", "fixed line colour", "fixed fill colour", "xy"}},
        {Telement::kText,
         {"font height", "font", "text", "bold", "italic", "underline", "outline", "outline width", "colour", "width",
          "height", "cx", "cy", "fixed font colour", "fixed line colour", "fixed fill colour"}},
        {Telement::kCircle,
         {"line width", "line colour", "fill colour", "transparent", "radius", "cx", "cy", "fixed line colour",
          "fixed fill colour"}},
        {Telement::kRectangle,
         {"line width", "line colour", "fill colour", "transparent colour", "halftones", "transparent", "width",
          "height", "cx", "cy", "fixed line colour", "fixed fill colour", "bitmap file", "metafile"}},
        {Telement::kEllipse,
         {"line width", "line colour", "fill colour", "transparent", "width", "height", "cx", "cy",
          "fixed line colour", "fixed fill colour"}},
        {Telement::kSymbol, {"cx", "cy", "multiply", "symbol", "colour"}},
    };
    // Images have no entry of their own and read the keys of a rectangle, which include the bitmap
    // and metafile ones.
    const int table = kind == Telement::kImage ? Telement::kRectangle : kind;
    const auto found = keys.find(table);
    // An element whose kind is still -1 ends here with the empty set, so its kind-specific keys
    // are dropped until "type" has been read.
    return found == keys.end() ? none : found->second;
}

double numberOf(const std::string& value) { return Tos::StrToDoubleUK(value); }

// A whole number, held within the range of an int.
int wholeNumberOf(const std::string& value) {
    // The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. The clamp must come
    // before the cast, because converting a double outside the int range is undefined; 5000000000
    // gives 2147483647.
    const double d = std::trunc(numberOf(value));
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

std::string plainNumber(double d) { return Tos::DoubleToStringUK(d, 6); }

// The blank between x and y is what setPoints splits a point on.
std::string pointText(const xyrec& p) { return Tos::DoubleToStrUK(p.x, 2) + " " + Tos::DoubleToStrUK(p.y, 2); }

// Colour and tint from a colour text, then the effective colour.
void readColour(const std::string& value, int& code, int& tint, int& effective) {
    util->colourFromName(value, code, tint);
    // A negative code skips the fade, since mixing it with white would turn "no colour" into a
    // real one.
    effective = code < 0 ? -1 : Tos::FadeColour(kWhite, code, tint);
}

void addColourLine(std::vector<std::string>& lines, const char* key, int code, int tint) {
    // Writes the definition's code and tint, such as 255:50, and not the faded colour, which
    // readColour works out anew.
    if (code != -1) lines.push_back(std::string(key) + "=" + std::to_string(code) + ":" + std::to_string(tint));
}

void addNumberLine(std::vector<std::string>& lines, const char* key, double value, double byDefault) {
    // The comparison is exact, and the default passed in has to match what the reader assumes when
    // the key is absent.
    if (value != byDefault) lines.push_back(std::string(key) + "=" + plainNumber(value));
}

void addFlagLine(std::vector<std::string>& lines, const char* key, bool on) {
    if (on) lines.push_back(std::string(key) + "=yes");
}

// Quoted when reading would take a quote, a blank or a control character off its ends.
std::string textValue(const std::string& s) {
    // The cast keeps bytes from 128 up out of the test, as a signed char would make them negative
    // and so less than 33. The text must not be empty, because front and back are read unchecked;
    // getdef sees to that.
    const auto loose = [](char c) { return c == '"' || static_cast<unsigned char>(c) < 33; };
    return loose(s.front()) || loose(s.back()) ? '"' + s + '"' : s;
}

std::string unquoted(std::string s) {
    // Takes at most one quote from each end, the reverse of textValue: a text that itself starts
    // and ends with a quote is written with two at each end and gets its own pair back. The second
    // test for empty matters for a lone quote, which the first step has already removed.
    if (!s.empty() && s.front() == '"') s.erase(0, 1);
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

}  // namespace

void Telement::clear() {
    // The assignment of a fresh element overwrites every field, so the owner and the position are
    // saved before it and put back after.
    Tsymbol* const owner = parent;
    const int position = index;
    *this = Telement();
    parent = owner;
    index = position;
}

void Telement::assign(const Telement& e) {
    // The plain copy would also take over e's owner and position, leaving this element pointing
    // into the wrong symbol.
    Tsymbol* const owner = parent;
    const int position = index;
    *this = e;
    parent = owner;
    index = position;
}

void Telement::setRotation(double radians) {
    // fmod keeps the sign of its input, so -90 degrees stays negative and needs a full turn added
    // to become 270.
    double a = std::fmod(radians, kFullTurn);
    if (a < 0) a += kFullTurn;
    // A tiny negative remainder plus a full turn can round to exactly a full turn, which has to
    // become 0 to stay inside the range.
    if (a >= kFullTurn) a = 0;
    const double degrees = a * 180 / M_PI;
    // Angles typed or dragged nearly square become exactly square: 90.6 degrees gives 90, while
    // 91.2 stays.
    for (double quarter : {0.0, 90.0, 180.0, 270.0})
        if (std::abs(degrees - quarter) < 1) a = quarter * M_PI / 180;
    frotation = a;
}

double Telement::rotationDegrees() const { return frotation * 180 / M_PI; }

void Telement::getboundingbox(double& x1, double& y1, double& x2, double& y2) {
    switch (obType) {
        case kLine:
        case kPolygon: {
            bool any = false;
            for (const Txyvalues& part : xy)
                for (const xyrec& p : part) {
                    // An x of 999 belongs to the mark that separates parts, so it must not stretch
                    // the extent.
                    if (p.x == 999) continue;
                    // The first point sets all four limits, so whatever the caller passed in has
                    // no influence on the result.
                    if (!any) x1 = x2 = p.x, y1 = y2 = p.y;
                    x1 = std::min(x1, p.x), x2 = std::max(x2, p.x), y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
                    any = true;
                }
            if (!any) return;
            // These fields are a side effect that setboundingbox relies on. Points (-50, 0) and
            // (50, 20) give width 100, height 20, cx -50 and cy 0.
            width = x2 - x1, height = y2 - y1, cx = x1, cy = y1;
            return;
        }
        // For text cy is the lower edge and not the middle: with cy 0 and height 200 the box runs
        // from 0 to 200 in y, while cx stays the middle in x.
        case kText: x1 = cx - width / 2, x2 = cx + width / 2, y1 = cy, y2 = cy + height; return;
        // A circle's width is its diameter and serves both axes; height is not looked at.
        case kCircle: x1 = cx - width / 2, x2 = cx + width / 2, y1 = cy - width / 2, y2 = cy + width / 2; return;
        case kRectangle:
        case kEllipse:
        case kSymbol:
        case kImage: x1 = cx - width / 2, x2 = cx + width / 2, y1 = cy - height / 2, y2 = cy + height / 2; return;
        default: return;
    }
}

void Telement::setboundingbox(double x1, double y1, double x2, double y2, double fixedx, double fixedy) {
    const double spanx = std::abs(x2 - x1), spany = std::abs(y2 - y1);
    switch (obType) {
        case kLine:
        case kPolygon: {
            // The factor is the new span over the stored one, so getboundingbox must have run
            // since the points last changed. A factor of 0, from a flat element or an empty span,
            // leaves that axis as it is, which avoids a division by zero and keeps the points from
            // collapsing onto one line. With width 100, a span of 150 and fixedx -50, the factor
            // 1.5 moves x = 50 to 100.
            const double fx = width == 0 ? 0 : spanx / width, fy = height == 0 ? 0 : spany / height;
            for (Txyvalues& part : xy)
                for (xyrec& p : part) {
                    if (fx != 0) p.x = fixedx + (p.x - fixedx) * fx;
                    if (fy != 0) p.y = fixedy + (p.y - fixedy) * fy;
                }
            double a = 0, b = 0, c = 0, d = 0;
            // Called for its side effect: width, height, cx and cy must describe the scaled points
            // before the next fit. The four outputs are dropped.
            getboundingbox(a, b, c, d);
            return;
        }
        case kText:
            // The font size keeps the exact span while height is rounded, so a span of 40.4 gives
            // font size 40.4 and height 40.
            width = spanx, fontsize = spany, height = std::round(fontsize), cx = (x1 + x2) / 2, cy = y1;
            changed = true;
            return;
        case kCircle: width = std::max(spanx, spany); break;
        case kRectangle:
        case kEllipse:
        case kImage: width = spanx, height = spany; break;
        case kSymbol:
            // A nested symbol keeps its proportions, so the larger span decides both sides. The
            // grid is 200 wide, hence a box of 100 gives the multiplier 0.5, the inverse of the
            // "multiply" key in applyKey.
            width = height = std::max(spanx, spany);
            size = width / 200;
            break;
        default: return;
    }
    // Reached by the kinds that are placed by their middle; the others have returned above.
    cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
}

void Telement::setproperty(const std::string& key, const std::string& value) {
    if (key == "type") {
        const auto kind = kindCodes().find(value);
        // An unknown kind name leaves the current kind in place.
        if (kind != kindCodes().end()) obType = kind->second;
    } else if (key == "rotation") {
        setRotation(numberOf(value) * M_PI / 180);
    } else if (key == "repeats") {
        repeats = wholeNumberOf(value);
    } else if (keysOf(obType).contains(key)) {
        applyKey(key, value);
    }
    // Runs after each key, since width, height, cx and cy arrive separately and the corners have
    // to follow whichever came last.
    afterKey();
}

void Telement::applyKey(const std::string& key, const std::string& value) {
    // Flags are on for anything but "no", an empty value included.
    const bool on = value != "no";
    // The same field can serve several keys: size is the line width, but the multiplier of a
    // nested symbol. A "fixed … colour" key acts only when its value reads as false, and then
    // clears just the effective colour; it has to follow the colour's own key, which would set
    // that again. "radius" 50 gives width 100.
    if (key == "line width") size = numberOf(value);
    else if (key == "line colour") readColour(value, linec, linet, linecolour);
    else if (key == "fill colour") readColour(value, fillc, fillt, fillcolour);
    else if (key == "transparent colour") readColour(value, tranc, trant, transparentColour);
    else if (key == "colour" && obType == kText) readColour(value, fontc, fontt, fontcolour);
    else if (key == "colour") readColour(value, symbolc, symbolt, symbolcolour);
    else if (key == "fixed line colour" && !Tos::StrAsBool(value)) linecolour = -1;
    else if (key == "fixed fill colour" && !Tos::StrAsBool(value)) fillcolour = -1;
    else if (key == "fixed font colour" && !Tos::StrAsBool(value)) fontcolour = -1;
    else if (key == "xy") setPoints(value);
    else if (key == "transparent") transparent = on;
    else if (key == "halftones") HalfTones = on;
    else if (key == "bold") bold = on;
    else if (key == "italic") italic = on;
    else if (key == "underline") underline = on;
    else if (key == "outline") outline = on;
    else if (key == "outline width") outlinewidth = wholeNumberOf(value);
    else if (key == "font height") fontsize = numberOf(value);
    else if (key == "font") fontname = value;
    else if (key == "text") text = unquoted(value);
    else if (key == "width") width = numberOf(value);
    else if (key == "height") height = numberOf(value);
    else if (key == "cx") cx = numberOf(value);
    else if (key == "cy") cy = numberOf(value);
    else if (key == "radius") width = 2 * numberOf(value);
    else if (key == "multiply") size = numberOf(value), width = height = 200 * size;
    else if (key == "symbol") symbolName = value;
    else if (key == "bitmap file") bitmapfile = value;
    else if (key == "metafile") Tos::memFromHex(meta, value);
}

// Appends to the first part; the pair 999 999 opens a new part, and a point equal to the
// one before it in its part is left out.
void Telement::setPoints(const std::string& value) {
    // Guarantees one part, which xy.back() below needs, and drops the parts after the first.
    xy.resize(1);
    std::string rest = value;
    while (!rest.empty()) {
        std::string point = Tos::Trim(Tos::GetnextEx(rest, ',', false));
        const std::size_t space = point.find(' ');
        // A piece without a blank, such as the empty one between two commas, is no point and is
        // passed over.
        if (space == std::string::npos) continue;
        const xyrec p{numberOf(point.substr(0, space)), numberOf(Tos::Trim(point.substr(space + 1)))};
        if (p.x == 999 && p.y == 999) {
            // The text "0 0,10 0,999 999,5 5" thus ends as two parts, of two points and one; the
            // mark itself is not stored.
            xy.emplace_back();
        } else if (xy.back().empty() || !(xy.back().back() == p)) {
            xy.back().push_back(p);
        }
    }
}

void Telement::afterKey() {
    if (obType == kText) {
        // Height is only ever raised here: font size 250 lifts a height of 200 to 250, font size
        // 100 leaves it. The absolute value lets a negative font size count by its magnitude.
        if (std::abs(fontsize) > height) height = std::round(std::abs(fontsize));
        boxCorners();
        changed = true;
    } else if (obType == kRectangle || obType == kImage || obType == kEllipse) {
        boxCorners();
    }
}

void Telement::boxCorners() {
    // Replaces all points by one part of two, the lower-left and upper-right corners. With cx 10,
    // cy 0, width 40 and height 20 they are (-10, -10) and (30, 10).
    xy = {{{cx - width / 2, cy - height / 2}, {cx + width / 2, cy + height / 2}}};
}

std::vector<std::string> Telement::getdef() const {
    std::vector<std::string> lines;
    // Searches the name table backwards, from code to name. A kind without a name there, such as
    // -1, gets no type line.
    for (const auto& [name, code] : kindCodes())
        if (code == obType) lines.push_back("type=" + name);
    switch (obType) {
        case kLine:
        case kPolygon: {
            addNumberLine(lines, "line width", size, 10);
            addColourLine(lines, "line colour", linec, linet);
            if (obType == kPolygon) addColourLine(lines, "fill colour", fillc, fillt);
            std::string points;
            for (const Txyvalues& part : xy) {
                // Empty parts are skipped before the separator is added, so no separator stands at
                // the start or twice in a row.
                if (part.empty()) continue;
                if (!points.empty()) points += ",999 999";
                // The comma is needed after a separator too, which the test on the whole text
                // covers, because points is no longer empty by then.
                for (const xyrec& p : part) points += (points.empty() ? "" : ",") + pointText(p);
            }
            lines.push_back("xy=" + points);
            break;
        }
        case kText:
            if (fontname != "Arial") lines.push_back("font=" + fontname);
            if (!text.empty()) lines.push_back("text=" + textValue(text));
            addNumberLine(lines, "font height", fontsize, 100);
            addColourLine(lines, "colour", fontc, fontt);
            addNumberLine(lines, "cx", cx, 0);
            addNumberLine(lines, "cy", cy, 0);
            addNumberLine(lines, "width", width, 200);
            addNumberLine(lines, "height", height, 200);
            addFlagLine(lines, "bold", bold);
            addFlagLine(lines, "italic", italic);
            addFlagLine(lines, "underline", underline);
            addFlagLine(lines, "outline", outline);
            addNumberLine(lines, "outline width", outlinewidth, 5);
            break;
        case kSymbol:
            if (!symbolName.empty()) lines.push_back("symbol=" + symbolName);
            addColourLine(lines, "colour", symbolc, symbolt);
            addNumberLine(lines, "cx", cx, 0);
            addNumberLine(lines, "cy", cy, 0);
            addNumberLine(lines, "multiply", size, 1);
            break;
        case kCircle:
        case kRectangle:
        case kEllipse:
        case kImage: writeShapeLines(lines); break;
        default: break;
    }
    // Written in degrees, the unit in which setproperty reads it.
    addNumberLine(lines, "rotation", rotationDegrees(), 0);
    addNumberLine(lines, "repeats", repeats, 1);
    return lines;
}

void Telement::writeShapeLines(std::vector<std::string>& lines) const {
    addNumberLine(lines, "line width", size, 10);
    addColourLine(lines, "line colour", linec, linet);
    addColourLine(lines, "fill colour", fillc, fillt);
    addFlagLine(lines, "transparent", transparent);
    addNumberLine(lines, "cx", cx, 0);
    addNumberLine(lines, "cy", cy, 0);
    // The radius is half the stored width: width 300 gives 150. The width and height lines that
    // follow are ignored when a circle is read, as keysOf does not list them for that kind.
    if (obType == kCircle) addNumberLine(lines, "radius", width / 2, 100);
    addNumberLine(lines, "width", width, 200);
    addNumberLine(lines, "height", height, 200);
    if (obType != kImage) return;
    addColourLine(lines, "transparent colour", tranc, trant);
    // Halftones are on by default, so only the switched-off state needs a line.
    if (!HalfTones) lines.push_back("halftones=no");
    if (!bitmapfile.empty()) lines.push_back("bitmap file=" + bitmapfile);
    // The bytes go out as hex text, which applyKey turns back into bytes.
    if (!meta.empty()) lines.push_back("metafile=" + Tos::hexFromMem(meta));
}
