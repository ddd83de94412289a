/*
 * Shows achievement toasts one after another. push and release both lead to show_next, which takes
 * the front entry if no toast is current and no hold is set, builds the toast and leaves adding it
 * to the window to a deferred call. When that toast goes, on_toast_gone frees the slot and calls
 * show_next again, so the queue drains itself.
 */
#include "game/global/achievement_toast_queue.h"

#include "engine/core/scene_tree.h"
#include "engine/io/translation_server.h"
#include "game/entities/gui/achievement_toast.h"
#include "game/global/audio_manager.h"

namespace game {

AchievementToastQueue::AchievementToastQueue(engine::Node& host, engine::Signal<>& finished)
    : host_(host), finished_(finished) {}

AchievementToastQueue::~AchievementToastQueue() {
    // A toast never shown goes with the queue, without reporting back to it.
    if (unadded_) unadded_->destroyed.disconnect_owner(&host_);
}

void AchievementToastQueue::push(std::string name, engine::Texture icon) {
    waiting_.push_back({std::move(name), std::move(icon)});
    show_next();
}

void AchievementToastQueue::hold() {
    held_ = true;
}

void AchievementToastQueue::release() {
    held_ = false;
    show_next();
}

void AchievementToastQueue::show_next() {
    if (on_screen_ != 0 || waiting_.empty() || held_) return;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    AudioManager& audio = AudioManager::get();
    audio.play_clip_in_dictionary("achievement", audio.ui_audio);
    auto toast = std::make_unique<AchievementToast>();
    toast->setup(engine::tr(TITLE_KEY), std::move(next.name), std::move(next.icon),
                 waiting_.empty() ? -1.0 : SECONDS_QUEUED);
    const uint64_t id = toast->instance_id();
    // Claimed before the toast is in the window, so a second push in the same frame waits its
    // turn.
    on_screen_ = id;
    toast->tree_exited.connect(&host_, [this, id] { on_toast_gone(id); });
    // Covers a toast dropped by add_to_window without a window. If both signals report one toast,
    // the id check ignores the second.
    toast->destroyed.connect(&host_, [this, id] { on_toast_gone(id); });
    unadded_ = std::move(toast);
    host_.call_deferred([this] { add_to_window(); });
}

void AchievementToastQueue::add_to_window() {
    if (!unadded_) return;
    engine::SceneTree* tree = host_.get_tree();
    if (!tree || !tree->root()) {
        unadded_.reset();
        return;
    }
    tree->root()->add_child(std::move(unadded_));
}

void AchievementToastQueue::on_toast_gone(uint64_t toast_id) {
    if (toast_id != on_screen_) return;
    on_screen_ = 0;
    show_next();
    // Asked after show_next, so a toast just started, or one kept back by a hold, delays the
    // signal.
    if (!has_pending()) finished_.emit();
}

}  // namespace game
