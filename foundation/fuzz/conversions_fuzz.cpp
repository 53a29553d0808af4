// The conversions of stored texts, each on every line of the input: hexadecimal bytes,
// numeric character references, the tokenizers, numbers and dates. What one writes reads
// back; each tokenizer call cuts something off; references are decoded in one pass, so
// that a text written all in references, "&#" and ";" included, reads back as it was.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_date.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr char kSeparators[] = {',', '.', ';', '|', '=', ' '};

// From the offset the input's first byte gives: -3 to 3 (negative for a byte above 127).
void hex(const std::string& line, int offset) {
    std::vector<std::uint8_t> mem, again;
    Tos::memFromHex(mem, line, offset);
    Tos::memFromHex(again, Tos::hexFromMem(mem));
    fuzzCheck(again == mem, "bytes written as hex read back otherwise");
}

// Every UTF-16 unit of the text as a numeric character reference.
std::string allReferences(const std::string& text) {
    std::string out;
    for (const char16_t unit : utf8ToUtf16(text)) out += "&#" + std::to_string(unit) + ";";
    return out;
}

void references(const std::string& line) {
    const std::string decoded = Tos::decodeFromHTML(line);
    if (plat::isValidUtf8(line) && line.find("&#") == std::string::npos)
        fuzzCheck(Tos::decodeFromHTML(Tos::encodeToHTML(line)) == line, "a text written with references reads back otherwise");
    for (const std::string& text : {line, decoded})
        if (plat::isValidUtf8(text))
            fuzzCheck(Tos::decodeFromHTML(allReferences(text)) == text, "what a reference gives is decoded again");
}

void tokenizers(const std::string& line) {
    for (const char separator : kSeparators) {
        for (const bool removeQuotes : {true, false}) {
            for (std::string rest = line; !rest.empty();) {
                const std::size_t before = rest.size();
                Tos::GetnextEx(rest, separator, removeQuotes);
                fuzzCheck(rest.size() < before, "GetnextEx cut off nothing");
            }
        }
        for (std::string rest = line; !rest.empty();) {
            const std::size_t before = rest.size();
            Tos::getLast(rest, separator);
            fuzzCheck(rest.size() < before, "getLast cut off nothing");
        }
    }
}

void numbers(const std::string& line) {
    double d = 0, again = 0;
    int i = 0;
    os->StrToDouble(line, d);
    os->StrToInt(line, i);
    Tos::StrAsFuzzyBool(line);
    if (!Tos::StrToDoubleUK(line, d) || !std::isfinite(d)) return;
    fuzzCheck(Tos::StrToDoubleUK(Tos::DoubleToStrUK(d, 10), again), "a number written does not read");
    fuzzCheck(Tos::StrToDoubleUK(Tos::DoubleToStringUK(d, 10), again), "a number written short does not read");
}

void dates(const std::string& line) {
    const std::string stamp = dateman->SQLtimestamp(dateman->SQLtime(line));
    fuzzCheck(dateman->SQLtimestamp(dateman->SQLtime(stamp)) == stamp, "a timestamp reads back otherwise");
    dateman->StrToMonthNumber(line);
    TdateMan::SQLfriendly(line);
    TlongTime time;
    time.setTimestamp(line);
    time.timestamp();
    time.julian();
    time.dateTime();
    time.LongDateTimeStr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startFuzzServices();
    const int offset = text.empty() ? 0 : static_cast<signed char>(text[0]) % 4;
    Tos::deBarText(Tos::Bartext(text));
    for (const std::string& line : fuzzLines(text)) {
        hex(line, offset);
        references(line);
        tokenizers(line);
        numbers(line);
        dates(line);
    }
    return 0;
}
