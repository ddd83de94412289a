/*
 * Checks sound made from text: effect definitions and note scores are parsed, rendered to samples
 * and compared with lengths, pitches and levels worked out by hand. Direct renders are set against
 * the same sound obtained through a stream, the mixer or the asset library, mostly by exact float
 * equality, so synthesis has to be deterministic. The mixer tests drive the shared AudioServer
 * themselves, with a reset and an active output before the first mix and both undone afterwards.
 * The library tests share one cache, so those that count cached or rendered sounds clear it first.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/music_score.h"
#include "engine/audio/music_synth.h"
#include "engine/audio/peak_limiter.h"
#include "engine/audio/sfx_definition.h"
#include "engine/audio/sfx_synth.h"
#include "engine/core/log.h"
#include "engine/input/text_tokens.h"
#include "engine/render/assets.h"

namespace engine {
namespace {

constexpr int RATE = AudioServer::DEFAULT_MIX_RATE;

// Reading samples() makes a stream synthesize whatever is still missing, so asking for the peak of
// a library sound renders the whole of it.
float peak_of(const AudioStream& s) {
    float peak = 0.0f;
    for (float v : s.samples()) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Noise comes from the definition's seed, so two renders of one definition match sample for
// sample, while changing the seed from 3 to 4 alone must change them. The length is sustain plus
// decay, 0.1 + 0.1 = 0.2 s; the attack left out of the text adds nothing.
TEST(SfxSynth, RendersAreIdenticalAndFollowTheDefinition) {
    const SfxDefinition def = SfxDefinition::parse(
        "wave = noise\nvolume = 0.5\nsustain = 0.1\ndecay = 0.1\nfrequency = 800\n"
        "lowpass = 3000\nresonance = 0.5\nhighpass = 100\nseed = 3\n",
        "test");
    auto a = render_sfx(def, RATE);
    auto b = render_sfx(def, RATE);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_EQ(a->frames(), size_t(0.2 * RATE));
    SfxDefinition other_seed = def;
    other_seed.seed = 4;
    EXPECT_NE(render_sfx(other_seed, RATE)->samples(), a->samples());
    EXPECT_GT(peak_of(*a), 0.05f);
    EXPECT_LE(peak_of(*a), 1.0f);
}

// The sustain of 1 s is much longer than the slide, which takes log2(10) / 10 = 0.332 s, so the
// length shows that reaching frequency_min ends the sound and not the envelope.
TEST(SfxSynth, AFallingSlideEndsAtTheMinimumFrequency) {
    // From 1000 Hz down 10 octaves per second, 100 Hz is reached after log2(10)/10 s.
    const SfxDefinition def = SfxDefinition::parse(
        "frequency = 1000\nfrequency_min = 100\nslide = -10\nsustain = 1\ndecay = 0\n", "test");
    auto s = render_sfx(def, RATE);
    EXPECT_NEAR(s->length_sec(), std::log2(10.0) / 10.0, 0.001);
    EXPECT_LT(std::fabs(s->samples().back()), 0.01f);  // faded, not cut
}

TEST(SfxDefinition, BadLinesAreSkippedWithWarnings) {
    ScopedLogCapture log;
    const SfxDefinition def = SfxDefinition::parse(
        "wave = saw\nvolume = 7\nfrequency = fast\nwobble = 1\nno equals here\nwave = kazoo\n",
        "bad.sfx");
    EXPECT_EQ(def.wave, Waveform::SAW);
    EXPECT_EQ(def.volume, 1.0f);  // clamped
    EXPECT_EQ(def.frequency, 440.0f);
    EXPECT_EQ(log.warnings().size(), 4u);
    EXPECT_TRUE(log.has_warning("bad.sfx:4"));
}

TEST(SfxDefinition, WordsQuotedInWarningsHaveTheirControlBytesEscaped) {
    // An unknown parameter, a wave and a number carrying terminal escapes.
    ScopedLogCapture log;
    // The last literal is split after \x9b because a hex escape takes in all the hex digits that
    // follow, and the 5 would otherwise become part of it. The file name carries an escape byte
    // too, since it is printed in each of the three warnings.
    SfxDefinition::parse("\x1b[2Jwobble = 1\nwave = \x1b]0;x\x07\nvolume = \x9b" "5\n", "bad\x1b.sfx");
    ASSERT_EQ(log.warnings().size(), 3u);
    for (const std::string& line : log.warnings()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x9b'), std::string::npos) << line;
        EXPECT_NE(line.find("bad\\x1b.sfx"), std::string::npos) << line;
    }
    // The doubled backslash makes the expected text the four visible characters \x1b, not the
    // control byte.
    EXPECT_TRUE(log.has_warning("unknown parameter '\\x1b[2Jwobble'"));
}

TEST(MusicScore, NoteLanguage) {
    auto score = MusicScore::parse(
        "tempo 120\nchannel a pulse\nchannel b noise volume=0.2\n"
        "[loop]\n"
        "a: o4 a l8 c d. | [e f]3 > c4^8 v8 <b\n"
        "b: r1\n",
        "test");
    ASSERT_TRUE(score.has_value());
    const auto& notes = score->loop.notes[0];
    // a4, c8, d8., e f e f e f, >c4^8 (one note), <b8 at v8.
    ASSERT_EQ(notes.size(), 11u);
    EXPECT_NEAR(notes[0].frequency, 440.0, 1e-9);
    EXPECT_EQ(notes[0].length, 1.0);
    EXPECT_EQ(notes[2].length, 0.75);
    EXPECT_NEAR(notes[9].frequency, 440.0 * std::exp2(3.0 / 12.0), 1e-6);  // C5
    EXPECT_EQ(notes[9].length, 1.5);
    EXPECT_NEAR(notes[10].frequency, 440.0 * std::exp2(2.0 / 12.0), 1e-6);  // B4
    EXPECT_FLOAT_EQ(notes[10].volume, 8.0f / 15.0f);
    // Channel a adds up to 7.25 beats and channel b rests for 4, so the section lasts as long as
    // its longer channel.
    EXPECT_EQ(score->loop.length, 1.0 + 0.5 + 0.75 + 3.0 + 1.5 + 0.5);
    EXPECT_FALSE(score->intro.defined);
}

// Each text holds one mistake and must give no score and exactly one warning, so the parser may
// not go on to report errors that follow from the first. The nested repeats would unroll to 9 to
// the power of 9, about 387 million notes, and have to be refused rather than expanded.
TEST(MusicScore, ErrorsNameTheLine) {
    const char* bad[] = {
        "channel a pulse\n[loop]\nz: c\n",
        "channel a pulse\n[loop]\na: o9 c\n",
        "channel a pulse\n[loop]\na: [c d\n",
        "channel a pulse\n[loop]\na: c d]\n",
        "channel a pulse\n[loop]\na: c x\n",
        "channel a kazoo\n[loop]\n",
        "channel a pulse wobble=2\n[loop]\n",
        "tempo 5\nchannel a pulse\n[loop]\n",
        "channel a pulse\n",
        "channel a pulse\n[loop]\na: [[[[[[[[[c]9]9]9]9]9]9]9]9]9\n",
        "channel a pulse\n[loop]\na: c\n[loop]\n",
    };
    for (const char* text : bad) {
        ScopedLogCapture log;
        EXPECT_FALSE(MusicScore::parse(text, "bad.music").has_value()) << text;
        EXPECT_EQ(log.warnings().size(), 1u) << text;
        EXPECT_TRUE(log.has_warning("bad.music")) << text;
    }
}

// Plays the combined stream through the mixer: the intro once, then only the loop part.
TEST(MusicSynth, IntroPlaysOnceThenTheLoopPartRepeats) {
    // At tempo 240 a beat is 0.25 s. Four eighths of the lead and one half note of the bass both
    // make two beats, so the loop's channels end together.
    auto score = MusicScore::parse(
        "tempo 240\nchannel lead pulse volume=1 release=0\nchannel bass saw volume=0.5\n"
        "[intro]\nlead: o4 l4 c e\n"
        "[loop]\nlead: o5 l8 g e c e\nbass: o2 l2 c\n",
        "test");
    ASSERT_TRUE(score.has_value());
    const RenderedMusic music = render_music(*score, RATE);
    const RenderedMusic again = render_music(*score, RATE);
    EXPECT_EQ(music.whole->samples(), again.whole->samples());
    const size_t intro = music.intro->frames();
    const size_t loop = music.loop->frames();
    EXPECT_EQ(intro, size_t(0.5 * RATE));  // two beats of 0.25 s
    EXPECT_EQ(loop, size_t(0.5 * RATE));
    EXPECT_TRUE(music.loop->loop());
    EXPECT_FALSE(music.intro->loop());
    EXPECT_TRUE(music.whole->loop());
    // After the last frame the mixer goes back to this frame and not to 0, which is what keeps the
    // intro from sounding twice.
    EXPECT_EQ(music.whole->loop_begin(), intro);

    AudioServer& server = AudioServer::get();
    server.reset();
    // No device is opened here, so the test switches the output on itself and then pulls the mixer
    // by hand.
    server.set_output_active(true);
    auto voice = server.play(music.whole, AudioServer::MUSIC, 1.0f, 1.0f, 0.0);
    // The mixer's output is the stream at the master's headroom, a limiter's look-ahead late.
    const size_t late = PeakLimiter(RATE).latency_frames();
    const float headroom = db_to_linear(AudioServer::MASTER_HEADROOM_DB);
    // Three full passes, 100 frames of a fourth to show that the voice goes on, and the limiter's
    // delay, without which the end of the third pass would lie outside the buffer.
    const size_t total = intro + 3 * loop + 100 + late;
    std::vector<float> out(total * 2);
    for (size_t done = 0; done < total;) {
        const size_t n = std::min<size_t>(1024, total - done);
        server.mix(out.data() + done * 2, n);
        done += n;
    }
    server.set_output_active(false);
    server.reset();
    EXPECT_FALSE(voice->finished.load());
    // Positions are frames of the music. The delay is added first, then the sum is doubled because
    // the output holds a left and a right sample for each frame.
    auto frames = [&](size_t from, size_t count) {
        return std::vector<float>(out.begin() + long((from + late) * 2), out.begin() + long((from + late + count) * 2));
    };
    // Applies the gain as one float multiplication per sample so that the results can be compared
    // exactly. That also needs the scaled music to stay under the limiter's ceiling, where its
    // gain is 1.
    auto at_headroom = [&](std::vector<float> samples) {
        for (float& sample : samples) sample *= headroom;
        return samples;
    };
    const std::vector<float>& whole = music.whole->samples();
    EXPECT_EQ(frames(0, intro), at_headroom(std::vector<float>(whole.begin(), whole.begin() + long(intro * 2))));
    for (size_t pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(frames(intro + pass * loop, loop), at_headroom(music.loop->samples())) << "pass " << pass;
    }
    // Guards the checks above: had the intro and the loop sounded alike, a wrong jump back to
    // frame 0 would have gone unnoticed.
    EXPECT_NE(frames(intro + loop, 1000), frames(0, 1000));
}

// Notes that start, hold and release across block edges: a block renderer must carry each
// channel's note and oscillator over, whatever sizes the blocks come in.
TEST(MusicSynth, BlocksOfAnySizeJoinIntoTheSamePiece) {
    // The two channels change notes at different times, and the lead's release of 0.03 s sounds on
    // after a note's end, so small blocks cut through attacks, decays, rests and tails.
    auto score = MusicScore::parse(
        "tempo 300\nchannel lead pulse volume=1 release=0.03\nchannel hat noise volume=0.5 decay=0.02 sustain=0\n"
        "[intro]\nlead: o4 l8 c e g\nhat: l16 c c r c\n"
        "[loop]\nlead: o5 l4 c. l16 d e\nhat: l8 c r c c\n",
        "test");
    ASSERT_TRUE(score.has_value());
    auto shared = std::make_shared<const MusicScore>(*score);
    auto stream = music_stream(shared, MusicPart::WHOLE, RATE);
    ASSERT_NE(stream, nullptr);
    const size_t frames = stream->frames();
    // The piece must span more than three of the stream's own blocks, or the later comparison with
    // samples() would cross too few of its edges.
    ASSERT_GT(frames, 3 * AudioStream::STREAM_BLOCK_FRAMES);
    // A renderer keeps its position and oscillators between calls, so every run takes a new one
    // and asks for its blocks in order. The last block is cut to the frames that remain.
    auto render_in_blocks = [&](size_t block) {
        auto renderer = music_renderer(shared, MusicPart::WHOLE, RATE);
        std::vector<float> out(frames * 2, 0.0f);
        for (size_t done = 0; done < frames; done += block) {
            renderer->render(out.data() + done * 2, std::min(block, frames - done));
        }
        return out;
    };
    const std::vector<float> whole = render_in_blocks(frames);
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 0.1f);
    // One frame puts an edge at every possible place; 7 and 1000 put edges at places unrelated to
    // the notes; the last size is the one streams use.
    for (size_t block : {size_t(1), size_t(7), size_t(1000), AudioStream::STREAM_BLOCK_FRAMES}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(render_in_blocks(block), whole);
    }
    EXPECT_EQ(stream->samples(), whole);
    // The parts alone are the two halves of the whole.
    const size_t intro = stream->loop_begin();
    // The loop rendered alone must equal the second half bit for bit, so nothing left over from
    // the intro's last notes may colour the start of the loop.
    EXPECT_EQ(music_stream(shared, MusicPart::INTRO, RATE)->samples(),
              std::vector<float>(whole.begin(), whole.begin() + long(intro * 2)));
    EXPECT_EQ(music_stream(shared, MusicPart::LOOP, RATE)->samples(),
              std::vector<float>(whole.begin() + long(intro * 2), whole.end()));
}

// A streamed piece is synthesized only as far as the mixer has played it, into one buffer that
// the loop's later passes read again.
TEST(MusicSynth, StreamsRenderOnlyAsFarAsTheMixerHasPlayed) {
    auto score = MusicScore::parse("tempo 60\nchannel lead saw volume=0.5\n[loop]\nlead: o4 l4 c e g c\n", "test");
    ASSERT_TRUE(score.has_value());
    auto stream = music_stream(std::make_shared<const MusicScore>(*score), MusicPart::WHOLE, RATE);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->frames(), size_t(4 * RATE));
    EXPECT_TRUE(stream->loop());
    EXPECT_EQ(stream->rendered_frames(), 0u);

    AudioServer& server = AudioServer::get();
    server.reset();
    server.set_output_active(true);
    auto voice = server.play(stream, AudioServer::MUSIC, 1.0f, 1.0f, 0.0);
    std::vector<float> out(1024 * 2);
    // Rounds up to whole pulls of 1024 frames, so slightly more than `count` may be played. The
    // output is overwritten each time because just the stream's progress matters here.
    const auto mix_frames = [&](size_t count) {
        for (size_t done = 0; done < count; done += 1024) server.mix(out.data(), 1024);
    };
    mix_frames(1024);
    const size_t after_one_pull = stream->rendered_frames();
    // Rendering goes in blocks, so it may run ahead of the 1024 frames played, but by no more than
    // two blocks.
    EXPECT_GE(after_one_pull, 1024u);
    EXPECT_LE(after_one_pull, 1024u + 2 * AudioStream::STREAM_BLOCK_FRAMES);
    // A little over one second of the four has now been played; staying under two seconds shows
    // that the stream does not race ahead.
    mix_frames(size_t(RATE));
    EXPECT_GE(stream->rendered_frames(), size_t(RATE));
    EXPECT_LT(stream->rendered_frames(), size_t(2 * RATE));
    // Past the end the loop plays the rendered start again: nothing grows beyond one copy.
    mix_frames(size_t(5 * RATE));
    EXPECT_EQ(stream->rendered_frames(), stream->frames());
    EXPECT_EQ(stream->samples().size(), stream->frames() * 2);
    EXPECT_FALSE(voice->finished.load());
    server.set_output_active(false);
    server.reset();
}

TEST(AssetSounds, LoadingSynthesizesNothingUntilFirstUse) {
    auto& library = AudioLibrary::get();
    // Sounds cached by earlier tests may be rendered already, which would spoil the zero counts
    // below.
    library.clear();
    auto effect = library.load("audio/sfx/jump");
    auto music = library.load("audio/music/title_main");
    ASSERT_TRUE(effect && music);
    EXPECT_EQ(effect->rendered_frames(), 0u);
    EXPECT_EQ(music->rendered_frames(), 0u);
    // The music's length comes from its score, without rendering.
    EXPECT_NEAR(music->length_sec(), 64 * 60.0 / 144, 1.0 / RATE);
    EXPECT_EQ(music->rendered_frames(), 0u);
    // An effect's length comes from its definition, without rendering (a player asks it on
    // every play); it renders whole once prepared.
    EXPECT_FALSE(effect->empty());
    EXPECT_NEAR(effect->length_sec(), 0.2, 0.1);
    EXPECT_EQ(effect->rendered_frames(), 0u);
    effect->prepare();
    EXPECT_EQ(effect->rendered_frames(), effect->frames());
    EXPECT_EQ(library.load("audio/sfx/jump"), effect);
    // Rendering the definition file directly must give what the library's deferred render gave.
    EXPECT_EQ(render_sfx(SfxDefinition::parse(*read_text_file(*Assets::resolve("audio/sfx/jump.sfx")), "jump"),
                         RATE)->samples(),
              effect->samples());
}

TEST(AssetSounds, EveryDefinitionLoadsCleanlyAndIsCached) {
    ScopedLogCapture log;
    size_t count = 0;
    const std::filesystem::path root = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets/audio";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (ext != ".sfx" && ext != ".music") continue;
        // Turns the file's path into a resource name relative to the source directory and without
        // extension, such as assets/audio/sfx/jump.
        const std::string path =
            std::filesystem::relative(entry.path(), MEKKANAUT_SOURCE_DIR).replace_extension().string();
        auto stream = AudioLibrary::get().load(path);
        ASSERT_NE(stream, nullptr) << path;
        EXPECT_GT(peak_of(*stream), 0.05f) << path;
        EXPECT_LT(stream->length_sec(), 60.0) << path;
        EXPECT_EQ(AudioLibrary::get().load(path), stream) << path;  // rendered once
        ++count;
    }
    // Without a lower bound, a directory with no sounds in it would pass the loop above unchecked.
    EXPECT_GE(count, 9u);
    // The streamed part is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    // Spellings of one resource share the cached sound.
    EXPECT_EQ(AudioLibrary::get().load("audio/sfx/jump"), AudioLibrary::get().load("assets/audio/sfx/jump"));
    EXPECT_NE(AudioLibrary::get().load("audio/sfx/jump.sfx"), nullptr);
    // The part after # picks one section of the score. At 144 beats a minute the 16 beats of the
    // intro last 6.67 s and the 64 of the loop 26.67 s.
    auto intro = AudioLibrary::get().load("assets/audio/music/title_intro#intro");
    auto loop = AudioLibrary::get().load("assets/audio/music/title_main#loop");
    ASSERT_TRUE(intro && loop);
    EXPECT_NEAR(intro->length_sec(), 16 * 60.0 / 144, 1.0 / RATE);
    EXPECT_NEAR(loop->length_sec(), 64 * 60.0 / 144, 1.0 / RATE);
}

// Every effect of the game at both mix rates, and slides that end on frequency_min early, late,
// after repeats and with a falling acceleration: the length known up front is the render's.
TEST(SfxSynth, TheLengthKnownBeforeSynthesisIsTheRendersLength) {
    // "rising" starts below its own minimum, and "never" would need log2(90) = 6.5 s to fall to 10
    // Hz, so its envelope ends it first. "accel" starts upwards and is then turned down.
    std::vector<std::pair<std::string, std::string>> definitions = {
        {"fall", "frequency = 1000\nfrequency_min = 100\nslide = -10\nsustain = 1\ndecay = 0\n"},
        {"repeat", "frequency = 800\nfrequency_min = 300\nslide = -4\nrepeat = 0.1\nsustain = 0.5\n"},
        {"accel", "frequency = 600\nfrequency_min = 200\nslide = 1\nslide_accel = -30\nsustain = 0.6\n"},
        {"rising", "frequency = 200\nfrequency_min = 300\nslide = 2\nsustain = 0.2\n"},
        {"never", "frequency = 900\nfrequency_min = 10\nslide = -1\nsustain = 0.1\n"},
    };
    const std::filesystem::path root = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets/audio";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".sfx") {
            definitions.emplace_back(entry.path().filename().string(), *read_text_file(entry.path().string()));
        }
    }
    ASSERT_GE(definitions.size(), 60u);
    for (const auto& [name, text] : definitions) {
        for (int rate : {44100, 48000}) {
            SCOPED_TRACE(name + " at " + std::to_string(rate));
            const SfxDefinition def = SfxDefinition::parse(text, name);
            // The count worked out in advance is compared with the number of samples, as an effect
            // has one sample per frame. A difference of even one frame fails, so both must apply
            // the same rounding and the same stopping rule.
            EXPECT_EQ(sfx_frame_count(def, rate), render_sfx_samples(def, rate).size());
        }
    }
}

TEST(AssetSounds, PreloadReadsEveryEffectAndSynthesizesOnlyWhenAsked) {
    auto& library = AudioLibrary::get();
    library.clear();
    ScopedLogCapture log;
    const size_t count = library.preload_effects("audio", false);
    EXPECT_GE(count, 60u);
    EXPECT_EQ(library.cached_count(), count);
    EXPECT_TRUE(library.is_loaded("audio/player/switch_form"));
    auto effect = library.load("audio/player/switch_form");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->rendered_frames(), 0u);
    // The second call names the same directory in another way and must find the cached sounds:
    // `effect`, fetched before it, is rendered by it.
    EXPECT_EQ(library.preload_effects("assets/audio", true), count);
    EXPECT_EQ(library.cached_count(), count) << "the same sounds, cached once";
    EXPECT_EQ(effect->rendered_frames(), effect->frames());
    EXPECT_EQ(library.load("audio/sfx/explosion")->rendered_frames(), library.load("audio/sfx/explosion")->frames());
    EXPECT_FALSE(library.is_loaded("audio/music/title_main")) << "music streams as it plays";
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(library.preload_effects("../outside", true), 0u);
    EXPECT_EQ(log.warnings().size(), 1u);
    library.clear();
}

TEST(AssetSounds, BadPathsGiveNothingWithAWarning) {
    // Covers a missing file, paths leading out of the assets, an unknown part, a part asked of an
    // effect, and a .wav name. The first load has to warn, so no earlier test may have left one of
    // these paths remembered as bad.
    for (const char* path : {"assets/audio/nope", "../secret", "/etc/passwd",
                             "assets/audio/music/title_main#chorus", "assets/audio/sfx/jump#intro",
                             "assets/audio/sfx/jump.wav"}) {
        ScopedLogCapture log;
        EXPECT_EQ(AudioLibrary::get().load(path), nullptr) << path;
        EXPECT_EQ(log.warnings().size(), 1u) << path;
        EXPECT_EQ(AudioLibrary::get().load(path), nullptr);  // remembered: no second warning
        EXPECT_EQ(log.warnings().size(), 1u) << path;
    }
}

}  // namespace
}  // namespace engine
