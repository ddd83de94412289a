// The enemy gallery's hazards and later Snarvels, played as a player meets them.
// MEKKANAUT_ENEMY_SHOTS=<folder> keeps a picture of each moment.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crow/crow.h"
#include "game/entities/enemy/electric_trap/electric_trap.h"
#include "game/entities/enemy/grobb_bomber/grenade.h"
#include "game/entities/enemy/grobb_bomber/grobb_bomber.h"
#include "game/entities/enemy/grobb_with_pistol/grobb_with_pistol.h"
#include "game/entities/enemy/knife_duck/knife_duck.h"
#include "game/entities/enemy/saw/saw.h"
#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"
#include "game/entities/enemy/snarvel_heavy/snarvel_heavy.h"
#include "game/entities/enemy/snarvel_shovel/snarvel_with_shovel.h"
#include "game/entities/enemy/snarvel_wheel/snarvel_wheel.h"
#include "game/entities/enemy/snarvel_wheel/wheel.h"
#include "game/entities/enemy/thorns/thorns.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/enemy_gallery_level.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// The gallery's floor top and the top of the third room's ledge.
constexpr float FLOOR_Y = 208;
constexpr float LEDGE_Y = 96;

class HazardGalleryTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        EventBus::instance()->on_player_take_damage.connect([this](int, std::string source) { hits.push_back(source); });
        tree->root()->add_child_node(engine::SceneRegistry::instance().instantiate(EnemyGalleryLevel::GALLERY_SCENE));
        tree->root()->create_child<engine::CameraDirector2D>("CameraDirector2D");
        ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() != nullptr; }, 120));
        hero = ServiceLocator::player_instance();
    }
    void picture(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_ENEMY_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(std::string(folder) + "/hazards_" + name + ".png");
    }
    template <class Kind>
    Kind* find() const {
        std::vector<engine::Node*> stack{tree->root()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* kind = dynamic_cast<Kind*>(node); kind && !node->is_queued_for_deletion()) return kind;
            for (engine::Node* child : node->get_children()) stack.push_back(child);
        }
        return nullptr;
    }
    Player* hero = nullptr;
    std::vector<std::string> hits;
};

// The third room: the heavy stomps stones onto the hero at its door, the shovel patrols the
// ledge above and swings at him there.
TEST_F(HazardGalleryTest, TheHeavyDropsStonesOnTheHeroAndTheShovelSwingsAtHimOnTheLedge) {
    auto* heavy = find<SnarvelHeavy>();
    auto* shovel = find<SnarvelWithShovel>();
    ASSERT_TRUE(heavy && shovel);
    hero->set_global_position({590, FLOOR_Y - 1});
    bool pictured_fall = false;
    ASSERT_TRUE(run_until([&] {
        if (!pictured_fall && find<HeavyStone>() && find<HeavyStone>()->global_position().y > 60) {
            picture("heavy_stone_falling");
            pictured_fall = true;
        }
        return !hits.empty();
    }, 60 * 4)) << "a stone came down on him";
    EXPECT_TRUE(pictured_fall);
    EXPECT_EQ(hits.front(), "");
    EXPECT_EQ(heavy->scale().x, 1.0f) << "facing the hero on his right";
    // On the ledge in front of the shovel, once he may be hurt again.
    run_seconds(2.0);
    hits.clear();
    const float front = shovel->global_position().x + 14 * shovel->move_direction();
    hero->set_global_position({front, LEDGE_Y - 1});
    bool pictured_swing = false;
    ASSERT_TRUE(run_until([&] {
        if (!pictured_swing && shovel->is_attacking() && shovel->sprite->frame() == 1) {
            picture("shovel_swing");
            pictured_swing = true;
        }
        return std::find(hits.begin(), hits.end(), "snarvel_with_shovel") != hits.end();
    }, 60 * 3)) << "the shovel hit him";
    EXPECT_TRUE(pictured_swing);
}

// The fourth room's dry end: thorns on the floor, a saw over them, an electric column at the
// door to the fifth room that goes when he walks into its emitter.
TEST_F(HazardGalleryTest, TheHeroCrossesThornsUnderTheSawAndSwitchesTheTrapOffByWalkingIntoIt) {
    auto* saw = find<Saw>();
    auto* thorns = find<Thorns>();
    const engine::WeakRef<ElectricTrap> trap = find<ElectricTrap>();
    ASSERT_TRUE(saw && thorns && trap.get());
    hero->set_global_position({920, FLOOR_Y - 1});
    run_seconds(1.0);
    picture("room");
    const float saw_x = saw->move_body->global_position().x;
    run_seconds(0.5);
    EXPECT_NE(saw->move_body->global_position().x, saw_x) << "the saw runs";
    hits.clear();
    hero->set_global_position({thorns->global_position().x, FLOOR_Y - 1});
    run_frames(3);
    picture("thorns");
    EXPECT_EQ(hits, std::vector<std::string>{"spikes"});
    EXPECT_TRUE(hero->is_on_spikes());
    // Coming back from the fifth room, he walks into the column's emitter.
    run_seconds(2.5);
    hits.clear();
    hero->set_global_position({1040, FLOOR_Y - 1});
    input().action_press("left");
    ASSERT_TRUE(run_until([&] { return !trap.get(); }, 60 * 3)) << "walked into the emitter";
    input().action_release("left");
    picture("trap_gone");
    EXPECT_LE(hits.size(), 1u);
}

// The first room's knife duck throws at the hero from behind its crate; the fourth room's crow
// flies at him over the pool and drops its bomb on him.
TEST_F(HazardGalleryTest, TheKnifeDuckThrowsAtTheHeroAndTheCrowBombsHim) {
    auto* duck = find<KnifeDuck>();
    auto* crow = find<Crow>();
    ASSERT_TRUE(duck && crow);
    hero->set_global_position({200, FLOOR_Y - 1});
    hits.clear();
    bool pictured_throw = false;
    ASSERT_TRUE(run_until([&] {
        if (!pictured_throw && duck->is_vulnerable()) {
            picture("knife_duck_throw");
            pictured_throw = true;
        }
        return std::find(hits.begin(), hits.end(), "knife_duck") != hits.end();
    }, 60 * 5)) << "a knife reached him";
    EXPECT_TRUE(pictured_throw);

    run_seconds(2.0);
    hits.clear();
    hero->set_global_position({790, FLOOR_Y - 1});
    bool pictured_drop = false;
    ASSERT_TRUE(run_until([&] {
        if (!pictured_drop && crow->is_bomb_fired()) {
            picture("crow_drop");
            pictured_drop = true;
        }
        return std::find(hits.begin(), hits.end(), "crow_bomb") != hits.end();
    }, 60 * 6)) << "the crow's bomb fell on him";
    run_frames(4);
    picture("crow_blast");
    EXPECT_EQ(crow->direction(), -1.0f) << "flew toward the hero on its left";
}

// The third room's bomber lobs a grenade onto the hero and its Grobb shoots at him by the wall; the fourth room's wheel thrower hurls
// his wheel toward him from the shelf.
TEST_F(HazardGalleryTest, TheGrobbShootsAndTheWheelThrowerHurlsHisWheelAtTheHero) {
    auto* grobb = find<GrobbWithPistol>();
    auto* thrower = find<SnarvelWheel>();
    ASSERT_TRUE(grobb && thrower);
    // On his way he passes the bomber, who lobs a grenade onto him.
    auto* bomber = find<GrobbBomber>();
    ASSERT_TRUE(bomber);
    hero->set_global_position({630, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return find<Grenade>() && find<Grenade>()->linear_velocity().y > 0; }, 60 * 3))
        << "a grenade on its way down";
    picture("grenade_lobbed");
    ASSERT_TRUE(run_until([&] { return find<Grenade>() && find<Grenade>()->is_exploded(); }, 60 * 4));
    run_frames(3);
    picture("grenade_blast");
    // No more grenades or stones to keep him invulnerable when the Grobb's shot comes.
    bomber->dead({0, -150});
    find<SnarvelHeavy>()->dead({0, -150});
    run_seconds(2.0);
    hero->set_global_position({690, FLOOR_Y - 1});
    hits.clear();
    bool pictured_shot = false;
    ASSERT_TRUE(run_until([&] {
        if (!pictured_shot && grobb->sprite->animation() == "attack" && grobb->sprite->frame() == 1) {
            picture("grobb_shot");
            pictured_shot = true;
        }
        return std::find(hits.begin(), hits.end(), "grobb_with_pistol") != hits.end();
    }, 60 * 5)) << "the Grobb's bullet reached him";

    // Left of the shelf, off the thorns: the wheel flies out over him toward the pool.
    hero->set_global_position({916, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return find<Wheel>() && find<Wheel>()->life_time() > 0.2; }, 60 * 5))
        << "a wheel was thrown";
    picture("wheel_thrown");
    EXPECT_EQ(thrower->scale().x, -1.0f);
    EXPECT_LT(find<Wheel>()->linear_velocity().x, 0.0f);
}

}  // namespace
}  // namespace game::testing
