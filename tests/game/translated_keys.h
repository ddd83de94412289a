#pragma once

#include <map>
#include <set>
#include <string>

namespace game::testing {

// For each locale of the project's translation tables (assets/i18n/*.csv), the keys that have a
// text in it ("__EMPTY__", a line the language leaves out, counts as a text). A table that
// cannot be read fails the calling test.
std::map<std::string, std::set<std::string>> translated_keys_by_locale();

}  // namespace game::testing
