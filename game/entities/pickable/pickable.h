#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/math/color.h"
#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class RayCast2D;
}  // namespace engine

namespace game {

// A collectable thing of the world: a small rigid body that falls, bounces and comes to rest,
// with an area that notices the hero's body. It can be collected at once while it falls, else
// after PICKUP_DELAY_SEC or once it has slept SLEEP_DELAY_SEC in all. Collection hands its
// type and amount to the hero, reports it on the event hub, plays its sound, records it in the
// save file when asked to, and frees it. A pickup without support farther than
// SUPPORT_CHECK_DISTANCE from the hero hangs frozen in the air until he comes near. Loose
// pickups, those dropped at run time into the spawn container (safe bags excepted), vanish
// 0.5 s after `on_items_need_reset`; pickups placed in the level's map stay.
class Pickable : public engine::RigidBody2D {
public:
    // The kinds of pickup. Stored as integers in the save file and in `on_pickable_collected`.
    enum class PickupType {
        COIN_BAG = 0,
        COIN = 1,
        SMALL_HEALTH_PACK = 2,
        BIG_HEALTH_PACK = 3,
        UPDATE_BOMB_PART_1 = 4,
        UPDATE_BOMB_PART_2,
        UPDATE_BOMB_PART_3,
        UPDATE_MISSILE_PART_1,
        UPDATE_MISSILE_PART_2,
        UPDATE_MISSILE_PART_3,
        UPDATE_MACHINEGUN_PART_1,
        UPDATE_MACHINEGUN_PART_2,
        UPDATE_MACHINEGUN_PART_3,
        UPDATE_WATERCANNON_PART_1,
        UPDATE_WATERCANNON_PART_2,
        UPDATE_WATERCANNON_PART_3,
        UPDATE_FLY_PART_1,
        UPDATE_FLY_PART_2,
        UPDATE_FLY_PART_3,
        UPDATE_SPRINT_PART_1,
        UPDATE_SPRINT_PART_2,
        UPDATE_SPRINT_PART_3,
        UPDATE_STEELWHEEL_PART_1,
        UPDATE_STEELWHEEL_PART_2,
        UPDATE_STEELWHEEL_PART_3,
        UPDATE_ENERGYGUN_PART_1,
        UPDATE_ENERGYGUN_PART_2,
        UPDATE_ENERGYGUN_PART_3,
    };
    static constexpr int PICKUP_TYPE_COUNT = 28;
    static constexpr int FIRST_UPDATE_PART = static_cast<int>(PickupType::UPDATE_BOMB_PART_1);
    static constexpr int PARTS_PER_UPDATE = 3;

    static constexpr double PICKUP_DELAY_SEC = 1.3;
    static constexpr double SLEEP_DELAY_SEC = 1.0;
    static constexpr double SUPPORT_CHECK_DISTANCE = 384.0;
    static constexpr double RESET_DELAY_SEC = 0.5;
    // Physics layers: pickups are on layer 9 and rest on solids (1) and one-way platforms and
    // breakables (5); their area looks for the hero's body (layer 2).
    static constexpr uint32_t PICKUP_LAYER = 1u << 8;
    static constexpr uint32_t PICKUP_MASK = 1u | (1u << 4);
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    // The support ray reaches this far below the pickup's centre, px.
    static constexpr float SUPPORT_RAY_LENGTH = 10.0f;
    static constexpr const char* SHEET = "sprites/world/world_objects";
    // Amounts of the pickup scenes.
    static constexpr int COIN_AMOUNT = 1;
    static constexpr int COIN_BAG_AMOUNT = 5;
    static constexpr int SMALL_HEALTH_PACK_AMOUNT = 5;
    static constexpr int BIG_HEALTH_PACK_AMOUNT = 20;
    // Upgrades with parts, in the order of their part values (BOMB parts first).
    static constexpr std::array<const char*, 8> UPDATE_NAMES = {"bomb", "missile", "machinegun", "watercannon",
                                                                "fly", "sprint", "steelwheel", "energygun"};

    // The scene path of each kind: "entities/pickable/coin/coin", ...,
    // "entities/pickable/update_part/bomb_part_1", ... "entities/pickable/update_part/energygun_part_3".
    static std::string scene_path(PickupType type);
    // A pickup of `type` as its scene makes it: amount, look, sound and music setting.
    static std::unique_ptr<Pickable> make(PickupType type);

    explicit Pickable(std::string name = "Pickable");
    ~Pickable() override;

    // ---- Exported fields (each pickup scene sets them) ----
    PickupType pickup_type = PickupType::COIN;
    // Coins added or health restored, handed to the hero unchanged.
    int pickup_amount = 1;
    // Resource path of the sound played on collection.
    std::string pickup_audio_clip;
    bool is_need_quiet_music = false;
    bool is_need_save = false;
    std::string save_string;
    // Set by a safe on the coin bag it drops: a pickup with a key is a safe bag.
    std::string safe_achievement_key;

    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Area2D* pickable_area = nullptr;
    engine::RayCast2D* raycast = nullptr;

    // Run-time timers, seconds.
    double pickup_timer = PICKUP_DELAY_SEC;
    double sleeping_timer = SLEEP_DELAY_SEC;

    // Collects now; a second call does nothing.
    void pickup();
    // Handler of the event hub's `on_items_need_reset`.
    void on_items_need_reset();

    bool is_collected() const { return _collected; }
    bool is_player_inside() const { return _player_inside; }
    // Dropped at run time: it lies in the spawn container (or the window root), not in the map.
    bool is_loose() const;
    // Whether the timers let the hero take it now.
    bool can_be_collected() const { return pickup_timer <= 0.0 || sleeping_timer <= 0.0; }

    // The sprite's animation and colour; set by the pickup scenes.
    void set_look(const std::string& animation, engine::Color tint = engine::Color::WHITE);

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    void on_body_entered(engine::Node2D* body);
    void on_body_exited(engine::Node2D* body);
    void check_support();
    bool stored_as_taken() const;

    bool _collected = false;
    bool _player_inside = false;
    bool _resetting = false;
    engine::WeakRef<engine::Node2D> _player_body;
};

}  // namespace game
