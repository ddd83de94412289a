// The story's end: the outros' moving pictures (the pacing robot of level 1, the rising robot
// of level 2, the pictures of levels 3 and 4) and the credits' skip rule (the whole run from the
// level-4 fight to the menu is StoryFightsTest). Set MEKKANAUT_STORY_SHOTS to a folder to keep a
// picture of every scene.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"
#include "game/entities/gui/run_summary/run_summary.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/entities/world/levels/level_1_cut_scenes.h"
#include "game/entities/world/levels/level_2_cut_scenes.h"
#include "game/entities/world/levels/level_3_cut_scenes.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/world/levels/level_3_boss.h"
#include "game/entities/world/levels/level_4_cut_scenes.h"
#include "game/entities/world/levels/level_final_1.h"
#include "game/entities/world/levels/level_final_2.h"
#include "game/entities/world/levels/level_final_3.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/achievement_manager.h"
#include "game/global/global.h"
#include "game/global/storage.h"
#include "game/game_setup.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using State = Level1CutSceneMekkState;

class StoryEndTest : public LevelFixture {
protected:
    // An outro under a screen layer of its own over the menus (so it does not start itself),
    // ready.
    template <class T>
    T* add_outro() {
        auto* holder = tree->root()->create_child<engine::CanvasLayer>("Holder");
        holder->set_layer(Game::GUI_LAYER + 1);
        T* outro = holder->add_child(std::make_unique<T>());
        run_frames(1);
        return outro;
    }
    void confirm() {
        input().action_press("jump");
        run_frames(1);
        input().action_release("jump");
        run_frames(1);
    }
    // Confirms every few frames until `done` holds.
    bool confirm_until(const std::function<bool()>& done, int max_frames = 6000) {
        for (int i = 0; i < max_frames; i += 10) {
            if (done()) return true;
            confirm();
            run_frames(8);
        }
        return done();
    }
    // The label's text as one line (the pager breaks lines with "\n").
    static std::string shown(const engine::RichTextLabel* label) {
        std::string text = label ? label->text() : "";
        for (char& c : text) c = c == '\n' ? ' ' : c;
        return text;
    }
    void save_shot(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_STORY_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png((std::filesystem::path(folder) / (name + ".png")).string());
    }
    // Runs until the hero of the level `key` (loaded by the story itself) is placed.
    void load_wait(const std::string& key) {
        const std::string scene = SceneManager::instance()->scene_of(key).value_or("");
        ASSERT_TRUE(run_until(
            [&] {
                Player* placed = ServiceLocator::player_instance();
                return placed && placed->get_parent() && placed->get_parent()->scene_file_path() == scene;
            },
            900));
        run_frames(40);
    }
    // After a boss level's victory: confirms through the outro and the stage card into the
    // level `next`, and moves the hero there: a jump, the upgrades panel (Tab) open and shut, a
    // few steps.
    void confirm_and_move_in(const std::string& next) {
        ASSERT_TRUE(confirm_until([&] { return SceneManager::instance()->current_level == next; }));
        load_wait(next);
        ASSERT_TRUE(run_until([&] { return !SceneManager::instance()->is_loading && hero()->is_on_floor(); }, 600));
        save_shot("handover_" + next);
        EXPECT_FALSE(Global::instance()->input_locked()) << "the boss level's lock outlived it";
        input().action_press("jump");
        run_frames(2);
        EXPECT_LT(hero()->velocity.y, 0.0f) << "he jumps";
        input().action_release("jump");
        ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 300));
        GUI* hud = ServiceLocator::gui_instance();
        ASSERT_NE(hud, nullptr);
        for (const bool open : {true, false}) {
            input().action_press("updates_menu");
            run_frames(1);
            input().action_release("updates_menu");
            run_frames(1);
            EXPECT_EQ(hud->is_updates_menu_open(), open) << "the upgrades panel";
        }
        // A few steps only: levels 2 and 3 meet a character a little further on.
        const float x = hero()->global_position().x;
        input().action_press("right");
        run_frames(12);
        input().action_release("right");
        EXPECT_GT(hero()->global_position().x, x + 4) << "he walks right";
        run_frames(60);
    }
    // Plays an outro of level 3 or 4 with confirms: whether the scene-2 picture showed while
    // the first and while the second list of scene 2 was typed.
    template <class T>
    std::pair<bool, bool> visual_during_lists(T* outro) {
        outro->run_task(outro->start());
        std::pair<bool, bool> seen{false, false};
        const std::string first = engine::tr(outro->scene_2_replicas_intro.front()).substr(0, 12);
        const std::string second = engine::tr(outro->scene_2_replicas_outro.front()).substr(0, 12);
        for (int i = 0; i < 6000 && !outro->is_finished; ++i) {
            const std::string text = shown(outro->scene_text[1]);
            if (outro->current_scene() == 1 && text.size() >= 12) {
                const bool visible = outro->scene_2_visual->is_visible_in_tree();
                if (text.starts_with(first)) seen.first = seen.first || visible;
                if (text.starts_with(second)) seen.second = seen.second || visible;
            }
            if (i % 10 == 0) {
                confirm();
            } else {
                run_frames(1);
            }
        }
        return seen;
    }
};

TEST_F(StoryEndTest, LevelOneRobotPacesBetweenItsBoundsTurningAtEachEnd) {
    start();
    auto* outro = add_outro<Level1CutScenes>();
    engine::AnimatedSprite2D* robot = outro->scene_2_mekk_animator;
    outro->start_walk();
    EXPECT_EQ(robot->position(), engine::Vec2(80, 105));
    EXPECT_EQ(outro->current_state, State::MOVE_RIGHT);
    // At 500 px/s a frame moves 8.3 px: the 95 px leg takes 12 frames (about 0.19 s), then
    // one more frame at the bound starts the turn.
    int frames = 0;
    while (outro->current_state == State::MOVE_RIGHT && frames < 60) {
        run_frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(outro->current_state, State::TURN);
    const float edge = robot->position().x;
    EXPECT_GE(edge, 175.0f);
    EXPECT_LT(edge, 175.0f + 8.4f) << "overshoots by one frame's step at most";
    EXPECT_EQ(robot->animation(), "turn");
    ASSERT_TRUE(run_until([&] { return outro->current_state != State::TURN; }, 120));
    EXPECT_EQ(robot->position().x, edge) << "the robot stands still while it turns";
    EXPECT_EQ(outro->current_state, State::MOVE_LEFT);
    EXPECT_LT(robot->scale().x, 0.0f);
    EXPECT_EQ(robot->animation(), "walk");
    ASSERT_TRUE(run_until([&] { return outro->current_state == State::TURN; }, 60));
    EXPECT_LE(robot->position().x, 80.0f);
    ASSERT_TRUE(run_until([&] { return outro->current_state == State::MOVE_RIGHT; }, 120));
    EXPECT_GT(robot->scale().x, 0.0f);
    for (int scene = 0; scene < 2; ++scene) {
        outro->show();
        outro->fade_panel->hide();
        outro->scene_control[size_t(scene)]->show();
        outro->scene_control[size_t(1 - scene)]->hide();
        outro->scene_text[size_t(scene)]->set_text(engine::tr(scene ? "OUTRO_1_SCENE_2_P1" : "OUTRO_1_SCENE_1_P1"));
        save_shot("outro1_scene" + std::to_string(scene + 1));
    }

    // A turn that never ends holds the robot at the edge; switching the walk off ends it.
    robot->set_sprite_frames(scene_painter::renamed(
        "sprites/player/mekk", {{"walk", "mekk_walk", 1}, {"turn", "mekk_turn_left", 1}}));
    ASSERT_TRUE(run_until([&] { return outro->current_state == State::TURN; }, 60));
    const engine::Vec2 held = robot->position();
    run_frames(300);
    EXPECT_EQ(outro->current_state, State::TURN);
    EXPECT_EQ(robot->position(), held);
}

TEST_F(StoryEndTest, LevelTwoRobotRisesToItsTargetOnlyFromBelowIt) {
    start();
    engine::TranslationServer::instance().set_locale("en");
    struct Case {
        double start_y, end_y, expected_y;
    };
    for (const Case& c : {Case{224, 60, 60}, Case{60, 100, 60}, Case{100, 100, 100}}) {
        SCOPED_TRACE(c.start_y);
        auto* outro = add_outro<Level2CutScenes>();
        outro->scene_2_mekk_start_y = c.start_y;
        outro->scene_2_mekk_end_y = c.end_y;
        outro->run_task(outro->start());
        ASSERT_TRUE(confirm_until([&] { return outro->current_scene() == 1 && outro->is_rising(); }));
        EXPECT_FLOAT_EQ(outro->scene_2_mekk_animator->position().y, float(c.start_y));
        // With the defaults the climb of 164 px at 18 px/s takes about 9.1 s.
        run_seconds(8.0);
        if (c.start_y == 224) save_shot("outro2_scene2");
        if (c.start_y > c.end_y) {
            EXPECT_GT(outro->scene_2_mekk_animator->position().y, float(c.end_y));
        }
        run_seconds(2.0);
        EXPECT_FLOAT_EQ(outro->scene_2_mekk_animator->position().y, float(c.expected_y));
        outro->get_parent()->queue_free();
        run_frames(1);
    }
}

TEST_F(StoryEndTest, LevelThreeShowsItsPictureForBothListsLevelFourOnlyForTheSecond) {
    start();
    engine::TranslationServer::instance().set_locale("en");
    auto* three = add_outro<Level3CutScenes>();
    three->run_task(three->start());
    run_seconds(3.0);
    save_shot("outro3_scene1");
    three->get_parent()->queue_free();
    run_frames(1);
    three = add_outro<Level3CutScenes>();
    const auto [three_intro, three_outro] = visual_during_lists(three);
    EXPECT_TRUE(three_intro);
    EXPECT_TRUE(three_outro);
    EXPECT_TRUE(three->is_finished);
    auto* four = add_outro<Level4CutScenes>();
    const auto [four_intro, four_outro] = visual_during_lists(four);
    EXPECT_FALSE(four_intro);
    EXPECT_TRUE(four_outro);
    EXPECT_TRUE(four->is_finished);
}

// The credits can be skipped only after a roll once ran to its end or the game was completed.
TEST_F(StoryEndTest, CreditsSkippableOnlyAfterARollRanToItsEndOrACompletedGame) {
    auto finale = [this] {
        SceneManager::instance()->load_level("level_final_3");
        EXPECT_TRUE(run_until([this] { return find<LevelFinal3>() && find<LevelFinal3>()->is_rolling(); }, 900));
        return find<LevelFinal3>();
    };
    start();
    LevelFinal3* first = finale();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->skip_allowed());
    EXPECT_FALSE(first->skip_hint->visible()) << "a first completion has no skipping";
    // Holding the skip action does nothing while the widget is hidden.
    input().action_press(SkipIntro::SKIP_ACTION);
    run_seconds(4.0);
    input().action_release(SkipIntro::SKIP_ACTION);
    EXPECT_FALSE(first->skipped());
    EXPECT_TRUE(first->is_rolling());
    // Run the roll out faster than a player watches it.
    first->credits_speed = 400.0;
    ASSERT_TRUE(run_until([&] { return !first->is_rolling(); }, 600));
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::ACHIEVEMENTS, LevelFinal3::CREDITS_SEEN).as_bool());

    restart();
    start();
    LevelFinal3* second = finale();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->skip_allowed());
    EXPECT_TRUE(second->skip_hint->visible());
    input().action_press(SkipIntro::SKIP_ACTION);
    ASSERT_TRUE(run_until([&] { return second->skipped(); }, 300));
    input().action_release(SkipIntro::SKIP_ACTION);
    EXPECT_FALSE(second->is_rolling()) << "the roll stops where it is";
    EXPECT_FALSE(second->skip_hint->visible());

    // A completed game (counter or achievement) alone allows it too.
    const std::pair<const char*, engine::Variant> completions[] = {
        {"progress", engine::Dictionary{{"game_completions", int64_t(1)}}},
        {"unlocked", engine::Array{engine::Variant("game_finish")}},
    };
    for (const auto& [key, value] : completions) {
        SCOPED_TRACE(key);
        std::filesystem::remove_all(data_dir + "/save");
        restart();
        start();
        Storage::instance()->save(Storage::SaveSection::ACHIEVEMENTS, key, value, true);
        restart();
        start();
        LevelFinal3* later = finale();
        ASSERT_TRUE(later);
        EXPECT_TRUE(later->skip_allowed());
    }
}

// A sprite's feet rest on its marker: its lowest opaque row, not its frame's edge.
TEST_F(StoryEndTest, FootTargetPutsTheLowestOpaqueRowOnTheMarker) {
    start();
    LevelFinal1 scene;
    engine::Node2D marker("Marker");
    marker.set_position({160, 150});
    // Vantor's 30-pixel frames end in his feet: centred at scale 1 the offset is half a frame.
    EXPECT_EQ(scene.foot_target(scene.vantor, &marker), engine::Vec2(160, 135));
    scene.vantor->set_scale({1, 2});
    EXPECT_EQ(scene.foot_target(scene.vantor, &marker), engine::Vec2(160, 120));
    EXPECT_EQ(scene.foot_target(scene.vantor, nullptr), scene.vantor->position()) << "no marker: where it stands";
    // Fully transparent rows at the bottom are not feet.
    engine::Image image(4, 10);
    image.set_pixel(1, 6, {255, 255, 255, 255});
    image.set_pixel(2, 9, {255, 255, 255, 20});
    EXPECT_EQ(FinaleScene::lowest_opaque_row(image, 0, 0, 4, 10), 7) << "opacity 0.1 or less is not a foot";
    EXPECT_EQ(FinaleScene::lowest_opaque_row(image, 0, 7, 4, 3), 3) << "transparent: the full height";
}

// The level-3 chase won (the truck beaten by two blows) plays its outro (paged through with
// confirms) and level 4's stage card, then loads level 4, where the hero answers the keys
// again: he jumps, Tab opens the upgrades panel, and he walks. Nothing of the boss level (its
// lock on the hero, the outro, the road) holds on. (The arenas of levels 1, 2 and 4 are fought
// for real in their own tests.)
TEST_F(StoryEndTest, TheLevelThreeChaseWonHandsTheHeroOverToLevelFourAndHeMovesThere) {
    start();
    engine::TranslationServer::instance().set_locale("en");
    load("level3boss");
    auto* arena = dynamic_cast<Level3Boss*>(hero()->get_parent());
    ASSERT_TRUE(arena);
    ASSERT_TRUE(run_until([&] { return arena->battle_running(); }, 60 * 20));
    BossLevel3* truck = arena->level_boss();
    truck->take_damage(truck->max_hp / 2, {1, 0});
    ASSERT_TRUE(run_until([&] { return truck->phase == BossLevel3::Phase::PHASE_2; }, 120));
    truck->take_damage(truck->max_hp, {1, 0});
    ASSERT_TRUE(run_until([&] { return find<Level3CutScenes>() && find<Level3CutScenes>()->is_visible_in_tree(); }, 60 * 15));
    confirm_and_move_in("level4");
}

}  // namespace
}  // namespace game::testing
