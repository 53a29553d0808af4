/*
 * Reads a north arrow from key lines and writes it back, both through one table whose rows tie a
 * key to the member it stands for. The filename row expands its value against rootDir and hands it
 * to loadPicture, which looks at northType, so both must be set before that line is read.
 */
#include "furniture/i_North.h"

#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "furniture/i_furn_keys.h"
#include "platform/text_encoding.h"

namespace {

using namespace furnKeys;
using N = Tnorth;

// Without an os object the term itself serves, so a Tnorth can be constructed before os exists.
std::string word(const std::string& term) { return os ? os->wd("general", term) : term; }

// The table is built at the first call and shared by loading and saving. An empty font line
// becomes Arial, and a north choice of 2 becomes northType 102.
const std::vector<Row<N>>& northRows() {
    const auto symbolOnly = [](const N& n) { return n.northType == N::symbolDesign; };
    const auto pictureOnly = [](const N& n) { return n.isPictureDesign(); };
    static const std::vector<Row<N>> rows = {
        intRow<N>("north type", &N::northType, never()),
        {"font", [](const N& n) { return n.fontname; },
         [](N& n, const std::string& v) { n.fontname = v.empty() ? "Arial" : v; }, whenProgramFont()},
        {"symbol font", [](const N& n) { return n.symbolFont; }, [](N& n, const std::string& v) { n.symbolFont = v; },
         when("Wingdings"), symbolOnly},
        {"symbol", [](const N& n) { return std::to_string(n.ch()); },
         [](N& n, const std::string& v) { n.setch(integer(v)); }, when("71"), symbolOnly},
        {"filename", [](const N& n) { return n.filename; },
         [](N& n, const std::string& v) { n.loadPicture(os->detoken(n.rootDir, v)); },
         when(""), pictureOnly},
        boolRow<N>("bold", &N::bold, when("no")),
        boolRow<N>("italic", &N::italic, when("no")),
        intRow<N>("colour", &N::colour, when("0")),
        intRow<N>("colour 1", &N::colour1, when("0")),
        intRow<N>("colour 2", &N::colour2, when("0")),
        // Older keys, read only.
        {"north choice", {}, [](N& n, const std::string& v) { n.northType = integer(v) + N::olderDesigns; }, {}},
        {"font colour", {}, [](N& n, const std::string& v) { n.colour = integer(v); }, {}},
    };
    return rows;
}

}  // namespace

Tnorth::Tnorth() : fontname(os ? os->fontname() : std::string()), northstring(word("North")) {
    // One code point, not one byte, is taken from each word, so an accented initial stays whole.
    // The drawer picks letters by this order.
    for (const char* term : {"North", "East", "South", "West"}) NESWstring += firstCodePoints(word(term), 1);
}

void Tnorth::loadfromList(const TStringList& list) { load(northRows(), *this, list); }

void Tnorth::SaveToList(TStringList& list) const { save(northRows(), *this, list); }

// True says that the file exists, not that its bytes were read: for designs other than 15 and 16
// only filename changes.
bool Tnorth::loadPicture(const std::string& path) {
    if (path.empty() || !os->FileExists(path)) return false;
    filename = path;
    std::string bytes;
    if (isPictureDesign() && plat::readFileBytes(path, bytes)) picture.assign(bytes.begin(), bytes.end());
    return true;
}
