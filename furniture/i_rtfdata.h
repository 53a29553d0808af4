#pragma once
// The rich-text item (TrtfData: an RTF file, or its copy embedded in the section) and the
// text item (TtextData: RTF typed in the program's editor, always embedded), with their key
// lines and their drawing through a renderer of their own. Embedded bytes are written as
// hexadecimal text. The rich-text item reads its file while it exists, else its embedded
// copy; the text item's older "title" line is its whole text, kept in UTF-8.
// The caller hands in the token handler (onTokens) that substitutes place-holders.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "furniture/i_RTF.h"
#include "style/i_style_colour.h"

namespace plat {
class Canvas;
}

class TrtfData {
public:
    const std::string& filename() const { return fname; }
    // Takes the file's bytes and expanded path when the file, expanded against dir, exists.
    void setname(const std::string& value);
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;
    void Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm);

    TRtfRender::TokenHandler onTokens;
    std::string dir, parentdir;
    int itemtype = 4;
    bool embed = false;
    std::string data;  // the RTF bytes
    TRtfRender rtf;

private:
    std::string fname;
};

class TtextData {
public:
    TtextData();
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;
    void Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm);

    TRtfRender::TokenHandler onTokens;
    int itemType = 4;
    Tcolour colour;
    std::string fontname;
    double fontsize = 3.0;
    bool bold = false, italic = false, underline = false;
    std::string data;  // the RTF bytes
    TRtfRender rtf;
};

// Draws the bytes through the renderer at ppmm, transparent, with the token handler.
void drawRichBytes(TRtfRender& rtf, const std::string& bytes, const TRtfRender::TokenHandler& onTokens,
                   plat::Canvas& canvas, const plat::Rect& box, double ppmm);
