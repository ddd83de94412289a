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
// With --only-text-of PATH... the output keeps only the glyphs of printable ASCII, of U+FFFD
// and of every character in the text files under those paths (the game's texts and sources:
// .csv .json .tmj .tsj .txt .cpp .h), and fails naming the file and character of any such
// character the source font lacks. The browser build ships these smaller fonts.
//
// Usage: font_compiler INPUT.hex|INPUT.txt OUTPUT.fnt [--only-text-of PATH...]
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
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

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr std::array<std::string_view, 7> TEXT_EXTENSIONS = {".csv", ".json", ".tmj", ".tsj", ".txt", ".cpp", ".h"};

// Where a character was first seen, for the error that names it.
using FirstSeen = std::map<char32_t, std::string>;

// Adds every character of a UTF-8 file; false (with a message) on bytes that are no UTF-8.
bool collect_text(const std::filesystem::path& file, FirstSeen& seen) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            std::cerr << file.string() << ": byte " << i << " is no UTF-8\n";
            return false;
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next >> 6) != 0x2) {
                std::cerr << file.string() << ": byte " << i << " is no UTF-8\n";
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // Line breaks and tabs are laid out, never drawn.
        if (cp >= 0x20 && cp != 0x7F) seen.emplace(cp, file.string());
    }
    return true;
}

bool is_text_file(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return std::find(TEXT_EXTENSIONS.begin(), TEXT_EXTENSIONS.end(), ext) != TEXT_EXTENSIONS.end();
}

// The characters of every text file under `paths` (files or folders).
bool collect_texts(const std::vector<std::string>& paths, FirstSeen& seen) {
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            if (!collect_text(path, seen)) return false;
            continue;
        }
        if (!std::filesystem::is_directory(path, ec)) {
            std::cerr << "font_compiler: no file or folder " << path << "\n";
            return false;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file() && is_text_file(entry.path())) files.push_back(entry.path());
        }
        // Sorted, so that the file an error names does not depend on the folder's order.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (!collect_text(file, seen)) return false;
        }
    }
    return true;
}

// Keeps the glyphs of printable ASCII, U+FFFD and `seen`; false when one in `seen` is missing.
bool keep_only(Font& font, const FirstSeen& seen) {
    std::set<char32_t> wanted{REPLACEMENT};
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) wanted.insert(cp);
    bool complete = true;
    for (const auto& [cp, file] : seen) {
        wanted.insert(cp);
        if (font.glyphs.count(cp)) continue;
        std::ostringstream code;
        code << std::hex << std::uppercase << static_cast<uint32_t>(cp);
        std::cerr << file << ": the font has no glyph for U+" << code.str() << "\n";
        complete = false;
    }
    std::erase_if(font.glyphs, [&](const auto& entry) { return !wanted.count(entry.first); });
    return complete;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only_flag = "--only-text-of";
    if (argc < 3 || (argc > 3 && (argv[3] != only_flag || argc == 4))) {
        std::cerr << "usage: font_compiler INPUT.hex|INPUT.txt OUTPUT.fnt [--only-text-of PATH...]\n";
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
    if (argc > 3) {
        FirstSeen seen;
        if (!collect_texts(std::vector<std::string>(argv + 4, argv + argc), seen) || !keep_only(font, seen)) return 1;
    }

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
