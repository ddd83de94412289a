#pragma once

#include "game/entities/destructible/destructible.h"

namespace engine {
class Area2D;
}

namespace game {

// A stalactite hanging from a ceiling. When the hero comes under it (`detect_area`) it drops,
// and it is gone 2 s later at the latest. Whatever it touches on its way (its `hit_box` or its
// body) breaks it; the hero, if that is he, is hurt once for `damage` with `knockback`.
class Stalactite : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/stalactite/stalactite";
    static constexpr double FALL_LIFETIME_SEC = 2.0;
    static constexpr const char* DAMAGE_SOURCE = "stalactite";
    // How far below the tip the hero is noticed, px.
    static constexpr float DETECT_DEPTH = 160.0f;

    Stalactite();

    int damage = 4;
    int knockback = 160;
    engine::Area2D* detect_area = nullptr;
    engine::Area2D* hit_box = nullptr;

    bool is_falling() const { return _falling; }
    bool has_hit() const { return _has_hit; }

protected:
    void _ready() override;

private:
    void start_fall();
    // Offers the hit to `node` (only the hero takes it, once), then breaks the stalactite.
    void on_touch(engine::Node2D* node);

    bool _falling = false;
    bool _has_hit = false;
};

}  // namespace game
