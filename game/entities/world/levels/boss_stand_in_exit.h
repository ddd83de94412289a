#pragma once

#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "game/entities/world/environment/level_change_area.h"

namespace game {

class OutroCutScenes;

// The exit of a boss level whose fight is not built yet: the hero walking into it is frozen
// as at a level exit, the level's outro (when it has one) plays to its end, and then the next
// level loads, so the story runs on as it will after the fight.
class BossStandInExit : public LevelChangeArea {
public:
    explicit BossStandInExit(std::string name = "BossStandInExit");

    // The outro played before the next level loads; none loads it at once.
    engine::WeakRef<OutroCutScenes> cut_scene;

protected:
    void leave() override;

private:
    engine::Task play_outro_and_leave();
};

}  // namespace game
