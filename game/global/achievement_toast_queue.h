#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/texture.h"

namespace engine {
class Node;
}

namespace game {

class AchievementToast;

// The achievement toasts waiting to be shown, one on screen at a time. While held (a level
// changing) none is taken out; a toast already on screen finishes normally. `finished` is
// emitted when a toast has gone and nothing else waits.
class AchievementToastQueue {
public:
    // Heading shown above every achievement's name.
    static constexpr const char* TITLE_KEY = "ACHIEVEMENT_UNLOCKED_TITLE";
    // How long a toast rests on screen when more wait behind it.
    static constexpr double SECONDS_QUEUED = 2.0;

    // `host` runs the deferred calls and owns the connections; `finished` is its signal.
    AchievementToastQueue(engine::Node& host, engine::Signal<>& finished);
    ~AchievementToastQueue();

    void push(std::string name, engine::Texture icon);
    void hold();
    // Lifts the hold and shows the next toast.
    void release();
    // A toast is on screen, about to be added or waiting.
    bool has_pending() const { return on_screen_ != 0 || !waiting_.empty(); }

private:
    struct Waiting {
        std::string name;
        engine::Texture icon;
    };

    void show_next();
    void add_to_window();
    void on_toast_gone(uint64_t toast_id);

    engine::Node& host_;
    engine::Signal<>& finished_;
    std::deque<Waiting> waiting_;
    // The toast made and not yet in the window (it is added at the end of the frame).
    std::unique_ptr<AchievementToast> unadded_;
    // The instance id of the toast being shown, 0 for none.
    uint64_t on_screen_ = 0;
    bool held_ = false;
};

}  // namespace game
