// libFuzzer target for the reader of dialog data files. A document is refused with a reason or
// gives a record whose copies and answer steps stay within it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/entities/dialog_system/dialog_file_parser.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::DialogFileParser::AnswerHooks hooks{[](int) { return game::DialogCallback([] {}); },
                                                    [] { return game::DialogCallback([] {}); }};
    std::string error;
    const auto dialog = game::DialogFileParser::parse(text, hooks, &error);
    if (!dialog) {
        if (error.empty()) std::abort();
        return 0;
    }
    game::DialogResource copy = dialog->with_speakers("tolvin", "npc");
    if (copy.events.size() != dialog->events.size()) std::abort();
    for (auto& event : copy.events) {
        auto* choice = dynamic_cast<game::DialogChoiceEvent*>(event.get());
        if (!choice) continue;
        if (choice->choices.empty()) std::abort();
        for (size_t i = 0; i <= choice->choices.size(); ++i) {
            if (!choice->get_next_choice() || !choice->get_previous_choice() || !choice->get_next_choice()) std::abort();
            if (!choice->get_current_choice()->callback.is_valid()) std::abort();
        }
    }
    return 0;
}
