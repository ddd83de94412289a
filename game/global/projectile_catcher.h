#pragma once

namespace game {

class Projectile;

// The side of a prop that takes the hero's projectiles itself (projectiles lie on no physics
// layer, so nothing can detect them): a projectile entering an area tagged "projectile_catcher"
// hands itself to the object the tag names before its own handling. True: the catcher took the
// hit and the projectile does nothing more with that area.
class ProjectileCatcher {
public:
    virtual ~ProjectileCatcher() = default;
    virtual bool catch_projectile(Projectile& projectile) = 0;
};

}  // namespace game
