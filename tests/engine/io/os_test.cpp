/*
 * Checks the operating system layer on Linux: feature tags, environment, locale, clocks, the
 * filter for web addresses and the quit request. The calls are static, so the tests work on the
 * state of the whole process, such as its environment variables and the current scene tree.
 */
#include "engine/platform/os/os.h"

#include <cmath>
#include <ctime>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {
namespace {

TEST(IoOs, PlatformAndFeatureTags) {
    EXPECT_EQ(OS::name(), "Linux");
    EXPECT_TRUE(OS::has_feature("pc"));
    EXPECT_TRUE(OS::has_feature("linux"));
    EXPECT_FALSE(OS::has_feature("web"));
    EXPECT_FALSE(OS::has_feature("mobile"));
    EXPECT_FALSE(OS::has_feature(""));
#ifdef NDEBUG
    EXPECT_FALSE(OS::has_feature("debug"));
#else
    EXPECT_TRUE(OS::has_feature("debug"));
#endif
}

TEST(IoOs, EnvironmentAndLocale) {
    ASSERT_TRUE(OS::set_environment("MEKKANAUT_IO_TEST", "1"));
    EXPECT_EQ(OS::get_environment("MEKKANAUT_IO_TEST"), "1");
    EXPECT_FALSE(OS::get_environment("MEKKANAUT_IO_TEST_UNSET"));
    EXPECT_FALSE(OS::set_environment("A=B", "1"));

    // Encoding and modifier suffixes are dropped, and a region is kept only when it directly
    // follows the language: "ko-kr" gives "ko_KR", but "zh-Hans-CN" gives just "zh". The C and
    // POSIX locales count as English.
    const std::vector<std::pair<std::string, std::string>> locales = {
        {"pt_BR.UTF-8", "pt_BR"}, {"de_DE@euro", "de_DE"}, {"ko-kr", "ko_KR"}, {"ru", "ru"},
        {"C", "en"},              {"POSIX", "en"},         {"C.UTF-8", "en"},  {"", ""},
        {"zh-Hans-CN", "zh"},     {"x", ""},
    };
    for (const auto& [text, expected] : locales) EXPECT_EQ(OS::normalize_locale(text), expected);

    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LANG has the lowest precedence of the locale variables, so the others are unset first;
    // otherwise the machine's own settings could decide the result.
    OS::set_environment("LANG", "de_AT.UTF-8");
    EXPECT_EQ(OS::system_locale(), "de_AT");
    OS::set_environment("LANG", "C");
    EXPECT_EQ(OS::system_locale(), "en");
}

TEST(IoOs, Clocks) {
    const uint64_t usec = OS::ticks_usec();
    const uint64_t msec = OS::ticks_msec();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(OS::ticks_usec() - usec, 20000u);
    EXPECT_GE(OS::ticks_msec() - msec, 19u);
    // std::time counts whole seconds, so the two clocks can differ by nearly one second even when
    // they agree.
    EXPECT_NEAR(OS::unix_time(), static_cast<double>(std::time(nullptr)), 2.0);
    EXPECT_GE(OS::local_hour(), 0);
    EXPECT_LE(OS::local_hour(), 23);
}

TEST(IoOs, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(OS::is_openable_url("https://example.org/leaderboard/board?x=1"));
    EXPECT_TRUE(OS::is_openable_url("http://example.org"));
    ScopedLogCapture log;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x",
                            "https://a b", "https://a\n", "mailto:x@y", "/usr/bin/xterm",
                            "https://x\"; rm"}) {
        EXPECT_FALSE(OS::is_openable_url(url)) << url;
        // Only refused addresses are passed to open_url, so the test never starts a browser.
        EXPECT_FALSE(OS::open_url(url)) << url;
    }
    EXPECT_TRUE(log.has_warning("refusing"));
}

TEST(IoOs, QuitAsksTheTreeForTheExitCode) {
    SceneTree tree;
    // The tree is not passed in: quit has to find it by itself, so it must exist before the call.
    OS::quit(3);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 3);
}

}  // namespace
}  // namespace engine
