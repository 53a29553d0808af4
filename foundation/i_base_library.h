#pragma once
// Libraries outside the program, opened by file name at run time and bound function by
// function by name. A library counts as usable only when it loads and every function it is
// asked for is found; when one is missing, none stays bound. Callers decide whether and
// when a library is unloaded; most keep theirs until the process ends.
#include <span>
#include <stdexcept>
#include <string>

// One bound function: its published name and its address once bound.
struct TlibraryEntry {
    const char* name;
    void* address = nullptr;
};

// Binds each entry to its function in a loaded library; when one is missing, none stays
// bound. The name of the first missing function, or empty when all were found.
std::string bindEntries(void* library, std::span<TlibraryEntry* const> entries);

template <class Signature, class Error = std::logic_error>
struct TlibraryFunction;

// A bound function called like the function itself; calling it unbound throws Error.
template <class R, class... A, class Error>
struct TlibraryFunction<R(A...), Error> : TlibraryEntry {
    R operator()(A... args) const {
        if (!address) throw Error(std::string(name) + " is not bound");
        return reinterpret_cast<R (*)(A...)>(address)(args...);
    }
    bool bound() const { return address != nullptr; }
};

// Loads the library file (a path, or a bare name for the system's search) with all its
// symbols resolved and kept to itself; nullptr when it cannot be loaded. Loading a file
// that is loaded already gives the same handle.
void* loadLibrary(const std::string& file);
// Releases one load of the library; nothing for nullptr.
void unloadLibrary(void* library);
// The file the system's search found for a loaded library; fallback when it cannot tell.
std::string loadedLibraryPath(void* library, const std::string& fallback);
