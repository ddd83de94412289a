// Level 1 played as a run that dies once in every room (respawn_fixture.h): the hero comes back
// at the level start, then at the last phone paid for.
#include <gtest/gtest.h>

#include "tests/game/entities/world/respawn_fixture.h"

namespace game::testing {
namespace {

class Level1DeathsTest : public RespawnFixture {
protected:
    void SetUp() override {
        start();
        load("level1");
    }
};

TEST_F(Level1DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    // The rooms in the order the route meets them, and the phones along it.
    const engine::Vec2 expected = die_in_each_room({
        {"Room_1", {80, 200}, nullptr},        {"Room_2", {344, 120}, nullptr},
        {"Room_3", {864, 196}, "Phone_1"},     {"Room_4", {1280, 120}, nullptr},
        {"Room_5", {1616, 420}, nullptr},      {"Room_6", {1896, 168}, "Phone_2"},
        {"Room_7", {2440, 280}, nullptr},      {"Room_8", {2744, 420}, nullptr},
        {"Room_9", {2856, 168}, "Phone_3"},    {"Room_10", {3486, 150}, nullptr},
        {"Room_11", {4016, 176}, nullptr},     {"Room_12", {4476, 200}, "Phone_4"},
    });
    // Coins short of the price leave the respawn point where it is.
    data().current_coins = SavePhone::PRICE - 1;
    phone("Phone_1")->pay();
    die_at({1280, 120});
    EXPECT_LT(hero()->global_position().distance_to(expected), 2.0f) << "still at the last phone paid for";
}

}  // namespace
}  // namespace game::testing
