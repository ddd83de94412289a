/*
 * Turns the exit's departure into a coroutine that awaits the outro, if cut_scene still holds one,
 * before calling the base leave().
 */
#include "game/entities/world/levels/boss_stand_in_exit.h"

#include "game/entities/world/levels/outro_cut_scenes.h"

namespace game {

BossStandInExit::BossStandInExit(std::string name) : LevelChangeArea(std::move(name)) {}

void BossStandInExit::leave() { run_task(play_outro_and_leave()); }

engine::Task BossStandInExit::play_outro_and_leave() {
    if (OutroCutScenes* outro = cut_scene.get()) co_await outro->start();
    LevelChangeArea::leave();
}

}  // namespace game
