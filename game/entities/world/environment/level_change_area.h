#pragma once

#include <string>

#include "engine/physics/area_2d.h"
#include "game/global/scene_manager.h"

namespace game {

// The exit at the end of a level: the first of the hero's areas to enter it freezes him
// (locked, still falling) and asks level loading for `level`, the level's boss level. Later
// entries do nothing.
class LevelChangeArea : public engine::Area2D {
public:
    // The registered scene path (the folder keeps the game's spelling).
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/level_change_area";

    explicit LevelChangeArea(std::string name = "LevelChangeArea");

    // The level to load (a value of SceneManager::Levels; None is refused).
    int level() const { return static_cast<int>(level_); }
    bool set_level(int value);
    // The exit's rectangle (pixels).
    engine::Vec2 size() const { return size_; }
    void set_size(engine::Vec2 size);
    bool triggered() const { return triggered_; }

protected:
    void _ready() override;
    // What happens once the hero is frozen in the exit: loading `level`.
    virtual void leave();

private:
    void on_area_entered(engine::Area2D* area);

    SceneManager::Levels level_ = SceneManager::Levels::Level1Boss;
    engine::Vec2 size_{16, 32};
    engine::CollisionShape2D* shape_ = nullptr;
    bool triggered_ = false;
};

}  // namespace game
