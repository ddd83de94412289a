// The enemy bullet's off-screen end: a bullet that is off screen at a step ends there, so one
// handed out beyond the view never flies in to hurt the hero; one handed out on screen flies on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/global/event_bus.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class EnemyBulletOffScreenTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{-400, 180}, {1056, 16}});
        spawn({120, 160});
        EventBus::instance()->on_player_take_damage.connect([this](int amount, std::string) { hero_hits.push_back(amount); });
        run_seconds(0.5);  // the hero stands on the floor
    }
    EnemyBullet* fire(Vec2 at, Vec2 direction) {
        return dynamic_cast<EnemyBullet*>(
            PoolManager::instance()->spawn_enemy_bullet(EnemyBullet::SCENE_PATH, at, direction, nullptr, "turret"));
    }
    std::vector<int> hero_hits;
};

TEST_F(EnemyBulletOffScreenTest, ABulletOffScreenAtAStepEndsAndNeverReachesTheHero) {
    struct Case {
        const char* what;
        float x;
        float direction_x;
        bool flies;
    };
    // The view is the canvas, x 0 to 256; the bullets fly at the hero's chest height.
    const Case cases[] = {
        {"handed out right of the view, flying at the hero", 330, -1, false},
        {"handed out left of the view, flying at the hero", -60, 1, false},
        {"handed out on screen", 230, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero_hits.clear();
        EnemyBullet* bullet = fire({c.x, hero->global_position().y - 8}, {c.direction_x, 0});
        ASSERT_NE(bullet, nullptr);
        run_frames(1);
        EXPECT_EQ(bullet->is_in_use(), c.flies) << "decided at its first step";
        run_seconds(3.5);
        EXPECT_EQ(hero_hits, c.flies ? std::vector<int>{2} : std::vector<int>{});
        // Past the hero's blink after the hit, for the next case.
        run_seconds(2.5);
    }
}

}  // namespace
}  // namespace game::testing
