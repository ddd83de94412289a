// Golden pictures of text: labels in several scripts and rich text with an inline image,
// half revealed. tests/golden/regenerate.sh rewrites them on purpose.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "tests/golden/golden_check.h"

namespace engine {
namespace {

// Draws an already initialized tree once and hands back the picture by value, since the canvas
// dies at the return. The clear colour is part of the stored pictures: changing it alters the
// background of all the tests here.
Image render(SceneTree& tree) {
    Canvas canvas;
    Renderer r;
    r.set_clear_color(Color::from_rgba8(0x1a, 0x1c, 0x2c));
    r.render(tree, canvas);
    return canvas.image();
}

// T must offer set_rect() and set_text(), which both Label and RichTextLabel do. The returned
// pointer is only for further setup; the node was created as a child of parent and is not for the
// caller to delete.
template <class T>
T* add_text(Node* parent, const char* text, Rect2 rect) {
    auto* l = parent->create_child<T>();
    l->set_rect(rect);
    l->set_text(text);
    return l;
}

// Each of the first three labels is too wide for one row, so wrapping and alignment show together.
// The Russian sentence has 43 characters of 8 pixels, 344 against a width of 248, and breaks
// before its sixth word; the Japanese one has no spaces and must break between characters.
TEST(GoldenText, LabelsInRussianJapaneseKoreanAndMore) {
    SceneTree tree;
    auto* ui = tree.root()->create_child<CanvasLayer>("UI");
    auto* ru = add_text<Label>(ui, "Съешь же ещё этих мягких французских булок!", {4, 4, 248, 36});
    ru->set_autowrap_mode(AutowrapMode::WORD);
    ru->set_font_color(Color::from_rgba8(0xff, 0xcd, 0x75));
    auto* ja = add_text<Label>(ui, "ロボットは扉を開けて、暗い工場の奥へ進んだ。", {4, 44, 248, 36});
    ja->set_autowrap_mode(AutowrapMode::WORD);
    ja->set_horizontal_alignment(HorizontalAlignment::CENTER);
    auto* ko = add_text<Label>(ui, "로봇이 문을 열고 어두운 공장 안으로 들어갔다.", {4, 84, 248, 36});
    ko->set_autowrap_mode(AutowrapMode::WORD);
    ko->set_horizontal_alignment(HorizontalAlignment::RIGHT);
    ko->set_font_color(Color::from_rgba8(0x73, 0xef, 0xf7));
    // The panel has exactly the rectangle of the next label, so centring in both directions can be
    // judged against its edges.
    auto* box = ui->create_child<ColorRect>();
    box->set_rect({4, 124, 248, 52});
    box->set_color(Color::from_rgba8(0x33, 0x3c, 0x57));
    auto* mixed = add_text<Label>(ui, "Zażółć gęślą jaźń\nIşık ğüşiöç — ¡Olé!", {4, 124, 248, 52});
    mixed->set_horizontal_alignment(HorizontalAlignment::CENTER);
    mixed->set_vertical_alignment(VerticalAlignment::CENTER);
    // Two 16-pixel lines with 2 between them make 34, which leaves 9 pixels above and below in the
    // 52-pixel box.
    mixed->set_line_spacing(2);
    // This is also the clear colour used by render(), so the shadow can be seen only where the
    // panel lies under it.
    mixed->set_shadow_color(Color::from_rgba8(0x1a, 0x1c, 0x2c));
    auto* big = add_text<Label>(ui, "x2 中文", {4, 180, 248, 40});
    big->set_font_scale(2);
    big->set_font_color(Color::from_rgba8(0xa7, 0xf0, 0x70));
    tree.initialize();
    EXPECT_TRUE(golden::matches(render(tree), "label_languages"));
}

TEST(GoldenText, RichTextWithInlineImagesHalfRevealed) {
    SceneTree tree;
    auto* ui = tree.root()->create_child<CanvasLayer>("UI");
    const char* text =
        "[color=#ffcd75]Coins[/color] found: 12 [img=8]sprites/demo/demo#coin_0[/img] "
        "and a [color=#b13e53]heart[/color] [img=16]sprites/demo/demo#heart[/img]. "
        "[br]The rest of this line is not typed yet.";
    auto* full = add_text<RichTextLabel>(ui, text, {8, 8, 240, 90});
    auto* half = add_text<RichTextLabel>(ui, text, {8, 112, 240, 90});
    // Both labels share text and size and differ in this ratio alone, so the lower one should look
    // like the upper with its second half left out.
    half->set_visible_ratio(0.5);
    tree.initialize();
    // More than three 16-pixel lines, which proves that the text really wrapped and broke.
    EXPECT_GT(full->get_content_height(), 48);
    // Hidden characters still take part in the layout, so lines do not jump while a text is being
    // typed out.
    EXPECT_EQ(half->get_content_height(), full->get_content_height());
    EXPECT_TRUE(golden::matches(render(tree), "rich_text_typewriter"));
}

TEST(GoldenText, SmallFontLatinCyrillicOutlinesAndTheLargeFontForOtherScripts) {
    SceneTree tree;
    auto* ui = tree.root()->create_child<CanvasLayer>("UI");
    const auto small = Assets::font(Assets::SMALL_FONT);
    // An assertion rather than an expectation, because the next line dereferences the font.
    ASSERT_TRUE(small);
    ASSERT_EQ(small->height(), 8);
    const char* lines[] = {
        "The quick brown fox jumps over the lazy dog.",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!",
        "0123456789 +-*/=<>()[]{} #$%&@ \"'`^_|~ ?:;,",
        "Съешь же ещё этих мягких французских булок,",
        "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК.",
        "да выпей чаю: йод, щи, фрукты — «Ы»…",
        "Zażółć gęślą jaźń. Işık ğüşiöç. ¡Olé! Ça, ñ, ß.",
    };
    // Rows are 10 pixels apart for an 8-pixel font. Seven lines starting at 2 leave y at 72, so
    // the labels below start at 82, 102 and 116; adding a line to the array moves them all down by
    // 10.
    float y = 2;
    for (const char* text : lines) {
        auto* l = add_text<Label>(ui, text, {2, y, 252, 10});
        l->set_font(small);
        y += 10;
    }
    // Ideographs and Hangul come from the large font, on the same baseline.
    auto* mixed = add_text<Label>(ui, "HP 100 日本語 한국어 x2", {2, y + 10, 252, 20});
    mixed->set_font(small);
    mixed->set_font_color(Color::from_rgba8(0x73, 0xef, 0xf7));
    // HUD-style outlined text and a doubled size.
    auto* outlined = add_text<Label>(ui, "Жизни: 3  Score: 4070", {2, y + 30, 252, 12});
    outlined->set_font(small);
    outlined->set_outline_size(1);
    outlined->set_outline_color(Color::BLACK);
    outlined->set_font_color(Color::from_rgba8(0xff, 0xcd, 0x75));
    auto* button = add_text<Label>(ui, "ПРЫЖОК  JUMP", {2, y + 44, 252, 20});
    button->set_font(small);
    // Doubling the 8-pixel font gives 16-pixel letters, and the 2-pixel outline above and below
    // brings them to the 20 pixels of the rectangle.
    button->set_font_scale(2);
    button->set_outline_size(2);
    button->set_outline_color(Color::from_rgba8(0x33, 0x3c, 0x57));
    button->set_horizontal_alignment(HorizontalAlignment::CENTER);
    tree.initialize();
    EXPECT_TRUE(golden::matches(render(tree), "small_font"));
}

}  // namespace
}  // namespace engine
