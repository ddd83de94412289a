#include "engine/core/log.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, EscapeControlKeepsTextAndEscapesWhatATerminalWouldObey) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"plain text", "level_1 'a b'", "level_1 'a b'"},
        {"UTF-8 stays", "уровень 関 🎮", "уровень 関 🎮"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"line breaks and tabs", "a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"bell and delete", "\x07\x7f", "\\x07\\x7f"},
        {"C1 control in UTF-8 (CSI)", "a\xc2\x9b" "2J", "a\\xc2\\x9b2J"},
        {"lone byte", "a\x9b" "b", "a\\x9bb"},
        {"cut sequence at the end", "a\xe2\x82", "a\\xe2\\x82"},
        {"overlong lead byte", "\xc0\xaf", "\\xc0\\xaf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escape_control(c.in), c.out);
    }
}

TEST(Log, EscapeControlReadsNothingPastTheEndOfItsText) {
    // A 0xC2 lead byte last in the text was tested as a C1 control by the byte after it.
    const std::vector<std::string> cases = {"\xc2", "abc\xc2", "\xc2\x85\xc2"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(escape_control(text));
        // An exact-size heap copy, so that a read past the end is a sanitizer error.
        const std::vector<char> exact(text.begin(), text.end());
        const std::string escaped = escape_control(std::string_view(exact.data(), exact.size()));
        EXPECT_EQ(escaped.substr(escaped.size() - 4), "\\xc2");
    }
    // Cut from a longer text, the view must not take in the byte beyond it.
    const std::string longer = "a\xc2\x85";
    EXPECT_EQ(escape_control(std::string_view(longer).substr(0, 2)), "a\\xc2");
    EXPECT_EQ(escape_control("\xc2" "A"), "\\xc2A");
}

}  // namespace
}  // namespace engine
