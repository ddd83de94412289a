#pragma once

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "game/global/service.h"

namespace game {

// Telemetry: records play events and keeps the player's telemetry settings (the switch and the
// nickname, in the save file's SETTINGS section). The menus, the achievement service, the boss
// arenas and the route bot record through `track`.
class Analytics : public engine::Node, public Service<Analytics> {
public:
    // Code points a nickname keeps at most.
    static constexpr size_t NICKNAME_MAX_LENGTH = 32;
    static constexpr std::string_view ENABLED_KEY = "analytics_enabled";
    static constexpr std::string_view NICKNAME_KEY = "analytics_nickname";

    Analytics();
    ~Analytics() override;

    // Whether events are recorded ("analytics_enabled", default on).
    bool enabled = true;
    std::string nickname;
    std::string client_id;
    // True in a bot run (the program's "--bot" flag).
    bool is_bot = false;
    std::string app_version = "dev";

    // Records one event of type `type` with its properties.
    void track(std::string_view type, const engine::Dictionary& props = {});
    // Starts uploading the recorded events.
    void flush();
    // Switches telemetry on or off and stores the choice.
    void set_enabled(bool value);
    // Stores `value` as the nickname: white space trimmed at both ends, control characters
    // dropped, at most NICKNAME_MAX_LENGTH code points.
    void set_nickname(std::string_view value);
    // What set_nickname stores for `value`.
    static std::string clean_nickname(std::string_view value);

protected:
    void _ready() override;

private:
    void load_settings();
};

}  // namespace game
