/*
 * Runs breakLines() over a table of texts with a fixed-width measure, so the expected breaks can
 * be worked out by counting characters.
 */
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

namespace platform::render {
namespace {

// Every character (code point or stray byte) is 10 wide.
float tenPerCharacter(std::string_view s) {
    float n = 0;
    // Continuation bytes add nothing: "コ" has three bytes but counts 10, and the stray bytes 0xFF
    // and 0xFE count 10 each.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
    return n;
}

TEST(TextLayoutTest, BreaksAtNewlinesSpacesAndBetweenCharacters) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string_view> lines;
    };
    // At width 30, "ました" fills the line and the full stop makes it 40. The views compare by
    // content, and the literals they point to live for the whole program.
    const Case cases[] = {
        {"", 100, true, {""}},
        {"コイン\nコイン", 100, true, {"コイン", "コイン"}},
        {"a\n\nb\r\n", 100, true, {"a", "", "b", ""}},
        {"hello world again", 100, true, {"hello", "world", "again"}},
        {"hello world", 1000, true, {"hello world"}},
        {"ログインに失敗しました", 40, true, {"ログイン", "に失敗し", "ました"}},
        {"ログインに失敗しました", 40, false, {"ログインに失敗しました"}},
        {"ました。もう", 30, true, {"ました。", "もう"}},     // the full stop hangs
        {"abcdef", 5, true, {"a", "b", "c", "d", "e", "f"}},  // always one character
        {"ab \xff\xfe", 20, true, {"ab", "\xff\xfe"}},        // stray bytes are characters
        {"\xe3\x82", 100, true, {"\xe3\x82"}},                // truncated sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breakLines(c.text, c.width, c.wrap, tenPerCharacter), c.lines);
    }
}

}  // namespace
}  // namespace platform::render
