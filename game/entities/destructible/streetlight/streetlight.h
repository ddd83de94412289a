#pragma once

#include "game/entities/destructible/destructible.h"

namespace engine {
class Area2D;
}

namespace game {

// A street lamp: a thin post the hero walks past and a lamp on top. Hits anywhere on it count
// (its `hit_area` carries the tag "destructible_root" too); it breaks into glass and metal.
class Streetlight : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/streetlight/streetlight";

    Streetlight();

    engine::Area2D* hit_area = nullptr;

protected:
    void _ready() override;
};

}  // namespace game
