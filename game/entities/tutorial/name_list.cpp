/*
 * Turns comma-separated text into a list of names and back.
 */
#include "game/entities/tutorial/name_list.h"

#include <sstream>

namespace game {

std::vector<std::string> split_name_list(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t begin = item.find_first_not_of(" \t");
        // An empty or blank item has no first character to cut from: "a, ,b" gives "a" and "b".
        if (begin == std::string::npos) continue;
        names.push_back(item.substr(begin, item.find_last_not_of(" \t") - begin + 1));
    }
    return names;
}

std::string join_name_list(const std::vector<std::string>& names) {
    std::string text;
    // The comma goes before a name once there is text, so none leads or trails.
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

}  // namespace game
