/*
 * Checks how the user data folder is chosen and created, and which relative names may be turned
 * into paths below it. init() sets a root that the later static calls share, so each test calls it
 * first with a folder of its own.
 */
#include "engine/io/user_data_dir.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

TEST(IoUserDataDir, BuildsPathsThatStayInside) {
    test::TempDir dir;
    const std::string root = dir.file("data/mekkanaut");
    // The trailing slash is dropped from the root, and both missing levels, data and mekkanaut,
    // are created.
    ASSERT_TRUE(UserDataDir::init(root + "/", "unused"));
    EXPECT_EQ(UserDataDir::root(), root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_EQ(UserDataDir::path("save/save.dat"), root + "/save/save.dat");
    EXPECT_EQ(UserDataDir::path("touch_test.flag"), root + "/touch_test.flag");

    ScopedLogCapture log;
    // Refusal goes by the text of the name: "save/.." would still end inside the root. The
    // explicit length 3 keeps the NUL, which would otherwise end the string after "a".
    const std::vector<std::string> refused = {
        "",           "../x",      "/etc/passwd", std::string("a\0b", 3), "a/../../x",
        "save/..",    "./save",    "a//b",        "save/",                "C:\\x",
        "a\\..\\b",   "x\ny",      "..",
    };
    for (const auto& name : refused) {
        EXPECT_FALSE(UserDataDir::path(name)) << name;
        EXPECT_FALSE(UserDataDir::is_safe_relative_path(name)) << name;
    }
    // Each name is checked by two calls but warned about once.
    EXPECT_EQ(log.warnings().size(), refused.size());
    // Index 3 is the name with the NUL, so it must follow any reordering of the list.
    EXPECT_EQ(log.warnings()[3].find('\0'), std::string::npos) << "NUL is shown escaped";

    EXPECT_TRUE(UserDataDir::make_dirs("save/deep/er"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/save/deep/er"));
    EXPECT_FALSE(UserDataDir::make_dirs("../outside"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/outside")));
}

TEST(IoUserDataDir, DefaultsToThePlatformFolder) {
    test::TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    ASSERT_TRUE(UserDataDir::init("", "mekkanaut-test"));
    EXPECT_EQ(UserDataDir::root(), dir.file("mekkanaut-test"));
    EXPECT_TRUE(std::filesystem::is_directory(UserDataDir::root()));
}

}  // namespace
}  // namespace engine
