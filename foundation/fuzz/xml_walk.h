#pragma once
// The walk of a loaded document as the format readers make it: every node visited through
// the child iteration with its name, text and attributes, then searches for some of the
// tags and ids met on the way. Iterative, so that a deep document does not end the walk
// itself; the searches are the library's.
#include <set>
#include <string>
#include <vector>

#include "foundation/i_xml.h"
#include "foundation/testing/fuzz_support.h"

constexpr std::size_t kMaxXmlInput = 1024 * 1024;  // documents are large; the parser takes a megabyte in milliseconds
// Tags and ids searched for, at most; each search walks the whole document.
constexpr std::size_t kXmlSearches = 8;

inline void walkXml(Txml& xml) {
    if (xml.doc.isEmpty()) return;
    std::set<std::string> tags, ids;
    std::vector<TxmlNode> todo{xml.doc};
    while (!todo.empty()) {
        const TxmlNode node = todo.back();
        todo.pop_back();
        xml.text(node);
        xml.attributes(node);
        if (const std::string id = xml.attribute(node, "id"); !id.empty() && ids.size() < kXmlSearches) ids.insert(id);
        int children = 0;
        TxmlNode child;
        if (xml.startRead(node, child)) {
            while (xml.nextrow(node, child)) {
                ++children;
                if (tags.size() < kXmlSearches) tags.insert(xml.name(child));
                todo.push_back(child);
            }
        }
        fuzzCheck(children == xml.count(node), "the child iteration and the count differ");
    }
    for (const std::string& tag : tags) {
        TxmlNode found;
        if (xml.find(xml.doc, found, tag)) fuzzCheck(xml.name(found) == tag, "find gave an element of another tag");
    }
    for (const std::string& id : ids) {
        TxmlNode found;
        fuzzCheck(xml.findID(xml.doc, found, id) && xml.attribute(found, "id") == id, "findID missed an id");
    }
}
