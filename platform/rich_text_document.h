#pragma once
// Our RTF subset (platform/rich_text.h) read into and written from any text document, such as
// an editor's; included by platform sources only. The document's paragraph margins are held in
// units of unitsPerPoint a point (1 for a layout at 72 dots an inch); line heights, whatever
// the layout, in the toolkit's pixels of its default resolution (lineUnitsPerPoint).
#include <string>

class QTextDocument;

namespace plat {

// Replaces the document's content with the RTF, or the plain text when the bytes are no RTF.
// The toolkit's line-height units a point.
double lineUnitsPerPoint();

void readRtfInto(QTextDocument& doc, const std::string& bytes, double unitsPerPoint);
std::string rtfOfDocument(const QTextDocument& doc, double unitsPerPoint);

}  // namespace plat
