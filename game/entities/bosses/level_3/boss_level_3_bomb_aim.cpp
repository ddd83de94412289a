/*
 * Finds the aim point by repetition, since the flight time depends on where the bomb lands and the
 * landing point on the flight time.
 */
#include "game/entities/bosses/level_3/boss_level_3_bomb_aim.h"

#include <algorithm>
#include <cmath>

#include "game/entities/enemy/throw_to_target.h"

namespace game {

engine::Vec2 boss_3_bomb_aim_point(engine::Vec2 start, engine::Vec2 target, engine::Vec2 target_velocity, float floor_y,
                                   int lead_iterations, float overshoot, double gravity) {
    const engine::Vec2 on_road{target.x, floor_y};
    engine::Vec2 aim = on_road;
    for (int i = 0; i < std::max(lead_iterations, 1); ++i) {
        const double flight = ballistic_flight_time(start, aim, gravity);
        aim = on_road + target_velocity * static_cast<float>(flight);
    }
    // With an overshoot of 14, an aim 100 px to the right becomes 114 and one 100 px to the left
    // -114; a nearly vertical lob is left alone.
    if (std::abs(aim.x - start.x) > 1.0f && overshoot > 0) aim.x += aim.x > start.x ? overshoot : -overshoot;
    return aim;
}

}  // namespace game
