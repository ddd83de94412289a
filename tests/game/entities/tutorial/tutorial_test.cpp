// Tutorial signs and demonstration figures with the project's input map and a hero walking in
// and out of their areas: the row of icons and plus signs, rebinding and device changes while
// inside, and the figures' loops, blink, re-entry and shot.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/tutorial/tutorial.h"
#include "game/entities/tutorial/tutorial_action_visual.h"
#include "game/entities/tutorial/tutorial_bomb_visual.h"
#include "game/entities/tutorial/tutorial_crouch_visual.h"
#include "game/entities/tutorial/tutorial_fire_visual.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::Vec2;

// The y of the floor's top edge and of the signs and figures that place() puts down. The hero's
// spots lie one pixel above it.
constexpr float FLOOR_Y = 200;
// Inside the areas placed at x 200, and far from them.
constexpr Vec2 INSIDE{200, FLOOR_Y - 1};
// Still over the 600 px wide floor block, so the hero has ground under him here too.
constexpr Vec2 OUTSIDE{450, FLOOR_Y - 1};

// Each test places its sign or figure while the hero is still OUTSIDE, then moves him with
// walk_to() and reads the node's public parts. Time passes in run_frames(), run_seconds() and
// run_until(); a check that follows an event with none of these in between proves that the change
// came within the call itself.
class TutorialTest : public PlayerFixture {
protected:
    // The input map is chosen before the base SetUp runs, and the floor is added before the hero
    // is spawned onto it. He starts OUTSIDE, so whatever a test places begins without him in its
    // area.
    void SetUp() override {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
        PlayerFixture::SetUp();
        add_block({0, FLOOR_Y, 600, 16});
        spawn(OUTSIDE);
        run_frames(2);
    }
    // Builds a node, positions it and lets before_ready set its fields before it joins the tree,
    // so the values are there when the node builds itself from them. The unique_ptr is moved into
    // the root; the pointer returned does not own the node.
    template <class T>
    T* place(const std::function<void(T&)>& before_ready = {}) {
        auto made = std::make_unique<T>();
        made->set_position({200, FLOOR_Y});
        if (before_ready) before_ready(*made);
        return tree->root()->add_child(std::move(made));
    }
    // Sets the position outright, so the hero crosses nothing on the way. The two frames give the
    // areas time to notice that he came or went.
    void walk_to(Vec2 at) {
        hero->set_global_position(at);
        run_frames(2);
    }
    // Flushing delivers the event before the call returns, so a test can check its effect without
    // running a frame.
    void send(const InputEvent& event) {
        input().parse_input_event(event);
        input().flush_events();
    }
    // Keeps the order of the children, which the tests read as left to right. A child that is not
    // a sprite becomes a null entry, so the size still counts it.
    static std::vector<engine::Sprite2D*> row(engine::Node2D* container) {
        std::vector<engine::Sprite2D*> sprites;
        for (engine::Node* child : container->get_children()) sprites.push_back(dynamic_cast<engine::Sprite2D*>(child));
        return sprites;
    }
};

TEST_F(TutorialTest, OneActionShowsOneIconAndThreeShowFiveCentredElements) {
    Tutorial* one = place<Tutorial>([](Tutorial& t) { t.actions = {"fly"}; });
    Tutorial* three = place<Tutorial>([](Tutorial& t) { t.actions = {"left", "jump", "fire"}; });
    // The plus's width serves as the cell width for icons and pluses alike.
    const float w = static_cast<float>(one->plus_texture.size().x);
    ASSERT_GT(w, 0);
    for (engine::Node2D* container : {one->keyboard_icons_container, one->gamepad_icons_container}) {
        const auto sprites = row(container);
        ASSERT_EQ(sprites.size(), 1u) << "no plus for a single action";
        EXPECT_TRUE(sprites[0]->texture()) << "the icon of the bound input";
        EXPECT_FLOAT_EQ(sprites[0]->position().x, 0);
    }
    // Three icons with a plus between neighbours make 2 * 3 - 1 = 5 elements.
    const auto sprites = row(three->keyboard_icons_container);
    ASSERT_EQ(sprites.size(), 5u);
    // The row is centred on x 0. With w 16 and a gap of 4, say, the total is 96 and the centres
    // are -40, -20, 0, 20 and 40.
    const float total = 5 * w + 4 * three->icon_gap;
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(sprites[i]->position().x, -total / 2 + w / 2 + static_cast<float>(i) * (w + three->icon_gap));
        EXPECT_FLOAT_EQ(sprites[i]->position().y, 0);
        // Odd places hold the pluses. They are drawn at half scale but still take up a full cell,
        // so the spacing above stays even.
        const bool plus = i % 2 == 1;
        EXPECT_EQ(sprites[i]->scale().x, plus ? 0.5f : 1.0f);
        if (plus) {
            EXPECT_EQ(sprites[i]->texture().region(), three->plus_texture.region());
        }
    }
    EXPECT_FALSE(three->keyboard_icons_container->visible()) << "hidden until the hero comes";
    walk_to(INSIDE);
    EXPECT_TRUE(three->keyboard_icons_container->visible());
    EXPECT_FALSE(three->gamepad_icons_container->visible());
}

TEST_F(TutorialTest, ASignWithThousandsOfActionsShowsTheFirstSixteenWithAWarning) {
    // 16 000 names took 7.8 s to build, a megabyte of them over 150 s.
    std::string names;
    // The text ends with a comma, yet the warning expected below counts 16000: the empty piece
    // after it is no action.
    for (int i = 0; i < 16'000; ++i) names += i % 2 ? "jump," : "fire,";
    // Must exist before the sign is made, because the warning is logged while place() runs. The
    // name is set ahead of the actions so that the warning can quote it.
    engine::ScopedLogCapture log;
    Tutorial* sign = place<Tutorial>([&](Tutorial& t) {
        t.set_name("LongSign");
        t.set_actions_text(names);
    });
    EXPECT_EQ(sign->actions.size(), Tutorial::MAX_ACTIONS);
    // 16 icons and the 15 pluses between them: 31 sprites.
    EXPECT_EQ(row(sign->keyboard_icons_container).size(), 2 * Tutorial::MAX_ACTIONS - 1);
    EXPECT_TRUE(log.has_warning("tutorial sign 'LongSign': 16000 actions, only the first 16 are shown"))
        << ::testing::PrintToString(log.warnings());
}

TEST_F(TutorialTest, RebindingAndDeviceChangesWhileInsideChangeTheSignAtOnce) {
    Tutorial* sign = place<Tutorial>([](Tutorial& t) { t.actions = {"jump"}; });
    walk_to(INSIDE);
    // The region is copied and the row is read anew after the rebinding, so the test does not rely
    // on the sign keeping its old sprites.
    const engine::Rect2i before = row(sign->keyboard_icons_container)[0]->texture().region();
    ASSERT_TRUE(ServiceLocator::input_manager_instance()->rebind_action(
        "jump", InputEvent::make_key(engine::Key::K, engine::Key::K, true)));
    const auto sprites = row(sign->keyboard_icons_container);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_NE(sprites[0]->texture().region(), before) << "the new key's icon, without a frame's delay";
    EXPECT_EQ(sprites[0]->texture().region(), ServiceLocator::input_manager_instance()->get_keyboard_icon_for_action("jump").region());

    // The hero has not moved since he came in: the device event alone has to swap the rows, and
    // the key press below has to swap them back.
    send(InputEvent::make_joy_button(0, engine::JoyButton::A, true));
    EXPECT_TRUE(sign->gamepad_icons_container->visible()) << "the gamepad row at once";
    EXPECT_FALSE(sign->keyboard_icons_container->visible());
    send(InputEvent::make_key(engine::Key::J, engine::Key::J, true));
    EXPECT_TRUE(sign->keyboard_icons_container->visible());
    EXPECT_FALSE(sign->gamepad_icons_container->visible());
    walk_to(OUTSIDE);
    EXPECT_FALSE(sign->keyboard_icons_container->visible());
    EXPECT_FALSE(sign->gamepad_icons_container->visible());
}

TEST_F(TutorialTest, AFigureLoopsWhileTheHeroStaysAndReEntryStartsOneFreshLoop) {
    auto* figure = place<TutorialActionVisual>([](TutorialActionVisual& f) { f.animations = {"idle", "landing"}; });
    run_frames(1);
    EXPECT_FALSE(figure->animator->visible());
    walk_to(INSIDE);
    EXPECT_TRUE(figure->animator->visible());
    EXPECT_TRUE(figure->is_blinking());
    EXPECT_EQ(figure->animator->animation(), "idle");
    // The hero's idle lasts 2.5 s, his landing 1/3 s, the pause 0.6 s.
    ASSERT_TRUE(run_until([&] { return figure->animator->animation() == "landing"; }, 160)) << "the list in turn";
    // At 60 frames a second idle takes 150 frames, which leaves no room in the 160 above for the
    // 36 of the pause, so landing follows idle directly. The pause comes after the last animation:
    // 20 + 36 = 56 frames, within these 60.
    ASSERT_TRUE(run_until([&] { return figure->animator->animation() == "idle"; }, 60)) << "and over again";
    run_frames(10);
    EXPECT_LT(figure->animator->opacity(), 1.0f) << "blinking";

    // Out and in again within one animation: the old loop ends, a new one starts from the top.
    walk_to(OUTSIDE);
    EXPECT_FALSE(figure->animator->visible());
    EXPECT_FALSE(figure->is_blinking());
    // Leaving in mid-blink must restore full opacity, not just stop the blink at whatever value it
    // had reached.
    EXPECT_FLOAT_EQ(figure->animator->opacity(), 1.0f);
    const int loop_before = figure->loop_number();
    walk_to(INSIDE);
    EXPECT_EQ(figure->loop_number(), loop_before + 1);
    EXPECT_EQ(figure->animator->animation(), "idle");
    int landings = 0;
    // Connected once the hero is back inside, so it counts the landings of the new visit alone.
    figure->animator->animation_changed.connect([&] { landings += figure->animator->animation() == "landing" ? 1 : 0; });
    ASSERT_TRUE(run_until([&] { return landings > 0; }, 160));
    run_frames(2);
    EXPECT_EQ(landings, 1) << "one loop plays, not two";
}

TEST_F(TutorialTest, AMissingAnimationStopsTheLoopButTheFigureStaysAndBlinks) {
    // With no animation to play, a second inside shows that visibility and blinking do not hang on
    // the loop.
    auto* figure = place<TutorialActionVisual>([](TutorialActionVisual& f) { f.animations = {"no_such_move"}; });
    walk_to(INSIDE);
    run_seconds(1.0);
    EXPECT_TRUE(figure->animator->visible());
    EXPECT_TRUE(figure->is_blinking());
}

TEST_F(TutorialTest, TheCrouchFigureCrawlsOntoItsEndMarker) {
    // The markers are siblings of the figure, hence the "../" paths, and are created first so that
    // the paths can be resolved when it joins the tree. Seen from the figure at x 200 they lie at
    // -24 and 24.
    tree->root()->create_child<engine::Node2D>("CrawlStart")->set_global_position({176, FLOOR_Y});
    tree->root()->create_child<engine::Node2D>("CrawlEnd")->set_global_position({224, FLOOR_Y});
    auto* figure = place<TutorialCrouchVisual>([](TutorialCrouchVisual& f) {
        f.start_point = "../CrawlStart";
        f.end_point = "../CrawlEnd";
    });
    walk_to(INSIDE);
    EXPECT_FLOAT_EQ(figure->animator->position().x, -24) << "at the start marker's x";
    ASSERT_TRUE(run_until([&] { return figure->animator->animation() == "crouch_walk"; }, 300));
    // 48 px at 80 px/s, 4/3 px a step: 36 steps, the last one onto the marker; the next
    // pass starts at once from the start marker.
    ASSERT_TRUE(run_until([&] { return figure->animator->position().x > 22.5f; }, 40));
    EXPECT_LT(figure->animator->position().x, 24.0f);
    run_frames(1);
    EXPECT_FLOAT_EQ(figure->animator->position().x, -24) << "the next pass starts at the start marker";
    EXPECT_EQ(figure->animator->animation(), "idle");
}

TEST_F(TutorialTest, TheFireFiguresShotLeavesTwentyTwoPixelsHigherAtTheTopOfItsHop) {
    auto* figure = place<TutorialFireVisual>();
    // Read before the hero comes, as the reference for the shot's rise, its flight and its return.
    const Vec2 shot_start = figure->projectile->position();
    walk_to(INSIDE);
    EXPECT_FALSE(figure->projectile->visible());
    ASSERT_TRUE(run_until([&] { return figure->projectile->visible(); }, 120));
    EXPECT_EQ(figure->animator->animation(), "fire");
    // y grows downwards, so the hop is subtracted.
    EXPECT_NEAR(figure->projectile->position().y, shot_start.y - figure->hop_height, 0.01f);
    run_seconds(figure->projectile_time);
    EXPECT_NEAR(figure->projectile->position().x, shot_start.x + figure->projectile_distance, 0.01f);
    EXPECT_NEAR(figure->projectile->opacity(), 0.0f, 0.01f) << "faded out by the end of its flight";
    walk_to(OUTSIDE);
    EXPECT_FALSE(figure->projectile->visible());
    EXPECT_EQ(figure->projectile->position(), shot_start);
    EXPECT_FLOAT_EQ(figure->animator->position().y, 0) << "back at its start";
}

// The bomb figure throws to its left at a wall 80 px away: it faces the wall, the bomb rises
// over the straight line and comes down on the marker, bursts there, and all of it is gone
// when the hero leaves; without a target there is nothing to show.
TEST_F(TutorialTest, TheBombFiguresBombArcsOntoTheWallMarkerAndBurstsThere) {
    tree->root()->create_child<engine::Node2D>("Wall")->set_global_position({120, FLOOR_Y - 8});
    auto* figure = place<TutorialBombVisual>([](TutorialBombVisual& f) { f.target_point = "../Wall"; });
    // The marker as the figure at (200, 200) sees it: 120 - 200 = -80 and 192 - 200 = -8.
    const Vec2 wall{-80, -8};
    walk_to(INSIDE);
    EXPECT_TRUE(figure->animator->flip_h()) << "faces the wall on its left";
    ASSERT_TRUE(run_until([&] { return figure->bomb->visible(); }, 120));
    EXPECT_EQ(figure->animator->animation(), "fire");
    const Vec2 hand = figure->bomb->position();
    EXPECT_LT(hand.x, 0) << "thrown from the hand on the wall's side";
    run_seconds(figure->throw_time / 2);
    const Vec2 middle = figure->bomb->position();
    // Halfway through the throw the straight line is at the mean of both ends. With the hand at y
    // -12 and a throw_height of 20, say, that is -10, and the bomb must be above -26. The factor
    // 0.8 leaves leeway for the frame on which the arc is sampled.
    EXPECT_LT(middle.y, (hand.y + wall.y) / 2 - figure->throw_height * 0.8f) << "high over the straight line";
    ASSERT_TRUE(run_until([&] { return figure->blast->visible(); }, 60));
    EXPECT_FALSE(figure->bomb->visible());
    // Compared exactly: the blast sits on the marker itself, not merely near where the bomb was
    // last drawn.
    EXPECT_EQ(figure->blast->position(), wall);
    ASSERT_TRUE(run_until([&] { return !figure->blast->visible(); }, 60)) << "the blast ends with its frames";
    ASSERT_TRUE(run_until([&] { return figure->bomb->visible(); }, 120)) << "and the next pass throws again";
    walk_to(OUTSIDE);
    EXPECT_FALSE(figure->bomb->visible());
    EXPECT_FALSE(figure->blast->visible());
    EXPECT_FALSE(figure->animator->visible());

    // No target_point is set, so the figure queues its own deletion while being added. No frame
    // may run before the check: the node exists only until the queue is worked off.
    auto* lost = place<TutorialBombVisual>();
    EXPECT_TRUE(lost->is_queued_for_deletion()) << "a figure without its target is left out";
}

}  // namespace
}  // namespace game::testing
