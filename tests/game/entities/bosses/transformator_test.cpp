// The power yard's transformers under the hero's real projectiles: water charges them until they
// burst, every other weapon only shakes them, every shot is spent on them, nothing counts before
// the power is on, and a burst one lets shots pass.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/player/weapons/projectile/bomb/projectile_bomb.h"
#include "game/entities/player/weapons/projectile/energy/projectile_energy.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Weapon = Global::WeaponType;

// Each test gets one fresh transformer at (160, 100) in the fixture's tree, and its destroyed
// signal is counted in bursts. shoot() sends one pooled projectile at it and waits for that shot
// to end, so charge, bar and burst can be checked hit by hit. Charging needs set_powered(true)
// first, which SetUp leaves to the tests.
class TransformatorTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto made = std::make_unique<Transformator>();
        made->set_position({160, 100});
        transformer = tree->root()->add_child(std::move(made));
        transformer->destroyed.connect([this](Transformator*) { ++bursts; });
        run_frames(1);
    }
    // A shot of `weapon` fired from 40 px to the left; whether it was spent within a second.
    bool shoot(const char* scene, Weapon weapon) {
        auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(scene, tree->root()));
        // EXPECT and a plain return, since ASSERT needs a function that returns void.
        EXPECT_TRUE(shot) << scene;
        if (!shot) return false;
        shot->init(1, 300, {1, 0}, false);
        shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(weapon));
        shot->set_global_position({120, 100});
        shot->prepare_for_use();
        bool spent = false;
        // One-shot because the shot is pooled: once it has fired, the connection must not write to
        // this call's local when the shot is used again.
        shot->on_destroyed.connect(shot, [&spent] { spent = true; }, engine::CONNECT_ONE_SHOT);
        const bool done = run_until([&] { return spent; }, 60);
        return done;
    }
    Transformator* transformer = nullptr;
    int bursts = 0;
};

TEST_F(TransformatorTest, WaterChargesItAndEveryOtherWeaponOnlyShakesItEachShotSpent) {
    struct Case {
        const char* name;
        const char* scene;
        Weapon weapon;
        double charge;
    };
    transformer->set_powered(true);
    double expected = 0;
    // The expected charge carries over between cases: water brings it to 4 and the later weapons
    // add 0, so one that charged or drained the transformer would break the equality.
    for (const Case& c : {Case{"water", ProjectileWater::SCENE_PATH, Weapon::WATERCANNON, 4},
                          Case{"laser", ProjectileLaser::SCENE_PATH, Weapon::LASER, 0},
                          Case{"bomb", ProjectileBomb::SCENE_PATH, Weapon::BOMB, 0},
                          Case{"missile", ProjectileMissile::SCENE_PATH, Weapon::MISSILE, 0},
                          Case{"energy ball", ProjectileEnergy::SCENE_PATH, Weapon::ENERGYGUN, 0}}) {
        EXPECT_TRUE(shoot(c.scene, c.weapon)) << c.name << ": spent on the transformer";
        expected += c.charge;
        EXPECT_DOUBLE_EQ(transformer->charge(), expected) << c.name;
        EXPECT_TRUE(transformer->indicator->visible()) << c.name << ": the bar shows after a hit";
        run_seconds(0.3);
        // This position is relative to the transformer, so rest is x 0 although the transformer
        // stands at x 160.
        EXPECT_FLOAT_EQ(transformer->sprite->position().x, 0) << c.name << ": back at rest after its shake";
    }
    // With the 0.3 s already run after the last shot, about 1.8 s have passed when the bar is
    // checked.
    run_seconds(1.5);
    EXPECT_FALSE(transformer->indicator->visible()) << "hidden 1.5 s after the last hit";
}

TEST_F(TransformatorTest, TheTwentyFifthWaterHitBurstsItOnceAndLaterShotsPass) {
    transformer->set_powered(true);
    int camera_shakes = 0;
    EventBus::get().camera_on_shake_start.connect([&camera_shakes] { ++camera_shakes; });
    // At 4 a hit, 24 shots make 96, a fill of 0.96, so full is 100 and the 25th hit reaches it.
    // ASSERT stops at the first unspent shot, because the count would no longer hold.
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(shoot(ProjectileWater::SCENE_PATH, Weapon::WATERCANNON)) << i;
    EXPECT_FALSE(transformer->is_destroyed());
    EXPECT_NEAR(transformer->fill_ratio(), 0.96, 1e-9);
    ASSERT_TRUE(shoot(ProjectileWater::SCENE_PATH, Weapon::WATERCANNON));
    EXPECT_TRUE(transformer->is_destroyed());
    EXPECT_EQ(bursts, 1);
    EXPECT_FALSE(transformer->indicator->visible());
    run_seconds(0.6);
    EXPECT_EQ(camera_shakes, 4) << "the explosion wave";
    // A shot at a burst transformer flies on through it.
    auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileLaser::SCENE_PATH, tree->root()));
    // shoot() does not fit here: it waits for the shot to be spent and keeps the pointer to
    // itself, while this shot must fly on and show its position.
    shot->init(1, 300, {1, 0}, false);
    shot->set_global_position({120, 100});
    shot->prepare_for_use();
    run_frames(15);
    EXPECT_GT(shot->global_position().x, 180) << "past it";
    EXPECT_EQ(bursts, 1);
}

TEST_F(TransformatorTest, BeforeThePowerIsOnShotsAreSpentButChargeNothing) {
    // With the power on, 30 hits would be worth 120, more than the 100 that bursts it.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(shoot(ProjectileWater::SCENE_PATH, Weapon::WATERCANNON));
    EXPECT_EQ(transformer->charge(), 0);
    EXPECT_FALSE(transformer->is_destroyed());
    // This sets the burst state without the destroyed signal, even with no charge and no power, so
    // bursts stays 0.
    transformer->set_destroyed_silently();
    EXPECT_TRUE(transformer->is_destroyed());
    EXPECT_EQ(bursts, 0) << "no signal for a fight already won";
}

}  // namespace
}  // namespace game::testing
