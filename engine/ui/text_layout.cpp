/*
 * Breaks a list of elements into lines and paints them. Building first measures every element,
 * then walks along them while remembering the latest spot where a line may break, and hands each
 * finished range to a helper that places its elements and records the line. Drawing reads those
 * lines back, adds the alignment offsets and paints in layers. Placements hold indices, not
 * elements, so drawing must be given the same element list, font and scale as the last build.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bitmap_font.h"
#include "engine/render/draw_context.h"

namespace engine {

namespace {

bool is_space(const TextElement& e) { return e.kind == TextElement::Kind::GLYPH && (e.cp == ' ' || e.cp == '\t'); }

// Scripts written without spaces between words: a line may break between any two of them.
bool breaks_anywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x303F) ||  // CJK radicals, symbols and punctuation
           (cp >= 0x3040 && cp <= 0x30FF) ||  // hiragana, katakana
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF);    // full-width forms
}

// Punctuation that may not start a line.
bool no_line_start(char32_t cp) {
    switch (cp) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0x300D:
    case 0x300F: case 0xFF09: case 0x30FC: case 0x3063: case 0x30C3: case '.': case ',': case '!':
    case '?': case ')': case ':': case ';':
        return true;
    default:
        return false;
    }
}

}  // namespace

void TextLayout::build(const std::vector<TextElement>& elements, const BitmapFont& font, int scale, int wrap_width,
                       AutowrapMode mode, int line_spacing) {
    lines_.clear();
    placed_.clear();
    content_height_ = 0;
    content_width_ = 0;
    truncated_ = elements.size() > MAX_ELEMENTS;
    scale = std::max(1, scale);
    const int n = static_cast<int>(std::min(elements.size(), MAX_ELEMENTS));
    std::vector<int> advance(static_cast<size_t>(n), 0);
    // Glyph advances are multiplied by the scale, while image widths are already in pixels; breaks
    // keep an advance of 0.
    for (int i = 0; i < n; ++i) {
        const TextElement& e = elements[static_cast<size_t>(i)];
        if (e.kind == TextElement::Kind::GLYPH) advance[i] = font.advance(e.cp) * scale;
        if (e.kind == TextElement::Kind::IMAGE) advance[i] = e.image_width;
    }
    auto breakable_before = [&](int i) {
        if (i <= 0) return false;
        const TextElement& prev = elements[static_cast<size_t>(i - 1)];
        const TextElement& cur = elements[static_cast<size_t>(i)];
        // A space is not split from what precedes it, so it stays at the end of the old line,
        // where it takes no width, and does not indent the new one.
        if (is_space(cur)) return false;
        if (mode == AutowrapMode::ARBITRARY) return true;
        if (is_space(prev)) return true;
        // One CJK neighbour is enough, so a line may also break between a Latin word and an
        // ideograph, or beside an image that touches one.
        const bool cjk = (cur.kind == TextElement::Kind::GLYPH && breaks_anywhere(cur.cp)) ||
                         (prev.kind == TextElement::Kind::GLYPH && breaks_anywhere(prev.cp));
        return cjk && !(cur.kind == TextElement::Kind::GLYPH && no_line_start(cur.cp));
    };

    const bool wrap = wrap_width > 0 && mode != AutowrapMode::OFF;
    const int font_ascent = font.ascent() * scale;
    const int font_descent = (font.height() - font.ascent()) * scale;
    int top = 0;
    auto emit = [&](int first, int end) {
        // At the line limit the range is dropped and only the flag is set; the lines already
        // placed stay as they are.
        if (lines_.size() == MAX_LINES) {
            truncated_ = true;
            return;
        }
        Line line;
        line.first = static_cast<int>(placed_.size());
        line.top = top;
        // The tallest image raises the baseline of the whole line, so it has to be found before
        // anything is placed.
        int ascent = font_ascent;
        for (int i = first; i < end; ++i) {
            const TextElement& e = elements[static_cast<size_t>(i)];
            if (e.kind == TextElement::Kind::IMAGE) ascent = std::max(ascent, e.image_height);
        }
        int x = 0;
        int width = 0;
        for (int i = first; i < end; ++i) {
            const TextElement& e = elements[static_cast<size_t>(i)];
            // Images and text share one baseline. With a font ascent of 12 and an image 20 high,
            // the line's ascent is 20: the image starts at top and the glyphs at top + 8, so both
            // stand on top + 20.
            const int y = e.kind == TextElement::Kind::IMAGE ? top + ascent - e.image_height : top + ascent - font_ascent;
            placed_.push_back({i, x, y, advance[i]});
            x += advance[i];
            // Trailing spaces are placed but not counted, so centred and right-aligned lines line
            // up by their last element that is not a space.
            if (!is_space(e)) width = x;
        }
        line.count = static_cast<int>(placed_.size()) - line.first;
        line.width = width;
        line.height = ascent + font_descent;
        lines_.push_back(line);
        content_width_ = std::max(content_width_, width);
        top += line.height + line_spacing;
    };

    int line_start = 0;
    int x = 0;
    int last_break = -1;
    int i = 0;
    while (i < n && lines_.size() < MAX_LINES) {
        const TextElement& e = elements[static_cast<size_t>(i)];
        if (e.kind == TextElement::Kind::BREAK) {
            emit(line_start, i);
            // The break itself stays in the element list (it counts as a character) but not on a line.
            line_start = i + 1;
            x = 0;
            last_break = -1;
            ++i;
            continue;
        }
        // Recorded before the overflow test, so the element that overflows can itself begin the
        // next line.
        if (i > line_start && breakable_before(i)) last_break = i;
        // Requiring i > line_start puts at least one element on every wrapped line; without it, an
        // element wider than the box would loop forever. Spaces may hang over the edge.
        if (wrap && i > line_start && !is_space(e) && x + advance[i] > wrap_width) {
            // Without a break spot, the word is cut right before the overflowing element. For "ab
            // cd" with advances of 8 and a width of 32, the "d" would reach 40; the last break is
            // at "c", so the first line takes "ab " with a width of 16 and the second starts at
            // "c".
            const int brk = last_break > line_start ? last_break : i;
            emit(line_start, brk);
            line_start = brk;
            while (line_start < n && is_space(elements[static_cast<size_t>(line_start)])) ++line_start;
            // Steps back to the break, so elements after it that were measured on the old line are
            // measured again on the new one.
            i = line_start;
            x = 0;
            last_break = -1;
            continue;
        }
        x += advance[i];
        ++i;
    }
    // Runs even for an empty range, so empty text, or text ending in a break, still gets a last
    // line of font height. If the loop stopped at the line limit, this call only marks the layout
    // as truncated.
    emit(line_start, n);
    // Each line added the spacing below itself, so the one after the last line is taken off again.
    content_height_ = lines_.empty() ? 0 : top - line_spacing;
}

void TextLayout::draw(DrawContext& context, const std::vector<TextElement>& elements, const BitmapFont& font,
                      int scale, Vec2 origin, Vec2 box, HorizontalAlignment h_align, VerticalAlignment v_align,
                      int visible, const TextDecoration& decoration) const {
    scale = std::max(1, scale);
    int dy = 0;
    // Content taller than the box gives a negative offset and overhangs at both ends. Flooring
    // keeps whole pixels: a box of 100 with content of 33 gives 33.5, so 33.
    if (v_align == VerticalAlignment::CENTER) dy = static_cast<int>(std::floor((box.y - content_height_) / 2));
    if (v_align == VerticalAlignment::BOTTOM) dy = static_cast<int>(std::floor(box.y - content_height_));
    // Calls `fn(element, position)` for each visible element in reading order.
    auto each_visible = [&](auto&& fn) {
        for (const Line& line : lines_) {
            int dx = 0;
            if (h_align == HorizontalAlignment::CENTER) dx = static_cast<int>(std::floor((box.x - line.width) / 2));
            if (h_align == HorizontalAlignment::RIGHT) dx = static_cast<int>(std::floor(box.x - line.width));
            for (int k = line.first; k < line.first + line.count; ++k) {
                const Placed& p = placed_[static_cast<size_t>(k)];
                // The limit compares element indices, so breaks count although they are not
                // placed. Indices rise through the lines, which is why the first one past the
                // limit can end the whole walk.
                if (visible >= 0 && p.element >= visible) return;
                fn(elements[static_cast<size_t>(p.element)],
                   origin + Vec2(static_cast<real_t>(p.x + dx), static_cast<real_t>(p.y + dy)));
            }
        }
    };
    // Breaks do not get into the placements, so ruling out images is enough here.
    auto is_glyph = [](const TextElement& e) { return e.kind != TextElement::Kind::IMAGE && e.cp != ' '; };
    Canvas& canvas = context.canvas();
    // Each layer is a full pass over the text, so the shadow or outline of one glyph cannot cover
    // the face of its neighbour.
    if (decoration.shadow.a > 0) {
        const Rgba8 shadow = to_rgba8(decoration.shadow * context.modulate());
        const int grow = decoration.shadow_outline_size;
        each_visible([&](const TextElement& e, Vec2 pos) {
            if (!is_glyph(e)) return;
            const Vec2i at = context.to_canvas(pos + decoration.shadow_offset);
            if (grow > 0) {
                font.draw_glyph_outline(canvas, e.cp, at, shadow, scale, grow);
            } else {
                font.draw_glyph(canvas, e.cp, at, shadow, scale);
            }
        });
    }
    if (decoration.outline.a > 0 && decoration.outline_size > 0) {
        const Rgba8 outline = to_rgba8(decoration.outline * context.modulate());
        each_visible([&](const TextElement& e, Vec2 pos) {
            if (is_glyph(e)) font.draw_glyph_outline(canvas, e.cp, context.to_canvas(pos), outline, scale,
                                                     decoration.outline_size);
        });
    }
    each_visible([&](const TextElement& e, Vec2 pos) {
        if (e.kind == TextElement::Kind::IMAGE) {
            context.draw_texture_rect(e.image,
                                      {pos, Vec2(static_cast<real_t>(e.image_width), static_cast<real_t>(e.image_height))});
            return;
        }
        if (e.cp == ' ') return;
        // Glyphs go straight to the canvas, so the position conversion and the modulate colour are
        // applied here by hand.
        font.draw_glyph(canvas, e.cp, context.to_canvas(pos), to_rgba8(e.color * context.modulate()), scale);
    });
}

}  // namespace engine
