// A file's bytes, mapped or read.
#include "vector/i_Dra_filebytes.h"

#include <sys/mman.h>

#include <algorithm>

#include "foundation/i_base_os.h"

TfileBytes::~TfileBytes() {
    if (mapped) munmap(mapped, fsize);
}

bool TfileBytes::load(int f, std::size_t size) {
    fsize = size;
    // mmap refuses a length of zero, so an empty file succeeds here with data() still null.
    if (size == 0) return true;
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, f, 0);
    if (view != MAP_FAILED) {
        mapped = view;
        fdata = static_cast<const std::uint8_t*>(view);
        return true;
    }
    buffer.reset(new std::uint8_t[size]);
    fdata = buffer.get();
    for (std::size_t done = 0; done < size;) {
        // Each read asks for at most 1 GiB, so its length fits the 32-bit count; a 2.5 GiB file
        // takes reads of 1, 1 and 0.5 GiB.
        const auto part = static_cast<std::uint32_t>(std::min<std::size_t>(size - done, 1 << 30));
        if (os->FileReadAt(f, static_cast<std::int64_t>(done), buffer.get() + done, part) != part) return false;
        done += part;
    }
    return true;
}
