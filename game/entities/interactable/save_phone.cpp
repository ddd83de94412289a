/*
 * Runs a paid call at the booth. try_interact() builds a fresh dialog, hands it over through the
 * event bus and subscribes to the end of the dialog; the question's answers call pay() or end the
 * dialog. pay() changes the shared player data, has it saved and jumps to the line that fits the
 * outcome. on_dialog_finished() puts the booth, the icon and the HUD back. pay() jumps by
 * position, so the order of events in create_dialog() must match the two index constants.
 */
#include "game/entities/interactable/save_phone.h"

#include <fmt/format.h>

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {

constexpr const char* SHEET = "sprites/world/world_objects";
constexpr const char* BOOTH_DEFAULT = "booth";
constexpr const char* BOOTH_TAKE = "booth_take";
constexpr const char* TAKE_SOUND = "audio/sfx/phone_take";
constexpr engine::Vec2 BOOTH_SIZE{20, 36};

// An empty path means silence, so a sound property that was cleared is skipped.
void play(const std::string& path) {
    if (!path.empty()) AudioManager::get().play_audio(engine::AudioLibrary::get().load(path));
}

DialogTextEvent text_event(const char* key, const char* speaker, bool ends) {
    DialogTextEvent event;
    event.text = key;
    event.character = speaker;
    event.is_end_of_dialog = ends;
    return event;
}

}  // namespace

SavePhone::SavePhone() : Interactable("SavePhone") {
    set_scene_file_path(SCENE_PATH);
    animated_sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite");
    animated_sprite->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    // Half of the 36 px height upwards, y -18, while build_area() puts the bottom of the area at
    // the origin.
    animated_sprite->set_position({0, -BOOTH_SIZE.y * 0.5f});
    animated_sprite->play(BOOTH_DEFAULT);
    build_area({BOOTH_SIZE.x, BOOTH_SIZE.y});
}

SavePhone::~SavePhone() = default;

bool SavePhone::holds_respawn_point() const {
    const PlayerData* data = Global::get().player_data.get();
    // Exact comparison works because pay() stores this same global_position(); a phone that has
    // moved since then no longer matches. Without player data the answer is no.
    return data && data->current_scene_start_position == global_position();
}

std::unique_ptr<DialogResource> SavePhone::create_dialog() {
    auto dialog = std::make_unique<DialogResource>();
    if (holds_respawn_point()) {
        dialog->add(text_event("YOU_ARE_ALREADY_INSURED_HERE_2", "", true));
        return dialog;
    }
    DialogChoiceEvent question;
    question.text = "INSERT_A_COIN_TO_CALLBRCOST_5";
    question.choices.push_back(DialogChoice{"YES_2", DialogCallback(this, [this] { pay(); })});
    question.choices.push_back(DialogChoice{"NO_2", DialogCallback(this, [] { EventBus::get().dialog_end_dialog.emit(); })});
    dialog->add(std::move(question));
    dialog->add(text_event("NOT_ENOUGH_COINS_2", "", true));
    dialog->add(text_event("WE_WILL_INSURE_YOUR_LIFE_COME__2_P1", "operator", false));
    dialog->add(text_event("WE_WILL_INSURE_YOUR_LIFE_COME__2_P2", "operator", true));
    return dialog;
}

void SavePhone::try_interact() {
    // A press during a running dialog is ignored, so it cannot restart the call or put a second
    // dialog over the first.
    if (const DialogSystem* dialogs = ServiceLocator::dialog_system_instance(); dialogs && dialogs->is_active()) return;
    animated_sprite->play(BOOTH_TAKE);
    play(TAKE_SOUND);
    Player* hero = player();
    if (!hero) return;
    const engine::Vec2 at = global_position();
    AchievementManager::get().notify_phone_booth(fmt::format("({}, {})", at.x, at.y));
    if (interact_icon) interact_icon->hide();
    if (PlayerStateMachine* machine = hero->state_machine) {
        PlayerBaseState* call = hero->current_form == Player::Form::TOLVIN ? machine->tolvin_phone_call_state
                                                                           : machine->mekk_phone_call_state;
        if (call) machine->change_state(call);
    }
    EventBus& bus = EventBus::get();
    const std::unique_ptr<DialogResource> dialog = create_dialog();
    bus.show_dialog_with_portrait.emit(dialog.get());
    bus.ui_show_money_counter.emit();
    // `_in_call` stays set until the end of the dialog is reported, so using the phone again
    // before that does not subscribe twice.
    if (!_in_call) bus.dialog_finished.connect(this, &SavePhone::on_dialog_finished);
    _in_call = true;
}

void SavePhone::pay() {
    PlayerData* data = Global::get().player_data.get();
    EventBus& bus = EventBus::get();
    // With 4 coins the call is refused and nothing is changed or saved; with exactly 5 it goes
    // through and leaves 0.
    if (!data || data->current_coins < PRICE) {
        play(no_money_sound);
        bus.dialog_go_to_index.emit(NOT_ENOUGH_COINS_INDEX);
        return;
    }
    data->current_coins -= PRICE;
    data->current_scene_start_position = global_position();
    play(save_sound);
    // Saved only after the coins and the respawn point have both changed, so that the payment and
    // what it bought are stored together.
    Storage::get().save_player(true);
    bus.level_on_level_save.emit();
    bus.on_player_money_count_changed.emit(data->current_coins);
    bus.dialog_go_to_index.emit(OPERATOR_INDEX);
}

void SavePhone::on_dialog_finished() {
    animated_sprite->play(BOOTH_DEFAULT);
    // The icon was hidden for the call; it returns only if the hero is still inside the area.
    if (interact_icon && is_player_inside()) interact_icon->show();
    EventBus& bus = EventBus::get();
    // The signal is shared by all dialogs, so the phone listens only during its own call;
    // otherwise the end of a later conversation would run this reset too.
    bus.dialog_finished.disconnect_owner(this);
    _in_call = false;
    bus.ui_hide_money_counter.emit(MONEY_COUNTER_FADE_SEC);
}

}  // namespace game
