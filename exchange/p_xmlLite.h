#pragma once
// TxmlLite: an XML file read front to back as a flat series of tokens through one buffer of
// 1,000,000 bytes, without a document tree, with the stack of the open elements for the
// dotted path of the current position. It does not check well-formedness and knows no
// namespaces ("gml:pos" is one name).
//
// Tokens (xmlType): 0 nothing (an empty token between two tags), 1 a start tag, a
// declaration "<?" or another "<!" construct such as a comment (start tags and declarations
// go on the level stack, comments and document types do not), 2 text or the content of a
// CDATA section, 3 an end tag, 4 an empty-element tag. A start tag directly followed by a tag
// gives an empty token between them; a tag after an end tag follows it directly. Text comes
// back on one line, each line break one blank, tabs dropped, its bytes read as UTF-8 (as
// Windows-1252 when they are not UTF-8) and its entities and numeric references decoded
// once, a reference to a line break one blank too; a CDATA section runs to its "]]>" and
// comes back as written. Tags, the level stack and attribute names map each byte through
// Windows-1252; attribute values too, with their entities decoded once.
//
// Speed: a token is scanned in the buffer and copied once into the caller's string; the
// level stack is one text with the offsets of its entries; entities are decoded only in a
// token holding "&".
//
// Failures: a file that cannot be opened, a token longer than kMaxToken bytes (reading stops
// there) and a file that ends inside a tag leave their reason in err(); the tokens read
// before stay read. Nothing throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_object.h"

class TxmlLite : public TqvObject {
public:
    static constexpr std::uint32_t kBufferSize = 1'000'000;
    // The longest token read; a longer one ends the reading with an error.
    static constexpr std::size_t kMaxToken = 16 * 1024 * 1024;

    TxmlLite();
    ~TxmlLite() override;
    TxmlLite(const TxmlLite&) = delete;
    TxmlLite& operator=(const TxmlLite&) = delete;

    // Opens the file for reading, closing the one open before, and fills the buffer; false
    // with the reason in err() when it cannot be opened.
    bool setFilename(const std::string& path);
    // The next token in s; false at the end of the file (or after an error), s then empty.
    bool readNext(std::string& s);
    // The next token when it is a text holding a whole number (or a number with a point).
    bool readInteger(int& i);
    bool readDouble(double& d);
    // For a start or empty-element tag its attributes in the order written, name=value a
    // line; empty for other tokens. The list is the reader's, rebuilt on each call.
    TStringList& attributes();
    // The element name of the current tag; empty for other tokens.
    std::string name() const;
    // The level stack's entries from index top (0 the outermost) to the innermost, joined
    // with "."; empty when top is not below its height.
    std::string dotLevel(int top) const;
    int currentLevel() const { return static_cast<int>(levelStarts.size()); }
    // Clears the list and adds every remaining token, a line each.
    void saveToList(TStringList& list);
    // Back to the file's start; the level stack, a pending "<" and the previous type stay.
    void returnToStart();

    bool cdata() const { return fcdata; }
    int xmlType() const { return fxmlType; }
    const std::string& tag() const { return ftag; }
    void setTag(const std::string& value) { ftag = value; }

private:
    bool refill(std::uint32_t keep);
    // The byte offset places after the next unread one, or -1 past the end of the file.
    int peek(std::uint32_t offset);
    // Gathers the bytes of the next token; false at the end of the file.
    bool gather(std::string& s);
    // At the "!" after a "<": true when a CDATA section opens, s then holding its start.
    bool openConstruct(std::string& s);
    bool gatherSection(std::string& s);
    // True, with the reading stopped and reported, when the token's first length bytes are
    // more than kMaxToken.
    bool tooLong(const std::string& s, std::size_t length);
    void classify(std::string& s);
    void pushLevel(std::string_view inner);
    void popLevel();
    void endOfFile(const std::string& s);
    void close();

    int mem = -1;  // the open file
    TStringList att;
    std::string levelText;                   // the entries of the level stack, one after another
    std::vector<std::uint32_t> levelStarts;  // where each entry begins in levelText
    std::vector<std::uint8_t> buf;
    char lastchar = 0;  // a "<" carried over to begin the next token
    int fxmlType = 0;
    int lastType = 0;
    std::string last;  // the current tag as read, trimmed, before mapping; stale for other tokens
    std::string ftag;
    bool fcdata = false;
    std::uint32_t cnt = 0;
    std::uint32_t bufsize = kBufferSize;
    std::uint32_t size = 0;
    std::int64_t fileSize = 0;
    std::int64_t bytesRead = 0;  // of the file, up to the end of the buffer
    bool stopped = false;        // an error ended the reading
    bool afterCR = false;        // the byte taken before was a carriage return
    bool high = false;           // the current token holds bytes above 127
};
