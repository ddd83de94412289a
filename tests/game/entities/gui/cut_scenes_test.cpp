// The cut-scene base (typed replicas, the continue icon, the minimum talking time, fades) and the
// hold-to-skip widget, on the game's services without a root scene.
#include "game/entities/gui/cut_scenes/cut_scenes.h"

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/bitmap_font.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/render/sprite_frames.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/text_pager/text_pager.h"
#include "game/global/audio_manager.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// One frame at 60 frames a second. The tests count frames rather than read a clock, so every
// measured time is a whole multiple of this, and the tolerances are written as a few frames: 3 *
// FRAME is 0.05 s.
constexpr double FRAME = 1.0 / 60.0;

// Runs one cut-scene with one label on a canvas layer. A test hands a coroutine to
// scene->run_task(), then steps frames and confirms until the state it expects is reached. The
// three raw pointers only borrow nodes: add_child() takes the unique_ptr, so the tree owns them
// and they must not be deleted here.
class CutScenesTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        layer = tree->root()->add_child(std::make_unique<engine::CanvasLayer>("Layer"));
        scene = layer->add_child(std::make_unique<CutScenes>());
        label = scene->create_child<engine::RichTextLabel>("Text");
        label->set_font(gui_style::text_font());
        run_frames(1);
    }
    // A label one line high, so each line of a text is a page of its own.
    void one_line_label() { label->set_rect({{8, 180}, {240, engine::real_t(label->font()->height())}}); }
    // Runs two frames, one with the action down and one with it up, so a second confirm() is a new
    // press and not a longer hold. Timings that follow it start up to two frames late.
    void confirm() {
        input().action_press("jump");
        run_frames(1);
        input().action_release("jump");
        run_frames(1);
    }
    bool icon_shown() const { return scene->next_button_sprite->visible(); }
    // Seconds of frames run until `done` holds.
    double seconds_until(const std::function<bool()>& done) {
        // The limit of 1200 frames is 20 s. A condition that never holds therefore fails the
        // EXPECT below instead of hanging the test run.
        int frames = 0;
        while (!done() && frames < 1200) {
            run_frames(1);
            ++frames;
        }
        EXPECT_TRUE(done());
        return frames * FRAME;
    }
    // The text is taken by value because the coroutine outlives the call that starts it: a
    // reference to a temporary string would dangle after the first suspension. `done` points at a
    // local of the test and is set only when both waits are over.
    engine::Task replica_then_continue(std::string text, bool* done) {
        co_await scene->type_replica(label, std::move(text));
        co_await scene->wait_for_continue();
        *done = true;
    }

    engine::CanvasLayer* layer = nullptr;
    CutScenes* scene = nullptr;
    engine::RichTextLabel* label = nullptr;
};

TEST_F(CutScenesTest, StartsBlackWithTheContinueIconHidden) {
    EXPECT_TRUE(scene->fade_panel->visible());
    EXPECT_FLOAT_EQ(scene->fade_panel->modulate().a, 1.0f);
    EXPECT_FALSE(icon_shown());
    EXPECT_GT(scene->next_button_sprite->texture().size().x, 0) << "an icon for the continue action";
}

TEST_F(CutScenesTest, TwoPagesShowTheIconAfterAPauseThenAfterTheCooldown) {
    // Two lines of 20 characters each: 0.5 s of typing per page.
    const std::string first = "Twenty characters ok";
    const std::string second = "Second page is here.";
    one_line_label();
    // The rest of the test relies on this split. On a taller label both lines could share a page,
    // and there would be no pause between them to measure.
    ASSERT_EQ(TextPager::split(first + "[br]" + second, label).size(), 2u);
    bool done = false;
    scene->run_task(replica_then_continue(first + "[br]" + second, &done));
    run_frames(1);
    EXPECT_TRUE(scene->is_typing());
    EXPECT_EQ(label->text(), first);
    // The first page types for 0.5 s, the icon follows 0.2 s later.
    EXPECT_NEAR(seconds_until([this] { return icon_shown(); }), 0.5 + CutScenes::PAGE_COOLDOWN, 3 * FRAME);
    // Typing and waiting are separate states: the icon is up, yet the task is still inside
    // type_replica() and holds the second page back.
    EXPECT_FALSE(scene->is_typing());
    EXPECT_EQ(label->text(), first) << "the second page waits for the confirm";
    confirm();
    EXPECT_EQ(label->text(), second);
    EXPECT_TRUE(scene->is_typing());
    EXPECT_FALSE(icon_shown());
    // After the last page the caller's wait shows the icon 0.5 s after the typing.
    EXPECT_NEAR(seconds_until([this] { return icon_shown(); }), 0.5 + CutScenes::NEXT_COOLDOWN, 4 * FRAME);
    // Typing time adds up over the pages, 20 characters in 0.5 s twice. The cool-downs and the
    // wait for the confirm are not part of it, or the sum would be above 1.0.
    EXPECT_DOUBLE_EQ(scene->typed_seconds(), 1.0);
    // The visible icon only invites a confirm. The task stays suspended in wait_for_continue()
    // until the press that follows.
    EXPECT_FALSE(done);
    confirm();
    EXPECT_TRUE(done);
    EXPECT_FALSE(icon_shown());
}

// Two pages take four confirms here: skip the typing, continue, skip again, continue. One press
// must never do two of these jobs.
TEST_F(CutScenesTest, SkippedTypingShowsTheIconAtOnceAndTheSkippingConfirmDoesNotContinue) {
    one_line_label();
    bool done = false;
    scene->run_task(replica_then_continue("Twenty characters ok[br]Second page is here.", &done));
    // Three frames are 0.05 s of the page's 0.5 s, so the confirm lands well inside the typing.
    run_frames(3);
    ASSERT_TRUE(scene->is_typing());
    confirm();
    EXPECT_TRUE(scene->typing_skipped());
    EXPECT_FALSE(scene->is_typing());
    EXPECT_DOUBLE_EQ(label->visible_ratio(), 1.0) << "the page is shown whole";
    EXPECT_TRUE(icon_shown()) << "no cool-down after a skipped page";
    EXPECT_EQ(label->text(), "Twenty characters ok") << "the skipping confirm does not also continue";
    confirm();
    EXPECT_EQ(label->text(), "Second page is here.");
    run_frames(2);
    confirm();
    // This icon belongs to wait_for_continue(), not to the pager. Its usual 0.5 s cool-down is 30
    // frames and confirm() runs two, so the skip must have cancelled the cool-down here as well.
    EXPECT_TRUE(icon_shown());
    EXPECT_FALSE(done);
    confirm();
    EXPECT_TRUE(done);
}

// One loop of "talk" is 6 / 10 = 0.6 s, so three loops are 1.8 s. Typing takes 1.0 s of that and
// the wait adds the other 0.8 s. Where no loop length can be worked out, the wait adds nothing and
// the total stays 1.0 s.
TEST_F(CutScenesTest, MinimumTalkingTimeIsThreeLoopsUnlessSkippedOrUnplayable) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    auto animation = [](std::string name, int count, double fps) {
        engine::SpriteAnimation a;
        a.name = std::move(name);
        a.fps = fps;
        // The frames are left default-made, since only their number and the speed enter the loop
        // length.
        a.frames.resize(static_cast<size_t>(count));
        return a;
    };
    frames->add_animation(animation("talk", 6, 10));
    frames->add_animation(animation("no_frames", 0, 10));
    // Dividing 6 frames by a speed of 0 gives no finite loop length, so this case must end the
    // wait instead of holding the scene for ever.
    frames->add_animation(animation("no_speed", 6, 0));
    auto* animator = scene->create_child<engine::AnimatedSprite2D>("Speaker");
    animator->set_sprite_frames(frames);
    // Wide enough for the 40 characters to stay on one page. A second page would wait for a
    // confirm that the timed cases never send.
    label->set_rect({{8, 180}, {1000, 40}});
    // 40 characters: typed in 1.0 s.
    const std::string line(40, 'a');
    struct Case {
        const char* name;
        const char* talk;
        bool skip;
        // Seconds from the start of the task to its end, typing included. The skipped case does
        // not compare it, as it leaves the loop body before the timing check.
        double expected;
    };
    const Case cases[] = {
        {"6 frames at 10 fps wait 0.8 s after 1.0 s of typing", "talk", false, 1.8},
        {"skipped typing skips the wait", "talk", true, 0.0},
        {"a missing animation", "shout", false, 1.0},
        {"no frames", "no_frames", false, 1.0},
        {"no speed", "no_speed", false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        // Everything is passed as a parameter and nothing is captured. Parameters are kept in the
        // coroutine's own frame, while captures stay in the lambda object and are lost with it if
        // the task is still suspended.
        auto talk = [](CutScenes* s, engine::RichTextLabel* l, engine::AnimatedSprite2D* a, std::string text,
                       std::string anim, bool* flag) -> engine::Task {
            co_await s->type_replica(l, text);
            co_await s->wait_min_talk_loops(a, anim, CutScenes::get_typing_speed(text));
            *flag = true;
        };
        scene->run_task(talk(scene, label, animator, line, c.talk, &done));
        if (c.skip) {
            run_frames(1);
            confirm();
            // Only about three frames have run since the start, so a finished task shows that both
            // the rest of the typing and the 0.8 s of loops were dropped.
            EXPECT_TRUE(done);
            continue;
        }
        EXPECT_NEAR(seconds_until([&done] { return done; }), c.expected, 3 * FRAME);
    }
}

// The order matters: the scene starts with its panel opaque, so the fade in has a full way to go
// from alpha 1 to 0, and the fade out then brings it back to 1.
TEST_F(CutScenesTest, FadesTakeOneSecondEach) {
    auto fade = [](CutScenes* s, bool in, bool* flag) -> engine::Task {
        if (in) co_await s->start_fade_in();
        else co_await s->start_fade_out();
        *flag = true;
    };
    bool done = false;
    scene->run_task(fade(scene, true, &done));
    EXPECT_NEAR(seconds_until([&done] { return done; }), CutScenes::FADE_SECONDS, 2 * FRAME);
    EXPECT_FLOAT_EQ(scene->fade_panel->modulate().a, 0.0f);
    // Without the reset seconds_until() would find the flag set and return 0 for the second fade.
    done = false;
    scene->run_task(fade(scene, false, &done));
    EXPECT_NEAR(seconds_until([&done] { return done; }), CutScenes::FADE_SECONDS, 2 * FRAME);
    EXPECT_FLOAT_EQ(scene->fade_panel->modulate().a, 1.0f);
}

// With is_finished set beforehand, wait_for_continue() ends by itself after the cool-down. No
// confirm is sent, so an ordinary wait would run into the 20 s limit.
TEST_F(CutScenesTest, AFinishedSceneIgnoresConfirmsAndWaitsOnlyTheCooldown) {
    scene->is_finished = true;
    bool done = false;
    auto wait = [](CutScenes* s, bool* flag) -> engine::Task {
        co_await s->wait_for_continue();
        *flag = true;
    };
    scene->run_task(wait(scene, &done));
    EXPECT_NEAR(seconds_until([&done] { return done; }), CutScenes::NEXT_COOLDOWN, 2 * FRAME);
    EXPECT_FALSE(icon_shown());
}

// The continue icon shows the input bound to "jump" and follows a rebinding at once.
class CutSceneIconTest : public GameFixture {};

TEST_F(CutSceneIconTest, TheContinueIconFollowsARebindingOfJump) {
    use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    start(false);
    auto* layer = tree->root()->add_child(std::make_unique<engine::CanvasLayer>("Layer"));
    auto* scene = layer->add_child(std::make_unique<CutScenes>());
    run_frames(1);
    InputManager* inputs = ServiceLocator::input_manager_instance();
    ASSERT_NE(inputs, nullptr);
    const engine::Texture space = inputs->get_keyboard_icon_for_action(CutScenes::NEXT_ACTION);
    // An empty texture is ruled out first, because two empty ones could compare equal and let the
    // next check pass with no icon at all.
    ASSERT_TRUE(space);
    EXPECT_EQ(scene->next_button_sprite->texture(), space);
    ASSERT_TRUE(inputs->rebind_action(CutScenes::NEXT_ACTION, engine::InputEvent::make_key(engine::Key::L, engine::Key::L, true)));
    const engine::Texture bound = inputs->get_keyboard_icon_for_action(CutScenes::NEXT_ACTION);
    // The two keys must have different icons, otherwise the check below could not tell an updated
    // sprite from a stale one.
    ASSERT_NE(bound, space);
    // No frame is run after rebind_action(), so the sprite must be changed during that call and
    // not on the next update.
    EXPECT_EQ(scene->next_button_sprite->texture(), bound) << "the icon of the new key";
    // The sprite takes the size of the new texture, so an icon of another width is not stretched
    // to fit the old one.
    EXPECT_EQ(scene->next_button_sprite->size(), engine::Vec2(bound.size()));
}

// A cut-scene run on its own (the program's --scene= puts it under the window root with a
// camera director and no game root) is drawn where it is with a whole game, and its music plays.
class CutSceneOnItsOwnTest : public GameFixture {};

TEST_F(CutSceneOnItsOwnTest, IsDrawnFromTheScreensCornerAndPlaysItsMusic) {
    start(false);
    auto made = engine::SceneRegistry::instance().instantiate(NewGameIntro::SCENE_PATH);
    // The typed pointer is taken before `made` is moved into the tree. It stays usable afterwards
    // because the move hands over ownership and leaves the node where it is.
    auto* intro = dynamic_cast<NewGameIntro*>(made.get());
    ASSERT_NE(intro, nullptr);
    tree->root()->add_child_node(std::move(made));
    tree->root()->create_child<engine::CameraDirector2D>("CameraDirector2D");
    run_seconds(2.0);
    engine::Canvas canvas;
    engine::Renderer().render(*tree, canvas);
    const engine::Rgba8 black{0, 0, 0, 255};
    // Counts the pixels of the top left quarter that are not pure black. The quarter holds an
    // eighth of the canvas twice over, so more than half of it must be lit: on a 320 by 240
    // canvas, over 9600 of 19200 pixels.
    int lit_top_left = 0;
    for (int y = 0; y < canvas.height() / 2; ++y) {
        for (int x = 0; x < canvas.width() / 2; ++x) lit_top_left += canvas.image().get_pixel(x, y) == black ? 0 : 1;
    }
    EXPECT_GT(lit_top_left, canvas.width() * canvas.height() / 8) << "the picture fills the screen's top left quarter";
    ASSERT_TRUE(AudioManager::instance()->has_music_player());
    const auto* music = intro->get_node_or_null<engine::AudioStreamPlayer>("MusicPlayer");
    ASSERT_NE(music, nullptr) << "the scene's stand-in for the game root's player";
    EXPECT_TRUE(music->is_playing()) << "the intro music";
    EXPECT_EQ(music->stream(), intro->intro_music);
}

// Puts the skip widget under a plain control, so a test can hide the parent without touching the
// widget itself. `skipped` counts emissions of the signal, which lets the tests tell one emission
// from several.
class SkipIntroTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        layer = tree->root()->add_child(std::make_unique<engine::CanvasLayer>("Layer"));
        holder = layer->add_child(std::make_unique<engine::Control>("Scene"));
        skip = holder->add_child(std::make_unique<SkipIntro>());
        skip->skip_intro_signal.connect([this] { ++skipped; });
        run_frames(1);
    }
    engine::CanvasLayer* layer = nullptr;
    engine::Control* holder = nullptr;
    SkipIntro* skip = nullptr;
    int skipped = 0;
};

TEST_F(SkipIntroTest, ReleasingBeforeThreeSecondsEmptiesTheBarAndANewHoldNeedsTheFullTime) {
    EXPECT_DOUBLE_EQ(skip->progress(), 0.0);
    input().action_press(SkipIntro::SKIP_ACTION);
    run_seconds(2.9);
    // The bar is a percentage of the 3 s hold: 2.9 / 3.0 * 100 is about 96.7.
    EXPECT_NEAR(skip->progress(), 2.9 / 3.0 * 100.0, 1.0);
    EXPECT_FLOAT_EQ(skip->modulate().a, 1.0f) << "shown while held";
    EXPECT_EQ(skipped, 0);
    input().action_release(SkipIntro::SKIP_ACTION);
    run_frames(1);
    EXPECT_DOUBLE_EQ(skip->progress(), 0.0);
    EXPECT_DOUBLE_EQ(skip->hold_timer(), 0.0);
    input().action_press(SkipIntro::SKIP_ACTION);
    run_seconds(2.9);
    // Had the first hold been kept, the two would add up to 5.8 s and the signal would already
    // have come.
    EXPECT_EQ(skipped, 0) << "the second hold starts from zero";
    run_seconds(0.2);
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(skip->is_finished());
    // The action is still down, so this is long enough for another full hold. A finished widget
    // must not start one.
    run_seconds(3.0);
    EXPECT_EQ(skipped, 1) << "emitted once";
}

// Three seconds are 180 frames of 1/60 s: the hold ends on the 180th, not one frame late.
TEST_F(SkipIntroTest, TheHoldEndsOnItsHundredAndEightiethFrame) {
    input().action_press(SkipIntro::SKIP_ACTION);
    // 179 frames are about 2.983 s. Adding 1/60 in floating point 180 times need not give exactly
    // 3, so a plain comparison could slip to frame 181.
    run_frames(179);
    EXPECT_EQ(skipped, 0);
    run_frames(1);
    EXPECT_EQ(skipped, 1);
}

TEST_F(SkipIntroTest, HiddenSceneIgnoresTheActionAndKeepsItsTimersAtZero) {
    // The parent is hidden, not the widget, so the widget has to judge its visibility through the
    // tree and not by its own flag.
    holder->hide();
    input().action_press(SkipIntro::SKIP_ACTION);
    run_seconds(4.0);
    EXPECT_EQ(skipped, 0);
    EXPECT_DOUBLE_EQ(skip->hold_timer(), 0.0);
    EXPECT_DOUBLE_EQ(skip->show_timer(), 0.0);
    EXPECT_DOUBLE_EQ(skip->progress(), 0.0);
    holder->show();
    // The action has been down since before show() and is not pressed again, so the hold follows
    // the state of the action and not the moment of the press.
    run_seconds(3.1);
    EXPECT_EQ(skipped, 1) << "held from when the scene shows";
}

TEST_F(SkipIntroTest, FadesAwayAfterTheShowTimeWithoutTheAction) {
    input().action_press(SkipIntro::SKIP_ACTION);
    run_frames(2);
    input().action_release(SkipIntro::SKIP_ACTION);
    run_seconds(0.6);
    EXPECT_FLOAT_EQ(skip->modulate().a, 1.0f);
    run_seconds(skip->show_time + 1.5);
    // A small bound instead of zero, so the fade may approach full transparency without reaching
    // it exactly.
    EXPECT_LT(skip->modulate().a, 0.05f);
}

}  // namespace
}  // namespace game::testing
