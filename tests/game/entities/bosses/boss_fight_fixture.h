#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/signal.h"
#include "engine/render/animation_player.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// What every boss fight test needs: the hero of the arena, a hero sturdy enough for a long
// fight, a simple fighter that holds fire facing the boss, and pictures of the moment.
class BossFightFixture : public GameFixture {
protected:
    Player* hero() const { return ServiceLocator::player_instance(); }

    // A hero who can take a long fight: the arena fills his health up to this at the spawn.
    void make_hero_sturdy(int health = 100000) {
        PlayerData& data = *Global::instance()->player_data;
        data.max_health = health;
        data.current_health = health;
    }
    // What the fighter aims at (the boss), or null (a fixture that fights its own way).
    virtual engine::Node2D* fight_target() const { return nullptr; }
    // One frame of the fighter: fire held, and a tap toward the boss when it is behind him (a
    // fixture whose boss wants other tactics gives its own).
    virtual void fight_frame() {
        Player* player = hero();
        const engine::Node2D* target = fight_target();
        if (!player || !target) {
            run_frames(1);
            return;
        }
        input().action_press("fire");
        const float to_boss = target->global_position().x - player->global_position().x;
        const char* toward = to_boss < 0 ? "left" : "right";
        const bool wrong_way = (to_boss < 0) != (player->facing() < 0);
        if (wrong_way) input().action_press(toward);
        run_frames(1);
        input().action_release("left");
        input().action_release("right");
    }
    // Fights until `done` holds or `max_frames` have run.
    bool fight_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            fight_frame();
        }
        return done();
    }
    // What a fight leaves to compare: the running frames (pauses left out) at which its marks
    // came (the boss's stages or phases, its fall), and where and how the hero ended.
    struct FightRecord {
        std::vector<int> frames;
        float hero_x = 0;
        int hero_health = 0;
        bool operator==(const FightRecord&) const = default;
    };
    // The hero's end of a fight record.
    void finish_record(FightRecord& record) {
        record.hero_x = hero()->global_position().x;
        record.hero_health = Global::instance()->player_data->current_health;
    }
    // The same fight twice on fresh games, the second paused 5 s in each part by `fight`: the
    // records match, with `marks` marks each.
    void expect_pauses_change_nothing(size_t marks, const std::function<void()>& load_arena,
                                      const std::function<FightRecord(double pause_sec)>& fight) {
        FightRecord records[2];
        for (int run = 0; run < 2; ++run) {
            std::filesystem::remove_all(data_dir + "/save");
            restart();
            start();
            make_hero_sturdy();
            load_arena();
            records[run] = fight(run == 0 ? 0.0 : 5.0);
        }
        EXPECT_EQ(records[0].frames.size(), marks);
        EXPECT_EQ(records[0].frames, records[1].frames);
        EXPECT_EQ(records[0].hero_x, records[1].hero_x);
        EXPECT_EQ(records[0].hero_health, records[1].hero_health);
    }
    // Pages on through the outro with confirms until the level `key` has loaded and its hero
    // stands on the floor; false when it does not come.
    bool confirm_into_level(const std::string& key) {
        bool arrived = false;
        for (int i = 0; i < 60 * 120 && !arrived; i += 10) {
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
            run_frames(9);
            arrived = SceneManager::instance()->current_level == key;
        }
        return arrived &&
               run_until([&] { return !SceneManager::instance()->is_loading && hero() && hero()->is_on_floor(); }, 900);
    }
    // Confirms every 10 frames (dialog lines and outro pages) until `done` holds.
    bool confirm_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; i += 10) {
            if (done()) return true;
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
            run_frames(9);
        }
        return done();
    }
    // Whether a hit on the hero now costs him health (not while something shields him).
    bool a_hit_costs_the_hero_health() {
        const int before = Global::instance()->player_data->current_health;
        hero()->take_damage(1, {1, 0}, 0, "test");
        return Global::instance()->player_data->current_health < before;
    }
    // Frames from the next emission of `beaten` (the boss's death signal) to the hero's win pose;
    // -1 when either does not come within `max_frames`.
    int frames_to_win_pose(engine::Signal<>& beaten, int max_frames) {
        bool emitted = false;
        const engine::ConnectionId id = beaten.connect([&emitted] { emitted = true; }, engine::CONNECT_ONE_SHOT);
        if (!run_until([&] { return emitted; }, max_frames)) {
            beaten.disconnect(id);
            return -1;
        }
        for (int frames = 0; frames < max_frames; ++frames) {
            if (hero() && hero()->animator->assigned_animation() == Player::WIN_ANIMATION) return frames;
            run_frames(1);
        }
        return -1;
    }
    // With MEKKANAUT_BOSS_SHOTS set to a folder, keeps the picture of the moment as NAME.png.
    void save_shot(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_BOSS_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png((std::filesystem::path(folder) / (name + ".png")).string());
    }
};

}  // namespace game::testing
