// The registry of open style sets.
#include "style/i_stylesetman.h"

#include "style/i_styleset.h"

// A set without a file name is not registered, so Update does not reach it.
void TstyleSetMan::doCreate(Tstylesetrec* ssr, const std::string& filename) {
    if (!filename.empty()) list.add(filename, reinterpret_cast<std::intptr_t>(ssr));
}

// Compares addresses only and never reads the set. Returning at once ends the loop before the
// shortened list is indexed again.
void TstyleSetMan::doDestroy(const Tstylesetrec* ssr) {
    for (int i = 0; i < list.count(); ++i)
        if (list.object(i) == reinterpret_cast<std::intptr_t>(ssr)) return list.remove(i);
}

void TstyleSetMan::Update(const std::string& filename) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i] == filename) reinterpret_cast<Tstylesetrec*>(list.object(i))->reload();
}
