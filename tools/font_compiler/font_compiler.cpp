// Converts a bitmap font source into the engine's bitmap font file. Two sources are read:
//
// GNU Unifont .hex: lines "XXXX:HEX" with a code point and 32 (8x16 glyph) or 64 (16x16
// glyph) hexadecimal digits, one row after another, most significant bit leftmost; glyphs
// are 16 high with the baseline under row 14.
//
// Glyph tables (.txt): "height N" and "ascent N" lines, then per glyph a line "U+XXXX" (any
// text may follow) and N rows of '.' (off) and '#' (on), all of one width up to 15; one empty
// column is added after each glyph. Lines starting with '#' and empty lines are skipped.
//
// Output, all integers little-endian:
//   "MKFONT1\0"                                 8 bytes
//   u32 glyph count, u32 glyph height, u32 ascent
//   per glyph, sorted by code point: u32 code point, u32 width in pixels, u32 offset of its rows
//   the row bytes: for each glyph, height rows of ceil(width / 8) bytes
//
// Usage: font_compiler INPUT.hex|INPUT.txt OUTPUT.fnt
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Glyph {
    uint32_t width = 0;
    std::vector<uint8_t> rows;
};

struct Font {
    uint32_t height = 16;
    uint32_t ascent = 14;
    std::map<uint32_t, Glyph> glyphs;
};

bool fail(const std::string& where, int line_no, const std::string& what) {
    std::cerr << where << ":" << line_no << ": " << what << "\n";
    return false;
}

// A hexadecimal number of 1 to 8 digits.
bool parse_hex(const std::string& text, uint32_t& out) {
    if (text.empty() || text.size() > 8) return false;
    out = 0;
    for (char c : text) {
        const int v = hex_value(c);
        if (v < 0) return false;
        out = out * 16 + static_cast<uint32_t>(v);
    }
    return true;
}

bool read_hex(std::istream& in, const std::string& where, Font& font) {
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        uint32_t cp = 0;
        if (colon == std::string::npos || !parse_hex(line.substr(0, colon), cp)) {
            return fail(where, line_no, "no code point");
        }
        const std::string bits = line.substr(colon + 1);
        if (bits.size() != 32 && bits.size() != 64) {
            return fail(where, line_no, "glyph of " + std::to_string(bits.size()) + " digits");
        }
        Glyph g;
        g.width = bits.size() == 32 ? 8 : 16;
        for (size_t i = 0; i + 1 < bits.size(); i += 2) {
            const int hi = hex_value(bits[i]);
            const int lo = hex_value(bits[i + 1]);
            if (hi < 0 || lo < 0) return fail(where, line_no, "bad glyph digits");
            g.rows.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        font.glyphs[cp] = std::move(g);
    }
    return true;
}

bool read_table(std::istream& in, const std::string& where, Font& font) {
    std::string line;
    int line_no = 0;
    font.height = 0;
    font.ascent = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("height ", 0) == 0 || line.rfind("ascent ", 0) == 0) {
            const int v = std::atoi(line.c_str() + 7);
            if (v <= 0 || v > 64) return fail(where, line_no, "bad " + line.substr(0, 6));
            (line[0] == 'h' ? font.height : font.ascent) = static_cast<uint32_t>(v);
            continue;
        }
        uint32_t cp = 0;
        if (line.rfind("U+", 0) != 0 || !parse_hex(line.substr(2, line.find(' ') - 2), cp)) {
            return fail(where, line_no, "expected \"U+XXXX\"");
        }
        if (font.height == 0 || font.ascent > font.height) return fail(where, line_no, "height and ascent first");
        if (font.glyphs.count(cp)) return fail(where, line_no, "a second glyph for the same code point");
        Glyph g;
        for (uint32_t row = 0; row < font.height; ++row) {
            std::string bits;
            ++line_no;
            if (!std::getline(in, bits)) return fail(where, line_no, "the glyph ends early");
            if (!bits.empty() && bits.back() == '\r') bits.pop_back();
            if (bits.empty() || bits.size() > 15 || bits.find_first_not_of(".#") != std::string::npos ||
                (row > 0 && bits.size() + 1 != g.width)) {
                return fail(where, line_no, "a glyph row of 1 to 15 '.' and '#', as wide as the first");
            }
            g.width = static_cast<uint32_t>(bits.size()) + 1;
            uint8_t bytes[2] = {0, 0};
            for (size_t x = 0; x < bits.size(); ++x) {
                if (bits[x] == '#') bytes[x / 8] = static_cast<uint8_t>(bytes[x / 8] | (0x80 >> (x % 8)));
            }
            g.rows.insert(g.rows.end(), bytes, bytes + (g.width + 7) / 8);
        }
        font.glyphs[cp] = std::move(g);
    }
    if (font.glyphs.empty()) return fail(where, line_no, "no glyphs");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: font_compiler INPUT.hex|INPUT.txt OUTPUT.fnt\n";
        return 2;
    }
    const std::string input = argv[1];
    std::ifstream in(input);
    if (!in) {
        std::cerr << "font_compiler: cannot read " << input << "\n";
        return 1;
    }
    Font font;
    const bool table = input.size() > 4 && input.compare(input.size() - 4, 4, ".txt") == 0;
    if (!(table ? read_table(in, input, font) : read_hex(in, input, font))) return 1;

    std::vector<uint8_t> out{'M', 'K', 'F', 'O', 'N', 'T', '1', 0};
    put_u32(out, static_cast<uint32_t>(font.glyphs.size()));
    put_u32(out, font.height);
    put_u32(out, font.ascent);
    uint32_t offset = 0;
    for (const auto& [cp, g] : font.glyphs) {
        put_u32(out, cp);
        put_u32(out, g.width);
        put_u32(out, offset);
        offset += static_cast<uint32_t>(g.rows.size());
    }
    for (const auto& [cp, g] : font.glyphs) out.insert(out.end(), g.rows.begin(), g.rows.end());

    const std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::cerr << "font_compiler: cannot write " << argv[2] << "\n";
        return 1;
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << "font_compiler: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
