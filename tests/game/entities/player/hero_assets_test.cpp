// The hero's sprite sheets and sounds: every animation the hero's states play exists, the
// one-shot ones end in time, both forms stand on the same spot, and every sound renders.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/render/assets.h"

namespace game::testing {
namespace {

using engine::Assets;
using engine::SpriteAnimation;
using engine::SpriteFrames;
using engine::Vec2i;

// Each value is compared with the sheet's own loop flag: LOOP demands that it is set, ONCE that it
// is clear.
enum class Play { LOOP, ONCE };

// One expected animation. The name is looked up in the sheet as it stands here, so its spelling
// has to match the sheet's exactly, "swiming" included.
struct AnimationCase {
    const char* name;
    Play play;
};

// All 18 names of the Tolvin sheet. The sprite test compares this count with the sheet's, so an
// animation added to or taken from the sheet needs the same change here, and a name listed twice
// would upset the count.
const std::vector<AnimationCase> TOLVIN_ANIMATIONS = {
    {"idle", Play::LOOP},          {"afraid", Play::LOOP},       {"calculate", Play::LOOP},
    {"walk", Play::LOOP},          {"jump", Play::LOOP},         {"fall", Play::LOOP},
    {"landing", Play::ONCE},       {"edge", Play::LOOP},         {"crouch", Play::LOOP},
    {"crouch_walk", Play::LOOP},   {"swiming", Play::LOOP},      {"swiming_idle", Play::LOOP},
    {"jump_from_swiming", Play::LOOP}, {"rope_climbing", Play::LOOP}, {"phone_call", Play::LOOP},
    {"take_damage", Play::LOOP},   {"dead", Play::ONCE},         {"to_mekk", Play::ONCE},
};

// The 34 names of the Mekk sheet, under the same rule: table and sheet change together.
const std::vector<AnimationCase> MEKK_ANIMATIONS = {
    {"mekk_idle", Play::LOOP},                {"mekk_idle_fire", Play::LOOP},
    {"mekk_idle_fire_up", Play::LOOP},        {"mekk_idle_steel", Play::LOOP},
    {"mekk_idle_steel_fire", Play::LOOP},     {"mekk_idle_steel_fire_up", Play::LOOP},
    {"mekk_idle_hello", Play::ONCE},          {"mekk_idle_go", Play::ONCE},
    {"mekk_idle_race", Play::ONCE},           {"mekk_walk", Play::LOOP},
    {"mekk_walk_fire", Play::LOOP},           {"mekk_walk_fire_up", Play::LOOP},
    {"mekk_walk_steel", Play::LOOP},          {"mekk_walk_steel_fire", Play::LOOP},
    {"mekk_walk_steel_fire_up", Play::LOOP},  {"mekk_turn_left", Play::ONCE},
    {"mekk_turn_left_steel", Play::ONCE},     {"mekk_turn_right", Play::ONCE},
    {"mekk_turn_right_steel", Play::ONCE},    {"mekk_sprint", Play::LOOP},
    {"mekk_jump", Play::LOOP},                {"mekk_fall", Play::LOOP},
    {"mekk_fly", Play::LOOP},                 {"mekk_fly_fire", Play::LOOP},
    {"mekk_landing", Play::ONCE},             {"mekk_crouch", Play::LOOP},
    {"mekk_crouch_fire", Play::LOOP},         {"mekk_crouch_steel", Play::LOOP},
    {"mekk_crouch_steel_fire", Play::LOOP},   {"mekk_phone_call", Play::LOOP},
    {"mekk_take_damage", Play::LOOP},         {"mekk_dead", Play::ONCE},
    {"mekk_to_tolvin", Play::ONCE},           {"mekk_win", Play::LOOP},
};

// Ties a sheet to its table. The table is held by pointer, not copied, so it has to outlive the
// case; both tables are constants of this namespace and do.
struct SheetCase {
    const char* path;
    const std::vector<AnimationCase>* animations;
    const char* first;  // what a sprite shows before a state names an animation
};

const SheetCase SHEETS[] = {
    {"sprites/player/tolvin", &TOLVIN_ANIMATIONS, "idle"},
    {"sprites/player/mekk", &MEKK_ANIMATIONS, "mekk_idle"},
};

// The frame size of both sheets, so that a form change keeps the hero in place.
constexpr Vec2i FRAME_SIZE{32, 32};

// Length of one pass in seconds, whether or not the animation loops. Frame durations count in
// ticks of 1/fps s, so three frames of duration 1 at 10 fps last 3 / 10 = 0.3 s, and a frame of
// duration 2 counts twice.
double length_sec(const SpriteAnimation& animation) {
    double ticks = 0.0;
    for (const auto& frame : animation.frames) ticks += frame.duration;
    return ticks / animation.fps;
}

// The lowest row of the frame that holds an opaque pixel, or -1 for an empty frame.
int lowest_opaque_row(const engine::Texture& texture) {
    // The frame is a rectangle within a larger image: pixels are read at the region's offset,
    // while the returned row counts from the frame's own top, 0 to 31 for a 32-pixel frame.
    const engine::Rect2i r = texture.region();
    // Scanning from the bottom up makes the first hit the lowest row, so the search can stop
    // there.
    for (int y = r.h - 1; y >= 0; --y) {
        for (int x = 0; x < r.w; ++x) {
            // Any alpha above 0 counts, so even a faint pixel such as a soft shadow sets the row.
            if (texture.image()->get_pixel(r.x + x, r.y + y).a > 0) return y;
        }
    }
    return -1;
}

// Checks each sheet against its table in both directions: listed names must exist, and the count
// at the end rules out extra ones. A missing name or an animation without frames ends the test at
// once, leaving the later entries unchecked.
TEST(HeroSprites, EveryAnimationTheStatesPlayExistsWithFramesOfOneSize) {
    for (const SheetCase& sheet_case : SHEETS) {
        SCOPED_TRACE(sheet_case.path);
        auto sheet = Assets::sprite_frames(sheet_case.path);
        ASSERT_TRUE(sheet);
        ASSERT_NE(sheet->first_animation(), nullptr);
        EXPECT_EQ(sheet->first_animation()->name, sheet_case.first);
        for (const AnimationCase& c : *sheet_case.animations) {
            const SpriteAnimation* animation = sheet->get_animation(c.name);
            ASSERT_NE(animation, nullptr) << c.name;
            ASSERT_FALSE(animation->frames.empty()) << c.name;
            EXPECT_EQ(animation->loop, c.play == Play::LOOP) << c.name;
            EXPECT_GE(animation->fps, 2.0) << c.name;
            EXPECT_LE(animation->fps, 20.0) << c.name;
            for (const auto& frame : animation->frames) {
                EXPECT_EQ(frame.texture.size(), FRAME_SIZE) << c.name;
                // lowest_opaque_row gives -1 for a fully transparent frame, so 0 or more means
                // that something is drawn.
                EXPECT_GE(lowest_opaque_row(frame.texture), 0) << c.name << ": an empty frame";
            }
        }
        // Nothing unlisted: a state that plays a name not in the table would only warn.
        EXPECT_EQ(sheet->animation_names().size(), sheet_case.animations->size());
    }
}

// The standing check takes each sheet's first animation as the idle one, which the test above pins
// by name.
TEST(HeroSprites, BothFormsStandOnTheBottomRowAndOneShotsEndInTime) {
    for (const char* standing : {"sprites/player/tolvin", "sprites/player/mekk"}) {
        auto sheet = Assets::sprite_frames(standing);
        ASSERT_TRUE(sheet);
        const SpriteAnimation* idle = sheet->first_animation();
        ASSERT_NE(idle, nullptr);
        for (const auto& frame : idle->frames) {
            // Row 31 of 32 must hold a pixel in every idle frame. A frame ending at row 30 would
            // leave the hero hovering one pixel above the floor.
            EXPECT_EQ(lowest_opaque_row(frame.texture), FRAME_SIZE.y - 1) << standing;
        }
    }
    // The form changes must finish before the states' 1.5 s fall-back; landings and turns are
    // short beats that hand control back quickly.
    struct Limit {
        const char* sheet;
        const char* animation;
        double max_sec;
    };
    // Only these one-shots have a time limit; the other ONCE entries are checked for their loop
    // flag alone.
    const Limit limits[] = {
        {"sprites/player/tolvin", "to_mekk", 1.4},
        {"sprites/player/mekk", "mekk_to_tolvin", 1.4},
        {"sprites/player/tolvin", "landing", 0.4},
        {"sprites/player/mekk", "mekk_landing", 0.4},
        {"sprites/player/mekk", "mekk_turn_left", 0.4},
        {"sprites/player/mekk", "mekk_turn_right_steel", 0.4},
    };
    for (const Limit& limit : limits) {
        const SpriteAnimation* animation = Assets::sprite_frames(limit.sheet)->get_animation(limit.animation);
        ASSERT_NE(animation, nullptr) << limit.animation;
        EXPECT_LE(length_sec(*animation), limit.max_sec) << limit.animation;
        // The lower bound catches an animation too brief to be seen: a single tick at 20 fps lasts
        // just 0.05 s.
        EXPECT_GE(length_sec(*animation), 0.1) << limit.animation;
    }
}

// PlayerSounds in value order; NONE (0) has no clip.
const char* const PLAYER_SOUNDS[] = {
    "none",           "tolvin_landing",  "tolvin_take_damage", "mekk_jump",
    "mekk_landing",   "mekk_take_damage", "mekk_laser",        "mekk_bomb",
    "mekk_bomb_blow", "mekk_change_weapon", "switch_form",     "death",
    "wheel_dust",     "rope_climb",      "water_splash",       "mekk_laser_dead",
    "swiming",        "mekk_no_energy",  "mekk_dash",          "mekk_rocket",
    "mekk_energy",    "mekk_steel_wheel",
};
// "none" plus 21 clips. The position in the array stands for the enum value, so a new sound goes
// in at its own value and this count rises with it.
static_assert(std::size(PLAYER_SOUNDS) == 22);

// Loudness of a clip: the peak shows clipping, the rms how loud it is over its whole length.
struct Level {
    float peak = 0.0f;
    float rms = 0.0f;
};

// Samples 0.5 and -0.5 give peak 0.5 and rms sqrt(0.5 / 2) = 0.5. Without samples the divisor
// becomes 1 instead of 0, so both values stay 0 and the audibility checks fail plainly rather than
// on a NaN.
Level level_of(const engine::AudioStream& stream) {
    Level level;
    double sum = 0.0;
    for (float s : stream.samples()) {
        level.peak = std::max(level.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    level.rms = static_cast<float>(std::sqrt(sum / std::max<size_t>(stream.samples().size(), 1)));
    return level;
}

TEST(HeroSounds, EverySoundRendersAudibleUnclippedAndShort) {
    // Has to stand before the first load, as the warnings counted at the end are those of all the
    // loads in this test.
    engine::ScopedLogCapture log;
    auto& library = engine::AudioLibrary::get();
    EXPECT_EQ(library.load("audio/player/none"), nullptr);
    // Starts at 1, since entry 0 was just shown to have no clip.
    for (size_t i = 1; i < std::size(PLAYER_SOUNDS); ++i) {
        const std::string path = std::string("audio/player/") + PLAYER_SOUNDS[i];
        auto stream = library.load(path);
        ASSERT_NE(stream, nullptr) << path;
        const Level level = level_of(*stream);
        EXPECT_GT(level.peak, 0.1f) << path;
        EXPECT_LT(level.peak, 0.99f) << path << " clips";
        // A lone click in silence could pass the peak check; the rms bound asks for sound through
        // the clip.
        EXPECT_GT(level.rms, 0.02f) << path;
        EXPECT_FALSE(stream->loop()) << path;
        EXPECT_LE(stream->length_sec(), 1.2) << path;
    }
    // The flight sounds hum for as long as the suit flies: loops, the level one quieter.
    auto rise = library.load("audio/player/mekk_fly");
    auto level = library.load("audio/player/mekk_fly_neutral");
    ASSERT_TRUE(rise && level);
    EXPECT_TRUE(rise->loop());
    EXPECT_TRUE(level->loop());
    // Compared by rms, not peak, because a steady hum is heard by its average level.
    EXPECT_LT(level_of(*level).rms, level_of(*rise).rms);
    EXPECT_GT(level_of(*level).rms, 0.02f);
    EXPECT_FALSE(log.warnings().empty());  // the missing "none" warns, nothing else does
    EXPECT_EQ(log.warnings().size(), 1u) << log.warnings().back();
}

}  // namespace
}  // namespace game::testing
