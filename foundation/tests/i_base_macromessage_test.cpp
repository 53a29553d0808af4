// The macro message's frame: data word and UTF-16LE text read and made, and its answer.
#include "foundation/i_base_macromessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes int values so that 0xFF needs no cast at the call, and appends them one by one so that
// zero bytes stay in the string.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

TEST(MacroMessage, FramesAreRead) {
    // A frame is four bytes of data word, lowest byte first, then two bytes for each UTF-16 unit.
    // The bytes 2, 1, 0, 0 give 2 + 256 = 258. An odd last byte is dropped, and a surrogate
    // without its partner becomes U+FFFD.
    const struct {
        const char* what;
        std::string frame;
        bool ok;
        std::int32_t dataWord;
        std::string text;
    } cases[] = {
        {"empty text", bytes({1, 0, 0, 0}), true, 1, ""},
        {"ascii", bytes({1, 0, 0, 0, 'z', 0, 'o', 0}), true, 1, "zo"},
        {"odd trailing byte", bytes({1, 0, 0, 0, 'a', 0, 'b'}), true, 1, "a"},
        {"little-endian word", bytes({2, 1, 0, 0}), true, 258, ""},
        {"negative word", bytes({0xFF, 0xFF, 0xFF, 0xFF}), true, -1, ""},
        {"beyond the basic plane", bytes({1, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}), true, 1, "\xF0\x9F\x98\x80"},
        {"lone surrogate", bytes({1, 0, 0, 0, 0x3D, 0xD8, 'a', 0}), true, 1, "\xEF\xBF\xBD" "a"},
        {"short", bytes({1, 0, 0}), false, 0, ""},
        {"nothing", "", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = decodeMacroMessage(c.frame);
        // Stops here on a mismatch, since the message is dereferenced below.
        ASSERT_EQ(message.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(message->dataWord, c.dataWord);
        EXPECT_EQ(message->text, c.text);
    }
}

TEST(MacroMessage, FramesAreMadeAsRead) {
    const std::string text = "command=goto,caption=Llanfair \xC3\xA9\xF0\x9F\x98\x80";
    const std::string frame = macroMessageFrame(1, text);
    EXPECT_EQ(frame.substr(0, 6), bytes({1, 0, 0, 0, 'c', 0}));
    const auto message = decodeMacroMessage(frame);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, text);
    // Four bytes hold the data word. In UTF-8 é takes two bytes for one unit and the emoji four
    // for two, so the text has 1 + 2 = 3 fewer units than bytes.
    EXPECT_EQ(frame.size(), 4 + 2 * (text.size() - 3));  // é one unit of two bytes, the emoji two of four
}

TEST(MacroMessage, OnlyDataWordOneRunsAndIsAnsweredOne) {
    // 257 has a low byte of 1, so a check of that byte alone would run the command. A frame with
    // word 1 and no text still runs, with an empty string, and is answered 1.
    const struct {
        std::string frame;
        std::int32_t reply;
        std::vector<std::string> run;
    } cases[] = {
        {macroMessageFrame(1, "command=redraw"), 1, {"command=redraw"}},
        {macroMessageFrame(0, "command=redraw"), 0, {}},
        {macroMessageFrame(2, "command=redraw"), 0, {}},
        {macroMessageFrame(256 + 1, "command=redraw"), 0, {}},
        {bytes({1, 0}), 0, {}},
        {macroMessageFrame(1, ""), 1, {""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> run;
        EXPECT_EQ(answerMacroMessage(c.frame, [&](const std::string& text) { run.push_back(text); }), c.reply);
        EXPECT_EQ(run, c.run);
    }
}

}  // namespace
