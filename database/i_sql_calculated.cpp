// Formula texts of calculated columns: references replaced, then simple arithmetic.
#include "database/i_sql_calculated.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"

namespace {

std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The length in bytes of the first UTF-8 character of a text that is not empty.
std::size_t firstCharLength(const std::string& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size());
}

// A row-number reference "[#…]": the row's number, moved by "+n" or "-n"; any other
// operator gives the text after it.
std::string rowNumber(int row, const std::string& reference) {
    const long long number = static_cast<long long>(row) + 1;
    const std::string offset = withoutBlanks(reference.substr(2, reference.size() - 3));
    if (offset.empty()) return std::to_string(number);
    const std::size_t operatorLength = firstCharLength(offset);
    if (offset.size() == operatorLength) return std::to_string(number);
    const std::string rest = offset.substr(operatorLength);
    if (offset[0] == '+') return os->DoubleToString(static_cast<double>(number) + os->StrToDouble(rest), 3);
    if (offset[0] == '-') return os->DoubleToString(static_cast<double>(number) - os->StrToDouble(rest), 3);
    return rest;
}

// A whole reference, from "[" to "]": its replacement.
std::string resolve(int row, const std::string& reference, const TcolumnValue& column) {
    if (reference.size() >= 3 && reference.compare(0, 2, "[#") == 0) return rowNumber(row, reference);
    if (reference.size() < 2) return reference;  // a "]" outside a reference
    return column(reference.substr(1, reference.size() - 2)).value_or(reference);
}

// The formula with its references replaced.
std::string replaceReferences(int row, const std::string& formula, const TcolumnValue& column) {
    std::string result, reference;
    for (const char c : formula) {
        if (c == '[') {
            reference = "[";
        } else if (c == ']') {
            result += resolve(row, reference + "]", column);
            reference.clear();
        } else {
            (reference.empty() ? result : reference) += c;
        }
    }
    return result;
}

// What the arithmetic scan counts in a text of only blanks, signs, operators, digits and
// decimal separators.
struct Arithmetic {
    int signs = 0, operators = 0, separators = 0;
    char lastOperator = 0;
};

std::optional<Arithmetic> scanArithmetic(const std::string& text, const std::string& separator) {
    Arithmetic counts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' || c == '-') {
            ++counts.signs;
        } else if (c == '*' || c == '/') {
            ++counts.operators;
            counts.lastOperator = c;
        } else if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
            ++counts.separators;
            i += separator.size() - 1;
        } else if (c != ' ' && (c < '0' || c > '9')) {
            return std::nullopt;
        }
    }
    return counts;
}

std::string product(const std::string& text, char op) {
    const std::string terms = withoutBlanks(text);
    const std::size_t at = terms.find(op);
    const double x = os->StrToDouble(terms.substr(0, at));
    const double y = os->StrToDouble(terms.substr(at + 1));
    const double value = op == '*' ? x * y : y == 0 ? 0 : x / y;
    return os->DoubleToString(value, 5);
}

// Each number is added or subtracted by the sign before it; a missing number counts as 0.
std::string sum(const std::string& text) {
    double total = 0;
    char sign = '+';
    std::string number;
    const auto apply = [&] {
        const double value = os->StrToDouble(number);
        total += sign == '+' ? value : -value;
        number.clear();
    };
    for (const char c : withoutBlanks(text)) {
        if (c == '+' || c == '-') {
            apply();
            sign = c;
        } else {
            number += c;
        }
    }
    apply();
    return os->DoubleToString(total, 5);
}

}  // namespace

std::string calculated(int row, const std::string& formula, const TcolumnValue& column) {
    const std::string text = replaceReferences(row, formula, column);
    if (text.empty()) return text;
    const std::optional<Arithmetic> counts = scanArithmetic(text, utf8OfChar(os->decimalseparator));
    if (!counts) return text;
    if (counts->operators == 1 && counts->separators <= 2 && counts->signs == 0) return product(text, counts->lastOperator);
    if (counts->operators == 0 && counts->signs > 0 && counts->separators <= counts->signs + 1) return sum(text);
    return text;
}
