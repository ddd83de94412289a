// What the HUD shows of the hero on a real level: health segments after hits and heals, the
// energy bar's low blink, the weapon icon, the run-timer label, and which "pause" presses
// reach the pause menu.
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/render/animation_player.h"
#include "engine/render/assets.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/entities/gui/level_ui/updates_menu.h"
#include "game/entities/gui/run_summary/run_summary.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/weapons/weapon.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;

// Takes the HUD that a real level load creates. `gui` is an observer that holds only until the
// next load, which brings a new HUD.
class HudDisplayTest : public GameFixture {
protected:
    HudDisplayTest() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
    void SetUp() override {
        start();
        run_frames(1);
        SceneManager::get().load_level("test_level");
        // The HUD is looked up only after loading has ended, as the load is what registers it with
        // the locator.
        ASSERT_TRUE(run_until([] { return !SceneManager::get().is_loading; }));
        gui = ServiceLocator::instance()->GUIInstance.get();
        ASSERT_NE(gui, nullptr);
    }
    // Sends the named action itself, so these tests do not depend on which key is bound to it.
    // Press and release get separate frames, which makes the next call a fresh press.
    void press(const char* action) {
        input().parse_input_event(InputEvent::make_action(action, true));
        run_frames(1);
        input().parse_input_event(InputEvent::make_action(action, false));
        run_frames(1);
    }
    // A press of "pause"; counts it when it opened the pause menu, and closes the menu again.
    void press_pause() {
        press(GUI::ACTION_PAUSE);
        // A refused press leaves the counter alone, so callers compare its value before and after.
        // An accepted one must be closed again, or the open menu would affect the next press.
        if (!gui->pause_menu->is_open()) return;
        ++pause_requests;
        gui->pause_menu->close_menu();
        run_frames(1);
    }
    // The blink is read from the alpha of the bar's modulate colour, where 1 is opaque.
    float energy_alpha() const { return gui->energy_progress_bar->modulate().a; }

    GUI* gui = nullptr;
    int pause_requests = 0;
};

TEST_F(HudDisplayTest, SegmentsFollowDamageOverKillAndHealsWithinTheRecordsMaximum) {
    ASSERT_EQ(gui->bars.size(), 20u) << "one segment per health point of the default record";
    ASSERT_EQ(gui->lit_segment_count(), gui->ui_current_health);
    // Heals to full first, so the steps below start from a known 20 whatever health the level
    // began with.
    gui->on_take_heal(20);
    ASSERT_EQ(gui->lit_segment_count(), 20);
    struct Step {
        const char* what;
        bool damage;
        int amount;
        int expected;
    };
    // The steps build on each other: 20 - 3 = 17, a hit of 0 keeps 17, + 2 = 19, + 5 stops at 20
    // instead of 24, - 50 stops at 0, a further hit stays at 0, and + 1 gives 1. Reordering them
    // changes the expected values.
    const Step steps[] = {
        {"a hit of 3", true, 3, 17},        {"a hit of 0", true, 0, 17},   {"a heal of 2", false, 2, 19},
        {"a heal past the maximum", false, 5, 20}, {"over-kill", true, 50, 0}, {"a hit at 0", true, 4, 0},
        {"a heal from 0", false, 1, 1},
    };
    EventBus& bus = EventBus::get();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.damage) {
            bus.on_player_take_damage.emit(step.amount, "test");
        } else {
            bus.on_player_take_heal.emit(step.amount);
        }
        EXPECT_EQ(gui->ui_current_health, step.expected);
        EXPECT_EQ(gui->lit_segment_count(), step.expected);
        // The count alone would also pass with gaps in the row. This checks that the lit segments
        // are the first ones: with 17 health, indices 0 to 16 are opaque and 17 to 19 fully
        // transparent.
        for (int i = 0; i < 20; ++i) {
            EXPECT_FLOAT_EQ(gui->bars[size_t(i)]->modulate().a, i < step.expected ? 1.0f : 0.0f) << "segment " << i;
        }
    }
}

TEST_F(HudDisplayTest, LowEnergyBlinksAtHalfOpacityEverySecondStandsStillPausedAndStopsOpaque) {
    EventBus& bus = EventBus::get();
    bus.on_player_energy_max_changed.emit(200);
    // 40 of the new maximum of 200 is a ratio of 0.2; against a maximum of 100 it would be 0.4, so
    // the ratio also proves that the maximum arrived.
    bus.on_player_energy_changed.emit(40, 200);
    EXPECT_DOUBLE_EQ(gui->energy_progress_bar->max_value(), 200);
    EXPECT_DOUBLE_EQ(gui->energy_progress_bar->ratio(), 0.2);
    bus.on_player_energy_low.emit(false);
    EXPECT_FLOAT_EQ(energy_alpha(), 1.0f) << "not low without a blink: only opaque";
    EXPECT_EQ(gui->energy_tween, nullptr);

    bus.on_player_energy_low.emit(true);
    // One cycle lasts a second: alpha falls from 1 to 0.5 in the first half and returns in the
    // second. 0.25 s into the next cycle it is midway down, at 0.75.
    run_seconds(0.5);
    EXPECT_NEAR(energy_alpha(), 0.5f, 0.02f);
    run_seconds(0.5);
    EXPECT_NEAR(energy_alpha(), 1.0f, 0.02f);
    run_seconds(0.25);
    const float quarter = energy_alpha();
    EXPECT_NEAR(quarter, 0.75f, 0.02f) << "it loops";
    tree->set_paused(true);
    run_seconds(0.5);
    EXPECT_FLOAT_EQ(energy_alpha(), quarter) << "the blink stands still while paused";
    tree->set_paused(false);
    // Ending the blink restores full opacity during the emit, with no frame in between, even
    // though it was interrupted at 0.75.
    bus.on_player_energy_low.emit(false);
    EXPECT_FLOAT_EQ(energy_alpha(), 1.0f);
    // A blink that had only been covered up would show by now: 1.25 s + 0.3 s is 0.55 s into a
    // cycle, where alpha would be near 0.55.
    run_seconds(0.3);
    EXPECT_FLOAT_EQ(energy_alpha(), 1.0f) << "the blink is gone";
}

TEST_F(HudDisplayTest, WeaponChangeSetsTheIconAndRestartsItsAnimation) {
    Weapon bomb;
    bomb.sprite = engine::Assets::texture("sprites/player/weapon_icons#bomb");
    // Without this check two empty textures could compare equal below and the icon test would pass
    // without an icon.
    ASSERT_TRUE(bomb.sprite.is_valid());
    EventBus::get().on_player_weapon_changed.emit(Global::WeaponType::BOMB, &bomb);
    EXPECT_EQ(gui->weapon_texture_rect->texture(), bomb.sprite);
    EXPECT_EQ(gui->animator->current_animation(), GUI::WEAPON_CHANGE_ANIMATION);
    // Moves the animation away from position 0, so that the smaller position after the second
    // event can only come from a restart. The same weapon is sent again on purpose: the replay
    // does not depend on the weapon being a different one.
    run_frames(5);
    const double part_way = gui->animator->current_animation_position();
    EXPECT_GT(part_way, 0.0);
    EventBus::get().on_player_weapon_changed.emit(Global::WeaponType::BOMB, &bomb);
    EXPECT_LT(gui->animator->current_animation_position(), part_way) << "played again from the start";
}

TEST_F(HudDisplayTest, TheLevelStartShowsTheSavedWeaponAndEnergy) {
    EXPECT_TRUE(gui->weapon_texture_rect->texture().is_valid());
    // The record is changed before the load, because the new HUD takes its first values from it
    // and no energy event is emitted by this test.
    Global::get().player_data->current_energy = 30;
    SceneManager::get().load_level("test_level");
    ASSERT_TRUE(run_until([] { return !SceneManager::get().is_loading; }));
    GUI* fresh = ServiceLocator::instance()->GUIInstance.get();
    // The load has replaced the HUD, so the pointer from SetUp is only compared as an address here
    // and not used again.
    ASSERT_NE(fresh, gui);
    EXPECT_DOUBLE_EQ(fresh->energy_progress_bar->value(), 30.0) << "the record's energy, not a full bar";
    EXPECT_TRUE(fresh->weapon_texture_rect->texture().is_valid());
}

TEST_F(HudDisplayTest, TimerLabelIsRewrittenOncePerWholeSecondAndHidesWhenSwitchedOff) {
    Global& global = Global::get();
    global.run_timer_enabled = false;
    run_frames(1);
    EXPECT_FALSE(gui->run_timer_label->visible());
    // 3724.6 s is 1 hour (3600), 2 minutes (120) and 4.6 s. The label shows 05, so the fraction is
    // not simply cut off.
    global.player_data->run_time_sec = 3724.6;
    global.run_timer_enabled = true;
    run_frames(1);
    EXPECT_TRUE(gui->run_timer_label->visible());
    EXPECT_EQ(gui->run_timer_label->text(), "1:02:05");
    const int writes = gui->run_timer_writes();
    // 600 steps of 1/60 s add 10 s, ending near 3734.6 and shown as 1:02:15. The starting fraction
    // .6 stays clear of half and whole seconds, so the small error of 600 additions cannot add or
    // drop a rewrite.
    for (int frame = 0; frame < 600; ++frame) {
        global.player_data->run_time_sec += 1.0 / 60.0;
        run_frames(1);
    }
    EXPECT_EQ(gui->run_timer_writes() - writes, 10) << "600 frames of run time rewrite the label 10 times";
    EXPECT_EQ(gui->run_timer_label->text(), "1:02:15");
    global.run_timer_enabled = false;
    run_frames(1);
    EXPECT_FALSE(gui->run_timer_label->visible());
}

TEST(RunTimeFormat, HoursUnpaddedMinutesAndSecondsTwoDigits) {
    // The pairs sit on the carries: 59 to 60 rolls into a minute, 3725 is 3600 + 120 + 5, and
    // 36000 gives two-digit hours. A negative time is shown as zero.
    const std::pair<int, const char*> cases[] = {{0, "0:00:00"}, {59, "0:00:59"}, {60, "0:01:00"},
                                                 {3725, "1:02:05"}, {36000, "10:00:00"}, {-5, "0:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(RunSummary::format_time(seconds), text) << seconds;
}

TEST_F(HudDisplayTest, PauseReachesThePauseMenuOnlyWhenNothingRefusesIt) {
    EventBus& bus = EventBus::get();
    Global& global = Global::get();
    // The fixture returns as soon as loading ends, so this press still falls within the HUD's
    // opening fade.
    press_pause();
    EXPECT_EQ(pause_requests, 0) << "during the opening fade";
    run_seconds(0.5);
    press_pause();
    ASSERT_EQ(pause_requests, 1);

    Player* hero = ServiceLocator::player_instance();
    ASSERT_NE(hero, nullptr);
    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
    };
    // Each end undoes its begin, so the cases do not influence one another. The panel uses the
    // same toggle for both, which relies on it being closed at the start.
    const Case cases[] = {
        {"a cut-scene", [&] { bus.ui_on_cutscene_start.emit(); }, [&] { bus.ui_on_cutscene_end.emit(); }},
        {"input lock", [&] { global.set_input_locked(true); }, [&] { global.set_input_locked(false); }},
        {"a dead hero", [&] { hero->is_dead = true; }, [&] { hero->is_dead = false; }},
        {"the upgrades panel", [&] { gui->toggle_updates_menu(); }, [&] { gui->toggle_updates_menu(); }},
        {"another pause", [&] { tree->set_paused(true); }, [&] { tree->set_paused(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the condition begins. The refused press must leave the count as it is and
        // the later one must add exactly one, which also shows that the condition left nothing
        // behind.
        const int before = pause_requests;
        c.begin();
        press_pause();
        EXPECT_EQ(pause_requests, before);
        c.end();
        press_pause();
        EXPECT_EQ(pause_requests, before + 1) << "accepted again afterwards";
    }

    // The upgrades panel still opens and closes while the hero is dead.
    hero->is_dead = true;
    // Goes through the input action and not through toggle_updates_menu() as in the table above,
    // so the HUD's own decision to accept the press is what gets tested.
    press(GUI::ACTION_UPDATES_MENU);
    EXPECT_TRUE(gui->is_updates_menu_open());
    press(GUI::ACTION_UPDATES_MENU);
    EXPECT_FALSE(gui->is_updates_menu_open());
    hero->is_dead = false;
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The HUD as drawn over level 1: lit and lost segments, the energy bar mid-blink, the timer and
// the weapon icon; then the upgrades panel. With MEKKANAUT_HUD_PICTURES naming a folder the
// pictures are also written there as PNG files to look at.
class HudPictureTest : public HudDisplayTest {
protected:
    // Replaces the base SetUp and does not call it, because these pictures need level1. The
    // language is set before the load to fix the texts, and the last second lets the opening fade
    // finish before anything is drawn.
    void SetUp() override {
        start();
        run_frames(1);
        Global::get().set_language(Global::Language::ENG);
        SceneManager::get().load_level("level1");
        ASSERT_TRUE(run_until([] { return !SceneManager::get().is_loading; }));
        gui = ServiceLocator::instance()->GUIInstance.get();
        ASSERT_NE(gui, nullptr);
        run_seconds(1.0);
    }
    // Renders the tree as it stands without running a frame, so callers advance time first. The
    // check on saving is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    engine::Canvas draw(const char* name) {
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        if (const char* folder = std::getenv("MEKKANAUT_HUD_PICTURES")) {
            EXPECT_TRUE(canvas.save_png(std::string(folder) + "/" + name + ".png"));
        }
        return canvas;
    }
};

TEST_F(HudPictureTest, LevelOneShowsLostSegmentsTheBlinkingBarTheTimerAndThePanel) {
    Global& global = Global::get();
    global.run_timer_enabled = true;
    // 754 s is 12 minutes (720) and 34 seconds, the 0:12:34 expected below.
    global.player_data->run_time_sec = 754;
    EventBus& bus = EventBus::get();
    // A hit of 7 leaves 13 of 20 segments. This counts on the hero entering the level with full
    // health, which the assertion on 13 confirms before any pixel is read.
    bus.on_player_take_damage.emit(7, "test");
    bus.on_player_energy_changed.emit(18, 100);
    bus.on_player_energy_low.emit(true);
    // Half a second is the dimmest point of the blink, which gives the largest colour difference
    // for the pixel check.
    run_seconds(0.5);
    const engine::Canvas full = draw("hud_level1_low_energy");
    EXPECT_EQ(gui->run_timer_label->text(), "0:12:34");
    const engine::Rgba8 lit{0xb1, 0x3e, 0x53, 255};
    const engine::Rgba8 empty{0x33, 0x3c, 0x57, 255};
    const int lit_count = gui->ui_current_health;
    ASSERT_EQ(lit_count, 13);
    // A segment's inner pixel: red where lit, the slot's grey where lost.
    EXPECT_EQ(full.image().get_pixel(28 + 5 * (lit_count - 1), 10), lit);
    // Segments are 5 pixels apart from x = 28. With 13 lit, the last lit one (index 12) is read at
    // 28 + 60 = 88 and the first lost one (index 13) at 28 + 65 = 93.
    EXPECT_EQ(full.image().get_pixel(28 + 5 * lit_count, 10), empty);
    // The same bar pixel is read twice: here mixed with what lies behind it, and after the blink
    // has ended as the plain bar colour.
    const engine::Rgba8 blinking = full.image().get_pixel(36, 19);
    EXPECT_NE(blinking, (engine::Rgba8{0x41, 0xa6, 0xf6, 255})) << "the bar at half opacity";
    bus.on_player_energy_low.emit(false);
    EXPECT_EQ(draw("hud_level1_energy").image().get_pixel(36, 19), (engine::Rgba8{0x41, 0xa6, 0xf6, 255}));

    global.set_update_player_data(Global::UpgradeType::BOMB, 201);
    global.set_update_player_data(Global::UpgradeType::BOMB, 202);
    global.set_update_player_data(Global::UpgradeType::BOMB, 203);
    global.set_update_player_data(Global::UpgradeType::FLY, 204);
    run_seconds(0.6);
    // The returned canvas is dropped: this call checks no pixel and matters when pictures are
    // being written.
    draw("hud_level1_notice");
    gui->toggle_updates_menu();
    press("right");
    run_seconds(0.6);
    const engine::Canvas panel = draw("hud_level1_upgrades_panel");
    // The description of the entry reached with "right" must be fully revealed within the 0.6 s
    // run above.
    EXPECT_EQ(gui->updates_menu->update_description->visible_ratio(), 1.0);
    // (128, 112) is the middle of the view. It is compared with the first picture, taken before
    // the panel was opened.
    EXPECT_NE(panel.image().get_pixel(128, 112), full.image().get_pixel(128, 112)) << "the panel covers the level";
}

}  // namespace
}  // namespace game::testing
