#pragma once
// The version-3 style import without widgets (Tstl3importState): the kinds of style ticked
// and the conversion of an older style file (.stl) by Tstl, into a style set the caller
// names (the target) or, without one, into a new style-set file.
//
// Rules:
// - Polygon styles are ticked at first; points, lines and texts not. No kind ticked converts
//   into an empty set.
// - The source file is only read. A source that holds no version-3 styles (missing, another
//   signature, malformed) changes nothing, writes nothing, and is reported.
// - A target takes the converted styles in place of its own and keeps its file name; a new
//   file is written through the style set's atomic save (its other sections kept).
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "project/i_QV3_stl.h"

class Tstylesetrec;

class Tstl3importState : public TObject {
public:
    // The font factor of text styles (the drawing tier gives the font manager's).
    explicit Tstl3importState(TfontFactor fontFactor);

    bool polygons = true, lines = false, points = false, texts = false;
    // The object types ticked: polygon 6, line 2, point 1, text 20.
    bSet kinds() const;

    Tstylesetrec* target = nullptr;  // not owned; none: a new file

    // The source's name with its last three characters replaced by "QVstyles".
    static std::string proposedName(const std::string& source);
    // Converts the source into the target; false (reported when the source holds no
    // styles), the target untouched, otherwise.
    bool importInto(const std::string& source);
    // Converts the source into a new style-set file; false, nothing written, otherwise.
    bool importTo(const std::string& source, const std::string& filename);

private:
    // The converted styles of the kinds ticked into set; false (reported) without styles.
    bool convert(const std::string& source, Tstylesetrec& set);

    TfontFactor fontFactor;
};
