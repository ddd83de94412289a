#pragma once

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/level_5_boss.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {

// The whole game with the level-5 boss level loaded the way the story loads it.
class Level5ArenaFixture : public BossFightFixture {
protected:
    // A dialog of one line of the boss and one of the hero.
    static DialogResource test_dialog() {
        DialogResource dialog;
        DialogTextEvent boss_line;
        boss_line.character = "grimshank";
        boss_line.text = "...";
        dialog.add(boss_line);
        DialogTextEvent hero_line;
        hero_line.character = Level5Boss::PLAYER_PLACEHOLDER;
        hero_line.text = "!";
        hero_line.is_end_of_dialog = true;
        dialog.add(hero_line);
        return dialog;
    }
    Level5Boss* arena() const { return hero() ? dynamic_cast<Level5Boss*>(hero()->get_parent()) : nullptr; }
    GrimshankBoss* boss() const { return arena() ? arena()->level_boss() : nullptr; }
    SpikeGirder* girder() const { return arena() ? arena()->girder : nullptr; }

    bool girder_hangs() const { return girder() && !girder()->is_destroyed(); }
    // Where the fighter aims: the boss's chest, or the girder while it hangs in phase 2.
    engine::Vec2 aim() const {
        if (boss()->phase == 2 && girder_hangs()) return girder()->global_position() + engine::Vec2{0, 8};
        return boss()->global_position() + engine::Vec2{0, -14};
    }
    // Whether the hero stands under the girder's spikes (a jump there would be his last).
    bool under_girder() const {
        return girder_hangs() && std::abs(hero()->global_position().x - girder()->global_position().x) < GIRDER_REACH;
    }
    static constexpr float GIRDER_REACH = 60;
    // One frame of the hero's fighter against Grimshank: fire held, facing the target, a jump when it is above his shots;
    // out from under the girder first.
    void grimshank_fight_frame() {
        Player* player = hero();
        if (!player || !boss()) {
            run_frames(1);
            return;
        }
        const engine::Vec2 target = aim();
        input().action_press("fire");
        const float to_target = target.x - player->global_position().x;
        const bool wrong_way = (to_target < 0) != (player->facing() < 0);
        // In phase 2 he takes his stand just left of the girder's reach.
        const float stand_x = girder_hangs() ? girder()->global_position().x - GIRDER_REACH - 4 : 0;
        const bool walking = boss()->phase == 2 && girder_hangs() && player->is_on_floor() &&
                             std::abs(player->global_position().x - stand_x) > 4;
        const bool sheltered = under_girder() || walking;
        if (walking) {
            input().action_press(player->global_position().x < stand_x ? "right" : "left");
        } else if (under_girder()) {
            input().action_press(player->global_position().x < girder()->global_position().x ? "left" : "right");
        } else if (wrong_way) {
            input().action_press(to_target < 0 ? "left" : "right");
        }
        const bool above = target.y < player->global_position().y - 24;
        if (above && !sheltered && player->is_on_floor() && jump_held_ == 0) jump_held_ = JUMP_HOLD_FRAMES;
        if (jump_held_ > 0) input().action_press("jump");
        run_frames(1);
        input().action_release("left");
        input().action_release("right");
        if (jump_held_ > 0 && --jump_held_ == 0) input().action_release("jump");
    }
    static constexpr int JUMP_HOLD_FRAMES = 40;
    int jump_held_ = 0;
    // Loads the arena and runs until the fight has started, paging the intro dialog on;
    // `arrived` runs as soon as the hero is placed, before the walk-in.
    void load_arena(const std::function<void(Level5Boss&)>& arrived = {}) {
        engine::WeakRef<Level5Boss> previous = arena();
        SceneManager::instance()->load_level(Level5Boss::MAP_KEY);
        ASSERT_TRUE(run_until([&] { return arena() && arena() != previous.get(); }, 600));
        if (!arena()->intro_dialog) arena()->intro_dialog = test_dialog();
        if (arrived) arrived(*arena());
        // The dialog pages on with confirms; the battle's start is then waited for frame by frame.
        ASSERT_TRUE(confirm_until(
            [&] { return arena()->battle_running() || Storage::get().is_cutscene_seen(Level5Boss::INTRO_DIALOG_SEEN_KEY); },
            60 * 30))
            << "the dialog ends";
        ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 5)) << "the intro ends";
    }
};

}  // namespace game::testing
