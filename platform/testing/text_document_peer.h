#pragma once
// The toolkit's own HTML reader as a peer of our RTF reader, for comparison only
// (bench/furniture_rich_text.cpp): the text read into a text document, its characters counted.
#include <string>

namespace plat::testing {

int htmlDocumentCharacters(const std::string& html);

}  // namespace plat::testing
