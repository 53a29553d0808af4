#pragma once
// A small uniform way to read and write XML documents: load from a file or text, walk the
// element tree, read names, texts and attributes, find elements, save.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"

namespace pugi {
struct xml_node_struct;
class xml_node;
class xml_document;
}  // namespace pugi

// An opaque handle on a node of a document, or nothing; callers only pass it back to Txml.
class TxmlNode {
public:
    bool isEmpty() const { return kind_ == Kind::Empty; }

private:
    friend class Txml;
    enum class Kind { Empty, Null, Node };
    Kind kind_ = Kind::Empty;
    pugi::xml_node_struct* node_ = nullptr;
};

// The text of a document is UTF-8 in memory and is saved as UTF-8 under a declaration that
// says so, whatever encoding the source declared.
class Txml : public TObject {
public:
    Txml();
    ~Txml() override;
    Txml(const Txml&) = delete;
    Txml& operator=(const Txml&) = delete;

    const std::string& filename() const { return fname; }
    // Stores the name and, when the file exists, loads it on the worker thread.
    void setname(const std::string& name);
    // Loads the document from text on the calling thread.
    void settext(const std::string& text);
    // Loads the document from the bytes of a file, decoded as a file load decodes them (by
    // the declaration's encoding), on the calling thread; the file name is cleared.
    void setbytes(std::string bytes);
    // Set once a file load has run.
    bool valid() const { return fvalid; }

    // Throw std::runtime_error when the file cannot be written.
    void save() const { saveAs(fname); }
    void saveAs(const std::string& filename) const;

    // Lookups on an empty node (or the iteration's null marker) give empty answers: no
    // children, an empty name, text and attributes, nothing found.
    int count(const TxmlNode& nd) const;
    std::string name(const TxmlNode& nd) const;
    // The trimmed data of the node's first child; empty when that has no data.
    std::string text(const TxmlNode& nd) const;
    // The same data untrimmed, as stored.
    std::string data(const TxmlNode& nd) const;
    // The data of every text and CDATA child joined, in order, trimmed.
    std::string innerText(const TxmlNode& nd) const;
    std::string attribute(const TxmlNode& nd, const std::string& name) const;
    // name=value lines of the node's attributes, in a list the Txml owns and reuses.
    TStringList& attributes(const TxmlNode& nd);
    // The first descendant element with the tag.
    bool find(const TxmlNode& parent, TxmlNode& child, const std::string& name) const;
    // Depth first, the node whose attribute "id" has the value.
    bool findID(const TxmlNode& start, TxmlNode& nd, const std::string& id) const;
    // Child iteration: startRead(nd, child), then while nextrow(nd, child) … (every kind of node).
    bool startRead(const TxmlNode& nd, TxmlNode& child) const;
    bool nextrow(const TxmlNode& nd, TxmlNode& child) const;

    TxmlNode doc;  // the root element, or empty

private:
    static TxmlNode wrap(const pugi::xml_node& node);
    // The node, or the parser's null node for an empty one.
    static pugi::xml_node nodeOf(const TxmlNode& nd);
    void release();

    std::unique_ptr<pugi::xml_document> xml;
    std::string fname;
    TStringList fatt;
    bool fvalid = false;
};
