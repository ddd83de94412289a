#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/texture.h"

namespace engine {

class BitmapFont;
class DrawContext;

// How text wraps at the width of its box.
enum class AutowrapMode {
    // One line per forced line break, however long.
    OFF,
    // Breaks between any two characters.
    ARBITRARY,
    // Breaks at spaces and between CJK ideographs and kana; a word longer than the line is
    // broken between characters.
    WORD,
};

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, CENTER, BOTTOM };

// One unit of laid-out text: a character in a colour, an inline image or a forced line break.
struct TextElement {
    enum class Kind { GLYPH, IMAGE, BREAK };
    Kind kind = Kind::GLYPH;
    char32_t cp = 0;
    Color color = Color::WHITE;
    Texture image;
    // Drawn size of an image in pixels.
    int image_width = 0;
    int image_height = 0;
};

// What sets glyphs off from what is behind them: a drop shadow at `shadow_offset`, grown by
// `shadow_outline_size` pixels, and an outline `outline_size` pixels around each glyph. Each
// is off while its colour is fully transparent (or, for an outline, its size is below 1).
// Shadows are drawn first, then outlines, then the glyphs.
struct TextDecoration {
    Color shadow = Color(0, 0, 0, 0);
    Vec2 shadow_offset{1, 1};
    int shadow_outline_size = 0;
    Color outline = Color(0, 0, 0, 0);
    int outline_size = 0;
};

// Breaks a sequence of text elements into lines for a bitmap font at an integer scale and
// places every element. Lines are `font height x scale` high, taller when an inline image
// is taller (images stand on the text's baseline); `line_spacing` pixels are added between
// lines. Spaces at the end of a wrapped line take no width. At most MAX_ELEMENTS elements in
// at most MAX_LINES lines are laid out; the rest is dropped (truncated() tells), so a huge text
// costs no more memory or drawing time than a long one.
class TextLayout {
public:
    // Most elements (characters, images, line breaks) laid out; texts hold far fewer.
    static constexpr size_t MAX_ELEMENTS = 65'536;
    // Most lines laid out.
    static constexpr size_t MAX_LINES = 4'096;

    struct Placed {
        // Index into the elements.
        int element;
        // Position of the element's top-left corner relative to the line's left end and the
        // layout's top.
        int x;
        int y;
        int width;
    };
    struct Line {
        int first = 0;
        int count = 0;
        int width = 0;
        int top = 0;
        int height = 0;
    };

    // `wrap_width` <= 0 never wraps.
    void build(const std::vector<TextElement>& elements, const BitmapFont& font, int scale, int wrap_width,
               AutowrapMode mode, int line_spacing);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Placed>& placed() const { return placed_; }
    // Height of all lines with the spacing between them.
    int content_height() const { return content_height_; }
    // Width of the widest line.
    int content_width() const { return content_width_; }
    // True when the last build dropped elements or lines past the limits.
    bool truncated() const { return truncated_; }

    // Draws the first `visible` elements (negative: all) inside a box at `origin` of `box`
    // size with the given alignment and decoration; colours are multiplied by the context's
    // modulate colour.
    void draw(DrawContext& context, const std::vector<TextElement>& elements, const BitmapFont& font,
              int scale, Vec2 origin, Vec2 box, HorizontalAlignment h_align, VerticalAlignment v_align,
              int visible, const TextDecoration& decoration = {}) const;

private:
    std::vector<Line> lines_;
    std::vector<Placed> placed_;
    int content_height_ = 0;
    int content_width_ = 0;
    bool truncated_ = false;
};

}  // namespace engine
