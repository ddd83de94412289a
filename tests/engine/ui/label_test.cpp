/*
 * Checks text layout in three stages: TextLayout on its own, the numbers a Label reports from it,
 * and the pixels a Label draws. The layout tests turn a string into elements, build the layout and
 * turn the placed elements back into strings, so that line breaks can be compared as text. The
 * pixel test compares an outlined picture with a plain one of the same text. Expected sizes rest
 * on the default font's cells: 16 pixels high, 8 wide for Latin and Cyrillic, 16 wide for
 * ideographs, kana and Hangul.
 */
#include "engine/ui/label.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

// Builds plain-text input for TextLayout: one element for each code point, with a newline becoming
// a BREAK and no inline images.
std::vector<TextElement> elements_of(std::string_view text) {
    std::vector<TextElement> out;
    for (size_t pos = 0; pos < text.size();) {
        // utf8_next() moves pos past the code point it reads, which is why the loop has no
        // increment of its own.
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
        // first and count select a run in placed(), not in elements; the element index stored
        // there leads back to the source character. Breaks are not among a line's placed elements,
        // so an empty line yields an empty string.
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
    // Widths are in pixels, and a line may fill its width exactly: "hello world" is 11 x 8 = 88,
    // so it stays whole at 88 and splits at 80. A word wider than the line is cut by character, as
    // ten letters at 32 become 4, 4 and 2. At 48, three ideographs fit, but the full stop may not
    // open a line, so the character before it moves down too. Korean breaks at spaces while the
    // word fits: five syllables take 80 pixels, whole at 96 but cut after four at 64.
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

// Scale 2 makes cells 16 x 32. Spacing is not scaled and goes only between lines, so three lines
// have two gaps: 96 + 6 = 102. The width is that of the longest line, and the second line starts
// at 32 + 3 = 35.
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

// The label is never put into a tree, so these getters must work without initialization or
// drawing.
TEST(Label, RevealsByRatioMeasuresAndPicksWholeFontSizes) {
    Label label;
    label.set_text("Hello, world");
    EXPECT_EQ(label.get_total_character_count(), 12);
    label.set_visible_ratio(0.5);
    EXPECT_EQ(label.visible_characters(), 6);
    EXPECT_DOUBLE_EQ(label.visible_ratio(), 0.5);
    label.set_visible_ratio(1.0);
    // A full ratio is kept as -1, meaning no limit, and not as the current count of 12.
    EXPECT_EQ(label.visible_characters(), -1);
    EXPECT_EQ(label.measure_string("Hello"), 40);
    // The size is turned into a whole multiple of the 16-pixel font: 32 gives 2. A size of 6,
    // below one multiple, still gives 1, so text never vanishes by scaling.
    label.set_font_size(32);
    EXPECT_EQ(label.font_scale(), 2);
    EXPECT_EQ(label.measure_string("Hello"), 80);
    label.set_font_size(6);
    EXPECT_EQ(label.font_scale(), 1);
    // Wrapping follows the control's width.
    label.set_autowrap_mode(AutowrapMode::WORD);
    label.set_size({48, 0});
    // At scale 1 six cells fit into 48 pixels, so the lines are "Hello," and "world"; with the
    // spacing of 2 their height becomes 16 + 2 + 16 = 34.
    EXPECT_EQ(label.get_line_count(), 2);
    label.set_line_spacing(2);
    EXPECT_EQ(label.get_content_height(), 34);
}

// A label drawn alone on a transparent 64 x 32 canvas.
Image render_label(const char* text, int outline_size, Color outline, Color font_color = Color::WHITE) {
    SceneTree tree;
    auto* ui = tree.root()->create_child<CanvasLayer>("UI");
    auto* label = ui->create_child<Label>();
    // Leaves 8 pixels free on every side of the rectangle, room for the widest outline tested,
    // which is 3.
    label->set_rect({8, 8, 48, 16});
    label->set_text(text);
    label->set_font_color(font_color);
    label->set_outline_size(outline_size);
    label->set_outline_color(outline);
    tree.initialize();
    Canvas canvas(64, 32);
    Renderer renderer;
    // With a transparent background, a non-zero alpha marks a pixel that was drawn on; the outline
    // test relies on this.
    renderer.set_clear_color(Color(0, 0, 0, 0));
    renderer.render(tree, canvas);
    return canvas.image();
}

// Sorts each pixel into one of three kinds: glyph, which must be pure red; near a glyph, which
// must hold the outline colour blended once; or untouched. A translucent outline exposes double
// blending, since a second pass over a pixel would change its value.
TEST(Label, OutlineSurroundsEachGlyphOnceAndStaysUnderTheGlyphs) {
    struct Case {
        const char* what;
        const char* text;
        int size;
        Color outline;
    };
    const Case cases[] = {
        {"one pixel, opaque", "Hi", 1, Color(0, 0, 1, 1)},
        {"two pixels, translucent, one glyph", "H", 2, Color(0, 0, 1, 0.5f)},
        // Each glyph's outline reaches into its neighbour's glyph pixels.
        {"three pixels, opaque, touching glyphs", "HH", 3, Color(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an outline the picture serves as a mask of the glyph pixels.
        const Image plain = render_label(c.text, 0, c.outline, Color::RED);
        const Image outlined = render_label(c.text, c.size, c.outline, Color::RED);
        // The outline colour blended once over the transparent canvas.
        Canvas once(1, 1);
        once.clear({0, 0, 0, 0});
        // The expected value comes from the canvas's own blending, so a translucent colour is
        // rounded the same way as in the label.
        once.fill_rect({0, 0, 1, 1}, to_rgba8(c.outline));
        const Rgba8 outline = once.image().get_pixel(0, 0);
        int outline_pixels = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const Rgba8 got = outlined.get_pixel(x, y);
                if (plain.get_pixel(x, y).a != 0) {
                    ASSERT_EQ(got, to_rgba8(Color::RED)) << x << "," << y;
                    continue;
                }
                bool near = false;
                for (int dy = -c.size; dy <= c.size && !near; ++dy) {
                    for (int dx = -c.size; dx <= c.size && !near; ++dx) {
                        // The outline is a rounded disc, not a square. For size 1 the limit is 2,
                        // which takes in the diagonal neighbour; for size 2 it is 6, so offset (2,
                        // 1) with 5 is in and (2, 2) with 8 is out. The bounds are tested before
                        // get_pixel() so that it is not asked for pixels beyond the picture.
                        near = dx * dx + dy * dy <= c.size * (c.size + 1) && x + dx >= 0 && y + dy >= 0 &&
                               x + dx < plain.width() && y + dy < plain.height() &&
                               plain.get_pixel(x + dx, y + dy).a != 0;
                    }
                }
                ASSERT_EQ(got, near ? outline : (Rgba8{0, 0, 0, 0})) << x << "," << y;
                outline_pixels += near;
            }
        }
        // Two empty pictures would pass the loop above; this makes sure an outline was really
        // drawn.
        EXPECT_GT(outline_pixels, 20);
    }
}

TEST(Label, HugeTextsAreCutToTheLayoutLimitsWithOneWarning) {
    struct Case {
        const char* name;
        std::string text;
        bool rich;
    };
    std::string many_lines;
    // Two characters a line keep this text far below the character limit, so the line limit is
    // what cuts it. The other two texts meet the character limit first: 32 cells a row put 65536
    // characters into 2048 lines.
    for (size_t i = 0; i < TextLayout::MAX_LINES + 50; ++i) many_lines += "a\n";
    const std::vector<Case> cases = {
        {"ten megabytes in one cell", std::string(10'000'000, 'x'), false},
        {"ten megabytes of markup", std::string(10'000'000, 'y'), true},
        {"more lines than the limit", many_lines, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Label> label = c.rich ? std::make_unique<RichTextLabel>() : std::make_unique<Label>();
        label->set_size({256, 224});
        label->set_autowrap_mode(AutowrapMode::WORD);
        // Starts after the size and wrap mode are set and anew for each case, so the single
        // warning counted below belongs to this text.
        ScopedLogCapture log;
        label->set_text(c.text);
        EXPECT_LE(static_cast<size_t>(label->get_total_character_count()), TextLayout::MAX_ELEMENTS);
        EXPECT_LE(static_cast<size_t>(label->get_line_count()), TextLayout::MAX_LINES);
        // The text is cut, not thrown away.
        EXPECT_GT(label->get_line_count(), 100);
        // Asking again, or drawing, lays nothing out again and warns no more.
        label->get_content_height();
        ASSERT_EQ(log.warnings().size(), 1u) << ::testing::PrintToString(log.warnings());
        EXPECT_TRUE(log.has_warning("only the first 65536 characters in 4096 lines"));
    }
    // Texts inside the limits lay out whole, without a word.
    ScopedLogCapture log;
    Label label;
    // Exactly the limit is still allowed. Wrapping is not turned on here, so it all stays on one
    // line.
    label.set_text(std::string(TextLayout::MAX_ELEMENTS, 'z'));
    EXPECT_EQ(static_cast<size_t>(label.get_total_character_count()), TextLayout::MAX_ELEMENTS);
    EXPECT_EQ(label.get_line_count(), 1);
    EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
}  // namespace engine
