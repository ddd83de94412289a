// The player record: its defaults, completing records of older saves, the stored form.
#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "game/entities/player/player_data.h"
#include "game/game_classes.h"

namespace game::testing {
namespace {

using engine::Dictionary;
using engine::Variant;

// Checks three promises of the player record: what a new one holds, which gaps ensure_defaults
// fills, and how the stored form survives a round trip and damaged input. Records are built
// directly, with no scene or hero. The weapon and upgrade maps are keyed by plain ints, so enum
// values are cast before a lookup, and a new PlayerData() serves as the yardstick for expected
// defaults.
int key(Global::UpgradeType type) { return static_cast<int>(type); }

// The stored form is the record of the fields registered with the player's classes.
class PlayerDataTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so within one process both registrations run
    // repeatedly and have to tolerate that.
    PlayerDataTest() {
        engine::register_engine_classes();
        register_game_classes();
    }
};

TEST_F(PlayerDataTest, AFreshRecordOwnsOnlyTheLaserWithItsUpgradeComplete) {
    const PlayerData record;
    EXPECT_EQ(record.current_scene, 2);
    EXPECT_EQ(record.current_health, 20);
    EXPECT_EQ(record.max_energy, 100);
    EXPECT_EQ(record.max_coins, 99);
    EXPECT_EQ(record.current_weapon, Global::WeaponType::LASER);
    EXPECT_EQ(record.player_scene, "entities/player/player");
    ASSERT_EQ(record.weapons.size(), static_cast<size_t>(Global::WEAPON_TYPE_COUNT));
    for (const auto& [weapon, owned] : record.weapons) EXPECT_EQ(owned, weapon == 0) << weapon;
    ASSERT_EQ(record.upgrades.size(), static_cast<size_t>(Global::UPGRADE_TYPE_COUNT));
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::LASER)),
              (Dictionary{{"done", true}, {"count", 3}, {"max_count", 3}, {"parts", false}}));
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::BOMB)),
              (Dictionary{{"done", false}, {"count", 0}, {"max_count", 3}, {"parts", Dictionary{{4, false}, {5, false}, {6, false}}}}));
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::ENERGYGUN)).get("parts", {}),
              Variant(Dictionary{{25, false}, {26, false}, {27, false}}));
    // Fresh maps each time.
    PlayerData other;
    // Changes a nested dictionary in one record: if the defaults were shared between records, the
    // count of 1 would show up in the other.
    other.upgrades[key(Global::UpgradeType::BOMB)].set("count", 1);
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::BOMB)).get("count", {}), Variant(0));
}

TEST_F(PlayerDataTest, EnsureDefaultsAddsMissingEntriesOnly) {
    PlayerData record;
    record.weapons.erase(static_cast<int>(Global::WeaponType::ENERGYGUN));
    record.upgrades.erase(key(Global::UpgradeType::ENERGYGUN));
    // Presence is judged by the outer key alone: the two erased entries come back, while this one,
    // without done, max_count and parts, counts as present.
    record.upgrades[key(Global::UpgradeType::BOMB)] = Dictionary{{"count", 2}};
    record.ensure_defaults();
    EXPECT_FALSE(record.weapons.at(static_cast<int>(Global::WeaponType::ENERGYGUN)));
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::ENERGYGUN)), PlayerData().upgrades.at(key(Global::UpgradeType::ENERGYGUN)));
    // An existing entry stays as it is, keys missing inside it included.
    EXPECT_EQ(record.upgrades.at(key(Global::UpgradeType::BOMB)), (Dictionary{{"count", 2}}));
}

TEST_F(PlayerDataTest, TheStoredFormReadsBackAndToleratesMissingUnknownAndMistypedFields) {
    PlayerData record;
    record.current_coins = 17;
    record.current_weapon = Global::WeaponType::BOMB;
    record.run_time_sec = 12.5;
    record.weapons[1] = true;
    const engine::Record stored = record.to_record();
    // The save file's keys, in their stored order.
    const char* keys[] = {"current_scene", "current_scene_start_position", "max_health", "current_health",
                          "max_energy", "current_energy", "max_coins", "current_coins", "current_weapon",
                          "run_time_sec", "player_scene", "current_camera", "weapons", "upgrades"};
    // Has to stop the test on a mismatch, because the loop below indexes the stored keys by the
    // expected count.
    ASSERT_EQ(stored.fields.keys().size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(stored.fields.keys()[i], Variant(keys[i])) << i;
    EXPECT_EQ(stored.class_name, "PlayerData");
    EXPECT_EQ(stored.fields.get("current_weapon", {}), Variant(static_cast<int>(Global::WeaponType::BOMB)));
    EXPECT_EQ(stored.fields.get("weapons", {}).get_if<Dictionary>()->get(1, false), Variant(true));
    // The fallback 1 tells a missing key from an empty value: the field is stored, holding
    // nothing.
    EXPECT_EQ(stored.fields.get("current_camera", 1), Variant());
    EXPECT_EQ(PlayerData::from_record(stored)->to_record(), stored);

    engine::Record odd = stored;
    odd.fields.erase("run_time_sec");
    odd.fields.set("no_such_field", 3);
    odd.fields.set("current_health", "lots");
    // An integer like the stored value, yet not accepted as a weapon: loading gives LASER, not the
    // BOMB stored before.
    odd.fields.set("current_weapon", 40);
    odd.fields.set("weapons", "none");
    const auto loaded = PlayerData::from_record(odd);
    EXPECT_EQ(loaded->run_time_sec, 0.0);
    EXPECT_EQ(loaded->current_health, 20);
    EXPECT_EQ(loaded->current_weapon, Global::WeaponType::LASER);
    EXPECT_EQ(loaded->weapons, PlayerData().weapons);
    // A bad field costs only itself: the 17 coins arrive although their neighbours fell back to
    // defaults.
    EXPECT_EQ(loaded->current_coins, 17);
}

}  // namespace
}  // namespace game::testing
