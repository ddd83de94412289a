#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/ui/control.h"
#include "game/global/global.h"

namespace engine {
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// One slot of the upgrades panel: the upgrade's picture (complete, or dimmed while parts are
// missing), its parts as "n/3" and the arrow of the selected slot.
class Update : public engine::Control {
public:
    static constexpr engine::Vec2 SLOT_SIZE{22, 30};

    explicit Update(Global::UpgradeType type = Global::UpgradeType::LASER);

    Global::UpgradeType upgrade_type = Global::UpgradeType::LASER;
    // Translation key of the slot's description.
    std::string description;
    // The description's bottom line shows the weapon's figures.
    bool show_stats = false;
    int fire_rate_display = 0;
    int damage_display = 0;

    engine::TextureRect* arrow = nullptr;
    engine::TextureRect* icon = nullptr;
    engine::TextureRect* not_ready_icon = nullptr;
    engine::Label* label = nullptr;

    // Shows the complete picture at 3 parts or more, else the dimmed one; every slot but the
    // laser's also shows "count/max_count" of the record.
    void show_update(const engine::Dictionary& record, int count);
    void select_update(bool selected);
};

}  // namespace game
