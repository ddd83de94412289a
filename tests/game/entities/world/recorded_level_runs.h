#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace game::testing {

// A level played from its start to its exit by a recorded input script kept beside this header:
// the run test replays each one and the level-run bench times it.
struct RecordedLevelRun {
    std::string_view level;       // the level key the run starts in (--scene)
    std::string_view boss_level;  // the level the exit loads; the run ends a second after it loaded
    std::string_view script;      // the script's file name in tests/game/entities/world
    size_t min_rooms;             // rooms the level holds at least
    bool takes_no_health_pack = false;  // the run is made without a health pack (the level asks it)
    std::string_view secret_room = {};  // a room off the way that the run need not enter
    bool brings_water_cannon = false;   // the hero comes with the water cannon of level 2 (a fight needs it)
};

inline constexpr std::array RECORDED_LEVEL_RUNS = {
    RecordedLevelRun{"level1", "level1boss", "level1_run.input", 10},
    RecordedLevelRun{"level2", "level2boss", "level2_run.input", 14, false, "Room_16"},
    RecordedLevelRun{"level3", "level3boss", "level3_run.input", 13},
    RecordedLevelRun{"level4", "level4boss", "level4_run.input", 13, true},
    RecordedLevelRun{"level5", "level5boss", "level5_run.input", 13, false, {}, true},
};

inline std::string recorded_run_script_path(const RecordedLevelRun& run) {
    return std::string(MEKKANAUT_SOURCE_DIR) + "/tests/game/entities/world/" + std::string(run.script);
}

// Names the level in test output instead of the row's bytes.
inline void PrintTo(const RecordedLevelRun& run, std::ostream* out) { *out << run.level; }

}  // namespace game::testing
