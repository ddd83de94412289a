// The sound service: effect ring and repeat guard, interface and loop sounds, music with an
// intro part, fades, quieting requests, and the title music of the game root.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "game/entities/game/game.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using Clip = AudioManager::Clip;

// A quiet mono clip of its own identity.
Clip tone(double seconds, bool loop = false) {
    // Each call makes a new stream, and the repeat guard tells clips apart by their stream: two
    // tones of equal length count as different clips. Half a second gives 24000 equal samples.
    constexpr int RATE = 48000;
    return std::make_shared<engine::AudioStream>(RATE, 1, std::vector<float>(size_t(seconds * RATE), 0.1f), loop);
}

// Gives the level as a linear factor, so that tests can multiply base and quieting level directly.
// The way through decibels rounds, hence the tolerances in the comparisons.
double music_bus() { return engine::db_to_linear(engine::AudioServer::get().bus_volume_db(engine::AudioServer::MUSIC)); }

// The services without the game root; the test hands over stand-ins for the root's players.
class AudioManagerTest : public GameFixture {
protected:
    // The audio server is shared by the whole process. It is reset before the game starts and
    // again after the test, so that bus volumes do not pass from one test to another.
    AudioManagerTest() { engine::AudioServer::get().reset(); }
    ~AudioManagerTest() override { engine::AudioServer::get().reset(); }

    // The players are made here but not handed over, so that a test can also check what the
    // service does without them.
    void SetUp() override {
        start(false);
        audio = AudioManager::instance();
        ASSERT_NE(audio, nullptr);
        auto* holder = tree->root()->create_child<engine::Node>("Players");
        one_shot = holder->create_child<engine::AudioStreamPlayer>("OneShot");
        loop_player = holder->create_child<engine::AudioStreamPlayer>("Loop");
        music = holder->create_child<engine::AudioStreamPlayer>("Music");
        music->set_bus("Music");
    }
    void hand_over_players() {
        audio->set_audio_player(one_shot);
        audio->set_audio_loop_player(loop_player);
        audio->set_music_player(music);
    }
    // Moves the millisecond clock without running frames.
    void advance_clock_ms(uint64_t ms) {
        // The clock counts in microseconds. Since no frame runs, only the age of a sound changes:
        // nothing plays on or ends meanwhile.
        clock_usec += ms * 1000;
        engine::OS::set_manual_ticks_usec(clock_usec);
    }
    void set_music_bus(double linear) {
        engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::MUSIC, engine::linear_to_db(float(linear)));
    }

    AudioManager* audio = nullptr;
    engine::AudioStreamPlayer* one_shot = nullptr;
    engine::AudioStreamPlayer* loop_player = nullptr;
    engine::AudioStreamPlayer* music = nullptr;
};

// ---- Effects ----

TEST_F(AudioManagerTest, RepeatGuardDropsTheSameClipWithinFiftyMilliseconds) {
    struct Case {
        uint64_t after_ms;
        bool same_clip;
        bool plays;
    };
    // The window is open at its end: a repeat after 49 ms is dropped, one after 50 ms plays. A
    // different clip plays even at 0 ms. Every case begins with a new clip, so the guard remembers
    // nothing of it from the case before.
    for (const Case& c : {Case{49, true, false}, Case{50, true, true}, Case{0, false, true}, Case{400, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.after_ms << " ms, same clip " << c.same_clip);
        const Clip first = tone(1.0);
        const Clip second = c.same_clip ? first : tone(1.0);
        ASSERT_NE(audio->play_audio(first), nullptr);
        advance_clock_ms(c.after_ms);
        engine::AudioStreamPlayer* player = audio->play_audio(second);
        EXPECT_EQ(player != nullptr, c.plays);
        if (player) {
            EXPECT_TRUE(player->is_playing());
        }
    }
}

TEST_F(AudioManagerTest, DroppedRepeatNeitherTakesARingPlayerNorRestartsTheWindow) {
    const Clip clip = tone(1.0);
    engine::AudioStreamPlayer* first = audio->play_audio(clip);
    ASSERT_EQ(first, audio->audio_players()[0]);
    advance_clock_ms(30);
    EXPECT_EQ(audio->play_audio(clip), nullptr);
    // 50 ms after the start that was played, not after the one that was dropped.
    advance_clock_ms(20);
    // 30 + 20 ms have passed since the first start but only 20 since the dropped one, so a window
    // restarted by the drop would refuse this call. Getting player 1 and not 2 shows that the drop
    // took no player.
    EXPECT_EQ(audio->play_audio(clip), audio->audio_players()[1]);
}

TEST_F(AudioManagerTest, TwentyFirstEffectCutsTheOldestRingPlayer) {
    ASSERT_EQ(audio->audio_players().size(), 20u);
    std::vector<engine::AudioStreamPlayer*> used;
    // Each tone is a new clip, so the repeat guard drops none, and each lasts five seconds while
    // no time passes, so no player becomes free. The call with index 20 has to go round to player
    // 0.
    for (int i = 0; i < 21; ++i) used.push_back(audio->play_audio(tone(5.0)));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(used[size_t(i)], audio->audio_players()[size_t(i)]);
        EXPECT_EQ(used[size_t(i)]->bus(), "SFX");
        EXPECT_EQ(used[size_t(i)]->get_parent(), audio);
    }
    EXPECT_EQ(used[20], used[0]);
    EXPECT_TRUE(used[0]->is_playing());
    EXPECT_EQ(std::count_if(used.begin(), used.begin() + 20, [](auto* p) { return p->is_playing(); }), 20);
}

TEST_F(AudioManagerTest, NoSoundSilencesEffectsButNotInterfaceSounds) {
    audio->no_sound = true;
    EXPECT_EQ(audio->play_audio(tone(1.0)), nullptr);
    // Without the root's one-shot player an interface sound goes through the ring, and so obeys
    // no_sound.
    audio->play_clip_in_dictionary("click", audio->ui_audio);
    EXPECT_TRUE(std::none_of(audio->audio_players().begin(), audio->audio_players().end(),
                             [](auto* p) { return p->is_playing(); }));
    // From here on interface sounds have a player of their own and no longer depend on the ring.
    hand_over_players();
    audio->play_clip_in_dictionary("click", audio->ui_audio);
    EXPECT_TRUE(one_shot->is_playing());
    EXPECT_EQ(one_shot->stream(), audio->ui_audio.at("click"));
    // Neither no_sound nor the repeat guard stops a second interface sound at once.
    audio->play_clip_in_dictionary("switch", audio->ui_audio);
    EXPECT_EQ(one_shot->stream(), audio->ui_audio.at("switch"));
    audio->play_clip_in_dictionary("switch", audio->ui_audio);
    EXPECT_TRUE(one_shot->is_playing());
    // An unknown name is ignored and leaves the last sound in the player.
    audio->play_clip_in_dictionary("no such sound", audio->ui_audio);
    EXPECT_EQ(one_shot->stream(), audio->ui_audio.at("switch"));

    // The fallback to the ring obeys no_sound, so it is switched off before that path is tried
    // again.
    audio->no_sound = false;
    one_shot->queue_free();
    // queue_free() only marks the player, and the frame removes it. The service was not told, so
    // it must notice by itself that the player it was given is gone.
    run_frames(1);
    audio->play_clip_in_dictionary("achievement", audio->ui_audio);
    // Player 0 is the next in turn, because every earlier attempt on the ring was dropped by
    // no_sound and took no player.
    EXPECT_EQ(audio->audio_players()[0]->stream(), audio->ui_audio.at("achievement"));
}

TEST_F(AudioManagerTest, InterfaceSoundsAreLoaded) {
    for (const char* name : {"click", "switch", "achievement"}) {
        ASSERT_TRUE(audio->ui_audio.contains(name)) << name;
        ASSERT_NE(audio->ui_audio.at(name), nullptr) << name;
        // A looping interface sound would never end by itself.
        EXPECT_FALSE(audio->ui_audio.at(name)->loop()) << name;
    }
}

TEST(AudioManagerRing, MadeOnFirstUseBeforeSetupAndNotAgainBySetup) {
    engine::SceneTree tree;
    tree.root()->create_child<EventBus>();  // the sound service hears the hub once ready
    // The service is made before the tree is initialized, so the first sound is asked for before
    // its setup has run.
    auto* audio = tree.root()->create_child<AudioManager>();
    {
        engine::ScopedLogCapture log;  // outside the tree the player cannot start yet
        EXPECT_NE(audio->play_audio(tone(1.0)), nullptr);
    }
    EXPECT_EQ(audio->audio_players().size(), 20u);
    tree.initialize();
    EXPECT_EQ(audio->audio_players().size(), 20u);
    // The ring players are children of the service. A second ring made by the setup would show
    // here as 40 children, even if the list held only 20.
    EXPECT_EQ(audio->get_child_count(), 20);
}

// With a device mixing, the service synthesizes every effect of the game when it is made, at
// start, so that no frame of play pays for a first sound; without one it synthesizes nothing.
TEST(AudioManagerStart, EveryEffectIsSynthesizedAtStartWhenADeviceMixes) {
    engine::AudioLibrary& library = engine::AudioLibrary::get();
    for (bool mixing : {false, true}) {
        SCOPED_TRACE(mixing ? "mixing" : "headless");
        // Without clearing, the second round would find the effects of the first and prove
        // nothing.
        library.clear();
        // The output is switched before the service is made, because the constructor does the
        // synthesis.
        engine::AudioServer::get().set_output_active(mixing);
        AudioManager audio;
        for (const char* path : {"audio/player/switch_form", "audio/sfx/explosion", "audio/sfx/coin"}) {
            SCOPED_TRACE(path);
            EXPECT_TRUE(library.is_loaded(path));
            const auto effect = library.load(path);
            ASSERT_NE(effect, nullptr);
            // The effects are loaded in both rounds. Only the rendering differs: all frames with a
            // device, none without.
            EXPECT_EQ(effect->rendered_frames(), mixing ? effect->frames() : 0u);
        }
    }
    // The output flag belongs to the process, so it is put back for the tests that follow.
    engine::AudioServer::get().set_output_active(false);
    engine::AudioServer::get().reset();
}

// ---- Loop sound and level unload ----

TEST_F(AudioManagerTest, LevelUnloadStopsTheLoopAndDropsQuietingButNotMusic) {
    audio->play_loop_audio(tone(1.0, true));  // no loop player yet: ignored
    EXPECT_FALSE(loop_player->is_playing());
    hand_over_players();
    const Clip hum = tone(1.0, true);
    audio->play_loop_audio(tone(1.0, true));
    // A second loop sound replaces the first, as there is only one loop player.
    audio->play_loop_audio(hum);
    EXPECT_EQ(loop_player->stream(), hum);
    EXPECT_TRUE(loop_player->is_playing());
    audio->play_music(tone(10.0));
    set_music_bus(0.8);
    const std::string token = audio->quiet_music(0.5);
    // 0.8 * 0.5 = 0.4: a quieting level is a share of the base volume, not a volume of its own.
    EXPECT_NEAR(music_bus(), 0.4, 1e-4);

    EventBus::instance()->level_on_level_unloaded.emit();
    EXPECT_FALSE(loop_player->is_playing());
    EXPECT_EQ(loop_player->stream(), nullptr);
    EXPECT_NEAR(music_bus(), 0.8, 1e-4);
    EXPECT_TRUE(music->is_playing());
    // The old level's request finds nothing to return.
    audio->return_music_volume(token);
    EXPECT_NEAR(music_bus(), 0.8, 1e-4);
    // A new request starts again from the untouched base of 0.8.
    audio->quiet_music(0.5);
    EXPECT_NEAR(music_bus(), 0.4, 1e-4);
}

TEST_F(AudioManagerTest, ResetStopsLoopMusicAndEffects) {
    hand_over_players();
    audio->play_loop_audio(tone(1.0, true));
    audio->play_music(tone(10.0));
    // The three sounds sit on different players, the loop, the music and the ring, and reset() has
    // to reach them all.
    auto* effect = audio->play_audio(tone(10.0));
    audio->reset();
    EXPECT_FALSE(loop_player->is_playing());
    EXPECT_FALSE(music->is_playing());
    EXPECT_FALSE(effect->is_playing());
}

// ---- Music ----

TEST_F(AudioManagerTest, MusicAskedForBeforeThePlayerStartsWhenItIsHandedOver) {
    struct Case {
        bool with_intro;
        bool stopped_before;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "intro " << c.with_intro << ", stopped " << c.stopped_before);
        // Takes the player away again, so that every case begins with none in the service.
        audio->set_music_player(nullptr);
        music->stop();
        const Clip intro = tone(0.5);
        const Clip loop = tone(1.0, true);
        if (c.with_intro) {
            audio->play_music_with_intro(intro, loop);
        } else {
            audio->play_music(loop);
        }
        // Stopping has to forget the waiting request as well, or the handover would start music
        // that was already called off.
        if (c.stopped_before) audio->stop_music();
        audio->set_music_player(music);
        EXPECT_EQ(music->is_playing(), !c.stopped_before);
        if (c.stopped_before) continue;
        EXPECT_EQ(music->stream(), c.with_intro ? intro : loop);
        // Long enough for the half-second intro to end. With an intro the service has moved on to
        // the loop part; without one the looping clip is still playing.
        run_seconds(0.6);
        EXPECT_EQ(music->stream(), loop);
        EXPECT_TRUE(music->is_playing());
    }
}

TEST_F(AudioManagerTest, IntroLeadsIntoTheLoopPartOnce) {
    hand_over_players();
    const Clip intro = tone(0.5);
    const Clip loop = tone(0.5);  // not looping: shows that the service starts it only once
    audio->play_music_with_intro(intro, loop);
    audio->play_music_with_intro(intro, loop);  // asking again starts the intro over
    // The repeated request restarted the intro at once, so it ends at 0.5 s and the second part is
    // 0.1 s in. After another 0.6 s that part has ended too, and nothing may start it again.
    run_seconds(0.6);
    EXPECT_EQ(music->stream(), loop);
    EXPECT_TRUE(music->is_playing());
    run_seconds(0.6);
    EXPECT_FALSE(music->is_playing());
    EXPECT_EQ(music->stream(), loop);
}

TEST_F(AudioManagerTest, PlayMusicDuringTheIntroCancelsTheLoopPart) {
    hand_over_players();
    audio->play_music_with_intro(tone(0.5), tone(5.0));
    run_seconds(0.2);
    const Clip other = tone(0.5);
    audio->play_music(other);
    EXPECT_EQ(music->stream(), other);
    // The intro would have ended 0.5 s after its start, and this point lies 0.8 s after it. A loop
    // part still waiting would have replaced the other clip by now.
    run_seconds(0.6);
    EXPECT_FALSE(music->is_playing());
    EXPECT_EQ(music->stream(), other);
}

TEST_F(AudioManagerTest, PlayMusicWithoutAClipKeepsTheMusicAndWithTheSameClipRestartsIt) {
    hand_over_players();
    const Clip song = tone(5.0);
    audio->play_music(song);
    run_seconds(1.0);
    // A null clip is no request to stop: the song plays on from where it was, about one second in.
    audio->play_music(nullptr);
    EXPECT_TRUE(music->is_playing());
    EXPECT_GT(music->get_playback_position(), 0.9);
    // The same clip is not skipped as already playing; its position goes back to the start.
    audio->play_music(song);
    EXPECT_LT(music->get_playback_position(), 0.1);
    // No intro: the loop part plays at once.
    const Clip loop = tone(5.0, true);
    audio->play_music_with_intro(nullptr, loop);
    EXPECT_EQ(music->stream(), loop);
}

TEST_F(AudioManagerTest, FadeOverAFadeRestoresTheVolumeFromBeforeTheFirst) {
    hand_over_players();
    music->set_volume_db(-3.0f);
    const Clip song = tone(10.0);
    audio->play_music(song);
    audio->fade_music(1.0);
    run_seconds(0.5);
    EXPECT_LT(music->volume_db(), -30.0f);
    // The volume is already far down here. If the second fade saved this level as the one to
    // restore, later music would be almost silent.
    audio->fade_music(1.0);
    run_seconds(0.5);
    // The second fade has its own full second, so at 1.0 s, when the first would have ended, the
    // music still plays. It stops at 1.5 s, before the check at 1.6 s.
    EXPECT_TRUE(music->is_playing());
    EXPECT_LT(music->volume_db(), -50.0f);
    run_seconds(0.6);
    EXPECT_FALSE(music->is_playing());
    EXPECT_FLOAT_EQ(music->volume_db(), -3.0f);
    // Music started after a finished fade plays at the restored volume and is not faded.
    audio->play_music(song);
    run_seconds(1.5);
    EXPECT_TRUE(music->is_playing());
    EXPECT_FLOAT_EQ(music->volume_db(), -3.0f);
}

TEST_F(AudioManagerTest, NewMusicDuringAFadeCancelsItAtTheSavedVolume) {
    hand_over_players();
    music->set_volume_db(-6.0f);
    audio->play_music(tone(10.0));
    for (bool with_intro : {false, true}) {
        SCOPED_TRACE(with_intro ? "with intro" : "plain");
        audio->fade_music(1.0);
        run_seconds(0.5);
        const Clip next = tone(10.0);
        if (with_intro) {
            audio->play_music_with_intro(next, tone(10.0));
        } else {
            audio->play_music(next);
        }
        // The volume is back as soon as the call returns, before any frame runs, so the new music
        // does not begin faded.
        EXPECT_FLOAT_EQ(music->volume_db(), -6.0f);
        // The cancelled fade had half a second left. Running a whole one shows that it neither
        // lowers nor stops the new music.
        run_seconds(1.0);
        EXPECT_TRUE(music->is_playing());
        EXPECT_EQ(music->stream(), next);
        EXPECT_FLOAT_EQ(music->volume_db(), -6.0f);
    }
}

// ---- Quieting requests ----

TEST_F(AudioManagerTest, QuietingRequestsStackAndUnstackInAnyOrder) {
    struct Case {
        // Levels of the requests in the order they are made; the bus follows the lowest one still
        // open, times the base.
        std::vector<double> levels;
        // Indices of the requests in the order they are returned, and the bus after each.
        std::vector<size_t> returns;
        std::vector<double> bus_after;
    };
    const double base = 0.8;
    // In the third row 0.2 is returned first, so 0.4 and then 0.5 take over until the base is
    // back. In the fourth 0.5 and 0.4 go first and change nothing, as 0.2 is still open.
    const std::vector<Case> cases = {
        {{0.1, 0.2}, {0, 1}, {base * 0.2, base}},
        {{0.1, 0.2}, {1, 0}, {base * 0.1, base}},
        {{0.5, 0.2, 0.4}, {1, 2, 0}, {base * 0.4, base * 0.5, base}},
        {{0.5, 0.2, 0.4}, {0, 2, 1}, {base * 0.2, base * 0.2, base}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first level " << c.levels[0] << ", first return " << c.returns[0]);
        set_music_bus(base);
        std::vector<std::string> tokens;
        for (double level : c.levels) tokens.push_back(audio->quiet_music(level));
        EXPECT_NEAR(music_bus(), base * *std::min_element(c.levels.begin(), c.levels.end()), 1e-4);
        // The base stays what the player set, however many requests are open.
        EXPECT_NEAR(engine::db_to_linear(float(audio->get_music_base_volume_db())), base, 1e-4);
        for (size_t i = 0; i < c.returns.size(); ++i) {
            audio->return_music_volume(tokens[c.returns[i]]);
            EXPECT_NEAR(music_bus(), c.bus_after[i], 1e-4) << "after return " << i;
            // A token given back twice changes nothing.
            audio->return_music_volume(tokens[c.returns[i]]);
            EXPECT_NEAR(music_bus(), c.bus_after[i], 1e-4) << "after second return " << i;
        }
        EXPECT_NEAR(audio->get_music_volume(), base, 1e-4);
    }
}

TEST_F(AudioManagerTest, TokensAreDistinctEvenOnTheSameMicrosecond) {
    const std::string a = audio->quiet_music();
    const std::string b = audio->quiet_music();
    EXPECT_NE(a, b);
    // The part before the underscore is the clock, which stands still between the calls, so the
    // rest has to tell the tokens apart.
    EXPECT_EQ(a.substr(0, a.find('_')), std::to_string(engine::OS::ticks_usec()));
    // Two requests of the same level lower the bus once: the lowest counts, not the product.
    EXPECT_NEAR(music_bus(), 0.4, 1e-4);
}

TEST_F(AudioManagerTest, BaseVolumeSetWhileQuietedIsWhatTheLastReturnRestores) {
    set_music_bus(1.0);
    const std::string panel = audio->quiet_music(0.2);
    const std::string pickup = audio->quiet_music(0.4);
    // The new base works at once through the lowest request: 0.5 * 0.2 = 0.1. Returning that one
    // leaves 0.5 * 0.4 = 0.2, and the last return gives 0.5, not the 1.0 from before the requests.
    audio->set_music_base_volume(0.5);
    EXPECT_NEAR(music_bus(), 0.1, 1e-4);
    EXPECT_NEAR(audio->get_music_base_volume_db(), engine::linear_to_db(0.5f), 1e-3);
    audio->return_music_volume(panel);
    EXPECT_NEAR(music_bus(), 0.2, 1e-4);
    audio->return_music_volume(pickup);
    EXPECT_NEAR(music_bus(), 0.5, 1e-4);
    audio->set_music_base_volume(0.25);
    EXPECT_NEAR(audio->get_music_volume(), 0.25, 1e-4);
    EXPECT_NEAR(audio->get_music_base_volume_db(), engine::linear_to_db(0.25f), 1e-3);
    audio->quiet_music(0.5);
    // Drops all requests without their tokens and puts the base volume back.
    audio->reset_quiet_music();
    EXPECT_NEAR(music_bus(), 0.25, 1e-4);
}

TEST_F(AudioManagerTest, NotableSoundLowersTheMusicUntilShortlyAfterItEnds) {
    set_music_bus(0.5);
    audio->play_audio_with_quiet_music(tone(0.5));
    EXPECT_NEAR(music_bus(), 0.05, 1e-4);
    // The clip ends at 0.5 s. The music is still low at 0.7 s and back at 0.9 s, so the tail lasts
    // between 0.2 and 0.4 s.
    run_seconds(0.7);
    EXPECT_NEAR(music_bus(), 0.05, 1e-4);
    run_seconds(0.2);
    EXPECT_NEAR(music_bus(), 0.5, 1e-4);

    // A dropped sound lowers the music for the short tail only.
    audio->no_sound = true;
    audio->play_audio_with_quiet_music(tone(5.0));
    EXPECT_NEAR(music_bus(), 0.05, 1e-4);
    // Had the request lasted for the length of the dropped clip, the music would stay low for five
    // seconds.
    run_seconds(0.35);
    EXPECT_NEAR(music_bus(), 0.5, 1e-4);

    // The tail also runs out in a paused game (a pickup noticed as the pause menu opens).
    tree->set_paused(true);
    // no_sound is still on, so again only the tail has to run out, this time while the tree is
    // paused.
    audio->play_audio_with_quiet_music(tone(5.0));
    run_seconds(0.35);
    EXPECT_NEAR(music_bus(), 0.5, 1e-4);
}

// ---- Title music on the game root ----

class TitleMusicTest : public GameFixture {
protected:
    // The fixture does not start the game, because one of the tests has to empty the audio library
    // before that.
    TitleMusicTest() { engine::AudioServer::get().reset(); }
    ~TitleMusicTest() override { engine::AudioServer::get().reset(); }
};

TEST_F(TitleMusicTest, IntroPlaysOnceThenTheMainPartLoops) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->intro_music(), nullptr);
    ASSERT_NE(root->main_music(), nullptr);
    EXPECT_FALSE(root->intro_music()->loop());
    EXPECT_TRUE(root->main_music()->loop());
    // The loop goes back to the very beginning, so the intro is not part of what repeats.
    EXPECT_EQ(root->main_music()->loop_begin(), 0u);
    run_seconds(5.1);
    EXPECT_EQ(root->music_player->stream(), root->intro_music());
    EXPECT_TRUE(root->music_player->is_playing());
    // After the intro's full length the main part is less than half a second in, which puts the
    // start of the intro between about 4.6 and 5.1 s after the game's.
    run_seconds(root->intro_music()->length_sec());
    EXPECT_EQ(root->music_player->stream(), root->main_music());
    EXPECT_TRUE(root->music_player->is_playing());
    EXPECT_LT(root->music_player->get_playback_position(), 0.5);
}

// The title music costs nothing until the title plays it, and a run that mixes nothing
// (headless) never synthesizes it.
TEST_F(TitleMusicTest, ReadWhenTheTitlePlaysAndNeverSynthesizedWithoutMixing) {
    auto& library = engine::AudioLibrary::get();
    // The library is shared by the process, so a test run earlier may have left the title music
    // loaded.
    library.clear();
    start();
    run_frames(2);
    EXPECT_FALSE(library.is_loaded("audio/music/title_intro"));
    EXPECT_FALSE(library.is_loaded("audio/music/title_main"));
    run_seconds(5.1);
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(library.is_loaded("audio/music/title_intro"));
    EXPECT_EQ(root->music_player->stream(), root->intro_music());
    // The intro is the player's stream and still has no rendered frame, so playing alone does not
    // force the synthesis.
    EXPECT_EQ(root->intro_music()->rendered_frames(), 0u);
}

TEST(TitleMusic, RendersWithoutClippingAndSitsBelowTheEffects) {
    // The peak shows how near a clip comes to clipping; the root mean square over all its samples
    // stands for how loud it is on the whole.
    auto peak_and_rms = [](const engine::AudioStream& s) {
        double peak = 0.0, sum = 0.0;
        for (float v : s.samples()) {
            peak = std::max(peak, double(std::fabs(v)));
            sum += double(v) * v;
        }
        return std::pair{peak, std::sqrt(sum / double(s.samples().size()))};
    };
    auto& library = engine::AudioLibrary::get();
    const Clip intro = library.load("audio/music/title_intro");
    const Clip main = library.load("audio/music/title_main");
    ASSERT_TRUE(intro && main);
    EXPECT_GT(intro->length_sec(), 4.0);
    EXPECT_LT(intro->length_sec(), 15.0);
    EXPECT_GT(main->length_sec(), 15.0);
    // The click serves as the measure for the effects that the music has to stay below.
    const auto [click_peak, click_rms] = peak_and_rms(*library.load("audio/ui/Click sounds 5"));
    for (const Clip& part : {intro, main}) {
        const auto [peak, rms] = peak_and_rms(*part);
        EXPECT_LT(peak, 0.9);  // the renderer clamps at 1: stay clear of it
        // A silent rendering would pass both upper limits, so a lower one is needed too.
        EXPECT_GT(rms, 0.04);
        // As heard: the music bus at its default level.
        EXPECT_LT(rms * Storage::DEFAULT_MUSIC_LEVEL / 10.0, click_rms);
    }
    EXPECT_LT(click_peak, 0.9);
}

}  // namespace
}  // namespace game::testing
