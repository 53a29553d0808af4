/*
 * Interprets survey notes line by line and turns them into named objects made of points in metres.
 * Tsurvey::execute resets the survey, feeds each line to a TsurveyRun until one fails, then lets
 * finish() work out types, label positions and the extent. A line is first tried as a command and
 * otherwise read as data in the frame of the current section. Origin, units, reference points and
 * results live in Tsurvey; section, rotation, colours and traverse state last for one run. saveto
 * copies the objects into a layer, and SaveToXY writes a layer as notes that execute can read.
 */
#include "raster_tools/i_Survey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "geometry/i_Geom.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRayLength = 1000;  // metres, the rays of bearing and angle sections

// The frame in which data lines are read. It holds from one section word to the next; coordinates
// has no word and is entered by the first data line that comes without a section.
enum class Tsection { none, coordinates, distance, bearing, angle, polar, relativePolar, compass, angleTraverse, offset };

struct TsectionWord {
    const char* word;
    Tsection section;
};
const TsectionWord kSections[] = {
        {"bearing", Tsection::bearing},          {"angle", Tsection::angle},
        {"polar", Tsection::polar},              {"relative polar", Tsection::relativePolar},
        {"distance", Tsection::distance},        {"compass traverse", Tsection::compass},
        {"angle traverse", Tsection::angleTraverse}, {"offset", Tsection::offset},
};

enum class Tshape { box, rect, ellipse, oval, circle };
// Whether a shape keeps the colours set for it or has them overridden after its settings are read.
enum class Tpaint { asSet, white, black };
enum class Tcommand {
    origin, moveOrigin, back, rotation, rotate, style, fillColour, lineColour, lineWidth, moveTo, lineTo,
    relativeLineTo, define, ref1, ref2, linearUnit, angleUnit, close, shape
};

// A command word: what it does, with its unit code or its shape.
struct TcommandWord {
    const char* word;
    Tcommand command;
    // A code for linearUnit or angleUnit; the defaults let the other rows leave it out.
    int unit = 0;
    Tshape shape = Tshape::box;
    Tpaint paint = Tpaint::asSet;
};
// Words must be in lower case, because the typed word is lowered before the lookup. Of two rows
// with the same word the first would win, as emplace does not overwrite.
const TcommandWord kCommands[] = {
        {"origin", Tcommand::origin},
        {"o", Tcommand::origin},
        {"move origin", Tcommand::moveOrigin},
        {"mo", Tcommand::moveOrigin},
        {"back", Tcommand::back},
        {"rotation", Tcommand::rotation},
        {"rotate", Tcommand::rotate},
        {"style", Tcommand::style},
        {"fill colour", Tcommand::fillColour},
        {"fc", Tcommand::fillColour},
        {"line colour", Tcommand::lineColour},
        {"lc", Tcommand::lineColour},
        {"line width", Tcommand::lineWidth},
        {"lw", Tcommand::lineWidth},
        {"start line", Tcommand::moveTo},
        {"move to", Tcommand::moveTo},
        {"m", Tcommand::moveTo},
        {"line to", Tcommand::lineTo},
        {"l", Tcommand::lineTo},
        {"relative line to", Tcommand::relativeLineTo},
        {"define", Tcommand::define},
        {"ref 1", Tcommand::ref1},
        {"ref 2", Tcommand::ref2},
        {"metres", Tcommand::linearUnit, 2},
        {"centimetres", Tcommand::linearUnit, 3},
        {"millimetres", Tcommand::linearUnit, 4},
        {"yards", Tcommand::linearUnit, 52},
        {"feet", Tcommand::linearUnit, 53},
        {"us survey feet", Tcommand::linearUnit, 62},
        {"chains", Tcommand::linearUnit, 63},
        {"minutes", Tcommand::angleUnit, 201},
        {"degrees", Tcommand::angleUnit, 200},
        {"grads", Tcommand::angleUnit, 206},
        {"grades", Tcommand::angleUnit, 206},
        {"close", Tcommand::close},
        {"box", Tcommand::shape, 0, Tshape::box},
        {"bx", Tcommand::shape, 0, Tshape::box},
        {"white box", Tcommand::shape, 0, Tshape::box, Tpaint::white},
        {"wbx", Tcommand::shape, 0, Tshape::box, Tpaint::white},
        {"black box", Tcommand::shape, 0, Tshape::box, Tpaint::black},
        {"bbx", Tcommand::shape, 0, Tshape::box, Tpaint::black},
        {"rect", Tcommand::shape, 0, Tshape::rect},
        {"r", Tcommand::shape, 0, Tshape::rect},
        {"white rect", Tcommand::shape, 0, Tshape::rect, Tpaint::white},
        {"wr", Tcommand::shape, 0, Tshape::rect, Tpaint::white},
        {"black rect", Tcommand::shape, 0, Tshape::rect, Tpaint::black},
        {"br", Tcommand::shape, 0, Tshape::rect, Tpaint::black},
        {"ellipse", Tcommand::shape, 0, Tshape::ellipse},
        {"el", Tcommand::shape, 0, Tshape::ellipse},
        {"oval", Tcommand::shape, 0, Tshape::oval},
        {"circle", Tcommand::shape, 0, Tshape::circle},
};

// The command of a word (lower case), none for a data line.
const TcommandWord* commandOf(const std::string& word) {
    // Built once, on the first call. The pointers stay valid because kCommands is a constant array
    // that lasts as long as the program.
    static const std::unordered_map<std::string, const TcommandWord*> byWord = [] {
        std::unordered_map<std::string, const TcommandWord*> m;
        for (const TcommandWord& c : kCommands) m.emplace(c.word, &c);
        return m;
    }();
    const auto found = byWord.find(word);
    return found == byWord.end() ? nullptr : found->second;
}

std::string lower(std::string s) {
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool sameName(const std::string& x, const std::string& y) { return lower(x) == lower(y); }

// Bearings are in radians, clockwise from the y axis, hence sine for x and cosine for y. A
// distance of 10 at a quarter turn adds 10 to x and nothing to y.
xyrec atBearing(const xyrec& from, double distance, double bearing) {
    return {from.x + distance * std::sin(bearing), from.y + distance * std::cos(bearing)};
}

// turned() and unturned() take a point apart with this and distanceOf and put it together with
// atBearing, so the two must keep the same bearing convention.
double bearingOf(const xyrec& from, const xyrec& to) { return trig->arcTan(to.x - from.x, to.y - from.y); }

double distanceOf(const xyrec& p, const xyrec& q) { return std::hypot(q.x - p.x, q.y - p.y); }

// The item without a "[name]" suffix; the name (the text between "[" and the last character).
std::string withoutSuffix(const std::string& item, std::string* name = nullptr) {
    // "12.5[P1]" returns "12.5" and sets the name to "P1". Without a bracket the name is left
    // untouched, so a caller can pass one string for several items and keep what an earlier one
    // set.
    const std::size_t open = item.find('[');
    if (open == std::string::npos) return item;
    if (name && item.size() >= open + 2) *name = item.substr(open + 1, item.size() - open - 2);
    return Tos::Trim(item.substr(0, open));
}

// One run of the interpreter: the line state over the survey it fills.
class TsurveyRun {
public:
    explicit TsurveyRun(Tsurvey& s) : s_(s) {}

    bool line(std::string text);
    void finish();

private:
    // Takes the next item off rest_, so the order of the calls is the order of the items on the
    // line. What is left in rest_ afterwards serves as comment, settings or name.
    std::string next() { return Tos::GetnextEx(rest_, s_.separator); }
    std::string peek() const {
        std::string copy = rest_;
        return Tos::GetnextEx(copy, s_.separator);
    }
    // Returns false so that a caller can leave with "return fail(...)" or "... || fail(...)".
    bool fail(const std::string& message) {
        s_.errorStr = message;
        return false;
    }
    xyrec origin() const { return {s_.originx, s_.originy}; }
    bool number(const std::string& item, double& v) const { return os->StrToDouble(item, v); }
    // Code 2 is metres, so those values skip the conversion.
    double metres(double v) const { return s_.linearunit == 2 ? v : units->ToMetric(v, s_.linearunit); }
    bool length(const std::string& item, double& v) const {
        if (!number(item, v)) return false;
        v = metres(v);
        return true;
    }
    bool angle(const std::string& item, double& v) const;
    bool distanceItem(const std::string& item, double& v) const {
        if (item.empty()) reportSound();
        return length(item, v);
    }
    // Two numbers (converted and shifted by base) or "xy" and a named point at its place.
    // typed tells whether the position came as numbers.
    bool position(xyrec& p, const xyrec& base, bool shift = true, bool* typed = nullptr);
    xyrec turned(const xyrec& p, const xyrec& about) const;
    xyrec turned(const xyrec& p) const { return turned(p, origin()); }
    xyrec unturned(const xyrec& p) const;
    // False, and the line marked to fail, for a position that is not finite.
    bool finite(const xyrec& p) {
        // The flag lets void helpers such as addPoint and setOrigin refuse a point: they just
        // return, and line() fails the line at its end.
        if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
        finite_ = false;
        return false;
    }

    // The current object is kept as an index because a push_back on things can move the objects
    // and leave a pointer dangling.
    TsurveyObject* current() { return current_ < 0 ? nullptr : &s_.things[static_cast<std::size_t>(current_)]; }
    TsurveyObject& newObject(const std::string& name);
    void addPoint(const xyrec& p);
    void settings(TsurveyObject& o);
    TsurveyRef& setNamed(const std::string& name, const xyrec& p);
    void setOrigin(const xyrec& p, const std::string& name);

    bool command(const std::string& word, bool& handled);
    bool shape(const TcommandWord& w);
    bool closeObject();
    bool dataLine(const std::string& first);
    bool coordinatesHeader(const std::string& name);
    bool header(Tsection section);
    bool reference(xyrec& p, const std::string& message);
    bool startObject(const std::string& name);
    bool continueObject(const std::string& first);
    bool values(const std::string& v1, const std::string& v2, xyrec& p);
    bool crossing(double bearing1, double bearing2, xyrec& p);
    void place(const xyrec& p);

    Tsurvey& s_;
    std::string rest_;
    int current_ = -1;
    Tsection section_ = Tsection::none;
    std::string fill_ = "white", lineColour_ = "black";
    double lineWidth_ = 0.3;
    double rotation_ = 0;
    bool inComment_ = false;
    // Length and bearing from ref 1 to ref 2, worked out by header() for those sections that need
    // them.
    double baseLength_ = 0, baseBearing_ = 0;
    // Bearing of the last traverse leg in radians, before the rotation is applied.
    double previousLeg_ = 0;
    bool firstLeg_ = true;
    std::string named_;  // the "[name]" suffix of the line's values
    bool finite_ = true;  // no position of the line was out of range
};

// Result in radians. Code 201 reads degrees and minutes written as D.MM: 12.30 has the whole part
// 12, and 0.30 * 100 / 60 = 0.5, so 12.5 degrees. trunc cuts towards zero, so -12.30 gives -12.5.
// With 206, 200 units make half a turn; any other code counts as degrees.
bool TsurveyRun::angle(const std::string& item, double& v) const {
    if (!number(item, v)) return false;
    switch (s_.angleunit) {
        case 201: {
            const double whole = std::trunc(v);
            v = (whole + (v - whole) * 100 / 60) * kPi / 180;
            break;
        }
        case 206:
            v *= kPi / 200;
            break;
        default:
            v *= kPi / 180;
    }
    return true;
}

// With base (100, 200), "5, 7" in metres becomes (105, 207), or (5, 7) without shift. A named
// point is taken as stored, with neither base nor unit applied, and an unknown name fails. The
// second number may carry a "[name]" suffix, which is dropped here. Callers add their own message,
// since this sets none.
bool TsurveyRun::position(xyrec& p, const xyrec& base, bool shift, bool* typed) {
    const std::string first = next();
    if (typed) *typed = lower(first) != "xy";
    if (lower(first) == "xy") {
        const std::string name = next();
        for (const TsurveyRef& r : s_.defined)
            if (sameName(r.name, name)) {
                p = {r.x, r.y};
                return true;
            }
        return false;
    }
    double x = 0, y = 0;
    if (!length(first, x) || !length(withoutSuffix(next()), y)) return false;
    p = shift ? xyrec{x + base.x, y + base.y} : xyrec{x, y};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

xyrec TsurveyRun::turned(const xyrec& p, const xyrec& about) const {
    // Without a rotation the point comes back bit for bit, not rounded by the way through distance
    // and bearing. A positive rotation turns clockwise: a quarter turn about (0, 0) takes (0, 10)
    // to (10, 0).
    if (rotation_ == 0) return p;
    return atBearing(about, distanceOf(about, p), bearingOf(about, p) + rotation_);
}

// The inverse of turned(p). Stored points are already turned, so a traverse has to undo that
// before it measures the next leg from one of them.
xyrec TsurveyRun::unturned(const xyrec& p) const {
    if (rotation_ == 0) return p;
    return atBearing(origin(), distanceOf(origin(), p), bearingOf(origin(), p) - rotation_);
}

// The object copies the style, colours and width in force now, so later commands do not change it.
// It becomes the current one and starts a new traverse. The reference holds until the next object
// is added.
TsurveyObject& TsurveyRun::newObject(const std::string& name) {
    TsurveyObject o;
    o.name = name;
    o.style = s_.style;
    o.colourstr = fill_;
    o.linecolourstr = lineColour_;
    o.linewid = lineWidth_;
    s_.things.push_back(std::move(o));
    current_ = static_cast<int>(s_.things.size()) - 1;
    firstLeg_ = true;
    return s_.things.back();
}

// Needs a current object. A point exactly equal to the last one is skipped, so no segment has zero
// length.
void TsurveyRun::addPoint(const xyrec& p) {
    if (!finite(p)) return;
    Txyvalues& xy = current()->xy;
    if (xy.empty() || xy.back().x != p.x || xy.back().y != p.y) xy.push_back(p);
}

// Up to three items after the values that place an object: fill colour, line colour, width.
void TsurveyRun::settings(TsurveyObject& o) {
    // With nothing left on the line, the object keeps the style and colours newObject gave it. Any
    // setting at all drops the style name, and an empty item leaves its colour as it was.
    if (rest_.empty()) return;
    o.style.clear();
    if (const std::string fill = next(); !fill.empty()) o.colourstr = fill;
    if (const std::string line = next(); !line.empty()) o.linecolourstr = line;
    if (!rest_.empty()) o.linewid = os->StrToDouble(rest_);
}

// Names are compared without regard to case. A known name is moved to the new place and keeps its
// first spelling; its comment stays too, unless the caller replaces it. The reference holds until
// the next name is added.
TsurveyRef& TsurveyRun::setNamed(const std::string& name, const xyrec& p) {
    for (TsurveyRef& r : s_.defined)
        if (sameName(r.name, name)) {
            r.x = p.x;
            r.y = p.y;
            return r;
        }
    s_.defined.push_back({name, p.x, p.y, {}});
    return s_.defined.back();
}

// Each origin set here is also pushed on oXY, which "back" unwinds. A name already in use is moved
// instead of added twice. A position that is not finite leaves the origin as it was.
void TsurveyRun::setOrigin(const xyrec& p, const std::string& name) {
    if (!finite(p)) return;
    s_.originx = p.x;
    s_.originy = p.y;
    s_.oXY.push_back(p);
    if (name.empty()) return;
    for (Torigin& o : s_.originnames)
        if (sameName(o.name, name)) {
            o.x = p.x;
            o.y = p.y;
            return;
        }
    s_.originnames.push_back({name, p.x, p.y});
}

bool TsurveyRun::line(std::string text) {
    // Cut first, so a "(*" or "*)" behind "//" has no effect.
    if (const std::size_t slash = text.find("//"); slash != std::string::npos) text.erase(slash);
    if (inComment_) {
        const std::size_t close = text.find("*)");
        if (close == std::string::npos) return true;
        text.erase(0, close + 2);
        inComment_ = false;
    }
    if (const std::size_t open = text.find("(*"); open != std::string::npos) {
        text.erase(open);
        inComment_ = true;
    }
    // A line that is empty after the cuts does nothing, and the current object stays open. "!"
    // marks a comment in the first column.
    if (text.empty() || text.front() == '!') return true;
    const std::string trimmed = Tos::Trim(text);
    // Handled before the line is split, because the items depend on the separator this line sets.
    // "separator = ;" makes it ";", and without a value the old one stays.
    if (lower(trimmed.substr(0, 9)) == "separator") {
        const std::size_t equals = trimmed.find('=');
        if (equals != std::string::npos) {
            const std::string value = Tos::Trim(trimmed.substr(equals + 1));
            if (!value.empty()) s_.separator = value.front();
        }
        return true;
    }
    rest_ = text;
    const std::string first = next();
    // An empty first item, as in a line that starts with the separator, ends the current object.
    // After that, a name that looks like a number can start a new one.
    if (first.empty()) {
        current_ = -1;
        return true;
    }
    bool handled = false;
    finite_ = true;
    bool ok = command(lower(Tos::Trim(first)), handled);
    if (!handled) ok = dataLine(first);
    // The message about the finite number is used just when nothing else failed, so an earlier
    // message is kept.
    return ok && (finite_ || fail("The point is not a finite number"));
}

// The commands of the language; handled stays false for a data line.
bool TsurveyRun::command(const std::string& word, bool& handled) {
    const TcommandWord* c = commandOf(word);
    handled = c != nullptr;
    if (!c) return false;
    xyrec p;
    switch (c->command) {
        case Tcommand::origin:
            // Without a separator the rest is the name of an earlier origin. Recalling it does not
            // push it on oXY.
            if (rest_.find(s_.separator) == std::string::npos) {
                for (const Torigin& o : s_.originnames)
                    if (sameName(o.name, rest_)) {
                        s_.originx = o.x;
                        s_.originy = o.y;
                        return true;
                    }
                return fail("");
            }
            // These coordinates are absolute: neither the old origin nor the rotation is applied,
            // unlike "move origin".
            if (!position(p, origin(), false)) return fail("Invalid coordinates");
            setOrigin(p, next());
            return true;
        case Tcommand::moveOrigin:
            if (!position(p, origin())) return fail("Invalid coordinates");
            // The step is turned with the rotation: from (100, 100) with a quarter turn, "0, 10"
            // leads to (110, 100).
            setOrigin(turned(p), next());
            return true;
        case Tcommand::back:
            // The last entry is the origin set last, so going back needs one before it.
            if (s_.oXY.size() < 2) return fail("No origin to go back to");
            s_.oXY.pop_back();
            s_.originx = s_.oXY.back().x;
            s_.originy = s_.oXY.back().y;
            return true;
        case Tcommand::rotation:
        case Tcommand::rotate: {
            double r = 0;
            if (!angle(next(), r)) return fail("Invalid angle");
            // "rotation" replaces the angle, "rotate" adds to it.
            rotation_ = c->command == Tcommand::rotation ? r : rotation_ + r;
            return true;
        }
        case Tcommand::style:
            s_.style = rest_;
            return true;
        case Tcommand::fillColour:
            fill_ = rest_;
            return true;
        case Tcommand::lineColour:
            lineColour_ = rest_;
            return true;
        case Tcommand::lineWidth:
            return number(rest_, lineWidth_) || fail("");
        case Tcommand::moveTo: {
            if (!position(p, origin())) return fail("Invalid coordinates");
            // Created after the position has been read, so a line with bad coordinates leaves no
            // object behind.
            TsurveyObject& o = newObject(next());
            settings(o);
            addPoint(turned(p));
            return true;
        }
        case Tcommand::lineTo:
            if (!current()) return fail("");
            if (!position(p, origin())) return fail("Invalid coordinates");
            addPoint(turned(p));
            return true;
        case Tcommand::relativeLineTo: {
            if (!current() || current()->xy.empty()) return fail("");
            // This point is already turned, so the step is turned about it and not about the
            // origin. From (10, 10) with a quarter turn, "0, 5" leads to (15, 10).
            const xyrec last = current()->xy.back();
            if (!position(p, last)) return fail("Invalid coordinates");
            addPoint(turned(p, last));
            return true;
        }
        case Tcommand::define: {
            const std::string name = next();
            if (name.empty() || !position(p, origin())) return fail("Invalid \"define\"");
            // The position is stored as read, shifted by the origin but not turned.
            setNamed(name, p).comment = rest_;
            return true;
        }
        case Tcommand::ref1:
        case Tcommand::ref2:
            if (!position(p, origin())) return fail("Invalid \"" + word + "\"");
            (c->command == Tcommand::ref1 ? s_.a : s_.b) = p;
            return true;
        case Tcommand::linearUnit:
            s_.linearunit = c->unit;
            return true;
        case Tcommand::angleUnit:
            s_.angleunit = c->unit;
            return true;
        case Tcommand::close:
            return closeObject();
        case Tcommand::shape:
            return shape(*c);
    }
    return false;
}

// A rectangle or an ellipse from four plain numbers, then its name and settings.
bool TsurveyRun::shape(const TcommandWord& w) {
    const bool ellipse = w.shape == Tshape::ellipse || w.shape == Tshape::oval || w.shape == Tshape::circle;
    const std::string invalid = ellipse ? "Invalid ellipse" : "Invalid box";
    double v[4] = {};
    // A circle has a centre and one radius. The others need four numbers: two corners for box and
    // ellipse, a corner and a size for rect, a centre and a full width and height for oval.
    const int count = w.shape == Tshape::circle ? 3 : 4;
    for (int i = 0; i < count; ++i)
        if (!length(next(), v[i])) return fail(invalid);
    const double ox = s_.originx, oy = s_.originy;
    xyrec c1, c2;  // the corners of the box
    // Each form becomes two opposite corners. With the origin at (0, 0), rect 10, 20, 5, 5 gives
    // (10, 20) and (15, 25); oval 10, 20, 6, 4 gives (7, 18) and (13, 22); circle 10, 20, 3 gives
    // (7, 17) and (13, 23).
    switch (w.shape) {
        case Tshape::box:
        case Tshape::ellipse:
            c1 = {v[0] + ox, v[1] + oy};
            c2 = {v[2] + ox, v[3] + oy};
            break;
        case Tshape::rect:
            c1 = {v[0] + ox, v[1] + oy};
            c2 = {c1.x + v[2], c1.y + v[3]};
            break;
        case Tshape::oval:
            c1 = {v[0] + ox - v[2] / 2, v[1] + oy - v[3] / 2};
            c2 = {v[0] + ox + v[2] / 2, v[1] + oy + v[3] / 2};
            break;
        case Tshape::circle:
            c1 = {v[0] + ox - v[2], v[1] + oy - v[2]};
            c2 = {v[0] + ox + v[2], v[1] + oy + v[2]};
            break;
    }
    TsurveyObject& o = newObject(next());
    settings(o);
    // Comes after settings(), so it overrides colours given on the line; the line width given
    // there stays.
    if (w.paint != Tpaint::asSet) {
        o.style.clear();
        o.colourstr = o.linecolourstr = w.paint == Tpaint::white ? "white" : lineColour_;
    }
    if (ellipse) {
        // 91 points in steps of 4 degrees: k = 90 is the full 360, which brings the outline back
        // to its start at the middle of the c2.y side.
        for (int k = 0; k <= 90; ++k) {
            const double t = 4 * k * kPi / 180;
            addPoint(turned({(c1.x + c2.x) / 2 + (c2.x - c1.x) * std::sin(t) / 2,
                             (c1.y + c2.y) / 2 + (c2.y - c1.y) * std::cos(t) / 2}));
        }
        return true;
    }
    // The first corner is repeated at the end to close the outline. Each corner is turned by
    // itself, so a rotated box keeps its shape.
    for (const xyrec& p : {c1, xyrec{c1.x, c2.y}, c2, xyrec{c2.x, c1.y}, c1}) addPoint(turned(p));
    return true;
}

// The misclosure spread along the chain in proportion to distance: the last point lands on
// the first.
bool TsurveyRun::closeObject() {
    // Take (0, 0), (10, 0), (10, 10), (0, 10), (6, 2): the chain is 40 long and misses its start
    // by (-6, -2). The second point, 10 along, gets a quarter of that and moves to (8.5, -0.5);
    // the fourth, 30 along, gets three quarters and moves to (-4.5, 8.5).
    TsurveyObject* o = current();
    if (!o || o->xy.size() < 4) return fail("No object to \"close\"");
    Txyvalues& xy = o->xy;
    std::vector<double> along(xy.size(), 0);
    // All distances are measured before any point moves, as the shares must come from the chain as
    // surveyed.
    for (std::size_t k = 1; k < xy.size(); ++k) along[k] = along[k - 1] + distanceOf(xy[k - 1], xy[k]);
    const double whole = along.back();
    // The corrections below divide by this length.
    if (whole == 0) return fail("The object has no length to close");
    const double dx = xy.front().x - xy.back().x, dy = xy.front().y - xy.back().y;
    for (std::size_t k = 1; k < xy.size(); ++k) {
        xy[k].x += dx * along[k] / whole;
        xy[k].y += dy * along[k] / whole;
    }
    // Copied so that both ends are exactly equal, whatever rounding the shares left.
    xy.back() = xy.front();
    return true;
}

// --- data lines, read in the frame of the current section ---

Tsection sectionOf(const std::string& word) {
    for (const TsectionWord& w : kSections)
        if (word == w.word) return w.section;
    return Tsection::none;
}

// A number continues the current object, so a name that reads as a number can start an object just
// when none is open. Anything else closes the current object first and is then tried as a section
// word, as the first line of a run without a section, or as the name of a new object.
bool TsurveyRun::dataLine(const std::string& first) {
    double probe = 0;
    if (current() && number(withoutSuffix(first), probe)) return continueObject(first);
    current_ = -1;
    const Tsection keyword = sectionOf(lower(Tos::Trim(first)));
    if (keyword != Tsection::none) return header(keyword);
    if (section_ == Tsection::none) return coordinatesHeader(first);
    return startObject(first);
}

// The first data line of a run without a section word: name, position [, comment].
bool TsurveyRun::coordinatesHeader(const std::string& name) {
    section_ = Tsection::coordinates;
    xyrec p;
    if (!position(p, origin())) return fail("Invalid coordinate");
    TsurveyObject& o = newObject(name);
    o.comment = rest_;
    addPoint(turned(p));
    return true;
}

// A reference position, not turned; typed numbers are remembered in other.
bool TsurveyRun::reference(xyrec& p, const std::string& message) {
    bool typed = false;
    if (!position(p, origin(), true, &typed)) return fail(message);
    // Exact duplicates are left out, so a reference point used by several sections is listed once.
    if (typed && std::none_of(s_.other.begin(), s_.other.end(), [&p](const xyrec& q) { return q.x == p.x && q.y == p.y; }))
        s_.other.push_back(p);
    return true;
}

// Polar needs one reference point and the traverses none, as their start comes with each object's
// name. The remaining sections read ref 1 and ref 2 in that order from the same line, and then
// prepare the base values that values() relies on.
bool TsurveyRun::header(Tsection section) {
    section_ = section;
    switch (section) {
        case Tsection::polar:
            return position(s_.a, origin()) || fail("Invalid coordinate");
        case Tsection::compass:
        case Tsection::angleTraverse:
            return true;
        default:
            break;
    }
    if (!reference(s_.a, "Invalid ref 1 coordinate") || !reference(s_.b, "Invalid ref 2 coordinate")) return false;
    if (section == Tsection::distance || section == Tsection::offset) baseLength_ = distanceOf(s_.a, s_.b);
    if (section != Tsection::bearing) baseBearing_ = bearingOf(s_.a, s_.b);
    return true;
}

// The point turned and added, a "[name]" suffix set to it, the line's rest the comment of
// an object's first point.
void TsurveyRun::place(const xyrec& p) {
    const xyrec q = turned(p);
    if (!finite(q)) return;
    // Has to be asked before addPoint, which makes the list non-empty.
    const bool firstPoint = current()->xy.empty();
    addPoint(q);
    if (firstPoint) current()->comment = rest_;
    // The name gets the turned point, so a later "xy" reference meets the object where it was
    // drawn.
    if (!named_.empty()) setNamed(named_, current()->xy.back());
}

// A data line that names a new object of the current section: the values, then settings.
bool TsurveyRun::startObject(const std::string& name) {
    named_.clear();
    xyrec p;
    const bool traverse = section_ == Tsection::compass || section_ == Tsection::angleTraverse;
    // A traverse starts from a position, and its angles and distances follow on the next lines. In
    // the coordinates section, "xy" has to go through position() because values() accepts numbers
    // alone.
    if (traverse || (section_ == Tsection::coordinates && lower(peek()) == "xy")) {
        if (!position(p, origin())) return fail("Invalid coordinate");
    } else {
        const std::string v1 = next(), v2 = next();
        if (!values(v1, v2, p)) return false;
    }
    // The values are checked first, so a refused line adds no object. place() must come before
    // settings(), because it takes the comment from rest_, which settings() uses up.
    TsurveyObject& o = newObject(name);
    place(p);
    settings(o);
    return true;
}

// The first item has already been taken off the line as a value, so just the second is read here.
// The section decides what the pair means, even for an object begun by a command such as "move
// to".
bool TsurveyRun::continueObject(const std::string& first) {
    named_.clear();
    const std::string v2 = next();
    xyrec p;
    if (!values(first, v2, p)) return false;
    place(p);
    return true;
}

// The crossing of the rays of kRayLength metres from the two reference points.
bool TsurveyRun::crossing(double bearing1, double bearing2, xyrec& p) {
    TlineMan& lines = sharedToolbox();
    const xyrec end1 = atBearing(s_.a, kRayLength, bearing1), end2 = atBearing(s_.b, kRayLength, bearing2);
    // The rays are tested as segments, so bearings that would meet farther out than kRayLength are
    // refused. u1 is the share of the first ray up to the crossing: 0.25 means 250 m from ref 1.
    // It sits in the shared toolbox and must be read before that is used again.
    if (!lines.linesCross(s_.a, end1, s_.b, end2)) return fail("Lines do not cross");
    p = {s_.a.x + (end1.x - s_.a.x) * lines.u1, s_.a.y + (end1.y - s_.a.y) * lines.u1};
    return true;
}

// The line's two values as a point, by section.
bool TsurveyRun::values(const std::string& v1, const std::string& v2, xyrec& p) {
    // Both calls write to named_, so if each value has a suffix the second one counts.
    const std::string first = withoutSuffix(v1, &named_), second = withoutSuffix(v2, &named_);
    double x = 0, y = 0;
    switch (section_) {
        // An object begun by a command can be continued before any section is set; its lines are
        // then read as coordinates.
        case Tsection::none:
        case Tsection::coordinates:
            if (!length(first, x) || !length(second, y)) return fail("Invalid coordinate");
            p = {x + s_.originx, y + s_.originy};
            return true;
        case Tsection::distance: {
            if (!distanceItem(first, x)) return fail("Invalid distance from ref 1");
            if (!distanceItem(second, y)) return fail("Invalid distance from ref 2");
            const double d1 = std::fabs(x), d2 = std::fabs(y), l = baseLength_;
            // Without this test there may be no triangle to solve: with a base of 10, distances of
            // 3 and 4 cannot meet.
            if (d1 + l < d2 || d2 + l < d1 || d1 + d2 < l) return fail("These distances are too long for this base line");
            // The angle at ref 1, opposite the distance from ref 2. For ref 1 (0, 0), ref 2 (0, 5)
            // and distances 3 and 4 it is about 53.13 degrees, which puts the point at (2.4, 1.8).
            // A negative first distance takes the other side of the base line, (-2.4, 1.8); the
            // sign of the second has no effect.
            const double turn = trig->AngleFromKnownSides(d2, l, d1);
            p = atBearing(s_.a, d1, x > 0 ? baseBearing_ + turn : baseBearing_ - turn);
            return true;
        }
        case Tsection::bearing:
            if (!angle(first, x) || !angle(second, y)) return fail("Invalid angle");
            return crossing(x, y, p);
        case Tsection::angle:
            if (!angle(first, x) || !angle(second, y)) return fail("Invalid angle");
            // Each angle is measured from the base line as seen from its own end, hence the half
            // turn at ref 2. With ref 1 (0, 0) and ref 2 (0, 10), angles of 45 and -45 degrees
            // give bearings 45 and 135, which cross at (5, 5).
            return crossing(baseBearing_ + x, baseBearing_ + kPi + y, p);
        case Tsection::polar:
        case Tsection::relativePolar:
            if (!angle(first, x)) return fail("Invalid angle");
            if (!distanceItem(second, y)) return fail("Invalid distance");
            // Polar angles are bearings from the y axis; relative ones start from the direction of
            // ref 2.
            p = atBearing(s_.a, y, section_ == Tsection::polar ? x : baseBearing_ + x);
            return true;
        case Tsection::compass:
        case Tsection::angleTraverse: {
            if (!angle(first, x)) return fail("Invalid angle");
            if (!distanceItem(second, y)) return fail("Invalid distance");
            // After the first leg, an angle traverse measures clockwise from the direction back to
            // the previous station. A leg at 90 degrees followed by an angle of 270 gives 90 - 180
            // + 270 = 180. The first leg has no leg behind it, so its value is taken as a bearing.
            const double bearing = section_ == Tsection::compass || firstLeg_ ? x : previousLeg_ - kPi + x;
            // place() turns the result, so the leg has to start from the unturned station or the
            // rotation would be applied twice. A station exists here, as a line that fails to
            // place its point ends the run.
            p = atBearing(unturned(current()->xy.back()), y, bearing);
            previousLeg_ = bearing;
            firstLeg_ = false;
            return true;
        }
        case Tsection::offset: {
            if (!length(first, x)) return fail("Invalid distance");
            if (!length(second, y)) return fail("Invalid offset");
            // Both the share along the base line and its direction need two distinct reference
            // points.
            if (baseLength_ == 0) return fail("The base line has no length");
            // The distance runs from ref 1 towards ref 2, and a positive offset lies to the right.
            // With ref 1 (0, 0) and ref 2 (0, 10), a distance of 4 and an offset of 2 give (2, 4).
            // Distances below 0 or beyond the base length extend the line.
            const double f = x / baseLength_;
            p = {s_.a.x + (s_.b.x - s_.a.x) * f + y * std::cos(baseBearing_),
                 s_.a.y + (s_.b.y - s_.a.y) * f - y * std::sin(baseBearing_)};
            return true;
        }
    }
    return false;
}

// Objects without points dropped; each one's type, label position and the extent.
void TsurveyRun::finish() {
    // This shifts the places in things, so current_ no longer fits and no line may be read after
    // finish().
    std::erase_if(s_.things, [](const TsurveyObject& o) { return o.xy.empty(); });
    TlineMan& lines = sharedToolbox();
    bool first = true;
    for (TsurveyObject& o : s_.things) {
        o.obType = o.xy.size() == 1 ? 1 : lines.closed(o.xy) ? 6 : 2;
        if (o.obType == 1) {
            o.seedx = o.xy[0].x;
            o.seedy = o.xy[0].y;
        } else if (o.obType == 2) {
            lines.LineMidPoint(o.seedx, o.seedy, o.xy);
        } else {
            lines.seedPoint(o.seedx, o.seedy, o.xy);
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        lines.bounds(x1, y1, x2, y2, o.xy);
        // The first object replaces the 0 to 1 box from clear(), which would otherwise be drawn
        // into the extent. With no objects that box stays.
        s_.minx = first ? x1 : std::min(s_.minx, x1);
        s_.miny = first ? y1 : std::min(s_.miny, y1);
        s_.maxx = first ? x2 : std::max(s_.maxx, x2);
        s_.maxy = first ? y2 : std::max(s_.maxy, y2);
        first = false;
    }
}

}  // namespace

// --- the survey ---

namespace {

// "," or, where the decimal separator is a comma, ";".
char defaultSeparator() { return os && os->decimalseparator == u',' ? ';' : ','; }

}  // namespace

Tsurvey::Tsurvey() : separator(defaultSeparator()) { clear(); }

// Leaves separator and style alone: execute() empties style itself, while a separator set by one
// run stays in force for the next.
void Tsurvey::clear() {
    originnames.clear();
    defined.clear();
    things.clear();
    oXY.clear();
    other.clear();
    minx = miny = 0;
    maxx = maxy = 1;
    linearunit = 2;
    angleunit = 200;
    errorLine = -1;
    errorStr.clear();
    errorstart = errorlength = 0;
    originx = originy = 0;
}

// Stops at the first line that fails and keeps what was read before it. With an empty list the
// result is false although errorLine stays -1, so errorLine alone does not tell success.
bool Tsurvey::execute(const TStringList& list) {
    clear();
    style.clear();
    if (list.empty()) {
        errorStr = "No data";
        return false;
    }
    TsurveyRun run(*this);
    bool ok = true;
    for (int i = 0; i < list.count() && ok; ++i) {
        ok = run.line(list[i]);
        if (ok) {
            // Counts one character for each line break, so on failure errorstart is the offset of
            // the failing line. If "abc" passes and the next line fails, it is 4.
            errorstart += static_cast<int>(list[i].size()) + 1;
        } else {
            errorLine = i;
            errorlength = static_cast<int>(list[i].size());
        }
    }
    // Runs after a failure too, so the objects read so far have their types and extent.
    run.finish();
    return ok;
}

bool Tsurvey::loadfromfile(const std::string& filename) {
    TStringList list;
    if (!list.loadFromFile(filename)) {
        clear();
        errorStr = "The file could not be read: " + filename;
        return false;
    }
    return execute(list);
}

// Replaces what the layer held. Comment and style name become columns, filled in just where an
// object has them, and the bounds are refreshed once all objects are in.
void Tsurvey::saveto(TgobArray& g) const {
    g.clear();
    Tcolumns& columns = g.getColumns();
    columns.findOrAdd("comment", 1);
    columns.findOrAdd("style name", 1);
    const int comment = columns.indexOf("comment"), styleName = columns.indexOf("style name");
    for (const TsurveyObject& o : things) {
        if (o.xy.empty()) continue;
        Tgob* gob = g.getItem(g.add(o.obType, o.xy));
        gob->setCaption(o.name);
        if (!o.comment.empty()) gob->setcol(comment, o.comment);
        if (!o.style.empty()) gob->setcol(styleName, o.style);
    }
    g.updateBounds();
}

void Tsurvey::SaveToXY(const TgobArray& g, TStringList& list) const {
    list.clear();
    // Uses the default separator and not this survey's own, because a new Tsurvey starts with that
    // one and the notes contain no separator line.
    const std::string sep(1, defaultSeparator()), between = sep + " ";
    const auto number = [](double v) { return os->DoubleToStr(v, 3); };
    // One part is the name with the first point, then a line for each further point, then an empty
    // line: "A,1.000, 2.000" and "3.000, 4.000", say. The name on the first line is what makes the
    // reader start a new object.
    const auto part = [&](const std::string& name, const Txyvalues& xy) {
        for (std::size_t i = 0; i < xy.size(); ++i)
            list.add((i == 0 ? name + sep : std::string()) + number(xy[i].x) + between + number(xy[i].y));
        list.add("");
    };
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob* gob = g.getItem(i);
        const int type = gob->obType();
        // Other types have no form in the notes and are left out.
        if ((type != 1 && type != 2 && type != 6) || gob->xy.empty()) continue;
        const std::string caption = gob->caption();
        part(caption.empty() ? gob->id() : caption, gob->xy[0]);
        // The notes know no nested outlines, so each hole is written as an object of its own. For
        // types 1 and 2 just the first part is written.
        if (type == 6)
            for (std::size_t h = 1; h < gob->xy.size(); ++h) part("hole", gob->xy[h]);
    }
}

bool Tsurvey::SaveToXY(const TgobArray& g, const std::string& target) const {
    TStringList list;
    SaveToXY(g, list);
    return saveFileAtomically(target, list.text());
}
