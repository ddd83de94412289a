// The armoured hero firing every weapon in the test level's target room: each projectile path
// runs against the room's real walls and targets, and 20,000 shots of every weapon leave the
// pools, the live nodes and the resident memory as they were. MEKKANAUT_SOAK_SHOTS sets the
// shots per weapon (CI=true runs a short version); MEKKANAUT_WEAPON_SHOTS=<folder> keeps
// screenshots of the firing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "engine/core/weak_ref.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/stand_in/target_dummy.h"
#include "game/entities/world/environment/fire/fire.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/object_pool.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Type = Global::WeaponType;

// In Room_Targets, left of the first dummy; the floor's top is at y 208.
constexpr Vec2 FIRING_SPOT{1340, 207};

class WeaponsInLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        for (int type = 0; type < Global::WEAPON_TYPE_COUNT; ++type) Global::instance()->player_data->weapons[type] = true;
        load("test_level");
        ASSERT_NE(room("Room_Targets"), nullptr);
        stand_at(FIRING_SPOT);
        hero()->current_form = Player::Form::MEKK;
        hero()->state_machine->change_state(hero()->state_machine->mekk_idle_state);
        muzzle = hero()->state_machine->front_fire_point;
        if (!muzzle) {
            muzzle = hero()->flip_base->create_child<engine::Node2D>("TestMuzzle");
            muzzle->set_position({10, -14});
        }
        if (const char* folder = std::getenv("MEKKANAUT_WEAPON_SHOTS")) shots_folder = folder;
        run_frames(30);
    }
    // A teleport, not a walk: with no camera in the register the room he lands in takes the
    // view at once.
    void stand_at(Vec2 at) {
        CameraManager::instance()->current_camera = nullptr;
        hero()->set_global_position(at);
        hero()->velocity = {};
        run_frames(3);
    }
    PlayerWeaponController& weapons() { return *hero()->weapon_controller; }
    void fire(Type type, bool right = true) {
        if (weapons().current_weapon_type != type) weapons().change_weapon(type, false);
        hero()->flip(right);
        EventBus::get().on_player_weapon_fire_point_changed.emit(muzzle, {1, 0});
        EventBus::get().on_player_weapon_fire.emit();
    }
    template <class T>
    T* target(const char* name) {
        for (Room* r : {room("Room_Targets")}) {
            if (auto* found = dynamic_cast<T*>(r->find_child(name))) return found;
        }
        return nullptr;
    }
    void screenshot(const std::string& name) {
        if (shots_folder.empty()) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(shots_folder + "/" + name + ".png");
    }

    engine::Node2D* muzzle = nullptr;
    std::string shots_folder;
};

TEST_F(WeaponsInLevelTest, EveryWeaponMeetsTheTargetRoom) {
    auto* dummy = target<TargetDummy>("TargetDummy");
    engine::WeakRef<Destructible> crate(target<Destructible>("TargetCrate"));
    engine::WeakRef<Destructible> block(target<Destructible>("TargetDefenceBlock"));
    engine::WeakRef<Fire> fire_target(target<Fire>("TargetFire"));
    ASSERT_TRUE(dummy && crate.get() && block.get() && fire_target.get());
    const int dummy_health = dummy->current_health;

    fire(Type::LASER);
    run_frames(8);
    screenshot("01_laser_flying");
    run_frames(12);
    EXPECT_EQ(dummy->current_health, dummy_health - 1) << "the laser stops in the first dummy";
    screenshot("02_laser_hit");
    fire(Type::LASER, false);
    run_frames(11);
    screenshot("03_laser_wall_impact");
    run_frames(30);

    // The energy ball goes through the dummy, breaks the crate and flies on past the defence
    // block, which it cannot crack.
    fire(Type::ENERGYGUN);
    run_frames(30);
    screenshot("04_energy_ball_through");
    EXPECT_EQ(dummy->current_health, dummy_health - 1 - 2);
    EXPECT_TRUE(!crate.get() || crate->is_destroyed()) << "two points break the crate";
    ASSERT_NE(block.get(), nullptr);
    EXPECT_EQ(block->current_health, block->health) << "the ball cannot break a defence block";
    run_frames(60);

    fire(Type::MISSILE);
    run_frames(10);
    screenshot("05_missile");
    ASSERT_TRUE(run_until([&] { return dummy->current_health == dummy_health - 1 - 2 - 2; }, 60))
        << "the missile explodes on the first dummy";
    run_frames(2);
    screenshot("06_missile_explosion");
    run_frames(60);

    fire(Type::BOMB);
    run_frames(12);
    screenshot("07_bomb_arc");
    run_frames(60);

    // Crouched close to the fire, the water cannon puts it out.
    stand_at({1478, 207});
    screenshot("08_fire");
    weapons().change_weapon(Type::WATERCANNON, false);
    hero()->flip(true);
    input().action_press("crouch");
    run_frames(10);
    if (engine::Node2D* low = hero()->state_machine->crouch_fire_point) {
        EventBus::get().on_player_weapon_fire_point_changed.emit(low, {1, 0});
    }
    input().action_press("fire");
    run_frames(7);
    screenshot("09_water_stream");
    ASSERT_TRUE(run_until([&] { return !fire_target.get() || fire_target->is_out(); }, 240));
    input().action_release("fire");
    input().action_release("crouch");
    run_frames(10);
    screenshot("10_fire_out");
}

TEST_F(WeaponsInLevelTest, TwentyThousandShotsOfEveryWeaponLeaveNothingBehind) {
    const char* env = std::getenv("MEKKANAUT_SOAK_SHOTS");
    const int shots_per_weapon = env ? std::atoi(env) : (std::getenv("CI") ? 400 : 20000);
    // Targets that last: the dummies cannot die, so that every kind keeps meeting them.
    for (const char* name : {"TargetDummy", "TargetDummyBehind"}) target<TargetDummy>(name)->current_health = 1 << 30;
    PlayerWeaponController& controller = weapons();
    controller.use_fire_rate = false;
    for (auto& [type, weapon] : controller.weapons) {
        weapon.maximum_projectiles = -1;
        weapon.energy_cost_fraction = 0;
        weapon.energy_cost_per_second = 0;
        // Four droplets a step.
        weapon.stream_interval = 1.0 / 240.0;
    }
    const Type kinds[] = {Type::LASER, Type::ENERGYGUN, Type::MISSILE, Type::BOMB, Type::WATERCANNON};
    constexpr int SHOTS_PER_FRAME = 4;
    const auto volley = [&](int shots) {
        for (Type type : kinds) {
            if (type == Type::WATERCANNON) {
                fire(type);
                input().action_press("fire");
                run_frames(shots / SHOTS_PER_FRAME);
                input().action_release("fire");
            } else {
                for (int i = 0; i < shots / SHOTS_PER_FRAME; ++i) {
                    // Both ways: the left wall of the room before, the targets ahead.
                    for (int s = 0; s < SHOTS_PER_FRAME; ++s) fire(type, (i + s) % 2 == 0);
                    run_frames(1);
                }
            }
            run_seconds(2.0);
        }
    };
    // A warm-up grows the pools to what this volley needs.
    volley(800);
    PoolManager& pools = PoolManager::get();
    std::vector<int> sizes;
    for (Type type : kinds) sizes.push_back(pools.find_pool(controller.weapons.at(type).projectile_scene)->instance_count());
    const size_t nodes = engine::Node::live_count();
    const size_t connections = EventBus::get().connection_count();
    const long memory = resident_kib();
    volley(shots_per_weapon);
    std::printf("%d shots of each weapon: live nodes %zu -> %zu, hub connections %zu -> %zu, resident %ld -> %ld KiB\n",
                shots_per_weapon, nodes, engine::Node::live_count(), connections, EventBus::get().connection_count(),
                memory, resident_kib());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const ObjectPool* pool = pools.find_pool(controller.weapons.at(kinds[i]).projectile_scene);
        SCOPED_TRACE(pool->scene());
        EXPECT_EQ(pool->instance_count(), sizes[i]) << "the pool stays at its warm size";
        EXPECT_LE(pool->instance_count(), 200);
        EXPECT_EQ(pool->available_count(), pool->instance_count()) << "every projectile came back";
    }
    EXPECT_EQ(engine::Node::live_count(), nodes);
    EXPECT_EQ(EventBus::get().connection_count(), connections);
    EXPECT_EQ(controller.live_projectiles(), 0);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(resident_kib() - memory, 4096);
#endif
}

}  // namespace
}  // namespace game::testing
