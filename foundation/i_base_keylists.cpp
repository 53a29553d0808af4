// Key lists of name=value lines, the tokenizers that cut definition values apart,
// ID lists, unique names and small text operations.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"
#include "platform/text.h"

namespace {

// The last "." counts only when no "/" follows it: "map.tar.gz" gives "gz", "a.b/c" gives nothing.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.find_last_of("./");
    return dot == std::string::npos || name[dot] != '.' ? std::string() : name.substr(dot + 1);
}

// Cuts by length alone, so ext must be the name's own extension, though its letter case is free:
// "Chart.PNG" with "png" keeps 9 - 3 - 1 = 5 characters, "Chart".
std::string withoutExtension(const std::string& name, const std::string& ext) {
    return ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
}

}  // namespace

namespace {

bool blank(char c) { return static_cast<unsigned char>(c) < 33; }

// Whether the line's name, trimmed, is the key in any letter case; the key holds no "=" and
// no blank at either end, and is not empty.
bool namedBy(const std::string& line, const std::string& key) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && blank(line[i])) ++i;
    for (const char k : key) {
        if (i >= n || lowerAscii(line[i]) != lowerAscii(k)) return false;
        ++i;
    }
    while (i < n && blank(line[i])) ++i;
    // After the name only blanks may precede the "=", so the key "width" matches " Width = 80" but
    // not "widths=80".
    return i < n && line[i] == '=';
}

}  // namespace

// Keys compare trimmed and in any letter case, the key of a line without "=" being empty.
// A key with "=" or a blank at an end names no line; the others are matched in one pass
// over each line, which leaves it at its first difference.
int Tos::IndexOfKey(const TStringList* list, const std::string& key) {
    if (!list) return -1;
    if (key.empty()) {
        for (int i = 0; i < list->count(); ++i) {
            const std::string& line = (*list)[i];
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || trimmedView(std::string_view(line).substr(0, equals)).empty()) return i;
        }
        return -1;
    }
    if (key.find('=') != std::string::npos || blank(key.front()) || blank(key.back())) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (namedBy((*list)[i], key)) return i;
    return -1;
}

// Removes the first line of the key only; a later duplicate then becomes the one found. A null
// list is left alone, as the lookup gives -1.
void Tos::clearKey(TStringList* list, const std::string& key) {
    const int index = IndexOfKey(list, key);
    if (index >= 0) list->remove(index);
}

std::string Tos::ReadS(const TStringList* list, const std::string& key, const std::string& Default) {
    const int index = IndexOfKey(list, key);
    if (index < 0) return Default;
    const std::string& line = (*list)[index];
    // The value starts after the first "=", so "a=b=c" reads as "b=c". A line without "=", which
    // only an empty key finds, is returned whole because npos + 1 wraps to 0. A key with nothing
    // after its "=" gives an empty text, not the default.
    return Trim(line.substr(line.find('=') + 1));
}

std::string Tos::ReadS(const std::string& list, const std::string& key, const std::string& Default) {
    TStringList lines;
    lines.setText(list);
    return ReadS(&lines, key, Default);
}

// The default is turned into text and back, so it passes through the same conversion as a stored
// value.
double Tos::ReadD(const TStringList* list, const std::string& key, double Default) const {
    return StrToDouble(ReadS(list, key, DoubleToStr(Default)));
}

double Tos::ReadDUK(const TStringList* list, const std::string& key, double Default) const {
    return StrToDoubleUK(ReadS(list, key, DoubleToStrUK(Default)));
}

int Tos::ReadI(const TStringList* list, const std::string& key, int Default) const {
    return StrToInt(ReadS(list, key, std::to_string(Default)));
}

// An existing line keeps its place but is rewritten whole, taking the key's spelling from this
// call. Unlike in the reads, the list must not be null.
void Tos::WriteS(TStringList* list, const std::string& key, const std::string& value) {
    list->beginUpdate();
    const int index = IndexOfKey(list, key);
    if (index >= 0)
        list->set(index, key + "=" + value);
    else
        list->add(key + "=" + value);
    list->endUpdate();
}

void Tos::WriteS(std::string& list, const std::string& key, const std::string& value) {
    TStringList lines;
    lines.setText(list);
    WriteS(&lines, key, value);
    list = lines.text();
}

// Takes the first item off s and leaves the trimmed rest there, so repeated calls walk through the
// text until s is empty. A separator at the very start yields an empty item and is consumed.
std::string Tos::GetnextEx(std::string& s, char ch, bool removeQuotes) {
    if (s.empty()) return {};
    if (s.front() == ' ' || s.back() == ' ') s = Trim(s);
    std::string result;
    const std::size_t m = s.find(ch);
    std::size_t rest = s.size();  // where the text left in s starts
    if (m == std::string::npos) {
        result = Trim(s);
    } else if (m == 0) {
        rest = 1;
    } else {
        result = s.substr(0, m);
        rest = m + 1;
        if (const std::size_t open = result.find("=\""); open != std::string::npos) {
            // key="value": separators inside the quotes stay in the item, a first one too
            const std::size_t quote = s.find('"', open + 2);
            // With "," as separator, key="a,b",c is first cut at index 6; the closing quote at 8
            // widens the item to key="a,b", and the rest starts at 10, past the quote and the
            // separator. Without a closing quote the plain cut stands.
            if (quote != std::string::npos) {
                result = s.substr(0, quote + 1);
                rest = quote + 2;
            }
        } else if (result.front() == '"' && result.back() != '"') {
            // a quoted item holding the separator; an unclosed quote takes the rest
            std::size_t p = m;
            while (p < s.size() && s[p] != '"') result += s[p++];
            result += '"';
            rest = p + 2;
        }
        result = Trim(result);
    }
    // rest can lie beyond the end, after a closing quote that ends the text or an unclosed one,
    // and substr would throw there.
    s = rest < s.size() ? Trim(s.substr(rest)) : std::string();
    if (removeQuotes) std::erase(result, '"');
    return result;
}

// Cuts at the last separator without trimming: "a/b/c" gives "c" and leaves "a/b". Without a
// separator the whole text is handed over and s becomes empty.
std::string Tos::getLast(std::string& s, char ch) {
    const std::size_t at = s.rfind(ch);
    if (at == std::string::npos) return std::exchange(s, std::string());
    std::string last = s.substr(at + 1);
    s.erase(at);
    return last;
}

// Blanks are all bytes below 33, so tabs and line ends go too; the unsigned cast keeps the bytes
// of UTF-8 letters out of that range. A text of blanks alone gives an empty one.
std::string Tos::Trim(const std::string& S) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    std::size_t first = 0, last = S.size();
    while (first < last && blank(S[first])) ++first;
    while (last > first && blank(S[last - 1])) --last;
    return S.substr(first, last - first);
}

// Works on code points, so a multi-byte character is never cut apart; those above 255 stay even
// when exclude lists them.
std::string Tos::strip(const std::string& s, const std::u32string& exclude) {
    std::u32string points = utf8ToCodePoints(s);
    std::erase_if(points, [&](char32_t c) { return c <= 255 && exclude.find(c) != std::u32string::npos; });
    return codePointsToUtf8(points);
}

bool Tos::StrEqual(const std::string& a, const std::string& b) { return plat::sameTextNoCase(a, b); }

std::string Tos::StrPas(const char16_t* Str) { return Str ? utf16ToUtf8(Str) : std::string(); }

// True from the first code point beyond Latin-1: "é" (233) does not count, "€" (8364) does.
bool Tos::IsWideString(const std::string& s) {
    for (char32_t c : utf8ToCodePoints(s))
        if (c > 255) return true;
    return false;
}

// The bit number wraps into 0 to 31, which keeps the shift defined: 33 tests bit 1 and -1 tests
// bit 31.
bool Tos::bitset(std::uint32_t v, int bit) { return (v >> (((bit % 32) + 32) % 32)) & 1u; }

const void* Tos::GetOffset(const void* buf, std::size_t Offset) {
    return static_cast<const unsigned char*>(buf) + Offset;
}

int Tos::addListID(TStringList* list, const std::string& item, int id) { return list->add(item, id); }

int Tos::ListID(const TStringList* list, int index) { return static_cast<int>(list->object(index)); }

// The first entry with the id wins; -1 when none has it.
int Tos::ListIndexOfID(const TStringList* list, int id) {
    for (int i = 0; i < list->count(); ++i)
        if (list->object(i) == id) return i;
    return -1;
}

void Tos::AmendListID(TStringList* list, int index, int id) { list->setObject(index, id); }

// Counts up from 1 until a name is free: for a taken "Map", option 1 tries "Map_1", option 2
// "Map1" and other values "Map (1)".
std::string Tos::UniqueName(const TStringList* list, const std::string& rawname, int option) {
    if (list->indexOf(rawname) < 0) return rawname;
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = option == 1   ? rawname + "_" + number
                                 : option == 2 ? rawname + number
                                               : rawname + " (" + number + ")";
        if (list->indexOf(name) < 0) return name;
    }
}

// Only regular files with the same extension, in any letter case, compete for the name. The result
// carries the extension in lower case: with "Chart.png" present, "Chart.PNG" becomes "Chart
// (1).png".
std::string Tos::UniqueName(const std::string& dir, const std::string& rawname) const {
    const std::string ext = lowerAscii(extensionOf(rawname));
    TStringList used;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives no entries instead of
    // throwing, so the raw name counts as free.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && lowerAscii(extensionOf(name)) == ext)
            used.add(withoutExtension(name, ext));
    }
    const std::string unique = UniqueName(&used, withoutExtension(rawname, ext));
    return ext.empty() ? unique : unique + "." + ext;
}
