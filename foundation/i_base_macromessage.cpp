/*
 * Converts macro messages between bytes and a data word with UTF-8 text, and answers a received
 * frame by handing its text to the caller's function.
 */
#include "foundation/i_base_macromessage.h"

#include "foundation/i_base_unicode.h"

std::optional<TmacroMessage> decodeMacroMessage(std::string_view frame) {
    if (frame.size() < 4) return std::nullopt;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over their
    // neighbours when combined.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(frame[i])); };
    TmacroMessage message;
    // Bytes 01 00 00 00 give 1, the lowest byte first.
    message.dataWord = static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    std::u16string units;
    units.reserve((frame.size() - 4) / 2);
    // Needs a whole pair each round, so a trailing odd byte is skipped.
    for (std::size_t i = 4; i + 1 < frame.size(); i += 2)
        units.push_back(static_cast<char16_t>(byte(i) | byte(i + 1) << 8));
    message.text = utf16ToUtf8(units);
    return message;
}

std::string macroMessageFrame(std::int32_t dataWord, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    std::string frame;
    frame.reserve(4 + 2 * units.size());
    const auto word = static_cast<std::uint32_t>(dataWord);
    for (int i = 0; i < 4; ++i) frame += static_cast<char>(word >> (8 * i) & 0xFF);
    for (const char16_t unit : units) {
        frame += static_cast<char>(unit & 0xFF);
        frame += static_cast<char>(unit >> 8);
    }
    return frame;
}

std::int32_t answerMacroMessage(std::string_view frame, const std::function<void(const std::string&)>& run) {
    const std::optional<TmacroMessage> message = decodeMacroMessage(frame);
    if (!message || message->dataWord != macroDataWord) return 0;
    // Without a function to run, a valid frame is still answered 1.
    if (run) run(message->text);
    return 1;
}
