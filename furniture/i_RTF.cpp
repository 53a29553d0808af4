/*
 * Turns RTF or plain text into a drawing on a canvas or into a metafile. Each loader ends in load,
 * which passes the lines through onTokens, hands the result to doc and, while requests is on,
 * measures it into w, h and aspect. Draw uses that measurement up: it takes zoom from w and h,
 * lays the text out for the unzoomed box and then clears w, so later draws keep the zoom until
 * another load measures. RTFtoEMF runs a file load and a Draw back to back on a metafile canvas.
 */
#include "furniture/i_RTF.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/metafile_canvas.h"
#include "platform/text_encoding.h"

namespace {

// Cuts at each line feed and drops one carriage return before it. The loop also runs when start
// equals the size, so text ending in a line break yields a last empty line, from which joinLines
// restores the break; empty text yields one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

}  // namespace

void TRtfRender::load(std::string bytes) {
    fhasTokens = false;
    if (onTokens) {
        std::vector<std::string> lines = splitLines(bytes);
        onTokens(*this, lines);
        if (!lines.empty()) {
            bytes = joinLines(lines);
            fhasTokens = true;
        }
    }
    doc.load(bytes);
    if (!requests) return;
    const plat::SizeF size = doc.idealSize(os->getppmm() * 25.4);
    w = size.width;
    h = size.height;
    aspect = h > 0 ? w / h : 1;
    // Draw clears w, so this draw is skipped while recording to leave the measurement for the
    // metafile.
    if (!recording && canvas && box.width() > 0 && box.height() > 0) Draw(*canvas, box);
}

bool TRtfRender::loadFromFile(const std::string& filename) {
    fname = filename;
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes)) return false;
    load(std::move(bytes));
    return true;
}

void TRtfRender::loadFromMem(const std::string& bytes) {
    fname.clear();
    requests = false;
    load(bytes);
}

void TRtfRender::setText(const std::string& s) {
    fname.clear();
    load(s);
}

void TRtfRender::Draw(plat::Canvas& target, const plat::Rect& targetBox) {
    if (targetBox.width() <= 0 || targetBox.height() <= 0) return;
    if (w > 0 && h > 0) zoom = std::min(targetBox.width() / w, targetBox.height() / h);
    resolution = ppmm > 0 ? std::round(ppmm * 25.4) : target.pixelsPerInch();
    if (zoom > 0 && resolution > 0) {
        // The box is divided by the zoom and turned into twips, 1440 to the inch: 400 pixels at
        // zoom 2 and 96 pixels an inch give 400 / 2 * 1440 / 96 = 3000.
        const double widthTwips = std::round(targetBox.width() / zoom * 1440 / resolution);
        const double heightTwips = std::round(targetBox.height() / zoom * 1440 / resolution);
        if (!transparent) {
            target.setBrushStyle(plat::BrushStyle::Solid);
            target.setBrushColour(0xFFFFFF);
            target.fillRect(targetBox);
        }
        doc.draw(target, {static_cast<double>(targetBox.left), static_cast<double>(targetBox.top)}, zoom,
                 widthTwips, heightTwips, resolution);
    }
    w = 0;
}

int TRtfRender::emfHeightHundredthsMm(double aspect) {
    // The negated test also catches NaN; such values count as a square, 30000 high. An aspect of
    // 1.5 gives 300 / 1.5 * 100 = 20000.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    return std::max(1, static_cast<int>(std::lround(300 / aspect * 100)));
}

plat::Metafile TRtfRender::RTFtoEMF(const std::string& filename) {
    recording = true;
    const bool loaded = loadFromFile(filename);
    recording = false;
    if (!loaded) return {};
    const double d = os->getdpi();
    const int heightHmm = emfHeightHundredthsMm(aspect);
    plat::MetafileCanvas emf(kEmfWidthHundredthsMm, heightHmm, d);
    Draw(emf.canvas(), {0, 0, emf.width(), emf.height()});
    return emf.finish();
}
