// Runs the program headless as a player's tools would and checks the screenshot it writes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/render/image.h"

namespace engine {
namespace {

// Gives back the raw status of std::system, so callers compare it only with zero. The program's
// output is thrown away.
int run(const std::string& args) {
    const std::string command = std::string(MEKKANAUT_APP) + " --headless " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(AppScreenshot, HeadlessRunWritesTheSameCanvasEveryTime) {
    const std::string dir = std::string(MEKKANAUT_BINARY_DIR) + "/app_screenshot";
    std::filesystem::create_directories(dir);
    // Both runs get the same arguments apart from the output path, so a difference between the
    // pictures means that the run itself is not repeatable.
    const std::string level = "--data-dir=" + dir + " --scene=test_level --quit-after=30";
    ASSERT_EQ(run(level + " --screenshot=" + dir + "/a.png"), 0);
    ASSERT_EQ(run(level + " --screenshot=" + dir + "/b.png"), 0);
    auto a = Image::load_png(dir + "/a.png");
    auto b = Image::load_png(dir + "/b.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), 256);
    EXPECT_EQ(a->height(), 224);
    EXPECT_TRUE(*a == *b);
    // The level is not a blank picture.
    int differing = 0;
    // Each comparison adds 0 or 1, counting the pixels of row 100 that differ from the row's
    // leftmost one.
    for (int x = 0; x < a->width(); ++x) differing += a->get_pixel(x, 100) != a->get_pixel(0, 100);
    EXPECT_GT(differing, 10);
    // A screenshot that cannot be written fails the run.
    EXPECT_NE(run("--data-dir=" + dir + " --quit-after=1 --screenshot=" + dir + "/missing/folder/c.png"), 0);
}

TEST(AppScreenshot, RefusesToReplaceAnythingButARegularFile) {
    const std::string dir = std::string(MEKKANAUT_BINARY_DIR) + "/app_screenshot_fifo";
    // A fifo left by an aborted run would make mkfifo fail, so the folder is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(run("--data-dir=" + dir + " --quit-after=1 --screenshot=" + fifo), 0);
    // A failed exit alone is not enough: the fifo must still be there, neither deleted nor swapped
    // for a regular file.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
