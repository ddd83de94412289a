#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// Level 1's root. After a defeat in the second stage of the level-1 boss fight it shows, once
// per save, a pair of hint bubbles over the hero when the level fades in again.
class Level1 : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_1";
    static constexpr const char* CRAWL_HINT_PENDING_KEY = "boss_1_crawl_hint_pending";
    static constexpr const char* CRAWL_HINT_SEEN_KEY = "boss_1_crawl_hint_seen";
    static constexpr const char* CRAWL_HINT_PHRASES[] = {"BUBBLE_BOSS1_ROCKETS", "BUBBLE_BOSS1_CRAWL"};
    // Seconds of unpaused game time each phrase stays up.
    static constexpr double CRAWL_HINT_PHRASE_TIME = 2.5;

    Level1();

    engine::Task on_game_ready() override;

private:
    engine::Task show_crawl_hint();
};

}  // namespace game
