// Draws known canvases through each CRT mode in a real window with an OpenGL context and
// checks the pixels read back. Needs a display: CTest runs it under xvfb-run (Mesa's software
// GL) when none is set. Where no GL context can be had it is skipped with the reason, except
// under CI (the CI variable set), where that is a failure.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/canvas_viewport.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace engine {
namespace {

int luma(Rgba8 c) { return c.r + c.g + c.b; }

class GlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = std::make_unique<SdlPlatform>("GL presenter test");
        if (!platform->start(AppConfig{}) || !platform->has_gl()) {
            const std::string why = "no OpenGL context can be made here (DISPLAY, Mesa drivers?)";
            if (std::getenv("CI")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        platform->set_vsync(false);
        platform->set_window_size({Canvas::WIDTH * 4, Canvas::HEIGHT * 4});
        // The window manager applies the size asynchronously (slowly on a loaded machine).
        SceneTree tree;
        for (int i = 0; i < 1000 && platform->drawable_size() != Vec2i(1024, 896); ++i) {
            platform->poll_events(tree);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        vp = platform->viewport();
        scale = vp.w / Canvas::WIDTH;
        ASSERT_GE(scale, 2) << "drawable " << platform->drawable_size().x << "x" << platform->drawable_size().y;
    }


    Image present(const Image& canvas, CrtMode mode, CrtParameters params = {}) {
        platform->set_crt_mode(mode);
        for (auto name : CrtParameters::NAMES) platform->set_crt_parameter(name, *params.get(name));
        platform->present(canvas);
        auto frame = platform->capture_presented_frame();
        return frame ? *frame : Image();
    }
    // The output pixel at (x, y) of the viewport.
    static Rgba8 at(const Image& frame, const Rect2i& vp, int x, int y) { return frame.get_pixel(vp.x + x, vp.y + y); }

    std::unique_ptr<SdlPlatform> platform;
    Rect2i vp;
    int scale = 0;
};

TEST_F(GlPresenterTest, OffIsAnExactNearestNeighbourUpscale) {
    Image canvas(Canvas::WIDTH, Canvas::HEIGHT);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.set_pixel(x, y, {uint8_t(x), uint8_t(y), uint8_t((x * 7 + y * 3) & 255), 255});
        }
    }
    const Image frame = present(canvas, CrtMode::OFF);
    ASSERT_FALSE(frame.empty());
    int wrong = 0;
    for (int y = 0; y < vp.h; ++y) {
        for (int x = 0; x < vp.w; ++x) wrong += at(frame, vp, x, y) != canvas.get_pixel(x / scale, y / scale);
    }
    EXPECT_EQ(wrong, 0) << "renderer " << platform->renderer_name();
    // Outside the picture the window is black.
    if (vp.x > 0) {
        EXPECT_EQ(frame.get_pixel(vp.x - 1, vp.y), (Rgba8{0, 0, 0, 255}));
    }
    // Window coordinates map back onto canvas pixels.
    const Vec2 centre = platform->window_to_canvas({vp.x + vp.w / 2.0f, vp.y + vp.h / 2.0f});
    EXPECT_NEAR(centre.x, 128, 0.5);
    EXPECT_NEAR(centre.y, 112, 0.5);
}

TEST_F(GlPresenterTest, ScanlinesDarkenTheBordersBetweenCanvasRows) {
    const Image grey(Canvas::WIDTH, Canvas::HEIGHT, {160, 160, 160, 255});
    CrtParameters p;
    p.scanline_strength = 0.5f;
    const Image frame = present(grey, CrtMode::SCANLINES, p);
    for (int row : {10, 100, 200}) {
        const int top = row * scale;
        const int middle = luma(at(frame, vp, 128 * scale, top + scale / 2));
        EXPECT_GT(middle, luma(at(frame, vp, 128 * scale, top)) + 30) << "row " << row;
        EXPECT_GT(middle, luma(at(frame, vp, 128 * scale, top + scale - 1)) + 30) << "row " << row;
        // The middle of a row keeps nearly all its brightness.
        EXPECT_GE(middle, 3 * 160 * 95 / 100);
    }
}

TEST_F(GlPresenterTest, GrilleStripesTheColumnsRedGreenBlue) {
    const Image grey(Canvas::WIDTH, Canvas::HEIGHT, {160, 160, 160, 255});
    CrtParameters p;
    p.grille_strength = 0.5f;
    const Image frame = present(grey, CrtMode::GRILLE, p);
    for (int x = 300; x < 306; ++x) {
        const Rgba8 c = frame.get_pixel(x, vp.y + vp.h / 2);
        const int channel[3] = {c.r, c.g, c.b};
        const int lit = x % 3;
        for (int k = 0; k < 3; ++k) {
            if (k != lit) {
                EXPECT_GT(channel[lit], channel[k] + 50) << "x " << x;
            }
        }
    }
}

TEST_F(GlPresenterTest, TubeCurvesDarkensTheEdgesAndBlooms) {
    const Image grey(Canvas::WIDTH, Canvas::HEIGHT, {160, 160, 160, 255});
    CrtParameters p;
    p.vignette_strength = 0.6f;
    p.curvature = 0.1f;
    p.bloom_amount = 0.55f;
    const Image frame = present(grey, CrtMode::TUBE, p);
    const int centre = luma(at(frame, vp, vp.w / 2, vp.h / 2 + scale / 2));
    const int near_edge = luma(at(frame, vp, vp.w / 10, vp.h / 2 + scale / 2));
    EXPECT_GT(centre, near_edge + 30);
    // Bloom brightens a flat grey picture at its centre.
    EXPECT_GT(centre, 3 * 160 + 10);
    // The curved picture leaves the very corners black.
    EXPECT_EQ(at(frame, vp, 0, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(at(frame, vp, vp.w - 1, vp.h - 1), (Rgba8{0, 0, 0, 255}));
}

// Full screen fills the screen keeping the aspect ratio; windowed goes back to whole factors.
TEST_F(GlPresenterTest, WindowModesAndScaling) {
    SceneTree tree;
    auto settle = [&](auto done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            platform->poll_events(tree);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    platform->set_window_mode(WindowMode::FULLSCREEN);
    settle([&] { return platform->window_mode() == WindowMode::FULLSCREEN && platform->drawable_size() == platform->screen_size(0); });
    EXPECT_EQ(platform->window_mode(), WindowMode::FULLSCREEN);
    const Vec2i screen = platform->screen_size(0);
    EXPECT_EQ(platform->drawable_size(), screen);
    EXPECT_EQ(platform->viewport(), canvas_viewport(screen, {256, 224}, false));

    platform->set_window_mode(WindowMode::WINDOWED);
    platform->set_window_size({600, 500});
    settle([&] { return platform->window_mode() == WindowMode::WINDOWED && platform->drawable_size() == Vec2i(600, 500); });
    EXPECT_EQ(platform->window_mode(), WindowMode::WINDOWED);
    EXPECT_EQ(platform->viewport(), (Rect2i{44, 26, 512, 448}));
    // The window manager takes the border away asynchronously too.
    platform->set_borderless(true);
    settle([&] { return platform->borderless(); });
    EXPECT_TRUE(platform->borderless());
    platform->set_borderless(false);
    settle([&] { return !platform->borderless(); });
    EXPECT_FALSE(platform->borderless());
    EXPECT_GE(platform->screen_count(), 1);
    platform->set_mouse_visible(false);
    EXPECT_FALSE(platform->mouse_visible());
    platform->set_mouse_visible(true);
}

// Writes a real scene through every mode with the game's presets to <build>/gl_frames/ for
// people to look at; checks only that each mode changes the picture.
TEST_F(GlPresenterTest, PresetsOnARealScene) {
    auto scene = Image::load_png(std::string(MEKKANAUT_SOURCE_DIR) + "/tests/golden/tile_layers.png");
    ASSERT_TRUE(scene);
    struct Preset {
        const char* name;
        CrtMode mode;
        CrtParameters p;
    };
    const Preset presets[] = {
        {"off", CrtMode::OFF, {}},
        {"scanlines", CrtMode::SCANLINES, {0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 1.18f}},
        {"grille", CrtMode::GRILLE, {0.28f, 0.3f, 0.0f, 0.4f, 0.0f, 1.22f}},
        {"tube", CrtMode::TUBE, {0.42f, 0.22f, 0.1f, 0.6f, 0.55f, 1.28f}},
    };
    const std::string dir = std::string(MEKKANAUT_BINARY_DIR) + "/gl_frames";
    std::filesystem::create_directories(dir);
    Image off;
    for (const Preset& preset : presets) {
        const Image frame = present(*scene, preset.mode, preset.p);
        ASSERT_FALSE(frame.empty());
        EXPECT_TRUE(frame.save_png(dir + "/" + preset.name + ".png"));
        if (preset.mode == CrtMode::OFF) {
            off = frame;
        } else {
            EXPECT_FALSE(frame == off) << preset.name;
        }
    }
}

// Without GL the window still shows the picture through SDL's renderer, and says so.
TEST(SdlFallback, PresentsWithoutGlAndWarnsAboutTheFilter) {
    setenv("MEKKANAUT_RENDERER", "sdl", 1);
    ScopedLogCapture log;
    SdlPlatform platform("fallback test");
    const bool started = platform.start(AppConfig{});
    unsetenv("MEKKANAUT_RENDERER");
    if (!started) {
        if (std::getenv("CI")) FAIL() << "no window can be opened";
        GTEST_SKIP() << "no window can be opened here";
    }
    EXPECT_FALSE(platform.has_gl());
    EXPECT_TRUE(log.has_warning("without the CRT filter"));
    platform.set_crt_mode(CrtMode::TUBE);
    EXPECT_TRUE(log.has_warning("needs OpenGL"));
    platform.present(Image(Canvas::WIDTH, Canvas::HEIGHT, {255, 0, 0, 255}));
    EXPECT_FALSE(platform.capture_presented_frame());
    EXPECT_FALSE(platform.renderer_name().empty());
}

}  // namespace
}  // namespace engine
