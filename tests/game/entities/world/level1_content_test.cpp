// Level 1's content against its budget: the enemies by kind and the barrels, the phones, safes,
// capsules, coins and health packs, and the rules that place them: enemies and barrels in their
// room's rebuilt container, pickups and phones outside every container (so that they cannot be
// farmed or lost), no enemy in a room with a phone; and the low targets that only a crouched
// shot reaches come after a sign that teaches firing crouched.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/game/entities/world/level_content.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/level_targets.h"

namespace game::testing {
namespace {

using PickupType = Pickable::PickupType;

class Level1ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level1");
    }
    LevelContent read() const { return read_level_content(*level()); }
};

TEST_F(Level1ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesCoinsAndPacks) {
    const LevelContent c = read();
    const std::map<std::string, int> enemies = {
        {"entities/enemy/bat/bat", 5},
        {"entities/enemy/knife_duck/knife_duck", 1},
        {"entities/enemy/snarvel_bomber/snarvel_bomber", 1},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", 2},
        {"entities/enemy/snarvel_jackhammer/snarvel_jack_hammer", 4},
        {"entities/enemy/snarvel_shield/snarvel_shield", 3},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 2},
        {"entities/enemy/snarvel_shovel/snarvel_with_shovel", 1},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 2},
        {"entities/enemy/turtle/turtle", 1},
    };
    expect_budget(c, {enemies, "22 enemies of ten kinds", 3, 4, 3, 25, 45, 15, 2, 1});

    EXPECT_EQ(c.capsule_parts, (std::set<int>{4, 5, 6, 7})) << "the three bomb parts and the first missile part";

    expect_phones_apart_from_enemies_and_one_by_the_exit(*level(), c);
}

// Every breakable and every enemy on the ground, with the floor the hero shoots it from
// (level_targets.h); a target only a crouched shot reaches needs the crouch-and-fire sign before it.
TEST_F(Level1ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
    const LaserTargets reach = laser_targets(*level(), *hero());
    ASSERT_GE(reach.targets.size(), 20u) << "the breakables and the ground enemies";
    expect_targets_reached(reach);
}

}  // namespace
}  // namespace game::testing
