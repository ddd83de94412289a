// The level-5 arena around its fight: the intro dialog once per save while the walk-in and the
// entrance play on every arrival, the walk-in's time limit, and the girder's layout, which
// leaves the floor and the barricades safe under it at its full descent.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_5_boss.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "tests/game/entities/bosses/level5_arena_fixture.h"

namespace game::testing {
namespace {

class Level5BossTest : public Level5ArenaFixture {
protected:
    void SetUp() override {
        start();
        make_hero_sturdy();
        EventBus::instance()->show_dialog_with_portrait.connect([this](DialogResource*) { ++dialogs; });
        EventBus::instance()->on_player_take_damage.connect([this](int, const std::string& source) {
            if (source == SpikeGirder::SOURCE) ++spike_hits;
        });
    }
    int dialogs = 0;
    int spike_hits = 0;
};

TEST_F(Level5BossTest, TheIntroDialogPlaysOnTheFirstArrivalOnlyTheWalkInAndEntranceEveryTime) {
    for (int arrival = 1; arrival <= 2; ++arrival) {
        SCOPED_TRACE(arrival);
        load_arena();
        EXPECT_EQ(dialogs, 1);
        // He spawns left of his mark and walks in to it on every arrival.
        EXPECT_LT(arena()->player_spawn_point->global_position().x, arena()->player_move_point->global_position().x);
        EXPECT_FLOAT_EQ(hero()->global_position().x, arena()->player_move_point->global_position().x);
        EXPECT_TRUE(boss()->visible());
        EXPECT_EQ(boss()->phase, 1);
    }
}

// A move point inside the wall: the walk-in gives up after 3 s and snaps the hero to its x.
TEST_F(Level5BossTest, ABlockedWalkInEndsAfterThreeSecondsWithTheHeroAtTheTargetX) {
    int frames = 0;
    SceneManager::instance()->load_level(Level5Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return arena() != nullptr; }, 600));
    arena()->player_move_point->set_global_position({4, 192});
    ASSERT_TRUE(run_until([&] { return arena()->moving_player(); }, 600));
    while (arena()->moving_player() && frames < 600) {
        run_frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 2) << "3.0 s";
    EXPECT_FLOAT_EQ(hero()->global_position().x, 4);
}

// At its full descent the girder's spikes pass over a standing hero anywhere under it, on the
// floor and on the barricades; a jump under it is lethal.
TEST_F(Level5BossTest, UnderTheFullyDescendedGirderTheFloorIsSafeAndAJumpIsNot) {
    load_arena();
    boss()->active = false;
    SpikeGirder* girder = arena()->girder;
    ASSERT_TRUE(girder);
    girder->start();
    const float hanging_y = girder->global_position().y;
    run_seconds(10);
    EXPECT_NEAR(girder->global_position().y, hanging_y + 120, 0.01);
    for (float x = 72; x <= 184; x += 6) {
        const bool on_barricade = (x >= 96 && x <= 104) || (x >= 152 && x <= 160);
        hero()->set_global_position({x, on_barricade ? 176.0f : 192.0f});
        hero()->velocity = {};
        run_frames(6);
        ASSERT_EQ(spike_hits, 0) << "standing at x " << x;
    }
    hero()->set_global_position({128, 192});
    run_frames(10);
    input().action_press("jump");
    ASSERT_TRUE(run_until([&] { return hero()->is_dead; }, 90)) << "the spikes kill a jump under them";
    input().action_release("jump");
    EXPECT_EQ(spike_hits, 1);
}

}  // namespace
}  // namespace game::testing
