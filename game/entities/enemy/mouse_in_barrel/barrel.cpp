/*
 * Releases one thing, once, when an area of the hero touches the barrel on screen. The signal
 * connected in _ready leads to release, which marks the barrel spent and draws between place_heal
 * and place_mouse. Both add their node to the tree in a deferred call, not inside the area signal
 * that started them. The pickup is built at once and goes under the tree's root, whereas the mouse
 * is built in the deferred call and goes under a room's enemies container or the barrel's parent.
 */
#include "game/entities/enemy/mouse_in_barrel/barrel.h"

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/camera_manager.h"

namespace game {

namespace {
// The barrel is 14 x 16 about the node; the mouse comes out over its rim.
constexpr engine::Vec2 BARREL_SIZE{14, 16};
constexpr engine::Vec2 SPAWN_OFFSET{0, -10};
}  // namespace

Barrel::Barrel(std::string name) : engine::Node2D(std::move(name)), mouse(MouseInBarrel::SCENE_PATH) {
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    detect_area = create_child<engine::Area2D>("DetectArea");
    // On layer 0 the area finds the hero through its mask, but nothing finds the area by its
    // layer.
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(Enemy::HERO_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(BARREL_SIZE));
    visible_on_screen = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    // Centred on the node: for 14 x 16 the rectangle starts at (-7, -8).
    visible_on_screen->set_rect({-BARREL_SIZE.x / 2, -BARREL_SIZE.y / 2, BARREL_SIZE.x, BARREL_SIZE.y});
    spawn_point = create_child<engine::Node2D>("SpawnPoint");
    spawn_point->set_position(SPAWN_OFFSET);
    spawn_sound = engine::AudioLibrary::get().load("audio/sfx/barrel_release");
}

Barrel::~Barrel() = default;

void Barrel::_ready() {
    if (sprite) sprite->play("idle");
    if (detect_area) detect_area->area_entered.connect(this, [this](engine::Area2D*) { release(); });
}

bool Barrel::is_on_screen() const { return visible_on_screen && visible_on_screen->is_on_screen(); }

void Barrel::release() {
    // A touch off screen is not remembered; the barrel stays unspent until a later call.
    if (is_spawned || !is_on_screen() || !is_inside_tree()) return;
    // Set before anything is placed, so a second hero area touching in the same frame releases
    // nothing more.
    is_spawned = true;
    if (sprite) sprite->play("spent");
    // A draw of 0.05 leaves the pickup, a draw of 0.5 the mouse.
    if (get_tree()->rng().randf() < HEAL_CHANCE) {
        place_heal();
    } else {
        place_mouse();
    }
}

void Barrel::place_heal() {
    const engine::Vec2 at = spawn_point ? spawn_point->global_position() : global_position();
    // The shared_ptr lets the lambda below be copied, which a captured unique_ptr would forbid. If
    // the call never runs, the last copy of the lambda frees the pickup.
    auto pending = std::make_shared<std::unique_ptr<engine::Node>>(engine::SceneRegistry::instance().instantiate(small_heal));
    if (!*pending) {
        engine::warning("Barrel {}: pickup scene '{}' is not registered", name(), small_heal);
        return;
    }
    if (auto* item = dynamic_cast<engine::Node2D*>(pending->get())) item->set_global_position(at);
    engine::SceneTree* tree = get_tree();
    // Captures the tree and not the barrel, so the call does not need the barrel to be there
    // still.
    call_deferred([pending, tree] {
        if (*pending) tree->root()->add_child_node(std::move(*pending));
    });
}

void Barrel::place_mouse() {
    call_deferred([this] {
        auto made = engine::SceneRegistry::instance().instantiate(mouse);
        auto* released = dynamic_cast<engine::Node2D*>(made.get());
        if (!released) {
            engine::warning("Barrel {}: enemy scene '{}' is not registered", name(), mouse);
            return;
        }
        // The room the camera shows owns the mouse, so that its rebuild removes it; without
        // rooms the mouse stays beside its barrel.
        engine::Node* container = nullptr;
        // Looked up when the deferred call runs, so a change of room since the touch already
        // counts.
        if (auto* cameras = CameraManager::instance()) {
            if (auto* room = dynamic_cast<Room*>(cameras->current_room.get())) container = room->enemies_container;
        }
        if (!container) container = get_parent();
        // Returning here destroys the mouse, which is still owned by `made`.
        if (!container) return;
        const engine::Vec2 at = spawn_point ? spawn_point->global_position() : global_position();
        // Placed before it enters, so that it is ready where it comes out.
        auto* container2d = dynamic_cast<engine::Node2D*>(container);
        // The position is relative to the parent: with an unscaled, unrotated container at (100,
        // 0), a spawn point at (140, 50) becomes (40, 50).
        released->set_position(container2d ? container2d->to_local(at) : at);
        container->add_child_node(std::move(made));
        // Reached only once a mouse has been added, so a failed release stays silent.
        if (spawn_sound) Enemy::play_clip(spawn_sound);
    });
}

}  // namespace game
