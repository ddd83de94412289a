/*
 * Enters the world's classes, their editable properties and their scene paths into two shared
 * registries. ClassDB learns which fields can be read and written by name, and the scene registry
 * learns which factory builds the node for a path. Rooms depend on both: Room::store_copies
 * records a child's properties and scene path, and Room::rebuild creates a new node from them.
 * Where a base class and its derived classes are both registered here, the base comes first.
 * Property names and paths are keys for stored data, so renaming one breaks the data that uses it.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/render/parallax_layer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/tutorial/name_list.h"
#include "game/entities/tutorial/tutorial.h"
#include "game/entities/tutorial/tutorial_action_visual.h"
#include "game/entities/tutorial/tutorial_bomb_visual.h"
#include "game/entities/tutorial/tutorial_crouch_visual.h"
#include "game/entities/tutorial/tutorial_fire_visual.h"
#include "game/entities/tutorial/tutorial_jump_rope_visual.h"
#include "game/entities/world/environment/falling_platform/falling_platform.h"
#include "game/entities/world/environment/fire/fire.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/entities/world/environment/lift/lift.h"
#include "game/entities/world/environment/rope/rope.h"
#include "game/entities/world/environment/submarine/submarine.h"
#include "game/entities/world/environment/water/bubble.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/entities/world/environment/water/water_splash.h"
#include "game/entities/gui/cut_scenes/cut_scene_links.h"
#include "game/entities/gui/cut_scenes/cut_scenes.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/levels/level_1.h"
#include "game/entities/world/levels/level_1_cut_scenes.h"
#include "game/entities/world/levels/level_2.h"
#include "game/entities/world/levels/level_2_cut_scenes.h"
#include "game/entities/world/levels/level_3.h"
#include "game/entities/world/levels/level_3_cut_scenes.h"
#include "game/entities/world/levels/level_4.h"
#include "game/entities/world/levels/level_4_cut_scenes.h"
#include "game/entities/world/levels/level_5.h"
#include "game/entities/world/levels/level_final_1.h"
#include "game/entities/world/levels/level_final_2.h"
#include "game/entities/world/levels/level_final_3.h"
#include "game/entities/world/levels/level_1_boss.h"
#include "game/entities/world/levels/level_2_boss.h"
#include "game/entities/world/levels/level_3_boss.h"
#include "game/entities/world/levels/level_4_boss.h"
#include "game/entities/world/levels/level_5_boss.h"
#include "game/entities/world/levels/enemy_gallery_level.h"
#include "game/entities/world/levels/scenes/level_language/level_language.h"
#include "game/entities/world/levels/test_level.h"
#include "game/entities/world/parallax/clouds.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/game_classes.h"
#include "game/global/scene_manager.h"

namespace game {

namespace {
// Reads a field for a checked map property.
template <class T, class M>
std::function<M(const T&)> getter(M T::*member) {
    // Captures the member pointer by value, so the returned function can be kept after this call.
    // The field is returned as a copy.
    return [member](const T& object) { return object.*member; };
}
// Sets a field only to a value between `low` and `high` (inclusive); a map's value outside
// them is refused with a warning naming the object.
template <class T, class M>
std::function<bool(T&, const M&)> in_range(M T::*member, M low, M high = std::numeric_limits<M>::max()) {
    // The field and both bounds must have the same type, as all three decide M: a double field
    // needs 0.0, and a plain 0 does not compile. Without `high`, only the lower bound matters for
    // finite values.
    return [member, low, high](T& object, const M& value) {
        // Written as a negated test so that NaN is refused too: both comparisons are false for it,
        // while a test for too low or too high would let it through. For a ratio between 0.0 and
        // 0.999, the value 0.999 is stored, but 1.0 returns false and leaves the field unchanged.
        if (!(value >= low && value <= high)) return false;
        object.*member = value;
        return true;
    };
}

// The outros' settings; the text-fit tool finds each replica list and its label and container
// by these names.
void register_outros(engine::ClassDB& db, engine::SceneRegistry& scenes) {
    // Kept in a variable because link_scenes adds the scene control and text members to the same
    // registration before the first replica list follows. What is named here is shared by the
    // outros below, which list only their own additions.
    auto outro = db.register_class<OutroCutScenes, CutScenes>("OutroCutScenes");
    cut_scene_links::link_scenes(outro, &OutroCutScenes::scene_control, &OutroCutScenes::scene_text);
    outro.property("scene_1_replicas", &OutroCutScenes::scene_1_replicas);
    // The second scene has one replica list here. The walking pace is bounded by the common speed
    // range instead of numbers of its own.
    db.register_class<Level1CutScenes, OutroCutScenes>("Level1CutScenes")
        .property("scene_2_replicas", &Level1CutScenes::scene_2_replicas)
        .property("move_speed", &Level1CutScenes::move_speed).range(engine::map_range::SPEED);
    // The two y values are positions, so their range reaches equally far to both sides of zero.
    // The move speed is a rate and takes the common speed range.
    db.register_class<Level2CutScenes, OutroCutScenes>("Level2CutScenes")
        .property("scene_2_replicas", &Level2CutScenes::scene_2_replicas)
        .property("scene_2_mekk_start_y", &Level2CutScenes::scene_2_mekk_start_y).range(-65536, 65536)
        .property("scene_2_mekk_end_y", &Level2CutScenes::scene_2_mekk_end_y).range(-65536, 65536)
        .property("scene_2_mekk_move_speed", &Level2CutScenes::scene_2_mekk_move_speed).range(engine::map_range::SPEED);
    // The second scene's lines are split into two lists, one before and one after, so each needs
    // its own property name.
    db.register_class<Level3CutScenes, OutroCutScenes>("Level3CutScenes")
        .property("scene_2_replicas_intro", &Level3CutScenes::scene_2_replicas_intro)
        .property("scene_2_replicas_outro", &Level3CutScenes::scene_2_replicas_outro);
    // Uses the same two names as the level 3 outro, but the pointers refer to this class's own
    // members, so the lists are independent.
    db.register_class<Level4CutScenes, OutroCutScenes>("Level4CutScenes")
        .property("scene_2_replicas_intro", &Level4CutScenes::scene_2_replicas_intro)
        .property("scene_2_replicas_outro", &Level4CutScenes::scene_2_replicas_outro);
    // The factory is passed as a function and not called here. An outro node is built when its
    // path is instantiated.
    scenes.register_scene(Level2CutScenes::SCENE_PATH, make_scene<Level2CutScenes>);
    scenes.register_scene(Level3CutScenes::SCENE_PATH, make_scene<Level3CutScenes>);
    scenes.register_scene(Level4CutScenes::SCENE_PATH, make_scene<Level4CutScenes>);
}

}  // namespace

// Must run before a map or a room asks for one of these paths. A room that finds an unknown path
// logs a warning and stores no copy of that child.
void register_world_classes() {
    // Held by reference, because the entries must land in the same registries that Room reads
    // through instance(); a copy would be filled and then lost.
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // Water, bubbles, the submarine and ropes, placed in maps by these scene paths.
    db.register_class<Water2, engine::Node2D>("Water2")
        .property("water_fill_color", &Water2::water_fill_color)
        .property("water_splash", &Water2::water_splash)
        .property("water_splash_y_offset", &Water2::water_splash_y_offset).range(-65536, 65536)
        .property<std::vector<engine::Vec2>>(
            "polygon", [](const Water2& w) { return w.polygon(); },
            [](Water2& w, const std::vector<engine::Vec2>& points) { w.set_polygon(points); });
    // The path constant lives in the class, so the registration and code that refers to the
    // class's SCENE_PATH use the same key.
    scenes.register_scene(Water2::SCENE_PATH, make_scene<Water2>);
    // Registered without properties of its own. A stored copy still carries its position, rotation
    // and scale, which Room saves separately from the property record.
    db.register_class<WaterSplash, engine::AnimatedSprite2D>("WaterSplash");
    scenes.register_scene(WaterSplash::SCENE_PATH, make_scene<WaterSplash>);
    // The sway amplitude is a distance to either side, so its range starts at zero. Both speeds
    // share the common speed range.
    db.register_class<Bubble, engine::Node2D>("Bubble")
        .property("pop_speed", &Bubble::pop_speed).range(engine::map_range::SPEED)
        .property("sway_amplitude", &Bubble::sway_amplitude).range(0, 1024)
        .property("sway_speed", &Bubble::sway_speed).range(engine::map_range::SPEED);
    scenes.register_scene(Bubble::SCENE_PATH, make_scene<Bubble>);
    // No properties are named, so a placed submarine differs from another by its name and
    // transform and not by settings entered here.
    db.register_class<Submarine, engine::Node2D>("Submarine");
    scenes.register_scene(Submarine::SCENE_PATH, make_scene<Submarine>);
    // The two ends are separate properties, so a map can stretch a rope by changing one of them
    // and leaving the other.
    db.register_class<Rope, engine::Node2D>("Rope")
        .property("start_point", &Rope::start_point)
        .property("end_point", &Rope::end_point);
    scenes.register_scene(Rope::SCENE_PATH, make_scene<Rope>);

    // Fires, lifts, falling platforms and clouds. Like the signs and figures below, a map
    // leaves one out when a property does not apply.
    db.register_class<Fire, engine::Node2D>("Fire")
        .strict()
        .checked_property<double>("health", getter(&Fire::health), in_range(&Fire::health, 0.001))
        .checked_property<int>("damage", getter(&Fire::damage), in_range(&Fire::damage, 0))
        .property("knockback", &Fire::knockback).range(engine::map_range::SPEED)
        .checked_property<double>("damage_cooldown", getter(&Fire::damage_cooldown), in_range(&Fire::damage_cooldown, 0.001))
        .checked_property<double>("shrink_time", getter(&Fire::shrink_time), in_range(&Fire::shrink_time, 0.0))
        .checked_property<double>("extinguish_ratio", getter(&Fire::extinguish_ratio), in_range(&Fire::extinguish_ratio, 0.0, 0.999))
        .property("douse_per_hit", &Fire::douse_per_hit).range(engine::map_range::AMOUNT)
        .checked_property<double>("regrow_delay", getter(&Fire::regrow_delay), in_range(&Fire::regrow_delay, 0.0))
        .checked_property<double>("regrow_rate", getter(&Fire::regrow_rate), in_range(&Fire::regrow_rate, 0.0));
    // The fire's bounds above differ in whether zero is allowed. Health and damage cooldown start
    // at 0.001, so zero is refused, while damage, shrink time and the regrow values accept 0. The
    // extinguish ratio stops at 0.999 and so stays below the whole.
    scenes.register_scene(Fire::SCENE_PATH, make_scene<Fire>);
    // The speed floor of 0.001 refuses zero and negative values, so a lift's direction has to come
    // from its points and not from the sign of its speed. The volume is in decibels, where
    // negative values are quieter, hence a range on both sides of zero.
    db.register_class<Lift, engine::Node2D>("Lift")
        .strict()
        .checked_property<double>("speed", getter(&Lift::speed), in_range(&Lift::speed, 0.001))
        .property("top_point", &Lift::top_point)
        .property("side_point", &Lift::side_point)
        .property("lift_start_sound", &Lift::lift_start_sound)
        .property("lift_sound", &Lift::lift_sound)
        .property("lift_sound_volume_db", &Lift::lift_sound_volume_db).range(-80, 24);
    scenes.register_scene(Lift::SCENE_PATH, make_scene<Lift>);
    // The timer is an int, so its bound is the int 0. Zero is accepted and -1 is refused.
    db.register_class<FallingPlatform, engine::RigidBody2D>("FallingPlatform")
        .strict()
        .checked_property<int>("fall_timer", getter(&FallingPlatform::fall_timer), in_range(&FallingPlatform::fall_timer, 0))
        .property("shaking_sound", &FallingPlatform::shaking_sound)
        .property("falling_sound", &FallingPlatform::falling_sound);
    scenes.register_scene(FallingPlatform::SCENE_PATH, make_scene<FallingPlatform>);
    // The speed is signed: the default of -15 drifts left and a positive value drifts right. With
    // `move` false the band keeps its offset, whatever the speed. The property is spelled like the
    // field, and maps must use that spelling.
    db.register_class<Clouds, engine::ParallaxLayer>("Clouds")
        .strict()
        .property("cload_speed", &Clouds::cload_speed).range(engine::map_range::SPEED)
        .property("move", &Clouds::move);
    scenes.register_scene(Clouds::SCENE_PATH, make_scene<Clouds>);

    // Tutorial signs and demonstration figures; a map rectangle sizes their areas.
    db.register_class<Tutorial, engine::Node2D>("Tutorial")
        .strict()
        .property<std::string>("actions", &Tutorial::actions_text, &Tutorial::set_actions_text)
        .property("icon_gap", &Tutorial::icon_gap).range(0, 1024)
        .property<engine::Vec2>("size", &Tutorial::area_size, &Tutorial::set_area_size).range(engine::map_range::SIZE_PX);
    // The sign's actions and size, unlike its icon gap, go through setters, so loading a value
    // runs the class's own code and does not just overwrite a field.
    scenes.register_scene(Tutorial::SCENE_PATH, make_scene<Tutorial>);
    // Holds the settings shared by the five figures below. Only those figures get a scene path,
    // not this base. The alpha range is 0 to 1, from invisible to opaque, and a blink time of zero
    // is refused.
    db.register_class<TutorialVisual, engine::Node2D>("TutorialVisual")
        .strict()
        .property("blink_min_alpha", &TutorialVisual::blink_min_alpha).range(0, 1)
        .checked_property<double>("blink_time", getter(&TutorialVisual::blink_time), in_range(&TutorialVisual::blink_time, 0.001))
        .property<engine::Vec2>("size", &TutorialVisual::area_size, &TutorialVisual::set_area_size).range(engine::map_range::SIZE_PX);
    // The animation list is saved as a single string. Joining and splitting must stay exact
    // opposites, or a figure would come back from a save and load with a different list.
    db.register_class<TutorialActionVisual, TutorialVisual>("TutorialActionVisual")
        .property("loop_pause", &TutorialActionVisual::loop_pause).range(engine::map_range::SECONDS)
        .property<std::string>(
            "animations", [](const TutorialActionVisual& v) { return join_name_list(v.animations); },
            [](TutorialActionVisual& v, const std::string& text) { v.animations = split_name_list(text); });
    scenes.register_scene(TutorialActionVisual::SCENE_PATH, make_scene<TutorialActionVisual>);
    // The speed has two limits. The checked setter refuses values below 0.001, so zero and
    // negative speeds fail there, and the range adds the common speed limits. The walk's direction
    // therefore depends on the order of the two points.
    db.register_class<TutorialCrouchVisual, TutorialVisual>("TutorialCrouchVisual")
        .checked_property<double>("move_speed", getter(&TutorialCrouchVisual::move_speed),
                                  in_range(&TutorialCrouchVisual::move_speed, 0.001)).range(engine::map_range::SPEED)
        .property("start_point", &TutorialCrouchVisual::start_point)
        .property("end_point", &TutorialCrouchVisual::end_point);
    scenes.register_scene(TutorialCrouchVisual::SCENE_PATH, make_scene<TutorialCrouchVisual>);
    // Hop height and projectile distance accept both signs, so the direction can be turned by the
    // value alone. The two times use the common range for seconds.
    db.register_class<TutorialFireVisual, TutorialVisual>("TutorialFireVisual")
        .property("loop_pause", &TutorialFireVisual::loop_pause).range(engine::map_range::SECONDS)
        .property("hop_height", &TutorialFireVisual::hop_height).range(-65536, 65536)
        .property("projectile_distance", &TutorialFireVisual::projectile_distance).range(-65536, 65536)
        .property("projectile_time", &TutorialFireVisual::projectile_time).range(engine::map_range::SECONDS);
    scenes.register_scene(TutorialFireVisual::SCENE_PATH, make_scene<TutorialFireVisual>);
    // The throw time has a floor of 0.001, so a throw cannot be given zero length. The loop pause
    // has no such floor of its own and relies on the common range.
    db.register_class<TutorialBombVisual, TutorialVisual>("TutorialBombVisual")
        .property("loop_pause", &TutorialBombVisual::loop_pause).range(engine::map_range::SECONDS)
        .checked_property<double>("throw_time", getter(&TutorialBombVisual::throw_time),
                                  in_range(&TutorialBombVisual::throw_time, 0.001))
        .property("throw_height", &TutorialBombVisual::throw_height).range(-65536, 65536)
        .property("target_point", &TutorialBombVisual::target_point);
    scenes.register_scene(TutorialBombVisual::SCENE_PATH, make_scene<TutorialBombVisual>);
    // Has the same speed limits as the crouching figure, plus a third point for the jump between
    // start and end.
    db.register_class<TutorialJumpRopeVisual, TutorialVisual>("TutorialJumpRopeVisual")
        .checked_property<double>("move_speed", getter(&TutorialJumpRopeVisual::move_speed),
                                  in_range(&TutorialJumpRopeVisual::move_speed, 0.001)).range(engine::map_range::SPEED)
        .property("start_point", &TutorialJumpRopeVisual::start_point)
        .property("end_point", &TutorialJumpRopeVisual::end_point)
        .property("jump_point", &TutorialJumpRopeVisual::jump_point);
    scenes.register_scene(TutorialJumpRopeVisual::SCENE_PATH, make_scene<TutorialJumpRopeVisual>);

    // No scene path is entered with it: Room's constructor creates the zone as its own child and
    // links it back to the room. The two y-related distances are signed, and the durations share
    // the range for seconds.
    db.register_class<CameraZone, engine::Area2D>("CameraZone")
        .property("transition_unlock_y", &CameraZone::transition_unlock_y).range(-65536, 65536)
        .property("tween_duration", &CameraZone::tween_duration).range(engine::map_range::SECONDS)
        .property("player_push_amount", &CameraZone::player_push_amount).range(-65536, 65536)
        .property("shake_from", &CameraZone::shake_from)
        .property("shake_to", &CameraZone::shake_to)
        .property("shake_duration", &CameraZone::shake_duration).range(engine::map_range::SECONDS);

    // The wall flags and camera settings are read during the room's first wake, so they must be
    // loaded before it. The four marker paths matter only with auto_camera_limits off. The size
    // goes through set_size, because writing the field alone would leave the zone, walls and debug
    // panel at the old size.
    db.register_class<Room, engine::Node2D>("Room")
        .property("show_debug", &Room::show_debug)
        .property("room_name", &Room::room_name)
        .property("room_music", &Room::room_music)
        .property("top_bound_enabled", &Room::top_bound_enabled)
        .property("bottom_bound_enabled", &Room::bottom_bound_enabled)
        .property("left_bound_enabled", &Room::left_bound_enabled)
        .property("right_bound_enabled", &Room::right_bound_enabled)
        .property("auto_camera_limits", &Room::auto_camera_limits)
        .property("top_camera_limit_enabled", &Room::top_camera_limit_enabled)
        .property("bottom_camera_limit_enabled", &Room::bottom_camera_limit_enabled)
        .property("left_camera_limit_enabled", &Room::left_camera_limit_enabled)
        .property("right_camera_limit_enabled", &Room::right_camera_limit_enabled)
        .property("top_camera_limit", &Room::top_camera_limit)
        .property("bottom_camera_limit", &Room::bottom_camera_limit)
        .property("left_camera_limit", &Room::left_camera_limit)
        .property("right_camera_limit", &Room::right_camera_limit)
        .property<engine::Vec2>("size", &Room::size, &Room::set_size).range(engine::map_range::SIZE_PX);
    scenes.register_scene(Room::SCENE_PATH, make_scene<Room>);

    // Streaming is read in _ready, so it must be loaded before then. Switching it off later stops
    // anchor changes but wakes no sleeping room. A larger neighbour distance keeps more rooms
    // awake; at 0 only the anchor, rooms with the same centre and the camera's two rooms stay.
    db.register_class<RoomController, engine::Node>("RoomController")
        .property("streaming_enabled", &RoomController::streaming_enabled)
        .property("neighbor_distance", &RoomController::neighbor_distance).range(engine::map_range::SIZE_PX);
    scenes.register_scene(RoomController::SCENE_PATH, make_scene<RoomController>);

    // The level number is checked by the class's own setter instead of fixed bounds here, so the
    // rule for valid levels stays in that class.
    db.register_class<LevelChangeArea, engine::Area2D>("LevelChangeArea")
        .checked_property<int>("level", &LevelChangeArea::level, &LevelChangeArea::set_level)
        .property<engine::Vec2>("size", &LevelChangeArea::size, &LevelChangeArea::set_size).range(engine::map_range::SIZE_PX);
    scenes.register_scene(LevelChangeArea::SCENE_PATH, make_scene<LevelChangeArea>);

    // need_use_test_start_position matters to streaming too: when it is set and the level has a
    // test start point, RoomController picks its first anchor from there.
    db.register_class<BaseLevel, engine::Node2D>("BaseLevel")
        .property("level_fade_in_duration", &BaseLevel::level_fade_in_duration).range(engine::map_range::SECONDS)
        .property("need_use_test_start_position", &BaseLevel::need_use_test_start_position)
        .property("level_music", &BaseLevel::level_music)
        .property("level_music_intro", &BaseLevel::level_music_intro);
    // The six levels add no properties. What a map can set on them is what the BaseLevel
    // registration above names, so a setting for all of them belongs there.
    db.register_class<Level1, BaseLevel>("Level1");
    db.register_class<Level2, BaseLevel>("Level2");
    db.register_class<Level3, BaseLevel>("Level3");
    db.register_class<Level4, BaseLevel>("Level4");
    db.register_class<Level5, BaseLevel>("Level5");
    db.register_class<TestLevel, BaseLevel>("TestLevel");
    // Registering the class does not make a level loadable by path; that takes this second entry.
    // A new level therefore needs a line in both groups.
    scenes.register_scene(Level1::SCENE_PATH, make_scene<Level1>);
    scenes.register_scene(Level2::SCENE_PATH, make_scene<Level2>);
    scenes.register_scene(Level3::SCENE_PATH, make_scene<Level3>);
    scenes.register_scene(Level4::SCENE_PATH, make_scene<Level4>);
    scenes.register_scene(Level5::SCENE_PATH, make_scene<Level5>);
    scenes.register_scene(TestLevel::SCENE_PATH, make_scene<TestLevel>);

    // Takes the two references obtained above, so the outros go into the same registries as the
    // rest.
    register_outros(db, scenes);

    // Carries the fades that the three finale parts have in common. It is entered as a base only,
    // and the parts get the scene paths.
    db.register_class<FinaleScene, engine::Node2D>("FinaleScene")
        .property("level_fade_in_duration", &FinaleScene::level_fade_in_duration).range(engine::map_range::SECONDS)
        .property("level_fade_out_duration", &FinaleScene::level_fade_out_duration).range(engine::map_range::SECONDS);
    // Nearly all of these are lengths of steps in seconds, so the sequence can be retimed from
    // data. offscreen_x is a position and may lie on either side of zero.
    db.register_class<LevelFinal1, FinaleScene>("LevelFinal1")
        .property("offscreen_x", &LevelFinal1::offscreen_x).range(-65536, 65536)
        .property("mekk_move_time", &LevelFinal1::mekk_move_time).range(engine::map_range::SECONDS)
        .property("aim_delay", &LevelFinal1::aim_delay).range(engine::map_range::SECONDS)
        .property("laser_time", &LevelFinal1::laser_time).range(engine::map_range::SECONDS)
        .property("vantor_fall_time", &LevelFinal1::vantor_fall_time).range(engine::map_range::SECONDS)
        .property("vantor_landed_pause", &LevelFinal1::vantor_landed_pause).range(engine::map_range::SECONDS)
        .property("walk_in_time", &LevelFinal1::walk_in_time).range(engine::map_range::SECONDS)
        .property("step_pause", &LevelFinal1::step_pause).range(engine::map_range::SECONDS);
    // Entry and exit have separate speeds and separate positions beyond the right and left edges.
    // The follow gap is signed, so its value also decides on which side the follower stays.
    db.register_class<LevelFinal2, FinaleScene>("LevelFinal2")
        .property("offscreen_right_x", &LevelFinal2::offscreen_right_x).range(-65536, 65536)
        .property("offscreen_left_x", &LevelFinal2::offscreen_left_x).range(-65536, 65536)
        .property("enter_speed", &LevelFinal2::enter_speed).range(engine::map_range::SPEED)
        .property("exit_speed", &LevelFinal2::exit_speed).range(engine::map_range::SPEED)
        .property("mekk_solo_time", &LevelFinal2::mekk_solo_time).range(engine::map_range::SECONDS)
        .property("honk_delay", &LevelFinal2::honk_delay).range(engine::map_range::SECONDS)
        .property("honk_gap", &LevelFinal2::honk_gap).range(engine::map_range::SECONDS)
        .property("after_honk_time", &LevelFinal2::after_honk_time).range(engine::map_range::SECONDS)
        .property("mekk_follow_gap", &LevelFinal2::mekk_follow_gap).range(-65536, 65536);
    // The font sizes are held between 8 and 128, so neither can be zero or negative. The section
    // gap may be 0, which puts sections directly after each other.
    db.register_class<LevelFinal3, FinaleScene>("LevelFinal3")
        .property("credits_speed", &LevelFinal3::credits_speed).range(engine::map_range::SPEED)
        .property("section_gap", &LevelFinal3::section_gap).range(0, 1024)
        .property("title_font_size", &LevelFinal3::title_font_size).range(8, 128)
        .property("name_font_size", &LevelFinal3::name_font_size).range(8, 128)
        .property("art_fade_time", &LevelFinal3::art_fade_time).range(engine::map_range::SECONDS)
        .property("art_hold_time", &LevelFinal3::art_hold_time).range(engine::map_range::SECONDS);
    scenes.register_scene(LevelFinal1::SCENE_PATH, make_scene<LevelFinal1>);
    scenes.register_scene(LevelFinal2::SCENE_PATH, make_scene<LevelFinal2>);
    scenes.register_scene(LevelFinal3::SCENE_PATH, make_scene<LevelFinal3>);

    // The developer's text-fit screen, by its path and by its short key.
    db.register_class<LevelLanguage, engine::CanvasLayer>("LevelLanguage");
    // Both keys get the same factory, so either one leads to a LevelLanguage node. Dropping one
    // entry breaks just the callers that use that key.
    scenes.register_scene(LevelLanguage::SCENE_PATH, make_scene<LevelLanguage>);
    scenes.register_scene(LevelLanguage::SCENE_KEY, make_scene<LevelLanguage>);

    // Registered on Node2D and not on BaseLevel, so the fade-in duration is named again here, and
    // the level music properties are not part of the arenas' entries.
    db.register_class<BossArenaDirector, engine::Node2D>("BossArenaDirector")
        .property("victory_animation_delay", &BossArenaDirector::victory_animation_delay).range(engine::map_range::SECONDS)
        .property("level_fade_in_duration", &BossArenaDirector::level_fade_in_duration).range(engine::map_range::SECONDS);
    // Adds no settings of its own; the arena relies on the two durations of the director.
    db.register_class<Level1Boss, BossArenaDirector>("Level1Boss");
    scenes.register_scene(Level1Boss::SCENE_PATH, make_scene<Level1Boss>);
    db.register_class<Level2Boss, BossArenaDirector>("Level2Boss");
    scenes.register_scene(Level2Boss::SCENE_PATH, make_scene<Level2Boss>);
    // The extra settings cover the opening drive, the scroll delay and the helicopter rescue. The
    // debug flag is a property too, so it can be switched in data without a rebuild.
    db.register_class<Level3Boss, BossArenaDirector>("Level3Boss")
        .property("intro_drive_duration", &Level3Boss::intro_drive_duration).range(engine::map_range::SECONDS)
        .property("scroll_start_delay", &Level3Boss::scroll_start_delay).range(engine::map_range::SECONDS)
        .property("player_drift_speed", &Level3Boss::player_drift_speed)
        .property("helicopter_rescue_hp_fraction", &Level3Boss::helicopter_rescue_hp_fraction)
        .property("debug_helicopter_rescue_on_start", &Level3Boss::debug_helicopter_rescue_on_start);
    scenes.register_scene(Level3Boss::SCENE_PATH, make_scene<Level3Boss>);
    db.register_class<Level4Boss, BossArenaDirector>("Level4Boss");
    scenes.register_scene(Level4Boss::SCENE_PATH, make_scene<Level4Boss>);
    // The arrival distance is a length in pixels and uses the same size range as the rooms'
    // neighbour distance.
    db.register_class<Level5Boss, BossArenaDirector>("Level5Boss")
        .property("arrive_distance", &Level5Boss::arrive_distance).range(engine::map_range::SIZE_PX);
    scenes.register_scene(Level5Boss::SCENE_PATH, make_scene<Level5Boss>);

    db.register_class<EnemyGalleryLevel, engine::Node2D>("EnemyGalleryLevel");
    // The key here is the class's GALLERY_SCENE constant, while the other scenes use SCENE_PATH or
    // SCENE_KEY, so a search for those names does not find this entry.
    scenes.register_scene(EnemyGalleryLevel::GALLERY_SCENE, make_scene<EnemyGalleryLevel>);
}

}  // namespace game
