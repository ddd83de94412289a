// Converts a GNU Unifont .hex file into the engine's bitmap font file.
//
// Input lines are "XXXX:HEX" with a code point and 32 (8x16 glyph) or 64 (16x16 glyph)
// hexadecimal digits, one row after another, most significant bit leftmost.
//
// Output, all integers little-endian:
//   "MKFONT1\0"                                 8 bytes
//   u32 glyph count, u32 glyph height (16), u32 ascent (14)
//   per glyph, sorted by code point: u32 code point, u32 width in pixels, u32 offset of its rows
//   the row bytes: for each glyph, height rows of width/8 bytes
//
// Usage: font_compiler INPUT.hex OUTPUT.fnt
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t HEIGHT = 16;
constexpr uint32_t ASCENT = 14;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: font_compiler INPUT.hex OUTPUT.fnt\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "font_compiler: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::map<uint32_t, Glyph> glyphs;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 8) {
            std::cerr << argv[1] << ":" << line_no << ": no code point\n";
            return 1;
        }
        uint32_t cp = 0;
        for (size_t i = 0; i < colon; ++i) {
            const int v = hex_value(line[i]);
            if (v < 0) {
                std::cerr << argv[1] << ":" << line_no << ": bad code point\n";
                return 1;
            }
            cp = cp * 16 + static_cast<uint32_t>(v);
        }
        const std::string bits = line.substr(colon + 1);
        if (bits.size() != 32 && bits.size() != 64) {
            std::cerr << argv[1] << ":" << line_no << ": glyph of " << bits.size() << " digits\n";
            return 1;
        }
        Glyph g;
        g.width = bits.size() == 32 ? 8 : 16;
        for (size_t i = 0; i + 1 < bits.size(); i += 2) {
            const int hi = hex_value(bits[i]);
            const int lo = hex_value(bits[i + 1]);
            if (hi < 0 || lo < 0) {
                std::cerr << argv[1] << ":" << line_no << ": bad glyph digits\n";
                return 1;
            }
            g.rows.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        glyphs[cp] = std::move(g);
    }

    std::vector<uint8_t> out{'M', 'K', 'F', 'O', 'N', 'T', '1', 0};
    put_u32(out, static_cast<uint32_t>(glyphs.size()));
    put_u32(out, HEIGHT);
    put_u32(out, ASCENT);
    uint32_t offset = 0;
    for (const auto& [cp, g] : glyphs) {
        put_u32(out, cp);
        put_u32(out, g.width);
        put_u32(out, offset);
        offset += static_cast<uint32_t>(g.rows.size());
    }
    for (const auto& [cp, g] : glyphs) out.insert(out.end(), g.rows.begin(), g.rows.end());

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
