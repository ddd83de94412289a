#pragma once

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
