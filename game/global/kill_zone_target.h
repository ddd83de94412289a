#pragma once

#include <cstdint>

namespace game {

// What a kill zone ends without freeing it: an object that returns to its pool instead (the
// hero's projectiles). The zone calls destroy() once the object enters it. Kill zones sit on
// KILL_ZONE_LAYER, so that an object on no layer of its own (a projectile) can find them with
// its mask and hand itself to the zone.
class KillZoneTarget {
public:
    static constexpr uint32_t KILL_ZONE_LAYER = 1u << 20;

    virtual ~KillZoneTarget() = default;
    virtual void destroy() = 0;
};

}  // namespace game
