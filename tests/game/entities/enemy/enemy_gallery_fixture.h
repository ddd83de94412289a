#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/enemy_gallery_level.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// The enemy gallery as the game starts it, with its room cameras, the hero it places, the kill
// reports and the damage sources of the hits on him. MEKKANAUT_ENEMY_SHOTS=<folder> keeps the
// pictures that picture() asks for.
class EnemyGalleryFixture : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
        EventBus::instance()->on_player_take_damage.connect([this](int, std::string source) { hits.push_back(source); });
        tree->root()->add_child_node(engine::SceneRegistry::instance().instantiate(EnemyGalleryLevel::GALLERY_SCENE));
        tree->root()->create_child<engine::CameraDirector2D>("CameraDirector2D");
        ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() != nullptr; }, 120));
        hero = ServiceLocator::player_instance();
    }
    // The gallery's enemy of `Kind` (null when there is none).
    template <class Kind>
    Kind* find() const {
        for (engine::Node* node : tree->get_nodes_in_group(Enemy::GROUP_ENEMY)) {
            if (auto* kind = dynamic_cast<Kind*>(node)) return kind;
        }
        return nullptr;
    }
    // Keeps the picture of the moment as <folder>/<name>.png when pictures are asked for.
    void picture(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_ENEMY_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(std::string(folder) + "/" + name + ".png");
    }

    Player* hero = nullptr;
    std::vector<std::string> kills;
    std::vector<std::string> hits;
};

}  // namespace game::testing
