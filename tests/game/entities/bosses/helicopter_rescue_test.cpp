// The rescue helicopter of the level-3 chase on its own, under a camera of its own: the visit's
// timeline (distant pass, flight in, climb, lowering, offer, exit), the placement taken from
// the view at each moment, the shot that drops the medkit as a full heal, the dismissal before
// and after the shot, and the engine's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Stage = HelicopterRescue::Stage;

// With the scene's 80 x 28 helicopter in a 256 x 224 view whose left edge is L: the pass runs
// at y 24 from L + 272 to L - 16; the flight in starts at L - 240 and ends at L + 40, 46 px
// down; the hover place is (L + 210, 20); the medkit hangs 79 px below it once let down.
constexpr float HALF_WIDTH = 40;
constexpr float HOVER_Y = 20;
constexpr float ENTRY_Y = 46;
constexpr float MEDKIT_BELOW_HOVER = 12 + 56 + 11;
constexpr double OFFER_AT = 3.5 + 3.2 + 1.2 + 1.1;

class HelicopterRescueTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        camera = tree->root()->create_child<engine::Camera2D>("Camera");
        camera->make_current();
        look_from(0);
    }
    // The camera shows the world from x `left` (and y 0).
    void look_from(float left) { camera->set_position({left + 128, 112}); }

    HelicopterRescue* place(const std::function<void(HelicopterRescue&)>& before_ready = {}) {
        auto made = engine::SceneRegistry::instance().instantiate(HelicopterRescue::SCENE_PATH);
        rescue = dynamic_cast<HelicopterRescue*>(made.get());
        EXPECT_NE(rescue, nullptr);
        if (!rescue) return nullptr;
        if (before_ready) before_ready(*rescue);
        rescue->finished.connect([this] { ++finishes; });
        tree->root()->add_child_node(std::move(made));
        alive = rescue;
        run_frames(1);
        return rescue;
    }
    // A rescue activated now; the clock of the visit starts with the next frame.
    HelicopterRescue* start(const std::function<void(HelicopterRescue&)>& before_ready = {}) {
        HelicopterRescue* made = place(before_ready);
        if (made) made->activate();
        return made;
    }
    // Runs until `seconds` of the visit have passed (the visit counts from activate()).
    void run_to(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5) - frames_run;
        run_frames(frames);
        frames_run += frames;
    }
    Vec2 helicopter_at() const { return rescue->helicopter->global_position(); }
    Vec2 medkit_at() const { return rescue->medkit->global_position(); }
    std::vector<Pickable*> pickups() const {
        std::vector<Pickable*> found;
        for (engine::Node* node : SpawnHelper::get_container()->get_children()) {
            if (auto* pickup = dynamic_cast<Pickable*>(node)) found.push_back(pickup);
        }
        return found;
    }
    // Offers the medkit (without the distant pass) and shoots it.
    HelicopterRescue* shoot_the_offered_medkit(const std::function<void(HelicopterRescue&)>& before_ready = {}) {
        HelicopterRescue* made = start([&](HelicopterRescue& r) {
            r.flyover_enabled = false;
            if (before_ready) before_ready(r);
        });
        run_until([&] { return made->stage() == Stage::OFFERING; }, 60 * 12);
        made->take_damage(5, {1, 0}, 60);
        run_frames(1);
        return made;
    }

    engine::Camera2D* camera = nullptr;
    HelicopterRescue* rescue = nullptr;
    engine::WeakRef<HelicopterRescue> alive;
    int finishes = 0;
    int frames_run = 0;
};

// The visit stage by stage at its moments, in a view moved 300 px right (so every place is
// taken from the view, not from the world's origin).
TEST_F(HelicopterRescueTest, TheVisitFollowsItsTimeline) {
    look_from(300);
    start();
    struct Row {
        double at;
        Stage stage;
        Vec2 helicopter;
        float scale;
        bool medkit_shown;
    };
    const float L = 300;
    const Row rows[] = {
        {0.05, Stage::FLYOVER, {L + 256 + 16 - 288 * 0.05f / 3.5f, 24}, 0.4f, false},
        {1.75, Stage::FLYOVER, {L + 128, 24}, 0.4f, false},
        {3.45, Stage::FLYOVER, {L - 16 + 288 * 0.05f / 3.5f, 24}, 0.4f, false},
        // The flight in eases out: 0.05 s in it has covered 280 * sin(pi/2 * 0.05 / 3.2) px.
        {3.55, Stage::APPROACH, {L - 240 + 6.87f, ENTRY_Y}, 1.0f, false},
        {6.75, Stage::APPROACH, {L + HALF_WIDTH, ENTRY_Y}, 1.0f, false},
        {7.3, Stage::APPROACH, {L + 125, (ENTRY_Y + HOVER_Y) / 2}, 1.0f, false},
        {7.95, Stage::LOWERING, {L + 210, HOVER_Y}, 1.0f, true},
        {9.05, Stage::OFFERING, {L + 210, HOVER_Y}, 1.0f, true},
        {30.0, Stage::OFFERING, {L + 210, HOVER_Y}, 1.0f, true},
    };
    for (const Row& row : rows) {
        run_to(row.at);
        SCOPED_TRACE(::testing::Message() << "at " << row.at << " s");
        EXPECT_EQ(rescue->stage(), row.stage);
        EXPECT_NEAR(helicopter_at().x, row.helicopter.x, 3.0);
        EXPECT_NEAR(helicopter_at().y, row.helicopter.y, 1.0);
        EXPECT_FLOAT_EQ(rescue->helicopter->scale().x, row.scale);
        EXPECT_EQ(rescue->helicopter->flip_h(), row.stage == Stage::FLYOVER) << "mirrored only for the pass";
        EXPECT_EQ(rescue->medkit->visible(), row.medkit_shown);
        EXPECT_EQ(rescue->medkit_hurt_box->monitorable(), row.stage == Stage::OFFERING) << "shootable only when offered";
    }
    EXPECT_FLOAT_EQ(rescue->lowering(), 56);
    EXPECT_NEAR(medkit_at().x, L + 210, 0.01);
    EXPECT_NEAR(medkit_at().y, HOVER_Y + MEDKIT_BELOW_HOVER, 0.01);
    EXPECT_EQ(rescue->helicopter->animation(), "fly");
    EXPECT_TRUE(rescue->helicopter->is_playing());
}

// The stage changes come at the sums of the durations: 3.5, 6.7 + 1.2, and 9.0 s.
TEST_F(HelicopterRescueTest, TheMedkitCanBeShotNineSecondsAfterActivation) {
    start();
    const struct {
        double at;
        Stage stage;
    } edges[] = {{3.45, Stage::FLYOVER},  {3.55, Stage::APPROACH}, {7.85, Stage::APPROACH},
                 {7.95, Stage::LOWERING}, {OFFER_AT - 0.05, Stage::LOWERING}, {OFFER_AT + 0.05, Stage::OFFERING}};
    for (const auto& edge : edges) {
        run_to(edge.at);
        EXPECT_EQ(rescue->stage(), edge.stage) << "at " << edge.at;
    }
}

// The view is read when each flight starts: a camera moved during the pass sets the flight in
// and the hover place; moved again during the offer, it sets where the exit ends.
TEST_F(HelicopterRescueTest, PlacementFollowsAMovedCamera) {
    start();
    run_to(2.0);
    look_from(500);
    run_to(OFFER_AT + 0.5);
    EXPECT_NEAR(helicopter_at().x, 500 + 210, 0.01);
    EXPECT_NEAR(helicopter_at().y, HOVER_Y, 0.01);
    EXPECT_NEAR(rescue->hover_position().x, 710, 0.01);

    look_from(600);
    rescue->take_damage(0);
    EXPECT_TRUE(pickups().empty()) << "dropped at the end of the frame it was shot in";
    run_frames(1);
    ASSERT_EQ(pickups().size(), 1u);
    EXPECT_NEAR(pickups()[0]->global_position().x, 710, 0.01) << "where the medkit hung";
    // The exit runs to the right edge of the view seen now, past the helicopter's half width.
    float furthest = helicopter_at().x;
    while (alive.get()) {
        furthest = std::max(furthest, helicopter_at().x);
        run_frames(1);
    }
    EXPECT_FLOAT_EQ(furthest, 600 + 256 + HALF_WIDTH + HelicopterRescue::EXIT_CLEARANCE);
    EXPECT_EQ(finishes, 1);
}

// Without a camera the view is the canvas at the origin.
TEST_F(HelicopterRescueTest, WithoutACameraTheViewIsTheCanvasAtTheOrigin) {
    camera->queue_free();
    run_frames(1);
    start([](HelicopterRescue& r) { r.flyover_enabled = false; });
    EXPECT_EQ(rescue->current_view(), engine::Rect2(0, 0, 256, 224));
    run_to(5.5);
    EXPECT_NEAR(helicopter_at().x, 210, 0.01);
}

// A shot before the medkit is offered does nothing; the first one while it is offered drops a
// pickup that heals fully (the hero's maximum health) at the medkit's place, falling at
// 24 px/s; later shots and a late dismissal do nothing; the helicopter leaves and frees itself.
TEST_F(HelicopterRescueTest, TheFirstShotOnTheOfferedMedkitDropsAFullHeal) {
    start([](HelicopterRescue& r) { r.flyover_enabled = false; });
    record().max_health = 26;
    run_to(5.0);
    rescue->take_damage(3);
    run_to(5.6);
    EXPECT_FALSE(rescue->is_medkit_released()) << "still being let down";
    EXPECT_TRUE(pickups().empty());

    run_to(5.8);
    ASSERT_EQ(rescue->stage(), Stage::OFFERING);
    const Vec2 hanging = medkit_at();
    rescue->take_damage(0, {-1, 0}, 0);
    rescue->take_damage(9);
    EXPECT_TRUE(rescue->is_medkit_released());
    run_frames(1);
    ASSERT_EQ(pickups().size(), 1u) << "one pickup for any number of shots";
    Pickable* pickup = pickups()[0];
    EXPECT_EQ(pickup->pickup_type, Pickable::PickupType::BIG_HEALTH_PACK);
    EXPECT_EQ(pickup->pickup_amount, 26);
    EXPECT_NEAR(pickup->global_position().x, hanging.x, 0.01);
    EXPECT_NEAR(pickup->global_position().y, hanging.y, 1.0);
    EXPECT_GT(pickup->linear_velocity().y, 20) << "sent downward";
    EXPECT_FALSE(rescue->medkit->visible());
    EXPECT_FALSE(rescue->hook->visible());
    EXPECT_FLOAT_EQ(rescue->lowering(), 0);
    run_frames(1);
    EXPECT_EQ(rescue->stage(), Stage::LEAVING);
    EXPECT_FALSE(rescue->medkit_hurt_box->monitorable());

    rescue->dismiss();
    EXPECT_FALSE(rescue->is_dismissed()) << "too late: the medkit is down";
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 60 * 4));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(pickups().size(), 1u) << "the pickup stays on the road";
}

TEST_F(HelicopterRescueTest, ASetHealAmountReplacesTheFullHeal) {
    shoot_the_offered_medkit([](HelicopterRescue& r) { r.medkit_heal_amount = 7; });
    ASSERT_EQ(pickups().size(), 1u);
    EXPECT_EQ(pickups()[0]->pickup_amount, 7);
}

// The dropped medkit falls onto a badly hurt hero below the hover place and heals him fully.
TEST_F(HelicopterRescueTest, ThePickupHealsTheHeroToFull) {
    add_block({150, 176, 120, 16});
    ServiceLocator::get().PlayerInstance = spawn({210, 175});
    record().max_health = 20;
    record().current_health = 3;
    shoot_the_offered_medkit();
    ASSERT_TRUE(run_until([&] { return pickups().empty(); }, 60 * 4)) << "collected";
    EXPECT_EQ(record().current_health, 20);
    ServiceLocator::get().PlayerInstance = nullptr;
}

// Optional parts left out: without a pickup scene a shot only hides the medkit; without an
// engine clip the visit is silent and ends as soon as the exit flight does.
TEST_F(HelicopterRescueTest, MissingOptionalPartsOnlySkipTheirSteps) {
    shoot_the_offered_medkit([](HelicopterRescue& r) { r.medkit_pickable_scene.clear(); });
    EXPECT_TRUE(rescue->is_medkit_released());
    EXPECT_FALSE(rescue->medkit->visible());
    EXPECT_TRUE(pickups().empty());
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 60 * 4));

    finishes = 0;
    shoot_the_offered_medkit([](HelicopterRescue& r) { r.engine_audio->set_stream(nullptr); });
    EXPECT_FALSE(rescue->engine_audio->is_playing());
    int frames = 0;
    while (alive.get() && frames < 600) {
        run_frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.6, 0.05) << "the exit flight and no fade";
    EXPECT_EQ(finishes, 1);
}

// A water droplet from below is a hit like any other once the medkit is offered; before, the
// hurt box is off and the droplet flies through.
TEST_F(HelicopterRescueTest, TheHerosShotsReachTheMedkitOnlyWhileItIsOffered) {
    start([](HelicopterRescue& r) { r.flyover_enabled = false; });
    const auto squirt = [&] {
        auto* drop = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileWater::SCENE_PATH, tree->root()));
        ASSERT_NE(drop, nullptr);
        drop->init(0, 240, {0, -1}, false);
        drop->set_global_position(medkit_at() + Vec2{0, 40});
        drop->prepare_for_use();
    };
    run_to(5.1);
    ASSERT_EQ(rescue->stage(), Stage::LOWERING);
    squirt();
    run_to(5.4);
    EXPECT_FALSE(rescue->is_medkit_released());
    run_to(6.0);
    ASSERT_EQ(rescue->stage(), Stage::OFFERING);
    squirt();
    ASSERT_TRUE(run_until([&] { return rescue->is_medkit_released(); }, 30));
    run_frames(1);
    EXPECT_EQ(pickups().size(), 1u);
}

// Dismissed while it still comes or hovers, it lowers the medkit all the same (when not yet
// down) and then leaves at once with it hanging; nothing is dropped and no shot can land.
TEST_F(HelicopterRescueTest, DismissedBeforeTheShotItLeavesWithTheMedkit) {
    const struct {
        const char* when;
        double at;
    } cases[] = {{"during the pass", 1.0}, {"during the flight in", 5.0}, {"while lowering", 8.5}, {"while hovering", 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        frames_run = 0;
        finishes = 0;
        start();
        run_to(c.at);
        rescue->dismiss();
        EXPECT_TRUE(rescue->is_dismissed());
        bool box_on = false;
        while (alive.get() && rescue->stage() != Stage::LEAVING) {
            rescue->take_damage(1);
            run_frames(1);
            box_on = box_on || rescue->medkit_hurt_box->monitorable();
        }
        ASSERT_TRUE(alive.get());
        EXPECT_FLOAT_EQ(rescue->lowering(), 56) << "the medkit is let down first";
        EXPECT_FALSE(box_on);
        EXPECT_FALSE(rescue->is_medkit_released());
        EXPECT_TRUE(rescue->medkit->visible()) << "still hanging";
        const float medkit_offset = medkit_at().x - helicopter_at().x;
        run_frames(30);
        EXPECT_NEAR(medkit_at().x - helicopter_at().x, medkit_offset, 0.01) << "carried along";
        ASSERT_TRUE(run_until([&] { return !alive.get(); }, 60 * 4));
        EXPECT_EQ(finishes, 1);
        EXPECT_TRUE(pickups().empty());
    }
}

// A set hover time ends the offer by itself; a second activate() changes nothing.
TEST_F(HelicopterRescueTest, AHoverTimeEndsTheOfferAndASecondActivationIsIgnored) {
    start([](HelicopterRescue& r) {
        r.flyover_enabled = false;
        r.max_hover_time = 2.0;
    });
    run_to(3.0);
    const Vec2 at = helicopter_at();
    rescue->activate();
    run_frames(1);
    EXPECT_EQ(rescue->stage(), Stage::APPROACH);
    EXPECT_GT(helicopter_at().x, at.x) << "the same flight goes on";
    run_to(5.5 + 1.95);
    EXPECT_EQ(rescue->stage(), Stage::OFFERING);
    run_to(5.5 + 2.05);
    EXPECT_EQ(rescue->stage(), Stage::LEAVING);
    EXPECT_TRUE(pickups().empty());
}

// Paused, the visit stands still: no flight, no lowering, no clock.
TEST_F(HelicopterRescueTest, APauseHoldsTheVisit) {
    start();
    for (double at : {2.0, 5.0, 8.5, 12.0}) {
        run_to(at);
        const Vec2 where = helicopter_at();
        const float down = rescue->lowering();
        const double clock = rescue->clock();
        const float volume = rescue->engine_audio->volume_db();
        tree->set_paused(true);
        run_frames(120);
        tree->set_paused(false);
        EXPECT_EQ(helicopter_at(), where) << at;
        EXPECT_EQ(rescue->lowering(), down) << at;
        EXPECT_EQ(rescue->clock(), clock) << at;
        EXPECT_EQ(rescue->engine_audio->volume_db(), volume) << at;
    }
}

// The engine: -32 dB through the pass; without it, it starts at -20 and its target holds there
// while the helicopter's right edge is 200 px or more left of the view, rises toward -2 as that
// edge nears the view, is -2 on screen and -28 once gone on the way out, where it stops.
TEST_F(HelicopterRescueTest, TheEngineFadesWithTheHelicoptersDistance) {
    start();
    run_to(1.0);
    EXPECT_FLOAT_EQ(rescue->engine_target_db(), -32);
    EXPECT_FLOAT_EQ(rescue->engine_audio->volume_db(), -32);
    EXPECT_TRUE(rescue->engine_audio->is_playing());
    alive.get()->queue_free();
    run_frames(1);

    frames_run = 0;
    start([](HelicopterRescue& r) { r.flyover_enabled = false; });
    EXPECT_FLOAT_EQ(rescue->engine_audio->volume_db(), -20);
    // The flight in from x -240 (right edge -200) to x 40, sine ease-out over 3.2 s: the
    // helicopter's right edge at 0 (target -2) comes about 1.08 s in.
    const auto target_at = [&](float right_edge) {
        return -20.0f + 18.0f * std::clamp(1.0f - (0.0f - right_edge) / 200.0f, 0.0f, 1.0f);
    };
    float last_volume = rescue->engine_audio->volume_db();
    for (int frame = 0; frame < 60 * 3; ++frame) {
        run_frames(1);
        const float right_edge = helicopter_at().x + HALF_WIDTH;
        EXPECT_NEAR(rescue->engine_target_db(), right_edge >= 0 ? -2.0f : target_at(right_edge), 1e-3) << frame;
        const float volume = rescue->engine_audio->volume_db();
        EXPECT_LE(std::abs(volume - last_volume), 26.0f / 60.0f + 1e-4) << "fades at 26 dB/s at most";
        last_volume = volume;
    }
    EXPECT_FLOAT_EQ(rescue->engine_audio->volume_db(), -2) << "reached on screen";

    rescue->max_hover_time = 0.1;
    ASSERT_TRUE(run_until([&] { return rescue->stage() == Stage::LEAVING; }, 60 * 8));
    ASSERT_TRUE(run_until([&] { return helicopter_at().x - HALF_WIDTH >= 256; }, 120));
    run_frames(1);
    EXPECT_FLOAT_EQ(rescue->engine_target_db(), -28);
    // Heard as the visit ends: the engine was let fade below -27 dB, then stopped.
    bool playing_at_end = true;
    float volume_at_end = 0;
    engine::AudioStreamPlayer* engine_audio = rescue->engine_audio;
    rescue->finished.connect([&] {
        playing_at_end = engine_audio->is_playing();
        volume_at_end = engine_audio->volume_db();
    });
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120));
    EXPECT_FALSE(playing_at_end);
    EXPECT_LE(volume_at_end, -27.0f);
    EXPECT_GT(volume_at_end, -28.5f) << "stopped as soon as it was quiet";
    EXPECT_EQ(finishes, 1);
}

// Drawn over a sky and a road with the hero below, the hovering helicopter shows its hanging
// medkit where the medkit stands: the red of its cross at its centre. With MEKKANAUT_BOSS_SHOTS
// set the picture is kept there as helicopter_hovering.png.
TEST_F(HelicopterRescueTest, TheHoveringHelicopterShowsItsMedkit) {
    auto* sky = tree->root()->create_child<engine::Polygon2D>("Sky");
    sky->set_polygon({{0, 0}, {256, 0}, {256, 224}, {0, 224}});
    sky->set_vertical_gradient(engine::Color(0.45f, 0.6f, 0.85f), engine::Color(0.85f, 0.7f, 0.55f));
    sky->set_z_index(-10);
    auto* road = tree->root()->create_child<engine::Polygon2D>("Road");
    road->set_polygon({{0, 176}, {256, 176}, {256, 224}, {0, 224}});
    road->set_color(engine::Color(0.2f, 0.22f, 0.3f));
    road->set_z_index(-9);
    add_block({0, 176, 256, 16});
    spawn({150, 175}, [](Player& hero) { hero.set_show_debug_ui(false); });
    start([](HelicopterRescue& r) { r.flyover_enabled = false; });
    run_to(6.0);
    ASSERT_EQ(rescue->stage(), Stage::OFFERING);
    engine::Canvas canvas;
    engine::Renderer().render(*tree, canvas);
    const Vec2 kit = medkit_at();
    const engine::Rgba8 centre = canvas.image().get_pixel(static_cast<int>(kit.x), static_cast<int>(kit.y));
    EXPECT_EQ(centre, (engine::Rgba8{0xb1, 0x3e, 0x53, 0xff})) << "the medkit's cross";
    if (const char* folder = std::getenv("MEKKANAUT_BOSS_SHOTS")) {
        canvas.save_png((std::filesystem::path(folder) / "helicopter_hovering.png").string());
    }
}

}  // namespace
}  // namespace game::testing
