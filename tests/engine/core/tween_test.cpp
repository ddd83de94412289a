/*
 * Steps the tree at 60 frames per second and checks the values tweens write at known times, and
 * the ways a tween ends: after its last step, by kill, with its bound node, or dropped with a
 * warning. A tween created from a node is bound to that node, while one created from the tree is
 * not. Values move linearly unless a test sets a transition, so expected numbers are the elapsed
 * share of the duration times the range.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/weak_ref.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

// Offers x both as a field and as a getter and setter pair, so that both forms of tween_property
// can be tested on one value.
struct Target : Node {
    using Node::Node;
    double x = 0;
    Vec2 pos;
    Color color = Color::WHITE;
    double get_x() const { return x; }
    void set_x(double v) { x = v; }
};

class TweenTest : public TreeFixture {
protected:
    Target* target = nullptr;
    // The tree owns the target, so a test that frees it must not read it afterwards.
    void SetUp() override { target = tree.root()->create_child<Target>("Target"); }
};

TEST_F(TweenTest, SequentialStepsCarryLeftoverTime) {
    auto tween = target->create_tween();
    tween->tween_property(target, &Target::x, 10.0, 0.5);
    tween->tween_property(target, &Target::get_x, &Target::set_x, 20.0, 0.5);
    int finished_frame = -1;
    tween->finished.connect([&] { finished_frame = int(tree.process_frames()); });
    frames(15);
    EXPECT_NEAR(target->x, 5.0, 1e-9);
    frames(15);
    EXPECT_NEAR(target->x, 10.0, 1e-9);
    // The second step starts from the 10 that the first one reached, so half of its 30 frames
    // gives 15.
    frames(15);
    EXPECT_NEAR(target->x, 15.0, 1e-9);
    // Runs to frame 65, past the end, so that finished_frame shows the tween ended at 60 and not
    // merely when the run stopped.
    frames(20);
    EXPECT_EQ(finished_frame, 60);
    EXPECT_DOUBLE_EQ(target->x, 20.0);
    EXPECT_FALSE(tween->is_valid());
    EXPECT_EQ(tree.active_tween_count(), 0u);

    // A single large step runs several tweeners inside it.
    auto fast = tree.create_tween();
    std::vector<int> calls;
    fast->tween_interval(0.1);
    fast->tween_callback([&] { calls.push_back(1); });
    fast->tween_interval(0.1);
    fast->tween_callback([&] { calls.push_back(2); });
    // Each tweener passes its unused time on: 0.25 s covers the first 0.1 s and its callback, then
    // the second 0.1 s and its callback, with 0.05 s to spare.
    fast->custom_step(0.25);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, ParallelStepsEndWithTheLongest) {
    auto tween = target->create_tween()->set_parallel();
    tween->tween_property(target, &Target::x, 6.0, 0.1);
    tween->tween_property(target, &Target::pos, Vec2(60, 30), 0.5)->set_trans(TransitionType::QUAD);
    // chain() makes this step wait for the whole parallel group, which lasts as long as its
    // longest member: 0.5 s, or 30 frames. The colour is therefore untouched at frame 30 and done
    // 15 frames later.
    tween->chain()->tween_property(target, &Target::color, Color::BLACK, 0.25);
    frames(30);
    EXPECT_DOUBLE_EQ(target->x, 6.0);
    EXPECT_EQ(target->pos, Vec2(60, 30));
    EXPECT_EQ(target->color, Color::WHITE);
    frames(15);
    EXPECT_EQ(target->color, Color::BLACK);
}

TEST_F(TweenTest, FromRelativeDelayAndEase) {
    target->x = 100;
    auto tween = target->create_tween();
    // Relative means 10 is added to the starting 100. The delay takes 30 frames and the move 60,
    // so x is 105 at frame 60 and 110 at frame 90.
    tween->tween_property(target, &Target::x, 10.0, 1.0)->as_relative()->set_delay(0.5);
    frames(30);
    EXPECT_DOUBLE_EQ(target->x, 100.0);
    frames(30);
    EXPECT_NEAR(target->x, 105.0, 1e-9);
    frames(30);
    EXPECT_NEAR(target->x, 110.0, 1e-9);

    auto eased = target->create_tween()->set_trans(TransitionType::QUAD)->set_ease(EaseType::IN);
    // from(0.0) replaces the current 110 as the start. Half way, quad-in gives 0.5 squared, and
    // 0.25 of 8 is 2.
    eased->tween_property(target, &Target::x, 8.0, 1.0)->from(0.0);
    frames(30);
    EXPECT_NEAR(target->x, 2.0, 1e-9);  // quad in at half time
}

TEST_F(TweenTest, LoopsCountAndEndlessZeroTimeLoopsStop) {
    auto tween = tree.create_tween()->set_loops(3);
    int calls = 0, loop_signals = 0;
    tween->tween_interval(0.25);
    tween->tween_callback([&] { ++calls; });
    tween->loop_finished.connect([&](int) { ++loop_signals; });
    frames(60);
    EXPECT_EQ(calls, 3);
    // loop_finished fires between loops and not after the last, so three loops give two signals.
    EXPECT_EQ(loop_signals, 2);
    EXPECT_FALSE(tween->is_valid());

    ScopedLogCapture capture;
    // Zero loops means no limit. With only a callback, a loop uses up no time, so a single step
    // would repeat it forever unless the tween gave up.
    auto endless = tree.create_tween()->set_loops(0);
    endless->tween_callback([&] { ++calls; });
    frames(1);
    EXPECT_FALSE(endless->is_valid());
    EXPECT_TRUE(capture.has_warning("endless"));
}

TEST_F(TweenTest, BoundTweenPausesAndDiesWithItsNode) {
    auto bound = target->create_tween();
    bound->tween_property(target, &Target::x, 60.0, 1.0);
    auto always = tree.create_tween()->set_pause_mode(TweenPauseMode::PROCESS);
    double y = 0;
    always->tween_method<double>([&](const double& v) { y = v; }, 0.0, 60.0, 1.0);
    frames(30);
    tree.set_paused(true);
    frames(15);
    // x stops at the 30 frames before the pause, while y, which keeps processing, reaches 45.
    EXPECT_NEAR(target->x, 30.0, 1e-9);
    EXPECT_NEAR(y, 45.0, 1e-9);
    tree.set_paused(false);
    bool finished = false;
    // Connected before the node is freed, so that a finish caused by the freeing would be noticed.
    bound->finished.connect([&] { finished = true; });
    target->queue_free();
    frames(60);
    EXPECT_FALSE(bound->is_valid());
    EXPECT_FALSE(finished);
}

TEST_F(TweenTest, KillStopPlayAndTimeScale) {
    tree.set_time_scale(0.5);
    auto scaled = target->create_tween();
    scaled->tween_property(target, &Target::x, 1.0, 1.0);
    double real_value = 0;
    auto real = tree.create_tween()->set_ignore_time_scale();
    real->tween_method<double>([&](const double& v) { real_value = v; }, 0.0, 1.0, 1.0);
    frames(30);
    EXPECT_NEAR(target->x, 0.25, 1e-9);
    EXPECT_NEAR(real_value, 0.5, 1e-9);

    bool finished = false;
    scaled->finished.connect([&] { finished = true; });
    scaled->kill();
    // At half speed 200 frames are about 1.67 s, far more than the 0.75 s the tween had left, so
    // it would have finished if kill had not ended it.
    frames(200);
    EXPECT_FALSE(finished);

    auto paused = tree.create_tween();
    double v = 0;
    paused->tween_method<double>([&](const double& x) { v = x; }, 0.0, 1.0, 1.0);
    paused->pause();
    frames(60);
    EXPECT_EQ(v, 0.0);
    paused->play();
    frames(60);
    // Had the 60 paused frames counted too, v would already be 1.
    EXPECT_NEAR(v, 0.5, 1e-9);  // 60 frames at half speed
}

TEST_F(TweenTest, TweenerOfAFreedTargetEndsQuietly) {
    auto* other = tree.root()->create_child<Target>("Other");
    // Created from the tree, so the tween is not bound to the node it animates and has to outlive
    // it.
    auto tween = tree.create_tween();
    tween->tween_property(other, &Target::x, 5.0, 0.5);
    bool called = false;
    tween->tween_callback([&] { called = true; });
    frames(5);
    other->queue_free();
    // The tweener would need 25 more frames, so a callback within two shows that it ended as soon
    // as its target was gone.
    frames(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, EmptyTweenIsDroppedWithAWarning) {
    ScopedLogCapture capture;
    auto tween = tree.create_tween();
    // The missing tweeners are noticed when the tween is stepped, so a frame must run before the
    // warning can be checked.
    frames(1);
    EXPECT_FALSE(tween->is_valid());
    EXPECT_TRUE(capture.has_warning("without any tweeners"));
}

}  // namespace
}  // namespace engine::test
