// The hero's real water stream on the kinds that answer it: it blows the resin thrower up until
// he pops, and knocks the Grobb scooter back without costing it health.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/weapon_fixture.h"

namespace game::testing {
namespace {

// The fixture's floor top.
constexpr float FLOOR_Y = 120;

// The hero stands ready with the water cannon, and the tests hold the "fire" action and run frames
// until the enemy answers. No test calls the enemy's damage or knockback methods itself, so the
// whole path from input through droplets to reaction is covered. Deaths are read from the kill
// signal, collected in kills.
class WaterCannonOnEnemiesTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        ServiceLocator::instance()->PlayerInstance = hero;
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
        own(Type::WATERCANNON);
        weapons().change_weapon(Type::WATERCANNON, false);
    }
    template <class Kind>
    Kind* place(const char* scene, float x) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        auto* kind = dynamic_cast<Kind*>(made.get());
        kind->set_position({x, FLOOR_Y - 9});
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return kind;
    }
    std::vector<std::string> kills;
};

TEST_F(WaterCannonOnEnemiesTest, TheStreamBlowsTheResinThrowerUpUntilHePops) {
    CrudgeonResine* resine = place<CrudgeonResine>(CrudgeonResine::SCENE_PATH, 150);
    // The resin thrower may be freed when he pops while the loop below is still polling him. The
    // weak reference then gives null, the cast of null stays null, and the block is skipped.
    engine::WeakRef<engine::Node> alive = resine;
    input().action_press("fire");
    float largest = 1.0f;
    ASSERT_TRUE(run_until([&] {
        if (CrudgeonResine* still = dynamic_cast<CrudgeonResine*>(alive.get())) {
            largest = std::max(largest, still->inflation());
            // Health must stay full for as long as he can be seen, so it is the swelling that
            // kills him and not damage added up along the way.
            EXPECT_EQ(still->current_health, still->health);
        }
        return !kills.empty();
    }, 60 * 3)) << "popped within 3 s of spraying; largest size " << largest;
    input().action_release("fire");
    EXPECT_EQ(kills, std::vector<std::string>{"crudgeon_resine"});
    EXPECT_GT(largest, 2.2f) << "he swelled on the way";
}

TEST_F(WaterCannonOnEnemiesTest, TheStreamKnocksTheScooterBackWithoutCostingHealth) {
    GrobbScooter* scooter = place<GrobbScooter>(GrobbScooter::SCENE_PATH, 170);
    input().action_press("fire");
    // States are compared by address with the scooter's own knockback state. The wait ends in the
    // first frame that shows it, before the push has had time to die away.
    ASSERT_TRUE(run_until([&] { return scooter->state_machine->current_state == scooter->knockback_state; }, 60))
        << "the first droplets reached it";
    input().action_release("fire");
    // The scooter stands to the right of the hero, so away from him is positive x.
    EXPECT_GT(scooter->velocity.x, 0) << "pushed away from the hero";
    EXPECT_EQ(scooter->current_health, scooter->health);
    EXPECT_FALSE(scooter->is_dead);
}

}  // namespace
}  // namespace game::testing
