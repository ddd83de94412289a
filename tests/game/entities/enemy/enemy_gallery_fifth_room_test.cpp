// The six kinds of the enemy gallery's fifth room, met as a player meets them: the bomber lobs
// his bomb, the shooter fires, the scooter charges between the blocks, the driller creeps
// along its top, the resin thrower is blown up by water until he pops, and the pistol runs
// once the hero has stood near him. MEKKANAUT_ENEMY_SHOTS=<folder> keeps a picture of each
// moment.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_jump_state.h"
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"
#include "game/entities/enemy/crudgeon_resine/debris.h"
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_bomb.h"
#include "game/entities/enemy/snarvel_driller/snarvel_driller.h"
#include "game/entities/enemy/snarvel_shooter/snarvel_shooter.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "tests/game/entities/enemy/bullet_watch.h"
#include "tests/game/entities/enemy/enemy_gallery_fixture.h"

namespace game::testing {
namespace {

// The room's floor top and the block in its middle (x 1120 to 1168, top at y 160).
constexpr float FLOOR_Y = 208;
constexpr float BLOCK_LEFT = 1120;
constexpr float BLOCK_RIGHT = 1168;
constexpr float BLOCK_TOP = 160;
// The second block, as high, from x 1232 to the room's right wall.
constexpr float SECOND_BLOCK_LEFT = 1232;

class EnemyGalleryFifthRoomTest : public EnemyGalleryFixture {
protected:
    void SetUp() override {
        EnemyGalleryFixture::SetUp();
        bomber = find<SnarvelBomber>();
        shooter = find<SnarvelShooter>();
        driller = find<SnarvelDriller>();
        resine = find<CrudgeonResine>();
        pistol = find<CrudgeonPistol>();
        scooter = find<GrobbScooter>();
        ASSERT_TRUE(bomber && shooter && driller && resine && pistol && scooter);
    }
    template <class Kind>
    int count_of() const {
        int n = 0;
        std::vector<engine::Node*> stack{tree->root()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            for (engine::Node* child : node->get_children()) stack.push_back(child);
            n += dynamic_cast<Kind*>(node) != nullptr;
        }
        return n;
    }
    void picture(const std::string& name) { EnemyGalleryFixture::picture("room5_" + name); }
    SnarvelBomber* bomber = nullptr;
    SnarvelShooter* shooter = nullptr;
    SnarvelDriller* driller = nullptr;
    CrudgeonResine* resine = nullptr;
    CrudgeonPistol* pistol = nullptr;
    GrobbScooter* scooter = nullptr;
};

TEST_F(EnemyGalleryFifthRoomTest, TheHeroMeetsTheSixAndDealsWithEach) {
    run_seconds(0.5);
    for (Enemy* enemy : std::initializer_list<Enemy*>{bomber, shooter, driller, resine, pistol, scooter}) {
        EXPECT_TRUE(enemy->is_asleep()) << enemy->telemetry_name() << " sleeps out of sight";
    }
    // Into the room, between the shooter and the bomber.
    hero->set_global_position({1084, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return bomber->is_on_screen() && pistol->is_on_screen(); }, 120)) << "the view moved on";
    picture("arrival");

    // The bomber lobs a bomb at the hero 40 px away; the shooter fires at him.
    ASSERT_TRUE(run_until([&] { return count_of<SnarvelBomberBomb>() > 0; }, 90)) << "a bomb";
    run_frames(12);
    picture("bomb_in_flight");
    BulletWatch watch;
    ASSERT_TRUE(run_until([&] { return !watch.new_bullets(tree->root()).empty(); }, 60 * 3)) << "a shot";
    run_frames(4);
    picture("shot");
    EXPECT_FALSE(hits.empty()) << "something reached the hero";

    // The scooter charged at once and rides between the two blocks; the driller creeps on the
    // first one's top.
    EXPECT_EQ(scooter->state_machine->current_state, scooter->run_state);
    EXPECT_GE(scooter->global_position().x, BLOCK_RIGHT);
    EXPECT_LE(scooter->global_position().x, SECOND_BLOCK_LEFT);
    EXPECT_NEAR(driller->global_position().y, BLOCK_TOP - 7, 0.5f);
    EXPECT_GT(driller->global_position().x, BLOCK_LEFT);
    EXPECT_LT(driller->global_position().x, BLOCK_RIGHT);

    // Water on the resin thrower: he swells, and the ninth hit pops him.
    for (int i = 0; i < 5; ++i) resine->take_damage(0, {1, 0});
    run_frames(2);
    picture("resine_swollen");
    for (int i = 0; i < 4; ++i) resine->take_damage(0, {1, 0});
    run_frames(6);
    picture("resine_popped");
    EXPECT_GE(count_of<ResineDebris>(), 12);
    EXPECT_EQ(kills, std::vector<std::string>{"crudgeon_resine"});

    // On top of the first block, near the pistol on the second: a second later he runs, hops
    // the gap's edge and fires.
    hero->set_global_position({1160, BLOCK_TOP - 1});
    ASSERT_TRUE(run_until([&] { return pistol->state_machine->current_state == pistol->run_state; }, 90));
    bool hopped = false;
    ASSERT_TRUE(run_until([&] {
        hopped = hopped || pistol->state_machine->current_state == pistol->jump_state;
        return hopped && pistol->is_on_floor();
    }, 120)) << "off the second block's edge";
    run_frames(10);
    picture("pistol_running");

    // Shot down, one by one; a touched helmet takes a hit of its own.
    for (Enemy* enemy : std::initializer_list<Enemy*>{bomber, shooter, driller, pistol, scooter}) {
        for (int shot = 0; shot < 2 && !enemy->is_dead && enemy->is_on_screen(); ++shot) {
            enemy->take_damage(enemy->current_health, {1, 0});
        }
    }
    run_frames(8);
    picture("dying");
    for (const char* name : {"snarvel_bomber", "snarvel_shooter", "snarvel_driller", "crudgeon_pistol", "grobb_scooter"}) {
        EXPECT_NE(std::find(kills.begin(), kills.end(), name), kills.end()) << name;
    }
}

}  // namespace
}  // namespace game::testing
