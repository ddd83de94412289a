/*
 * Builds still pictures for a 256x224 screen by hanging flat boxes, shaded polygons and sprites
 * under a parent node. A picture starts from the hidden container of `new_scene`, which the caller
 * shows when its turn comes. `sky` and `city` draw through `box`, and since later children cover
 * earlier ones, calls go from back to front.
 */
#include "game/entities/gui/cut_scenes/scene_painter.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/sprite_frames.h"
#include "engine/ui/color_rect.h"

namespace game::scene_painter {

using engine::Color;
using engine::Vec2;

engine::ColorRect* box(engine::Node* parent, float x, float y, float w, float h, const Color& color) {
    auto* rect = parent->create_child<engine::ColorRect>("Shape");
    rect->set_rect({{x, y}, {w, h}});
    rect->set_color(color);
    rect->set_mouse_filter(engine::MouseFilter::IGNORE);
    return rect;
}

void shape(engine::Node* parent, std::vector<Vec2> points, const Color& top, const Color& bottom) {
    auto* polygon = parent->create_child<engine::Polygon2D>("Shape");
    polygon->set_polygon(std::move(points));
    polygon->set_vertical_gradient(top, bottom);
}

void sky(engine::Node* parent, const Color& top, const Color& bottom, int height) {
    constexpr int BANDS = 7;
    for (int i = 0; i < BANDS; ++i) {
        const float band = float(height) / BANDS;
        // Bands are one pixel taller than their step, so fractional heights leave no gaps. A
        // height of 140 gives a step of 20 and boxes 21 tall.
        box(parent, 0, float(i) * band, 256, band + 1, top.lerp(bottom, float(i) / float(BANDS - 1)));
    }
}

void city(engine::Node* parent, float base_y, const Color& wall, const Color& lamp, uint32_t seed, int lit_share,
          float left, float right, float depth) {
    // The draws come from one sequence (unsigned wrap-around is intended), so adding, removing or
    // reordering a `next` call changes the rest of the city for the same seed.
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    float x = left;
    const float max_h = std::min(80.0f, base_y - 2);
    while (x < right) {
        const float w = std::min(float(18 + next(22)), right - x);
        const float h = std::min(float(30 + next(50)), max_h);
        box(parent, x, base_y - h, w, h + depth, wall);
        // The one-in-three draw comes before the height test, so it is used up even when the mast
        // would not fit.
        if (next(3) == 0 && base_y - h - 10 > 0) box(parent, x + w / 2 - 2, base_y - h - 10, 4, 10, wall);
        for (float wy = base_y - h + 5; wy < base_y - 4; wy += 8) {
            for (float wx = x + 3; wx < x + w - 4; wx += 6) {
                // `lit_share` is a percentage: 0 lights no window, 100 lights them all.
                if (int(next(100)) < lit_share) box(parent, wx, wy, 2, 3, lamp);
            }
        }
        x += w + float(next(3));
    }
}

std::shared_ptr<engine::SpriteFrames> renamed(const char* sheet,
                                              std::initializer_list<std::tuple<const char*, const char*, int>> names) {
    auto source = engine::Assets::sprite_frames(sheet);
    auto frames = std::make_shared<engine::SpriteFrames>();
    if (!source) return frames;
    for (const auto& [name, from, loop] : names) {
        const engine::SpriteAnimation* animation = source->get_animation(from);
        engine::SpriteAnimation copy;
        // A name the sheet lacks still gives an entry, empty but under the new name.
        if (animation) copy = *animation;
        copy.name = name;
        if (loop >= 0) copy.loop = loop != 0;
        frames->add_animation(std::move(copy));
    }
    return frames;
}

engine::AnimatedSprite2D* sprite(engine::Node* parent, std::shared_ptr<const engine::SpriteFrames> frames, Vec2 at,
                                 const char* animation) {
    auto* sprite = parent->create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(std::move(frames));
    sprite->set_position(at);
    sprite->play(animation);
    return sprite;
}

engine::Control* new_scene(engine::Control* parent) {
    auto* scene = parent->create_child<engine::Control>("Scene");
    scene->set_rect({{0, 0}, {256, 224}});
    scene->set_mouse_filter(engine::MouseFilter::IGNORE);
    scene->hide();
    return scene;
}

}  // namespace game::scene_painter
