// The streaming XML reader over any bytes: every token with its name, attributes and dotted
// path, the numbers, a rewind and the rest of the tokens again into a list. Tokens are
// checked against what the reader promises of them.
#include <cstdint>
#include <string>

#include "exchange/p_xmlLite.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1024 * 1024;

void checkToken(TxmlLite& reader, const std::string& s) {
    const int type = reader.xmlType();
    fuzzCheck(type >= 0 && type <= 4, "a token type outside 0..4");
    fuzzCheck(type != 0 || s.empty(), "an empty token holds text");
    fuzzCheck(reader.cdata() || s.find('\n') == std::string::npos, "a text token holds a line feed");
    if (type == 1 || type == 3 || type == 4) fuzzCheck(!s.empty() && s[0] == '<', "a tag does not begin with <");
    const TStringList& att = reader.attributes();
    if (type != 1 && type != 4) fuzzCheck(att.empty(), "attributes of a token that is no tag");
    for (int i = 0; i < att.count(); ++i) fuzzCheck(att[i].find('=') != std::string::npos, "an attribute without =");
    reader.name();
    for (int top = -1; top <= reader.currentLevel() + 1; ++top) reader.dotLevel(top);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    TxmlLite reader;
    fuzzCheck(reader.setFilename(inputFile("document.xml", bytes)), "the input file does not open");
    int tokens = 0;
    for (std::string s; reader.readNext(s); ++tokens) checkToken(reader, s);
    reader.returnToStart();
    int i = 0;
    double d = 0;
    reader.readInteger(i);
    reader.readDouble(d);
    TStringList rest;
    reader.saveToList(rest);
    fuzzCheck(rest.count() <= tokens, "the second reading gives more tokens than the first");
    return 0;
}
