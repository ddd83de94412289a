/*
 * Waits for one of the hero's areas to enter, locks him and requests the configured level. The
 * handler rejects foreign areas, a dead hero and repeats, then announces the exit on the event
 * bus, switches the hero's state machine and finally calls leave. A subclass can override leave to
 * change what follows the lock without touching these checks.
 */
#include "game/entities/world/environment/level_change_area.h"

#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/service_locator.h"

namespace game {

LevelChangeArea::LevelChangeArea(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(CameraZone::DETECTOR_LAYER);
    set_collision_mask(Player::BODY_LAYER);
    set_monitorable(false);
    shape_ = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(size_));
}

bool LevelChangeArea::set_level(int value) {
    // Accepts values above None up to and including LevelFinal3; a refused value leaves the
    // current level in place. Levels added to the enum after LevelFinal3 need this bound moved.
    if (value <= static_cast<int>(SceneManager::Levels::None) ||
        value > static_cast<int>(SceneManager::Levels::LevelFinal3)) {
        return false;
    }
    level_ = static_cast<SceneManager::Levels>(value);
    return true;
}

void LevelChangeArea::set_size(engine::Vec2 size) {
    size_ = size;
    // The shape is replaced along with the stored size, so the two always agree.
    shape_->set_shape(engine::Shape2D::rectangle(size));
}

void LevelChangeArea::_ready() { area_entered.connect(this, &LevelChangeArea::on_area_entered); }

void LevelChangeArea::on_area_entered(engine::Area2D* area) {
    // Only the hero's own areas reach the exit; other areas on his layer pass through it.
    Player* hero = ServiceLocator::player_instance();
    // A dead hero thrown through the exit does not leave the level: his death reloads it.
    if (triggered_ || !hero || hero->is_dead || !hero->is_ancestor_of(area)) return;
    // Set before anything else, because monitoring is switched off only later and another of the
    // hero's areas may enter in the meantime.
    triggered_ = true;
    call_deferred([this] { set_monitoring(false); });
    if (auto* bus = EventBus::instance()) bus->on_level_exit_reached.emit();
    if (hero->state_machine) {
        PlayerStateMachine* machine = hero->state_machine;
        // Passing through the idle state of his current form means he is locked from idle,
        // whatever he was doing when he arrived.
        machine->change_state(hero->current_form == Player::Form::MEKK ? machine->mekk_idle_state
                                                                       : machine->tolvin_idle_state);
        engine::Dictionary params;
        params[GameNames::PARAM_FALLS] = true;
        machine->change_state(machine->locked_state, params);
    }
    // Runs even when the hero has no state machine; only the locking is skipped then.
    leave();
}

void LevelChangeArea::leave() {
    if (auto* scenes = SceneManager::instance()) scenes->load_level_by_index(level_);
}

}  // namespace game
