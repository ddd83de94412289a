/*
 * Steps the tree at 60 frames per second and checks in which frame a timer fires and what holds
 * its countdown back: stopping it, pausing it or the tree, and the time scale. Expected frame
 * numbers are the wait times multiplied by 60.
 */
#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

using TimerTest = TreeFixture;

TEST_F(TimerTest, OneShotAndRepeating) {
    auto* once = tree.root()->create_child<Timer>("Once");
    auto* repeat = tree.root()->create_child<Timer>("Repeat");
    once->one_shot = true;
    once->start(0.5);
    repeat->start(0.25);
    std::vector<uint64_t> once_frames, repeat_frames;
    once->timeout.connect([&] { once_frames.push_back(tree.process_frames()); });
    repeat->timeout.connect([&] { repeat_frames.push_back(tree.process_frames()); });
    // 0.25 s is 15 frames, so four timeouts fall in this run. The fifth would come at frame 75,
    // within the 30 frames that follow stop().
    frames(61);
    EXPECT_EQ(once_frames, (std::vector<uint64_t>{30}));
    EXPECT_TRUE(once->is_stopped());
    EXPECT_EQ(repeat_frames, (std::vector<uint64_t>{15, 30, 45, 60}));
    repeat->stop();
    frames(30);
    EXPECT_EQ(repeat_frames.size(), 4u);
}

TEST_F(TimerTest, AutostartPauseAndProcessMode) {
    auto timer = std::make_unique<Timer>("T");
    timer->autostart = true;
    timer->one_shot = true;
    timer->wait_time = 0.1;
    // Entering the tree starts the timer, since autostart is set and start() is not called.
    // Ownership moves to the tree, so the test goes on with the returned pointer.
    Timer* t = tree.root()->add_child(std::move(timer));
    EXPECT_FALSE(t->is_stopped());
    int fired = 0;
    t->timeout.connect([&] { ++fired; });
    tree.set_paused(true);
    // The 0.1 s wait takes six frames, so a countdown that ran on during these twenty would have
    // fired.
    frames(20);
    EXPECT_EQ(fired, 0);  // a pausable timer waits while the tree is paused
    tree.set_paused(false);
    t->set_paused(true);
    frames(20);
    EXPECT_EQ(fired, 0);
    t->set_paused(false);
    frames(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, IgnoresTimeScaleWhenAsked) {
    tree.set_time_scale(0.25);
    auto* scaled = tree.root()->create_child<Timer>("Scaled");
    auto* real = tree.root()->create_child<Timer>("Real");
    real->ignore_time_scale = true;
    real->set_process_callback(Timer::ProcessCallback::PHYSICS);
    scaled->one_shot = real->one_shot = true;
    scaled->start(1.0);
    real->start(1.0);
    // Sixty frames are 1 s of real time but 0.25 s at this time scale, which leaves 0.75 s on the
    // scaled timer.
    frames(60);
    EXPECT_TRUE(real->is_stopped());
    EXPECT_FALSE(scaled->is_stopped());
    EXPECT_NEAR(scaled->time_left(), 0.75, 1e-9);
}

}  // namespace
}  // namespace engine::test
