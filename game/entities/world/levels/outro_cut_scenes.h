#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/entities/gui/cut_scenes/cut_scenes.h"
#include "game/global/audio_manager.h"

namespace engine {
class Control;
class RichTextLabel;
}  // namespace engine

namespace game {

// The story scene after a boss fight of levels 1 to 4: two full-screen pictures, each with its
// music, whose replicas are typed page by page and advanced with the confirm key. It hides
// itself and both pictures when it becomes ready; the arena awaits start() and then loads the
// next level. It cannot be skipped and saves nothing. Each level's outro adds what moves in
// its pictures through the hooks below.
class OutroCutScenes : public CutScenes {
public:
    static constexpr int SCENE_COUNT = 2;

    explicit OutroCutScenes(std::string name = "CutScenes");

    // Plays scene 1, then scene 2, stops the music, sets is_finished and emits on_finished.
    engine::Task start();

    // Per scene: its container (named "Scene..."), the label its replicas are typed into, its
    // music (none: no music change, except where `music_always_restarts`).
    std::array<engine::Control*, SCENE_COUNT> scene_control{};
    std::array<engine::RichTextLabel*, SCENE_COUNT> scene_text{};
    std::array<AudioManager::Clip, SCENE_COUNT> scene_music{};
    // Text keys of scene 1's replicas.
    std::vector<std::string> scene_1_replicas;

    // The scene being played (0 or 1), or -1.
    int current_scene() const { return current_scene_; }

protected:
    void _ready() override;

    // Level 1 calls play_music even without a clip, which cancels the arena's music fade.
    bool music_always_restarts = false;
    // Before the fade-in, after it, and after the fade-out of `scene`.
    virtual void set_up_scene(int /*scene*/) {}
    virtual engine::Task begin_scene(int /*scene*/) { co_return; }
    virtual void stop_scene(int /*scene*/) {}
    // Types the scene's replicas; by default scene 1's list for scene 0 and nothing else.
    virtual engine::Task play_replicas(int scene);
    // Types `keys` into the scene's label one after another, each followed by the wait for
    // the player's confirm.
    engine::Task play_list(int scene, const std::vector<std::string>& keys);
    // Called while a replica is typed (true) and once it is typed (false).
    virtual void on_typing(int /*scene*/, bool /*typing*/) {}

    // Builds a picture container and its text box at the bottom of the screen, the label
    // starting `text_left` pixels from the screen's left edge; the label is recorded as the
    // scene's label and the box's panel as its text box.
    engine::Control* make_scene(int scene, float text_left = 10);
    engine::Control* text_box(int scene) const { return text_box_[size_t(scene)]; }

private:
    engine::Task play_scene(int scene);
    engine::Task start_next_frame();

    int current_scene_ = -1;
    std::array<engine::Control*, SCENE_COUNT> text_box_{};
};

}  // namespace game
