#pragma once
// The project-file form of a style set, by which the fuzz targets compare sets.
#include <string>

#include "foundation/i_base_types.h"
#include "style/i_styleset.h"

inline std::string projectForm(Tstylesetrec& set) {
    TStringList lines;
    set.savetolist(lines);
    return lines.text();
}
