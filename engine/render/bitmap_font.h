#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2i.h"
#include "engine/render/image.h"

namespace engine {

class Canvas;

// Decodes one UTF-8 code point at `pos` and advances it; malformed bytes give U+FFFD and
// advance by one byte.
char32_t utf8_next(std::string_view text, size_t& pos);
// Appends the UTF-8 form of a code point.
void utf8_append(std::string& out, char32_t cp);

// A 1-bit bitmap font of the Basic Multilingual Plane, built at build time (the file format is
// described in tools/font_compiler/font_compiler.cpp): GNU Unifont, 16 pixels high and 8 (most
// scripts) or 16 (CJK, Hangul) pixels wide, or a hand-made table such as the 8-pixel small
// font, whose glyphs are 1 to 16 pixels wide. `scale` parameters multiply every size by a whole
// number.
//
// A code point without a glyph is drawn from the fallback font when one is set and has it
// (standing on the same baseline, so a taller fallback glyph reaches above the line), else as
// the replacement glyph U+FFFD (this font's, or the fallback's).
class BitmapFont {
public:
    struct Glyph {
        // Width in pixels at scale 1; zero for a code point outside the font.
        int width = 0;
        // `height` rows of width/8 bytes, most significant bit leftmost.
        const uint8_t* rows = nullptr;
    };

    // Compiled font files larger than this are not read (bytes); the whole-BMP build has 2.4 MB.
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;
    // Reads a compiled font file; nothing, with a warning, when it is missing or damaged.
    static std::optional<BitmapFont> load(const std::string& path);

    // Pixels of a line of text at scale 1 (16), and of its part above the baseline (14).
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    size_t glyph_count() const { return glyph_count_; }
    bool has_glyph(char32_t cp) const { return lookup(cp).width > 0; }
    // This font's own glyph of `cp`, or its replacement glyph (without the fallback).
    Glyph glyph(char32_t cp) const;
    // The font that draws code points this one lacks (for the small font: the large one).
    void set_fallback(std::shared_ptr<const BitmapFont> fallback) { fallback_ = std::move(fallback); }
    const std::shared_ptr<const BitmapFont>& fallback() const { return fallback_; }
    // Advance of one code point in pixels at scale 1 (0 for line breaks).
    int advance(char32_t cp) const;
    // Width in pixels of a one-line string (line breaks are ignored).
    int string_width(std::string_view utf8, int scale = 1) const;

    // Draws one glyph with its top-left corner at `pos`; returns the advance in pixels.
    int draw_glyph(Canvas& canvas, char32_t cp, Vec2i pos, Rgba8 color, int scale = 1) const;
    // Draws the outline of one glyph placed at `pos`: every pixel within `size` pixels of the
    // glyph (a rounded square; the glyph's own pixels included), each blended once. Nothing
    // for spaces or sizes below 1; sizes above 8 count as 8.
    void draw_glyph_outline(Canvas& canvas, char32_t cp, Vec2i pos, Rgba8 color, int scale, int size) const;
    // Draws a one-line string with its top-left corner at `pos`; returns its width.
    int draw_string(Canvas& canvas, std::string_view utf8, Vec2i pos, Rgba8 color, int scale = 1) const;

private:
    Glyph lookup(char32_t cp) const;
    // The font that draws `cp`: this one, or the fallback.
    const BitmapFont& drawing_font(char32_t cp) const;

    int height_ = 16;
    int ascent_ = 14;
    size_t glyph_count_ = 0;
    // Glyph index + 1 for each BMP code point (0: no glyph).
    std::vector<uint32_t> index_;
    std::vector<uint8_t> widths_;
    // Where each glyph's rows start in `bitmap_`, the font file's bytes.
    std::vector<uint32_t> offsets_;
    std::vector<uint8_t> bitmap_;
    std::shared_ptr<const BitmapFont> fallback_;
};

}  // namespace engine
