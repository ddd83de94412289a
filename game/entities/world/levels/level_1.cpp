/*
 * Extends the base level's game-ready steps with a hint that two flags in the NPC save section
 * control: one asks for it, the other records that it was shown.
 */
#include "game/entities/world/levels/level_1.h"

#include "engine/core/weak_ref.h"
#include "game/entities/player/player.h"
#include "game/entities/player/speech_bubble.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

Level1::Level1() : BaseLevel("level_1", SceneManager::Levels::Level1, "level1") {
    level_music_intro = "audio/music/level1_intro";
    level_music = "audio/music/level1_loop";
}

engine::Task Level1::on_game_ready() {
    co_await BaseLevel::on_game_ready();
    co_await show_crawl_hint();
}

engine::Task Level1::show_crawl_hint() {
    Storage* storage = Storage::instance();
    if (!storage || !storage->load(Storage::SaveSection::NPC, CRAWL_HINT_PENDING_KEY, false).as_bool()) co_return;
    // Cleared before the seen flag is checked, so a request made after the hint was shown is used
    // up too.
    storage->save(Storage::SaveSection::NPC, CRAWL_HINT_PENDING_KEY, false, true);
    if (storage->load(Storage::SaveSection::NPC, CRAWL_HINT_SEEN_KEY, false).as_bool()) co_return;
    engine::WeakRef<Player> hero(ServiceLocator::player_instance());
    if (!hero.get() || !hero.get()->speech_bubble) co_return;
    // Saved before the first phrase, so a hint cut short does not come back.
    storage->save(Storage::SaveSection::NPC, CRAWL_HINT_SEEN_KEY, true, true);
    for (const char* phrase : CRAWL_HINT_PHRASES) {
        // The hero can disappear or die during the wait, so he is looked up again for each phrase.
        Player* player = hero.get();
        if (!player || player->is_dead) co_return;
        player->speech_bubble->set_phrase(phrase);
        player->speech_bubble->show();
        co_await engine::wait_seconds(CRAWL_HINT_PHRASE_TIME, false);
    }
    if (Player* player = hero.get()) player->speech_bubble->hide();
}

}  // namespace game
