#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/os/os.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

TEST(ApplicationTest, RunsTheConfiguredFramesHeadless) {
    Application app(CommandLine({"--headless", "--quit-after=25"}));
    CountingNode* counter = nullptr;
    int quit_signals = 0;
    app.about_to_quit.connect([&] { ++quit_signals; });
    int code = app.run([&](Application& a) {
        counter = a.tree().root()->create_child<CountingNode>("Counter");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.frames_run(), 25u);
    EXPECT_EQ(counter->processed, 25);
    EXPECT_EQ(counter->physics, 25);
    EXPECT_EQ(quit_signals, 1);
}

TEST(ApplicationTest, QuitRequestEndsTheLoopWithItsCode) {
    struct Quitter : Node {
        using Node::Node;
        void _process(double) override {
            if (get_tree()->process_frames() == 3) get_tree()->quit(4);
        }
    };
    Application app(CommandLine({"--headless"}));
    int code = app.run([](Application& a) { a.tree().root()->create_child<Quitter>("Q"); });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(app.frames_run(), 3u);
}

// Reads the millisecond clock as game code does: a second press of a key within
// DOUBLE_TAP_MSEC of the first is a double tap. Taps fall on physics steps 10 and 20 (167 ms
// apart); the steps between them may take `stall_msec` of wall time each.
struct DoubleTapReader : Node {
    static constexpr uint64_t DOUBLE_TAP_MSEC = 250;
    explicit DoubleTapReader(int stall) : Node("Taps"), stall_msec(stall) {}
    void _physics_process(double) override {
        const uint64_t step = get_tree()->physics_frames();
        usec_at_step.push_back(OS::ticks_usec());
        if (step == 10) first_tap_msec = OS::ticks_msec();
        if (step == 20) double_tap = OS::ticks_msec() - first_tap_msec <= DOUBLE_TAP_MSEC;
        if (step > 10 && step < 20 && stall_msec > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(stall_msec));
        }
    }
    int stall_msec;
    uint64_t first_tap_msec = 0;
    bool double_tap = false;
    std::vector<uint64_t> usec_at_step;
};

TEST(ApplicationTest, HeadlessClockAdvancesOneFramePerFrameWhateverTheLoad) {
    // Nine steps of 40 ms put 360 ms of wall time between the taps.
    for (const int stall_msec : {0, 40}) {
        SCOPED_TRACE(stall_msec);
        Application app(CommandLine({"--headless", "--quit-after=30"}));
        DoubleTapReader* reader = nullptr;
        uint64_t usec_at_setup = 1;
        app.run([&](Application& a) {
            usec_at_setup = OS::ticks_usec();
            reader = a.tree().root()->create_child<DoubleTapReader>(stall_msec);
        });
        EXPECT_EQ(usec_at_setup, 0u);
        EXPECT_TRUE(reader->double_tap);
        ASSERT_EQ(reader->usec_at_step.size(), 30u);
        for (size_t frame = 1; frame <= reader->usec_at_step.size(); ++frame) {
            ASSERT_EQ(reader->usec_at_step[frame - 1], HeadlessPlatform::frame_clock_usec(frame)) << frame;
        }
        EXPECT_EQ(HeadlessPlatform::frame_clock_usec(60), 1'000'000u);
        // After the run the clock is the wall clock again.
        const uint64_t before = OS::ticks_usec();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(OS::ticks_usec() - before, 5000u);
    }
}

TEST(ApplicationTest, PacedHeadlessRunKeepsTheWallClock) {
    // What a run with a window gets: a stalled step shows on the clock.
    Application app(CommandLine({"--quit-after=30"}));
    app.set_platform(std::make_unique<HeadlessPlatform>(true));
    DoubleTapReader* reader = nullptr;
    app.run([&](Application& a) { reader = a.tree().root()->create_child<DoubleTapReader>(40); });
    EXPECT_FALSE(reader->double_tap);
}

TEST(ApplicationTest, MalformedOptionsStopTheRunBeforeAnyFrame) {
    for (const char* option : {"--quit-after=abc", "--quit-after=-5", "--seed=-1", "--headless=no", "--data-dir="}) {
        SCOPED_TRACE(option);
        Application app(CommandLine({"--headless", option}));
        bool set_up = false;
        EXPECT_EQ(app.run([&](Application&) { set_up = true; }), 2);
        EXPECT_FALSE(set_up);
        EXPECT_EQ(app.frames_run(), 0u);
    }
}

// A backend that owns the loop, as the browser's does: it calls the frame itself and reports
// what happened in which order.
class LoopOwningPlatform : public Platform {
public:
    std::vector<std::string>* events = nullptr;
    bool start(const AppConfig&) override { return true; }
    double begin_frame() override { return 1.0 / 60.0; }
    void poll_events(SceneTree&) override {}
    void end_frame(SceneTree&) override { events->push_back("frame"); }
    void shutdown() override { events->push_back("shutdown"); }
    bool is_headless() const override { return true; }
    void run_loop(const std::function<bool()>& frame, const std::function<void()>& done) override {
        events->push_back("loop");
        while (frame()) {
        }
        done();
    }
};

TEST(ApplicationTest, APlatformThatOwnsTheLoopRunsTheFramesAndTheEnd) {
    std::vector<std::string> events;
    Application app(CommandLine({"--quit-after=2"}));
    auto platform = std::make_unique<LoopOwningPlatform>();
    platform->events = &events;
    app.set_platform(std::move(platform));
    app.about_to_quit.connect([&] { events.push_back("about_to_quit"); });
    const int code = app.run([&](Application& a) {
        a.tree().root()->create_child<CountingNode>("Counter");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"loop", "frame", "frame", "about_to_quit", "shutdown"}));
}

}  // namespace
}  // namespace engine::test
