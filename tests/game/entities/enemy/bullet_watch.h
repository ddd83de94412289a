#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/node.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"

namespace game::testing {

// Pooled bullets are reused, so a shot is a bullet in use now that was not at the last look.
class BulletWatch {
public:
    // The bullets under `root` that came into use since the last call.
    std::vector<EnemyBullet*> new_bullets(engine::Node* root) {
        std::vector<EnemyBullet*> in_use;
        std::vector<EnemyBullet*> fresh;
        std::vector<engine::Node*> stack{root};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            for (engine::Node* child : node->get_children()) stack.push_back(child);
            auto* bullet = dynamic_cast<EnemyBullet*>(node);
            if (!bullet || !bullet->is_in_use()) continue;
            in_use.push_back(bullet);
            if (std::find(_seen.begin(), _seen.end(), bullet) == _seen.end()) fresh.push_back(bullet);
        }
        _seen = in_use;
        return fresh;
    }

private:
    std::vector<EnemyBullet*> _seen;
};

}  // namespace game::testing
