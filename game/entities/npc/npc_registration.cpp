/*
 * Makes the encounter and its characters known by class name and by scene path. The base class
 * carries the editable properties and is registered first; each character then names it as its
 * base and adds none of its own.
 */
#include "engine/core/class_db.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/npc/helicopter.h"
#include "game/entities/npc/lirabel.h"
#include "game/entities/npc/npc_cutscene.h"
#include "game/entities/npc/nubbet.h"
#include "game/entities/npc/nubbet_hint.h"
#include "game/entities/npc/pibbet.h"
#include "game/entities/npc/sprock.h"
#include "game/entities/npc/tibbet.h"
#include "game/game_classes.h"

namespace game {

namespace {

// `Character` needs a static SCENE_PATH and has to derive from NpcCutscene. A new character takes
// one more call in register_npc_classes().
template <class Character>
void register_character(const char* class_name) {
    engine::ClassDB::instance().register_class<Character, NpcCutscene>(class_name);
    engine::SceneRegistry::instance().register_scene(Character::SCENE_PATH, make_scene<Character>);
}

}  // namespace

// The property "dialog_resource" fills the string `dialog_file`; the dialog itself is loaded
// later, in _ready(). Width and height go through set_detector_size(), so the collision shape
// follows and the other side is kept: width 200 on the default 160 x 48 gives 200 x 48.
// "face_right" uses its setter for the same reason, as that mirrors the sprite.
void register_npc_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // The encounter's settings, as a map's object properties; the characters set their own
    // quest key, speaker, dialog (and the inventor his distance) over them.
    db.register_class<NpcCutscene, engine::Node2D>("NpcCutscene")
        .property("spawn_item", &NpcCutscene::spawn_item)
        .property("quest_key", &NpcCutscene::quest_key)
        .property("npc_character", &NpcCutscene::npc_character)
        .property("dialog_resource", &NpcCutscene::dialog_file)
        .property("move_distance", &NpcCutscene::move_distance).range(-65536, 65536)
        .property("move_target", &NpcCutscene::move_target)
        .property<float>(
            "detector_width", [](const NpcCutscene& npc) { return npc.detector_size().x; },
            [](NpcCutscene& npc, const float& width) { npc.set_detector_size({width, npc.detector_size().y}); }).range(engine::map_range::SIZE_PX)
        .property<float>(
            "detector_height", [](const NpcCutscene& npc) { return npc.detector_size().y; },
            [](NpcCutscene& npc, const float& height) { npc.set_detector_size({npc.detector_size().x, height}); })
        .property<bool>("face_right", &NpcCutscene::face_right, &NpcCutscene::set_face_right);
    scenes.register_scene(NpcCutscene::SCENE_PATH, make_scene<NpcCutscene>);

    register_character<Nubbet>("Nubbet");
    register_character<NubbetHint>("NubbetHint");
    register_character<Lirabel>("Lirabel");
    register_character<Sprock>("Sprock");
    register_character<Helicopter>("Helicopter");
    register_character<Pibbet>("Pibbet");
    register_character<Tibbet>("Tibbet");
}

}  // namespace game
