// The touch layer and its widgets: button presses with hit slop and label fitting, the pixel
// circle, the joystick's thresholds and hysteresis, when the layer switches on, its layout on
// screens of several widths, finger routing, and the mouse bindings it strips.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_binding.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_context.h"
#include "engine/ui/color_rect.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/touch/touch_button.h"
#include "game/entities/gui/touch/touch_joystick.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/global/global.h"
#include "game/global/screen_fade.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::Vec2;

const std::vector<std::string> WATCHED = {"left", "right", "up", "crouch", "interact", "fire", "jump",
                                          "updates_menu", "dialog_action", "dialog_skip"};

// Runs the switch with MEKKANAUT_TOUCH set to `value` and restores the old value afterwards.
class EnvSwitch {
public:
    explicit EnvSwitch(const std::string& value)
        : old_(engine::OS::get_environment(TouchControls::ENVIRONMENT_SWITCH)) {
        engine::OS::set_environment(TouchControls::ENVIRONMENT_SWITCH, value);
    }
    ~EnvSwitch() { engine::OS::set_environment(TouchControls::ENVIRONMENT_SWITCH, old_.value_or("")); }

private:
    std::optional<std::string> old_;
};

class TouchTest : public GameFixture {
protected:
    // The watched actions held now, after the queued synthetic events are delivered.
    std::set<std::string> held() {
        input().flush_events();
        std::set<std::string> out;
        for (const auto& a : WATCHED) {
            if (input().is_action_pressed(a)) out.insert(a);
        }
        return out;
    }
};

TEST_F(TouchTest, ButtonPressReleaseAndHitTest) {
    start(false);
    auto* button = tree->root()->create_child<TouchButton>("Fire");
    button->action = "fire";
    button->set_circle({100, 100}, 16);
    button->press();
    button->press();
    EXPECT_EQ(held(), std::set<std::string>{"fire"});
    button->release();
    EXPECT_TRUE(held().empty());
    button->action.clear();
    button->press();
    EXPECT_TRUE(button->is_pressed());
    EXPECT_TRUE(held().empty());
    button->release();

    struct Case {
        Vec2 point;
        bool hit;
    };
    // A circle of radius 16 hits up to 19 pixels from its centre.
    for (const Case& c : {Case{{119, 100}, true}, Case{{100, 81}, true}, Case{{113, 113}, true},
                          Case{{119.5f, 100}, false}, Case{{114, 114}, false}}) {
        EXPECT_EQ(button->contains_point(c.point), c.hit) << c.point.x << "," << c.point.y;
    }
    // A rectangle hits up to 3 pixels outside its edges.
    button->set_pill({{10, 10}, {20, 10}});
    for (const Case& c : {Case{{7, 7}, true}, Case{{33, 23}, true}, Case{{6.5f, 15}, false}, Case{{20, 23.5f}, false}}) {
        EXPECT_EQ(button->contains_point(c.point), c.hit) << c.point.x << "," << c.point.y;
    }
    button->hide();
    EXPECT_FALSE(button->contains_point({20, 15}));
}

TEST_F(TouchTest, LabelShrinksToFitButNeverBelowSeven) {
    start(false);
    auto* button = tree->root()->create_child<TouchButton>("B");
    button->set_radius(16);
    button->set_glyph("AB");  // 16 pixels fit the 24 of a radius-16 circle
    EXPECT_EQ(button->label_font_size(), 11);
    button->set_glyph("LONGLABEL");
    EXPECT_EQ(button->label_font_size(), 7);
    EXPECT_EQ(button->label_text(), "LONGLABEL");
}

TEST_F(TouchTest, PixelCircleRows) {
    engine::Canvas canvas(64, 64);
    canvas.clear({0, 0, 0, 0});
    engine::DrawContext context(canvas, engine::Transform2D(), engine::Color::WHITE);
    TouchButton::draw_pixel_circle(context, {32, 32}, 16, engine::Color::RED, engine::Color::GREEN);
    struct Row {
        int y;
        int ring_left, fill, ring_right;
    };
    // Spans per row: ring from the left, fill, ring to the right.
    for (const Row& r : {Row{-16, 1, 0, 0}, Row{16, 1, 0, 0}, Row{-15, 11, 0, 0}, Row{15, 11, 0, 0},
                         Row{-14, 4, 7, 4}, Row{14, 4, 7, 4}, Row{0, 2, 29, 2}}) {
        SCOPED_TRACE(r.y);
        std::vector<std::pair<char, int>> runs;
        for (int x = 0; x < 64; ++x) {
            const engine::Rgba8 p = canvas.image().get_pixel(x, 32 + r.y);
            const char kind = p.a == 0 ? '.' : (p.r > 0 ? 'f' : 'r');
            if (kind == '.') continue;
            if (runs.empty() || runs.back().first != kind) runs.push_back({kind, 0});
            ++runs.back().second;
        }
        std::vector<std::pair<char, int>> expected;
        expected.push_back({'r', r.ring_left});
        if (r.fill) expected.push_back({'f', r.fill});
        if (r.ring_right) expected.push_back({'r', r.ring_right});
        EXPECT_EQ(runs, expected);
    }
}

class JoystickTest : public TouchTest {
protected:
    void SetUp() override {
        start(false);
        stick = tree->root()->create_child<TouchJoystick>("Joystick");
        stick->set_rect({{0, 100}, {80, 124}});
        stick->begin(3, center);
    }
    TouchJoystick* stick = nullptr;
    const Vec2 center{40, 160};
};

TEST_F(JoystickTest, ThresholdsAndHysteresis) {
    struct Step {
        Vec2 offset;
        std::set<std::string> held;
    };
    using S = std::set<std::string>;
    const std::vector<std::vector<Step>> sequences = {
        {{{5, 0}, S{}}, {{6, 0}, S{"right"}}, {{4, 0}, S{"right"}}, {{3, 0}, S{}},
         {{0, -12}, S{"up", "interact"}}, {{13, -12}, S{"right"}}},
        {{{0, 11}, S{}}, {{0, 12}, S{"crouch"}}, {{0, 8}, S{"crouch"}}, {{0, 7}, S{}}},
        {{{8, 0}, S{"right"}}, {{-8, 0}, S{"left"}}, {{-4, 0}, S{"left"}}, {{-3, 0}, S{}}},
        {{{0, -12}, S{"up", "interact"}}, {{0, 12}, S{"crouch"}}, {{0, -7}, S{}}},
    };
    for (size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        for (const Step& step : sequences[i]) {
            stick->drag(center + step.offset);
            EXPECT_EQ(held(), step.held) << step.offset.x << "," << step.offset.y;
        }
        stick->end();
        EXPECT_TRUE(held().empty());
        EXPECT_FALSE(stick->is_active());
        stick->begin(3, center);
    }
}

TEST_F(JoystickTest, KnobTravelAndOriginInsideTheZone) {
    stick->drag(center + Vec2{40, 0});
    EXPECT_EQ(stick->knob(), (center + Vec2{22, 0}));
    stick->drag(center + Vec2{-30, 40});
    EXPECT_NEAR(stick->knob().distance_to(center), 22.0f, 1e-4);
    EXPECT_NEAR((stick->knob() - center).x / (stick->knob() - center).y, -30.0f / 40.0f, 1e-4);
    stick->end();
    stick->drag(center + Vec2{20, 0});  // free: drags do nothing
    EXPECT_TRUE(held().empty());
    // Grabbed at the zone's very corner, the origin sits base_radius + 1 inside.
    stick->begin(0, {0, 100});
    EXPECT_EQ(stick->origin(), (Vec2{29, 129}));
}

TEST_F(TouchTest, SwitchedOnByTheEnvironmentOrTheFlagFile) {
    {
        EnvSwitch off("0");
        EXPECT_FALSE(TouchControls::is_touch_device());
        std::ofstream(data_dir + "/touch_test.flag") << "";
        EXPECT_TRUE(TouchControls::is_touch_device());
        std::filesystem::remove(data_dir + "/touch_test.flag");
    }
    EnvSwitch on("1");
    EXPECT_TRUE(TouchControls::is_touch_device());
}

TEST_F(TouchTest, InactiveLayerStaysOutOfTheWay) {
    EnvSwitch off("0");
    start(true);
    run_frames(2);
    TouchControls* layer = TouchControls::instance();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->active);
    EXPECT_FALSE(layer->visible());
    EXPECT_FALSE(layer->is_touch_input());
    // Nothing of it is built: no bars, buttons or joystick waiting hidden.
    EXPECT_EQ(layer->get_child_count(), 0);
    EXPECT_EQ(layer->controls(), nullptr);
    Global::instance()->apply_screen_scale(Global::ScreenScale::X3);
    EXPECT_EQ(window.window_size(), (engine::Vec2i{768, 672}));
}

class ActiveTouchTest : public TouchTest {
protected:
    void SetUp() override {
        // "fire" and "dialog_action" come with a mouse button each, as in the default map.
        auto& map = input().input_map();
        for (const char* action : {"fire", "dialog_action"}) {
            map.add_action(action);
            map.add_binding(action, engine::InputBinding::mouse(engine::MouseButton::LEFT));
            map.add_binding(action, *engine::InputBinding::from_text("pkey:X"));
        }
        devices().set_default_map(map);
        start(true);
        run_frames(2);
        layer = TouchControls::instance();
        ASSERT_NE(layer, nullptr);
    }
    EnvSwitch on{"1"};
    TouchControls* layer = nullptr;
};

TEST_F(ActiveTouchTest, DesktopEngagesAtOnceAndOwnsTheWindow) {
    EXPECT_TRUE(layer->active);
    EXPECT_TRUE(layer->engaged());
    EXPECT_TRUE(layer->is_touch_input());
    EXPECT_EQ(window.window_size(), (engine::Vec2i{1494, 672}));
    EXPECT_TRUE(Global::instance()->mouse_controls_enabled);
    Global::instance()->apply_screen_scale(Global::ScreenScale::X2);
    EXPECT_EQ(Global::instance()->screen_scale, Global::ScreenScale::X2);
    EXPECT_EQ(window.window_size(), (engine::Vec2i{1494, 672}));
    // No hero, so no gameplay controls.
    EXPECT_FALSE(layer->controls()->visible());
}

// Engaged on a desktop, the 1494x672 window gets a 498x224 logical screen: the 256-wide game
// view between bars of 121, which hold the joystick and the buttons, and the level as its root.
TEST_F(ActiveTouchTest, TheScreenWidensToTheWindowWithTheGameViewBetweenTheBars) {
    EXPECT_TRUE(window.canvas_widened());
    EXPECT_EQ(window.canvas_size(), (engine::Vec2i{498, 224}));
    EXPECT_EQ(layer->screen_size(), (Vec2{498, 224}));
    EXPECT_EQ(layer->bar_width, 121);
    EXPECT_EQ(window.game_view(), (engine::Rect2i{121, 0, 256, 224}));
    EXPECT_EQ(window.game_view_root(), ServiceLocator::game_instance()->level_container);
    EXPECT_EQ(layer->joystick()->zone().size.x, 121);
    EXPECT_GE(layer->button(TouchControls::FIRE)->get_rect().position.x, 498 - 121);
    // A window of another shape gives another screen, laid out at the next frame.
    window.set_window_size({1000, 672});
    run_frames(1);
    EXPECT_EQ(layer->screen_size(), (Vec2{333, 224}));
    EXPECT_EQ(layer->bar_width, 0);
    EXPECT_EQ(window.game_view().x, 0);
    // Leaving, the layer gives the window back the game's own screen.
    tree->root()->remove_child(layer).reset();
    EXPECT_FALSE(window.canvas_widened());
    EXPECT_EQ(window.canvas_size(), (engine::Vec2i{256, 224}));
}

TEST_F(ActiveTouchTest, MouseBindingsOfFireAndDialogAreStripped) {
    for (const char* action : {"fire", "dialog_action"}) {
        SCOPED_TRACE(action);
        const auto& bindings = input().input_map().bindings(action);
        ASSERT_EQ(bindings.size(), 1u);
        EXPECT_EQ(bindings[0].kind, engine::BindingKind::PHYSICAL_KEY);
    }
}

// Interface screens are moved onto the strip over the game view as a whole: the HUD's coin
// counter keeps its size and its corner of the game view (it was once stretched over the
// strip), the full-screen upgrades panel covers the strip, and a screen whose logo a tween
// moves still lands in the strip. Laid out again on another width, they follow.
TEST_F(ActiveTouchTest, InterfaceScreensMoveOntoTheStripWholeAndKeepTheirSizes) {
    auto* gui = ServiceLocator::game_instance()->gui_container->create_child<GUI>();
    const engine::Rect2 counter_design = gui->money_counter->get_rect();
    ASSERT_LT(counter_design.size.x, 100.0f);
    run_frames(1);
    for (float width : {400.0f, 470.0f, 300.0f}) {
        SCOPED_TRACE(width);
        layer->set_screen_size({width, 224});
        layer->layout();
        const float bar = layer->bar_width;
        EXPECT_EQ(gui->money_counter->get_screen_rect(),
                  (engine::Rect2{{bar + counter_design.position.x, counter_design.position.y}, counter_design.size}));
        EXPECT_EQ(gui->updates_menu_container->get_screen_rect(), (engine::Rect2{bar, 0, 256, 224}));
        gui->money_counter->set_position({10, 4});  // what a tween would do
        EXPECT_EQ(gui->money_counter->get_screen_rect().position.x, bar + 10);
        gui->money_counter->set_position(counter_design.position);
    }
    // The services' own screen layers (the fade) move too; the touch layer itself does not.
    const auto layers = layer->inset_layers();
    EXPECT_NE(std::find(layers.begin(), layers.end(), ScreenFade::instance()), layers.end());
    EXPECT_EQ(std::find(layers.begin(), layers.end(), layer), layers.end());
    EXPECT_EQ(layer->offset(), Vec2());
}

// The hero's debug switch, turned on while he plays, shows Fly without the upgrade.
TEST_F(ActiveTouchTest, FlyButtonFollowsTheUpgradeOrTheHerosDebugSwitch) {
    Player* hero = tree->root()->add_child(std::make_unique<Player>());
    ServiceLocator::instance()->PlayerInstance = hero;
    run_frames(1);
    ASSERT_TRUE(layer->button(TouchControls::FIRE)->visible());
    ASSERT_FALSE(Global::instance()->is_upgrade_available(Global::UpgradeType::FLY));
    EXPECT_FALSE(layer->button(TouchControls::FLY)->visible());
    hero->is_debug_fly_available = true;
    run_frames(1);
    EXPECT_TRUE(layer->button(TouchControls::FLY)->visible());
    hero->is_debug_fly_available = false;
    run_frames(1);
    EXPECT_FALSE(layer->button(TouchControls::FLY)->visible());
}

// With the project's default map, whose "fire" and "dialog_action" have the left mouse button:
// a reset of the bindings to that map must not give the mouse bindings back.
class TouchBindingsTest : public TouchTest {
protected:
    void SetUp() override {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
        start(true);
        run_frames(2);
    }
    bool has_mouse_binding(const char* action) {
        for (const auto& binding : input().input_map().bindings(action)) {
            if (binding.kind == engine::BindingKind::MOUSE_BUTTON) return true;
        }
        return false;
    }
    EnvSwitch on{"1"};
};

TEST_F(TouchBindingsTest, MouseBindingsStayStrippedAfterAResetOrARestore) {
    for (const char* action : {"fire", "dialog_action"}) EXPECT_FALSE(has_mouse_binding(action)) << action;
    devices().reset_to_defaults();
    run_frames(1);
    for (const char* action : {"fire", "dialog_action"}) EXPECT_FALSE(has_mouse_binding(action)) << action;
    devices().restore("fire = pkey:J, mouse:left\n");
    run_frames(1);
    EXPECT_FALSE(has_mouse_binding("fire"));
    EXPECT_FALSE(input().input_map().bindings("fire").empty());
}

TEST_F(ActiveTouchTest, LayoutByScreenWidth) {
    struct Case {
        float width;
        float bar_width;
        bool bars;
        float panel;
        bool compact;
    };
    const float h = 224;
    for (const Case& c : {Case{400, 72, true, 72, true}, Case{470, 107, true, 107, false},
                          Case{366, 0, false, 108, false}, Case{368, 56, true, 56, true},
                          Case{256, 0, false, 0.3f * 256, true}}) {
        SCOPED_TRACE(c.width);
        layer->set_screen_size({c.width, h});
        layer->layout();
        EXPECT_EQ(layer->bar_width, c.bar_width);
        EXPECT_EQ(layer->uses_bars(), c.bars);
        EXPECT_FLOAT_EQ(layer->panel_width(), c.panel);
        EXPECT_EQ(layer->left_bar()->visible(), c.bars);
        EXPECT_EQ(layer->right_bar()->get_rect().position.x, c.width - c.bar_width);
        EXPECT_FLOAT_EQ(layer->joystick()->zone().size.x, c.panel);
        EXPECT_LE(layer->joystick()->base_radius, c.panel / 2 - 4);
        TouchButton* fire = layer->button(TouchControls::FIRE);
        TouchButton* jump = layer->button(TouchControls::JUMP);
        const Vec2 fire_center = fire->get_rect().position + fire->size() / 2;
        const Vec2 jump_center = jump->get_rect().position + jump->size() / 2;
        if (c.compact) {
            const float x = std::floor(c.width - c.panel / 2);
            EXPECT_EQ(fire_center, (Vec2{x, h - 6 - fire->radius()}));
            EXPECT_EQ(jump_center, (Vec2{x, h - 6 - 2 * fire->radius() - 3 - jump->radius()}));
            const engine::Rect2 menu = layer->button(TouchControls::MENU)->get_rect();
            const engine::Rect2 next = layer->button(TouchControls::WEAPON_NEXT)->get_rect();
            EXPECT_EQ(menu.position.x + menu.size.x, c.width - 4);
            EXPECT_EQ(menu.position.y, next.position.y + next.size.y + 4);
        } else {
            // The designed places: side by side, not a column.
            EXPECT_NE(fire_center.x, jump_center.x);
        }
    }
}

TEST_F(ActiveTouchTest, FingersSlideBetweenButtonsAndTouchTheGameArea) {
    layer->set_screen_size({400, 224});
    layer->layout();
    layer->controls()->show();
    for (int id = 0; id < TouchControls::BUTTON_COUNT; ++id) layer->button(TouchControls::ButtonId(id))->show();
    layer->joystick()->show();
    const auto center = [&](TouchControls::ButtonId id) {
        TouchButton* b = layer->button(id);
        return b->get_global_rect().position + b->size() / 2;
    };
    const auto touch = [&](int finger, bool down, Vec2 at) { tree->push_input(InputEvent::make_touch(finger, down, at)); };
    const auto drag = [&](int finger, Vec2 at) { tree->push_input(InputEvent::make_touch_drag(finger, at, {})); };

    touch(1, true, center(TouchControls::FIRE));
    EXPECT_EQ(held(), std::set<std::string>{"fire"});
    drag(1, center(TouchControls::JUMP));
    EXPECT_EQ(held(), std::set<std::string>{"jump"});
    drag(1, {300, 10});  // empty space on the bar
    EXPECT_TRUE(held().empty());
    drag(1, center(TouchControls::FIRE));  // sliding back presses nothing
    EXPECT_TRUE(held().empty());
    touch(1, false, center(TouchControls::FIRE));

    // The game strip confirms dialogs; an empty spot of a bar does nothing.
    touch(2, true, {200, 50});
    EXPECT_EQ(held(), (std::set<std::string>{"dialog_action", "dialog_skip"}));
    touch(2, false, {200, 50});
    touch(3, true, {20, 10});
    EXPECT_TRUE(held().empty());
    touch(3, false, {20, 10});

    // The joystick takes a finger in its zone; a finger pressed again lets go of what it held.
    touch(4, true, {36, 180});
    drag(4, {50, 180});
    EXPECT_EQ(held(), std::set<std::string>{"right"});
    touch(4, true, center(TouchControls::JUMP));
    EXPECT_EQ(held(), std::set<std::string>{"jump"});
    layer->release_everything();
    EXPECT_TRUE(held().empty());

    // Two fingers at once: one steers with the joystick while the other holds a button, and
    // each lets go of only its own action.
    touch(5, true, {36, 180});
    drag(5, {50, 180});
    touch(6, true, center(TouchControls::FIRE));
    EXPECT_EQ(held(), (std::set<std::string>{"right", "fire"}));
    drag(5, {22, 180});
    EXPECT_EQ(held(), (std::set<std::string>{"left", "fire"}));
    touch(6, false, center(TouchControls::FIRE));
    EXPECT_EQ(held(), std::set<std::string>{"left"});
    touch(5, false, {22, 180});
    EXPECT_TRUE(held().empty());
}

TEST_F(ActiveTouchTest, UpgradesPanelKeepsMenuAndAGamepadHidesEverything) {
    auto* gui = tree->root()->create_child<GUI>();
    gui->updates_menu_container = gui->create_child<engine::Control>("UpdatesMenu");
    ServiceLocator::instance()->GUIInstance = gui;
    run_frames(1);
    TouchButton* menu = layer->button(TouchControls::MENU);
    EXPECT_TRUE(layer->controls()->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(layer->button(TouchControls::FIRE)->visible());
    EXPECT_FALSE(layer->joystick()->visible());

    tree->push_input(InputEvent::make_touch(0, true, menu->get_global_rect().position + menu->size() / 2));
    EXPECT_EQ(held(), std::set<std::string>{"updates_menu"});
    input().set_joy_connected(0, true, "pad");
    run_frames(1);
    EXPECT_FALSE(layer->is_touch_input());
    EXPECT_FALSE(layer->controls()->visible());
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(held().count("updates_menu"));

    gui->updates_menu_container->hide();
    input().set_joy_connected(0, false);
    run_frames(1);
    EXPECT_FALSE(layer->controls()->visible());
}

}  // namespace
}  // namespace game::testing
