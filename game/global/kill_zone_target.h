#pragma once

namespace game {

// What a kill zone ends without freeing it: an object that returns to its pool instead (the
// hero's projectiles). The zone calls destroy() once the object enters it.
class KillZoneTarget {
public:
    virtual ~KillZoneTarget() = default;
    virtual void destroy() = 0;
};

}  // namespace game
