// The reader of the tab strip's channel frames: a frame read is one a sender could have
// written, and writing what was read gives the same bytes back.
#include <cstdint>
#include <string>

#include "controls/i_tabframe.h"
#include "foundation/i_base_unicode.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 2 * TtabFrame::maxCaptionBytes, bytes)) return 0;
    const auto frame = readTabFrame(bytes);
    if (!frame) return 0;
    if (frame->word == TtabFrame::hostWindow) {
        fuzzCheck(tabHostFrame(static_cast<std::uint32_t>(frame->tabIndex), frame->window) == bytes,
                  "a hosting frame writes back otherwise");
        return 0;
    }
    fuzzCheck(frame->word == TtabFrame::addTab, "a frame of an unknown word was read");
    fuzzCheck(bytes.size() - TtabFrame::headerSize <= TtabFrame::maxCaptionBytes, "an oversized caption was read");
    fuzzCheck(readTabFrame(tabCaptionFrame(utf8ToUtf16(frame->caption)))->caption == frame->caption,
              "a caption written reads back otherwise");
    return 0;
}
