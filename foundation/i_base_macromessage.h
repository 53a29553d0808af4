#pragma once
// The macro message as other programs send it on the main window's channel: a data word
// (32-bit little-endian), then the macro text as UTF-16LE code units with no terminating
// zero (a trailing odd byte is no part of it). Data word 1 asks for the text to be run and is
// answered 1 once it has run; any other data word, or a frame too short for one, runs
// nothing and is answered 0.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TmacroMessage {
    std::int32_t dataWord = 0;
    std::string text;  // UTF-8; lone surrogates become U+FFFD
};

constexpr std::int32_t macroDataWord = 1;

// None for a frame shorter than its data word.
std::optional<TmacroMessage> decodeMacroMessage(std::string_view frame);
// The frame of a macro text, as a sender makes it.
std::string macroMessageFrame(std::int32_t dataWord, const std::string& text);
// Runs the text of a frame with data word 1 and answers 1; answers 0 to any other frame.
std::int32_t answerMacroMessage(std::string_view frame, const std::function<void(const std::string&)>& run);
