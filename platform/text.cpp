/*
 * Compares and folds UTF-8 texts without regard to case, byte by byte when they are ASCII and
 * through QString otherwise. The comparison takes the quick way only if both texts are ASCII,
 * whereas folding decides for each text alone, so both ways must agree on ASCII letters.
 */
#include "platform/text.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>

namespace plat {

namespace {

int lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The whole text, a leading byte-order mark too: it is a character of the text, not a header.
QString wholeText(const std::string& s) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

}  // namespace

int compareTextNoCase(const std::string& a, const std::string& b) {
    if (isAscii(a) && isAscii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            // "B" against "a" gives 98 - 97 = 1, so "a" sorts first.
            const int d = lowerAscii(a[i]) - lowerAscii(b[i]);
            if (d != 0) return d;
        }
        // With no difference in the shared length, the shorter text sorts first.
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    return wholeText(a).compare(wholeText(b), Qt::CaseInsensitive);
}

bool sameTextNoCase(const std::string& a, const std::string& b) { return compareTextNoCase(a, b) == 0; }

std::string foldCase(const std::string& s) {
    if (!isAscii(s)) return wholeText(s).toCaseFolded().toStdString();
    std::string folded = s;
    for (char& c : folded) c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace plat
