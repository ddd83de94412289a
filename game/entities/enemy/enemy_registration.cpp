/*
 * Enters the enemy kinds, their projectiles and thrown pieces, and the static hazards in two
 * shared registries. ClassDB ties a class name and its parent to the fields that can be set by
 * name, with their ranges; SceneRegistry ties a scene path to a factory that builds the node. A
 * kind lists just the fields it adds, since the rest come through its parent, and the Enemy
 * family's parents are entered ahead of the kinds that name them. A factory is make_scene where
 * the class defaults serve, or a lambda where the scene starts from other numbers or another look.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/crow/crow.h"
#include "game/entities/enemy/crow/crow_bomb.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"
#include "game/entities/enemy/crudgeon_resine/debris.h"
#include "game/entities/enemy/drop_table.h"
#include "game/entities/enemy/electric_trap/electric_trap.h"
#include "game/entities/enemy/electric_trap/electric_trap_part.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/grobb_bomber/grenade.h"
#include "game/entities/enemy/grobb_bomber/grobb_bomber.h"
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "game/entities/enemy/grobb_with_pistol/grobb_with_pistol.h"
#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"
#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"
#include "game/entities/enemy/knife_duck/knife_duck.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/saw/saw.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_bomb.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_helmet.h"
#include "game/entities/enemy/snarvel_driller/snarvel_driller.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"
#include "game/entities/enemy/snarvel_heavy/snarvel_heavy.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shooter/snarvel_shooter.h"
#include "game/entities/enemy/snarvel_shovel/snarvel_with_shovel.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "game/entities/enemy/snarvel_wheel/snarvel_wheel.h"
#include "game/entities/enemy/snarvel_wheel/wheel.h"
#include "game/entities/enemy/thorns/thorns.h"
#include "game/entities/enemy/timed_attacker.h"
#include "game/entities/enemy/turtle/turtle.h"
#include "game/game_classes.h"

namespace game {

// Must run before anything looks up one of these class names or scene paths. No enemy is built
// here: the factories are handed over to be called when a scene is wanted. The lambdas capture
// nothing, so they stay valid after this function has returned.
void register_enemy_classes() {
    // Both registries are held by reference; entries made in a copy would vanish when this
    // function ends.
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // The kinds below name Enemy as parent, directly or through GroundSnarvel, ChargingSnarvel or
    // TimedAttacker, and so do not list health, damage or drops again. Run-time state such as
    // current_health and is_dead, and the node links, are kept out of this list. A drop takes two
    // settings: item_spawn_on_destruction, which starts false, and items, which starts empty.
    db.register_class<Enemy, engine::CharacterBody2D>("Enemy")
        .property("health", &Enemy::health).range(engine::map_range::AMOUNT)
        .property("damage", &Enemy::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Enemy::knockback).range(engine::map_range::SPEED)
        .property("offscreen_deactivate_delay", &Enemy::offscreen_deactivate_delay).range(engine::map_range::SECONDS)
        .property("item_spawn_on_destruction", &Enemy::item_spawn_on_destruction)
        .checked_property<std::string>(
            "items", [](const Enemy& enemy) { return DropTable::format(enemy.items); },
            [](Enemy& enemy, const std::string& text) {
                // The drop table travels as text, written by format() and read back by parse().
                // The optional keeps refused text apart from a table with no entries: the latter
                // still counts as a value and clears the drops.
                std::optional<std::vector<ItemSpawn>> table = DropTable::parse(text);
                // Refused text leaves the enemy's present items untouched, and false reports that
                // the value was not taken. This test has to stay ahead of the dereference below,
                // which is undefined for an empty optional.
                if (!table) return false;
                // Replaces the whole table instead of adding to it: a text with two entries set
                // over an old table of three leaves two. The local table is not read again, so its
                // storage can be moved out.
                enemy.items = std::move(*table);
                return true;
            })
        .property("counts_as_player_kill", &Enemy::counts_as_player_kill);

    db.register_class<Bat, Enemy>("Bat")
        .property("speed_retreat", &Bat::speed_retreat).range(engine::map_range::SPEED)
        .property("speed_attack", &Bat::speed_attack).range(engine::map_range::SPEED)
        .property("time_to_attack", &Bat::time_to_attack).range(engine::map_range::SECONDS);
    scenes.register_scene(Bat::SCENE_PATH, [] {
        // The concrete type is kept while the fields are set, because a pointer to engine::Node
        // would not reach speed_attack.
        auto bat = std::make_unique<Bat>();
        // Per-step speeds at 60 steps a second: a 80 px/s dive, rising and flying off at 40 px/s.
        bat->speed_attack = 4800.0f;
        // The px/s figures come from dividing by the step rate: 4800 / 60 = 80 and 2400 / 60 = 40.
        // Values set by name use the same unit, so a 100 px/s dive is written as speed_attack
        // 6000, not 100.
        bat->speed_retreat = 2400.0f;
        // A unique_ptr cannot be copied, so the move is required, and naming engine::Node here
        // makes the base pointer the lambda's return type. The caller owns the bat from now on.
        // The speeds above are already in place, so a property set on the returned node overrides
        // them.
        return std::unique_ptr<engine::Node>(std::move(bat));
    });

    // The bullet moves by direction * speed * delta and nothing in it normalizes direction, so a
    // direction of length 2 flies twice as fast. At the default speed of 100 and unit length it
    // covers at most about 1000 px in its 10 s lifetime. aim() overwrites direction and
    // source_name, so values set here last only until a shooter aims the bullet.
    db.register_class<EnemyBullet, engine::Area2D>("EnemyBullet")
        .property("direction", &EnemyBullet::direction)
        .property("speed", &EnemyBullet::speed).range(engine::map_range::SPEED)
        .property("source_name", &EnemyBullet::source_name)
        .property("damage", &EnemyBullet::damage).range(engine::map_range::AMOUNT)
        .property("knockback_force", &EnemyBullet::knockback_force).range(engine::map_range::SPEED);
    // One class entry serves three scene paths: this shared one, the gunner's below and the
    // knife's further down. A property added to EnemyBullet therefore shows up in all three.
    scenes.register_scene(EnemyBullet::SCENE_PATH, make_scene<EnemyBullet>);

    // spawn_wait and shoot_time are the gunner's own fields, since it derives from Enemy and not
    // from TimedAttacker. bullet_count has a literal limit because it is a count, not a speed or a
    // time; 0 is within the range.
    db.register_class<SnarvelGunner, Enemy>("SnarvelGunner")
        .property("spawn_wait", &SnarvelGunner::spawn_wait).range(engine::map_range::SECONDS)
        .property("shoot_time", &SnarvelGunner::shoot_time).range(engine::map_range::SECONDS)
        .property("bullet_count", &SnarvelGunner::bullet_count).range(0, 32)
        .property("bullet_scene", &SnarvelGunner::bullet_scene);
    scenes.register_scene(SnarvelGunner::SCENE_PATH, make_scene<SnarvelGunner>);
    // The same bullet in a pool of the gunner's own.
    scenes.register_scene(SnarvelGunner::BULLET_SCENE_PATH, make_scene<EnemyBullet>);

    // A shared parent with no scene path here: it supplies speed and gravity to the walking kinds
    // below. Renaming either key changes it for all of them.
    db.register_class<GroundSnarvel, Enemy>("GroundSnarvel")
        .property("speed", &GroundSnarvel::speed).range(engine::map_range::SPEED)
        .property("gravity", &GroundSnarvel::gravity).range(engine::map_range::SPEED);
    // Second link of the chain Enemy, GroundSnarvel, ChargingSnarvel. A kind under it, such as
    // SnarvelShield, gets check_player_distance on top of speed, gravity and the Enemy fields.
    db.register_class<ChargingSnarvel, GroundSnarvel>("ChargingSnarvel")
        .property("check_player_distance", &ChargingSnarvel::check_player_distance).range(engine::map_range::SIZE_PX);

    // The key "knokback" must be written exactly so. It is a different field from the inherited
    // "knockback", which is the force of a contact hit; setting one leaves the other as it was.
    db.register_class<SnarvelJackHammer, GroundSnarvel>("SnarvelJackHammer")
        .property("jump_force", &SnarvelJackHammer::jump_force).range(engine::map_range::SPEED)
        .property("knokback", &SnarvelJackHammer::knokback).range(engine::map_range::SPEED);
    scenes.register_scene(SnarvelJackHammer::SCENE_PATH, make_scene<SnarvelJackHammer>);

    // Adds no field of its own, yet still needs the entry so that its class name and its parent
    // are known.
    db.register_class<SnarvelShield, ChargingSnarvel>("SnarvelShield");
    scenes.register_scene(SnarvelShield::SCENE_PATH, make_scene<SnarvelShield>);

    db.register_class<SnarvelWalkerJumper, ChargingSnarvel>("SnarvelWalkerJumper")
        .property("jump_force", &SnarvelWalkerJumper::jump_force).range(engine::map_range::SPEED);
    scenes.register_scene(SnarvelWalkerJumper::SCENE_PATH, [] {
        // The scene's number is a constant of the class, so tuning the hop means editing the
        // walker's header and not this factory.
        auto walker = std::make_unique<SnarvelWalkerJumper>();
        // A hop that clears a one-tile step; the class default barely leaves the floor.
        walker->jump_force = SnarvelWalkerJumper::SCENE_JUMP_FORCE;
        return std::unique_ptr<engine::Node>(std::move(walker));
    });

    // The barrel is a plain node, not an Enemy, so health, contact damage and drops are not among
    // its settings. The mouse that comes with it is the separate class below.
    db.register_class<Barrel, engine::Node2D>("Barrel")
        .property("small_heal", &Barrel::small_heal).range(engine::map_range::AMOUNT)
        .property("mouse", &Barrel::mouse);
    scenes.register_scene(Barrel::SCENE_PATH, make_scene<Barrel>);

    db.register_class<MouseInBarrel, Enemy>("MouseInBarrel")
        .property("speed", &MouseInBarrel::speed).range(engine::map_range::SPEED)
        .property("gravity", &MouseInBarrel::gravity).range(engine::map_range::SPEED)
        .property("start_jump_force", &MouseInBarrel::start_jump_force).range(engine::map_range::SPEED)
        .property("jump_force", &MouseInBarrel::jump_force).range(engine::map_range::SPEED);
    scenes.register_scene(MouseInBarrel::SCENE_PATH, [] {
        auto mouse = std::make_unique<MouseInBarrel>();
        // Hops that clear what its rays call low: a 8 px hop over the barrel's rim, a 17 px one
        // over a wall up to 12 px high.
        mouse->start_jump_force = 90.0f;
        // A launch at speed v rises v * v / (2 * gravity). With a gravity of 500 px/s^2 that is
        // 8.1 px for 90 and 16.9 px for 130, which matches the heights above. Gravity can be set
        // by name as well: at 1000 the second hop rises only 8.45 px and no longer clears a 12 px
        // wall, so change the two together.
        mouse->jump_force = 130.0f;
        return std::unique_ptr<engine::Node>(std::move(mouse));
    });

    db.register_class<Pirahna, Enemy>("Pirahna")
        .property("speed_normal", &Pirahna::speed_normal).range(engine::map_range::SPEED)
        .property("speed_agro", &Pirahna::speed_agro).range(engine::map_range::SPEED);
    scenes.register_scene(Pirahna::SCENE_PATH, [] {
        auto fish = std::make_unique<Pirahna>();
        // Per-step speeds at 60 steps a second: swimming at 40 px/s, charging at 80 px/s.
        fish->speed_normal = 2400.0f;
        // The charge is exactly twice the normal swim, 4800 / 60 = 80 against 2400 / 60 = 40. Both
        // fields keep the per-step unit when set by name.
        fish->speed_agro = 4800.0f;
        return std::unique_ptr<engine::Node>(std::move(fish));
    });

    // knockback_force is the turtle's own field and stands beside the inherited knockback. The two
    // dust offsets have limits on both sides of zero, because an offset can point either way,
    // while speeds and times use the shared ranges.
    db.register_class<Turtle, Enemy>("Turtle")
        .property("start_speed", &Turtle::start_speed).range(engine::map_range::SPEED)
        .property("max_speed", &Turtle::max_speed).range(engine::map_range::SPEED)
        .property("acceleration", &Turtle::acceleration).range(engine::map_range::SPEED)
        .property("gravity", &Turtle::gravity).range(engine::map_range::SPEED)
        .property("knockback_force", &Turtle::knockback_force).range(engine::map_range::SPEED)
        .property("attack_line_threshold", &Turtle::attack_line_threshold).range(engine::map_range::SIZE_PX)
        .property("wake_time", &Turtle::wake_time).range(engine::map_range::SECONDS)
        .property("rev_time", &Turtle::rev_time).range(engine::map_range::SECONDS)
        .property("bounce_speed", &Turtle::bounce_speed).range(engine::map_range::SPEED)
        .property("bounce_decel", &Turtle::bounce_decel).range(engine::map_range::SPEED)
        .property("bounce_time", &Turtle::bounce_time).range(engine::map_range::SECONDS)
        .property("dust_offset_y", &Turtle::dust_offset_y).range(-65536, 65536)
        .property("dust_offset_back", &Turtle::dust_offset_back).range(-65536, 65536)
        .property("rev_shake_pixels", &Turtle::rev_shake_pixels).range(0, 64)
        .property("rev_shake_speed", &Turtle::rev_shake_speed).range(engine::map_range::SPEED)
        .property("rev_dust_interval", &Turtle::rev_dust_interval).range(engine::map_range::SECONDS)
        .property("drive_dust_interval", &Turtle::drive_dust_interval).range(engine::map_range::SECONDS);
    scenes.register_scene(Turtle::SCENE_PATH, make_scene<Turtle>);

    // The static hazards.
    db.register_class<ElectricTrapPart, engine::Node2D>("ElectricTrapPart")
        .property("damage", &ElectricTrapPart::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &ElectricTrapPart::knockback).range(engine::map_range::SPEED);
    // The trap picks its part through the part_scene setting, so the part needs a scene path that
    // can be named there.
    scenes.register_scene(ElectricTrapPart::SCENE_PATH, make_scene<ElectricTrapPart>);
    // hit_area_mask is a set of collision layer bits, not an amount. With the layers declared in
    // Enemy, the hero is 2 and enemies are 4, so a mask for both is 6. Damage and knockback are
    // set on the part, not on the trap.
    db.register_class<ElectricTrap, engine::Node2D>("ElectricTrap")
        .property("part_count", &ElectricTrap::part_count).range(0, 64)
        .property("part_scene", &ElectricTrap::part_scene)
        .property("hit_area_mask", &ElectricTrap::hit_area_mask).range(engine::map_range::LAYER_BITS);
    scenes.register_scene(ElectricTrap::SCENE_PATH, make_scene<ElectricTrap>);
    // The hazards stand outside the Enemy family, so the saw lists damage and knockback for
    // itself. The marker keys drop the "_path" of their fields: "left_marker" writes
    // left_marker_path.
    db.register_class<Saw, engine::Node2D>("Saw")
        .property("damage", &Saw::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Saw::knockback).range(engine::map_range::SPEED)
        .property("move_speed", &Saw::move_speed).range(engine::map_range::SPEED)
        .property("start_delay", &Saw::start_delay).range(engine::map_range::SECONDS)
        .property("left_marker", &Saw::left_marker_path)
        .property("right_marker", &Saw::right_marker_path);
    scenes.register_scene(Saw::SCENE_PATH, make_scene<Saw>);
    db.register_class<Thorns, engine::Area2D>("Thorns")
        .property("damage", &Thorns::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Thorns::knockback).range(engine::map_range::SPEED)
        .property("steel_wheel_avoid", &Thorns::steel_wheel_avoid)
        .property("size", &Thorns::size).range(engine::map_range::SIZE_PX);
    scenes.register_scene(Thorns::SCENE_PATH, make_scene<Thorns>);

    // The stone's damage is tuned on the thrower: stone_damage belongs to SnarvelHeavy, and the
    // HeavyStone entry below lists no property.
    db.register_class<SnarvelHeavy, Enemy>("SnarvelHeavy")
        .property("stone_damage", &SnarvelHeavy::stone_damage).range(engine::map_range::AMOUNT)
        .property("stomp_cooldown", &SnarvelHeavy::stomp_cooldown).range(engine::map_range::SECONDS)
        .property("stone_scene", &SnarvelHeavy::stone_scene);
    scenes.register_scene(SnarvelHeavy::SCENE_PATH, make_scene<SnarvelHeavy>);
    db.register_class<HeavyStone, Destructible>("HeavyStone");
    scenes.register_scene(HeavyStone::SCENE_PATH, make_scene<HeavyStone>);

    db.register_class<SnarvelWithShovel, Enemy>("SnarvelWithShovel")
        .property("move_speed", &SnarvelWithShovel::move_speed).range(engine::map_range::SPEED)
        .property("attack_cooldown", &SnarvelWithShovel::attack_cooldown).range(engine::map_range::SECONDS);
    scenes.register_scene(SnarvelWithShovel::SCENE_PATH, [] {
        // The speed is set on the finished object, so a SnarvelWithShovel built straight from its
        // constructor still has the slow class default.
        auto shovel = std::make_unique<SnarvelWithShovel>();
        // A patrol a player sees moving; the class default is a near standstill.
        shovel->move_speed = SnarvelWithShovel::SCENE_MOVE_SPEED;
        return std::unique_ptr<engine::Node>(std::move(shovel));
    });

    db.register_class<KnifeDuck, Enemy>("KnifeDuck")
        .property("idle_time", &KnifeDuck::idle_time).range(engine::map_range::SECONDS)
        .property("knife_scene", &KnifeDuck::knife_scene)
        .property("knife_speed", &KnifeDuck::knife_speed).range(engine::map_range::SPEED)
        .property("knife_spawn_frame", &KnifeDuck::knife_spawn_frame).range(0, 1024);
    scenes.register_scene(KnifeDuck::SCENE_PATH, make_scene<KnifeDuck>);
    // The knife: the plain enemy bullet with a blade's look, in a pool of its own.
    scenes.register_scene(KnifeDuck::KNIFE_SCENE_PATH, [] {
        auto knife = std::make_unique<EnemyBullet>();
        // The EnemyBullet constructor has already created the sprite and given it the bullet's
        // sheet, so the pointer is valid and this replaces the sheet. Neither prepare_for_use()
        // nor prepare_for_pool() sets a sheet, so the blade's look survives reuse. Both _ready()
        // and prepare_for_use() play "default", so the knife's sheet must have an animation of
        // that name. Collision circle, damage and lifetime stay the bullet's.
        knife->sprite->set_sprite_frames(engine::Assets::sprite_frames(KnifeDuck::KNIFE_SHEET));
        return std::unique_ptr<engine::Node>(std::move(knife));
    });

    db.register_class<Crow, Enemy>("Crow").property("speed", &Crow::speed).range(engine::map_range::SPEED).property("with_bomb", &Crow::with_bomb);
    scenes.register_scene(Crow::SCENE_PATH, [] {
        auto crow = std::make_unique<Crow>();
        // A flight a player sees crossing the room; the class default is a near standstill.
        crow->speed = Crow::SCENE_SPEED;
        return std::unique_ptr<engine::Node>(std::move(crow));
    });
    // The bomb is a rigid body with its own damage and knockback, apart from the crow's inherited
    // ones, which belong to touching the crow itself.
    db.register_class<CrowBomb, engine::RigidBody2D>("CrowBomb")
        .property("damage", &CrowBomb::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &CrowBomb::knockback).range(engine::map_range::SPEED);

    // A shared parent for the three kinds that follow. It exposes spawn_wait only; attack_time is
    // left to each kind, which publishes it under a name that suits its attack.
    db.register_class<TimedAttacker, Enemy>("TimedAttacker").property("spawn_wait", &TimedAttacker::spawn_wait).range(engine::map_range::SECONDS);
    // "shoot_time" is the inherited attack_time. A pointer to an inherited member has the type of
    // the class that declares it, so the cast turns it into a member pointer of GrobbWithPistol,
    // the class being registered. The conversion from base to derived is valid and still refers to
    // the same field.
    db.register_class<GrobbWithPistol, TimedAttacker>("GrobbWithPistol")
        .property("shoot_time", static_cast<double GrobbWithPistol::*>(&TimedAttacker::attack_time)).range(engine::map_range::SECONDS)
        .property("bullet_scene", &GrobbWithPistol::bullet_scene);
    scenes.register_scene(GrobbWithPistol::SCENE_PATH, make_scene<GrobbWithPistol>);

    // SnarvelWheel is the enemy and Wheel, below, the object with its own damage and knockback.
    // The throw is set as two separate components, so changing throw_speed_x alone changes both
    // the angle and the total speed.
    db.register_class<SnarvelWheel, TimedAttacker>("SnarvelWheel")
        .property("shoot_time", static_cast<double SnarvelWheel::*>(&TimedAttacker::attack_time)).range(engine::map_range::SECONDS)
        .property("throw_speed_x", &SnarvelWheel::throw_speed_x).range(engine::map_range::SPEED)
        .property("throw_speed_y", &SnarvelWheel::throw_speed_y).range(engine::map_range::SPEED)
        .property("spin_speed", &SnarvelWheel::spin_speed).range(engine::map_range::SPEED)
        .property("wheel_scene", &SnarvelWheel::wheel_scene);
    scenes.register_scene(SnarvelWheel::SCENE_PATH, make_scene<SnarvelWheel>);
    db.register_class<Wheel, Destructible>("Wheel")
        .property("damage", &Wheel::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Wheel::knockback).range(engine::map_range::SPEED)
        .property("hit_sound_min_speed", &Wheel::hit_sound_min_speed).range(engine::map_range::SPEED)
        .property("hit_sound_cooldown", &Wheel::hit_sound_cooldown).range(engine::map_range::SECONDS)
        .property("hit_sound_max_count", &Wheel::hit_sound_max_count).range(0, 1024);
    scenes.register_scene(Wheel::SCENE_PATH, make_scene<Wheel>);

    // Here the same attack_time goes by "throw_time". throw_distance may be negative, unlike the
    // speeds and times around it.
    db.register_class<GrobbBomber, TimedAttacker>("GrobbBomber")
        .property("throw_time", static_cast<double GrobbBomber::*>(&TimedAttacker::attack_time)).range(engine::map_range::SECONDS)
        .property("throw_distance", &GrobbBomber::throw_distance).range(-65536, 65536)
        .property("bomb_scene", &GrobbBomber::bomb_scene);
    scenes.register_scene(GrobbBomber::SCENE_PATH, make_scene<GrobbBomber>);
    // damage and explosion_damage are separate fields, so raising one leaves the other unchanged.
    db.register_class<Grenade, engine::RigidBody2D>("Grenade")
        .property("explosion_radius", &Grenade::explosion_radius).range(0, 512)
        .property("explosion_damage", &Grenade::explosion_damage).range(engine::map_range::AMOUNT)
        .property("damage", &Grenade::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Grenade::knockback).range(engine::map_range::SPEED)
        .property("destroy_time", &Grenade::destroy_time).range(engine::map_range::SECONDS);
    scenes.register_scene(Grenade::SCENE_PATH, make_scene<Grenade>);

    // The longest chain here: CrudgeonPistol, ChargingSnarvel, GroundSnarvel, Enemy. Its speed,
    // gravity and check_player_distance are therefore set by name without being listed.
    db.register_class<CrudgeonPistol, ChargingSnarvel>("CrudgeonPistol")
        .property("jump_force", &CrudgeonPistol::jump_force).range(engine::map_range::SPEED)
        .property("aggro_delay", &CrudgeonPistol::aggro_delay).range(engine::map_range::SECONDS)
        .property("first_shot_delay", &CrudgeonPistol::first_shot_delay).range(engine::map_range::SECONDS)
        .property("shoot_interval", &CrudgeonPistol::shoot_interval).range(engine::map_range::SECONDS)
        .property("bullet_scene", &CrudgeonPistol::bullet_scene);
    scenes.register_scene(CrudgeonPistol::SCENE_PATH, make_scene<CrudgeonPistol>);

    // As with SnarvelJackHammer, "knokback" is a field of this class and not the contact force
    // "knockback" it inherits.
    db.register_class<GrobbScooter, GroundSnarvel>("GrobbScooter").property("knokback", &GrobbScooter::knokback).range(engine::map_range::SPEED);
    scenes.register_scene(GrobbScooter::SCENE_PATH, make_scene<GrobbScooter>);

    // The scale settings and the debris counts carry literal limits of their own. debris_min and
    // debris_max are ranged one by one, so each limit looks at a single value and not at the pair.
    db.register_class<CrudgeonResine, GroundSnarvel>("CrudgeonResine")
        .property("shoot_interval", &CrudgeonResine::shoot_interval).range(engine::map_range::SECONDS)
        .property("bullet_scene", &CrudgeonResine::bullet_scene)
        .property("inflate_step", &CrudgeonResine::inflate_step).range(0, 16)
        .property("deflate_step", &CrudgeonResine::deflate_step).range(0, 16)
        .property("pop_scale", &CrudgeonResine::pop_scale).range(0, 16)
        .property("debris_scene", &CrudgeonResine::debris_scene)
        .property("debris_min", &CrudgeonResine::debris_min).range(0, 32)
        .property("debris_max", &CrudgeonResine::debris_max).range(0, 32);
    scenes.register_scene(CrudgeonResine::SCENE_PATH, make_scene<CrudgeonResine>);
    // The debris is only a sprite with its own gravity and lifetime, not a physics body. That
    // gravity is independent of the one CrudgeonResine inherits from GroundSnarvel.
    db.register_class<ResineDebris, engine::Sprite2D>("ResineDebris")
        .property("gravity", &ResineDebris::gravity).range(engine::map_range::SPEED)
        .property("lifetime", &ResineDebris::lifetime).range(engine::map_range::SECONDS);
    scenes.register_scene(ResineDebris::SCENE_PATH, make_scene<ResineDebris>);

    // Shares the keys spawn_wait and throw_time with GrobbBomber but not the fields: this class
    // derives straight from Enemy and declares both itself. A change to TimedAttacker does not
    // reach it.
    db.register_class<SnarvelBomber, Enemy>("SnarvelBomber")
        .property("spawn_wait", &SnarvelBomber::spawn_wait).range(engine::map_range::SECONDS)
        .property("throw_time", &SnarvelBomber::throw_time).range(engine::map_range::SECONDS)
        .property("throw_distance", &SnarvelBomber::throw_distance).range(-65536, 65536)
        .property("bomb_scene", &SnarvelBomber::bomb_scene);
    scenes.register_scene(SnarvelBomber::SCENE_PATH, make_scene<SnarvelBomber>);
    db.register_class<SnarvelBomberBomb, engine::RigidBody2D>("SnarvelBomberBomb")
        .property("damage", &SnarvelBomberBomb::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &SnarvelBomberBomb::knockback).range(engine::map_range::SPEED);
    scenes.register_scene(SnarvelBomberBomb::SCENE_PATH, make_scene<SnarvelBomberBomb>);
    // The helmet has nothing to tune; the entry gives it a class name, and the next line a path to
    // create it by.
    db.register_class<SnarvelBomberHelmet, engine::CharacterBody2D>("SnarvelBomberHelmet");
    scenes.register_scene(SnarvelBomberHelmet::SCENE_PATH, make_scene<SnarvelBomberHelmet>);

    db.register_class<SnarvelDriller, Enemy>("SnarvelDriller").property("move_speed", &SnarvelDriller::move_speed).range(engine::map_range::SPEED);
    scenes.register_scene(SnarvelDriller::SCENE_PATH, [] {
        // Follows the same pattern as the crow and the shovel: the visible speed comes from a
        // constant of the class and is applied to this scene only.
        auto driller = std::make_unique<SnarvelDriller>();
        // A creep the player can see; the class default barely moves.
        driller->move_speed = SnarvelDriller::SCENE_MOVE_SPEED;
        return std::unique_ptr<engine::Node>(std::move(driller));
    });

    // Like SnarvelGunner, it has its own spawn_wait and shoot_time outside TimedAttacker, so no
    // member pointer cast is needed here.
    db.register_class<SnarvelShooter, Enemy>("SnarvelShooter")
        .property("spawn_wait", &SnarvelShooter::spawn_wait).range(engine::map_range::SECONDS)
        .property("shoot_time", &SnarvelShooter::shoot_time).range(engine::map_range::SECONDS)
        .property("bullet_scene", &SnarvelShooter::bullet_scene);
    scenes.register_scene(SnarvelShooter::SCENE_PATH, make_scene<SnarvelShooter>);
}

}  // namespace game
