/*
 * Registers the phone and its base with the class database, so that their icon and sound paths can
 * be set as named properties, and gives the scene registry a maker for the phone. The base comes
 * first, as the phone names it as its base class, and gets no scene here.
 */
#include "engine/core/class_db.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/interactable/interactable.h"
#include "game/entities/interactable/save_phone.h"
#include "game/game_classes.h"

namespace game {

void register_interactable_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<Interactable, engine::Node2D>("Interactable")
        .strict()
        .property("keyboard_icon", &Interactable::keyboard_icon)
        .property("gamepad_icon", &Interactable::gamepad_icon);
    db.register_class<SavePhone, Interactable>("SavePhone")
        .property("save_sound", &SavePhone::save_sound)
        .property("no_money_sound", &SavePhone::no_money_sound);
    scenes.register_scene(SavePhone::SCENE_PATH, make_scene<SavePhone>);
}

}  // namespace game
