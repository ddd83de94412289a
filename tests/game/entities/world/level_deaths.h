#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "game/entities/interactable/save_phone.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {

// A level played as a run that dies once in every room, in the order the rooms are met: until a
// phone is paid for the hero comes back at the level start, after that at the last phone paid
// for, with full health, whatever room he died in.
class LevelDeathsFixture : public LevelFixture {
protected:
    struct Step {
        const char* room;
        engine::Vec2 at;           // where he dies (a spot inside the room)
        const char* pay_at_phone;  // a phone paid for before that death (or none)
    };

    PlayerData& data() { return *Global::instance()->player_data; }
    SavePhone* phone(const std::string& name) const {
        return level() ? level()->get_node_or_null<SavePhone>("Map/Objects/" + name) : nullptr;
    }
    // Puts the hero at `at`, kills him there and waits until the level has brought him back.
    void die_at(engine::Vec2 at) {
        hero()->set_global_position(at);
        hero()->velocity = {};
        run_frames(3);
        engine::WeakRef<Player> dead(hero());
        hero()->kill_player({0, -1}, 100);
        ASSERT_TRUE(run_until([&] { return !dead.get() && hero() && !hero()->is_dead; }, 1200)) << "respawned";
        run_frames(30);
    }
    // Dies at each step's spot, paying at its phone first where it names one, and checks where
    // and how the hero comes back; then a phone paid for with a coin too few changes nothing
    // (`unpaid_phone`, then a death at `unpaid_death`).
    void expect_respawns(const std::vector<Step>& steps, const char* unpaid_phone, engine::Vec2 unpaid_death) {
        engine::Vec2 expected = hero()->global_position();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.room);
            if (step.pay_at_phone) {
                SavePhone* paid = phone(step.pay_at_phone);
                ASSERT_NE(paid, nullptr) << step.pay_at_phone;
                data().current_coins = SavePhone::PRICE;
                paid->pay();
                expected = paid->global_position();
                ASSERT_EQ(data().current_scene_start_position, expected) << "the phone holds the respawn point";
            }
            const Room* where = level()->room_controller->find_room_at_position(step.at);
            ASSERT_NE(where, nullptr);
            ASSERT_EQ(where->name(), step.room) << "the death spot lies in its room";
            die_at(step.at);
            EXPECT_LT(hero()->global_position().distance_to(expected), 2.0f)
                << "back at " << expected.x << "," << expected.y << ", not " << hero()->global_position().x << ","
                << hero()->global_position().y;
            EXPECT_EQ(data().current_health, data().max_health);
            EXPECT_FALSE(hero()->is_dead);
        }
        // Coins short of the price leave the respawn point where it is.
        data().current_coins = SavePhone::PRICE - 1;
        phone(unpaid_phone)->pay();
        die_at(unpaid_death);
        EXPECT_LT(hero()->global_position().distance_to(expected), 2.0f) << "still at the last phone paid for";
    }
};

}  // namespace game::testing
