#pragma once
// The rules of "Modify captions" that need no widget (TcaptionsRules): the caption sources
// the dialog offers, the caption each source gives an object, the captions written over a
// layer (mode 0) or the label offsets set (mode 1), and the lines a caption is drawn as.
//
// Rules:
// - The sources: "default caption", "numeric ID", "area", "line length", "coordinate", the
//   four grid references, "object type", "z" and, with the preference showQV3id,
//   "Quorvale 3 object ID" (ids are the caption-source codes); then "internal data: " + each
//   column of the loaded layer (10000 + index); last "multiple items" (23).
// - A column the object has no value in, and a code not offered, give an empty caption.
// - "multiple items" joins the values of its items with "|"; a caption holding "|" is drawn
//   as lines one font height apart, the block centred on the label position.
// - Offsets that are no numbers count as 0.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tgob;
class TgobArray;

// An item of a source list: its text and id.
struct TcaptionSource {
    std::string text;
    int id = 0;
    bool operator==(const TcaptionSource&) const = default;
};

inline constexpr int kCaptionColumns = 10000, kCaptionExternal = 20000, kCaptionMultiple = 23;

class TcaptionsRules {
public:
    // The caption sources of codes 1 to 20 the dialog offers.
    static std::vector<TcaptionSource> codeSources(bool withQV3id);
    // The dialog's list for a loaded layer (none: the codes and "multiple items" only).
    static std::vector<TcaptionSource> sources(const TgobArray* g, bool withQV3id);
    // The caption of a source for an object of g.
    static std::string value(TgobArray& g, Tgob& ob, int id, const std::string& columnName);
    // The caption of the chosen source; items are the multiple caption's entries.
    static std::string caption(TgobArray& g, Tgob& ob, const TcaptionSource& source,
                               const std::vector<TcaptionSource>& items);
    // Mode 0 over every object: the text for all, or the chosen source's value.
    static void setCaptions(TgobArray& g, bool all, const std::string& allText, const TcaptionSource& source,
                            const std::vector<TcaptionSource>& items);
    // Mode 1 over every object: the label offsets read from the two texts (map units).
    static void setOffsets(TgobArray& g, const std::string& xText, const std::string& yText);
    // The lines of a caption and the y of each line's centre for a block centred on y.
    static std::vector<std::string> lines(const std::string& caption);
    static std::vector<int> lineCentres(int y, int lineHeight, int count);
};
