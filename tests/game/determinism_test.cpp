// The whole game run as the program runs it headless (--headless --scene=test_level, the real
// main loop and its frame clock), the hero played by a scripted input feed for 3000 frames.
// Every frame the hero's place, speed, posture and form are hashed, every tenth frame every
// collision object in the tree (place, speed, floor contact, what areas overlap), and the
// game-wide signals as they are emitted. The hash is pinned; a second run under CPU load
// (busy threads and frames that sleep) must give the same figure, since every clock a headless
// run reads advances by the simulated frame, never by the wall clock.
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_classes.h"
#include "engine/core/application.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/user_data_dir.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/game_classes.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"

namespace game::testing {
namespace {

constexpr int RUN_FRAMES = 3000;

// Walks, jumps, double taps, turns, crouches, stands still and jumps again; frame numbers
// count from the first frame of the run.
constexpr const char* HERO_SCRIPT = R"(
240 action right down 1
420 action jump down 1
440 action jump up 1
700 action jump down 1
712 action jump up 1
900 action right up 1
906 action right down 1
912 action right up 1
918 action right down 1
1100 action right up 1
1110 action left down 1
1300 action jump down 1
1330 action jump up 1
1500 action left up 1
1520 action crouch down 1
1600 action crouch up 1
1900 action left down 1
1906 action left up 1
1912 action left down 1
2000 action left up 1
2010 action right down 1
2200 action jump down 1
2203 action jump up 1
2400 action right up 1
2700 action jump down 1
2720 action jump up 1
)";

class WorldHash {
public:
    void mix_bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void mix(const T& plain) {
        mix_bytes(&plain, sizeof plain);
    }
    void mix(const std::string& text) {
        mix(text.size());
        mix_bytes(text.data(), text.size());
    }
    void mix(engine::Vec2 v) {
        mix(v.x);
        mix(v.y);
    }

    uint64_t value = 14695981039346656037ull;
};

// The load a run is played under: threads that keep cores busy, and frames that sleep.
struct Load {
    int busy_threads = 0;
    // Every n-th frame sleeps `sleep_msec` (0: none).
    int sleep_every = 0;
    int sleep_msec = 0;
};

class GameDeterminismTest : public ::testing::Test {
protected:
    GameDeterminismTest() {
        // What the program registers at start-up.
        engine::register_engine_classes();
        engine::register_demo_classes();
        register_game_classes();
    }

    uint64_t run(const Load& load) {
        const std::string data_dir = std::string(MEKKANAUT_BINARY_DIR) + "/game_test_data/GameDeterminismTest";
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
        std::filesystem::create_directories(data_dir, ec);
        engine::UserDataDir::init(data_dir, "mekkanaut");

        std::atomic<bool> stop{false};
        std::vector<std::thread> hogs;
        for (int i = 0; i < load.busy_threads; ++i) {
            hogs.emplace_back([&stop] {
                volatile uint64_t spin = 0;
                while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
            });
        }

        WorldHash hash;
        const engine::InputScript script = engine::InputScript::from_text(HERO_SCRIPT, "hero script");
        engine::Application app(engine::CommandLine(
            {"--headless", "--scene=test_level", "--seed=7", "--quit-after=" + std::to_string(RUN_FRAMES)}));
        engine::Input& input = app.tree().input();
        input.set_feed(&script);
        int frame = 0;
        int hero_frames = 0;
        app.tree().process_frame.connect([&] {
            ++frame;
            if (load.sleep_every > 0 && frame % load.sleep_every == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(load.sleep_msec));
            }
            if (const Player* hero = ServiceLocator::player_instance()) {
                ++hero_frames;
                hash.mix(hero->global_position());
                hash.mix(hero->velocity);
                hash.mix(hero->is_on_floor());
                hash.mix(static_cast<int>(hero->current_form));
                const PlayerBaseState* state = hero->state_machine->current_state;
                hash.mix(state ? state->name() : std::string());
            }
            if (frame % 10 == 0) mix_world(app.tree().root(), hash);
        });
        int signals = 0;
        const int code = app.run([&](engine::Application& a) {
            ASSERT_TRUE(game::setup(a));
            watch_signals(hash, signals);
        });
        input.set_feed(nullptr);
        stop = true;
        for (auto& hog : hogs) hog.join();

        EXPECT_EQ(code, 0);
        EXPECT_EQ(app.frames_run(), static_cast<uint64_t>(RUN_FRAMES));
        EXPECT_GT(hero_frames, RUN_FRAMES - 600) << "the hero is placed within the first 10 s";
        EXPECT_GT(signals, 20) << "the run changes postures";
        hash.mix(signals);
        return hash.value;
    }

private:
    static void mix_world(const engine::Node* node, WorldHash& hash) {
        if (const auto* object = dynamic_cast<const engine::CollisionObject2D*>(node)) {
            hash.mix(object->name());
            hash.mix(object->global_position());
            hash.mix(object->is_in_world());
            if (const auto* body = dynamic_cast<const engine::CharacterBody2D*>(object)) {
                hash.mix(body->velocity);
                hash.mix(body->is_on_floor());
            } else if (const auto* rigid = dynamic_cast<const engine::RigidBody2D*>(object)) {
                hash.mix(rigid->linear_velocity());
                hash.mix(rigid->sleeping());
            } else if (const auto* area = dynamic_cast<const engine::Area2D*>(object)) {
                for (const engine::Node2D* body : area->get_overlapping_bodies()) hash.mix(body->name());
                for (const engine::Area2D* other : area->get_overlapping_areas()) hash.mix(other->name());
            }
        }
        for (int i = 0; i < node->get_child_count(); ++i) mix_world(node->get_child(i), hash);
    }

    static void watch_signals(WorldHash& hash, int& signals) {
        EventBus* bus = EventBus::instance();
        ASSERT_NE(bus, nullptr);
        auto note = [&hash, &signals](const std::string& what) {
            ++signals;
            hash.mix(what);
        };
        bus->on_player_spawned.connect(nullptr, [note](Player*) { note("spawned"); });
        bus->on_player_state_changed.connect(nullptr, [note](PlayerBaseState*, PlayerBaseState* to) {
            note("state " + (to ? to->name() : std::string()));
        });
        bus->on_player_take_damage.connect(nullptr, [note](int damage, std::string source) {
            note("damage " + std::to_string(damage) + source);
        });
        bus->on_enemy_killed.connect(nullptr, [note](std::string name) { note("killed " + name); });
        bus->on_pickable_collected.connect(nullptr, [note](int type, int amount) {
            note("picked " + std::to_string(type) + " " + std::to_string(amount));
        });
        bus->room_on_active_room_changed.connect(nullptr, [note](Room*) { note("room"); });
        bus->level_on_level_loaded.connect(nullptr, [note] { note("level loaded"); });
        bus->on_game_ready.connect(nullptr, [note] { note("game ready"); });
    }
};

TEST_F(GameDeterminismTest, ScriptedHeroRunGivesThePinnedHashUnderAnyLoad) {
    const uint64_t quiet = run({});
    // Changes to the game or the engine that move anything, or change a posture or a signal,
    // show up here: update the figure on purpose.
    EXPECT_EQ(quiet, 10558560760269977948ull) << "hash " << quiet;
    // Two spinning threads (the machine is shared) and a 3 ms sleep every 7th frame: over 1 s
    // of wall time that a wall clock would show.
    const uint64_t loaded = run({2, 7, 3});
    EXPECT_EQ(loaded, quiet) << "hash under load " << loaded;
}

}  // namespace
}  // namespace game::testing
