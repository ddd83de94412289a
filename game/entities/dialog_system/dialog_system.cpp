/*
 * Runs one dialog at a time in its own window, from the bus signal that opens it to the delayed
 * `dialog_finished`. open() waits a frame and stores the record, play() settles which event is
 * shown at `index_`, and show_page() types its pages out one after another. Confirms, jumps and
 * selections arrive through input or the bus and act on that same state. `current_event_` and
 * `current_choice_` point into `dialog_`, so they have to be cleared whenever the record is
 * replaced or dropped.
 */
#include "game/entities/dialog_system/dialog_system.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/choice_button.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/text_pager/text_pager.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {

// The result is a view into the argument, so the caller's string has to outlive it.
std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The speaker of a text or choice event ("" for none).
const std::string& speaker_of(const DialogEvent& event) {
    if (const auto* text = dynamic_cast<const DialogTextEvent*>(&event)) return text->character;
    return static_cast<const DialogChoiceEvent&>(event).character;
}

// Characters of a page as the typewriter counts them: markup and line breaks included.
size_t typed_length(const std::string& page) {
    size_t count = 0;
    // Skips UTF-8 continuation bytes, whose top bits are 10: "é" is the two bytes C3 A9 and counts
    // once.
    for (unsigned char c : page) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

DialogSystem::DialogSystem() : engine::CanvasLayer("DialogSystem") {
    // Over the interface: the window sits in the cut-scenes' bottom bar, and a level's layer may
    // come before or after the interface in the tree.
    set_layer(Game::GUI_LAYER + 1);
    // Confirms and pointer moves are handled in _input(), ahead of the game; direction actions
    // wait for _unhandled_input().
    set_process_input(true);
    set_process_unhandled_input(true);
    cursor_sound = engine::AudioLibrary::get().load(CURSOR_SOUND);
    DialogSystemTextWithPortrait::preload_pictures();
    // The scene can be built with no game around it (the check that builds every scene).
    if (auto* locator = ServiceLocator::instance()) locator->DialogSystemInstance = this;
}

DialogSystem::~DialogSystem() = default;

void DialogSystem::_enter_tree() {
    ServiceLocator::get().DialogSystemInstance = this;
    EventBus& bus = EventBus::get();
    bus.show_dialog_with_portrait.connect(this, &DialogSystem::show_dialog_with_portrait);
    bus.dialog_go_to_index.connect(this, &DialogSystem::jump_to);
    bus.dialog_end_dialog.connect(this, &DialogSystem::end_dialog);
}

void DialogSystem::_exit_tree() {
    EventBus& bus = EventBus::get();
    bus.show_dialog_with_portrait.disconnect_owner(this);
    bus.dialog_go_to_index.disconnect_owner(this);
    bus.dialog_end_dialog.disconnect_owner(this);
}

// The window counts too, because `dialog_` is still empty during the frame that open() waits.
bool DialogSystem::is_active() const { return dialog_.has_value() || dialog_node_.get() != nullptr; }

bool DialogSystem::is_confirm_pressed(const engine::InputEvent& event) {
    // Alt+Enter and its kin are the desktop's commands, not a confirm.
    if (!event.pressed || event.command_modifier) return false;
    if (event.is_action_pressed("jump")) return true;
    if (event.is_action_pressed("dialog_action")) {
        // A click bound to "dialog_action" confirms just when mouse controls are on; other devices
        // bound to it are unaffected.
        const bool mouse_off = !Global::get().mouse_controls_enabled;
        return !(event.type == engine::InputEventType::MOUSE_BUTTON && mouse_off);
    }
    // Both Enter keys confirm whatever the bindings are, but a held key's repeats do not, so
    // holding it cannot run through the pages.
    return event.type == engine::InputEventType::KEY && !event.echo &&
           (event.physical_key == engine::Key::ENTER || event.physical_key == engine::Key::KP_ENTER);
}

// Replaces a running dialog without emitting `dialog_finished` for it. A null `dialog` opens an
// empty record, which play() ends at once, so listeners still get their signal.
void DialogSystem::show_dialog_with_portrait(const DialogResource* dialog) {
    discard_window();
    reset_record_state();
    dialog_.reset();
    auto* window = add_child(std::make_unique<DialogSystemTextWithPortrait>());
    window->portrait_sprite->hide();
    window->text_label->set_visible_ratio(0.0);
    window->portrait_sprite->animation_looped.connect(this, &DialogSystem::on_portrait_looped);
    if (dialog && dialog->show_on_top) window->place_on_top();
    dialog_node_ = window;
    // The record is copied into the task: the caller's own may be gone a frame later, and
    // selections are written into the copy.
    run_task(open(window, dialog ? *dialog : DialogResource()));
}

engine::Task DialogSystem::open(engine::WeakRef<DialogSystemTextWithPortrait> window, DialogResource dialog) {
    // Marks this opening as the latest. If the counter reads 1 here and another opening raises it
    // to 2 during the wait, this one sees 1 != 2 and stops; end_dialog() raises it for the same
    // purpose.
    const uint64_t opening = ++openings_;
    // One frame, so the window has its size when the pager measures it.
    co_await engine::next_frame();
    if (opening != openings_ || !window.get() || dialog_node_.get() != window.get()) co_return;
    dialog_ = std::move(dialog);
    reset_record_state();
    play();
}

// Clears the progress through a record, but neither the record nor the window, which callers
// handle themselves.
void DialogSystem::reset_record_state() {
    index_ = 0;
    is_typing_ = false;
    pages_.clear();
    page_ = 0;
    current_event_ = nullptr;
    current_choice_ = nullptr;
    current_choice_index_ = 0;
    // The tween's function holds a plain pointer to the window's label, so it must not run on once
    // the window is dropped.
    if (typing_) typing_->kill();
    typing_.reset();
}

void DialogSystem::discard_window() {
    if (auto* window = dialog_node_.get()) window->queue_free();
    dialog_node_.reset();
}

// Tells whether a text event has nothing to show once translated. An icon alone is enough to show
// it, and a choice event is not blank even with an empty question.
bool DialogSystem::is_blank(const DialogEvent& event) const {
    const auto* text = dynamic_cast<const DialogTextEvent*>(&event);
    if (!text || text->has_icon()) return false;
    // Kept in a local because `shown` is a view into it.
    const std::string translated = engine::tr(text->text);
    const std::string_view shown = trimmed(translated);
    return shown.empty() || shown == EMPTY_DIALOG_PAGE;
}

// Shows the event at `index_`, or the next one with content, and ends the dialog when there is
// none.
void DialogSystem::play() {
    if (!dialog_) return;
    const auto& events = dialog_->events;
    auto in_list = [&] { return index_ >= 0 && index_ < static_cast<int>(events.size()); };
    while (in_list() && (!events[size_t(index_)] || is_blank(*events[size_t(index_)]))) {
        // A skipped event still honours its end flag: with a line, a blank event marked as the end
        // and another line, the dialog ends after the first and the third is not shown.
        const bool ends = events[size_t(index_)] && events[size_t(index_)]->is_end_of_dialog;
        ++index_;
        if (ends) {
            end_dialog();
            return;
        }
    }
    // `current_event_` is still the event shown before this call, so its end flag takes effect
    // now, whether a confirm or a jump led here.
    if (!in_list() || (current_event_ && current_event_->is_end_of_dialog)) {
        end_dialog();
        return;
    }
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    if (!window) {
        end_dialog();
        return;
    }
    if (typing_) typing_->kill();
    typing_.reset();
    current_event_ = events[size_t(index_)].get();
    window->choice_container->hide();

    const auto* text_event = dynamic_cast<const DialogTextEvent*>(current_event_);
    auto* choice_event = dynamic_cast<DialogChoiceEvent*>(current_event_);
    const std::string& character = speaker_of(*current_event_);
    if (!character.empty()) {
        window->portrait_sprite->show();
        // The loop count starts afresh with the event and carries on across its pages.
        talk_loops_ = 0;
        still_pending_ = false;
        window->portrait_sprite->play(character);
    } else {
        window->portrait_sprite->stop();
        window->portrait_sprite->hide();
    }

    std::string text;
    if (choice_event) {
        // A jump can return to a question shown before, so the selection goes back to the first
        // answer here and in the event.
        current_choice_index_ = 0;
        choice_event->current_index = 0;
        current_choice_ = choice_event->get_current_choice();
        for (const DialogChoice& choice : choice_event->choices) window->add_choice(engine::tr(choice.text));
        window->fit_choice_container();
        text = engine::tr(choice_event->text);
    } else {
        text = engine::tr(text_event->text);
        if (text_event->has_icon()) {
            // The icon is added as markup before the text is split, so it is part of what the
            // pager lays out.
            text = fmt::format("{} [img={}]{}[/img]", text, text_event->icon_size, text_event->icon_texture);
        }
    }
    pages_ = TextPager::split(text, window->text_label);
    show_page(0);
}

void DialogSystem::next() {
    ++index_;
    play();
}

void DialogSystem::show_page(int page) {
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    // An empty page list has to leave here, as the clamp below would get an upper bound of -1.
    if (!window || pages_.empty()) return;
    if (typing_) typing_->kill();
    page_ = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
    engine::RichTextLabel* label = window->text_label;
    label->set_text(pages_[size_t(page_)]);
    label->set_visible_ratio(0.0);
    is_typing_ = true;
    // The time grows with the page's length, so short and long pages type at the same pace.
    const double seconds = static_cast<double>(typed_length(pages_[size_t(page_)])) / CHARACTERS_PER_SEC;
    typing_ = create_tween();
    typing_->tween_method<double>([label](const double& ratio) { label->set_visible_ratio(ratio); }, 0.0, 1.0,
                                  seconds);
    typing_->finished.connect(this, [this] { on_page_typed(); });
}

// Runs when a page is fully visible, either from the tween or straight from _input() when the
// player skips the typing.
void DialogSystem::on_page_typed() {
    is_typing_ = false;
    if (!current_event_) return;
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    const auto* text_event = dynamic_cast<const DialogTextEvent*>(current_event_);
    const std::string& character = speaker_of(*current_event_);
    if (!character.empty()) {
        // On a short page the portrait may not have talked for TALK_MIN_LOOPS loops yet;
        // `still_pending_` then leaves the switch to on_portrait_looped().
        if (talk_loops_ >= TALK_MIN_LOOPS) go_still();
        else still_pending_ = true;
    }
    // Answers and the event's hook wait for the last page.
    if (page_ + 1 < static_cast<int>(pages_.size())) return;
    if (current_event_->is_choice()) {
        if (window) window->choice_container->show();
    } else if (text_event) {
        // Has to stay the last step: the hook may end the dialog, which frees the event that
        // `text_event` and `character` refer to.
        text_event->callback.call();
    }
}

void DialogSystem::on_portrait_looped() {
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    if (!window || !current_event_) return;
    const std::string& character = speaker_of(*current_event_);
    // Loops of the idle animation do not count as talking.
    if (character.empty() || window->portrait_sprite->animation() != character) return;
    ++talk_loops_;
    if (still_pending_ && talk_loops_ >= TALK_MIN_LOOPS) go_still();
}

void DialogSystem::go_still() {
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    still_pending_ = false;
    if (!window || !current_event_) return;
    const std::string& character = speaker_of(*current_event_);
    window->portrait_sprite->stop();
    // The still picture is named after the speaker: "player" goes to "player_idle".
    window->portrait_sprite->play(character + "_idle");
}

void DialogSystem::end_dialog() {
    // With nothing open this does nothing, so ending twice emits `dialog_finished` once.
    if (!dialog_ && !dialog_node_.get()) return;
    ++openings_;
    discard_window();
    dialog_.reset();
    reset_record_state();
    // The state is already cleared here, so is_active() is false during the delay, before
    // listeners hear of the end.
    run_task(finish_after_delay());
}

engine::Task DialogSystem::finish_after_delay() {
    co_await engine::wait_seconds(FINISHED_DELAY_SEC, false);
    EventBus::get().dialog_finished.emit();
}

// The index is not checked here: play() ends the dialog for one outside the list. Jumping away
// from an event marked as the end also ends it.
void DialogSystem::jump_to(int index) {
    if (!dialog_) return;
    index_ = index;
    play();
}

void DialogSystem::set_choose_button(int index) {
    if (DialogSystemTextWithPortrait* window = dialog_node_.get()) window->mark_choice(index);
}

void DialogSystem::select_previous() {
    auto* choice_event = dynamic_cast<DialogChoiceEvent*>(current_event_);
    // Selection waits until the page is typed out.
    if (!choice_event || is_typing_ || choice_event->choices.empty()) return;
    current_choice_index_ = choice_event->get_previous_choice_index();
    after_selection_changed();
}

void DialogSystem::select_next() {
    auto* choice_event = dynamic_cast<DialogChoiceEvent*>(current_event_);
    if (!choice_event || is_typing_ || choice_event->choices.empty()) return;
    current_choice_index_ = choice_event->get_next_choice_index();
    after_selection_changed();
}

// The cast is unchecked, so callers must have made sure that the current event is a choice.
void DialogSystem::after_selection_changed() {
    auto* choice_event = static_cast<DialogChoiceEvent*>(current_event_);
    current_choice_ = choice_event->get_current_choice();
    if (cursor_sound) AudioManager::get().play_audio(cursor_sound);
    set_choose_button(current_choice_index_);
}

void DialogSystem::hover(engine::Vec2 point) {
    auto* choice_event = dynamic_cast<DialogChoiceEvent*>(current_event_);
    DialogSystemTextWithPortrait* window = dialog_node_.get();
    // The rows stay hidden until the question's last page is typed, and hidden rows must not react
    // to the pointer.
    if (!choice_event || is_typing_ || !window || !window->choice_container->visible()) return;
    const int row = window->choice_at(point);
    // Leaving on the row already selected keeps the cursor sound from repeating while the pointer
    // moves within it.
    if (row < 0 || row == current_choice_index_ || row >= static_cast<int>(choice_event->choices.size())) return;
    current_choice_index_ = row;
    choice_event->current_index = row;
    after_selection_changed();
}

void DialogSystem::_input(const engine::InputEvent& event) {
    if (!dialog_) return;
    if (event.type == engine::InputEventType::MOUSE_MOTION) {
        if (Global::get().mouse_controls_enabled) hover(event.position);
        return;
    }
    // A touch just selects the row under it and returns before the confirm check, so it does not
    // also confirm.
    if (event.type == engine::InputEventType::TOUCH && event.pressed && TouchControls::get().active) {
        hover(event.position);
        return;
    }
    if (!is_confirm_pressed(event)) return;
    // Marked before acting, so that a "jump" press which confirms does not reach the game's
    // unhandled input too.
    get_tree()->set_input_as_handled();
    // A confirm does one thing at a time. Skipping through a two-page text takes four: complete
    // page one, turn to page two, complete it, go to the next event.
    if (is_typing_) {
        // Stopped before on_page_typed() is called by hand below, so that the tween's end does not
        // call it again.
        if (typing_) typing_->kill();
        typing_.reset();
        if (DialogSystemTextWithPortrait* window = dialog_node_.get()) window->text_label->set_visible_ratio(1.0);
        is_typing_ = false;
        AchievementManager::get().notify_dialog_text_skipped();
        on_page_typed();
    } else if (page_ + 1 < static_cast<int>(pages_.size())) {
        show_page(page_ + 1);
    } else if (current_event_ && current_event_->is_choice()) {
        if (current_choice_) current_choice_->callback.call();
    } else {
        next();
    }
}

void DialogSystem::_unhandled_input(const engine::InputEvent& event) {
    // Stick movement is left to poll_stick(); handling it here as well would move the selection
    // twice for one push.
    if (!dialog_ || event.type == engine::InputEventType::JOY_AXIS || event.echo || !event.pressed) return;
    if (event.is_action_pressed("up") || event.is_action_pressed("left")) {
        select_previous();
    } else if (event.is_action_pressed("crouch") || event.is_action_pressed("right")) {
        select_next();
    }
}

void DialogSystem::_process(double) {
    if (dialog_) poll_stick();
}

// Turns a stick push into one selection step. The latch holds until the stick falls below
// STICK_RELEASE, so holding it does not repeat, and wavering between the two thresholds changes
// nothing.
void DialogSystem::poll_stick() {
    const engine::Input* input = &get_tree()->input();
    const engine::Vec2 stick(input->get_joy_axis(0, engine::JoyAxis::LEFT_X), input->get_joy_axis(0, engine::JoyAxis::LEFT_Y));
    const float length = stick.length();
    if (length < STICK_RELEASE) {
        stick_latched_ = false;
        return;
    }
    if (stick_latched_ || length < STICK_ACTIVATE) return;
    stick_latched_ = true;
    // The stronger axis decides, and a tie goes to the vertical one: (0.3, -0.9) gives -0.9, which
    // selects the previous answer.
    const float along = std::abs(stick.x) > std::abs(stick.y) ? stick.x : stick.y;
    if (along < 0) select_previous();
    else select_next();
}

}  // namespace game
