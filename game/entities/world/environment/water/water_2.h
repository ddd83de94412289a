#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/node2d.h"

namespace engine {
class Area2D;
class CollisionPolygon2D;
class Polygon2D;
}  // namespace engine

namespace game {

// A body of water given by a polygon: it fills itself with a shaded colour, tells the hero
// through the event hub when his bottom water sensor enters or leaves it (kicking the plain
// form up as he leaves), splashes where he crosses its surface fast enough, and returns air
// bubbles that float out of it. Level designers draw it as a polygon object in the map.
class Water2 : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/water/water_2";
    static constexpr double SPLASH_MIN_SPEED = 70.0;
    static constexpr double SPLASH_COOLDOWN_SAME_DIR = 0.8;
    static constexpr double SPLASH_COOLDOWN_OPPOSITE = 0.15;
    static constexpr double FALLBACK_BODY_HEIGHT = 32.0;
    // Water bodies are found by the hero's sensors and the bubbles on this layer (layer 7);
    // bubbles are on a layer of their own (9), so they never test each other.
    static constexpr uint32_t WATER_LAYER = 1u << 6;
    static constexpr uint32_t BUBBLE_LAYER = 1u << 8;

    explicit Water2(std::string name = "Water2");

    engine::Color water_fill_color{0.1f, 0.1f, 0.5f, 0.5f};
    // How far above the surface a splash is shown, px.
    double water_splash_y_offset = 8.0;
    // The splash effect scene; empty shows none.
    std::string water_splash = "entities/world/enviroment/water/water_splash";
    engine::Area2D* area = nullptr;
    engine::CollisionPolygon2D* collision = nullptr;

    // The outline in this node's coordinates.
    const std::vector<engine::Vec2>& polygon() const;
    void set_polygon(std::vector<engine::Vec2> points);

    // The global y of the surface above or below global x: the topmost crossing of a
    // non-vertical edge; infinity where there is none.
    double surface_y_at(double global_x) const;
    // Shows the splash effect at a global position; `splash_velocity` is not used.
    void splash(engine::Vec2 splash_position, double splash_velocity = 0.0);

    // Splash timing, for tests: seconds since the last splash and its direction (+1 down).
    double time_since_splash() const { return _since_splash; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void on_area_entered(engine::Area2D* other);
    void on_area_exited(engine::Area2D* other);
    void update_fill();

    engine::Polygon2D* _fill = nullptr;
    double _since_splash = 0.0;
    int _splash_direction = 0;
};

}  // namespace game
