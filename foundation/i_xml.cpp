#include "foundation/i_xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "foundation/i_base_longjob.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/text_encoding.h"

namespace {

constexpr unsigned kParse =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;

std::string readBytes(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The declaration is read within this prefix, far beyond any real declaration.
constexpr std::size_t kDeclarationScan = 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// The quoted value of the attribute whose name ends just before `at`; nothing when the
// name is not followed by = and a quoted value.
std::optional<std::string> quotedValue(std::string_view text, std::size_t at) {
    at = skipBlanks(text, at);
    if (at >= text.size() || text[at] != '=') return std::nullopt;
    at = skipBlanks(text, at + 1);
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    const std::size_t end = text.find_first_of("\"'", at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(at + 1, end - at - 1));
}

// The encoding named by a leading declaration, lower-cased; empty when none is named within
// the declaration's first kDeclarationScan bytes.
std::string declaredEncoding(const std::string& bytes) {
    if (bytes.rfind("<?xml", 0) != 0) return {};
    const std::string_view head = std::string_view(bytes).substr(0, std::min(bytes.find('>'), kDeclarationScan));
    constexpr std::string_view kName = "encoding";
    for (std::size_t at = head.find(kName); at != std::string_view::npos; at = head.find(kName, at + 1)) {
        if (!isBlank(head[at - 1])) continue;
        if (const std::optional<std::string> value = quotedValue(head, at + kName.size())) return lowerAscii(*value);
    }
    return {};
}

// Encodings the parser converts to UTF-8 itself.
bool parserReads(const std::string& encoding) {
    return encoding.empty() || encoding.rfind("utf", 0) == 0 || encoding == "iso-8859-1" || encoding == "latin1" ||
           encoding == "us-ascii";
}

// Turns bytes of a code page the parser does not know into UTF-8 and answers the encoding
// to parse them in. Code pages the C library does not know, or bytes that are not text of
// the declared one, follow the rule for text files.
pugi::xml_encoding prepareBytes(std::string& bytes) {
    const std::string declared = declaredEncoding(bytes);
    if (parserReads(declared)) return pugi::encoding_auto;
    if (declared == "windows-1252" || declared == "cp1252")
        bytes = plat::win1252ToUtf8(bytes);
    else if (std::string text; plat::codePageToUtf8(bytes, declared, text))
        bytes = std::move(text);
    else
        bytes = plat::decodeText(bytes);
    return pugi::encoding_utf8;
}

// Loads the buffer and answers its root element. The text is UTF-8 in memory, so a
// declaration that names an encoding is made to say so; a document that does not parse
// has no root element.
pugi::xml_node parse(pugi::xml_document& xml, const std::string& buffer, pugi::xml_encoding encoding) {
    if (!xml.load_buffer(buffer.data(), buffer.size(), kParse, encoding)) xml.reset();
    const pugi::xml_node declaration = xml.first_child();
    if (declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
        declaration.attribute("encoding").set_value("UTF-8");
    return xml.document_element();
}

// The node after `node` in document order, among `top` and its descendants; empty after
// the last. The walk follows the tree's links and needs no stack, however deep the tree.
pugi::xml_node nextBelow(const pugi::xml_node& node, const pugi::xml_node& top) {
    if (node.first_child()) return node.first_child();
    for (pugi::xml_node up = node; up != top; up = up.parent())
        if (up.next_sibling()) return up.next_sibling();
    return {};
}

}  // namespace

Txml::Txml() : xml(std::make_unique<pugi::xml_document>()) {}

Txml::~Txml() = default;

TxmlNode Txml::wrap(const pugi::xml_node& node) {
    TxmlNode wrapped;
    if (node) {
        wrapped.kind_ = TxmlNode::Kind::Node;
        wrapped.node_ = node.internal_object();
    }
    return wrapped;
}

pugi::xml_node Txml::nodeOf(const TxmlNode& nd) {
    return nd.kind_ == TxmlNode::Kind::Node ? pugi::xml_node(nd.node_) : pugi::xml_node();
}

void Txml::release() {
    doc = TxmlNode();
    xml->reset();
}

void Txml::setname(const std::string& name) {
    fname = name;
    release();
    if (!os->FileExists(name)) return;
    LongJob([this](TObject*) {
        std::string bytes = readBytes(fname);
        const pugi::xml_encoding encoding = prepareBytes(bytes);
        doc = wrap(parse(*xml, bytes, encoding));
        fvalid = true;
    });
}

void Txml::settext(const std::string& text) {
    fname.clear();
    release();
    doc = wrap(parse(*xml, text, pugi::encoding_utf8));
}

void Txml::setbytes(std::string bytes) {
    fname.clear();
    release();
    const pugi::xml_encoding encoding = prepareBytes(bytes);
    doc = wrap(parse(*xml, bytes, encoding));
}

void Txml::saveAs(const std::string& filename) const {
    if (!xml->save_file(filename.c_str(), "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8))
        throw std::runtime_error("cannot write " + filename);
}

int Txml::count(const TxmlNode& nd) const {
    int n = 0;
    for (pugi::xml_node child = nodeOf(nd).first_child(); child; child = child.next_sibling()) ++n;
    return n;
}

std::string Txml::name(const TxmlNode& nd) const {
    const pugi::xml_node node = nodeOf(nd);
    switch (node.type()) {
        case pugi::node_pcdata: return "#text";
        case pugi::node_cdata: return "#cdata-section";
        case pugi::node_comment: return "#comment";
        case pugi::node_document: return "#document";
        default: return node.name();  // elements by tag, processing instructions by target
    }
}

std::string Txml::text(const TxmlNode& nd) const { return Tos::Trim(data(nd)); }

std::string Txml::data(const TxmlNode& nd) const {
    if (nd.kind_ != TxmlNode::Kind::Node) return {};
    const pugi::xml_node first = pugi::xml_node(nd.node_).first_child();
    switch (first.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
        case pugi::node_pi: return first.value();
        default: return {};
    }
}

std::string Txml::innerText(const TxmlNode& nd) const {
    std::string joined;
    for (pugi::xml_node child = nodeOf(nd).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) joined += child.value();
    return Tos::Trim(joined);
}

std::string Txml::attribute(const TxmlNode& nd, const std::string& name) const {
    return nodeOf(nd).attribute(name.c_str()).value();
}

TStringList& Txml::attributes(const TxmlNode& nd) {
    fatt.clear();
    for (const pugi::xml_attribute& a : nodeOf(nd).attributes()) fatt.add(std::string(a.name()) + "=" + a.value());
    return fatt;
}

bool Txml::find(const TxmlNode& parent, TxmlNode& child, const std::string& name) const {
    const pugi::xml_node first = nodeOf(parent).find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && (name == "*" || name == n.name());
    });
    child = wrap(first);
    return !child.isEmpty();
}

bool Txml::findID(const TxmlNode& start, TxmlNode& nd, const std::string& id) const {
    if (start.kind_ != TxmlNode::Kind::Node) return false;
    const pugi::xml_node top(start.node_);
    for (pugi::xml_node node = top; node; node = nextBelow(node, top)) {
        const pugi::xml_attribute attribute = node.attribute("id");
        if (attribute && attribute.value() == id) {
            nd = wrap(node);
            return true;
        }
    }
    return false;
}

bool Txml::startRead(const TxmlNode& nd, TxmlNode& child) const {
    child = TxmlNode();
    child.kind_ = TxmlNode::Kind::Null;
    return nodeOf(nd).first_child();
}

bool Txml::nextrow(const TxmlNode& nd, TxmlNode& child) const {
    if (child.isEmpty()) return false;
    child = wrap(child.kind_ == TxmlNode::Kind::Null ? nodeOf(nd).first_child() : nodeOf(child).next_sibling());
    return !child.isEmpty();
}
