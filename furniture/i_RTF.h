#pragma once
// The rich-text renderer (TRtfRender): RTF (or plain text) loaded from a file, memory or a
// string and drawn into a pixel box at a zoom, laid out at the box's width in twips at the
// target's resolution.
//
// Before loading, the lines can go through a token handler (onTokens) that the caller hands
// in, the project's substitution of place-holders in the page items; the handler rewrites
// the lines in place and empties them when it found no token. Substituted text is loaded
// from memory: no temporary file is made. Text is kept whole (UTF-8), never narrowed to one
// byte a character.
//
// Size requests: a load from a file or a string, while requests are on, records the size
// the content needs unwrapped (w, h, aspect, screen pixels) and draws at once onto the
// stored canvas and box when both are set. The next Draw then fits that size into its box;
// every Draw clears w. A load from memory turns requests off for good.
//
// RTFtoEMF turns a file into a metafile 300 mm wide whose height keeps the proportions of
// the text's requested size, the text drawn at the screen's resolution to fill it.
#include <functional>
#include <string>
#include <vector>

#include "platform/metafile.h"
#include "platform/rect.h"
#include "platform/rich_text.h"

namespace plat {
class Canvas;
}

class TRtfRender {
public:
    using TokenHandler = std::function<void(TRtfRender& sender, std::vector<std::string>& lines)>;

    bool loadFromFile(const std::string& filename);
    void loadFromMem(const std::string& bytes);
    void setText(const std::string& s);
    void Draw(plat::Canvas& target, const plat::Rect& targetBox);
    // The file's text as a metafile; an empty one when the file cannot be read.
    plat::Metafile RTFtoEMF(const std::string& filename);
    // The height of that metafile in hundredths of a millimetre for a text of the aspect
    // (width over height): 300 mm over the aspect.
    static int emfHeightHundredthsMm(double aspect);
    static constexpr int kEmfWidthHundredthsMm = 30000;

    bool hasTokens() const { return fhasTokens; }
    const plat::RichText& document() const { return doc; }
    // The resolution of the last draw's layout, pixels an inch.
    double lastResolution() const { return resolution; }

    TokenHandler onTokens;
    std::string fname;
    plat::Canvas* canvas = nullptr;
    plat::Rect box;
    double zoom = 1;
    double ppmm = 0;  // 0: the target's own resolution
    bool transparent = true;
    bool wordWrap = false;
    double aspect = 1;
    double w = 0, h = 0;

private:
    void load(std::string bytes);

    plat::RichText doc;
    bool fhasTokens = false;
    bool requests = true;
    bool recording = false;  // RTFtoEMF: size requests only record the size
    double resolution = 0;
};
