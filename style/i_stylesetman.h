#pragma once
// The registry of open style sets (TstyleSetMan, styleman->styleSetMan): every named set
// from its creation to its destruction, under its file name. It owns none of them.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class Tstylesetrec;

class TstyleSetMan : public TqvObject {
public:
    // Registers a set under a non-empty file name; several sets may share a name.
    void doCreate(Tstylesetrec* ssr, const std::string& filename);
    // Removes the first entry of the set.
    void doDestroy(const Tstylesetrec* ssr);
    // Reloads every set registered under exactly that name.
    void Update(const std::string& filename);

    TStringList list;  // key: file name; object: the set
    Tstylesetrec* defaultSSR = nullptr;  // the current project's set
};
