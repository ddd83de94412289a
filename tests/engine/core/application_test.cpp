#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

TEST(ApplicationTest, RunsTheConfiguredFramesHeadless) {
    Application app(CommandLine({"--headless", "--quit-after=25"}));
    CountingNode* counter = nullptr;
    int quit_signals = 0;
    app.about_to_quit.connect([&] { ++quit_signals; });
    int code = app.run([&](Application& a) {
        counter = a.tree().root()->create_child<CountingNode>("Counter");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.frames_run(), 25u);
    EXPECT_EQ(counter->processed, 25);
    EXPECT_EQ(counter->physics, 25);
    EXPECT_EQ(quit_signals, 1);
}

TEST(ApplicationTest, QuitRequestEndsTheLoopWithItsCode) {
    struct Quitter : Node {
        using Node::Node;
        void _process(double) override {
            if (get_tree()->process_frames() == 3) get_tree()->quit(4);
        }
    };
    Application app(CommandLine({"--headless"}));
    int code = app.run([](Application& a) { a.tree().root()->create_child<Quitter>("Q"); });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(app.frames_run(), 3u);
}

}  // namespace
}  // namespace engine::test
