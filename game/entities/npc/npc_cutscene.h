#pragma once

#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "engine/render/node2d.h"
#include "game/entities/dialog_system/dialog_resource.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class CollisionShape2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

class Player;

// A friendly character's meeting with the hero, placed in a level with the character's sprite.
// The first time the hero's hurt box enters the detector the game takes over: the hero is
// locked and the letterbox bars come (1 s), he walks up to the character, their dialog plays
// with "player" and "npc" replaced by the hero's form and the character's speaker name, the
// reward (a pickup scene) appears 0.1 s after the window closed, the meeting is stored under
// `quest_key` in the save's NPC section, the bars leave and control returns 1 s later. A meeting
// stored under its key (in NPC or PICKABLES) frees the object as it becomes ready; quest key ""
// is never stored and the meeting repeats at each load of the level.
//
// States: pending (detector connected) -> locking (1 s) -> walking up -> talking -> ending
// (1 s) -> spoken (frees itself once off screen) -> freed.
class NpcCutscene : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/npc_cutscene";
    static constexpr const char* PLAYER_CHARACTER_PLACEHOLDER = "player";
    static constexpr const char* NPC_CHARACTER_PLACEHOLDER = "npc";
    static constexpr double LOCK_SEC = 1.0;
    static constexpr double END_SEC = 1.0;
    static constexpr double DEFAULT_MOVE_DISTANCE = 60.0;
    // With a move target the walk-up ends this near to the target's x (or within one step).
    static constexpr float TARGET_ARRIVE_PX = 4.0f;
    // The detector watches the hero's layer (his hurt box is one of the areas on it). It sits
    // on a layer of its own that nothing watches: the physics world rechecks only areas on some
    // layer when something moves near them.
    static constexpr uint32_t DETECTOR_MASK = 1u << 1;
    static constexpr uint32_t DETECTOR_LAYER = 1u << 19;
    static constexpr engine::Vec2 DEFAULT_DETECTOR_SIZE{160, 48};
    // The reward of the characters that give one: a small health pack.
    static constexpr const char* SMALL_HEALTH_PACK = "entities/pickable/small_health_pack/small_health_pack";

    explicit NpcCutscene(std::string name = "NpcCutscene");
    ~NpcCutscene() override;

    // The walk-up has arrived.
    engine::Signal<> player_moved;

    // ---- Links of the scene ----
    // An area entering it starts the encounter (only the hero's hurt box counts).
    engine::Area2D* player_detector = nullptr;
    // Once the meeting is over the object frees itself when this is off screen.
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;
    // Where the reward is placed; the object's own position when unset.
    engine::Node2D* spawn_item_point = nullptr;
    // The character's picture (facing left unless `face_right`).
    engine::AnimatedSprite2D* sprite = nullptr;

    // ---- Settings (a map's object properties; a character's class sets its own) ----
    // Scene path of the reward pickup; "" gives none.
    std::string spawn_item;
    // Key of the meeting in the save file's NPC section; "" is never stored.
    std::string quest_key;
    // The character's speaker name, put in place of "npc".
    std::string npc_character;
    // The dialog file (a name in entities/npc/dialogs) the conversation is read from when the
    // object becomes ready; "" or a file that cannot be read gives an empty dialog.
    std::string dialog_file;
    // The conversation; read from `dialog_file` unless set in code.
    std::optional<DialogResource> dialog_resource;
    // The walk-up stops once the hero is nearer than this (pixels) to the object.
    double move_distance = DEFAULT_MOVE_DISTANCE;
    // Path (relative to this object) of a node whose x the walk-up goes to instead; "" for none.
    std::string move_target;
    // Size of the detector, centred on the object's x with its bottom at the object's feet.
    engine::Vec2 detector_size() const { return detector_size_; }
    void set_detector_size(engine::Vec2 size);
    // Mirrors the character's sprite to face right.
    bool face_right() const { return face_right_; }
    void set_face_right(bool right);

    // ---- State ----
    bool is_already_speak = false;
    bool is_need_move_player = false;
    Player* player() const { return player_.get(); }

    // ---- The steps of the encounter ----
    void on_player_entered(engine::Area2D* area);
    engine::Task start_cutscene();
    void move_player();
    engine::Task start_dialog();
    // Stores the meeting, lets the bars go and hands control back 1 s later; a character may
    // add to it (it runs on its own, not awaited by the encounter).
    virtual engine::Task end_cutscene();
    // A copy of `dialog` whose text events name the hero's form for "player" and
    // `npc_character` for "npc".
    DialogResource _apply_dialog_placeholders(const DialogResource& dialog) const;
    // "mekk" while the hero is in his armoured form, else "tolvin".
    std::string _get_player_character() const;

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;
    // Puts the character's sheet `sheet` (a sprites/... resource path) on the sprite, playing
    // "idle", with its feet on the object's origin.
    void show_character(const std::string& sheet);
    // A character's own values, set as it becomes ready (before this class's ready step), so
    // that they take the place of the map's settings.
    void become(std::string key, std::string character, std::string dialog);

private:
    engine::Task run_encounter();
    engine::Task finish();
    void walk_step(Player& hero, double delta_sec);
    void arrive(Player& hero);
    void spawn_reward();
    void disconnect_detector();
    std::string form_animation(const char* plain, const char* armoured) const;

    engine::WeakRef<Player> player_;
    engine::CollisionShape2D* detector_shape_ = nullptr;
    engine::Vec2 detector_size_ = DEFAULT_DETECTOR_SIZE;
    bool face_right_ = false;
    // The encounter has started and its ending has not finished yet.
    bool running_ = false;
    uint64_t detector_connection_ = 0;
};

}  // namespace game
