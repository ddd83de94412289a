/*
 * Drives an AnimationPlayer by hand and checks what its tracks do to the node above it. The tests
 * share one fixture: an Enemy under the root with the player as its child. They build an Animation
 * from keys, register it under a name, start it and step time with advance(), then read the
 * enemy's properties or a log filled by callbacks. Time comes only from those calls, so positions
 * and key firings can be worked out exactly.
 */
#include "engine/render/animation_player.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/render/sprite_2d.h"

namespace engine {
namespace {

// A game-side class the registry does not know: its properties come from Sprite2D.
class Enemy : public Sprite2D {
public:
    using Sprite2D::Sprite2D;
    int hits = 0;
};

// The tree owns both nodes, so the two pointers are borrowed and dangle once the enemy is removed
// and reset.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_classes();
        enemy = tree.root()->create_child<Enemy>("Enemy");
        player = enemy->create_child<AnimationPlayer>();
        // The path is taken from the player, so it leads to the enemy, and a track path of "." in
        // the tests below means the enemy too.
        player->set_root_node("..");
        // Without manual mode the player could also move with the tree's frames, and the exact
        // positions expected below would no longer hold.
        player->set_callback_mode(AnimationPlayer::CallbackMode::MANUAL);
        tree.initialize();
    }

    SceneTree tree;
    Enemy* enemy = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, ValueTracksInterpolateThroughReflectedProperties) {
    auto anim = std::make_shared<Animation>(1.0);
    const int pos = anim->add_value_track(".", "position");
    // The later key goes in first on purpose: the track must order keys by time, not by insertion.
    anim->insert_value_key(pos, 1.0, Vec2(100, 0));
    anim->insert_value_key(pos, 0.0, Vec2(0, 50));
    const int flash = anim->add_value_track(".", "flash", InterpolationType::NEAREST);
    anim->insert_value_key(flash, 0.0, 0.0);
    anim->insert_value_key(flash, 0.5, 1.0);
    const int eased = anim->add_value_track(".", "modulate");
    // The easing on a key shapes the stretch that follows it: quadratic ease-in at a quarter of
    // the way gives 0.25 * 0.25 = 0.0625 alpha.
    anim->insert_value_key(eased, 0.0, Color(1, 1, 1, 0), TransitionType::QUAD, EaseType::IN);
    anim->insert_value_key(eased, 1.0, Color(1, 1, 1, 1));
    player->add_animation("hit", anim);

    player->play("hit");
    player->advance(0.25);
    // A quarter of the way from (0, 50) to (100, 0): x is 25 and y is 50 - 12.5 = 37.5.
    EXPECT_TRUE(enemy->position().is_equal_approx(Vec2(25, 37.5f)));
    EXPECT_FLOAT_EQ(enemy->flash(), 0.0f);
    EXPECT_NEAR(enemy->modulate().a, 0.0625, 1e-6);
    player->advance(0.3);
    // The position is now 0.55, past the key at 0.5. A nearest track holds 0 until that key and
    // then jumps, with no values between.
    EXPECT_FLOAT_EQ(enemy->flash(), 1.0f);
    // Far more than the 0.45 s left: a one-shot animation stops at its end and leaves the last
    // key's value applied.
    player->advance(10);
    EXPECT_EQ(enemy->position(), Vec2(100, 0));
    EXPECT_FALSE(player->is_playing());
}

TEST_F(AnimationPlayerTest, MethodAndSignalKeysFireOnceInOrderAcrossLoops) {
    auto anim = std::make_shared<Animation>(1.0, AnimationLoopMode::LINEAR);
    std::vector<std::string> log;
    const int m = anim->add_method_track(".");
    anim->insert_method_key(m, 0.0, "start", [&](Node& n) { log.push_back("start:" + n.name()); });
    anim->insert_method_key(m, 0.5, "hit", [&](Node& n) {
        ++static_cast<Enemy&>(n).hits;
        log.push_back("hit");
    });
    const int s = anim->add_signal_track();
    anim->insert_signal_key(s, 0.75, "step", {3});
    player->track_signal.connect([&](const std::string& name, const Array& args) {
        log.push_back(name + std::to_string(args.at(0).as_int()));
    });
    player->add_animation("walk", anim);

    player->play("walk");
    player->advance(0.5);
    // The step ends exactly on the key at 0.5, which counts as reached; the next step starts there
    // and must not fire it again.
    EXPECT_EQ(log, (std::vector<std::string>{"start:Enemy", "hit"}));
    // Wrapping fires the rest of this lap and the start of the next.
    player->advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Enemy", "hit", "step3", "start:Enemy"}));
    EXPECT_NEAR(player->current_animation_position(), 0.1, 1e-9);
    // Two and a half laps at once: every key of every lap, in order.
    log.clear();
    player->advance(2.5);
    // From 0.1 to 2.6: hit and step, then start, hit and step, then start and hit. That is seven
    // entries, three of them hits, on top of the one hit from before.
    EXPECT_EQ(enemy->hits, 4);
    EXPECT_EQ(log.size(), 7u);
}

TEST_F(AnimationPlayerTest, FinishesQueuesBackwardsAndSurvivesBeingFreedByAKey) {
    auto a = std::make_shared<Animation>(0.5);
    auto b = std::make_shared<Animation>(0.5);
    const int t = b->add_value_track(".", "z_index");
    b->insert_value_key(t, 0.0, 0);
    b->insert_value_key(t, 0.5, 10);
    player->add_animation("a", a);
    player->add_animation("b", b);
    std::vector<std::string> finished;
    player->animation_finished.connect([&](const std::string& n) { finished.push_back(n); });

    player->play("a");
    player->queue("b");
    // This runs 0.1 s past the end of "a". The excess is not carried into "b", which is why 0.25 s
    // more gives exactly half of 10 below.
    player->advance(0.6);
    EXPECT_EQ(finished, std::vector<std::string>{"a"});
    EXPECT_EQ(player->current_animation(), "b");
    player->advance(0.25);
    EXPECT_EQ(enemy->z_index(), 5);
    player->play_backwards("b");
    // Reversing the animation that is already playing keeps its position; after stop() the same
    // call starts from the end instead.
    EXPECT_EQ(player->current_animation_position(), 0.25);
    player->stop();
    player->play_backwards("b");
    player->advance(0.4);
    // Backwards from 0.5 by 0.4 leaves 0.1 s, a fifth of the way from 0 to 10.
    EXPECT_EQ(enemy->z_index(), 2);
    player->advance(0.4);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b"}));

    ScopedLogCapture capture;
    player->play("missing");
    EXPECT_TRUE(capture.has_warning("no animation 'missing'"));

    // A key that frees the player's owner ends the advance cleanly.
    auto boom = std::make_shared<Animation>(1.0);
    const int m = boom->add_method_track(".");
    // Dropping the returned owner destroys the enemy and the player with it, in the middle of the
    // player's own advance(). Nothing after this may touch either pointer, so this part has to
    // stay last in the test.
    boom->insert_method_key(m, 0.1, "free", [this](Node&) { tree.root()->remove_child(enemy).reset(); });
    boom->insert_method_key(m, 0.2, "after", [](Node&) { ADD_FAILURE() << "ran after the player was freed"; });
    player->add_animation("boom", boom);
    player->play("boom");
    player->advance(0.5);
}

TEST_F(AnimationPlayerTest, UnknownPropertiesAndNodesWarn) {
    auto anim = std::make_shared<Animation>(1.0);
    // Neither bad target is refused when the track is added; the warnings come when the animation
    // is played.
    anim->insert_value_key(anim->add_value_track(".", "no_such_property"), 0.0, 1);
    anim->insert_value_key(anim->add_value_track("Missing", "position"), 0.0, Vec2());
    player->add_animation("bad", anim);
    ScopedLogCapture capture;
    player->play("bad");
    player->advance(0.1);
    EXPECT_TRUE(capture.has_warning("no property 'no_such_property'"));
    EXPECT_TRUE(capture.has_warning("no node 'Missing'"));
    // Once per track, not once per frame.
    const size_t warnings = capture.warnings().size();
    player->advance(0.1);
    player->advance(0.1);
    EXPECT_EQ(capture.warnings().size(), warnings);
}

}  // namespace
}  // namespace engine
