/*
 * Draws six story scenes in the constructor and plays them in order from the coroutine start(). A
 * scene is opened with a fade in, its translated lines are typed one by one with a wait for the
 * player after each, and it is closed with a fade out. The constructor fills per-scene arrays of
 * labels, speech boxes and line keys, which the playing code reads by scene index 0 to 5. The show
 * ends either at the end of start() or through on_skip(); both set is_finished and emit
 * on_finished. The coroutines test stopped() between steps, so a stop takes effect at the next
 * test.
 */
#include "game/entities/gui/new_game_intro/new_game_intro.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/sprite_frames.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using scene_painter::box;
using scene_painter::city;
using scene_painter::new_scene;
using scene_painter::renamed;
using scene_painter::shape;
using scene_painter::sky;
using scene_painter::sprite;

constexpr const char* PORTRAITS = "sprites/ui/dialog/portraits";
constexpr const char* TOLVIN_SHEET = "sprites/player/tolvin";
constexpr const char* MEKK_SHEET = "sprites/player/mekk";
constexpr const char* SPROCK_SHEET = "sprites/npc/sprock";
constexpr const char* PARVELL_SHEET = "sprites/npc/parvell";
constexpr const char* INTRO_MUSIC = "audio/music/intro_story";
constexpr const char* MAIN_MUSIC = "audio/music/title_main";
constexpr const char* TO_MEKK_SOUND = "audio/player/switch_form";
constexpr double SPEECH_BOX_SECONDS = 0.5;
// The scene pictures are drawn down to y 166, so the text panel starts right below them and ends
// at 166 + 54 = 220, inside the 224 px screen.
constexpr engine::real_t BOX_Y = 166;
// The suit-up scene's hero stands on the ground at y 140.
constexpr float TOLVIN_Y = 124;

const Color BLACK(0, 0, 0, 1);
const Color PLUM = Color::from_rgba8(0x5d, 0x27, 0x5d);
const Color MOSS = Color::from_rgba8(0x38, 0xb7, 0x64);

// The dark box the narration is typed in.
engine::RichTextLabel* text_box(engine::Control* scene, float left) {
    gui_style::add_panel(scene, {{4, BOX_Y}, {248, 54}}, gui_style::INK);
    auto* label = scene->create_child<engine::RichTextLabel>("Text");
    // The right edge stays at x 244 for either start: left 10 gives a width of 234, left 48 gives
    // 196. That leaves 8 px to the panel's right edge at 252.
    label->set_rect({{left, BOX_Y + 4}, {248 - (left - 4) - 8, 46}});
    gui_style::style_label(*label, gui_style::SNOW);
    label->set_line_spacing(2);
    return label;
}

// A point to hang children on: it has no size and ignores the mouse, and moving or fading it moves
// or fades what is inside it.
engine::Control* holder(engine::Node* parent, Vec2 at) {
    auto* control = parent->create_child<engine::Control>("Holder");
    control->set_rect({at, {0, 0}});
    control->set_mouse_filter(engine::MouseFilter::IGNORE);
    return control;
}

// The speakers' portraits, named speaker + "_talk" and speaker + "_idle".
std::shared_ptr<engine::SpriteFrames> speaker_portraits() {
    // play_conversation and play_lines build these names from the speaker's name, so a new speaker
    // needs both a "_talk" and an "_idle" entry. "none" is what a portrait starts on and what
    // scene 6 returns to between its lines.
    return renamed(PORTRAITS, {{"tolvin_talk", "tolvin", 1},
                               {"tolvin_idle", "tolvin_idle", 1},
                               {"mekk_talk", "mekk", 1},
                               {"mekk_idle", "mekk_idle", 1},
                               {"sprock_talk", "sprock", 1},
                               {"sprock_idle", "sprock_idle", 1},
                               {"parvell_talk", "parvell", 1},
                               {"parvell_idle", "parvell_idle", 1},
                               {"none", "", 1}});
}

// The speech box: the text panel with the speaker's portrait at its left end.
engine::AnimatedSprite2D* portrait(engine::Control* scene) {
    // Must follow text_box, as later children are drawn over earlier ones. The frame spans x 7 to
    // 43, left of the text that starts at 48, and the sprite sits at its middle: 7 + 18 = 25
    // across and BOX_Y + 3 + 18 = BOX_Y + 21 down.
    gui_style::add_panel(scene, {{7, BOX_Y + 3}, {36, 36}}, gui_style::INK);
    return sprite(scene, speaker_portraits(), {25, BOX_Y + 21}, "none");
}

}  // namespace

NewGameIntro::NewGameIntro() : CutScenes("NewGameIntro") {
    // Stays hidden until start() shows it, so it can sit ready in another screen's tree.
    hide();
    // Made before the scenes, so it lies behind them as the black ground of the whole screen.
    box(this, 0, 0, 256, 224, BLACK);
    for (auto& scene : scene_control) scene = new_scene(this);

    // 1: the city at night; a newsreader on the garage's television breaks the news.
    {
        engine::Control* s = scene_control[0];
        // Within a scene the order of creation is the order of drawing: sky, skyline, ground, then
        // the set and its figures. Moving a call up or down changes what covers what.
        sky(s, gui_style::INK, gui_style::NIGHT, 120);
        city(s, 118, gui_style::SLATE, gui_style::GOLD, 0x11u, 35);
        box(s, 0, 118, 256, 48, gui_style::INK);
        box(s, 86, 40, 84, 66, gui_style::STEEL);
        box(s, 90, 44, 76, 54, gui_style::PINE);
        box(s, 96, 102, 8, 16, gui_style::STEEL);
        box(s, 152, 102, 8, 16, gui_style::STEEL);
        box(s, 90, 88, 76, 10, gui_style::RUST);
        box(s, 162, 47, 2, 2, gui_style::RUST);
        // The names "talk" and "idle" are the ones play_scene_1 passes; both are taken from the
        // portraits sheet.
        scene_1_animator = sprite(s, renamed(PORTRAITS, {{"talk", "npc", 1}, {"idle", "npc_idle", 1}}), {128, 68},
                                  "idle");
        scene_text[0] = text_box(s, 10);
        // These are translation keys, turned into text when the line is spoken. The order matters:
        // play_scene_1 gives the talking animation to index 1.
        scene_replicas[0] = {"INTRO_SCENE_1_CITY", "INTRO_SCENE_1_NEWS", "INTRO_SCENE_1_GARAGE"};
    }
    // 2: the villains' storm over the city, the lights going out.
    {
        engine::Control* s = scene_control[1];
        sky(s, PLUM, gui_style::INK, 166);
        shape(s, {{150, 0}, {256, 0}, {256, 60}, {180, 40}}, gui_style::INK, PLUM);
        city(s, 150, gui_style::INK, gui_style::EMBER, 0x22u, 6);
        shape(s, {{120, 20}, {132, 20}, {122, 52}, {136, 52}, {112, 100}, {118, 64}, {106, 64}}, gui_style::SKY,
              gui_style::SNOW);
        box(s, 170, 96, 40, 54, gui_style::SLATE);
        box(s, 178, 70, 8, 26, gui_style::SLATE);
        box(s, 194, 60, 8, 36, gui_style::SLATE);
        shape(s, {{180, 60}, {190, 40}, {206, 34}, {200, 58}}, gui_style::STEEL, gui_style::INK);
        for (int i = 0; i < 5; ++i) {
            // Spreads five figures unevenly without random numbers: x runs 30, 74, 118, 162, 206
            // while (i * 37) % 50 gives 0, 37, 24, 11, 48, so y is 30, 67, 54, 41, 78.
            const float x = 30 + float(i) * 44, y = 30 + float((i * 37) % 50);
            box(s, x, y, 8, 5, gui_style::STEEL);
            box(s, x + 2, y + 1, 2, 2, gui_style::RUST);
            box(s, x - 3, y - 1, 14, 1, gui_style::MIST);
        }
        scene_text[1] = text_box(s, 10);
        scene_replicas[1] = {"INTRO_SCENE_2_GRIMSHANK", "INTRO_SCENE_2_ARCWRIGHT"};
    }
    // 3: the hero's little workshop, a bicycle on the bench, the call.
    {
        engine::Control* s = scene_control[2];
        box(s, 0, 0, 256, 166, gui_style::SLATE);
        for (float x = 0; x < 256; x += 32) box(s, x, 0, 1, 120, gui_style::NIGHT);
        box(s, 160, 20, 64, 44, gui_style::INK);
        box(s, 162, 22, 60, 40, gui_style::NIGHT);
        // The numbers follow the window pane drawn just above: its sides are at 162 and 162 + 60 =
        // 222, and its lower edge is at 22 + 40 = 62. If the window moves, these must move with
        // it.
        city(s, 62, gui_style::INK, gui_style::GOLD, 0x33u, 10, 162, 222, 0);
        // Repeats the top of the frame after the skyline, so that it lies over any building that
        // reaches it.
        box(s, 160, 20, 64, 2, gui_style::STEEL);
        box(s, 0, 120, 256, 46, gui_style::INK);
        box(s, 30, 100, 100, 6, gui_style::RUST);
        box(s, 36, 106, 4, 14, gui_style::RUST);
        box(s, 120, 106, 4, 14, gui_style::RUST);
        shape(s, {{50, 80}, {66, 96}, {90, 80}, {106, 96}}, gui_style::MIST, gui_style::STEEL);
        box(s, 44, 90, 14, 10, gui_style::STEEL);
        box(s, 98, 90, 14, 10, gui_style::STEEL);
        box(s, 140, 110, 10, 10, gui_style::GOLD);
        sprite(s, engine::Assets::sprite_frames(TOLVIN_SHEET), {156, 104}, "phone_call");
        scene_text[2] = text_box(s, 10);
        scene_replicas[2] = {"INTRO_SCENE_3_TOLVIN", "INTRO_SCENE_3_CALL"};
    }
    // 4: the inventor's garage: the inventor, the rich uncle and the hero.
    {
        engine::Control* s = scene_control[3];
        box(s, 0, 0, 256, 166, gui_style::PINE.lerp(gui_style::INK, 0.5f));
        for (float x = 8; x < 256; x += 40) box(s, x, 10, 24, 50, gui_style::INK);
        box(s, 0, 130, 256, 36, gui_style::INK);
        box(s, 0, 128, 256, 2, gui_style::STEEL);
        shape(s, {{100, 130}, {110, 60}, {150, 60}, {160, 130}}, gui_style::STEEL, gui_style::SLATE);
        box(s, 118, 72, 24, 10, gui_style::SKY);
        box(s, 96, 20, 4, 110, gui_style::GOLD);
        box(s, 160, 20, 4, 110, gui_style::GOLD);
        // The inventor on the left turns to the suit; the uncle on the right looks on.
        scene_4_sprock_animator = sprite(s, engine::Assets::sprite_frames(SPROCK_SHEET), {60, 115}, "idle");
        scene_4_sprock_animator->set_flip_h(true);
        scene_4_parvell_animator = sprite(s, engine::Assets::sprite_frames(PARVELL_SHEET), {208, 113}, "idle");
        // The hero peeks over a crate: he rises to look at the suit and ducks back at the end.
        scene_4_tolvin_sprite = holder(s, {178, 126});
        // The sprite hangs 14 px above its holder, and play_conversation moves the holder, not the
        // sprite.
        sprite(scene_4_tolvin_sprite, engine::Assets::sprite_frames(TOLVIN_SHEET), {0, -14}, "idle")->set_flip_h(true);
        // Made after the hero so that it covers him. With his holder at y 126 the sprite's
        // position is y 112, within the crate's 108 to 130; lifting the holder to 114 brings it to
        // 100, above the crate's top edge.
        box(s, 164, 108, 30, 22, gui_style::RUST.lerp(gui_style::INK, 0.3f));
        box(s, 164, 108, 30, 2, gui_style::EMBER);
        box(s, 178, 110, 2, 20, gui_style::RUST.lerp(gui_style::INK, 0.6f));
        // Text and portrait share this holder so that fade_box can fade them as one.
        scene_dialog_box[3] = holder(s, {0, 0});
        scene_text[3] = text_box(scene_dialog_box[3], 48);
        scene_4_animator = portrait(scene_dialog_box[3]);
        scene_replicas[3] = {"INTRO_SCENE_4_SUIT", "INTRO_SCENE_4_WHO_PAID", "INTRO_SCENE_4_PARVELL",
                             "INTRO_SCENE_4_LIGHT"};
        // One speaker for each line of scene_replicas[3], matched by index; a line added there
        // needs its speaker added here. The names must fit the portrait entries, and "sprock" also
        // sets the standing figure talking.
        scene_4_characters = {"sprock", "tolvin", "sprock", "tolvin"};
    }
    // 5: the uncle's study at dusk, his parting words.
    {
        engine::Control* s = scene_control[4];
        box(s, 0, 0, 256, 166, gui_style::RUST.lerp(gui_style::INK, 0.6f));
        box(s, 150, 16, 90, 80, gui_style::EMBER.lerp(PLUM, 0.4f));
        // Fits the study window in the same way: sides at 150 and 150 + 90 = 240, lower edge at 16
        // + 80 = 96. The gold bars come afterwards so that they cross in front of the view.
        city(s, 96, PLUM.lerp(gui_style::INK, 0.5f), gui_style::GOLD, 0x55u, 5, 150, 240, 0);
        box(s, 150, 16, 90, 3, gui_style::GOLD);
        box(s, 150, 54, 90, 2, gui_style::GOLD);
        box(s, 194, 16, 2, 80, gui_style::GOLD);
        box(s, 0, 96, 256, 70, PLUM.lerp(gui_style::INK, 0.7f));
        box(s, 20, 110, 96, 8, gui_style::RUST);
        box(s, 26, 118, 6, 30, gui_style::RUST);
        box(s, 104, 118, 6, 30, gui_style::RUST);
        box(s, 40, 102, 12, 8, gui_style::GOLD);
        sprite(s, engine::Assets::sprite_frames(PARVELL_SHEET), {124, 133}, "idle")->set_flip_h(true);
        sprite(s, engine::Assets::sprite_frames(TOLVIN_SHEET), {150, 134}, "idle")->set_flip_h(true);
        scene_dialog_box[4] = holder(s, {0, 0});
        scene_text[4] = text_box(scene_dialog_box[4], 48);
        scene_5_animator = portrait(scene_dialog_box[4]);
        scene_replicas[4] = {"INTRO_SCENE_5_GATES", "INTRO_SCENE_5_PROMISE", "INTRO_SCENE_5_CAREFUL"};
        // Matched by index with the three lines above, as in scene 4.
        scene_5_characters = {"parvell", "tolvin", "parvell"};
    }
    // 6: the suit-up at dawn on the garage's yard.
    {
        engine::Control* s = scene_control[5];
        sky(s, gui_style::NIGHT, gui_style::EMBER, 150);
        city(s, 140, PLUM.lerp(gui_style::INK, 0.4f), gui_style::GOLD, 0x66u, 4);
        // The garage the hero comes out of, its door rolled up.
        box(s, 0, 78, 64, 62, gui_style::SLATE);
        shape(s, {{-4, 80}, {32, 64}, {68, 80}}, gui_style::RUST, gui_style::RUST.lerp(gui_style::INK, 0.5f));
        box(s, 12, 100, 40, 40, gui_style::INK);
        box(s, 12, 96, 40, 4, gui_style::STEEL);
        // The gantry the suit hangs from.
        box(s, 160, 60, 4, 80, gui_style::STEEL);
        box(s, 110, 60, 54, 4, gui_style::STEEL);
        box(s, 112, 64, 2, 8, gui_style::MIST);
        box(s, 0, 140, 256, 26, gui_style::INK);
        box(s, 0, 140, 256, 2, MOSS.lerp(gui_style::INK, 0.5f));
        // play_scene_6 sets this same starting point again before it opens the scene, so a change
        // here must be made there too.
        scene_6_suit_holder = holder(s, {132, 104});
        // The suit is drawn 8 px above its holder, so its moves end on the hero's shoulders.
        scene_6_suit_animator = sprite(scene_6_suit_holder,
                                       renamed(MEKK_SHEET, {{"activation", "mekk_idle_hello", 0}, {"suit", "mekk_idle", 1}}),
                                       {0, -8}, "suit");
        // Dimmed while the suit is asleep; play_scene_6 sets it back to white just before the
        // activation.
        scene_6_suit_animator->set_self_modulate(Color(0.55f, 0.6f, 0.7f, 1));
        scene_6_tolvin_holder = holder(s, {TOLVIN_START_X, TOLVIN_Y});
        // Gives the hero's frames the names play_scene_6 asks for. "turn" and "look_left" reuse
        // the idle frames, as the turning itself is done by mirroring the sprite.
        auto hero = renamed(TOLVIN_SHEET, {{"idle", "idle", 1},
                                           {"walk", "walk", 1},
                                           {"talk", "calculate", 1},
                                           {"turn", "idle", 1},
                                           {"look_left", "idle", 1},
                                           {"up", "landing", 0},
                                           {"to_mekk", "to_mekk", 0}});
        auto mekk = engine::Assets::sprite_frames(MEKK_SHEET);
        // Copies two animations of the suited figure into the hero's own set, so that one sprite
        // can go from "to_mekk" to "mekk_idle" without changing its frames. If the sheet or an
        // animation is not found, that name is simply not added.
        for (const auto& [name, from] : {std::pair{"mekk_idle", "mekk_idle"}, std::pair{"mekk_win", "mekk_idle_hello"}}) {
            if (const engine::SpriteAnimation* animation = mekk ? mekk->get_animation(from) : nullptr) {
                // A copy is renamed because the original belongs to the suit's sheet and is
                // reached through a const pointer.
                engine::SpriteAnimation copy = *animation;
                copy.name = name;
                hero->add_animation(std::move(copy));
            }
        }
        scene_6_tolvin_animator = sprite(scene_6_tolvin_holder, hero, {0, 0}, "idle");
        scene_dialog_box[5] = holder(s, {0, 0});
        scene_text[5] = text_box(scene_dialog_box[5], 48);
        scene_6_animator = portrait(scene_dialog_box[5]);
        // Scene 6 speaks at three separate moments with movement in between, so its lines are kept
        // in three lists and not in scene_replicas.
        scene_6_tolvin_replicas = {"INTRO_SCENE_6_READY"};
        scene_6_tolvin_2_replicas = {"INTRO_SCENE_6_WAKE_UP"};
        scene_6_mekk_replicas = {"INTRO_SCENE_6_MEKK"};
    }
    skip_button_container = create_child<SkipIntro>();
    intro_music = engine::AudioLibrary::get().load(INTRO_MUSIC);
    main_music = engine::AudioLibrary::get().load(MAIN_MUSIC);
    to_mekk_sound = engine::AudioLibrary::get().load(TO_MEKK_SOUND);
}

NewGameIntro::~NewGameIntro() = default;

// Gathers the keys in the order they are spoken: 14 from scenes 1 to 5, then the 3 of scene 6,
// which have to be added separately because they live in their own lists. A list added for a new
// moment must be named here as well.
std::vector<std::string> NewGameIntro::all_replica_keys() const {
    std::vector<std::string> keys;
    for (const auto& list : scene_replicas) keys.insert(keys.end(), list.begin(), list.end());
    for (const auto* list : {&scene_6_tolvin_replicas, &scene_6_tolvin_2_replicas, &scene_6_mekk_replicas}) {
        keys.insert(keys.end(), list->begin(), list->end());
    }
    return keys;
}

void NewGameIntro::_ready() {
    CutScenes::_ready();
    // The fade panel goes above the pictures, the skip widget above the panel.
    if (fade_panel) move_child(fade_panel, get_child_count() - 1);
    if (skip_button_container) move_child(skip_button_container, get_child_count() - 1);
    // Each of these moves makes its node the last child, which is drawn on top, so the order of
    // the three lines is the order of the layers, with this hint uppermost.
    if (next_button_sprite) move_child(next_button_sprite, get_child_count() - 1);
    // From here on open_scene shows the scene being played and close_scene hides it again.
    for (auto* scene : scene_control) scene->hide();
    show_next_hint(false);
    if (skip_button_container) skip_button_container->skip_intro_signal.connect(this, &NewGameIntro::on_skip);
    // Run on its own (a developer's run without the game root), it plays itself.
    if (runs_on_its_own()) run_task(start());
}

void NewGameIntro::_exit_tree() {
    // Undoes the connection made in _ready, so that the signal does not call on_skip once this
    // node has left the tree.
    if (skip_button_container) skip_button_container->skip_intro_signal.disconnect_owner(this);
    CutScenes::_exit_tree();
}

// Ends the show early. The running start() is not cancelled here; it winds down through its own
// stopped() tests. The test at the top makes a second skip, or one that comes after the normal
// end, do nothing.
void NewGameIntro::on_skip() {
    if (is_finished) return;
    // Set before the signal goes out, so that a listener that leads back here finds the show
    // already finished and on_finished is not emitted again.
    is_finished = true;
    show_next_hint(false);
    if (auto* audio = AudioManager::instance()) audio->stop_music();
    on_finished.emit();
}

// Does nothing once the show is stopped, so a coroutine that resumes late cannot bring back music
// that on_skip has ended. A clip that is not there, or a missing audio manager, means silence and
// not an error.
void NewGameIntro::play_music(const AudioManager::Clip& clip) {
    if (stopped() || !clip) return;
    if (auto* audio = AudioManager::instance()) audio->play_music(clip);
}

engine::Task NewGameIntro::start() {
    show();
    co_await engine::wait_seconds(0.5, false);
    play_music(intro_music);
    // The test before each scene lets a stop pass over the rest of the list; a scene already under
    // way has to notice the stop by itself.
    if (!stopped()) co_await play_scene_1();
    if (!stopped()) co_await play_narration(1);
    if (!stopped()) co_await play_narration(2);
    if (!stopped()) co_await play_conversation(3);
    if (!stopped()) co_await play_conversation(4);
    if (!stopped()) co_await play_scene_6();
    // Leaves without emitting on_finished, since on_skip has its own emit.
    if (stopped()) co_return;
    co_await engine::wait_seconds(1.0, false);
    // Tested again because a skip can arrive during the second just waited; without this
    // on_finished could go out twice.
    if (stopped()) co_return;
    is_finished = true;
    on_finished.emit();
}

engine::Task NewGameIntro::play_replica(engine::AnimatedSprite2D* animator, const std::string& talk,
                                        const std::string& idle, const std::string& key) {
    co_await speak(animator, talk, idle, key);
    co_await wait_for_continue();
}

// Types one line into current_text_label, so open_scene must have run first. The talk animation
// starts before the typing and lasts through wait_min_talk_loops, then idle takes over. A null
// animator, or an empty `talk` or `idle`, leaves out that part, which is how narration is spoken.
// The strings are taken by reference, so the caller must await the task in the same expression
// that makes them.
engine::Task NewGameIntro::speak(engine::AnimatedSprite2D* animator, const std::string& talk,
                                 const std::string& idle, const std::string& key) {
    const std::string text = engine::tr(key);
    if (animator && !talk.empty()) animator->play(talk);
    co_await type_replica(current_text_label, text);
    if (animator && !talk.empty()) co_await wait_min_talk_loops(animator, talk, get_typing_speed(text));
    if (animator && !idle.empty()) animator->play(idle);
}

// Clears the old text and makes the speech box transparent before the scene is shown, as otherwise
// both could be seen during the fade in. Scenes with a speech box must therefore raise it with
// fade_box; scenes 0 to 2 have none, and their text panel appears with the picture.
engine::Task NewGameIntro::open_scene(int scene) {
    current_scene_ = scene;
    current_text_label = scene_text[size_t(scene)];
    if (current_text_label) {
        current_text_label->set_font(gui_style::text_font());
        current_text_label->set_text("");
    }
    if (auto* speech = scene_dialog_box[size_t(scene)]) speech->set_modulate(Color(1, 1, 1, 0));
    scene_control[size_t(scene)]->show();
    co_await start_fade_in();
}

engine::Task NewGameIntro::close_scene(int scene) {
    // The scene is hidden after the fade out has been awaited, so that it does not vanish while
    // still in view.
    co_await start_fade_out();
    scene_control[size_t(scene)]->hide();
    // -1 stands for no open scene.
    current_scene_ = -1;
}

// Returns when the fade is complete, so what follows starts with the box fully shown or gone. For
// a scene without a speech box it returns at once.
engine::Task NewGameIntro::fade_box(int scene, float alpha, double seconds) {
    engine::Control* speech = scene_dialog_box[size_t(scene)];
    if (!speech) co_return;
    auto tween = create_tween();
    gui_style::fade(*tween, speech, alpha, seconds);
    co_await engine::wait(tween->finished);
}

engine::Task NewGameIntro::move(engine::Control* item, Vec2 to, double seconds, bool elastic) {
    if (!item) co_return;
    auto tween = create_tween();
    auto* step = gui_style::move(*tween, item, to, seconds);
    // Replaces the easing of the plain move with one that swings past its marks; the hero's duck
    // behind the crate uses it.
    if (elastic) step->set_trans(engine::TransitionType::ELASTIC)->set_ease(engine::EaseType::IN_OUT);
    co_await engine::wait(tween->finished);
}

// Waits for an animation that has an end. It is started before the checks, so a looping one still
// plays, though the wait is left out.
engine::Task NewGameIntro::play_to_end(engine::AnimatedSprite2D* sprite, const std::string& animation) {
    if (!sprite) co_return;
    sprite->play(animation);
    const auto& frames = sprite->sprite_frames();
    const engine::SpriteAnimation* played = frames ? frames->get_animation(animation) : nullptr;
    // A looping animation does not finish, and a missing or empty one has nothing to finish;
    // waiting for the signal then could hold up the whole show for good.
    if (!played || played->loop || played->frames.empty()) co_return;
    co_await engine::wait(sprite->animation_finished);
}

engine::Task NewGameIntro::play_scene_1() {
    co_await open_scene(0);
    const auto& replicas = scene_replicas[0];
    for (size_t i = 0; i < replicas.size() && !stopped(); ++i) {
        // Only the second replica is the newsreader's; the others are narration.
        co_await play_replica(scene_1_animator, i == 1 ? "talk" : "", "idle", replicas[i]);
    }
    // Reached after a stop as well, because the loop just ends, so the scene still fades out and
    // is hidden.
    co_await close_scene(0);
}

// Plays a scene that has no speaker: with a null animator and empty names, speak() does nothing
// but type. start() uses it for indices 1 and 2.
engine::Task NewGameIntro::play_narration(int scene) {
    co_await open_scene(scene);
    for (const std::string& key : scene_replicas[size_t(scene)]) {
        if (stopped()) break;
        co_await play_replica(nullptr, "", "", key);
    }
    co_await close_scene(scene);
}

// Plays the two scenes with portraits, index 3 (the garage) and index 4 (the study). They share
// the loop; `garage` switches on the movements that exist in the first of them.
engine::Task NewGameIntro::play_conversation(int scene) {
    co_await open_scene(scene);
    co_await fade_box(scene, 1.0f, 1.0);
    const bool garage = scene == 3;
    if (garage && scene_4_tolvin_sprite) {
        // Not awaited, unlike the tweens in move() and fade_box(), so the hero rises over the
        // crate while the first line is being typed.
        auto walk = create_tween();
        gui_style::move(*walk, scene_4_tolvin_sprite, {scene_4_tolvin_sprite->position().x, 114}, 1.0);
    }
    engine::AnimatedSprite2D* speaker = garage ? scene_4_animator : scene_5_animator;
    const auto& characters = garage ? scene_4_characters : scene_5_characters;
    const auto& replicas = scene_replicas[size_t(scene)];
    for (size_t i = 0; i < replicas.size() && !stopped(); ++i) {
        const std::string who = i < characters.size() ? characters[i] : "none";
        if (garage && scene_4_sprock_animator && who == "sprock") scene_4_sprock_animator->play("talk");
        // speak() and the wait are called apart, not through play_replica, so that the standing
        // figure can be quieted between them. The joined names are temporaries that last until
        // this awaited expression ends; storing the task and awaiting it later would leave it with
        // dead references.
        co_await speak(speaker, who + "_talk", who + "_idle", replicas[i]);
        // Both fall silent before the scene waits for the player.
        if (garage && scene_4_sprock_animator) scene_4_sprock_animator->play("idle");
        co_await wait_for_continue();
    }
    if (garage && scene_4_tolvin_sprite && !stopped()) {
        // Returns the holder to y 126, where the constructor put it. After a stop this is left out
        // and the scene goes straight to its closing.
        co_await move(scene_4_tolvin_sprite, {scene_4_tolvin_sprite->position().x, 126}, 1.0, true);
    }
    co_await close_scene(scene);
}

engine::Task NewGameIntro::play_lines(const std::vector<std::string>& keys, const std::string& speaker) {
    for (const std::string& key : keys) {
        // Returns quietly on a stop, so play_scene_6 has to test stopped() itself before it goes
        // on with the movements.
        if (stopped()) co_return;
        // The portrait is hidden before the suit wakes, so it has to be brought back for the line
        // that comes after.
        if (scene_6_animator) scene_6_animator->show();
        co_await play_replica(scene_6_animator, speaker + "_talk", speaker + "_idle", key);
    }
}

// Runs the suit-up as one long chain: the hero walks in and speaks, turns and calls the suit, the
// suit wakes and comes down on him, and he speaks once more in his new form. The figures' holders
// are moved while their sprites play, so place and animation are steered separately. Figures are
// tested for null, so a missing one drops its part and the rest goes on.
engine::Task NewGameIntro::play_scene_6() {
    engine::AnimatedSprite2D* hero = scene_6_tolvin_animator;
    engine::AnimatedSprite2D* suit = scene_6_suit_animator;
    // Both holders are moved further down, so they are put back on their starting marks while the
    // scene is still hidden.
    if (scene_6_tolvin_holder) scene_6_tolvin_holder->set_position({TOLVIN_START_X, TOLVIN_Y});
    if (scene_6_suit_holder) scene_6_suit_holder->set_position({132, 104});
    co_await open_scene(5);
    if (hero) hero->play("walk");
    // The walk animation does not change his place; this move does, and its end is the cue to
    // stand still.
    co_await move(scene_6_tolvin_holder, {TOLVIN_STOP_X, TOLVIN_Y}, TOLVIN_WALK_SECONDS);
    if (hero) hero->play("idle");
    co_await engine::wait_seconds(0.5, false);
    co_await fade_box(5, 1.0f, SPEECH_BOX_SECONDS);
    if (hero) hero->play("talk");
    co_await play_lines(scene_6_tolvin_replicas, "tolvin");
    if (stopped()) co_return;
    co_await fade_box(5, 0.0f, SPEECH_BOX_SECONDS);
    // Emptied after the box has faded out, so the text does not disappear in sight and is not
    // there when the box returns.
    if (current_text_label) current_text_label->set_text("");
    if (scene_6_animator) scene_6_animator->play("none");
    if (hero) {
        hero->play("turn");
        hero->set_flip_h(true);
    }
    co_await engine::wait_seconds(1.0, false);
    co_await fade_box(5, 1.0f, SPEECH_BOX_SECONDS);
    co_await play_lines(scene_6_tolvin_2_replicas, "tolvin");
    if (stopped()) co_return;
    co_await fade_box(5, 0.0f, SPEECH_BOX_SECONDS);
    if (current_text_label) current_text_label->set_text("");
    if (scene_6_animator) scene_6_animator->hide();
    // Takes away the dimming set in the constructor.
    if (suit) suit->set_self_modulate(Color::WHITE);
    co_await play_to_end(suit, "activation");
    if (suit) suit->play("suit");
    // The suit drops 12 px, from y 104 to 116, in the same step as the change of animation; with
    // no wait between them the two appear together.
    if (scene_6_suit_holder) scene_6_suit_holder->set_position({132, 116});
    co_await engine::wait_seconds(0.5, false);
    // Fades the story music out ahead of the main music, which starts after the change of form.
    // Left out after a stop.
    if (auto* audio = AudioManager::instance(); audio && !stopped()) audio->fade_music(scene_6_music_fade_time);
    co_await move(scene_6_suit_holder, {119, 97}, 1.0);
    if (hero) hero->play("look_left");
    co_await engine::wait_seconds(1.0, false);
    co_await play_to_end(hero, "up");
    // The sprite hangs 8 px above its holder, so it ends at y 121 - 8 = 113, 11 px above the
    // hero's own 124.
    co_await move(scene_6_suit_holder, {136, 121}, 1.0);
    // Tested before the change of form, so that a show already stopped does not play its sound.
    if (stopped()) co_return;
    // The suit's own sprite goes just as "to_mekk" starts on the hero; from here the hero's sprite
    // shows the suited figure, and leaving both would draw the suit twice.
    if (scene_6_suit_holder) scene_6_suit_holder->hide();
    if (auto* audio = AudioManager::instance(); audio && to_mekk_sound) audio->play_audio(to_mekk_sound);
    co_await play_to_end(hero, "to_mekk");
    if (hero) {
        // Undoes the mirroring from the turn before the suited animations take over.
        hero->set_flip_h(false);
        hero->play("mekk_idle");
    }
    // Needs no test for a stop here, as play_music makes its own.
    play_music(main_music);
    co_await engine::wait_seconds(1.0, false);
    co_await fade_box(5, 1.0f, SPEECH_BOX_SECONDS);
    if (hero) hero->play("mekk_win");
    co_await play_lines(scene_6_mekk_replicas, "mekk");
    co_await close_scene(5);
}

}  // namespace game
