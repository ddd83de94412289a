#include "engine/render/bitmap_font.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/render/canvas.h"

namespace engine {
namespace {

TEST(BitmapFont, CoversTheScriptsOfEveryLanguage) {
    auto font = Assets::font();
    ASSERT_TRUE(font);
    EXPECT_GT(font->glyph_count(), 50000u);
    EXPECT_EQ(font->height(), 16);
    const char* samples[] = {
        "The quick brown fox",        // Latin
        "Съешь же ещё этих булок",    // Cyrillic
        "Işık ğüşiöç İĞÜŞÖÇ",         // Turkish
        "Zażółć gęślą jaźń ŁŚŹŻ",     // Polish
        "Ñandú ¿qué? àéîõü ß",        // other Latin scripts
        "日本語のテキスト、カタカナ",  // Japanese
        "中文字体测试",                // Chinese
        "한국어 문장입니다",            // Hangul
    };
    for (const char* s : samples) {
        std::string_view text(s);
        for (size_t pos = 0; pos < text.size();) {
            const char32_t cp = utf8_next(text, pos);
            EXPECT_TRUE(font->has_glyph(cp)) << std::hex << uint32_t(cp) << " in " << s;
        }
    }
    EXPECT_EQ(font->advance('A'), 8);
    EXPECT_EQ(font->advance(U'Ж'), 8);
    EXPECT_EQ(font->advance(U'日'), 16);
    EXPECT_EQ(font->advance(U'한'), 16);
    EXPECT_EQ(font->string_width("Ab日", 2), 64);

    // The Japanese build draws some ideographs differently and covers the same text.
    auto japanese = Assets::font(Assets::JAPANESE_FONT);
    ASSERT_TRUE(japanese);
    EXPECT_TRUE(japanese->has_glyph(U'日'));
    int different = 0;
    for (char32_t cp = 0x4E00; cp < 0x4F00; ++cp) {
        different += std::memcmp(font->glyph(cp).rows, japanese->glyph(cp).rows, 32) != 0;
    }
    EXPECT_GT(different, 0);
}

TEST(BitmapFont, Utf8DecodingReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\xD0\x96", U"aЖ"},
        {"\xE6\x97\xA5", U"日"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
        {"\xE6\x97", U"\uFFFD\uFFFD"},          // cut short
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF" "b", U"\uFFFDb"},
    };
    for (const auto& c : cases) {
        std::u32string got;
        for (size_t pos = 0; pos < c.bytes.size();) got += utf8_next(c.bytes, pos);
        EXPECT_EQ(got, c.expected) << c.bytes;
        std::string round_trip;
        for (char32_t cp : c.expected) utf8_append(round_trip, cp);
        if (c.expected.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(round_trip, c.bytes);
        }
    }
}

TEST(BitmapFont, DrawsGlyphBitsScaledAndMissingCodePointsAsReplacement) {
    auto font = Assets::font();
    ASSERT_TRUE(font);
    Canvas c(32, 32);
    c.clear({0, 0, 0, 255});
    const Rgba8 white{255, 255, 255, 255};
    EXPECT_EQ(font->draw_string(c, "I", {0, 0}, white, 2), 16);
    // Every lit pixel of the glyph becomes a 2x2 block.
    const BitmapFont::Glyph g = font->glyph('I');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool bit = g.rows[y] & (0x80 >> x);
            EXPECT_EQ(c.image().get_pixel(2 * x + 1, 2 * y + 1) == white, bit) << x << "," << y;
        }
    }
    // A code point outside the font (a private-use one) draws the replacement glyph.
    EXPECT_FALSE(font->has_glyph(0xE000));
    EXPECT_EQ(font->glyph(0xE000).rows, font->glyph(0xFFFD).rows);
}

TEST(BitmapFont, SmallFontCoversLatinAndCyrillicAndFallsBackOnOneBaseline) {
    const auto small = Assets::font(Assets::SMALL_FONT);
    const auto large = Assets::font();
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_EQ(small->height(), 8);
    EXPECT_EQ(small->fallback(), large);
    // Every letter of the languages written in Latin or Cyrillic, digits and punctuation.
    const char* own[] = {
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
        "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ «»—–…°×·¡¿",
        "абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
        "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ ıİğĞşŞçÇöÖüÜ äÄß àâéèêëîïôùûÿ ÀÂÉÈÊËÎÏÔÙÛ áíñúÁÍÑÚ ãõÃÕ",
    };
    for (const char* s : own) {
        std::string_view text(s);
        for (size_t pos = 0; pos < text.size();) {
            const char32_t cp = utf8_next(text, pos);
            EXPECT_TRUE(small->has_glyph(cp)) << std::hex << uint32_t(cp) << " in " << s;
            EXPECT_LE(small->advance(cp), 7) << std::hex << uint32_t(cp);
        }
    }
    // Other scripts and unknown code points take the large font's glyphs and advances.
    EXPECT_FALSE(small->has_glyph(U'日'));
    EXPECT_EQ(small->advance(U'日'), 16);
    EXPECT_EQ(small->advance(0xE000), large->advance(0xFFFD));
    EXPECT_EQ(small->string_width("A日", 2), (small->advance('A') + 16) * 2);

    // A fallback glyph stands on the small font's baseline: its bottom row (the large font's
    // baseline + descent) ends 2 rows below the small line's baseline.
    Canvas canvas(32, 40);
    canvas.clear({0, 0, 0, 0});
    small->draw_glyph(canvas, U'日', {0, 20}, {255, 255, 255, 255});
    int top = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.image().get_pixel(x, y).a == 0) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    EXPECT_GE(top, 20 + small->ascent() - large->ascent());
    EXPECT_LT(bottom, 20 + small->ascent() + (large->height() - large->ascent()));
    EXPECT_LT(top, 20);
}

TEST(BitmapFont, RefusesDamagedFiles) {
    ScopedLogCapture log;
    const std::string path = std::string(MEKKANAUT_BINARY_DIR) + "/damaged.fnt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // A header promising a glyph whose rows lie past the end of the file.
    const unsigned char bytes[] = {'M', 'K', 'F', 'O', 'N', 'T', '1', 0, 1, 0, 0, 0, 16, 0, 0, 0, 14, 0, 0, 0,
                                   'A', 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    EXPECT_FALSE(BitmapFont::load(path));
    EXPECT_TRUE(log.has_warning("damaged"));
    EXPECT_FALSE(BitmapFont::load(path + ".missing"));
}

// The browser build's fonts keep only the glyphs the game's texts use: every character of every
// translation table (menus, dialogs, cut-scenes, credits) is there, in a file a small part of
// the full font's size.
TEST(BitmapFont, BrowserFontsHoldEveryCharacterOfTheTranslations) {
    const std::filesystem::path web_fonts = std::filesystem::path(MEKKANAUT_BINARY_DIR) / "web-fonts";
    for (const char* name : {"unifont.fnt", "unifont_jp.fnt"}) {
        const auto font = BitmapFont::load((web_fonts / name).string());
        ASSERT_TRUE(font) << name;
        EXPECT_LT(std::filesystem::file_size(web_fonts / name), 400'000u) << name;
        EXPECT_TRUE(font->has_glyph(0xFFFD));
        size_t checked = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/i18n")) {
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            for (size_t pos = 0; pos < text.size();) {
                const char32_t cp = utf8_next(text, pos);
                if (cp < 0x20) continue;
                EXPECT_TRUE(font->has_glyph(cp)) << name << " lacks U+" << std::hex << uint32_t(cp) << " of "
                                                 << entry.path().filename();
                ++checked;
            }
        }
        EXPECT_GT(checked, 10'000u);
    }
}

// The conversion that makes them fails, naming the file, on a character the font lacks.
TEST(BitmapFont, BrowserFontConversionRefusesATextTheFontCannotDraw) {
    const std::filesystem::path dir = std::filesystem::path(MEKKANAUT_BINARY_DIR) / "font_subset_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "texts");
    std::ofstream(dir / "tiny.hex") << "0041:0000000018242442427E424242420000\n"
                                       "0416:0000000049492A2A1C1C2A2A49490000\n";
    const std::string out = (dir / "tiny.fnt").string();
    const std::string command = std::string(MEKKANAUT_FONT_COMPILER) + " " + (dir / "tiny.hex").string() + " " + out +
                                " --only-text-of " + (dir / "texts").string() + " 2>" + (dir / "errors.txt").string();
    std::ofstream(dir / "texts" / "menu.csv") << "A\u0416\n";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto font = BitmapFont::load(out);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->has_glyph(U'\u0416'));
    std::ofstream(dir / "texts" / "dialog.json") << "A\u00e9";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream errors(dir / "errors.txt");
    std::stringstream said;
    said << errors.rdbuf();
    EXPECT_NE(said.str().find("dialog.json: the font has no glyph for U+E9"), std::string::npos) << said.str();
}

TEST(BitmapFont, RefusesAscentsOutsideTheGlyphHeight) {
    // A negative ascent (INT_MIN overflowed the text layout's line arithmetic) or one past the
    // height; the header is otherwise whole, with no glyphs.
    for (const uint32_t ascent : {0x80000000u, 0xFFFFFFFFu, 17u}) {
        SCOPED_TRACE(ascent);
        const std::string path = std::string(MEKKANAUT_BINARY_DIR) + "/bad_ascent.fnt";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        const unsigned char bytes[] = {'M', 'K', 'F', 'O', 'N', 'T', '1', 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                       static_cast<unsigned char>(ascent), static_cast<unsigned char>(ascent >> 8),
                                       static_cast<unsigned char>(ascent >> 16), static_cast<unsigned char>(ascent >> 24)};
        std::fwrite(bytes, 1, sizeof bytes, f);
        std::fclose(f);
        ScopedLogCapture log;
        EXPECT_FALSE(BitmapFont::load(path));
        EXPECT_TRUE(log.has_warning("damaged"));
    }
}

}  // namespace
}  // namespace engine
