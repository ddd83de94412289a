/*
 * Builds pickups from a kind alone and runs them from the drop to the collection. make() fills in
 * amount, sound and look; the area's signals then record whether the hero is inside, while
 * _physics_process() and _process() work down the two timers that gate collection. Both the entry
 * signal and the per-frame check end in pickup(), which the _collected flag lets through once.
 * Saved pickups meet their own record again in _ready(), and loose ones leave through
 * on_items_need_reset().
 */
#include "game/entities/pickable/pickable.h"

#include <fmt/format.h>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/player/player.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "game/global/storage.h"

namespace game {

namespace {

constexpr const char* COIN_SOUND = "audio/sfx/coin";
constexpr const char* COIN_BAG_SOUND = "audio/sfx/coin_bag";
constexpr const char* HEALTH_SOUND = "audio/sfx/health_pack";
constexpr const char* UPDATE_PART_SOUND = "audio/sfx/upgrade_part";

// The tint of each upgrade's parts, in the order of Pickable::UPDATE_NAMES.
constexpr std::array<engine::Color, 8> UPDATE_TINTS = {{
    {1.0f, 0.55f, 0.3f, 1},   // bomb: orange
    {1.0f, 0.35f, 0.4f, 1},   // missile: red
    {0.6f, 0.7f, 1.0f, 1},    // machine gun: steel blue
    {0.45f, 0.95f, 1.0f, 1},  // water cannon: cyan
    {0.65f, 1.0f, 0.45f, 1},  // fly: green
    {1.0f, 0.9f, 0.4f, 1},    // sprint: yellow
    {0.8f, 0.8f, 0.85f, 1},   // steel wheel: grey
    {0.9f, 0.55f, 1.0f, 1},   // energy gun: violet
}};

}  // namespace

std::string Pickable::scene_path(PickupType type) {
    switch (type) {
        case PickupType::COIN_BAG: return "entities/pickable/coin_bag/coin_bag";
        case PickupType::COIN: return "entities/pickable/coin/coin";
        case PickupType::SMALL_HEALTH_PACK: return "entities/pickable/small_health_pack/small_health_pack";
        case PickupType::BIG_HEALTH_PACK: return "entities/pickable/big_health_pack/big_health_pack";
        default: break;
    }
    // The arithmetic holds only while the enum keeps three consecutive values per upgrade in the
    // order of UPDATE_NAMES. Type 11 gives part 7, so 7 / 3 = 2 picks machinegun and 7 % 3 + 1 = 2
    // gives machinegun_part_2.
    const int part = static_cast<int>(type) - FIRST_UPDATE_PART;
    return fmt::format("entities/pickable/update_part/{}_part_{}", UPDATE_NAMES[static_cast<size_t>(part / PARTS_PER_UPDATE)],
                       part % PARTS_PER_UPDATE + 1);
}

std::unique_ptr<Pickable> Pickable::make(PickupType type) {
    auto made = std::make_unique<Pickable>();
    made->pickup_type = type;
    made->set_scene_file_path(scene_path(type));
    switch (type) {
        case PickupType::COIN:
            made->pickup_amount = COIN_AMOUNT;
            made->pickup_audio_clip = COIN_SOUND;
            made->set_look("coin");
            break;
        case PickupType::COIN_BAG:
            made->pickup_amount = COIN_BAG_AMOUNT;
            made->pickup_audio_clip = COIN_BAG_SOUND;
            made->is_need_quiet_music = true;
            made->set_look("coin_bag");
            break;
        case PickupType::SMALL_HEALTH_PACK:
            made->pickup_amount = SMALL_HEALTH_PACK_AMOUNT;
            made->pickup_audio_clip = HEALTH_SOUND;
            made->set_look("small_health_pack");
            break;
        case PickupType::BIG_HEALTH_PACK:
            made->pickup_amount = BIG_HEALTH_PACK_AMOUNT;
            made->pickup_audio_clip = HEALTH_SOUND;
            made->set_look("big_health_pack");
            break;
        default: {
            const int part = static_cast<int>(type) - FIRST_UPDATE_PART;
            made->pickup_amount = 1;
            made->pickup_audio_clip = UPDATE_PART_SOUND;
            made->is_need_quiet_music = true;
            // The upgrades share three drawings and differ by tint alone: type 11 shows part_2 in
            // the third tint.
            made->set_look(fmt::format("part_{}", part % PARTS_PER_UPDATE + 1),
                           UPDATE_TINTS[static_cast<size_t>(part / PARTS_PER_UPDATE)]);
            break;
        }
    }
    return made;
}

Pickable::Pickable(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_collision_layer(PICKUP_LAYER);
    set_collision_mask(PICKUP_MASK);
    bounce = 0.3f;
    friction = 0.8f;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({8, 8}));
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    pickable_area = create_child<engine::Area2D>("PickableArea");
    // On no layer and not monitorable, the area senses the hero but is not sensed by other areas.
    pickable_area->set_collision_layer(0);
    pickable_area->set_collision_mask(HERO_LAYER);
    pickable_area->set_monitorable(false);
    pickable_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({12, 12}));
    raycast = create_child<engine::RayCast2D>("SupportRay");
    raycast->target_position = {0, SUPPORT_RAY_LENGTH};
    raycast->collision_mask = PICKUP_MASK;
}

Pickable::~Pickable() = default;

void Pickable::set_look(const std::string& animation, engine::Color tint) {
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    sprite->play(animation);
    sprite->set_self_modulate(tint);
}

bool Pickable::stored_as_taken() const {
    if (!is_need_save || save_string.empty()) return false;
    Storage* storage = Storage::instance();  // none in scenes run without the game's services
    return storage && storage->load(Storage::SaveSection::PICKABLES, save_string, false).truthy();
}

void Pickable::_ready() {
    // A saved pickup that was collected in this save stays taken.
    if (stored_as_taken()) {
        // Set before the release so that pickup() does nothing if it is still called on this node.
        _collected = true;
        queue_free();
        return;
    }
}

bool Pickable::is_loose() const {
    const engine::Node* parent = get_parent();
    // Only a direct child counts. The parent is tested first, so a pickup without one is not loose
    // and get_tree() is not asked.
    return parent && (parent == SpawnHelper::get_container() || parent == get_tree()->root());
}

void Pickable::_enter_tree() {
    // Connected on each entry and dropped on each exit, so moving the pickup to another parent
    // does not double the handlers.
    pickable_area->body_entered.connect(this, &Pickable::on_body_entered);
    pickable_area->body_exited.connect(this, &Pickable::on_body_exited);
    EventBus::get().on_items_need_reset.connect(this, &Pickable::on_items_need_reset);
}

void Pickable::_exit_tree() {
    pickable_area->body_entered.disconnect_owner(this);
    pickable_area->body_exited.disconnect_owner(this);
    if (auto* bus = EventBus::instance()) bus->on_items_need_reset.disconnect_owner(this);  // gone at quit
}

void Pickable::_physics_process(double) {
    // Y grows downward, so this is a fall. Clearing the timer opens collection for good, as
    // nothing here winds it up again.
    if (linear_velocity().y > 0) pickup_timer = 0.0;
    check_support();
}

// Three cases in order: a ray hit frees the body, a near hero frees and wakes it, and otherwise,
// also with no hero at all, it is frozen.
void Pickable::check_support() {
    if (raycast->is_colliding()) {
        if (freeze()) set_freeze(false);
        return;
    }
    const Player* hero = ServiceLocator::player_instance();
    // Squares are compared to spare the root: 384 squared is 147456, so a hero 300 px across and
    // 200 px down (130000) is near, and one 300 px off both ways (180000) is not.
    const double limit = SUPPORT_CHECK_DISTANCE * SUPPORT_CHECK_DISTANCE;
    if (hero && hero->global_position().distance_squared_to(global_position()) <= limit) {
        if (freeze()) {
            set_freeze(false);
            set_sleeping(false);
        }
        return;
    }
    set_freeze(true);
}

void Pickable::_process(double delta_sec) {
    // Sleep adds up over several rests, since waking does not reset the timer.
    if (sleeping() && sleeping_timer > 0.0) sleeping_timer -= delta_sec;
    if (pickup_timer > 0.0) pickup_timer -= delta_sec;
    // The entry signal comes once, so a hero who stepped in too early and stayed is served here
    // when a timer runs out.
    if (can_be_collected() && _player_inside) pickup();
}

void Pickable::on_body_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    _player_inside = true;
    _player_body = body;
    if (dynamic_cast<Player*>(body) && can_be_collected()) pickup();
}

void Pickable::on_body_exited(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    _player_inside = false;
    _player_body = nullptr;
}

void Pickable::pickup() {
    if (_collected) return;
    // Set before the hero and the listeners are told, so that a call coming back from them ends at
    // the check above.
    _collected = true;
    const int type = static_cast<int>(pickup_type);
    // A call with no hero inside still reports, saves and frees the pickup, but hands nothing
    // over.
    if (auto* hero = dynamic_cast<Player*>(_player_body.get())) hero->pick_up(type, pickup_amount);
    EventBus& bus = EventBus::get();
    bus.on_pickable_collected.emit(type, pickup_amount);
    if (pickup_type == PickupType::COIN_BAG && !safe_achievement_key.empty()) {
        AchievementManager::get().notify_safe_bag_collected(safe_achievement_key);
        bus.on_safe_bag_collected.emit(safe_achievement_key);
    }
    if (!pickup_audio_clip.empty()) {
        const AudioManager::Clip clip = engine::AudioLibrary::get().load(pickup_audio_clip);
        if (is_need_quiet_music) {
            AudioManager::get().play_audio_with_quiet_music(clip);
        } else {
            AudioManager::get().play_audio(clip);
        }
    }
    if (is_need_save && !save_string.empty()) Storage::get().save(Storage::SaveSection::PICKABLES, save_string, true);
    queue_free();
}

void Pickable::on_items_need_reset() {
    if (!safe_achievement_key.empty() || _resetting || !is_loose()) return;
    _resetting = true;
    // The lambda captures nothing and takes the pickup as a parameter: parameters are copied into
    // the coroutine's frame, whereas captures would die with the temporary lambda while the task
    // still waits.
    run_task([](Pickable* self) -> engine::Task {
        co_await engine::wait_seconds(RESET_DELAY_SEC, false);
        self->queue_free();
    }(this));
}

}  // namespace game
