// The Snarvel driller: it creeps along its ledge and turns at walls and drops, is hit only
// through its hurt area while its detection area still hurts, and wears the bomber's helmet.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_area.h"
#include "game/entities/enemy/snarvel_driller/snarvel_driller.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class SnarvelDrillerTest : public GroundSnarvelFixture {
protected:
    SnarvelDriller* place_driller(float x) { return place<SnarvelDriller>(SnarvelDriller::SCENE_PATH, x); }
};

TEST_F(SnarvelDrillerTest, ShotsFindItThroughItsHurtAreaOnly) {
    place_hero(20);
    SnarvelDriller* driller = place_driller(150);
    // The tag is how a shot gets from an area to the enemy owning it. An area without the tag
    // yields null, so a shot overlapping only the detection area has nobody to damage.
    EXPECT_EQ(ObjectTag::get(driller->hurt_area, GameNames::TAG_ENEMY_ROOT), driller);
    EXPECT_EQ(ObjectTag::get(driller->detection_area, GameNames::TAG_ENEMY_ROOT), nullptr);
}

TEST_F(SnarvelDrillerTest, ItsDetectionAreaStillHurtsTheHeroOnContact) {
    std::vector<std::string> sources;
    EventBus::instance()->on_player_take_damage.connect([&](int, std::string source) { sources.push_back(source); });
    place_hero(150);
    place_driller(150);
    // Three frames of continuous overlap must still report exactly one hit, since the whole list
    // is compared.
    run_frames(3);
    EXPECT_EQ(sources, std::vector<std::string>{"snarvel_driller"});
}

TEST_F(SnarvelDrillerTest, CreepsAtItsOwnHeightAndTurnsAtADropAndAtAWall) {
    // A ledge from x = 100 to 180 with a wall at its right end; the driller in the air above
    // the floor keeps its height.
    constexpr float LEDGE_Y = FLOOR_Y - 40;
    add_block({{100, LEDGE_Y}, {80, 8}});
    add_block({{180, LEDGE_Y - 30}, {8, 30}});
    place_hero(20);
    SnarvelDriller* driller = place_driller(150);
    // The helper sets only x, so the driller is lifted afterwards to 7 px above the ledge's top,
    // at y = 133.
    driller->set_position({150, LEDGE_Y - 7});
    // This is the distance covered in one whole second, not in one frame: the last check compares
    // it with the movement over 1.0 s.
    const float speed = driller->move_speed / 60;
    ASSERT_TRUE(run_until([&] { return driller->move_direction < 0; }, 60 * 3)) << "the wall turned it";
    // It turns with its middle about 6 px short of the wall's face at 180. At the drop the middle
    // may pass the ledge's end at 100 by the same 6 px, plus 1 px of slack.
    EXPECT_LE(driller->global_position().x, 180 - 6 + 0.5f);
    ASSERT_TRUE(run_until([&] { return driller->move_direction > 0; }, 60 * 8)) << "the drop turned it";
    EXPECT_GE(driller->global_position().x, 100 - 6 - 1);
    EXPECT_NEAR(driller->global_position().y, LEDGE_Y - 7, 0.01f) << "no gravity";
    const float x = driller->global_position().x;
    run_seconds(1.0);
    EXPECT_NEAR(driller->global_position().x - x, speed, 0.5f);
}

TEST_F(SnarvelDrillerTest, TheHelmetOnceTouchedTakesTheNextHitAndFliesOffUnderTheWindowRoot) {
    place_hero(20);
    SnarvelDriller* driller = place_driller(150);
    // Emitting the signal by hand counts as the hero's touch without moving him there, which could
    // also bring contact damage into the test.
    driller->helmet.area->area_entered.emit(driller->helmet.area);
    // The helmet absorbs this hit, so health stays at 3. It flies off at ten times the force in
    // the hit's direction: -1 x 20 x 10 = -200, the speed checked below.
    driller->take_damage(1, {-1, 0}, 20);
    EXPECT_EQ(driller->current_health, 3);
    EXPECT_EQ(driller->sprite->animation(), "without_helmet");
    // The helmet is looked for among the root's children only after a frame has run.
    run_frames(1);
    bool helmet_at_root = false;
    for (engine::Node* node : tree->root()->get_children()) {
        if (auto* body = dynamic_cast<engine::CharacterBody2D*>(node); body && node->name().find("Helmet") != std::string::npos) {
            helmet_at_root = true;
            EXPECT_NEAR(body->velocity.x, -200, 10);
        }
    }
    EXPECT_TRUE(helmet_at_root);
    // Health is still full, so exactly 3 is needed to kill.
    driller->take_damage(3, {-1, 0});
    EXPECT_TRUE(driller->is_dead);
    EXPECT_EQ(kills, std::vector<std::string>{"snarvel_driller"});
}

}  // namespace
}  // namespace game::testing
