#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_game.h"
#include "demo/demo_classes.h"
#include "engine/core/scene_tree.h"
#include "engine/core/weak_ref.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/io/user_data_dir.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber.h"
#include "game/entities/enemy/snarvel_driller/snarvel_driller.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shooter/snarvel_shooter.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "game/entities/enemy/turtle/turtle.h"
#include "game/entities/player/player.h"
#include "game/entities/world/environment/water/bubble.h"
#include "game/game_setup.h"
#include "game/global/pool_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace {

// The game's services with test_level loaded and the hero placed in it, walking right and
// jumping now and then, so that every step runs his state machine, his slide moves and the
// level's physics.
struct HeroLevel : HeadlessGame {
    HeroLevel() : HeadlessGame("mekkanaut_bench_hero") {
        game::SceneManager::instance()->load_level("test_level");
        for (int i = 0; i < 60 * 20 && !game::ServiceLocator::player_instance(); ++i) step();
        input.action_press("right");
    }
    engine::Input& input = tree.input();
};

// The hero of `level` standing still where he was placed and unhurtable: hits reach him but take
// nothing, so he never dies, the level never reloads under the measurement and every enemy
// around him stays. Null (and the benchmark skipped) when he was not placed.
game::Player* standing_unhurtable_hero(HeroLevel& level, benchmark::State& state) {
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!hero) {
        state.SkipWithError("the hero was not placed");
        return nullptr;
    }
    level.input.action_release("right");
    hero->is_in_cutscene = true;
    return hero;
}

// An enemy's scene and the height at which it stands (or hangs, or swims) in test_level.
struct Kind {
    const char* scene;
    float y;
};

// The first enemy kinds with the heights they stand at on the room's floor, then `more`.
std::vector<Kind> with_first_kinds(std::initializer_list<Kind> more) {
    std::vector<Kind> kinds = {
        {game::Bat::SCENE_PATH, 21.0f},
        {game::SnarvelGunner::SCENE_PATH, 200.0f},
        {game::SnarvelJackHammer::SCENE_PATH, 197.0f},
        {game::SnarvelShield::SCENE_PATH, 199.0f},
        {game::SnarvelWalkerJumper::SCENE_PATH, 199.0f},
        {game::Turtle::SCENE_PATH, 202.0f},
        {game::MouseInBarrel::SCENE_PATH, 203.0f},
        {game::Pirahna::SCENE_PATH, 150.0f},
    };
    kinds.insert(kinds.end(), more);
    return kinds;
}

// A wall standing on the room's floor at `x`, so that walkers turn there and stay on screen
// around the hero instead of walking off into the next room and sleeping.
void place_wall(engine::Node* room, float x) {
    auto wall = std::make_unique<engine::StaticBody2D>();
    wall->set_position({x, 160.0f});
    wall->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({8.0f, 96.0f}));
    room->add_child_node(std::move(wall));
}

// The height of the room's flat floor, on which the kinds' heights stand them.
constexpr float FLOOR_Y = 208.0f;

// Where `kind` stands at `x` in `room`: a kind on the floor (its height within a tile and a half
// of it) as high above the ground under it as on the flat floor, the ground being the highest
// within 8 px either side (its body's width), so that none is placed inside the room's hills;
// the others (hanging, swimming) at their height.
engine::Vec2 standing_place(engine::Node* room, const Kind& kind, float x) {
    if (kind.y < FLOOR_Y - 12.0f) return {x, kind.y};
    const auto* room2d = dynamic_cast<const engine::Node2D*>(room);
    const engine::Vec2 origin = room2d ? room2d->global_position() : engine::Vec2();
    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(room->get_tree());
    float ground = FLOOR_Y;
    for (const float side : {-8.0f, 0.0f, 8.0f}) {
        engine::PhysicsWorld2D::RayQuery down;
        down.from = origin + engine::Vec2(x + side, FLOOR_Y - 40.0f);
        down.to = origin + engine::Vec2(x + side, FLOOR_Y + 1.0f);
        down.collision_mask = game::Enemy::SOLID_LAYER;
        if (const auto hit = world->intersect_ray(down)) ground = std::min(ground, hit->position.y - origin.y);
    }
    return {x, kind.y - (FLOOR_Y - ground)};
}

// An enemy of `scene` placed at `at` in `room`; a bat counts down a dive that never comes.
void place_enemy(engine::Node* room, const char* scene, engine::Vec2 at) {
    auto made = engine::SceneRegistry::instance().instantiate(scene);
    auto* enemy = dynamic_cast<game::Enemy*>(made.get());
    if (auto* hanging = dynamic_cast<game::Bat*>(enemy)) hanging->time_to_attack = 1e9;
    enemy->set_position(at);
    room->add_child_node(std::move(made));
}

// Counters of the enemies in `room`: how many there are and how many of them are awake (not
// asleep and not dead), as the measurement leaves them.
void count_enemies(engine::Node* room, benchmark::State& state) {
    std::size_t awake = 0, total = 0;
    for (engine::Node* child : room->get_children()) {
        if (auto* enemy = dynamic_cast<game::Enemy*>(child)) {
            ++total;
            awake += !enemy->is_asleep() && !enemy->is_dead;
        }
    }
    state.counters["awake"] = static_cast<double>(awake);
    state.counters["enemies"] = static_cast<double>(total);
}

// One frame of exactly one physics step with the hero walking and jumping.
void BM_HeroStepTestLevel(benchmark::State& state) {
    HeroLevel level;
    if (!game::ServiceLocator::player_instance()) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // A jump every second, and a turn every 8 s so that he stays between the walls.
        if (frame % 60 == 0) level.input.action_press("jump");
        if (frame % 60 == 10) level.input.action_release("jump");
        if (frame % 480 == 0) {
            const bool right = (frame / 480) % 2 == 0;
            level.input.action_release(right ? "left" : "right");
            level.input.action_press(right ? "right" : "left");
        }
        level.step();
        ++frame;
    }
}
BENCHMARK(BM_HeroStepTestLevel)->Unit(benchmark::kMicrosecond);

// One frame with the hero standing still on the ground (the level's lift still moving far
// away): nothing near him changes from one step to the next.
void BM_HeroRestingTestLevel(benchmark::State& state) {
    HeroLevel level;
    if (!game::ServiceLocator::player_instance()) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    level.input.action_release("right");
    for (int i = 0; i < 120; ++i) level.step();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_HeroRestingTestLevel)->Unit(benchmark::kMicrosecond);

// The same in the armoured form: he changes on the spot and stands still.
void BM_MekkRestingTestLevel(benchmark::State& state) {
    HeroLevel level;
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!hero) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    level.input.action_release("right");
    for (int i = 0; i < 120; ++i) level.step();
    level.input.action_press("form_toggle");
    for (int i = 0; i < 120; ++i) level.step();
    level.input.action_release("form_toggle");
    for (int i = 0; i < 120; ++i) level.step();
    if (hero->current_form != game::Player::Form::MEKK) {
        state.SkipWithError("the hero did not change into the armour");
        return;
    }
    for (auto _ : state) level.step();
}
BENCHMARK(BM_MekkRestingTestLevel)->Unit(benchmark::kMicrosecond);

// One frame of exactly one physics step with the hero swimming in the test level's pool
// among 20 rising air bubbles; a bubble that leaves the water is let go again near the bottom.
void BM_HeroSwimsAmongBubbles(benchmark::State& state) {
    HeroLevel level;
    game::Player* hero = game::ServiceLocator::player_instance();
    game::PoolManager* pools = game::PoolManager::instance();
    if (!hero || !pools) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    constexpr float POOL_LEFT = 812, POOL_WIDTH = 88, POOL_BOTTOM = 204;
    level.input.action_release("right");
    hero->set_global_position({856, 195});
    for (int i = 0; i < 30; ++i) level.step();
    const auto release_bubble = [&](int i) {
        auto* bubble = dynamic_cast<game::Bubble*>(pools->acquire(game::Bubble::SCENE_PATH));
        if (!bubble) return static_cast<game::Bubble*>(nullptr);
        bubble->set_global_position({POOL_LEFT + static_cast<float>((i * 37) % 88) * POOL_WIDTH / 88, POOL_BOTTOM - static_cast<float>(i % 5) * 6});
        bubble->prepare_for_use();
        return bubble;
    };
    std::vector<game::Bubble*> bubbles;
    for (int i = 0; i < 20; ++i) bubbles.push_back(release_bubble(i));
    int frame = 0;
    for (auto _ : state) {
        // Strokes up now and then, sideways back and forth.
        if (frame % 90 == 0) level.input.action_press("up");
        if (frame % 90 == 20) level.input.action_release("up");
        if (frame % 240 == 0) level.input.action_press((frame / 240) % 2 == 0 ? "right" : "left");
        if (frame % 240 == 120) {
            level.input.action_release("right");
            level.input.action_release("left");
        }
        level.step();
        for (size_t i = 0; i < bubbles.size(); ++i) {
            if (!bubbles[i] || !bubbles[i]->is_physics_processing()) bubbles[i] = release_bubble(static_cast<int>(i) + frame);
        }
        ++frame;
    }
}
BENCHMARK(BM_HeroSwimsAmongBubbles)->Unit(benchmark::kMicrosecond);

// One frame with 30 enemies awake around the standing hero (a wall at the screen's right edge
// turns the walkers, so none walks off and sleeps; the counters show all 30 awake at the end), of
// every kind in turn: bats hanging
// from the ceiling counting down a dive that never comes, gunners on the floor firing their
// bursts, jackhammers hopping, shields and walker-jumpers charging, turtles coming out, revving,
// driving and bouncing off the walls, mice running and hopping, piranhas swimming to and fro
// and charging when they see him, Crudgeons running and shooting or walking and spitting resin,
// scooters riding, bombers lobbing bombs (rigid bodies in flight), drillers creeping and
// shooters firing.
void BM_EnemiesAwakeAroundTheHero(benchmark::State& state) {
    HeroLevel level;
    game::Player* hero = standing_unhurtable_hero(level, state);
    if (!hero) return;
    engine::Node* room = hero->get_parent();
    const std::vector<Kind> kinds = with_first_kinds({
        {game::CrudgeonPistol::SCENE_PATH, 198.0f},
        {game::CrudgeonResine::SCENE_PATH, 198.0f},
        {game::GrobbScooter::SCENE_PATH, 198.0f},
        {game::SnarvelBomber::SCENE_PATH, 199.0f},
        {game::SnarvelDriller::SCENE_PATH, 150.0f},
        {game::SnarvelShooter::SCENE_PATH, 199.0f},
    });
    for (int i = 0; i < 30; ++i) {
        const Kind& kind = kinds[i % std::size(kinds)];
        place_enemy(room, kind.scene, standing_place(room, kind, 16.0f + 7.5f * static_cast<float>(i)));
    }
    place_wall(room, 248.0f);
    for (int i = 0; i < 120; ++i) level.step();
    for (auto _ : state) level.step();
    count_enemies(room, state);
}
BENCHMARK(BM_EnemiesAwakeAroundTheHero)->Unit(benchmark::kMicrosecond);

// One frame with the hero standing among the world objects of Room_Objects, and 40 coins more
// resting on the floor around him out of his reach: pickups check their support every step,
// breakables and the capsule watch the screen, the phones wait for input.
void BM_HeroAmongWorldObjects(benchmark::State& state) {
    HeroLevel level;
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!hero) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    level.input.action_release("right");
    hero->set_global_position({1912, 207});
    for (int i = 0; i < 240; ++i) level.step();
    engine::Node* shared = hero->get_parent()->get_node_or_null("SharedObjects");
    for (int i = 0; i < 40; ++i) {
        auto coin = engine::SceneRegistry::instance().instantiate("entities/pickable/coin/coin");
        auto* placed = dynamic_cast<engine::Node2D*>(coin.get());
        placed->set_position({1700.0f + 11.0f * static_cast<float>(i % 20), i < 20 ? 120.0f : 200.0f});
        if (std::abs(placed->position().x - 1912.0f) < 24.0f) placed->translate({60, 0});
        shared->add_child_node(std::move(coin));
    }
    for (int i = 0; i < 240; ++i) level.step();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_HeroAmongWorldObjects)->Unit(benchmark::kMicrosecond);

// One frame with 30 enemies of mixed kinds awake around the standing hero, six of them
// throwers (wheel throwers, Grobb and Snarvel bombers, where the build has them), and six
// thrown rigid bodies kept in flight over the floor around him: each one that lands, breaks
// or blows up is thrown again or made anew, as the throwers make theirs per throw.
void BM_MixedEnemiesWithThrownBodiesAroundTheHero(benchmark::State& state) {
    HeroLevel level;
    game::Player* hero = standing_unhurtable_hero(level, state);
    if (!hero) return;
    engine::Node* room = hero->get_parent();
    const engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    // Throwers first: the six of them stand among the others.
    const Kind throwers[] = {
        {"entities/enemy/snarvel_wheel/snarvel_wheel", 199.0f},
        {"entities/enemy/grobb_bomber/grobb_bomber", 199.0f},
        {"entities/enemy/snarvel_bomber/snarvel_bomber", 199.0f},
    };
    const std::vector<Kind> others = with_first_kinds({
        {"entities/enemy/grobb_with_pistol/grobb_with_pistol", 199.0f},
        {"entities/enemy/crudgeon_pistol/crudgeon_pistol", 198.0f},
        {"entities/enemy/grobb_scooter/grobb_scooter", 198.0f},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 199.0f},
    });
    // The kinds of this build, in turn, up to `count` of them.
    auto pick = [&scenes](const auto& candidates, std::size_t count, auto scene_of) {
        std::vector<std::decay_t<decltype(candidates[0])>> chosen;
        for (std::size_t i = 0; chosen.size() < count && i < count * std::size(candidates); ++i) {
            const auto& candidate = candidates[i % std::size(candidates)];
            if (scenes.has(scene_of(candidate))) chosen.push_back(candidate);
        }
        return chosen;
    };
    auto kind_scene = [](const Kind& kind) { return kind.scene; };
    std::vector<Kind> placed = pick(throwers, 6, kind_scene);
    const std::size_t thrower_count = placed.size();
    for (const Kind& kind : pick(others, 30 - placed.size(), kind_scene)) placed.push_back(kind);
    // Throwers on every fifth place, so that they stand spread among the others.
    std::vector<std::size_t> places;
    for (std::size_t at = 2; at < 30 && places.size() < 6; at += 5) places.push_back(at);
    places.resize(std::min(places.size(), thrower_count));
    for (std::size_t at = 0; at < 30; ++at) {
        if (std::find(places.begin(), places.end(), at) == places.end() && places.size() < placed.size()) places.push_back(at);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        place_enemy(room, placed[i].scene, standing_place(room, placed[i], 16.0f + 7.5f * static_cast<float>(places[i])));
    }
    place_wall(room, 248.0f);
    const char* thrown_scenes[] = {"entities/enemy/snarvel_wheel/wheel", "entities/enemy/grobb_bomber/grenade",
                                   "entities/enemy/snarvel_bomber/snarvel_bomber_bomb"};
    const std::vector<const char*> thrown = pick(thrown_scenes, 6, [](const char* scene) { return scene; });
    if (thrown.empty()) {
        state.SkipWithError("no thrown bodies in this build");
        return;
    }
    std::vector<engine::WeakRef<engine::RigidBody2D>> in_flight(thrown.size());
    const engine::Vec2 around = hero->global_position();
    // Keeps every slot in flight: a body that came down is thrown up again; one that has blown
    // up, broken or died (frozen, or touching nothing any more) is dropped and made anew.
    auto keep_in_flight = [&] {
        for (std::size_t i = 0; i < in_flight.size(); ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const engine::Vec2 from = around + engine::Vec2(side * (20.0f + 12.0f * static_cast<float>(i)), -40.0f);
            engine::RigidBody2D* body = in_flight[i].get();
            if (body && !body->is_queued_for_deletion() && (body->freeze() || body->collision_mask() == 0)) {
                body->queue_free();
                body = nullptr;
            }
            if (body && body->is_queued_for_deletion()) body = nullptr;
            if (body && body->global_position().y < around.y - 4.0f) continue;
            if (!body) {
                auto made = scenes.instantiate(thrown[i]);
                body = dynamic_cast<engine::RigidBody2D*>(made.get());
                if (!body) continue;
                body->set_position(from);
                room->add_child_node(std::move(made));
                in_flight[i] = body;
            }
            body->set_global_position(from);
            body->set_linear_velocity({side * 60.0f, -220.0f});
        }
    };
    for (int i = 0; i < 120; ++i) {
        keep_in_flight();
        level.step();
    }
    std::size_t airborne = 0;
    for (auto _ : state) {
        keep_in_flight();
        level.step();
        for (const auto& slot : in_flight) airborne += slot.get() && slot->global_position().y < around.y - 4.0f;
    }
    // How many of the thrown bodies were up in the air after a step, on average; and the throwers.
    state.counters["thrown_in_flight"] =
        benchmark::Counter(static_cast<double>(airborne), benchmark::Counter::kAvgIterations);
    state.counters["throwers"] = static_cast<double>(thrower_count);
    count_enemies(room, state);
}
BENCHMARK(BM_MixedEnemiesWithThrownBodiesAroundTheHero)->Unit(benchmark::kMicrosecond);

}  // namespace
