// A file's bytes, read whole.
#include "vector/i_Dra_filebytes.h"

#include <algorithm>

#include "foundation/i_base_os.h"

bool TfileBytes::load(int f, std::size_t size) {
    fsize = size;
    if (size == 0) return true;
    buffer.reset(new std::uint8_t[size]);
    for (std::size_t done = 0; done < size;) {
        const auto part = static_cast<std::uint32_t>(std::min<std::size_t>(size - done, 1 << 30));
        if (os->FileReadAt(f, static_cast<std::int64_t>(done), buffer.get() + done, part) != part) return false;
        done += part;
    }
    return true;
}
