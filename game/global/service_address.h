#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The base address of the game's web service, which the deployment supplies in the environment
// variable MEKKANAUT_SERVICE_URL (never the repository). Only HTTPS is taken, or plain HTTP to a
// loopback host (a local test server). Without an acceptable address nothing is sent.
class ServiceAddress {
public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "MEKKANAUT_SERVICE_URL";

    // The address from the environment, without a trailing '/'; nullopt when it is missing or
    // refused (a refusal is warned about without quoting the address).
    static std::optional<std::string> from_environment();
    // Whether `url` is an https:// address, or an http:// one whose host is 127.0.0.1,
    // localhost or [::1].
    static bool acceptable(std::string_view url);
};

}  // namespace game
