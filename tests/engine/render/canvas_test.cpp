/*
 * Checks the software canvas pixel by pixel: saving to PNG, blending, shading, polygons,
 * gradients, lines, texture copies and clipping. Most tests clear a canvas of a few pixels to a
 * known colour, draw one shape and compare exact colours or pixel counts, so a change in rounding
 * or in edge coverage shows up as a failure. The saving test works on real files in a temporary
 * directory of its own and also checks what must be left untouched there.
 */
#include "engine/render/canvas.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 CLEAR{0, 0, 0, 255};

// Counts exact matches in all four channels, so a pixel that was blended to a slightly different
// colour is not counted.
int count_pixels(const Canvas& c, Rgba8 color) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) n += c.image().get_pixel(x, y) == color;
    }
    return n;
}

// A 3x2 texture whose pixels are all different, to see where each one lands.
Texture numbered_texture() {
    auto img = std::make_shared<Image>(3, 2);
    for (int y = 0; y < 2; ++y) {
        // Red holds the column and green the row: texel (2, 1) is {12, 21, 0, 255}. The tests
        // below read the source position straight from the colour.
        for (int x = 0; x < 3; ++x) img->set_pixel(x, y, {uint8_t(10 + x), uint8_t(20 + y), 0, 255});
    }
    return Texture(img);
}

// A file that cannot be opened gives an empty string, so comparing with the expected text fails
// instead of throwing.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Canvas, SavingAPictureNeverFollowsPlantedLinksOrReplacesOtherThanFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory;
    // remove_all clears what an earlier run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("canvas_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path victim = dir / "victim.txt";
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement.
    std::ofstream(victim) << "keep me";
    Canvas canvas;
    canvas.clear({255, 0, 0, 255});
    {
        SCOPED_TRACE("a link planted where a fixed temporary name would be");
        const fs::path shot = dir / "shot.png";
        fs::create_symlink(victim, dir / "shot.png.tmp");
        ASSERT_TRUE(canvas.save_png(shot.string()));
        EXPECT_EQ(file_text(victim), "keep me");
        EXPECT_TRUE(fs::is_symlink(dir / "shot.png.tmp"));
        auto back = Image::load_png(shot.string());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->get_pixel(3, 3), (Rgba8{255, 0, 0, 255}));
        // Written again over the regular file it made, with nothing left beside it.
        ASSERT_TRUE(canvas.save_png(shot.string()));
        size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
        // The three entries are victim.txt, the planted link and shot.png; a leftover temporary
        // file would make a fourth.
        EXPECT_EQ(entries, 3u);
        struct stat st {};
        ASSERT_EQ(::stat(shot.c_str(), &st), 0);
        // The mask 0077 without 0044 leaves 0033, the write and execute bits of group and others.
        // Mode 0644 passes, while 0664 leaves 0020 and fails.
        EXPECT_EQ(st.st_mode & 0077 & ~0044, 0u) << "group and others may at most read it";
    }
    const fs::path fifo = dir / "fifo.png";
    // Opening a FIFO for writing normally blocks until a reader appears, and there is none here,
    // so a save that simply opened its target would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(victim, dir / "link.png");
    fs::create_directory(dir / "folder.png");
    // link.png points to a regular file and must still be refused: the name itself counts, not
    // what it leads to.
    for (const fs::path& target : {fifo, dir / "link.png", dir / "folder.png"}) {
        SCOPED_TRACE(target.string());
        // A new capture for each target keeps the warning for one from satisfying the check for
        // the next.
        ScopedLogCapture log;
        EXPECT_FALSE(canvas.save_png(target.string()));
        EXPECT_TRUE(log.has_warning("names something other than a regular file"));
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(file_text(victim), "keep me");
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    fs::remove_all(dir);
}

TEST(Canvas, BlendsSourceOverWithExactIntegerRounding) {
    Canvas c(4, 4);
    c.clear(BLUE);
    // Alpha 128 gives red 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255 = 127. The
    // rectangle is position and size, so it ends before pixel (2, 2).
    c.fill_rect({0, 0, 2, 2}, {255, 0, 0, 128});
    EXPECT_EQ(c.image().get_pixel(0, 0), (Rgba8{128, 0, 127, 255}));
    EXPECT_EQ(c.image().get_pixel(2, 2), BLUE);
    // Fully transparent drawing changes nothing; opaque drawing replaces.
    c.fill_rect({0, 0, 4, 4}, {255, 255, 255, 0});
    EXPECT_EQ(c.image().get_pixel(3, 3), BLUE);
    // This rectangle reaches to 8 on a 4 x 4 canvas; only its corner pixel (3, 3) is inside.
    c.fill_rect({3, 3, 5, 5}, RED);
    EXPECT_EQ(c.image().get_pixel(3, 3), RED);
}

TEST(Canvas, ShadeModulatesThenFlashesTowardTheFlashColour) {
    const Rgba8 src{200, 100, 50, 255};
    EXPECT_EQ(Shade::make(Color(0.5f, 1, 1, 1)).apply(src), (Rgba8{100, 100, 50, 255}));
    // Over-bright modulation saturates.
    EXPECT_EQ(Shade::make(Color(2, 2, 2, 1)).apply(src), (Rgba8{255, 200, 100, 255}));
    // Full flash keeps the alpha (the shape) and replaces the colour.
    EXPECT_EQ(Shade::make(Color::WHITE, 1.0f).apply({10, 20, 30, 77}), (Rgba8{255, 255, 255, 77}));
    // Halfway from black to red is 127.5, which rounds up to 128; the halved alpha below rounds
    // the same way.
    EXPECT_EQ(Shade::make(Color::WHITE, 0.5f, Color::RED).apply({0, 0, 0, 255}), (Rgba8{128, 0, 0, 255}));
    EXPECT_EQ(Shade::make(Color(1, 1, 1, 0.5f)).apply(src).a, 128);
    EXPECT_TRUE(Shade::make(Color::WHITE).is_identity());
}

TEST(Canvas, PolygonCoversPixelsWhoseCentresAreInside) {
    Canvas c(8, 8);
    c.clear(CLEAR);
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5), so it is inside when x + y < 3. The
    // centre of (3, 0) lies exactly on the diagonal and is not covered.
    c.fill_polygon({{0, 0}, {4, 0}, {0, 4}}, RED);
    // Rows of 3, 2 and 1 pixels: the diagonal runs through the centres of the next ones.
    EXPECT_EQ(count_pixels(c, RED), 6);
    EXPECT_EQ(c.image().get_pixel(2, 0), RED);
    EXPECT_EQ(c.image().get_pixel(3, 0), CLEAR);
    EXPECT_EQ(c.image().get_pixel(0, 2), RED);
    EXPECT_EQ(c.image().get_pixel(0, 3), CLEAR);
    // A square given clockwise or anticlockwise fills exactly its area.
    c.clear(CLEAR);
    // These points run the opposite way round to the triangle's above. The area is 4 x 3 = 12
    // pixels.
    c.fill_polygon({{2, 2}, {2, 5}, {6, 5}, {6, 2}}, BLUE);
    EXPECT_EQ(count_pixels(c, BLUE), 12);
}

TEST(Canvas, GradientPolygonMixesAlongItsAxisAndClampsBeyondTheEnds) {
    struct Case {
        const char* what;
        Vec2 from, to;
        // Expected red channel at the four corners of the 8 x 8 square: top-left, top-right,
        // bottom-left, bottom-right.
        int corners[4];
    };
    // Colours are taken at pixel centres: the top row is at 0.5 / 8 of the way, so red is 255 *
    // 0.9375, about 239, and the bottom row gets 16. When both ends are the same point there is no
    // axis to divide by, and the colour given with the first point is expected everywhere.
    const Case cases[] = {
        {"top to bottom", {0, 0}, {0, 8}, {239, 239, 16, 16}},
        {"left to right", {0, 0}, {8, 0}, {239, 16, 239, 16}},
        {"inside a band, clamped", {0, 2}, {0, 6}, {255, 255, 0, 0}},
        {"a point: all the end colour", {3, 3}, {3, 3}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(8, 8);
        canvas.clear(CLEAR);
        canvas.fill_polygon_gradient({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, c.from, RED, c.to, {0, 0, 255, 255});
        const Rgba8 corners[4] = {canvas.image().get_pixel(0, 0), canvas.image().get_pixel(7, 0),
                                  canvas.image().get_pixel(0, 7), canvas.image().get_pixel(7, 7)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i].r, c.corners[i]) << "corner " << i;
            // Red and blue are mixed in opposite directions, so their rounded values must still
            // add up to 255.
            EXPECT_EQ(corners[i].r + corners[i].b, 255) << "corner " << i;
        }
    }
    // Only pixels whose centres are inside are touched, as with one colour.
    Canvas one(8, 8), mixed(8, 8);
    one.clear(CLEAR);
    mixed.clear(CLEAR);
    // A concave outline with a slot open at the bottom, so some rows are filled in two separate
    // spans. Both gradient ends are red, which leaves coverage as the only possible difference.
    const std::vector<Vec2> notch{{0, 0}, {8, 0}, {8, 8}, {5, 8}, {5, 3}, {3, 3}, {3, 8}, {0, 8}};
    one.fill_polygon(notch, RED);
    mixed.fill_polygon_gradient(notch, {0, 0}, RED, {0, 8}, RED);
    EXPECT_TRUE(one.image() == mixed.image());
}

TEST(Canvas, LinesIncludeBothEndsAndAreClipped) {
    Canvas c(8, 8);
    c.clear(CLEAR);
    c.draw_line({1, 1}, {6, 1}, RED);
    EXPECT_EQ(count_pixels(c, RED), 6);
    c.clear(CLEAR);
    // The diagonal starts and ends outside; just (0, 0) to (7, 7) are on the canvas.
    c.draw_line({-4, -4}, {20, 20}, RED);
    EXPECT_EQ(count_pixels(c, RED), 8);
    EXPECT_EQ(c.image().get_pixel(7, 7), RED);
}

TEST(Canvas, BlitMirrorsAndClipsAtEveryEdge) {
    const Texture t = numbered_texture();
    Canvas c(4, 4);
    c.clear(CLEAR);
    // Mirrored left to right, canvas column 0 shows texture column 2, hence red 12; the next blit
    // mirrors top to bottom, so row 0 shows texture row 1.
    c.blit(t, {0, 0}, true, false, Shade());
    EXPECT_EQ(c.image().get_pixel(0, 0), (Rgba8{12, 20, 0, 255}));
    EXPECT_EQ(c.image().get_pixel(2, 1), (Rgba8{10, 21, 0, 255}));
    c.clear(CLEAR);
    c.blit(t, {0, 0}, false, true, Shade());
    EXPECT_EQ(c.image().get_pixel(0, 0), (Rgba8{10, 21, 0, 255}));
    // Partly off the top-left: the visible part is the texture's bottom-right.
    c.clear(CLEAR);
    c.blit(t, {-2, -1}, false, false, Shade());
    EXPECT_EQ(c.image().get_pixel(0, 0), (Rgba8{12, 21, 0, 255}));
    EXPECT_EQ(c.image().get_pixel(1, 0), CLEAR);
    // Off the bottom-right: nothing breaks, the corner pixel lands.
    c.clear(CLEAR);
    c.blit(t, {3, 3}, false, false, Shade());
    EXPECT_EQ(c.image().get_pixel(3, 3), (Rgba8{10, 20, 0, 255}));
}

TEST(Canvas, TransformedBlitSamplesTheNearestTexel) {
    const Texture t = numbered_texture();
    Canvas scaled(6, 4), reference(6, 4);
    scaled.clear(CLEAR);
    scaled.blit_transformed(t, Transform2D({2, 0}, {0, 2}, {0, 0}), Shade());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(scaled.image().get_pixel(x, y), t.image()->get_pixel(x / 2, y / 2));
    }
    // A quarter turn about the origin moves texel (x, y) to (-y - 1, x) (pixel centres).
    Canvas turned(4, 4);
    turned.clear(CLEAR);
    // The origin (2, 0) shifts the turned texture back onto the canvas: texel (x, y) lands on (1 -
    // y, x), so (0, 0) goes to (1, 0) and (2, 1) to (0, 2).
    turned.blit_transformed(t, Transform2D({0, 1}, {-1, 0}, {2, 0}), Shade());
    EXPECT_EQ(turned.image().get_pixel(1, 0), (Rgba8{10, 20, 0, 255}));
    EXPECT_EQ(turned.image().get_pixel(0, 2), (Rgba8{12, 21, 0, 255}));
}

TEST(Canvas, ClipRectangleLimitsAllDrawing) {
    Canvas c(8, 8);
    c.clear(CLEAR);
    c.set_clip({2, 2, 3, 3});
    c.fill_rect({0, 0, 8, 8}, RED);
    c.draw_line({0, 3}, {7, 3}, BLUE);
    // The line recolours 3 of the 9 pixels in the clip, so the sum stays 9 unless something was
    // drawn outside it.
    EXPECT_EQ(count_pixels(c, RED) + count_pixels(c, BLUE), 9);
    // A new clip replaces the old one instead of narrowing it, and is cut to the canvas bounds.
    c.set_clip({-5, -5, 100, 100});
    EXPECT_EQ(c.clip(), (Rect2i{0, 0, 8, 8}));
}

}  // namespace
}  // namespace engine
