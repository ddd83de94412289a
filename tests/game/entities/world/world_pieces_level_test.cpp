// The test level's Room_Objects as a player finds it: the pieces load without warnings, the
// armoured hero rides the lift from the shelf up to the gallery, and the gallery's fire burns
// him as he walks into it; doused five times it goes out for good.
// MEKKANAUT_PIECES_SHOTS=<folder> keeps a picture of every piece.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_2d.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/tutorial/tutorial.h"
#include "game/entities/tutorial/tutorial_visual.h"
#include "game/entities/world/environment/fire/fire.h"
#include "game/entities/world/environment/lift/lift.h"
#include "game/global/achievement_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/douse_target.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class WorldPiecesLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
        start();
        load("test_level");
        if (const char* folder = std::getenv("MEKKANAUT_PIECES_SHOTS")) shots = folder;
    }
    // A teleport, no walk: with no camera in the register the room he lands in takes the
    // view at once.
    void place(Vec2 at) {
        CameraManager::instance()->current_camera = nullptr;
        hero()->set_global_position(at);
        hero()->velocity = {};
        run_frames(20);
    }
    template <class T>
    T* piece(const std::string& name) {
        return dynamic_cast<T*>(level()->find_child(name));
    }
    void shoot(const std::string& name) {
        if (shots.empty()) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(shots + "/pieces_" + name + ".png");
    }
    // Holds `action` until `done` holds or `max_frames` have run.
    bool hold(const char* action, const std::function<bool()>& done, int max_frames) {
        input().action_press(action);
        const bool arrived = run_until(done, max_frames);
        input().action_release(action);
        return arrived;
    }
    std::string shots;
};

TEST_F(WorldPiecesLevelTest, RoomObjectsHoldsEveryPieceAndLoadsWithoutWarnings) {
    engine::ScopedLogCapture log;
    load("test_level");
    for (const std::string& warning : log.warnings()) ADD_FAILURE() << warning;
    for (const char* name : {"ObjectsLift", "GalleryFire", "GapPlatform", "ObjectsClouds", "FormSign", "FireSign", "JumpSign",
                             "FormFigure", "FireFigure", "CrouchFigure", "RopeFigure"}) {
        EXPECT_NE(level()->find_child(name), nullptr) << name;
    }
}

TEST_F(WorldPiecesLevelTest, TheArmouredHeroRidesTheLiftToTheGalleryAndWalksIntoTheFire) {
    place({1690, 159});
    ASSERT_EQ(level()->room_controller->find_room_at_position(hero()->global_position()), room("Room_Objects"));
    ASSERT_TRUE(hero()->is_on_floor()) << "on the shelf beside the lift";
    auto* sign = piece<Tutorial>("FormSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->keyboard_icons_container->visible()) << "the form sign shows its key";
    ASSERT_EQ(sign->keyboard_icons_container->get_children().size(), 1u);
    auto* icon = dynamic_cast<engine::Sprite2D*>(sign->keyboard_icons_container->get_children()[0]);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->texture()) << "an icon for the bound key";
    auto* figure = piece<TutorialVisual>("FormFigure");
    ASSERT_NE(figure, nullptr);
    run_frames(30);
    EXPECT_TRUE(figure->animator->visible());
    shoot("1_form_sign_and_figure");

    input().action_press("form_toggle");
    run_frames(1);
    input().action_release("form_toggle");
    ASSERT_TRUE(run_until([&] { return hero()->current_form == Player::Form::MEKK; }, 120));
    run_frames(30);

    auto* lift = piece<Lift>("ObjectsLift");
    ASSERT_NE(lift, nullptr);
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return lift->move_body->global_position().y < 150; }, 180)) << "it rises";
    shoot("2_lift_rising");
    ASSERT_TRUE(run_until([&] { return lift->move_body->global_position().y <= 64; }, 180)) << "to the gallery";
    // Off the lift, along the gallery and into the fire.
    auto* fire = piece<Fire>("GalleryFire");
    ASSERT_NE(fire, nullptr);
    const int full = Global::instance()->player_data->current_health;
    ASSERT_TRUE(run_until([&] { return Global::instance()->player_data->current_health < full; }, 240)) << "the gallery's fire burns";
    input().action_release("right");
    EXPECT_LT(hero()->global_position().y, 70) << "on the gallery";
    shoot("3_gallery_fire");
}

// Without the water cannon on this branch, the gallery's fire is doused through the entry its
// droplets call (the tag "fire_root" on the fire's area), a droplet every 0.3 s.
TEST_F(WorldPiecesLevelTest, TheGallerysFireDousedUntilItGoesOutCountsOnceAndLetsTheHeroPass) {
    place({1800, 63});
    engine::WeakRef<Fire> fire(piece<Fire>("GalleryFire"));
    ASSERT_NE(fire.get(), nullptr);
    AchievementManager& achievements = *AchievementManager::instance();
    const int64_t counted = achievements.get_progress(AchievementManager::FIRES);
    int droplets = 0;
    while (fire.get() && !fire->is_out() && droplets < 20) {
        auto* target = ObjectTag::get_as<DouseTarget>(fire->damage_area, GameNames::TAG_FIRE_ROOT);
        ASSERT_NE(target, nullptr);
        target->douse();
        ++droplets;
        run_seconds(0.3);
    }
    EXPECT_EQ(droplets, 5);
    run_frames(20);
    EXPECT_EQ(fire.get(), nullptr) << "gone for good";
    EXPECT_EQ(achievements.get_progress(AchievementManager::FIRES), counted + 1);
    const int full = Global::instance()->player_data->current_health;
    EXPECT_TRUE(hold("right", [&] { return hero()->global_position().x > 1860; }, 120));
    EXPECT_EQ(Global::instance()->player_data->current_health, full) << "nothing burns where it was";

    // A room rebuild (as when the hero comes back) brings it back at full strength.
    room("Room_Objects")->destroy_items();
    room("Room_Objects")->reset();
    run_frames(2);
    auto* again = piece<Fire>("GalleryFire");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->is_out());
    EXPECT_DOUBLE_EQ(again->strength(), 20.0);
}

// The same fire against the real weapon: the armoured hero crouches on the gallery with the
// water cannon and holds "fire"; the stream douses it until it goes out, counted once.
TEST_F(WorldPiecesLevelTest, TheWaterCannonHeldOnTheGallerysFirePutsItOutForGood) {
    Global::instance()->player_data->weapons[static_cast<int>(Global::WeaponType::WATERCANNON)] = true;
    place({1810, 63});
    hero()->current_form = Player::Form::MEKK;
    hero()->state_machine->change_state(hero()->state_machine->mekk_idle_state);
    hero()->weapon_controller->change_weapon(Global::WeaponType::WATERCANNON, false);
    hero()->flip(true);
    run_frames(10);
    engine::WeakRef<Fire> fire(piece<Fire>("GalleryFire"));
    ASSERT_NE(fire.get(), nullptr);
    AchievementManager& achievements = *AchievementManager::instance();
    const int64_t counted = achievements.get_progress(AchievementManager::FIRES);

    // Crouched, so that the stream from the low muzzle meets the fire on the floor.
    input().action_press("crouch");
    run_frames(10);
    input().action_press("fire");
    run_frames(15);
    shoot("4_water_cannon_on_fire");
    EXPECT_TRUE(run_until([&] { return !fire.get() || fire->is_out(); }, 600)) << "the stream puts it out";
    input().action_release("fire");
    input().action_release("crouch");
    run_frames(30);
    EXPECT_EQ(fire.get(), nullptr) << "gone for good";
    EXPECT_EQ(achievements.get_progress(AchievementManager::FIRES), counted + 1) << "counted once";
    run_seconds(2.0);
    EXPECT_EQ(achievements.get_progress(AchievementManager::FIRES), counted + 1) << "and never again";
}

TEST_F(WorldPiecesLevelTest, PicturesOfEveryPiece) {
    if (shots.empty()) GTEST_SKIP() << "MEKKANAUT_PIECES_SHOTS names no folder";
    struct Shot {
        const char* name;
        Vec2 at;
        int frames;
    };
    const Shot pieces[] = {
        {"lift_and_shelf", {1690, 159}, 60},   {"fire_sign_and_figure", {1772, 63}, 80},
        {"fire_figure_shot", {1772, 63}, 30},  {"falling_platform", {1888, 40}, 40},
        {"crouch_figure", {1930, 63}, 150},    {"rope_figure_and_sign", {1962, 63}, 170},
    };
    for (const Shot& shot : pieces) {
        place(shot.at);
        run_frames(shot.frames);
        shoot(shot.name);
    }
}

}  // namespace
}  // namespace game::testing
