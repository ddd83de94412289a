#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/entities/gui/cut_scenes/cut_scenes.h"
#include "game/global/audio_manager.h"

namespace engine {
class AnimatedSprite2D;
class Control;
class Node2D;
class RichTextLabel;
}  // namespace engine

namespace game {

// The story's opening, played when the player starts a new game: six picture scenes with typed
// narration and conversations, ending with the plain-form hero putting on the robot suit and
// becoming Mekk. The main menu holds it hidden, calls start() and loads level 1 on
// `on_finished`. Holding "dialog_skip" for 3 s ends it at once with the music stopped.
class NewGameIntro : public CutScenes {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/new_game_intro/new_game_intro";
    static constexpr int SCENE_COUNT = 6;
    // Where the hero and the suit stand and move in the suit-up scene (pixels of the scene).
    static constexpr float TOLVIN_START_X = 45;
    static constexpr float TOLVIN_STOP_X = 131;
    static constexpr double TOLVIN_WALK_SECONDS = 1.7;

    NewGameIntro();
    ~NewGameIntro() override;

    // Plays the whole intro; `on_finished` follows its end (or a skip).
    engine::Task start();

    AudioManager::Clip intro_music;
    AudioManager::Clip main_music;
    AudioManager::Clip to_mekk_sound;
    double scene_6_music_fade_time = 2.0;

    // One picture scene each, hidden until its turn, and the label its replicas are typed into.
    std::array<engine::Control*, SCENE_COUNT> scene_control{};
    std::array<engine::RichTextLabel*, SCENE_COUNT> scene_text{};
    // Translation keys of the replicas of scenes 1 to 5 (index 0 to 4).
    std::array<std::vector<std::string>, 5> scene_replicas;
    // Who speaks each replica of scenes 4 and 5.
    std::vector<std::string> scene_4_characters;
    std::vector<std::string> scene_5_characters;
    std::vector<std::string> scene_6_tolvin_replicas;
    std::vector<std::string> scene_6_tolvin_2_replicas;
    std::vector<std::string> scene_6_mekk_replicas;

    engine::AnimatedSprite2D* scene_1_animator = nullptr;
    engine::AnimatedSprite2D* scene_4_animator = nullptr;
    engine::AnimatedSprite2D* scene_5_animator = nullptr;
    engine::AnimatedSprite2D* scene_6_animator = nullptr;
    engine::AnimatedSprite2D* scene_4_sprock_animator = nullptr;
    engine::AnimatedSprite2D* scene_4_parvell_animator = nullptr;
    engine::Control* scene_4_tolvin_sprite = nullptr;
    engine::AnimatedSprite2D* scene_6_tolvin_animator = nullptr;
    engine::AnimatedSprite2D* scene_6_suit_animator = nullptr;
    // The holders that place the suit-up scene's hero and suit (their centres at the bottom).
    engine::Control* scene_6_tolvin_holder = nullptr;
    engine::Control* scene_6_suit_holder = nullptr;
    std::array<engine::Control*, SCENE_COUNT> scene_dialog_box{};

    // Every translation key the intro types, in playing order.
    std::vector<std::string> all_replica_keys() const;
    // The scene being shown (0 to 5), or -1 between scenes.
    int current_scene() const { return current_scene_; }

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void on_skip();
    bool stopped() const { return is_finished; }
    // A replica in the common way: speak() it, then wait for the player.
    engine::Task play_replica(engine::AnimatedSprite2D* animator, const std::string& talk, const std::string& idle,
                              const std::string& key);
    // The talking part of a replica: `talk` plays while the text is typed and for the minimum
    // talking time, then `idle`, before the wait for the player.
    engine::Task speak(engine::AnimatedSprite2D* animator, const std::string& talk, const std::string& idle,
                       const std::string& key);
    engine::Task play_scene_1();
    engine::Task play_narration(int scene);
    engine::Task play_conversation(int scene);
    engine::Task play_scene_6();
    engine::Task play_lines(const std::vector<std::string>& keys, const std::string& speaker);
    engine::Task open_scene(int scene);
    engine::Task close_scene(int scene);
    engine::Task fade_box(int scene, float alpha, double seconds);
    engine::Task move(engine::Control* item, engine::Vec2 to, double seconds, bool elastic = false);
    engine::Task play_to_end(engine::AnimatedSprite2D* sprite, const std::string& animation);
    void play_music(const AudioManager::Clip& clip);

    int current_scene_ = -1;
};

}  // namespace game
