#include "foundation/i_xml.h"

#include <stdexcept>

#include "foundation/i_base_longjob.h"
#include "foundation/i_base_os.h"

namespace {

constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;

}  // namespace

TxmlNode Txml::wrap(pugi::xml_node node) {
    TxmlNode wrapped;
    if (node) {
        wrapped.kind_ = TxmlNode::Kind::Node;
        wrapped.node_ = node;
    }
    return wrapped;
}

pugi::xml_node Txml::nodeOf(const TxmlNode& nd) {
    if (nd.kind_ != TxmlNode::Kind::Node) throw std::invalid_argument("not an XML node");
    return nd.node_;
}

void Txml::takeRoot(const pugi::xml_parse_result& parsed) {
    if (!parsed) xml.reset();  // a document that does not parse has no root element
    doc = wrap(xml.document_element());
}

void Txml::setname(const std::string& name) {
    fname = name;
    doc = TxmlNode();
    xml.reset();
    if (!os->FileExists(name)) return;
    LongJob([this](TObject*) {
        takeRoot(xml.load_file(fname.c_str(), kParse));
        fvalid = true;
    });
}

void Txml::settext(const std::string& text) {
    fname.clear();
    doc = TxmlNode();
    xml.reset();
    takeRoot(xml.load_string(text.c_str(), kParse));
}

bool Txml::saveAs(const std::string& filename) const {
    return xml.save_file(filename.c_str(), "", pugi::format_raw | pugi::format_no_declaration);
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
        default: return node.name();
    }
}

std::string Txml::text(const TxmlNode& nd) const {
    if (nd.kind_ != TxmlNode::Kind::Node) return {};
    const pugi::xml_node first = nd.node_.first_child();
    const bool hasData = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata ||
                         first.type() == pugi::node_comment;
    return hasData ? Tos::Trim(first.value()) : std::string();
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
    const pugi::xml_node start = nodeOf(parent);
    const pugi::xml_node first = start.find_node([&](pugi::xml_node n) {
        return n.type() == pugi::node_element && (name == "*" || name == n.name());
    });
    child = wrap(first);
    return !child.isEmpty();
}

bool Txml::findID(const TxmlNode& start, TxmlNode& nd, const std::string& id) const {
    if (start.kind_ != TxmlNode::Kind::Node) return false;
    if (start.node_.attribute("id").value() == id && start.node_.attribute("id")) {
        nd = start;
        return true;
    }
    for (pugi::xml_node child = start.node_.first_child(); child; child = child.next_sibling())
        if (findID(wrap(child), nd, id)) return true;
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
