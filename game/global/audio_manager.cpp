#include "game/global/audio_manager.h"

#include "engine/audio/audio_stream_player.h"

namespace game {

namespace {
AudioManager* the_manager = nullptr;
}

AudioManager::AudioManager() : BaseManager("AudioManager") { the_manager = this; }

AudioManager::~AudioManager() {
    if (the_manager == this) the_manager = nullptr;
}

AudioManager* AudioManager::instance() { return the_manager; }

void AudioManager::set_audio_player(engine::AudioStreamPlayer*) {}
void AudioManager::set_audio_loop_player(engine::AudioStreamPlayer*) {}
void AudioManager::set_music_player(engine::AudioStreamPlayer*) {}
engine::AudioStreamPlayer* AudioManager::play_audio(const Clip&) { return nullptr; }
void AudioManager::play_loop_audio(const Clip&) {}
void AudioManager::stop_loop_audio() {}
void AudioManager::play_music(const Clip&) {}
void AudioManager::play_music_with_intro(const Clip&, const Clip&) {}
void AudioManager::stop_music() {}
void AudioManager::fade_music(double) {}
std::string AudioManager::quiet_music(double) { return {}; }
void AudioManager::return_music_volume(const std::string&) {}
double AudioManager::get_music_base_volume_db() const { return 0.0; }
void AudioManager::set_music_base_volume(double) {}
double AudioManager::get_music_volume() const { return 1.0; }
void AudioManager::reset_quiet_music() {}
void AudioManager::reset() {}

}  // namespace game
