/*
 * Makes the interface classes known to the engine by name. `register_gui_classes` enters a class
 * with its parent in the `ClassDB`, along with the fields that can be set by property name, and
 * enters screens that are created by path in the `SceneRegistry` with a maker function. Classes
 * without a path here, such as `SkipIntro` or `Update`, get only the first entry. The strings are
 * lookup keys, so renaming one breaks whatever refers to it.
 */
#include "engine/core/class_db.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/cut_scene_links.h"
#include "game/entities/gui/achievement_toast.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/update.h"
#include "game/entities/gui/level_ui/updates_menu.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/gui/settings/settings_test_host.h"
#include "game/game_classes.h"

namespace game {

void register_gui_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<DisclaimerScreen, engine::CanvasLayer>("DisclaimerScreen");
    scenes.register_scene(DisclaimerScreen::SCENE_PATH, make_scene<DisclaimerScreen>);

    // A `range` call applies to the property named just before it, so the pairs must stay together
    // when fields are added or moved.
    db.register_class<AchievementToast, engine::CanvasLayer>("AchievementToast")
        .property("show_seconds", &AchievementToast::show_seconds)
        .range(engine::map_range::SECONDS)
        .property("edge_margin", &AchievementToast::edge_margin)
        .range(engine::map_range::SIZE_PX)
        .property("slide_in_time", &AchievementToast::slide_in_time)
        .range(engine::map_range::SECONDS)
        .property("slide_out_time", &AchievementToast::slide_out_time)
        .range(engine::map_range::SECONDS)
        .property("max_text_width", &AchievementToast::max_text_width)
        .range(engine::map_range::SIZE_PX);
    scenes.register_scene(AchievementToast::SCENE_PATH, make_scene<AchievementToast>);

    db.register_class<MainMenu, engine::CanvasLayer>("MainMenu");
    scenes.register_scene(MainMenu::SCENE_PATH, make_scene<MainMenu>);

    // Registered ahead of `NewGameIntro`, which names it as its parent. It has no scene path,
    // being only a base.
    db.register_class<CutScenes, engine::Control>("CutScenes");
    // The builder is kept in a variable because the intro's properties are added in several steps,
    // partly in a loop.
    auto intro = db.register_class<NewGameIntro, CutScenes>("NewGameIntro")
                     .property("scene_6_music_fade_time", &NewGameIntro::scene_6_music_fade_time).range(engine::map_range::SECONDS);
    cut_scene_links::link_scenes(intro, &NewGameIntro::scene_control, &NewGameIntro::scene_text);
    // The loop takes its bound from the array's type, so a longer `scene_replicas` gets its extra
    // properties without a change here. Names count from one: index 0 becomes "scene_1_replicas",
    // index 5 "scene_6_replicas".
    for (size_t i = 0; i < std::tuple_size_v<decltype(NewGameIntro::scene_replicas)>; ++i) {
        // An array element has no member pointer of its own, so a getter and setter pair stands in
        // for it. Both capture `i` by value, because they are called after the loop variable is
        // gone.
        intro.property<std::vector<std::string>>(
            "scene_" + std::to_string(i + 1) + "_replicas",
            [i](const NewGameIntro& o) { return o.scene_replicas[i]; },
            [i](NewGameIntro& o, const std::vector<std::string>& keys) { o.scene_replicas[i] = keys; });
    }
    // These lists are separate members outside the array, so the loop does not reach them.
    intro.property("scene_6_tolvin_replicas", &NewGameIntro::scene_6_tolvin_replicas)
        .property("scene_6_tolvin_2_replicas", &NewGameIntro::scene_6_tolvin_2_replicas)
        .property("scene_6_mekk_replicas", &NewGameIntro::scene_6_mekk_replicas);
    scenes.register_scene(NewGameIntro::SCENE_PATH, make_scene<NewGameIntro>);

    db.register_class<SkipIntro, engine::Control>("SkipIntro")
        .property("show_time", &SkipIntro::show_time).range(engine::map_range::SECONDS)
        .property("hold_time", &SkipIntro::hold_time).range(engine::map_range::SECONDS);

    db.register_class<GUI, engine::CanvasLayer>("GUI");
    // The two display numbers are limited to 0 to 1000; `description` and `show_stats` take no
    // range.
    db.register_class<Update, engine::Control>("Update")
        .property("description", &Update::description)
        .property("show_stats", &Update::show_stats)
        .property("fire_rate_display", &Update::fire_rate_display).range(0, 1000)
        .property("damage_display", &Update::damage_display).range(0, 1000);
    db.register_class<UpdatesMenu, engine::Control>("UpdatesMenu").property("show_menu_sound", &UpdatesMenu::show_menu_sound);
    scenes.register_scene(GUI::SCENE_PATH, make_scene<GUI>);

    db.register_class<SettingsMenu, engine::Control>("SettingsMenu");
    db.register_class<SettingsTestHost, engine::CanvasLayer>("SettingsTestHost")
        .property("pause_copy", &SettingsTestHost::pause_copy)
        .property("open_at_start", &SettingsTestHost::open_at_start);
    scenes.register_scene(SettingsTestHost::SCENE_PATH, make_scene<SettingsTestHost>);

    db.register_class<SceneTransitionScreen, engine::CanvasLayer>("SceneTransitionScreen");
    scenes.register_scene(SceneTransitionScreen::SCENE_PATH, make_scene<SceneTransitionScreen>);
}

}  // namespace game
