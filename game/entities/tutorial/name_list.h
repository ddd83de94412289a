#pragma once

#include <string>
#include <vector>

namespace game {

// Lists of names (actions, animations) as maps give them: one text, separated by commas.
// Blanks around a name are dropped, and so are empty names.
std::vector<std::string> split_name_list(const std::string& text);
std::string join_name_list(const std::vector<std::string>& names);

}  // namespace game
