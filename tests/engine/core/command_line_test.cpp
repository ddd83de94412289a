/*
 * Covers the path from raw arguments to a finished configuration: the arguments are split at "--"
 * into engine and game options, then the engine part is parsed into fields, errors and warnings.
 * Bad values become entries in the error list, while unknown or repeated options are only logged.
 * A last test covers the conversion of console markup to terminal escapes.
 */
#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(CommandLineTest, SplitsEngineAndGameOptions) {
    // The separator belongs to neither list, so six arguments give 3 engine and 2 game options, 5
    // in all.
    CommandLine cl({"--headless", "--seed=9", "--bot", "--", "--regression-tests", "--pop=20"});
    EXPECT_EQ(cl.engine_args().size(), 3u);
    EXPECT_EQ(cl.user_args().size(), 2u);
    EXPECT_EQ(cl.all_args().size(), 5u);
    EXPECT_TRUE(cl.has_engine_flag("--headless"));
    EXPECT_EQ(cl.engine_option("--seed"), "9");
    // A name must match in full; "--se" is not accepted as a short form of "--seed".
    EXPECT_FALSE(cl.engine_option("--se"));
    EXPECT_FALSE(cl.engine_option("--regression-tests"));
    EXPECT_TRUE(cl.user_option("--regression-tests"));
    EXPECT_EQ(cl.any_option("--pop"), "20");
    EXPECT_TRUE(cl.has_any_flag("--bot"));
}

TEST(CommandLineTest, AppConfigReadsEngineOptionsAndRefusesBadNumbers) {
    ScopedLogCapture capture;
    // The valid "--quit-after=3" stands behind the separator and must not make up for the bad one
    // before it, so the frame count stays at -1, its value when no count was accepted.
    const char* argv[] = {"mekkanaut", "--headless", "--quit-after=abc", "--seed=5",
                          "--scene=test_level", "--data-dir=/tmp/x", "--", "--quit-after=3"};
    AppConfig config = AppConfig::from_command_line(CommandLine(8, argv));
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(config.quit_after_frames, -1);
    EXPECT_EQ(config.seed, 5u);
    EXPECT_EQ(config.scene, "test_level");
    EXPECT_EQ(config.data_dir, "/tmp/x");
    ASSERT_EQ(config.errors.size(), 1u);
    EXPECT_NE(config.errors[0].find("--quit-after=abc"), std::string::npos);
}

TEST(CommandLineTest, AppConfigValidatesEveryOptionValue) {
    struct Case {
        std::vector<std::string> args;
        // Text of the one error expected, or empty for none.
        std::string error;
        // Text of a warning expected, or empty for none at all.
        std::string warning;
    };
    // The first two rows sit on either side of the 64-bit limit: 18446744073709551615 is 2^64 - 1
    // and fits, one more is refused instead of wrapping to 0. Signs are refused as well, even a
    // harmless plus.
    const std::vector<Case> cases = {
        {{"--seed=18446744073709551615"}, "", ""},
        {{"--seed=18446744073709551616"}, "the seed must be a whole number", ""},
        {{"--seed=-1"}, "--seed=-1: the seed must be", ""},
        {{"--seed=+3"}, "the seed must be", ""},
        {{"--seed="}, "--seed=: needs a value", ""},
        {{"--seed"}, "--seed: needs a value", ""},
        {{"--quit-after=0"}, "", ""},
        {{"--quit-after=-5"}, "--quit-after=-5: the frame count must be a whole number of at least 0", ""},
        {{"--quit-after=abc"}, "--quit-after=abc: the frame count", ""},
        {{"--quit-after=12x"}, "the frame count", ""},
        {{"--headless=no"}, "--headless=no: takes no value", ""},
        {{"--headless="}, "takes no value", ""},
        {{"--data-dir="}, "--data-dir=: needs a value", ""},
        {{"--data-dir"}, "needs a value", ""},
        {{"--scene="}, "--scene=: needs a value", ""},
        {{"--screenshot="}, "--screenshot=: needs a value", ""},
        {{"--help=me"}, "takes no value", ""},
        {{"--frobnicate"}, "", "unknown option '--frobnicate' ignored"},
        {{"stray"}, "", "unknown option 'stray' ignored"},
        {{"--unknown=\x1b[2J"}, "", "unknown option '--unknown=\\x1b[2J' ignored"},
        {{"--seed=\x1b"}, "--seed=\\x1b: the seed", ""},
        {{"--seed=1", "--seed=2"}, "", "option --seed given more than once; the last one counts"},
        {{"--bot", "--pop=20"}, "", ""},
        {{"--", "--anything", "--seed=x"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ScopedLogCapture log;
        // The second argument names the game's own options, so "--bot" and "--pop=20" pass without
        // the unknown-option warning even before the separator.
        const AppConfig config = AppConfig::from_command_line(CommandLine(c.args), {"--bot", "--pop"});
        if (c.error.empty()) {
            EXPECT_TRUE(config.errors.empty()) << ::testing::PrintToString(config.errors);
        } else {
            // A fatal check, because the next line reads the first element.
            ASSERT_EQ(config.errors.size(), 1u);
            EXPECT_NE(config.errors[0].find(c.error), std::string::npos) << config.errors[0];
        }
        // Rows that expect an error leave this text empty, so they also require that nothing was
        // logged as a warning.
        if (c.warning.empty()) {
            EXPECT_TRUE(log.warnings().empty()) << ::testing::PrintToString(log.warnings());
        } else {
            EXPECT_TRUE(log.has_warning(c.warning)) << ::testing::PrintToString(log.warnings());
        }
    }
    const AppConfig full = AppConfig::from_command_line(CommandLine({"--seed=18446744073709551615"}));
    EXPECT_EQ(full.seed, 18446744073709551615u);
    const AppConfig last = AppConfig::from_command_line(CommandLine({"--seed=1", "--seed=2", "--quit-after=0"}));
    EXPECT_EQ(last.seed, 2u);
    EXPECT_EQ(last.quit_after_frames, 0);
    // A refused value does not switch the flag on.
    EXPECT_FALSE(AppConfig::from_command_line(CommandLine({"--headless=no"})).headless);
    EXPECT_TRUE(AppConfig::from_command_line(CommandLine({"--help"})).show_help);
    EXPECT_TRUE(AppConfig::from_command_line(CommandLine({"--version"})).show_version);
    EXPECT_NE(AppConfig::options_help().find("--quit-after=N"), std::string::npos);
}

TEST(ConsoleMarkupTest, ColoursBecomeEscapesOrVanish) {
    // Unknown tags and unknown colour names stay as literal text in both modes; only recognised
    // tags are removed or turned into escapes, and either closing tag becomes the full reset
    // "\033[0m".
    const char* text = "[color=green]ok[/color] [b]7[/b] [unknown] [color=nope]x";
    EXPECT_EQ(render_console_markup(text, false), "ok 7 [unknown] [color=nope]x");
    EXPECT_EQ(render_console_markup(text, true),
              "\033[32mok\033[0m \033[1m7\033[0m [unknown] [color=nope]x");
}

}  // namespace
}  // namespace engine
