/*
 * Reads the service address from the environment and passes it on only if its scheme and host are
 * acceptable, comparing hosts exactly and case-sensitively.
 */
#include "game/global/service_address.h"

#include <array>
#include <cstdlib>

#include "engine/core/log.h"

namespace game {

namespace {

// The host of an address after its scheme: up to the first '/', '?' or '#', without a port.
std::string_view host_of(std::string_view rest) {
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Otherwise "localhost:1@other" would be cut at the ':' and pass as localhost, though its host
    // is "other".
    if (rest.find('@') != std::string_view::npos) return {};  // no user info in a service address
    // The colons inside the brackets are no port mark: "[::1]:8080" gives "[::1]". Without a ']',
    // npos + 1 wraps to 0 and the empty host is refused.
    if (rest.starts_with("[")) return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

}  // namespace

bool ServiceAddress::acceptable(std::string_view url) {
    constexpr std::string_view HTTPS = "https://";
    constexpr std::string_view HTTP = "http://";
    if (url.starts_with(HTTPS)) return !host_of(url.substr(HTTPS.size())).empty();
    if (!url.starts_with(HTTP)) return false;
    constexpr std::array<std::string_view, 3> LOOPBACK = {"127.0.0.1", "localhost", "[::1]"};
    const std::string_view host = host_of(url.substr(HTTP.size()));
    for (std::string_view loopback : LOOPBACK) {
        if (host == loopback) return true;
    }
    return false;
}

std::optional<std::string> ServiceAddress::from_environment() {
    const char* value = std::getenv(ENVIRONMENT_VARIABLE);
    if (!value || !*value) return std::nullopt;
    std::string url = value;
    while (url.ends_with('/')) url.pop_back();
    if (!acceptable(url)) {
        engine::warning(
            "{} is not an HTTPS address (plain HTTP only to this machine); nothing is sent",
            ENVIRONMENT_VARIABLE);
        return std::nullopt;
    }
    return url;
}

}  // namespace game
