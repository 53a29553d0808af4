/*
 * Reads an XML file as a stream of tokens through one buffer that is refilled as it runs out.
 * After setFilename(), each readNext() lets gather() collect the raw bytes of a token, with
 * gatherSection() for CDATA; classify() then sets its type (1 start tag, comment or declaration, 2
 * text, 3 end tag, 4 empty tag), turns it into UTF-8 and keeps the stack of open elements. A "<"
 * that ends a text is consumed and remembered in lastchar for the next token. attributes(), name()
 * and dotLevel() answer from what classify() left behind.
 */
#include "exchange/p_xmlLite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "exchange/i_exchange.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/text_encoding.h"

namespace {

// Bytes that neither end nor shape a token: all but tab, line feed, carriage return, "<", ">".
constexpr std::array<bool, 256> kOrdinary = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = c != '\t' && c != '\n' && c != '\r' && c != '<' && c != '>';
    return table;
}();

// Bytes that end an element name in a tag: blank, ">" and the "/" of "/>".
constexpr std::array<bool, 256> kNameEnd = [] {
    std::array<bool, 256> table{};
    table[' '] = table['>'] = table['/'] = true;
    return table;
}();

// The cast matters where char is signed: a byte above 127 would be negative there and pass for a
// blank.
bool blankByte(char c) { return static_cast<unsigned char>(c) < 33; }

// The first byte from p on that is not ordinary, or end; high gathers whether a byte above
// 127 was passed. Sixteen bytes at a time where SSE2 is at hand.
const std::uint8_t* scanOrdinary(const std::uint8_t* p, const std::uint8_t* end, bool& high) {
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // Ends with fewer than 16 bytes left, so a load never reads past end; the byte loop below
    // takes the rest.
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, gt)),
                                          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                                       _mm_cmpeq_epi8(v, cr)));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(hits));
        const auto top = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (found != 0) {
            const int k = __builtin_ctz(found);
            // Bytes behind the hit belong to what follows and must not set high: for a first hit
            // at k = 3 the mask is binary 111, the three bytes before it.
            high = high || (top & ((1u << k) - 1)) != 0;
            return p + k;
        }
        high = high || top != 0;
    }
#endif
    std::uint8_t seen = 0;
    while (p < end && kOrdinary[*p]) seen |= *p++;
    high = high || (seen & 0x80) != 0;
    return p;
}

constexpr std::string_view kSectionStart = "<![CDATA[";
constexpr std::string_view kSectionEnd = "]]>";

bool hasHighBytes(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Tags and attributes: each byte one Windows-1252 character.
std::string ansi(std::string_view s) { return hasHighBytes(s) ? plat::win1252ToUtf8(std::string(s)) : std::string(s); }

// Text: UTF-8 when the bytes are UTF-8, else Windows-1252.
std::string textOf(std::string_view s) {
    if (!hasHighBytes(s) || plat::isValidUtf8(s)) return std::string(s);
    return plat::win1252ToUtf8(std::string(s));
}

// The element name in a tag's text: after "<" (or "</"), up to a blank, ">" or "/>".
inline std::string_view nameInTag(std::string_view token) {
    const char* const data = token.data();
    const std::size_t size = token.size();
    const std::size_t from = size > 1 && data[1] == '/' ? 2 : 1;
    std::size_t end = from;
    for (;; ++end) {
        while (end < size && !kNameEnd[static_cast<unsigned char>(data[end])]) ++end;
        // A "/" ends the name only right before ">": "<a/>" gives "a" and "<a/b>" gives "a/b".
        if (end >= size || data[end] != '/' || (end + 1 < size && data[end + 1] == '>')) break;
    }
    const std::string_view name(data + from, std::min(end, size) - from);
    return !name.empty() && (blankByte(name.front()) || blankByte(name.back())) ? trimmedView(name) : name;
}

// s without its blanks and control characters at both ends, in place.
void trimInPlace(std::string& s) {
    std::size_t size = s.size();
    while (size > 0 && blankByte(s[size - 1])) --size;
    s.resize(size);
    std::size_t from = 0;
    while (from < size && blankByte(s[from])) ++from;
    if (from > 0) s.erase(0, from);
}

// Each line break a reference decoded into text, CR LF or either alone, as one blank.
void blankLineBreaks(std::string& s) {
    std::size_t to = 0;
    // Compacts in place; to never passes i. In a CR LF pair the CR is skipped and the LF becomes
    // the blank, so "a", CR, LF, "b" turns into "a b".
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        s[to++] = c == '\r' || c == '\n' ? ' ' : c;
    }
    s.resize(to);
}

}  // namespace

TxmlLite::TxmlLite() : buf(kBufferSize) {}

TxmlLite::~TxmlLite() { close(); }

void TxmlLite::close() {
    if (mem >= 0) ::close(mem);
    mem = -1;
}

bool TxmlLite::setFilename(const std::string& path) {
    close();
    levelText.clear();
    levelStarts.clear();
    lastchar = 0;
    fxmlType = lastType = 0;
    last.clear();
    ftag.clear();
    fcdata = stopped = afterCR = false;
    cnt = size = 0;
    bytesRead = fileSize = 0;
    setErr("");
    mem = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (mem < 0 || ::fstat(mem, &info) != 0 || S_ISDIR(info.st_mode)) {
        // Built before close(), which could change errno. Opening a directory for reading
        // succeeds, so its reason is supplied as EISDIR.
        const std::string reason = std::strerror(mem < 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : errno);
        close();
        setErr("The file " + path + " cannot be opened: " + reason);
        return false;
    }
    fileSize = info.st_size;
    refill(0);
    return true;
}

// Moves the keep unread bytes at cnt to the front and fills the buffer behind them. The caller
// passes size - cnt, or 0 when everything is consumed. The result tells whether the buffer holds a
// byte, kept ones included. Pointers into buf taken earlier no longer point at the same bytes.
bool TxmlLite::refill(std::uint32_t keep) {
    setpercent(fileSize > 0 ? static_cast<int>(std::nearbyint(static_cast<double>(bytesRead) * 100.0 /
                                                              static_cast<double>(fileSize)))
                            : 100);
    std::memmove(buf.data(), buf.data() + cnt, keep);
    cnt = 0;
    size = keep;
    while (mem >= 0 && size < bufsize) {
        const ssize_t n = ::read(mem, buf.data() + size, bufsize - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) setErr(std::string("The file cannot be read: ") + std::strerror(errno));
        if (n <= 0) break;
        size += static_cast<std::uint32_t>(n);
        bytesRead += n;
    }
    return size > 0;
}

// Looks ahead without consuming and gives -1 past the end of the file. It may refill, so cnt and
// the buffer's content can shift under the caller.
int TxmlLite::peek(std::uint32_t offset) {
    if (size - cnt > offset) return buf[cnt + offset];
    if (size > 0) refill(size - cnt);
    return size - cnt > offset ? buf[cnt + offset] : -1;
}

// length is passed apart from s because gather() leaves the closing ">" uncounted. Once stopped is
// set, readNext() fails until setFilename() or returnToStart() clears it.
bool TxmlLite::tooLong(const std::string& s, std::size_t length) {
    if (length <= kMaxToken) return false;
    setErr("A token of the file is longer than " + std::to_string(kMaxToken) +
           " bytes; the reading stops at it: " + ansi(std::string_view(s).substr(0, 40)) + "...");
    stopped = true;
    return true;
}

// Entered with the "<" consumed and cnt at the "!". On a mismatch s is left as "<" and the "!"
// unread; with lastchar cleared, gather() then reads on as in a common tag.
bool TxmlLite::openConstruct(std::string& s) {
    fcdata = true;
    lastchar = 0;
    s = "<";
    const std::string_view rest = kSectionStart.substr(1);
    if (size - cnt >= rest.size()) {
        if (std::memcmp(buf.data() + cnt, rest.data(), rest.size()) != 0) return false;
    } else {
        for (std::uint32_t i = 0; i < rest.size(); ++i)
            if (peek(i) != static_cast<unsigned char>(rest[i])) return false;
    }
    cnt += static_cast<std::uint32_t>(kSectionStart.size() - 1);
    s = kSectionStart;
    return true;
}

// Collects one token into s; false at the end of the file or after an overlong token. Text ends
// before a "<" and a tag with its ">". Two neighbouring tags have an empty token between them
// unless the first is an end tag: "<a><b></b><c/>" comes as "", "<a>", "", "<b>", "", "</b>",
// "<c/>".
bool TxmlLite::gather(std::string& s) {
    for (;;) {
        if (cnt >= size && !refill(0)) return false;
        const std::uint8_t ch = buf[cnt];
        if (lastchar && ch == '!') {
            if (openConstruct(s)) return gatherSection(s);
            continue;
        }
        if (ch == '<') {
            ++cnt;
            afterCR = false;
            const bool text = !s.empty();  // a token never begins with a blank
            if (peek(0) == '!' && !text) {  // a comment, declaration or CDATA section
                if (openConstruct(s)) return gatherSection(s);
                continue;
            }
            // After an end tag a tag follows directly, without an empty token between.
            if (lastType != 3 || text) {
                lastchar = '<';
                return true;
            }
            lastchar = 0;
            s.push_back('<');  // s is empty here
            continue;
        }
        if (lastchar) {  // only at a token's start
            s.assign(1, '<');
            lastchar = 0;
        }
        if (s.empty() && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            // Blanks and line breaks before a token: dropped.
            const std::uint8_t* const end = buf.data() + size;
            const std::uint8_t* run = buf.data() + cnt;
            while (run + 1 < end && (run[1] == ' ' || run[1] == '\t' || run[1] == '\r' || run[1] == '\n')) ++run;
            afterCR = *run == '\r';
            cnt = static_cast<std::uint32_t>(run + 1 - buf.data());
            continue;
        }
        if (ch == '\t' || ch == '\r' || ch == '\n') {
            ++cnt;
            // A line break is one blank: the line feed of a CR LF pair adds none.
            const bool pairEnd = ch == '\n' && afterCR;
            // Kept in a member, so a CR LF pair cut by a refill is still one blank.
            afterCR = ch == '\r';
            if (!s.empty() && !pairEnd) s += ' ';
            continue;
        }
        afterCR = false;
        // A run of ordinary bytes with the ">" that closes it, scanned through locals: the
        // bytes may alias the members.
        const std::uint8_t* const start = buf.data() + cnt;
        const std::uint8_t* const end = buf.data() + size;
        bool seenHigh = false;
        const std::uint8_t* run = scanOrdinary(start, end, seenHigh);
        const bool closes = run < end && *run == '>';
        run += closes ? 1 : 0;
        high = high || seenHigh;
        cnt += static_cast<std::uint32_t>(run - start);
        s.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(run - start));
        if (tooLong(s, s.size() - (closes ? 1 : 0))) return false;
        if (closes) return true;
    }
}

// Appends the section raw, line breaks included, up to and with its "]]>". s already holds the
// section's start.
bool TxmlLite::gatherSection(std::string& s) {
    for (;;) {
        if (cnt >= size && !refill(0)) return false;
        const std::uint8_t* const from = buf.data() + cnt;
        const std::uint8_t* const end = buf.data() + size;
        // The first ">" with "]]" before it, those bytes in the buffer or at the end of s.
        const std::uint8_t* stop = end;
        bool closed = false;
        for (const std::uint8_t* p = from; p < end;) {
            const auto* gt = static_cast<const std::uint8_t*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
            if (!gt) break;
            // The byte back places before the ">", taken from the end of s where it lies before
            // this buffer. If one buffer ended in "]]" and the next begins with ">", inBuffer is 0
            // and both brackets come from s.
            const auto before = [&](std::ptrdiff_t back) {
                const std::ptrdiff_t inBuffer = gt - from;
                return back <= inBuffer ? static_cast<char>(gt[-back]) : s[s.size() - static_cast<std::size_t>(back - inBuffer)];
            };
            if (static_cast<std::size_t>(gt - from) + s.size() >= 2 && before(1) == ']' && before(2) == ']') {
                stop = gt + 1;
                closed = true;
                break;
            }
            p = gt + 1;
        }
        const auto n = static_cast<std::uint32_t>(stop - from);
        s.append(reinterpret_cast<const char*>(from), n);
        high = high || hasHighBytes(std::string_view(reinterpret_cast<const char*>(from), n));
        cnt += n;
        if (closed) {
            afterCR = false;
            return true;
        }
        if (tooLong(s, s.size())) return false;
    }
}

// False comes with an empty s at the end of the file or after a stop. An empty token, by contrast,
// returns true with type 0, so callers must not take an empty s for the end.
bool TxmlLite::readNext(std::string& s) {
    s.clear();
    fcdata = high = false;
    const bool result = !stopped && gather(s) && !stopped;
    fxmlType = 0;
    if (result) {
        classify(s);
    } else {
        endOfFile(s);
        s.clear();
    }
    lastType = fxmlType;
    return result;
}

void TxmlLite::endOfFile(const std::string& s) {
    const std::string_view open = trimmedView(s);
    // After a stop the error is already set and stays. Leftover text outside a tag is dropped
    // without an error.
    if (!stopped && (lastchar == '<' || (!open.empty() && open[0] == '<')))
        setErr("The file ends inside a tag: " + ansi(open.substr(0, 40)));
    lastchar = 0;
    if (onPercent) setpercent(100);
}

void TxmlLite::classify(std::string& s) {
    if (!s.empty() && (blankByte(s.front()) || blankByte(s.back()))) trimInPlace(s);
    if (s.empty()) return;
    if (s[0] != '<') {
        fxmlType = 2;
        if (high) s = textOf(s);
        if (s.find('&') != std::string::npos) {
            s = xmlDecodeEntities(s);
            blankLineBreaks(s);
        }
        return;
    }
    const std::string_view t = s;
    if (t.starts_with("<![")) {  // a CDATA section, as written
        const std::size_t from = t.starts_with(kSectionStart) ? kSectionStart.size() : 3;
        const std::size_t to = t.substr(from).ends_with(kSectionEnd) ? t.size() - kSectionEnd.size() : t.size();
        fxmlType = 2;
        // The tail goes first, since to counts from the start of the whole token. Entities stay
        // undecoded in a section.
        s.resize(to);
        s.erase(0, from);
        if (high) s = textOf(s);
        // The end tag after the section begins at once.
        if (peek(0) == '<' && peek(1) != '!') {
            // Taken now, or gather() would return an empty token at this "<". A "<!" is left for
            // gather(), which tests it for another section.
            ++cnt;
            lastchar = '<';
        }
        return;
    }
    last.assign(t);
    const std::string_view name = nameInTag(t);
    if (high)
        ftag = ansi(name);
    else
        ftag.assign(name);
    // A tag ends at its first ">": a "/>" can only end it.
    if (t.ends_with("/>")) {
        fxmlType = 4;
    } else if (t[1] == '/') {
        fxmlType = 3;
        popLevel();
    } else if (t[1] == '!') {  // a comment or document type: no element, nothing to close
        fxmlType = 1;
    } else {
        fxmlType = 1;
        // The level holds the tag's whole inside, attributes too: <a id="1"> pushes a id="1".
        std::string_view inner = t.substr(1);
        if (inner.ends_with('>')) inner.remove_suffix(1);
        if (high)
            pushLevel(ansi(inner));
        else
            pushLevel(inner);
    }
    // Last, because t and name are views into s.
    if (high) s = ansi(s);
}

// One string holds all levels end to end: "a", "bc" and "d" give the text "abcd" and the starts 0,
// 1, 3.
void TxmlLite::pushLevel(std::string_view inner) {
    levelStarts.push_back(static_cast<std::uint32_t>(levelText.size()));
    levelText.append(inner);
}

// Drops the innermost level without comparing names; a surplus end tag changes nothing.
void TxmlLite::popLevel() {
    if (levelStarts.empty()) return;
    levelText.resize(levelStarts.back());
    levelStarts.pop_back();
}

bool TxmlLite::readInteger(int& i) {
    std::string s;
    double d = 0;
    // The token is consumed even on failure, while i keeps its value. 12.5 is refused, and the
    // range is tested before the cast, which is undefined for a value that int cannot hold.
    if (!readNext(s) || fxmlType != 2 || !readNumberUK(s, d) || d != std::trunc(d) || d > INT_MAX || d < INT_MIN)
        return false;
    i = static_cast<int>(d);
    return true;
}

bool TxmlLite::readDouble(double& d) {
    std::string s;
    double value = 0;
    if (!readNext(s) || fxmlType != 2 || !readNumberUK(s, value)) return false;
    d = value;
    return true;
}

TStringList& TxmlLite::attributes() {
    att.clear();
    if (fxmlType != 1 && fxmlType != 4) return att;
    std::string_view t = last;
    const std::size_t blank = t.find(' ');
    if (blank == std::string_view::npos) return att;
    t.remove_prefix(blank + 1);
    if (t.ends_with("/>") || t.ends_with("?>"))
        t.remove_suffix(2);
    else if (t.ends_with('>'))
        t.remove_suffix(1);
    std::string rest(t);
    while (!rest.empty()) {
        const std::string item = Tos::GetnextEx(rest, ' ');
        const std::size_t equals = item.find('=');
        const std::string name = Tos::Trim(item.substr(0, equals));
        if (name.empty()) continue;
        std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        // The size test leaves at least one byte after the erase, so back() has something to look
        // at. A lone quote stays.
        if (value.size() > 1 && value.front() == '\'') {
            value.erase(0, 1);
            if (value.back() == '\'') value.pop_back();
        }
        att.add(ansi(name) + "=" + xmlDecodeEntities(ansi(value)));
    }
    return att;
}

std::string TxmlLite::name() const {
    if (fxmlType != 1 && fxmlType != 3 && fxmlType != 4) return {};
    return ansi(nameInTag(last));
}

// Joins the open levels from index top on, outermost first: "a", "b" and "c" with top 1 give
// "b.c". A negative top counts as 0; one at or beyond the depth gives an empty path.
std::string TxmlLite::dotLevel(int top) const {
    std::string path;
    const std::size_t from = static_cast<std::size_t>(std::max(top, 0));
    for (std::size_t i = from; i < levelStarts.size(); ++i) {
        const std::uint32_t end = i + 1 < levelStarts.size() ? levelStarts[i + 1] : static_cast<std::uint32_t>(levelText.size());
        if (!path.empty()) path += '.';
        path.append(levelText, levelStarts[i], end - levelStarts[i]);
    }
    return path;
}

void TxmlLite::saveToList(TStringList& list) {
    list.clear();
    // Starts at the current position and lists empty tokens too.
    for (std::string s; readNext(s);) list.add(s);
}

void TxmlLite::returnToStart() {
    if (mem < 0) return;
    ::lseek(mem, 0, SEEK_SET);
    cnt = size = 0;
    bytesRead = 0;
    stopped = afterCR = false;
    refill(0);
}
