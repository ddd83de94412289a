#pragma once

#include <string>

namespace game {

// One line of the credits, written out in Russian and in English (not a text key): the Russian
// line shows under a locale beginning with "ru", the English one under every other.
struct CreditsName {
    std::string ru;
    std::string en;

    // The line for the locale `locale`.
    const std::string& for_locale(const std::string& locale) const { return locale.starts_with("ru") ? ru : en; }
};

}  // namespace game
