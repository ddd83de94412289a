#include "engine/ui/rich_text_label.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(RichTextLabel, ParsesColoursBreaksImagesAndDropsUnknownTags) {
    RichTextLabel label;
    label.set_font_color(Color::WHITE);
    label.set_text("[color=red]A[color=#00ff00]B[/color]C[/color]D[br]E[img=16]sprites/demo/demo#heart[/img]"
                   "[b]F[/b] [lb]G[rb] [open");
    EXPECT_EQ(label.get_parsed_text(), "ABCD\nEF [G] [open");
    // Every glyph, the break and the image count once.
    EXPECT_EQ(label.get_total_character_count(), 18);
    label.set_size({256, 0});
    // The 16-pixel-wide heart (8x7) is 14 pixels high: the line keeps the font's height.
    EXPECT_EQ(label.get_content_height(), 32);
    label.set_text("x[img=32]sprites/demo/demo#heart[/img]");
    // A 28-pixel image on the baseline: 28 above it plus the font's 2 below.
    EXPECT_EQ(label.get_content_height(), 30);
    label.set_text("x[img=8x3]sprites/demo/demo#heart[/img]");
    EXPECT_EQ(label.get_total_character_count(), 2);
}

TEST(RichTextLabel, BadMarkupWarnsAndKeepsGoing) {
    RichTextLabel label;
    ScopedLogCapture log;
    label.set_text("[color=nonsense]a[/color][img=-3]sprites/demo/demo#heart[/img][img]ui/missing.png[/img]b[/color]");
    EXPECT_EQ(label.get_parsed_text(), "ab");
    EXPECT_TRUE(log.has_warning("unknown colour"));
    EXPECT_TRUE(log.has_warning("bad image size"));
    EXPECT_TRUE(log.has_warning("ui/missing.png"));
    EXPECT_EQ(label.get_total_character_count(), 3);
}

}  // namespace
}  // namespace engine
