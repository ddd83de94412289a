#include "engine/core/class_db.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/game_classes.h"

namespace game {

void register_gui_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<DisclaimerScreen, engine::CanvasLayer>("DisclaimerScreen");
    scenes.register_scene(DisclaimerScreen::SCENE_PATH, make_scene<DisclaimerScreen>);

    db.register_class<MainMenu, engine::CanvasLayer>("MainMenu");
    scenes.register_scene(MainMenu::SCENE_PATH, make_scene<MainMenu>);

    db.register_class<CutScenes, engine::Control>("CutScenes");
    db.register_class<NewGameIntro, CutScenes>("NewGameIntro")
        .property("scene_6_music_fade_time", &NewGameIntro::scene_6_music_fade_time);
    scenes.register_scene(NewGameIntro::SCENE_PATH, make_scene<NewGameIntro>);

    db.register_class<SkipIntro, engine::Control>("SkipIntro")
        .property("show_time", &SkipIntro::show_time)
        .property("hold_time", &SkipIntro::hold_time);

    db.register_class<GUI, engine::CanvasLayer>("GUI");
    scenes.register_scene(GUI::SCENE_PATH, make_scene<GUI>);

    db.register_class<SceneTransitionScreen, engine::CanvasLayer>("SceneTransitionScreen");
    scenes.register_scene(SceneTransitionScreen::SCENE_PATH, make_scene<SceneTransitionScreen>);
}

}  // namespace game
