#pragma once
// Edits of the parts of a workbook package that keep every byte they do not change: the
// root's children are found as the document reader finds them, by their local names, past
// comments, sections, declarations and quoted ">". Elements put in are written without a
// prefix; under a root of a prefix they declare the namespace given as their default, so
// that they and their children belong where the reader looks.
#include <string>
#include <string_view>

namespace xmlSplice {

// Replaces the root's first child of the local name with element; where there is none,
// puts it before the root's end tag when atEnd, else leaves the text as it is.
std::string replaceChild(const std::string& text, std::string_view local, const std::string& element,
                         std::string_view ns, bool atEnd);
// Appends items to the children of the root's first child of the local name, dropping its
// attributes (a count among them would be stale); false, the text unchanged, where there is
// no such child.
bool appendToChild(std::string& text, std::string_view local, const std::string& items, std::string_view ns);
// Puts element before the root's first child; the text unchanged without a root.
std::string insertFirst(const std::string& text, const std::string& element, std::string_view ns);

}  // namespace xmlSplice
