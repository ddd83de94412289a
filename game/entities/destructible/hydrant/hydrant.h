#pragma once

#include "game/entities/destructible/destructible.h"

namespace game {

// A fire hydrant. It breaks into a fountain that stays where it stood, while its body bursts
// off up and to the right, falls through everything and is freed 3 s later.
class Hydrant : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/hydrant/hydrant";

    Hydrant();

    // The flying broken body and the fountain left behind.
    engine::AnimatedSprite2D* animator = nullptr;
    engine::AnimatedSprite2D* fountain = nullptr;

protected:
    void destroy_step() override;
};

}  // namespace game
