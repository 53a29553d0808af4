// Channel frames of any bytes: a frame is run only for data word 1 and answered 1 then, else
// 0; its text made into a frame again reads back the same.
#include <cstdint>
#include <string>

#include "foundation/i_base_macromessage.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string frame;
    if (!fuzzInput(data, size, 64 * 1024, frame)) return 0;
    int runs = 0;
    const std::int32_t reply = answerMacroMessage(frame, [&](const std::string&) { ++runs; });
    const auto message = decodeMacroMessage(frame);
    const bool runsIt = message && message->dataWord == macroDataWord;
    fuzzCheck(reply == (runsIt ? 1 : 0) && runs == (runsIt ? 1 : 0), "a frame answered against its data word");
    if (!message) return 0;
    const auto back = decodeMacroMessage(macroMessageFrame(message->dataWord, message->text));
    fuzzCheck(back && back->dataWord == message->dataWord && back->text == message->text, "the text changed on its way back");
    return 0;
}
