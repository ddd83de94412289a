// Each level of recorded_level_runs.h played from its start to its exit by its recorded input
// script, through the real program's main loop headless: the hero visits every room, the exit
// loads the boss level, a level that asks for it is finished without a health pack, and two
// replays give the same world hash (the hero's place, speed and posture every frame, every
// collision object's place every tenth frame, and the rooms entered).
//
// MEKKANAUT_LEVEL_SHOTS=<folder> writes pictures of each room 45 and 120 frames after the hero
// first enters it (named <level>_<room>_a/_b.png), and with MEKKANAUT_LEVEL_SHOT_EVERY=<n> one every
// n frames as well. MEKKANAUT_RECORD_LEVEL=<level key> records that level's script anew instead:
// the route's walk (route_walker.h) decides the presses, its jumps where the hero stops tap
// through the dialogs, Arcwright's fighter (arcwright_fighter.h) takes over in his yard, and the
// script holds what Input delivered.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "demo/demo_classes.h"
#include "engine/core/application.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/user_data_dir.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/game_classes.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"
#include "tests/game/entities/bosses/arcwright_fighter.h"
#include "tests/game/entities/world/recorded_level_runs.h"
#include "tests/game/entities/world/route_walker.h"

namespace game::testing {
namespace {

// Where a level keeps Arcwright's yard.
constexpr const char* ARCWRIGHT_YARD = "Map/Objects/ArcwrightYard";
// Frames the run may take at most (the script's own length decides; this bounds a broken map).
constexpr int MAX_FRAMES = 60 * 300;

struct RunResult {
    uint64_t hash = 14695981039346656037ull;
    std::set<std::string> rooms_entered;
    std::set<std::string> rooms;
    bool exit_reached = false;
    bool boss_level_loaded = false;
    int frames = 0;
    int deaths = 0;
    int health_packs = 0;  // health packs the hero took
};

void mix_bytes(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}
void mix(uint64_t& hash, engine::Vec2 v) { mix_bytes(hash, &v, sizeof v); }
void mix(uint64_t& hash, const std::string& text) { mix_bytes(hash, text.data(), text.size() + 1); }

void mix_world(const engine::Node& node, uint64_t& hash) {
    if (const auto* object = dynamic_cast<const engine::CollisionObject2D*>(&node)) {
        mix(hash, object->name());
        mix(hash, object->global_position());
    }
    for (int i = 0; i < node.get_child_count(); ++i) mix_world(*node.get_child(i), hash);
}

class LevelRunTest : public ::testing::TestWithParam<RecordedLevelRun> {
protected:
    LevelRunTest() {
        engine::register_engine_classes();
        engine::register_demo_classes();
        register_game_classes();
    }

    // Plays the level from a fresh save with `script` as the input feed, or records into
    // `recording` when it is given (then the walk decides the presses).
    RunResult run(const engine::InputScript& script, engine::InputScript* recording = nullptr) {
        const RecordedLevelRun& level = GetParam();
        const std::string data_dir =
            std::string(MEKKANAUT_BINARY_DIR) + "/game_test_data/LevelRunTest_" + std::string(level.level);
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
        std::filesystem::create_directories(data_dir, ec);
        engine::UserDataDir::init(data_dir, "mekkanaut");

        RunResult result;
        engine::Application app(
            engine::CommandLine({"--headless", "--scene=" + std::string(level.level), "--seed=7"}));
        engine::Input& input = app.tree().input();
        if (recording) {
            input.set_recorder(recording);
        } else {
            input.set_feed(&script);
        }
        engine::Node listener("Listener");
        int frame = 0;
        int boss_frames = 0;
        std::string shots;
        if (const char* folder = std::getenv("MEKKANAUT_LEVEL_SHOTS")) shots = folder;
        std::string room_to_shoot;
        int shoot_at = 0;
        const char* every_text = std::getenv("MEKKANAUT_LEVEL_SHOT_EVERY");
        const int shoot_every = every_text ? std::atoi(every_text) : 0;
        RouteWalker walk;
        ArcwrightFighter fighter;
        bool was_dead = false;
        bool cannon_given = false;
        app.tree().process_frame.connect([&] {
            ++frame;
            Player* hero = ServiceLocator::player_instance();
            SceneManager* scenes = SceneManager::instance();
            if (scenes && scenes->current_level == level.boss_level && !scenes->is_loading) {
                result.boss_level_loaded = true;
                // A second to settle in the boss level, then the run ends.
                if (++boss_frames > 60) app.tree().quit();
                return;
            }
            if (frame >= MAX_FRAMES) app.tree().quit();
            const auto shoot = [&](const std::string& name) {
                engine::Canvas canvas;
                engine::Renderer().render(app.tree(), canvas);
                canvas.save_png(shots + "/" + std::string(level.level) + "_" + name + ".png");
            };
            if (!room_to_shoot.empty() && (frame == shoot_at || frame == shoot_at + 75)) {
                shoot(room_to_shoot + (frame == shoot_at ? "_a" : "_b"));
                if (frame > shoot_at) room_to_shoot.clear();
            }
            if (!shots.empty() && shoot_every > 0 && frame % shoot_every == 0) shoot("frame_" + std::to_string(frame));
            if (!hero) return;
            // Given once the level has read the player record from the save.
            if (level.brings_water_cannon && !cannon_given) {
                Global::get().player_data->weapons[static_cast<int>(Global::WeaponType::WATERCANNON)] = true;
                cannon_given = true;
            }
            if (hero->is_dead && !was_dead) ++result.deaths;
            was_dead = hero->is_dead;
            mix(result.hash, hero->global_position());
            mix(result.hash, hero->velocity);
            const PlayerBaseState* state = hero->state_machine->current_state;
            mix(result.hash, state ? state->name() : std::string());
            if (frame % 10 == 0) mix_world(*app.tree().root(), result.hash);
            if (result.rooms.empty()) {
                if (auto* level = dynamic_cast<BaseLevel*>(hero->get_parent()); level && level->room_controller) {
                    for (const Room* each : level->room_controller->rooms()) result.rooms.insert(each->name());
                }
            }
            if (!recording) return;
            // Arcwright's yard takes the hero in on the way: the fighter wins it, then the walk goes on.
            const auto* yard = hero->get_parent()->get_node_or_null<ArcwrightRoom>(ARCWRIGHT_YARD);
            if (!yard || !fighter.step(input, *hero, *yard)) walk.step(input, *hero);
        });
        const int code = app.run([&](engine::Application& a) {
            ASSERT_TRUE(game::setup(a));
            EventBus::instance()->on_level_exit_reached.connect(&listener, [&] { result.exit_reached = true; });
            EventBus::instance()->on_pickable_collected.connect(&listener, [&](int type, int) {
                using Type = Pickable::PickupType;
                if (type == static_cast<int>(Type::SMALL_HEALTH_PACK) || type == static_cast<int>(Type::BIG_HEALTH_PACK)) {
                    ++result.health_packs;
                }
            });
            EventBus::instance()->room_on_active_room_changed.connect(&listener, [&](Room* room) {
                // The level's own rooms only: the boss arena that ends the run has one of its own.
                const engine::Node* controller = room ? room->get_parent() : nullptr;
                if (controller && dynamic_cast<const BaseLevel*>(controller->get_parent())) {
                    if (!shots.empty() && result.rooms_entered.insert(room->name()).second) {
                        room_to_shoot = room->name();
                        shoot_at = frame + 45;
                    }
                    result.rooms_entered.insert(room->name());
                    mix(result.hash, room->name());
                }
            });
        });
        input.set_feed(nullptr);
        input.set_recorder(nullptr);
        EXPECT_EQ(code, 0);
        result.frames = frame;
        return result;
    }
};

TEST_P(LevelRunTest, TheRecordedRunVisitsEveryRoomReachesTheBossLevelAndReplaysAlike) {
    const RecordedLevelRun& level = GetParam();
    const std::string script_path = recorded_run_script_path(level);
    if (const char* record = std::getenv("MEKKANAUT_RECORD_LEVEL"); record && level.level == record) {
        engine::InputScript recording;
        const RunResult recorded = run({}, &recording);
        ASSERT_TRUE(recorded.boss_level_loaded) << "the recording walk did not finish the level";
        std::ofstream(script_path) << "# " << level.level
                                   << " from its start to its exit: recorded by level_run_test.cpp\n"
                                   << recording.to_text();
    }
    const auto script = engine::InputScript::load_file(script_path);
    ASSERT_TRUE(script) << script_path;
    ASSERT_FALSE(script->empty());

    const RunResult first = run(*script);
    EXPECT_TRUE(first.exit_reached);
    EXPECT_TRUE(first.boss_level_loaded) << "after " << first.frames << " frames";
    EXPECT_GE(first.rooms.size(), level.min_rooms);
    std::set<std::string> on_the_way = first.rooms;
    on_the_way.erase(std::string(level.secret_room));
    EXPECT_EQ(first.rooms_entered, on_the_way) << "every room on the way is visited";
    EXPECT_EQ(first.deaths, 0) << "the route is walked without a death";
    if (level.takes_no_health_pack) {
        EXPECT_EQ(first.health_packs, 0) << "the level is finished without a health pack";
    }

    RecordProperty("frames", first.frames);
    RecordProperty("world_hash", std::to_string(first.hash));

    const RunResult second = run(*script);
    EXPECT_EQ(second.hash, first.hash) << "the replay gives the same world";
    EXPECT_EQ(second.frames, first.frames);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRunTest, ::testing::ValuesIn(RECORDED_LEVEL_RUNS),
                         [](const ::testing::TestParamInfo<RecordedLevelRun>& info) {
                             return std::string(info.param.level);
                         });

}  // namespace
}  // namespace game::testing
