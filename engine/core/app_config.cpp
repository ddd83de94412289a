#include "engine/core/app_config.h"

namespace engine {

AppConfig AppConfig::from_command_line(const CommandLine& command_line) {
    AppConfig config;
    config.command_line = command_line;
    config.headless = command_line.has_engine_flag("--headless");
    config.quit_after_frames = CommandLine::to_int(command_line.engine_option("--quit-after"), -1);
    config.seed = static_cast<uint64_t>(CommandLine::to_int(command_line.engine_option("--seed"), 0));
    config.data_dir = command_line.engine_option("--data-dir").value_or("");
    config.screenshot_path = command_line.engine_option("--screenshot").value_or("");
    config.scene = command_line.engine_option("--scene").value_or("");
    return config;
}

}  // namespace engine
