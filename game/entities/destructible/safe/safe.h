#pragma once

#include <string>

#include "game/entities/destructible/destructible.h"

namespace game {

// A safe holding a coin bag. It remembers in the save file (section PICKABLES, under its key)
// that it was opened: an opened safe is gone when the level loads again and puts its bag back
// where it stood until the bag has been collected. Broken, it flies off like a hydrant and
// drops its bag, which carries the safe's key and so survives room hand-overs.
class Safe : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/safe/safe";

    Safe();

    engine::AnimatedSprite2D* animator = nullptr;

    // The safe's identity: its node name followed by its global position, "Safe_1(96, 200)".
    std::string safe_key() const;
    // Drops the bag of `item_spawn` with the safe's key, without a roll.
    void drop_bag();

protected:
    void _ready() override;
    void destroy_step() override;
    void drop_step() override;
};

}  // namespace game
