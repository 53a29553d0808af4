/*
 * Parses the HTML into a fresh QTextDocument per call; Qt counts the closing paragraph separator,
 * so an empty document gives 1.
 */
#include "platform/testing/text_document_peer.h"

#include <QString>
#include <QTextDocument>

namespace plat::testing {

int htmlDocumentCharacters(const std::string& html) {
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(html));
    return doc.characterCount();
}

}  // namespace plat::testing
