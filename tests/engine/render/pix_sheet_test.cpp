/*
 * Feeds sprite sheet text to the parser and checks both outcomes: a sheet with its frames, colours
 * and animations, or a failed parse with an exact message. Parsing works on strings in memory, so
 * the name "t.pix" serves only as the prefix of the messages.
 */
#include "tools/sprite_compiler/pix_sheet.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(PixSheet, ParsesPaletteFramesAndAnimations) {
    const std::string text =
        "; comment\n"
        "palette\n  . transparent\n  r #ff0000\n  g #00ff0080\nend\n"
        "frame a\n  r.\n  .g\nend\n"
        "palette\n  r #0000ff\nend\n"
        "frame b\n  rr\nend\n"
        "animation walk fps 12 once\n  a b*2.5\n  a\nend\n";
    std::string error;
    auto sheet = PixSheet::parse(text, "t.pix", error);
    ASSERT_TRUE(sheet) << error;
    // These size checks are ASSERTs because the lines below index into the vectors.
    ASSERT_EQ(sheet->frames.size(), 2u);
    const PixFrame& a = sheet->frames[0];
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.pixels[0].r, 255);
    EXPECT_EQ(a.pixels[1].a, 0);
    // Pixels are stored row by row: index 3 in a frame 2 wide is row 1, column 1, the 'g' whose
    // last two hex digits give the alpha.
    EXPECT_EQ(a.pixels[3].g, 255);
    EXPECT_EQ(a.pixels[3].a, 0x80);
    // A later palette block applies to the frames after it.
    EXPECT_EQ(sheet->frames[1].pixels[0].b, 255);
    ASSERT_EQ(sheet->animations.size(), 1u);
    const PixAnimation& walk = sheet->animations[0];
    EXPECT_DOUBLE_EQ(walk.fps, 12);
    EXPECT_FALSE(walk.loop);
    // The animation lists three steps over two frames, since a frame may appear again; "b*2.5"
    // sets that step's duration.
    ASSERT_EQ(walk.frames.size(), 3u);
    EXPECT_DOUBLE_EQ(walk.frames[1].duration, 2.5);
}

TEST(PixSheet, ReportsTheLineOfEachMistake) {
    const std::string pal = "palette\n . transparent\n k #000000\nend\n";  // lines 1-4
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {pal + "frame a\n k.\n k\nend\n", "t.pix:7: row of 1 pixels in a frame 2 wide"},
        {pal + "frame a\n kx\nend\n", "t.pix:6: key 'x' is not in the palette"},
        {pal + "frame a\n k\nend\nframe a\n k\nend\n", "t.pix:8: frame 'a' defined twice"},
        {pal + "frame a\n k\nend\nanimation w\n b\nend\n", "t.pix:9: unknown frame 'b'"},
        {pal + "frame a\n k\nend\nanimation w fps 0\n a\nend\n", "t.pix:8: bad fps '0'"},
        {pal + "frame a\n k\n", "t.pix:5: block is not closed with 'end'"},
        {"frame a\n k\nend\n", "t.pix:1: frame before any palette"},
        {"palette\n k black\nend\n", "t.pix:2: bad colour 'black'"},
        {pal, "t.pix:4: no frames"},
        {pal + "sprite x\n", "t.pix:5: expected 'palette', 'frame NAME' or 'animation NAME ...'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PixSheet::parse(c.text, "t.pix", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tools
