/*
 * Checks how asset names become files and how the compiled sheets come out. Names are first
 * normalised to a path below the asset folder, then looked for in a list of roots, and loaded
 * sheets are shared between callers. The sprite tests read the real demo sheet, so they depend on
 * its contents. The root list is shared by the whole process, so the test that replaces it has to
 * put it back.
 */
#include "engine/render/assets.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Assets, NormalisesResourcePathsAndRefusesEscapes) {
    EXPECT_EQ(Assets::normalize("res://assets/sprites/demo/demo"), "sprites/demo/demo");
    EXPECT_EQ(Assets::normalize("sprites/demo/demo.json"), "sprites/demo/demo.json");
    EXPECT_EQ(Assets::normalize("sprites/..demo/.demo"), "sprites/..demo/.demo") << "dots inside a name are no escape";
    // The refusal goes by whole path components: "..", "." and absolute, drive or backslash forms
    // are turned down, even where ".." would end the path.
    for (const char* bad : {"", "/etc/passwd", "../secret.png", "sprites/../../x", "a\\b.png", "C:/x.png", "./a",
                            "sprites/..", "sprites/./x"}) {
        EXPECT_FALSE(Assets::normalize(bad)) << bad;
    }
    ScopedLogCapture log;
    EXPECT_FALSE(Assets::image("../../etc/passwd.png"));
    EXPECT_TRUE(log.has_warning("refusing"));
}

TEST(Assets, LoadsCompiledSheetsFramesAndCachesThem) {
    auto sheet = Assets::sprite_frames("sprites/demo/demo");
    ASSERT_TRUE(sheet);
    // The prefix and the extension are spelling only: both names must lead to the same cached
    // object, so pointers are compared, not contents.
    EXPECT_EQ(Assets::sprite_frames("res://assets/sprites/demo/demo.json"), sheet);
    const SpriteAnimation* idle = sheet->get_animation("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);
    EXPECT_DOUBLE_EQ(idle->fps, 3.0);
    ASSERT_EQ(idle->frames.size(), 2u);
    // Durations are in units of one frame at the animation's rate, so 3.0 at 3 fps holds this
    // frame for one second.
    EXPECT_DOUBLE_EQ(idle->frames[0].duration, 3.0);
    EXPECT_EQ(idle->frames[0].texture.size(), Vec2i(16, 16));
    EXPECT_FALSE(sheet->get_animation("heart")->loop);

    // The part after "#" picks one frame by name; without it the sheet's name gives the frame that
    // also opens "idle".
    const Texture coin = Assets::texture("sprites/demo/demo#coin_0");
    EXPECT_EQ(coin.size(), Vec2i(8, 8));
    EXPECT_EQ(Assets::texture("sprites/demo/demo"), idle->frames[0].texture);
    ScopedLogCapture log;
    EXPECT_FALSE(Assets::texture("sprites/demo/demo#nope"));
    EXPECT_FALSE(Assets::sprite_frames("sprites/none"));
    EXPECT_TRUE(log.has_warning("not found"));
}

TEST(Assets, CompiledAtlasKeepsThePaletteColours) {
    const Texture heart = Assets::texture("sprites/demo/demo#heart");
    ASSERT_TRUE(heart);
    const Image& img = *heart.image();
    // The frame is only a part of the atlas image, so its region's corner has to be added to every
    // pixel position.
    const Rect2i r = heart.region();
    // Row 1 of the heart is "krwkrrk.": outline, red, white, outline ... transparent.
    EXPECT_EQ(img.get_pixel(r.x + 0, r.y + 1), (Rgba8{0x1a, 0x1c, 0x2c, 255}));
    EXPECT_EQ(img.get_pixel(r.x + 1, r.y + 1), (Rgba8{0xb1, 0x3e, 0x53, 255}));
    EXPECT_EQ(img.get_pixel(r.x + 2, r.y + 1), (Rgba8{0xf4, 0xf4, 0xf4, 255}));
    EXPECT_EQ(img.get_pixel(r.x + 7, r.y + 1), (Rgba8{0, 0, 0, 0}));
}

}  // namespace
TEST(Assets, AreLookedForBesideAnInstalledProgramAndMissingOnesAreNamed) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    // Kept so that the real roots can be restored at the end; later tests in the same process load
    // assets through them.
    const std::vector<std::string> defaults = Assets::roots();
    ASSERT_GE(defaults.size(), 2u);
    EXPECT_EQ(defaults[0], (bin / "assets").string());
    EXPECT_EQ(defaults[1], (bin.parent_path() / "share" / "mekkanaut" / "assets").string());
    EXPECT_FALSE(Assets::first_missing({Assets::DEFAULT_FONT, "input/default_input_map.json"}));

    // A prefix with only the share folder: found there once it holds the files.
    const fs::path prefix = fs::temp_directory_path() / ("assets_prefix_" + std::to_string(::getpid()));
    const fs::path share = prefix / "share" / "mekkanaut" / "assets";
    fs::create_directories(share / "input");
    // The first root is never created, so a lookup has to pass over it and go on to the share
    // folder.
    Assets::set_roots({(prefix / "bin" / "assets").string(), share.string()});
    // Both files are missing at this point, and the first one in the order asked is named.
    EXPECT_EQ(Assets::first_missing({Assets::DEFAULT_FONT, "input/default_input_map.json"}),
              std::string(Assets::DEFAULT_FONT));
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next check.
    std::ofstream(share / "input" / "default_input_map.json") << "{}";
    EXPECT_EQ(Assets::first_missing({"input/default_input_map.json"}), std::nullopt);
    Assets::set_roots(defaults);
    fs::remove_all(prefix);
}

}  // namespace engine
