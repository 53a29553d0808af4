/*
 * Evaluates a formula as a chain of nested levels. Items passed to add travel down to the
 * innermost open level, and a closing bracket turns that level's result into a single text operand
 * of the level around it. Once the last item is fed, the caller asks the outermost level for
 * value() or StrValue(), which folds the items from left to right and then applies the level's
 * function. valid must be read after that call, because evaluation itself can clear it, and a
 * cleared flag passes outward as levels close.
 */
#include "database/i_formula_bracket.h"

#include <clocale>
#include <cmath>
#include <cwctype>
#include <numbers>

#include "database/i_sqlite_links.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_unicode.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double serialNumber() { return LinkMan ? LinkMan->serialNumber : 0; }

// One step of a numeric level: running value, operator, operand; false for an unknown
// operator or a division by zero.
bool applyOperator(const std::string& op, double operand, double& running) {
    // The first character picks the case. Operators beginning with < or > are then compared whole,
    // because several share that character.
    switch (op.empty() ? '\0' : op[0]) {
        case '*': running *= operand; return true;
        case '+': running += operand; return true;
        case '-': running -= operand; return true;
        case '/':
            if (operand == 0) return false;
            running /= operand;
            return true;
        // A comparison replaces the running value by 1 or 0 and the fold goes on from there: 2 < 3
        // + 4 gives 1 + 4 = 5.
        case '=': running = running == operand ? 1 : 0; return true;
        case '<':
            if (op == "<") running = running < operand ? 1 : 0;
            else if (op == "<=") running = running <= operand ? 1 : 0;
            else if (op == "<>") running = running != operand ? 1 : 0;
            else return false;
            return true;
        case '>':
            if (op == ">") running = running > operand ? 1 : 0;
            else if (op == ">=") running = running >= operand ? 1 : 0;
            else return false;
            return true;
        default: return false;
    }
}

// A numeric level's function; false when the value lies outside its domain.
bool applyFunction(const std::string& function, double& v) {
    // A name matched by no branch, such as the empty one of a plain bracket, leaves v unchanged
    // and succeeds.
    if (function == "sin") v = std::sin(v * kDegree);
    else if (function == "cos") v = std::cos(v * kDegree);
    else if (function == "tan") v = std::tan(v * kDegree);
    else if (function == "arcsin") v = trig->ArcSin(v) / kDegree;
    else if (function == "arccos") v = trig->ArcCos(v) / kDegree;
    else if (function == "sqr") v = v * v;
    else if (function == "serial") v += serialNumber();
    else if (function == "sqrt") {
        if (v < 0) return false;
        v = std::sqrt(v);
    } else if (function == "log") {
        if (v <= 0) return false;
        v = std::log(v);
    } else if (function == "exp") v = std::exp(v);
    return true;
}

// The text with each letter in capitals, or in small letters.
std::string changeCase(const std::string& text, bool upper) {
    // Made once and kept, so that capitals do not depend on the locale the process runs in.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::u32string points = utf8ToCodePoints(text);
    for (char32_t& c : points) {
        const auto wide = static_cast<wint_t>(c);
        c = static_cast<char32_t>(upper ? towupper_l(wide, unicode) : towlower_l(wide, unicode));
    }
    return codePointsToUtf8(points);
}

// Characters from start (the first is 1), at most length of them; by code points.
std::string substring(const std::string& text, int start, int length) {
    const std::u32string points = utf8ToCodePoints(text);
    // A start past the end must stop here, since substr would throw for it. A length running past
    // the end is cut short: "abcde" from 4 for 9 gives "de".
    if (start < 1 || length < 0 || static_cast<std::size_t>(start) > points.size()) return "";
    return codePointsToUtf8(points.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

// "sub,start,length": the part kept of text; false when start or length is no whole number.
bool applySub(const std::string& function, std::string& text) {
    // The caller has matched "sub", so three characters are there to drop: "sub,2,3" leaves
    // ",2,3", giving start 2 and length 3.
    std::string rest = function.substr(3);
    if (rest.empty() || rest[0] != ',') return false;
    rest.erase(0, 1);
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) return false;
    int start = 0;
    int length = 0;
    if (!os->StrToInt(Tos::Trim(rest.substr(0, comma)), start) || !os->StrToInt(Tos::Trim(rest.substr(comma + 1)), length))
        return false;
    text = substring(text, start, length);
    return true;
}

// A text level's function; false when it cannot be applied.
bool applyTextFunction(const std::string& function, std::string& text) {
    if (function == "upper") text = changeCase(text, true);
    else if (function == "lower") text = changeCase(text, false);
    else if (function.starts_with("sub")) return applySub(function, text);
    else if (function == "serial") {
        double number = 0;
        // Text that is not a whole number counts as 0, so the result is then the serial number
        // alone.
        if (!os->StrToDouble(Tos::Trim(text), number) || number != std::trunc(number)) number = 0;
        text = Tos::DoubleToStrUK(number + serialNumber(), 0);
    }
    return true;
}

}  // namespace

Tbracket::Tbracket(bool textMode, std::string function, int level)
    : isString(textMode), op(std::move(function)), depth(level) {}

Tbracket::~Tbracket() = default;

void Tbracket::add(const std::string& s, bool operand) {
    if (inBracket) {
        // The ")" belongs to the innermost open level. While b has a level open itself, the item
        // is handed down for b to deal with.
        if (!operand && s == ")" && !b->inBracket) closeInner();
        else b->add(s, operand);
        return;
    }
    if (operand || s.find('(') == std::string::npos) {
        if (!operand && s == ")") valid = false;  // a ")" no bracket opened
        items.add(s);
        return;
    }
    // No level opens here, so later items land in this one; valid stays false whatever they are.
    if (depth >= maxDepth) {
        valid = false;
        return;
    }
    // Dropping the last character leaves the function name: "sin(" gives "sin" and "(" gives an
    // empty name.
    b.reset(new Tbracket(isString, s.substr(0, s.size() - 1), depth + 1));
    inBracket = true;
}

void Tbracket::closeInner() {
    if (isString) items.add(b->StrValue());
    else items.add(os->DoubleToStr(std::round(b->value() * 1e6) / 1e6, 6));
    // Read after the inner evaluation, which may have just cleared it, and before b is released.
    if (!b->valid) valid = false;
    b.reset();
    inBracket = false;
}

double Tbracket::value() {
    double running = 0;
    if (items.empty() || inBracket || !os->StrToDouble(items[0], running)) {
        valid = false;
        return 0;
    }
    // Operators sit at odd indexes with their operands behind them: 2 + 3 * 4 runs as 5, then 20.
    // An operator without an operand makes the level invalid.
    for (int i = 1; valid && i < items.count(); i += 2) {
        double operand = 0;
        if (i + 1 >= items.count() || !os->StrToDouble(items[i + 1], operand) ||
            !applyOperator(items[i], operand, running))
            valid = false;
    }
    if (valid && !applyFunction(op, running)) valid = false;
    // Catches overflow that no earlier step refuses, such as exp of 1000.
    if (!std::isfinite(running)) valid = false;
    return valid ? running : 0;
}

std::string Tbracket::StrValue() {
    if (items.empty() || inBracket) {
        valid = false;
        return "";
    }
    std::string text = items[0];
    for (int i = 1; valid && i < items.count(); i += 2) {
        if (i + 1 >= items.count() || !items[i].starts_with("+")) valid = false;
        else text += items[i + 1];
    }
    if (valid && !applyTextFunction(op, text)) valid = false;
    return valid ? text : "";
}
