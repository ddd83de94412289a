// libFuzzer target for the texts of the input module that come from outside: stored bindings
// (from the save file), input scripts and input maps. Whatever restores must write out and
// restore again to the same bindings; scripts must survive their own text form.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_script.h"

namespace {

const char* const ACTIONS[] = {"left", "right", "jump", "fire", "pause", "win"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    static const bool quiet = [] {
        engine::set_log_sink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::Input input;
    for (const char* action : ACTIONS) input.input_map().add_action(action);
    engine::InputDeviceService service(input);
    service.restore(text);
    const engine::InputMap restored = input.input_map();
    const std::string written = service.serialize();
    service.restore(written);
    if (!(input.input_map() == restored) || service.serialize() != written) std::abort();

    const engine::InputScript script = engine::InputScript::from_text(text);
    if (!(engine::InputScript::from_text(script.to_text()) == script)) std::abort();
    // Delivering the script's events must not trip anything either.
    input.set_feed(&script);
    for (int frame = 0; frame < 4; ++frame) {
        input.begin_physics_step();
        input.begin_process_frame();
    }

    (void)engine::InputMap::from_json(text, "fuzz");
    return 0;
}
