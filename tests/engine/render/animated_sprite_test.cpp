#include "engine/render/animated_sprite_2d.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {
namespace {

// Four frames at 10 fps; frame 2 lasts twice as long.
std::shared_ptr<SpriteFrames> make_frames() {
    auto img = std::make_shared<Image>(16, 4, Rgba8{255, 255, 255, 255});
    auto frames = std::make_shared<SpriteFrames>();
    SpriteAnimation walk{"walk", 10.0, true, {}};
    SpriteAnimation die{"die", 10.0, false, {}};
    for (int i = 0; i < 4; ++i) {
        const Texture t(img, {i * 4, 0, 4, 4});
        walk.frames.push_back({t, i == 2 ? 2.0 : 1.0});
        die.frames.push_back({t, 1.0});
    }
    frames->add_animation(walk);
    frames->add_animation(die);
    return frames;
}

struct Counts {
    int frame_changed = 0, looped = 0, finished = 0;
};

void count(AnimatedSprite2D& s, Counts& c) {
    s.frame_changed.connect([&c] { ++c.frame_changed; });
    s.animation_looped.connect([&c] { ++c.looped; });
    s.animation_finished.connect([&c] { ++c.finished; });
}

TEST(AnimatedSprite2D, AdvancesByFrameDurationsAndLoops) {
    AnimatedSprite2D s;
    s.set_sprite_frames(make_frames());
    Counts c;
    count(s, c);
    s.play("walk");
    struct Step {
        double dt;
        int frame;
    };
    // Frames last 0.1, 0.1, 0.2 and 0.1 s.
    const Step steps[] = {{0.05, 0}, {0.06, 1}, {0.1, 2}, {0.15, 2}, {0.06, 3}, {0.1, 0}, {0.1, 1}};
    for (const Step& st : steps) {
        s.advance(st.dt);
        EXPECT_EQ(s.frame(), st.frame) << "after " << st.dt;
    }
    EXPECT_EQ(c.looped, 1);
    EXPECT_EQ(c.frame_changed, 5);
    // One big step crosses several frames and emits each change.
    s.advance(0.5);
    EXPECT_EQ(s.frame(), 1);
    EXPECT_EQ(c.looped, 2);
}

TEST(AnimatedSprite2D, OneShotFinishesOnItsLastFrameAndReplaysFromStart) {
    AnimatedSprite2D s;
    s.set_sprite_frames(make_frames());
    Counts c;
    count(s, c);
    s.play("die");
    s.advance(1.0);
    EXPECT_EQ(s.frame(), 3);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(c.finished, 1);
    s.advance(1.0);
    EXPECT_EQ(c.finished, 1);
    s.play("die");
    EXPECT_EQ(s.frame(), 0);
    EXPECT_TRUE(s.is_playing());
}

TEST(AnimatedSprite2D, PlaysBackwardsWithNegativeSpeedAndScales) {
    AnimatedSprite2D s;
    s.set_sprite_frames(make_frames());
    Counts c;
    count(s, c);
    s.play_backwards("die");
    EXPECT_EQ(s.frame(), 3);
    s.advance(0.15);
    EXPECT_EQ(s.frame(), 2);
    s.advance(1.0);
    EXPECT_EQ(s.frame(), 0);
    EXPECT_EQ(c.finished, 1);

    s.set_speed_scale(2.0);
    s.play("walk");
    s.advance(0.06);
    EXPECT_EQ(s.frame(), 1);
    EXPECT_DOUBLE_EQ(s.get_playing_speed(), 2.0);
    s.pause();
    s.advance(1.0);
    EXPECT_EQ(s.frame(), 1);
    s.stop();
    EXPECT_EQ(s.frame(), 0);
}

// Forward playback of a looping animation worked out step by step the plain way (the time
// still needed against the step, then the step's share of the frame), to hold the sprite's
// kept per-frame thresholds to.
struct PlainForwardPlayback {
    const SpriteAnimation* anim;
    double speed;
    int frame = 0;
    double progress = 0.0;
    int changes = 0;
    void advance(double remaining) {
        while (remaining > 0) {
            if (progress >= 1.0) {
                frame = frame + 1 < static_cast<int>(anim->frames.size()) ? frame + 1 : 0;
                progress = 0.0;
                ++changes;
                continue;
            }
            const double duration = anim->frames[static_cast<size_t>(frame)].duration;
            const double needed = (1.0 - progress) * duration / speed;
            const double step = std::min(needed, remaining);
            progress = step == needed ? 1.0 : progress + step * speed / duration;
            remaining -= step;
        }
    }
};

// Frame rates, durations and step lengths whose frames end on a step boundary up to rounding,
// as the game's do (10 fps at 60 steps a second), and some that do not; the speed, the sheet
// and the frame change in the middle of the run.
TEST(AnimatedSprite2D, FrameChangesFallOnTheSameStepsAsThePlainStepping) {
    auto img = std::make_shared<Image>(4, 4, Rgba8{255, 255, 255, 255});
    const double rates[] = {10.0, 12.0, 7.5, 30.0, 60.0, 3.0};
    const double deltas[] = {1.0 / 60.0, 1.0 / 30.0, 0.013};
    for (const double fps : rates) {
        for (const double delta : deltas) {
            auto sheet = std::make_shared<SpriteFrames>();
            SpriteAnimation anim{"fly", fps, true, {}};
            for (const double duration : {1.0, 2.0, 0.5, 1.0 / 3.0}) anim.frames.push_back({Texture(img, {0, 0, 4, 4}), duration});
            sheet->add_animation(anim);
            AnimatedSprite2D sprite;
            sprite.set_sprite_frames(sheet);
            int changes = 0;
            sprite.frame_changed.connect([&changes] { ++changes; });
            sprite.play("fly");
            PlainForwardPlayback plain{sheet->get_animation("fly"), fps};
            for (int step = 0; step < 600; ++step) {
                if (step == 200) {
                    sprite.set_speed_scale(1.5);
                    plain.speed = fps * 1.5;
                }
                if (step == 300) {
                    // The sheet's animation replaced in place, slower.
                    anim.fps = fps / 2;
                    sheet->add_animation(anim);
                    plain.speed = fps / 2 * 1.5;
                }
                if (step == 400) {
                    sprite.set_frame(2);
                    if (plain.frame != 2) ++plain.changes;  // a change only when it was elsewhere
                    plain.frame = 2;
                    plain.progress = 0.0;
                }
                sprite.advance(delta);
                plain.advance(delta);
                ASSERT_EQ(sprite.frame(), plain.frame) << "fps " << fps << " delta " << delta << " step " << step;
                ASSERT_EQ(sprite.frame_progress(), plain.progress) << "fps " << fps << " delta " << delta << " step " << step;
            }
            EXPECT_EQ(changes, plain.changes);
        }
    }
}

TEST(AnimatedSprite2D, UnknownAnimationWarnsAndAutoplayRunsInTheTree) {
    SceneTree tree;
    auto* s = tree.root()->create_child<AnimatedSprite2D>();
    s->set_sprite_frames(make_frames());
    ScopedLogCapture log;
    s->play("fly");
    EXPECT_TRUE(log.has_warning("no animation 'fly'"));
    EXPECT_FALSE(s->is_playing());
    s->set_autoplay("walk");
    tree.initialize();
    EXPECT_TRUE(s->is_playing());
    for (int i = 0; i < 7; ++i) tree.step_frame();
    EXPECT_EQ(s->frame(), 1);
}

}  // namespace
}  // namespace engine
