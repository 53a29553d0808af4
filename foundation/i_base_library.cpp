/*
 * Wraps the dynamic loader: a handle from loadLibrary goes to bindEntries, which looks up each
 * caller-owned entry by name and stores its address.
 */
#include "foundation/i_base_library.h"

#include <dlfcn.h>
#include <link.h>

std::string bindEntries(void* library, std::span<TlibraryEntry* const> entries) {
    std::string missing;
    for (TlibraryEntry* entry : entries) {
        // With a null library every address becomes null, so the first entry's name is returned as
        // missing.
        entry->address = library ? dlsym(library, entry->name) : nullptr;
        if (!entry->address && missing.empty()) missing = entry->name;
    }
    // Also clears the entries found before or after the missing one.
    if (!missing.empty())
        for (TlibraryEntry* entry : entries) entry->address = nullptr;
    return missing;
}

void* loadLibrary(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

void unloadLibrary(void* library) {
    if (library) dlclose(library);
}

std::string loadedLibraryPath(void* library, const std::string& fallback) {
    link_map* map = nullptr;
    if (library && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return map->l_name;
    return fallback;
}
