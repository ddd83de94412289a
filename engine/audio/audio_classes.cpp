/*
 * Lets the audio player's settings be read and set by name through the class database. Bus, volume
 * and pitch go through the player's own getters and setters, so a value set by name takes the same
 * path as one set from code; autoplay is reached directly by member pointer.
 */
#include "engine/audio/audio_classes.h"

#include "engine/audio/audio_stream_player.h"
#include "engine/core/class_db.h"

namespace engine {

void register_audio_classes() {
    using Player = AudioStreamPlayer;
    ClassDB::instance()
        .register_class<Player>("AudioStreamPlayer")
        .property<std::string>(
            "bus", [](const Player& p) { return p.bus(); },
            [](Player& p, const std::string& bus) { p.set_bus(bus); })
        .property<float>(
            "volume_db", [](const Player& p) { return p.volume_db(); },
            [](Player& p, const float& db) { p.set_volume_db(db); })
        .property<float>(
            "pitch_scale", [](const Player& p) { return p.pitch_scale(); },
            [](Player& p, const float& scale) { p.set_pitch_scale(scale); })
        .property("autoplay", &Player::autoplay);
}

}  // namespace engine
