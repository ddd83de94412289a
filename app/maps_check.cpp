// Builds worlds from Tiled maps and prints a hash of each: the tree the game's map builder makes
// (node names, classes, places, every exported property, every tile cell). `make maps-check`
// compares a map with the copy the Tiled editor writes back, so a map saved by the editor loads
// as the same world.
//
//   mekkanaut_maps_check MAP...          one line "<hash> <map>" per map
//   exit code 0, or 1 when a map does not load
#include <cstdio>
#include <cstring>
#include <typeindex>

#include <fmt/format.h>

#include "demo/demo_classes.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/engine_classes.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/render/tile_map_layer.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "game/game_classes.h"

namespace {

class TreeHash {
public:
    void mix(std::string_view text) {
        mix_bytes(text.data(), text.size());
        mix_bytes("\0", 1);
    }
    void mix(int64_t number) { mix_bytes(&number, sizeof number); }

    void mix_node(const engine::Node& node) {
        mix(node.name());
        const engine::ClassInfo* info = engine::ClassDB::instance().find(std::type_index(typeid(node)));
        mix(info ? info->name : std::string("?"));
        // Every exported property of the class and its bases, through the adjusted pointer.
        void* object = const_cast<engine::Node*>(&node);
        for (const engine::ClassInfo* each = info; each; each = each->parent) {
            for (const engine::PropertyInfo& property : each->properties) {
                mix(property.name);
                mix(property.get(object).to_string());
            }
            if (each->to_parent) object = each->to_parent(object);
        }
        if (const auto* grid = dynamic_cast<const engine::TileMapCollision2D*>(&node)) {
            for (int y = 0; y < grid->height(); ++y) {
                for (int x = 0; x < grid->width(); ++x) mix(static_cast<int64_t>(grid->get_cell(x, y)));
            }
        }
        if (const auto* tiles = dynamic_cast<const engine::TileMapLayer*>(&node)) {
            const engine::Vec2i size = tiles->map_size();
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) mix(static_cast<int64_t>(tiles->get_cell({x, y})));
            }
        }
        mix(static_cast<int64_t>(node.get_child_count()));
        for (int i = 0; i < node.get_child_count(); ++i) mix_node(*node.get_child(i));
    }

    uint64_t value = 14695981039346656037ull;

private:
    void mix_bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: mekkanaut_maps_check MAP...\n", argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    engine::register_engine_classes();
    engine::register_demo_classes();
    game::register_game_classes();
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const auto map = engine::TiledMap::load(argv[i]);
        auto world = map ? engine::MapBuilder::build(*map) : nullptr;
        if (!world) {
            engine::error("map '{}' does not load", engine::escape_control(argv[i]));
            status = 1;
            continue;
        }
        // The root is named after the file; a re-export under another name is the same world.
        world->set_name("Map");
        TreeHash hash;
        hash.mix_node(*world);
        std::fputs(fmt::format("{:016x} {}\n", hash.value, argv[i]).c_str(), stdout);
    }
    return status;
}
