/*
 * Builds one slot of the upgrades panel and shows how far its upgrade has been collected. The
 * constructor lays out a selection arrow, a full and a dimmed picture from one sheet and a count
 * label, in the state of an upgrade without parts; show_update and select_update then only switch
 * visibility, text and colour.
 */
#include "game/entities/gui/level_ui/update.h"

#include <cmath>

#include "engine/render/assets.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
constexpr const char* ICON_SHEET = "sprites/ui/upgrade_icons#";

// MACHINEGUN and ENERGYGUN share one picture. The last return covers a value outside the enum, so
// the caller never builds a string from null.
const char* icon_name(Global::UpgradeType type) {
    switch (type) {
        case Global::UpgradeType::LASER: return "laser";
        case Global::UpgradeType::BOMB: return "bomb";
        case Global::UpgradeType::MISSILE: return "missile";
        case Global::UpgradeType::WATERCANNON: return "watercannon";
        case Global::UpgradeType::FLY: return "fly";
        case Global::UpgradeType::SPRINT: return "sprint";
        case Global::UpgradeType::STEELWHEEL: return "steelwheel";
        case Global::UpgradeType::MACHINEGUN:
        case Global::UpgradeType::ENERGYGUN: return "energygun";
    }
    return "laser";
}
}  // namespace

Update::Update(Global::UpgradeType type) : engine::Control("Update"), upgrade_type(type) {
    set_size(SLOT_SIZE);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    arrow = create_child<engine::TextureRect>("Arrow");
    arrow->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#slot_arrow"));
    const engine::Vec2 arrow_size(arrow->texture().size());
    arrow->set_rect({{std::floor((SLOT_SIZE.x - arrow_size.x) / 2), 0}, arrow_size});
    arrow->hide();
    const std::string name = icon_name(type);
    // Pointers to both members let one loop fill them: BOMB gets "#bomb" for icon and "#bomb_dim"
    // for not_ready_icon, in the same rectangle, so swapping them does not shift the picture.
    for (engine::TextureRect** picture : {&icon, &not_ready_icon}) {
        *picture = create_child<engine::TextureRect>(picture == &icon ? "Icon" : "NotReadyIcon");
        (*picture)->set_texture(engine::Assets::texture(ICON_SHEET + name + (picture == &icon ? "" : "_dim")));
        (*picture)->set_rect({{5, 7}, {12, 12}});
    }
    // A slot without parts shows its dimmed picture and no count.
    icon->hide();
    label = create_child<engine::Label>("Label");
    label->set_rect({{0, 20}, {SLOT_SIZE.x, 10}});
    label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    label->set_font(engine::Assets::font(engine::Assets::SMALL_FONT));
    label->set_font_color(gui_style::MIST);
    label->hide();
}

// With no max_count in the record, a count of 2 keeps the dimmed picture and reads "2/3" in MIST;
// a count of 3 brings the full picture and "3/3" in GOLD.
void Update::show_update(const engine::Dictionary& record, int count) {
    const bool complete = count >= 3;
    icon->set_visible(complete);
    not_ready_icon->set_visible(!complete);
    // The laser slot switches its picture but has no count: its label stays hidden as the
    // constructor left it.
    if (upgrade_type == Global::UpgradeType::LASER) return;
    label->set_text(std::to_string(count) + "/" + std::to_string(record.get("max_count", 3).as_int()));
    label->set_font_color(complete ? gui_style::GOLD : gui_style::MIST);
    label->show();
}

void Update::select_update(bool selected) { arrow->set_visible(selected); }

}  // namespace game
