#pragma once

#include "engine/math/vec2.h"

namespace game {

// What the achievement rules read of the hero without knowing his class: whether he is in
// water, whether he is in his plain form and where he is. The hero implements it.
class HeroProgressView {
public:
    virtual ~HeroProgressView() = default;
    virtual bool hero_in_water() const = 0;
    virtual bool hero_in_plain_form() const = 0;
    virtual engine::Vec2 hero_position() const = 0;
};

}  // namespace game
