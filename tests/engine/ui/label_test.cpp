#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include "engine/render/assets.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

std::vector<TextElement> elements_of(std::string_view text) {
    std::vector<TextElement> out;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8_next(text, pos);
        TextElement e;
        e.kind = cp == '\n' ? TextElement::Kind::BREAK : TextElement::Kind::GLYPH;
        e.cp = cp;
        out.push_back(e);
    }
    return out;
}

// The text of each laid-out line, without its trailing spaces.
std::vector<std::string> line_texts(const TextLayout& layout, const std::vector<TextElement>& elements) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines()) {
        std::string s;
        for (int k = line.first; k < line.first + line.count; ++k) {
            utf8_append(s, elements[static_cast<size_t>(layout.placed()[static_cast<size_t>(k)].element)].cp);
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

TEST(TextLayout, WrapsByWordByCharacterForCjkAndKeepsPunctuationOffLineStarts) {
    auto font = Assets::font();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        int width;
        AutowrapMode mode;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world foo", 88, AutowrapMode::WORD, {"hello world", "foo"}},
        {"hello world", 80, AutowrapMode::WORD, {"hello", "world"}},
        {"hello   world", 48, AutowrapMode::WORD, {"hello", "world"}},
        {"abcdefghij", 32, AutowrapMode::WORD, {"abcd", "efgh", "ij"}},
        {"ab cd", 32, AutowrapMode::ARBITRARY, {"ab c", "d"}},
        {"hello world", 8, AutowrapMode::OFF, {"hello world"}},
        {"a\n\nb", 0, AutowrapMode::OFF, {"a", "", "b"}},
        {"日本語のテキスト", 48, AutowrapMode::WORD, {"日本語", "のテキ", "スト"}},
        {"日本語。です", 48, AutowrapMode::WORD, {"日本", "語。で", "す"}},
        {"안녕하세요 세계", 96, AutowrapMode::WORD, {"안녕하세요", "세계"}},
        {"안녕하세요 세계", 64, AutowrapMode::WORD, {"안녕하세", "요 세계"}},
        {"Привет, мир", 64, AutowrapMode::WORD, {"Привет,", "мир"}},
    };
    for (const Case& c : cases) {
        const auto elements = elements_of(c.text);
        TextLayout layout;
        layout.build(elements, *font, 1, c.width, c.mode, 0);
        EXPECT_EQ(line_texts(layout, elements), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayout, MeasuresLinesWithScaleAndSpacing) {
    auto font = Assets::font();
    ASSERT_TRUE(font);
    const auto elements = elements_of("ab\ncde\nf");
    TextLayout layout;
    layout.build(elements, *font, 2, 0, AutowrapMode::OFF, 3);
    EXPECT_EQ(layout.content_height(), 3 * 32 + 2 * 3);
    EXPECT_EQ(layout.content_width(), 3 * 16);
    EXPECT_EQ(layout.lines()[1].top, 35);
}

TEST(Label, RevealsByRatioMeasuresAndPicksWholeFontSizes) {
    Label label;
    label.set_text("Hello, world");
    EXPECT_EQ(label.get_total_character_count(), 12);
    label.set_visible_ratio(0.5);
    EXPECT_EQ(label.visible_characters(), 6);
    EXPECT_DOUBLE_EQ(label.visible_ratio(), 0.5);
    label.set_visible_ratio(1.0);
    EXPECT_EQ(label.visible_characters(), -1);
    EXPECT_EQ(label.measure_string("Hello"), 40);
    label.set_font_size(32);
    EXPECT_EQ(label.font_scale(), 2);
    EXPECT_EQ(label.measure_string("Hello"), 80);
    label.set_font_size(6);
    EXPECT_EQ(label.font_scale(), 1);
    // Wrapping follows the control's width.
    label.set_autowrap_mode(AutowrapMode::WORD);
    label.set_size({48, 0});
    EXPECT_EQ(label.get_line_count(), 2);
    label.set_line_spacing(2);
    EXPECT_EQ(label.get_content_height(), 34);
}

}  // namespace
}  // namespace engine
