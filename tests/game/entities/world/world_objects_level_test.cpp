// The world objects of the test level's Room_Objects: the save phones, and a scripted run that
// pays at a phone, dies and respawns there, and opens the safe across reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/weak_ref.h"
#include "engine/input/input_event.h"
#include "engine/render/assets.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible_piece.h"
#include "game/entities/destructible/safe/safe.h"
#include "game/entities/destructible/update_capsule/update_capsule.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/interactable/save_phone.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/player_data.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/pool_manager.h"
#include "game/global/storage.h"
#include "game/global/touch_controls.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Plays the loaded test level through simulated input and direct calls, then checks the player
// data, the storage and the nodes that result. SetUp starts the game and loads the level before
// each test, so the helpers can count on a level and a hero. Objects placed in the map are found
// under Map/Objects, items a room rebuilds under its reset_items_container, and dropped pickups
// and pieces under SharedObjects. Across a reload or a respawn the tests keep plain values such as
// keys and positions, and look nodes up again.
class WorldObjectsLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("test_level");
    }
    PlayerData& data() { return *Global::instance()->player_data; }
    template <class T>
    T* object(const std::string& name) const {
        // With no level loaded this gives null, just as for a missing node, so one null check in
        // the caller covers both.
        return level() ? level()->get_node_or_null<T>("Map/Objects/" + name) : nullptr;
    }
    SavePhone* phone(const char* name) const { return object<SavePhone>(name); }
    // Puts the hero down at `at` and waits until he stands and the view has settled on him.
    void put_hero(Vec2 at) {
        hero()->set_global_position(at);
        // Speed left over from a fall or a jump would otherwise carry him away from `at`.
        hero()->velocity = {};
        run_frames(150);
        // Input may still be locked after the fixed 150 frames, so up to 300 more are allowed. A
        // failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(run_until([&] { return !Global::instance()->input_locked() && hero()->is_on_floor(); }, 300));
    }
    // Frames run both while the action is held and after its release, so the game sees each change
    // and a second press of the same action counts as a new one. One call costs four frames.
    void press(const char* action) {
        input().action_press(action);
        run_frames(2);
        input().action_release(action);
        run_frames(2);
    }
    DialogSystem* dialogs() const { return ServiceLocator::dialog_system_instance(); }
    // Confirms lines of the open dialog until it has closed.
    bool talk_through() {
        // The bound keeps a dialog that refuses to close from hanging the test: at most 40
        // presses, each with 4 + 30 frames, and the loop ends early once the dialog is closed.
        for (int i = 0; i < 40 && dialogs()->is_active(); ++i) {
            press("jump");
            run_frames(30);
        }
        run_frames(10);
        // False means the presses ran out with the dialog still open.
        return !dialogs()->is_active();
    }
    // Returned by value, so a result kept before a payment still holds the old point afterwards.
    Vec2 respawn_point() { return data().current_scene_start_position; }
};

// Tries the price from both sides: 4 coins stay 4, 5 become 0, and 7 become 2 at the second phone.
TEST_F(WorldObjectsLevelTest, FiveCoinsBuyTheRespawnPointAndFourDoNot) {
    SavePhone* a = phone("Phone_A");
    ASSERT_NE(a, nullptr);
    const Vec2 start = respawn_point();
    data().current_coins = 4;
    a->pay();
    EXPECT_EQ(data().current_coins, 4);
    EXPECT_EQ(respawn_point(), start) << "nothing is taken or written";

    int saves = 0;
    // Connected after the refused payment and checked before the second phone is paid, so the
    // count of 1 belongs to this one payment.
    EventBus::instance()->level_on_level_save.connect([&] { ++saves; });
    data().current_coins = 5;
    a->pay();
    EXPECT_EQ(data().current_coins, 0);
    EXPECT_EQ(respawn_point(), a->global_position());
    EXPECT_EQ(saves, 1);
    // Read back from storage and not from the player data, to show that the payment was written
    // out. The ASSERT below guards the pointer that the next line dereferences.
    const engine::Variant record = Storage::instance()->load(Storage::SaveSection::LEVEL, "test_level");
    ASSERT_NE(record.get_if<engine::Dictionary>(), nullptr);
    EXPECT_EQ(record.get_if<engine::Dictionary>()->get("player_position", Vec2()).as_vec2(), a->global_position());
    // The number of events tells the two dialogs apart: 1 at the phone that holds the respawn
    // point, 4 where the payment is offered.
    EXPECT_EQ(a->create_dialog()->events.size(), 1u) << "this phone now says the hero is insured here";

    SavePhone* b = phone("Phone_B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->create_dialog()->events.size(), 4u);
    data().current_coins = 7;
    b->pay();
    EXPECT_EQ(respawn_point(), b->global_position()) << "a second phone moves the respawn point";
    EXPECT_EQ(data().current_coins, 2);
    EXPECT_EQ(a->create_dialog()->events.size(), 4u) << "the first phone offers the payment again";
}

TEST_F(WorldObjectsLevelTest, InTheAirThePhoneCannotBeUsedAndOnTheFloorItCan) {
    SavePhone* a = phone("Phone_A");
    ASSERT_NE(a, nullptr);
    // y grows downwards, so -1 puts him just above the phone's origin and he settles onto the
    // floor from there.
    put_hero(a->global_position() + Vec2(0, -1));
    EXPECT_TRUE(a->is_player_inside());
    EXPECT_TRUE(a->interact_icon->visible());
    // Jump is held here, not sent through press(), which would release it after two frames. He has
    // to stay in the air while "interact" is pressed.
    input().action_press("jump");
    run_frames(8);
    // Without this check a jump that never started would turn the next step into a test on the
    // floor.
    ASSERT_FALSE(hero()->is_on_floor());
    press("interact");
    EXPECT_FALSE(dialogs()->is_active()) << "used in the air";
    input().action_release("jump");
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 180));
    run_frames(10);
    // The same press at the same phone now works, which shows that being in the air was what
    // stopped the first one.
    press("interact");
    EXPECT_TRUE(dialogs()->is_active());
    EXPECT_TRUE(a->is_in_call());
    EXPECT_FALSE(a->interact_icon->visible()) << "hidden during the call";
}

TEST_F(WorldObjectsLevelTest, ScriptedRunPaysDiesRespawnsAtThePhoneAndOpensTheSafeForGood) {
    // Pay at the first phone through its dialog.
    SavePhone* a = phone("Phone_A");
    ASSERT_NE(a, nullptr);
    const Vec2 phone_at = a->global_position();
    // One coin more than the price, so the payment shows as 6 - 5 = 1 and not just as an empty
    // purse.
    data().current_coins = 6;
    put_hero(phone_at + Vec2(0, -1));
    press("interact");
    ASSERT_TRUE(dialogs()->is_active());
    // Confirming the lines with jump also accepts the payment; pay() is not called directly here.
    ASSERT_TRUE(talk_through());
    EXPECT_EQ(data().current_coins, 1);
    EXPECT_EQ(respawn_point(), phone_at);

    // Die in the kill zone under the ledge's hole; the level comes back with the hero at the phone.
    hero()->set_global_position({2116, 120});
    hero()->velocity = {};
    // hero() is tested first because there may be none while the level changes.
    ASSERT_TRUE(run_until([&] { return hero() && hero()->is_dead; }, 240)) << "the kill zone kills";
    // The weak reference turns null once the dead hero is freed, so the wait below ends only when
    // a different, living hero has taken his place.
    engine::WeakRef<Player> dead(hero());
    ASSERT_TRUE(run_until([&] { return !dead.get() && hero() && !hero()->is_dead; }, 1200)) << "respawned";
    run_frames(60);
    EXPECT_LT(hero()->global_position().distance_to(phone_at), 2.0f);
    // Looked up by name again, since `a` points into the level as it was before the death.
    EXPECT_EQ(phone("Phone_A")->create_dialog()->events.size(), 1u) << "insured here already";

    // Break the safe and leave its bag: after a reload the safe is gone and the bag lies there.
    Safe* safe = object<Safe>("Safe_A");
    ASSERT_NE(safe, nullptr);
    // Copied before the break, because the key is still needed after the safe is gone: it finds
    // the stored record and marks the bag.
    const std::string key = safe->safe_key();
    const Vec2 safe_at = safe->global_position();
    // He stands 40 to the left, far enough that the bag is left lying and the reload can be tested
    // with it uncollected.
    put_hero(safe_at + Vec2(-40, -1));
    // Damage equal to the whole health breaks it in a single hit, whatever health the map gives
    // it.
    safe->take_damage(safe->health);
    run_frames(5);
    // The opened safe is recorded under its key at the break, before the bag is collected.
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::PICKABLES, key).truthy());
    load("test_level");
    EXPECT_EQ(object<Safe>("Safe_A"), nullptr);
    Pickable* bag = nullptr;
    for (engine::Node* node : level()->get_node("SharedObjects")->get_children()) {
        // A bag dropped by a safe carries that safe's key, which sets it apart from other pickups
        // lying in SharedObjects.
        if (auto* pickup = dynamic_cast<Pickable*>(node); pickup && pickup->safe_achievement_key == key) bag = pickup;
    }
    ASSERT_NE(bag, nullptr) << "the bag is back until it is collected";
    EXPECT_LT(bag->global_position().distance_to(safe_at), 12.0f);

    // Collect it; after the next reload neither comes back.
    const int coins = data().current_coins;
    put_hero(bag->global_position() + Vec2(0, -1));
    run_frames(120);
    EXPECT_EQ(data().current_coins, coins + Pickable::COIN_BAG_AMOUNT);
    load("test_level");
    EXPECT_EQ(object<Safe>("Safe_A"), nullptr);
    for (engine::Node* node : level()->get_node("SharedObjects")->get_children()) {
        // Stricter than the search above: a pickup of whatever kind or key left in SharedObjects
        // fails here.
        EXPECT_EQ(dynamic_cast<Pickable*>(node), nullptr) << node->name();
    }
}

// A safe among the room's reset items, opened: each rebuild of the room makes it anew, and
// the new one (opened in the save) puts its bag back only while none lies there already.
TEST_F(WorldObjectsLevelTest, RoomRebuildsPutNoSecondBagBesideAnOpenedSafesFirst) {
    Room* objects_room = room("Room_Objects");
    ASSERT_NE(objects_room, nullptr);
    // The safe has to be added before the room stores its items, otherwise reset() would not know
    // it and the rebuilds below would prove nothing.
    ASSERT_FALSE(objects_room->visible()) << "not streamed in yet: it stores its items when it is";
    const Vec2 at = object<Safe>("Safe_A")->global_position() + Vec2(-48, 0);
    auto made = engine::SceneRegistry::instance().instantiate(Safe::SCENE_PATH);
    auto* safe = dynamic_cast<Safe*>(made.get());
    ASSERT_NE(safe, nullptr);
    // Ownership moves from the generic pointer to the typed one made on the next line. Releasing
    // only after the null check means a failed cast still leaves `made` to free the node.
    made.release();
    objects_room->reset_items_container->add_child(std::unique_ptr<Safe>(safe));
    safe->set_name("Safe_R");
    safe->set_global_position(at);
    const std::string key = safe->safe_key();
    // Counts afresh on each call. A bag already queued for deletion is skipped, and so are bags
    // with another safe's key.
    auto bags = [&] {
        int count = 0;
        for (engine::Node* node : level()->get_node("SharedObjects")->get_children()) {
            const auto* pickup = dynamic_cast<Pickable*>(node);
            count += pickup && !pickup->is_queued_for_deletion() && pickup->safe_achievement_key == key ? 1 : 0;
        }
        return count;
    };
    put_hero(at + Vec2(-40, -1));
    safe->take_damage(safe->health);
    run_frames(5);
    ASSERT_EQ(bags(), 1) << "broken, it drops its bag";
    // The second round shows that the bag count does not creep up with repeated rebuilds.
    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        objects_room->reset();
        // The remade safe gets a few frames to find itself opened in the save and to go away.
        run_frames(5);
        EXPECT_EQ(objects_room->reset_items_container->get_node_or_null<Safe>("Safe_R"), nullptr) << "opened: gone";
        EXPECT_EQ(bags(), 1) << "the first bag still lies there";
    }
}

// Every object of Room_Objects is there and breaks as it should; with MEKKANAUT_OBJECT_SHOTS set
// to a folder, the pictures of each step are written there.
TEST_F(WorldObjectsLevelTest, EveryObjectOfTheRoomIsBuiltAndBreaksAsItShould) {
    std::string shots;
    if (const char* folder = std::getenv("MEKKANAUT_OBJECT_SHOTS")) shots = folder;
    auto shoot = [&](const std::string& name) {
        // An ordinary run, with the variable unset, renders and writes nothing. With it set,
        // shoot("8_dust") writes objects_8_dust.png into the folder.
        if (shots.empty()) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(shots + "/objects_" + name + ".png");
    };
    Room* objects_room = room("Room_Objects");
    ASSERT_NE(objects_room, nullptr);
    // These items hang under the room's own container and not under Map/Objects, so object() is
    // not used for them.
    auto reset_item = [&](const char* name) { return objects_room->reset_items_container->get_node_or_null<Destructible>(name); };
    for (const char* name : {"Phone_A", "Phone_B", "Coin_1", "SmallHealthPack", "BigHealthPack", "Safe_A", "Capsule_Bomb_1",
                             "FlyPart_2", "CoinBag", "KillZone"}) {
        EXPECT_NE(object<engine::Node>(name), nullptr) << name;
    }
    for (const char* name : {"Crate", "Hydrant", "Streetlight", "DefenceBlock", "Stalactite"}) {
        EXPECT_NE(reset_item(name), nullptr) << name;
    }

    put_hero({1700, 207});
    shoot("1_phone_coins_packs");
    press("interact");
    run_frames(90);
    shoot("2_phone_dialog");
    // Ends the dialog through the event bus, without confirming its lines one by one.
    EventBus::instance()->dialog_end_dialog.emit();
    run_frames(30);

    put_hero({1912, 207});
    shoot("3_crate_hydrant_streetlight_safe_block");
    for (const char* name : {"Crate", "Hydrant", "Streetlight"}) reset_item(name)->take_damage(10);
    reset_item("DefenceBlock")->take_damage(10, true);
    object<Safe>("Safe_A")->take_damage(10);
    run_frames(8);
    shoot("4_broken");
    EXPECT_NE(objects_room->reset_items_container->get_node_or_null("Fountain"), nullptr) << "the fountain stays";
    int coins_dropped = 0, pieces = 0, bags = 0;
    for (engine::Node* node : level()->get_node("SharedObjects")->get_children()) {
        if (auto* pickup = dynamic_cast<Pickable*>(node)) {
            // A coin is told by its type, a safe's bag by its non-empty key. The totals of 1 below
            // therefore also show that nothing else broken here dropped either.
            coins_dropped += pickup->pickup_type == Pickable::PickupType::COIN ? 1 : 0;
            bags += pickup->safe_achievement_key.empty() ? 0 : 1;
        }
        pieces += dynamic_cast<DestructiblePiece*>(node) ? 1 : 0;
    }
    EXPECT_EQ(coins_dropped, 1) << "the crate drops its coin";
    EXPECT_EQ(bags, 1) << "the safe drops its bag";
    EXPECT_GT(pieces, 10) << "crate, streetlight and block burst";
    run_frames(60);
    shoot("5_after_the_break");

    put_hero({1984, 207});
    shoot("6_capsule_stalactite");
    auto* capsule = object<UpdateCapsule>("Capsule_Bomb_1");
    capsule->take_damage(10);
    // The part is there only after the capsule has opened, so it is checked after these frames and
    // not right after the hit.
    run_frames(40);
    shoot("7_capsule_open");
    EXPECT_NE(capsule->spawned_part(), nullptr);
    // Spawned directly for the picture; no check depends on it.
    PoolManager::instance()->spawn_dust(hero()->global_position(), false);
    run_frames(4);
    shoot("8_dust");

    put_hero({2124, 207});
    shoot("9_ledge_bag_phone");
    EXPECT_NE(object<Pickable>("CoinBag"), nullptr) << "pickups placed in the map outlast the locking hand-overs";
}

// A broken safe or hydrant flies off as its broken look, up and away, and falls out of the
// view before it is freed 3 s later: its body has no shape left to stand on anything, and still
// moves (it once stayed hanging where it broke until it vanished).
TEST_F(WorldObjectsLevelTest, BrokenSafeAndHydrantFlyOffAndFall) {
    Room* objects_room = room("Room_Objects");
    ASSERT_NE(objects_room, nullptr);
    put_hero({1912, 207});
    Destructible* hydrant = objects_room->reset_items_container->get_node_or_null<Destructible>("Hydrant");
    Destructible* safe = object<Safe>("Safe_A");
    for (Destructible* broken : {hydrant, safe}) {
        ASSERT_NE(broken, nullptr);
        // Turns null when the object is freed. The loop checks it before touching the raw pointer,
        // so `broken` is still valid in the three checks after the loop.
        const engine::WeakRef<Destructible> ref = broken;
        const Vec2 start = broken->global_position();
        broken->take_damage(10);
        Vec2 highest = start;
        // The two stages enclose the 3 s: still there through frame 120, gone by 120 + 70 = 190.
        // At 60 frames a second the object is freed around frame 180.
        for (int frame = 0; frame < 120; ++frame) {
            run_frames(1);
            ASSERT_NE(ref.get(), nullptr) << broken->name() << " is freed 3 s after the break";
            // y grows downwards, so the smallest value is the highest point reached; the check
            // below wants a rise of more than 4.
            highest.y = std::min(highest.y, broken->global_position().y);
        }
        EXPECT_LT(highest.y, start.y - 4) << broken->name() << " flies up";
        EXPECT_GT(broken->global_position().x, start.x + 40) << broken->name() << " flies away";
        EXPECT_GT(broken->global_position().y, start.y + 40) << broken->name() << " falls through the floor it stood on";
        run_frames(70);
        EXPECT_EQ(ref.get(), nullptr) << broken->name() << " is gone 3 s after the break";
    }
}

// The interact icon follows the device: the bound key, the bound gamepad button, and on touch
// play the up arrow whatever the bindings.
class InteractIconTest : public LevelFixture {
protected:
    // A call in each test replaces a common SetUp, because the choice between touch and other
    // input has to be made before start().
    void start_level(bool touch) {
        if (touch) setenv(TouchControls::ENVIRONMENT_SWITCH, "1", 1);
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
        start();
        load("test_level");
        phone = level()->get_node_or_null<SavePhone>("Map/Objects/Phone_A");
        ASSERT_NE(phone, nullptr);
        hero()->set_global_position(phone->global_position() + Vec2(0, -1));
        run_frames(150);
        // The icon shows only with the hero at the phone, so both conditions are settled before a
        // test looks at the texture.
        ASSERT_TRUE(phone->is_player_inside());
        ASSERT_TRUE(phone->interact_icon->visible());
    }
    // The variable belongs to the whole process and would switch later tests to touch play.
    // Unsetting it when it was never set does no harm.
    void TearDown() override { unsetenv(TouchControls::ENVIRONMENT_SWITCH); }
    engine::Texture icon() const { return phone->interact_icon->texture(); }
    // Null until start_level() has found the phone; icon() may be called only after that.
    SavePhone* phone = nullptr;
};

TEST_F(InteractIconTest, KeyboardAndGamepadShowTheBoundInput) {
    start_level(false);
    InputManager* inputs = ServiceLocator::input_manager_instance();
    ASSERT_NE(inputs, nullptr);
    const engine::Texture key = inputs->get_keyboard_icon_for_action(Interactable::ACTION);
    // An empty texture on both sides would make the comparison below pass without an icon.
    ASSERT_TRUE(key);
    EXPECT_EQ(icon(), key);
    // A rebinding of "interact" shows at once.
    ASSERT_TRUE(inputs->rebind_action(Interactable::ACTION, engine::InputEvent::make_key(engine::Key::R, engine::Key::R, true)));
    // No frame runs between the rebinding and this check, so the icon has to change within the
    // call itself.
    EXPECT_EQ(icon(), engine::Assets::texture("sprites/ui/icons/keyboard/keyboard_r"));
    // A pad button switches the device (it makes the hero hop; he lands in front of the booth).
    input().parse_input_event(engine::InputEvent::make_joy_button(0, engine::JoyButton::A, true));
    input().parse_input_event(engine::InputEvent::make_joy_button(0, engine::JoyButton::A, false));
    run_frames(90);
    ASSERT_TRUE(inputs->is_gamepad);
    const engine::Texture button = inputs->get_gamepad_icon_for_action(Interactable::ACTION, true);
    ASSERT_TRUE(button);
    EXPECT_EQ(icon(), button);
    // Rules out that both lookups return the same picture, which would hide a missed change of
    // device.
    EXPECT_FALSE(icon() == inputs->get_keyboard_icon_for_action(Interactable::ACTION));
}

TEST_F(InteractIconTest, TouchPlayShowsTheUpArrow) {
    start_level(true);
    // Checked first, so that a switch without effect is reported as such and not as a wrong icon.
    ASSERT_TRUE(TouchControls::instance()->is_touch_input());
    EXPECT_EQ(icon(), engine::Assets::texture(Interactable::TOUCH_ICON));
}

}  // namespace
}  // namespace game::testing
