/*
 * Checks the static slots through which game code reaches its services. A table of names and
 * getters drives the checks over a whole game: after a start each slot must give a node directly
 * under the current tree's root, and once the tree is gone each must give null. The event hub's
 * connection count then shows that a second game begins with a fresh hub. The remaining tests need
 * no game: one creates and destroys hubs by hand to see which live one the slot names, the other
 * expects get() on an empty slot to end the process.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/crt_filter.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/screen_fade.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "game/global/touch_controls.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

struct Slot {
    const char* name;
    // Called anew for each check, since the node behind a slot changes from game to game.
    std::function<engine::Node*()> instance;
};

// Each getter turns its own service type into the common node type, which lets one loop check them
// all.
const std::vector<Slot>& slots() {
    static const std::vector<Slot> table = {
        {"EventBus", [] { return EventBus::instance(); }},
        {"ServiceLocator", [] { return ServiceLocator::instance(); }},
        {"SceneManager", [] { return SceneManager::instance(); }},
        {"Global", [] { return Global::instance(); }},
        {"CrtFilter", [] { return CrtFilter::instance(); }},
        {"Storage", [] { return Storage::instance(); }},
        {"ScreenFade", [] { return ScreenFade::instance(); }},
        {"AudioManager", [] { return AudioManager::instance(); }},
        {"CameraManager", [] { return CameraManager::instance(); }},
        {"PoolManager", [] { return PoolManager::instance(); }},
        {"TouchControls", [] { return TouchControls::instance(); }},
        {"AchievementManager", [] { return AchievementManager::instance(); }},
    };
    return table;
}

class ServiceSlotTest : public GameFixture {
protected:
    // Every slot holds a service that sits directly under this fixture's current tree.
    void expect_services_of_current_tree() {
        for (const Slot& slot : slots()) {
            SCOPED_TRACE(slot.name);
            engine::Node* service = slot.instance();
            ASSERT_NE(service, nullptr);
            EXPECT_EQ(service->get_parent(), tree->root());
            EXPECT_TRUE(service->is_inside_tree());
        }
    }
};

TEST_F(ServiceSlotTest, EachGameReachesItsOwnServicesAndNoneOutlivesItsGame) {
    start();
    expect_services_of_current_tree();
    EventBus::get().on_game_ready.connect([] {});
    // If a start makes N connections, this reads N + 1 because of the extra one above, and the
    // second game must read N again.
    const size_t first_game_connections = EventBus::get().connection_count();

    // The next launch on the same process: the first game's services are gone with its tree.
    tree.reset();
    for (const Slot& slot : slots()) {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(slot.instance(), nullptr);
    }
    restart();
    start();
    expect_services_of_current_tree();
    EXPECT_EQ(EventBus::get().connection_count(), first_game_connections - 1)
        << "the second game's hub carries none of the first game's connections";
}

TEST(ServiceSlot, TheSlotHoldsTheNewestLiveServiceWhicheverGoesFirst) {
    auto older = std::make_unique<EventBus>();
    auto newer = std::make_unique<EventBus>();
    EXPECT_EQ(EventBus::instance(), newer.get());
    // The hub leaving here is not the one in the slot, so its destructor has to take out itself
    // alone and leave the newer one in place.
    older.reset();
    EXPECT_EQ(EventBus::instance(), newer.get());
    EXPECT_EQ(&EventBus::get(), newer.get());
    newer.reset();
    EXPECT_EQ(EventBus::instance(), nullptr);

    // The newer one going first hands the slot back to the older one, still alive.
    older = std::make_unique<EventBus>();
    newer = std::make_unique<EventBus>();
    newer.reset();
    EXPECT_EQ(EventBus::instance(), older.get());
    older.reset();
    EXPECT_EQ(EventBus::instance(), nullptr);
}

TEST(ServiceSlotDeathTest, GetOnAMissingServiceAssertsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check out";
#else
    // The threadsafe style runs the death check in a freshly started copy of the test program
    // instead of a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With a live save service get() would simply return it and nothing would die.
    ASSERT_EQ(Storage::instance(), nullptr);
    EXPECT_DEATH(Storage::get(), "assertion failed: !live_.empty");
#endif
}

}  // namespace
}  // namespace game::testing
