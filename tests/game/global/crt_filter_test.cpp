// The CRT filter: a mode chosen before the filter is ready takes effect when it becomes ready,
// each preset's six parameters reach the window, and OFF hides the pass.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/control.h"
#include "game/game_setup.h"
#include "game/global/crt_filter.h"
#include "game/global/global.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using Mode = Global::CrtMode;

// The window's current values of the six parameters, in their named order.
std::array<float, 6> window_parameters(const engine::HeadlessWindow& window) {
    std::array<float, 6> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = *window.crt_parameters().get(engine::CrtParameters::NAMES[i]);
    return out;
}

class CrtFilterTest : public GameFixture {};

TEST_F(CrtFilterTest, ModeChosenBeforeReadyIsAppliedWhenReady) {
    // As at start-up: every service constructed, the stored mode applied, nothing ready yet.
    for (auto& service : construct_services(*tree)) tree->root()->add_child_node(std::move(service));
    Global::instance()->apply_crt_mode(Mode::GRILLE);
    EXPECT_EQ(window.crt_mode(), engine::CrtMode::OFF);
    tree->initialize();
    CrtFilter* filter = CrtFilter::instance();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(window.crt_mode(), engine::CrtMode::GRILLE);
    EXPECT_EQ(window_parameters(window), (std::array<float, 6>{0.28f, 0.3f, 0.0f, 0.4f, 0.0f, 1.22f}));
    EXPECT_TRUE(filter->overlay()->visible());
    EXPECT_EQ(filter->layer(), 200);
    EXPECT_EQ(filter->process_mode(), engine::ProcessMode::ALWAYS);
}

TEST_F(CrtFilterTest, PresetsReachTheWindowAndOffHidesThePass) {
    start(false);
    Global* global = Global::instance();
    CrtFilter* filter = CrtFilter::instance();
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->overlay()->visible());
    EXPECT_FALSE(filter->back_buffer()->visible());
    struct Case {
        Mode mode;
        engine::CrtMode window_mode;
        std::array<float, 6> parameters;
    };
    // Each preset follows the richest one and OFF, so every parameter must be written again.
    const Case cases[] = {
        {Mode::TUBE, engine::CrtMode::TUBE, {0.42f, 0.22f, 0.1f, 0.6f, 0.55f, 1.28f}},
        {Mode::SCANLINES, engine::CrtMode::SCANLINES, {0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 1.18f}},
        {Mode::TUBE, engine::CrtMode::TUBE, {0.42f, 0.22f, 0.1f, 0.6f, 0.55f, 1.28f}},
        {Mode::GRILLE, engine::CrtMode::GRILLE, {0.28f, 0.3f, 0.0f, 0.4f, 0.0f, 1.22f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        global->apply_crt_mode(Mode::OFF);
        EXPECT_EQ(window.crt_mode(), engine::CrtMode::OFF);
        EXPECT_FALSE(filter->overlay()->visible());
        EXPECT_FALSE(filter->back_buffer()->visible());
        global->apply_crt_mode(Mode::TUBE);
        global->apply_crt_mode(c.mode);
        EXPECT_EQ(global->crt_mode, c.mode);
        EXPECT_EQ(window.crt_mode(), c.window_mode);
        EXPECT_EQ(window_parameters(window), c.parameters);
        EXPECT_TRUE(filter->overlay()->visible());
        EXPECT_TRUE(filter->back_buffer()->visible());
    }
    // A stored value outside the enumeration counts as OFF.
    global->apply_crt_mode(static_cast<Mode>(7));
    EXPECT_EQ(window.crt_mode(), engine::CrtMode::OFF);
    EXPECT_FALSE(filter->overlay()->visible());
}

}  // namespace
}  // namespace game::testing
