#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(CommandLineTest, SplitsEngineAndGameOptions) {
    CommandLine cl({"--headless", "--seed=9", "--bot", "--", "--regression-tests", "--pop=20"});
    EXPECT_EQ(cl.engine_args().size(), 3u);
    EXPECT_EQ(cl.user_args().size(), 2u);
    EXPECT_EQ(cl.all_args().size(), 5u);
    EXPECT_TRUE(cl.has_engine_flag("--headless"));
    EXPECT_EQ(cl.engine_option("--seed"), "9");
    EXPECT_FALSE(cl.engine_option("--se"));
    EXPECT_FALSE(cl.engine_option("--regression-tests"));
    EXPECT_TRUE(cl.user_option("--regression-tests"));
    EXPECT_EQ(cl.any_option("--pop"), "20");
    EXPECT_TRUE(cl.has_any_flag("--bot"));
}

TEST(CommandLineTest, AppConfigReadsEngineOptionsAndKeepsDefaultsOnBadNumbers) {
    ScopedLogCapture capture;
    const char* argv[] = {"mekkanaut", "--headless", "--quit-after=abc", "--seed=5",
                          "--scene=test_level", "--data-dir=/tmp/x", "--", "--quit-after=3"};
    AppConfig config = AppConfig::from_command_line(CommandLine(8, argv));
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(config.quit_after_frames, -1);
    EXPECT_EQ(config.seed, 5u);
    EXPECT_EQ(config.scene, "test_level");
    EXPECT_EQ(config.data_dir, "/tmp/x");
    EXPECT_TRUE(capture.has_warning("abc"));
}

TEST(ConsoleMarkupTest, ColoursBecomeEscapesOrVanish) {
    const char* text = "[color=green]ok[/color] [b]7[/b] [unknown] [color=nope]x";
    EXPECT_EQ(render_console_markup(text, false), "ok 7 [unknown] [color=nope]x");
    EXPECT_EQ(render_console_markup(text, true),
              "\033[32mok\033[0m \033[1m7\033[0m [unknown] [color=nope]x");
}

}  // namespace
}  // namespace engine
