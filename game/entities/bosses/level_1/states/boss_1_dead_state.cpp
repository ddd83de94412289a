/*
 * Runs the boss's death as a single coroutine started on entry: it swaps the music for a looping
 * blast, steps through the explosions and then signals completion. The loop sound is stopped on
 * the same path that started it, so the two calls must stay paired.
 */
#include "game/entities/bosses/level_1/states/boss_1_dead_state.h"

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/audio_manager.h"

namespace game {

Boss1DeadState::Boss1DeadState() : Boss1State("Dead", "") {}

void Boss1DeadState::on_enter(const engine::Variant&) { run_task(explode()); }

engine::Task Boss1DeadState::explode() {
    AudioManager& audio = AudioManager::get();
    audio.stop_music();
    if (BossLevel1* owner = boss()) audio.play_loop_audio(engine::AudioLibrary::get().load(owner->blow_sound));
    // With 5 animators this lasts 3 x 5 x 0.2 = 3 s; with none it is skipped.
    for (int round = 0; round < ROUNDS && !blow_points_animators.empty(); ++round) {
        for (engine::AnimatedSprite2D* explosion : blow_points_animators) {
            explosion->play("default");
            co_await BossLevel1::pausable_wait(EXPLOSION_GAP_SEC);
        }
    }
    AudioManager::get().stop_loop_audio();
    // Completion is heard by the boss's death sequence, which waits for it after the entry.
    co_await engine::next_frame();
    change_state_done.emit();
}

}  // namespace game
