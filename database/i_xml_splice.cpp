#include "database/i_xml_splice.h"

#include <cstddef>

namespace {

// A tag of an XML text: from its "<" to just past its ">", its name, and whether it is an
// end tag or an empty-element tag.
struct Ttag {
    std::size_t start = 0, end = 0;
    std::string_view name;
    bool closing = false, empty = false;
};

// The next tag from `from` on, comments, CDATA sections, declarations and processing
// instructions passed over; false when no whole tag follows.
bool nextTag(std::string_view text, std::size_t from, Ttag& tag) {
    for (;;) {
        const std::size_t at = text.find('<', from);
        if (at == std::string_view::npos || at + 1 >= text.size()) return false;
        const std::string_view rest = text.substr(at);
        const std::string_view skipTo = rest.starts_with("<!--")        ? "-->"
                                        : rest.starts_with("<![CDATA[") ? "]]>"
                                        : rest[1] == '?'                ? "?>"
                                        : rest[1] == '!'                ? ">"
                                                                        : "";
        if (!skipTo.empty()) {
            const std::size_t close = text.find(skipTo, at + 2);
            if (close == std::string_view::npos) return false;
            from = close + skipTo.size();
            continue;
        }
        const bool closing = rest[1] == '/';
        const std::size_t nameStart = at + (closing ? 2 : 1);
        const std::size_t nameEnd = text.find_first_of(" \t\r\n/>", nameStart);
        if (nameEnd == std::string_view::npos) return false;
        // The first ">" outside a quoted attribute value ends the tag.
        char quote = 0;
        std::size_t gt = nameEnd;
        for (; gt < text.size(); ++gt) {
            const char c = text[gt];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        if (gt >= text.size()) return false;
        tag = {at, gt + 1, text.substr(nameStart, nameEnd - nameStart), closing, !closing && text[gt - 1] == '/'};
        return true;
    }
}

std::string_view localOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// An element's start tag, and its end tag (both at the start tag's end for an empty one).
struct Tspan {
    std::size_t start = 0, openEnd = 0, closeStart = 0, end = 0;
    std::string_view name;
    bool found = false;
};

// The root and its first child of the local name (none found for an empty local name), in
// one walk of the tags.
struct Troot {
    Tspan root, child;
};

Troot walk(std::string_view text, std::string_view local) {
    Troot r;
    int depth = 0;
    bool inChild = false;
    Ttag tag;
    for (std::size_t from = 0; nextTag(text, from, tag); from = tag.end) {
        if (tag.closing) {
            --depth;
            if (depth == 1 && inChild) {
                r.child.closeStart = tag.start;
                r.child.end = tag.end;
                r.child.found = true;
                inChild = false;
            } else if (depth == 0 && r.root.found) {
                r.root.closeStart = tag.start;
                r.root.end = tag.end;
                return r;
            }
            continue;
        }
        if (depth == 0 && !r.root.found) {
            r.root = {tag.start, tag.end, tag.end, tag.end, tag.name, true};
            if (tag.empty) return r;
        } else if (depth == 1 && !r.child.found && !inChild && !local.empty() && localOf(tag.name) == local) {
            r.child = {tag.start, tag.end, tag.end, tag.end, tag.name, tag.empty};
            inChild = !tag.empty;
        }
        if (!tag.empty) ++depth;
    }
    // A root without its end tag: what follows its start tag is its content.
    if (r.root.found && r.root.end == r.root.openEnd) r.root.closeStart = r.root.end = text.size();
    return r;
}

// The fragment with each of its outermost start tags declaring ns as the default namespace
// where the root has a prefix.
std::string placed(const std::string& fragment, const Tspan& root, std::string_view ns) {
    if (root.name.find(':') == std::string_view::npos || ns.empty()) return fragment;
    std::string out;
    std::size_t copied = 0;
    int depth = 0;
    Ttag tag;
    for (std::size_t from = 0; nextTag(fragment, from, tag); from = tag.end) {
        if (tag.closing) {
            --depth;
            continue;
        }
        if (depth == 0) {
            const std::size_t nameEnd = tag.start + 1 + tag.name.size();
            out.append(fragment, copied, nameEnd - copied).append(" xmlns=\"").append(ns).append("\"");
            copied = nameEnd;
        }
        if (!tag.empty) ++depth;
    }
    return out.append(fragment, copied);
}

std::string insertedAt(const std::string& text, std::size_t at, const std::string& what) {
    return text.substr(0, at) + what + text.substr(at);
}

}  // namespace

namespace xmlSplice {

std::string replaceChild(const std::string& text, std::string_view local, const std::string& element,
                         std::string_view ns, bool atEnd) {
    const Troot r = walk(text, local);
    if (r.child.found) return text.substr(0, r.child.start) + placed(element, r.root, ns) + text.substr(r.child.end);
    if (!atEnd || !r.root.found || r.root.openEnd == r.root.end) return text;
    return insertedAt(text, r.root.closeStart, placed(element, r.root, ns));
}

bool appendToChild(std::string& text, std::string_view local, const std::string& items, std::string_view ns) {
    const Troot r = walk(text, local);
    if (!r.child.found) return false;
    if (items.empty()) return true;
    const std::string name(r.child.name);
    text = text.substr(0, r.child.start) + "<" + name + ">" +
           text.substr(r.child.openEnd, r.child.closeStart - r.child.openEnd) + placed(items, r.root, ns) + "</" + name +
           ">" + text.substr(r.child.end);
    return true;
}

std::string insertFirst(const std::string& text, const std::string& element, std::string_view ns) {
    const Troot r = walk(text, {});
    if (!r.root.found || r.root.openEnd == r.root.end) return text;
    return insertedAt(text, r.root.openEnd, placed(element, r.root, ns));
}

}  // namespace xmlSplice
