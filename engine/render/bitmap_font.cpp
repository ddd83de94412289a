/*
 * Decodes UTF-8 text and measures and draws it with 1-bit glyphs read from a compiled font file.
 * load() checks the header and each table entry up front, so drawing can index the glyph bytes
 * without checking again. For each character drawing_font() chooses this font or its fallback, and
 * both advance() and draw_glyph() follow that choice, which keeps measured and drawn widths equal.
 * Glyph rows point into the bytes the font holds, so they are valid only as long as the font is.
 */
#include "engine/render/bitmap_font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {

// Stands in for malformed UTF-8 and for characters without a glyph.
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr size_t BMP_SIZE = 0x10000;

// Little-endian, read byte by byte, so neither alignment nor the machine's byte order matters.
uint32_t read_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// `pos` must be inside the text. It moves on by at least one byte, so loops over a string end. E2
// 82 AC gives 2, then 0x82, then 0x20AC.
char32_t utf8_next(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            // Skips only the lead byte, so a valid character after a broken sequence is kept: E2
            // followed by "A" gives U+FFFD, then "A".
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // The smallest code point for each number of extra bytes. Longer encodings than needed are
    // refused, such as C0 80 for zero, as are surrogates and values past U+10FFFF.
    static constexpr char32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
    if (cp < min_for_length[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += extra + 1;
    return cp;
}

// The reverse of utf8_next(): U+0416 becomes D0 96. The code point isn't checked, so the caller
// must pass a valid one.
void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<BitmapFont> BitmapFont::load(const std::string& path) {
    auto bytes = read_file_bytes(path, MAX_FILE_BYTES, "font");
    if (!bytes) return std::nullopt;
    const std::vector<uint8_t>& data = *bytes;

    auto damaged = [&] {
        warning("the font {} is damaged", path);
        return std::nullopt;
    };
    // An 8-byte signature, then glyph count, height and ascent as 32-bit numbers.
    constexpr size_t HEADER = 8 + 12;
    if (data.size() < HEADER || std::memcmp(data.data(), "MKFONT1\0", 8) != 0) return damaged();
    BitmapFont font;
    const uint32_t count = read_u32(&data[8]);
    font.height_ = static_cast<int>(read_u32(&data[12]));
    font.ascent_ = static_cast<int>(read_u32(&data[16]));
    // Numbers too large for int turn negative in the casts above and fail here. The count is
    // limited to the 17 planes of Unicode.
    if (font.height_ <= 0 || font.height_ > 64 || font.ascent_ < 0 || font.ascent_ > font.height_ ||
        count > BMP_SIZE * 17) {
        return damaged();
    }
    // Each table entry takes 12 bytes: code point, width and glyph offset.
    const size_t table_end = HEADER + size_t(count) * 12;
    // The glyph offsets count from the table's end; the font keeps the file's bytes as they
    // are, so they are kept counting from the file's start.
    if (data.size() < table_end || data.size() > UINT32_MAX) return damaged();
    const size_t glyph_bytes = data.size() - table_end;
    font.index_.assign(BMP_SIZE, 0);
    font.widths_.reserve(count);
    font.offsets_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = &data[HEADER + size_t(i) * 12];
        const uint32_t cp = read_u32(entry);
        const uint32_t width = read_u32(entry + 4);
        const uint32_t offset = read_u32(entry + 8);
        // Rows are padded to whole bytes: a glyph 9 wide and 16 high needs 2 x 16 = 32 bytes, all
        // inside the glyph area. Entries that are skipped below must pass this too.
        if (width < 1 || width > 16 || size_t(offset) + size_t((width + 7) / 8) * font.height_ > glyph_bytes) {
            return damaged();
        }
        // Only the Basic Multilingual Plane is kept.
        if (cp >= BMP_SIZE) continue;
        font.widths_.push_back(static_cast<uint8_t>(width));
        font.offsets_.push_back(static_cast<uint32_t>(table_end + offset));
        // The size after the push is the position plus one, which leaves 0 to mean "no glyph". If
        // a code point occurs twice, the later entry wins.
        font.index_[cp] = static_cast<uint32_t>(font.widths_.size());
    }
    font.glyph_count_ = font.widths_.size();
    // Has to come after the loop, since `data` refers to the vector moved from here.
    font.bitmap_ = std::move(*bytes);
    return font;
}

// Gives an empty Glyph for a missing character. load() accepts no width below 1, so a width above
// zero means the glyph exists.
BitmapFont::Glyph BitmapFont::lookup(char32_t cp) const {
    if (cp >= index_.size()) return {};
    const uint32_t i = index_[cp];
    if (i == 0) return {};
    return {widths_[i - 1], bitmap_.data() + offsets_[i - 1]};
}

// The result is still empty when the font has no replacement glyph either, so callers check for
// width 0.
BitmapFont::Glyph BitmapFont::glyph(char32_t cp) const {
    Glyph g = lookup(cp);
    return g.width > 0 ? g : lookup(REPLACEMENT);
}

// This font's own glyph comes first, then the fallback's. If neither has one, this font shows its
// replacement glyph, or leaves the choice to the fallback when it lacks that too. Fallbacks must
// not form a circle, or this would not end.
const BitmapFont& BitmapFont::drawing_font(char32_t cp) const {
    if (!fallback_ || lookup(cp).width > 0) return *this;
    if (fallback_->has_glyph(cp) || lookup(REPLACEMENT).width == 0) return fallback_->drawing_font(cp);
    return *this;
}

int BitmapFont::advance(char32_t cp) const {
    if (cp == '\n' || cp == '\r') return 0;
    const BitmapFont& font = drawing_font(cp);
    return &font == this ? glyph(cp).width : font.advance(cp);
}

// Line breaks count as zero width and don't start a new line: "ab\ncd" measures the same as
// "abcd".
int BitmapFont::string_width(std::string_view utf8, int scale) const {
    int width = 0;
    for (size_t pos = 0; pos < utf8.size();) width += advance(utf8_next(utf8, pos));
    return width * scale;
}

int BitmapFont::draw_glyph(Canvas& canvas, char32_t cp, Vec2i pos, Rgba8 color, int scale) const {
    if (cp == '\n' || cp == '\r') return 0;
    const BitmapFont& font = drawing_font(cp);
    // Shifts the glyph so both fonts share a baseline: with ascents 8 here and 14 in the fallback,
    // at scale 2, it moves up by 12 pixels.
    if (&font != this) return font.draw_glyph(canvas, cp, {pos.x, pos.y + (ascent_ - font.ascent_) * scale}, color, scale);
    const Glyph g = glyph(cp);
    if (g.width == 0) return 0;
    // A space only advances.
    if (cp != ' ') canvas.draw_bitmap(g.rows, (g.width + 7) / 8, g.width, height_, pos, scale, color);
    return g.width * scale;
}

void BitmapFont::draw_glyph_outline(Canvas& canvas, char32_t cp, Vec2i pos, Rgba8 color, int scale, int size) const {
    if (cp == '\n' || cp == '\r' || cp == ' ' || size < 1 || color.a == 0) return;
    const BitmapFont& font = drawing_font(cp);
    if (&font != this) {
        font.draw_glyph_outline(canvas, cp, {pos.x, pos.y + (ascent_ - font.ascent_) * scale}, color, scale, size);
        return;
    }
    const Glyph g = glyph(cp);
    if (g.width == 0) return;
    size = std::min(size, 8);
    scale = std::max(scale, 1);
    // Room for `size` pixels on every side: width 8 at scale 2 with size 1 gives 18 pixels, in
    // rows of 3 bytes.
    const int w = g.width * scale + 2 * size;
    const int h = height_ * scale + 2 * size;
    const int stride = (w + 7) / 8;
    // The glyph grown by a rounded square of `size`, as 1-bit rows for one bitmap draw.
    thread_local std::vector<uint8_t> mask;
    // The buffer is reused by later calls on the same thread, so the previous glyph must be
    // cleared.
    mask.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    const int glyph_stride = (g.width + 7) / 8;
    // A little more than size squared, which sets how round the corners are. Size 1 has reach 2
    // and keeps its corners (1 + 1); size 2 has reach 6 and drops them (4 + 4), but keeps 4 + 1.
    const int reach = size * (size + 1);
    for (int gy = 0; gy < height_ * scale; ++gy) {
        const uint8_t* bits = g.rows + (gy / scale) * glyph_stride;
        for (int gx = 0; gx < g.width * scale; ++gx) {
            const int bx = gx / scale;
            // The highest bit of a byte is its leftmost pixel.
            if (!(bits[bx >> 3] & (0x80 >> (bx & 7)))) continue;
            for (int dy = -size; dy <= size; ++dy) {
                // Adding `size` keeps the row from going negative: the glyph's top row with dy =
                // -size lands on row 0.
                uint8_t* row = mask.data() + static_cast<size_t>(gy + size + dy) * static_cast<size_t>(stride);
                for (int dx = -size; dx <= size; ++dx) {
                    if (dx * dx + dy * dy > reach) continue;
                    const int x = gx + size + dx;
                    row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
                }
            }
        }
    }
    // Drawn at scale 1, as the mask is already scaled. It covers the glyph's own pixels too, so
    // the glyph must be drawn after its outline to be seen.
    canvas.draw_bitmap(mask.data(), stride, w, h, {pos.x - size, pos.y - size}, 1, color);
}

// Returns the distance advanced in pixels. Everything goes on one line; callers must split at line
// breaks themselves.
int BitmapFont::draw_string(Canvas& canvas, std::string_view utf8, Vec2i pos, Rgba8 color, int scale) const {
    int x = pos.x;
    for (size_t p = 0; p < utf8.size();) x += draw_glyph(canvas, utf8_next(utf8, p), {x, pos.y}, color, scale);
    return x - pos.x;
}

}  // namespace engine
