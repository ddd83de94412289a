/*
 * Enters the dialog classes into the class database, each with its base class and a name string,
 * and ties three of them to scene paths through make_scene. UpdateInformer gets a class entry
 * only.
 */
#include "engine/core/class_db.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/dialog_system/choice_button.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/entities/dialog_system/update_informer.h"
#include "game/game_classes.h"

namespace game {

void register_dialog_system_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<DialogSystem, engine::CanvasLayer>("DialogSystem");
    // The path comes from the class's own SCENE_PATH, as for the scenes below, so a changed path
    // needs no edit here.
    scenes.register_scene(DialogSystem::SCENE_PATH, make_scene<DialogSystem>);

    db.register_class<DialogSystemTextWithPortrait, engine::Control>("DialogSystemTextWithPortrait");
    scenes.register_scene(DialogSystemTextWithPortrait::SCENE_PATH, make_scene<DialogSystemTextWithPortrait>);

    db.register_class<ChoiceButton, engine::Control>("ChoiceButton");
    scenes.register_scene(ChoiceButton::SCENE_PATH, make_scene<ChoiceButton>);

    db.register_class<UpdateInformer, engine::Control>("UpdateInformer");
}

}  // namespace game
