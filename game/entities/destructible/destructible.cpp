/*
 * Carries a breakable object from its first hit to its removal. take_damage() filters and counts
 * hits; the one that brings current_health to zero or below sets `_destroyed` and defers
 * run_break_steps(), which calls the four virtual steps in turn. Variants build their nodes with
 * build_body() in their constructors and put together other endings from hide_and_disable(),
 * fly_off() and free_after(). The `_destroyed` flag and the blink tween are the state these
 * methods share.
 */
#include "game/entities/destructible/destructible.h"

#include <numbers>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible_piece.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {
// Velocity of a hydrant or safe that bursts and flies off, px/s.
constexpr engine::Vec2 FLY_OFF_VELOCITY{80, -150};
}  // namespace

Destructible::Destructible(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(DESTRUCTIBLE_LAYER);
    set_collision_mask(1);
    set_freeze(true);
    debris_scene = DEBRIS_SCENE;
}

Destructible::~Destructible() = default;

// The origin is the middle of the bottom edge and y grows downwards, so parts are centred half a
// height above it. A size of {16, 16} puts sprite and collider at (0, -8) and the notifier's
// rectangle from (-8, -16) to (8, 0).
void Destructible::build_body(const std::string& animation, engine::Vec2 size) {
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    sprite->play(animation);
    sprite->set_position({0, -size.y * 0.5f});
    collider = create_child<engine::CollisionShape2D>("Collider", engine::Shape2D::rectangle(size));
    collider->set_position({0, -size.y * 0.5f});
    visible_on_screen = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreen");
    visible_on_screen->set_rect({-size.x * 0.5f, -size.y, size.x, size.y});
}

// Puts the object back into its unbroken look on entering the tree. The null checks cover an
// object for which build_body() was not called.
void Destructible::_enter_tree() {
    if (sprite) sprite->show();
    if (collider) collider->set_disabled(false);
    _destroyed = false;
    set_shader_intensity(0.0f);
    EventBus::get().on_need_destroy.connect(this, [this] { queue_free(); });
}

void Destructible::_ready() {
    // Health is copied here, not in the constructor, so that a value set by a variant or a scene
    // property before this point counts.
    current_health = health;
    ObjectTag::set(this, GameNames::TAG_DESTRUCTIBLE_ROOT, this);
    if (defence_block) set_meta(GameNames::TAG_DEFENCE_BLOCK, true);
}

void Destructible::_exit_tree() {
    if (auto* bus = EventBus::instance()) bus->on_need_destroy.disconnect_owner(this);  // gone at quit
}

bool Destructible::is_on_screen() const { return !visible_on_screen || visible_on_screen->is_on_screen(); }

void Destructible::set_shader_intensity(float value) {
    if (sprite) sprite->set_flash(value);
}

void Destructible::take_damage(int damage, bool can_break_defence_block, engine::Vec2) {
    // The flag also drops further hits that land in the same frame, before the deferred break has
    // run; without it they would queue a second break.
    if (!is_on_screen() || _destroyed) return;
    // A refused hit returns before the sound and the blink, so a defence block gives no sign of
    // it.
    if (defence_block && !can_break_defence_block) return;
    // Health may fall below zero: with 1 left, a hit of 3 gives -2, which breaks the object just
    // as 0 does.
    current_health -= damage;
    play_sound(take_damage_sound);
    blink();
    if (current_health > 0) return;
    _destroyed = true;
    call_deferred([this] { run_break_steps(); });
}

void Destructible::blink() {
    // The running tween is stopped first, or two would write the intensity at once when hits come
    // less than BLINK_SEC apart.
    if (_blink) _blink->kill();
    set_shader_intensity(1.0f);
    _blink = create_tween();
    _blink->tween_method<float>([this](const float& v) { set_shader_intensity(v); }, 1.0f, BLINK_REST, BLINK_SEC);
}

// The base destroy_step() calls queue_free() before the other three steps run. They still read
// members and the tree, so the object has to outlive this whole call.
void Destructible::run_break_steps() {
    ++_break_count;
    destroy_step();
    sound_step();
    drop_step();
    debris_step();
}

void Destructible::hide_and_disable() {
    if (sprite) sprite->hide();
    if (collider) collider->set_disabled(true);
    // The tween goes before the intensity is cleared, since a live one would write its own value
    // over the zero.
    if (_blink) _blink->kill();
    _blink.reset();
    // A body that flies off shows its broken look, not the blink's white.
    set_shader_intensity(0.0f);
}

void Destructible::destroy_step() {
    // With the flag off the object stays visible and solid, yet `_destroyed` remains set and
    // further hits are ignored.
    if (!is_animation_destroy) return;
    hide_and_disable();
    queue_free();
}

// Meant to follow hide_and_disable(): it switches the shape on again but leaves the sprite hidden,
// so the variant has to show its own broken look.
void Destructible::fly_off() {
    set_z_index(Z_INDEX_FLYING);
    // Out of every layer and mask, it meets nothing and nothing meets it; the shape stays on,
    // since the physics steps no rigid body without one and it would hang where it broke.
    set_collision_layer(0);
    set_collision_mask(0);
    if (collider) collider->set_disabled(false);
    set_freeze(false);
    set_linear_velocity(FLY_OFF_VELOCITY);
    free_after(FLY_OFF_SEC);
}

void Destructible::free_after(double seconds) {
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // its parameters into its frame, while captures would end with the temporary closure.
    run_task([](Destructible* self, double wait) -> engine::Task {
        co_await engine::wait_seconds(wait, false);
        self->queue_free();
    }(this, seconds));
}

void Destructible::play_sound(const std::string& path) const {
    if (path.empty()) return;
    AudioManager::get().play_audio(engine::AudioLibrary::get().load(path));
}

void Destructible::sound_step() { play_sound(destruction_sound); }

void Destructible::drop_step() {
    if (!item_spawn_on_destruction || item_spawn.scene.empty() || !is_on_screen() || !get_tree()) return;
    if (item_spawn.roll(get_tree()->rng())) item_spawn.drop(global_position(), name());
}

void Destructible::debris_step() {
    if (!debris_spawn_on_destruction || debris_scene.empty() || !get_tree()) return;
    engine::Node* container = SpawnHelper::get_container();
    if (!container) container = get_tree()->root();
    engine::RandomNumberGenerator& rng = get_tree()->rng();
    const engine::Vec2 at = global_position();
    // The spread is in radians to either side of straight up: the default 0.3 gives about 0.94, or
    // 54 degrees each way.
    const double spread = std::numbers::pi * debris_explode_spread;
    for (int i = 0; i < debris_count; ++i) {
        auto made = engine::SceneRegistry::instance().instantiate(debris_scene);
        auto* piece = dynamic_cast<DestructiblePiece*>(made.get());
        // A failed cast also covers a null result. The loop ends at once, as the remaining pieces
        // would come from the same scene.
        if (!piece) {
            engine::warning("'{}': debris scene '{}' is no debris piece", name(), debris_scene);
            return;
        }
        // Looks repeat when there are fewer than pieces: two looks and four pieces give 0, 1, 0,
        // 1. An empty list keeps the piece's own default.
        if (!debris_textures.empty()) piece->set_look(debris_textures[static_cast<size_t>(i) % debris_textures.size()]);
        const double angle = rng.randf_range(-spread, spread);
        const engine::Vec2 impulse = engine::Vec2(0, -1).rotated(static_cast<engine::real_t>(angle)) *
                                     static_cast<engine::real_t>(debris_explode_force);
        // The shared pointer makes the lambda copyable, which it would not be if it owned a
        // unique_ptr directly. If the container is gone by then, the piece is deleted along with
        // the lambda.
        auto pending = std::make_shared<std::unique_ptr<engine::Node>>(std::move(made));
        engine::WeakRef<engine::Node> target = container;
        container->call_deferred([pending, target, at, impulse, piece] {
            engine::Node* parent = target.get();
            if (!parent || !*pending) return;
            // Adding comes before placing, because a global position depends on the parent.
            parent->add_child_node(std::move(*pending));
            piece->set_global_position(at);
            piece->apply_central_impulse(impulse);
        });
    }
}

}  // namespace game
