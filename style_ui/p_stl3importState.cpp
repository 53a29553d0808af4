// Older style files converted into a style set or a new style-set file.
#include "style_ui/p_stl3importState.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_styleset.h"

// Converts an older style file into a temporary style set, then either assigns that set to the
// target or saves it under a new name. Both imports go through convert(), which reports a source
// without styles and returns false before target or file is touched. The font factor given here is
// passed to the reader on each conversion.
Tstl3importState::Tstl3importState(TfontFactor factor) : fontFactor(std::move(factor)) {}

bSet Tstl3importState::kinds() const {
    bSet set;
    if (polygons) set.set(6);
    if (lines) set.set(2);
    if (points) set.set(1);
    if (texts) set.set(20);
    return set;
}

std::string Tstl3importState::proposedName(const std::string& source) {
    // A name shorter than three characters is dropped whole: "ab" gives "QVstyles", since the
    // subtraction would otherwise wrap around.
    return source.substr(0, source.size() >= 3 ? source.size() - 3 : 0) + "QVstyles";
}

bool Tstl3importState::convert(const std::string& source, Tstylesetrec& set) {
    Tstl stl(fontFactor);
    stl.setSource(source);
    if (!stl.save(set, kinds())) {
        reportError(os->wd("styles", "The file holds no Quorvale 3 styles") + ": " + source);
        return false;
    }
    set.changed = false;
    return true;
}

bool Tstl3importState::importInto(const std::string& source) {
    if (!target) return false;
    TQVini none;
    Tstylesetrec converted(none, true);
    if (!convert(source, converted)) return false;
    target->assign(converted);  // the target's own file name stays
    target->bitmapschanged = true;
    // Set after assign, because convert() has just cleared the flag on the set being assigned.
    target->changed = true;
    return true;
}

bool Tstl3importState::importTo(const std::string& source, const std::string& filename) {
    TQVini none;
    Tstylesetrec converted(none, true);
    if (!convert(source, converted)) return false;
    const bool saved = converted.savetofile(filename);
    converted.changed = false;
    return saved;
}
