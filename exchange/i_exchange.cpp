/*
 * Converts text and numbers between memory and XML exchange files, loads XML documents and saves
 * finished lines. Outgoing text is first brought to valid UTF-8 and then filtered byte by byte,
 * while incoming entities are decoded in one pass over the source. The functions keep no state
 * between calls. Those that can fail return false, and loading and saving also clear the caller's
 * error text first, so an empty text afterwards means success.
 */
#include "exchange/i_exchange.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <iterator>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_unicode.h"
#include "geometry/i_LL.h"
#include "platform/text_encoding.h"

namespace {

// Control characters XML 1.0 allows: tab, line feed, carriage return.
bool xmlAllows(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

// The text as UTF-8: as it is when valid, else its bytes taken as Windows-1252.
std::string asUtf8(std::string_view text) {
    if (plat::isValidUtf8(text)) return std::string(text);
    return plat::win1252ToUtf8(std::string(text));
}

// The character of a numeric reference's digits ("38", "x26"); 0 when they name none that
// XML allows.
char32_t referencedChar(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint32_t value = 0;
    // The unsigned parse takes no sign and reports overflow as an error. The end check refuses
    // trailing characters, so "38" and "x26" both give 38 but "38a" gives 0.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return 0;
    // Leaves out the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF, which XML does not allow
    // as characters.
    const bool allowed = (value >= 0x20 && value < 0xD800) || (value > 0xDFFF && value < 0xFFFE) ||
                         (value >= 0x10000 && value <= 0x10FFFF) || value == 0x9 || value == 0xA || value == 0xD;
    return allowed ? value : 0;
}

// The character an entity's name stands for ("amp", "#38"); 0 for any other name.
char32_t entityChar(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (name.size() > 1 && name[0] == '#') return referencedChar(name.substr(1));
    return 0;
}

// Entity names are short; a ";" further on ends no entity.
constexpr std::size_t kLongestEntity = 10;

}  // namespace

// Escape a value once only: a second pass turns the "&" of "&amp;" into "&amp;amp;". Bytes of
// multi-byte characters are 0x80 or above, so they pass through unchanged.
std::string xmlEscape(std::string_view text) {
    const std::string utf8 = asUtf8(text);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default:
                if (xmlAllows(c)) out += ch;
        }
    }
    return out;
}

std::string xmlCdata(std::string_view text) {
    // Control characters go before the search below, because dropping one from between "]]" and
    // ">" can itself form a "]]>".
    std::string content;
    for (const char ch : asUtf8(text))
        if (xmlAllows(static_cast<unsigned char>(ch))) content += ch;
    std::string out = "<![CDATA[";
    std::size_t from = 0;
    for (std::size_t at = content.find("]]>"); at != std::string::npos; at = content.find("]]>", from)) {
        // For "a]]>b", at is 1, so three characters "a]]" are copied and from becomes 3; the next
        // section then starts with ">b".
        out.append(content, from, at + 2 - from);  // "...]]" ends this section
        out += "]]><![CDATA[";
        from = at + 2;  // the ">" opens the next
    }
    out.append(content, from, std::string::npos);
    return out + "]]>";
}

std::string xmlDecodeEntities(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, amp));
    while (amp != std::string_view::npos) {
        const std::size_t semicolon = text.find(';', amp + 1);
        // The distance includes the "&", hence the + 1: a name of up to 10 characters is looked
        // up.
        const char32_t c = semicolon != std::string_view::npos && semicolon - amp <= kLongestEntity + 1
                               ? entityChar(text.substr(amp + 1, semicolon - amp - 1))
                               : 0;
        // Without a decoded entity only the "&" is consumed, so a real entity soon after it is
        // still found.
        std::size_t next = amp + 1;
        if (c != 0) {
            appendUtf8(out, c);
            // Continues in the source after the semicolon and never rereads the output, so
            // "&amp;lt;" becomes "&lt;" and not "<".
            next = semicolon + 1;
        } else {
            out += '&';
        }
        amp = text.find('&', next);
        out.append(text.substr(next, amp == std::string_view::npos ? std::string_view::npos : amp - next));
    }
    return out;
}

bool readNumberUK(std::string_view text, double& d) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "1,234" stops at the comma and goes on to the fallback. The
    // finite check is needed because from_chars also reads "inf" and "nan".
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value)) {
        d = value;
        return true;
    }
    // Thousands commas and the other forms the foundation reads.
    if (Tos::StrToDoubleUK(std::string(text), d)) return true;
    d = 0;
    return false;
}

// Unreadable text gives 0, just like a written "0"; call readNumberUK where the difference
// matters.
double numberUK(std::string_view text) {
    double d = 0;
    readNumberUK(text, d);
    return d;
}

std::string numberText(double d, int decplaces) { return Tos::DoubleToStrUK(d, decplaces); }

bool chainsToLatLong(TlatLong* LL, TpolyXyView xy, TpolyXyValues& ll) {
    ll.assign(xy.begin(), xy.end());
    if (!LL) return true;
    for (Txyvalues& part : ll)
        for (xyrec& p : part) {
            double lon = p.x, lat = p.y;
            LL->getLL(lon, lat, p.x, p.y);
            // On failure ll is left half converted, with earlier vertices in degrees and the rest
            // in their original coordinates, so callers must discard it.
            if (!LL->validLL || !std::isfinite(lon) || !std::isfinite(lat)) return false;
            p = {lon, lat};
        }
    return true;
}

bool loadXmlDocument(Txml& xml, const std::string& filename, std::string& error) {
    error.clear();
    if (!os || !os->FileExists(filename)) {
        error = "The file " + filename + " does not exist.";
        return false;
    }
    try {
        xml.setname(filename);
    } catch (const std::exception& e) {
        error = "The file " + filename + " cannot be read: " + e.what();
        return false;
    }
    // A parse that fails without throwing shows only as an empty document.
    if (xml.doc.isEmpty()) error = "The file " + filename + " is not well-formed XML and cannot be read.";
    return error.empty();
}

void TxmlLines::append(TxmlLines&& other) {
    lines.insert(lines.end(), std::make_move_iterator(other.lines.begin()), std::make_move_iterator(other.lines.end()));
    // Moving the strings leaves the other list with its old number of elements, so it is cleared
    // to count 0.
    other.lines.clear();
}

bool TxmlLines::save(const std::string& filename, std::string& error) const {
    std::size_t size = 0;
    // Adds one byte per line for its line feed: "ab" and "c" need 5 bytes.
    for (const std::string& line : lines) size += line.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    error.clear();
    if (!saveFileAtomically(filename, bytes)) error = "The file " + filename + " cannot be written.";
    return error.empty();
}
