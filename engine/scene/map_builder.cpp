/*
 * Turns a loaded map into a tree of nodes: a background, a collision grid with its pictures for
 * each tile layer, and a node for each object, grouped by layer. Objects are built in two passes:
 * the first names them all, the second creates them and sets their properties, so a reference by
 * object id can become a node path even when its target comes later. Trouble in the map is logged
 * and the build goes on, with the value skipped or, for classes with strict map input, the object
 * left out. build_level loads a level's file and hands it to build.
 */
#include "engine/scene/map_builder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/render/assets.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/tile_map_layer.h"
#include "engine/scene/scene_registry.h"

namespace engine {

namespace {

// An object without a name gets the last part of its type and its id: type "enemies/bat" with id 7
// gives "bat_7", and no type at all gives "Object_7".
std::string object_node_name(const TiledMap::Object& o) {
    if (!o.name.empty()) return o.name;
    const auto slash = o.type.find_last_of('/');
    const std::string base = o.type.empty() ? "Object" : o.type.substr(slash == std::string::npos ? 0 : slash + 1);
    return fmt::format("{}_{}", base, o.id);
}

// The drawable tiles of a layer, from the sprite sheet its tileset names; null when the layer
// has no tiles to draw or its tileset has no art.
std::unique_ptr<TileMapLayer> drawable_tiles(const TiledMap& map, const TiledMap::Layer& layer) {
    const TiledMap::Tileset* set = nullptr;
    for (uint32_t gid : layer.gids) {
        const TiledMap::Tileset* s = map.tileset_for_gid(gid);
        if (!s) continue;
        // The first tileset found is the one drawn; the search stops at the first gid of another,
        // so a mixed layer warns once and not for every cell.
        if (set && s != set) {
            warning("map '{}': layer '{}' mixes tilesets; only '{}' is drawn", escape_control(map.path),
                    escape_control(layer.name), escape_control(set->name));
            break;
        }
        set = s;
    }
    if (!set) return nullptr;
    const std::string sheet_path = set->properties.get("sprite_sheet", "").as_string();
    // A tileset that names no sheet is no error: its layer just has nothing to draw. Only a named
    // sheet that yields no frames is worth a warning.
    if (sheet_path.empty()) return nullptr;
    const auto sheet = Assets::sprite_frames(sheet_path);
    if (!sheet || sheet->frames().empty()) {
        warning("map '{}': tileset '{}' names sprite sheet '{}', which has no frames", escape_control(map.path),
                escape_control(set->name), escape_control(sheet_path));
        return nullptr;
    }
    auto tiles = std::make_unique<TileMapLayer>("Tiles");
    // Compiled sheets pack their frames in one atlas, 1 pixel apart, in file order.
    tiles->set_tile_set({Texture(sheet->frames().front().second.shared_image()),
                         {map.tile_width, map.tile_height}, 0, 0, 1});
    // The grid needs its size before the cells are filled, as set_cell ignores cells outside it.
    tiles->resize({layer.width, layer.height});
    tiles->set_visible(layer.visible);
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            // Masked before the subtraction, since the high bits of a gid can carry flip flags,
            // which would otherwise end up in the tile id. With first_gid 1, gid 5 becomes tile 4,
            // and gid 0 is below first_gid, so its cell stays empty.
            const uint32_t gid = layer.gids[static_cast<size_t>(y * layer.width + x)] & TiledMap::GID_MASK;
            if (gid >= set->first_gid) tiles->set_cell({x, y}, static_cast<int>(gid - set->first_gid));
        }
    }
    return tiles;
}

bool has_exported(const Node& node, std::string_view property) {
    // typeid on a reference gives the object's own class, not Node, so a property of the class a
    // scene really created is found. A class that is not registered has no info and counts as not
    // having the property.
    const ClassInfo* info = ClassDB::instance().find(std::type_index(typeid(node)));
    return info && info->find(property);
}

}  // namespace

std::unique_ptr<Node2D> MapBuilder::build(const TiledMap& map) {
    auto root = std::make_unique<Node2D>(std::filesystem::path(map.path).stem().string());
    const Vec2 cell{static_cast<real_t>(map.tile_width), static_cast<real_t>(map.tile_height)};
    if (map.background_color) {
        auto* back = root->create_child<Polygon2D>("Background");
        // The map's size is in tiles, so it is multiplied by the tile size: 20 x 10 tiles of 16
        // pixels cover 320 x 160.
        const Vec2 size = Vec2(static_cast<real_t>(map.width), static_cast<real_t>(map.height)) * cell;
        back->set_polygon({{0, 0}, {size.x, 0}, size, {0, size.y}});
        back->set_color(*map.background_color);
        // Behind everything of the level, also objects drawn below the tiles (negative orders).
        back->set_z_index(MapBuilder::BACKGROUND_Z_INDEX);
    }
    for (const TiledMap::Layer& layer : map.layers) {
        if (layer.kind != TiledMap::LayerKind::TILES) continue;
        auto tiles = std::make_unique<TileMapCollision2D>(layer.name.empty() ? "Tiles" : layer.name);
        tiles->set_position(layer.offset);
        tiles->set_collision_layer(static_cast<uint32_t>(layer.properties.get("collision_layer", 1).as_int(1)));
        tiles->set_collision_mask(0);
        tiles->set_collision_enabled(layer.properties.get("collision", true).truthy());
        tiles->resize(layer.width, layer.height, cell);
        for (int y = 0; y < layer.height; ++y) {
            for (int x = 0; x < layer.width; ++x) {
                const uint32_t gid = layer.gids[static_cast<size_t>(y * layer.width + x)];
                tiles->set_cell(x, y, map.collision_for_gid(gid));
            }
        }
        // The pictures hang below the collision grid, so they share the layer's offset and
        // whatever parallax or drawing order is set further down. A layer without art keeps its
        // collision grid alone.
        if (auto drawable = drawable_tiles(map, layer)) tiles->add_child(std::move(drawable));
        // A layer's drawing order among the level's objects (0: with them, in layer order;
        // negative: behind objects of a higher order, such as drifting clouds); kept within
        // +-4096 so that sums of nested orders cannot overflow.
        const int z_index = static_cast<int>(std::clamp<int64_t>(layer.properties.get("z_index", 0).as_int(0), -4096, 4096));
        // A repeat width (pixels) draws the layer's content again every that many pixels
        // across the view: scenery that a scrolling offset can move without end.
        const double repeat = layer.properties.get("repeat_width", 0).as_real(0);
        // A width that is negative, infinite or not a number counts as 0, which means no repeat.
        const real_t repeat_width = std::isfinite(repeat) && repeat > 0 ? static_cast<real_t>(repeat) : 0;
        // A repeat needs the parallax node as well, even when the layer moves at the normal rate.
        // The grid then sits one level deeper: "Hills" is found at "HillsParallax/Hills".
        if (layer.parallax != Vec2(1, 1) || repeat_width > 0) {
            // Scenery far away: drawn moving against the view at the layer's own rate.
            auto* far = root->create_child<ParallaxLayer>(tiles->name() + "Parallax");
            far->motion_scale = layer.parallax;
            far->motion_mirroring.x = repeat_width;
            // Set on the outer node only, so that the layer's order counts once where nested
            // orders add up.
            far->set_z_index(z_index);
            far->add_child(std::move(tiles));
        } else {
            tiles->set_z_index(z_index);
            root->add_child(std::move(tiles));
        }
    }

    // Names first, so that object references can become node paths.
    struct Placed {
        // Both pointers lead into the caller's map, which must stay unchanged until the build is
        // done.
        const TiledMap::Layer* layer;
        const TiledMap::Object* object;
        std::string name;
    };
    std::map<int, Placed> by_id;
    std::vector<Placed> order;
    for (const TiledMap::Layer& layer : map.layers) {
        if (layer.kind != TiledMap::LayerKind::OBJECTS) continue;
        // Hashed, and each repeated name goes on from the last number it was given, so a layer
        // of many like-named objects (even with the same id) is named in linear time.
        std::unordered_set<std::string> used;
        std::unordered_map<std::string, int> next_number;
        used.reserve(layer.objects.size());
        for (const TiledMap::Object& o : layer.objects) {
            std::string name = object_node_name(o);
            // Names need to be unique only within their layer. Three objects "Coin" with ids 4, 9
            // and 9 become "Coin", "Coin_9" and "Coin_9_2".
            if (used.count(name)) {
                const std::string base = fmt::format("{}_{}", name, o.id);
                name = base;
                int& n = next_number.try_emplace(base, 2).first->second;
                while (used.count(name)) name = fmt::format("{}_{}", base, n++);
            }
            used.insert(name);
            Placed p{&layer, &o, name};
            // When an id occurs twice, references lead to the later object, but both are still
            // built from `order`.
            by_id[o.id] = p;
            order.push_back(p);
        }
    }

    std::map<const TiledMap::Layer*, Node2D*> layer_nodes;
    for (const Placed& p : order) {
        Node2D*& layer_node = layer_nodes[p.layer];
        // Made when its first object comes up, so an object layer without objects gets no node.
        // These nodes follow the tile layers among the root's children, as the tile layers were
        // added before.
        if (!layer_node) layer_node = root->create_child<Node2D>(p.layer->name.empty() ? "Objects" : p.layer->name);
        const TiledMap::Object& o = *p.object;
        std::unique_ptr<Node> node;
        if (!o.type.empty()) {
            if (SceneRegistry::instance().has(o.type)) {
                node = SceneRegistry::instance().instantiate(o.type);
            } else {
                warning("map '{}': object {} has type '{}', which is no registered scene", escape_control(map.path),
                        o.id, escape_control(o.type));
            }
        }
        // An object with no type, an unknown type or a scene that could not be made still gets a
        // plain node, so it keeps its place and references to it have a node to find.
        if (!node) node = std::make_unique<Node2D>();
        node->set_name(p.name);
        const bool is_rect = !o.point && o.polygon.empty() && (o.size.x > 0 || o.size.y > 0);
        if (auto* n2d = dynamic_cast<Node2D*>(node.get())) {
            // The map gives a rectangle's top left corner, but the node is placed at its middle:
            // position (32, 48) and size (16, 32) give (40, 64).
            n2d->set_position(is_rect ? o.position + o.size * 0.5f : o.position);
            if (o.rotation != 0) n2d->set_rotation(static_cast<real_t>(o.rotation * PI / 180.0));
        }
        ClassDB& db = ClassDB::instance();
        const Node& made = *node;
        const ClassInfo* info = db.find(std::type_index(typeid(made)));
        // The first property that did not apply, for classes that leave such objects out.
        std::string refused;
        // Sets one property of the object from the map, its value checked against what a level
        // can use first (ClassDB::check_map_value).
        const auto apply = [&](const std::string& key, const Variant& value) {
            Variant checked = value;
            if (info) {
                MapValueCheck check = db.check_map_value(*info, key, value);
                // A problem may come with a usable value: it is then logged and that value is set
                // in place of the map's. Without a value the property is skipped.
                if (!check.problem.empty()) {
                    warning("map '{}': object {} ('{}', {}): property '{}': {}{}", escape_control(map.path), o.id,
                            escape_control(p.name), escape_control(o.type), escape_control(key), check.problem,
                            check.value ? "" : "; skipped");
                }
                if (!check.value) {
                    if (refused.empty()) refused = fmt::format("property '{}' is out of range", escape_control(key));
                    return;
                }
                checked = std::move(*check.value);
            }
            if (!db.set(*node, key, checked)) {
                warning("map '{}': object {} ('{}'): property '{}' skipped", escape_control(map.path), o.id,
                        escape_control(p.name), escape_control(key));
                if (refused.empty()) refused = fmt::format("property '{}' does not take that value", escape_control(key));
            }
        };
        // Set before the object's own properties, so a "size" property written in the map comes
        // later and replaces this one. A class that exports no size is passed over without a
        // warning.
        if (is_rect && has_exported(*node, "size")) apply("size", o.size);
        if (!o.polygon.empty() && has_exported(*node, "polygon")) {
            Array points;
            for (Vec2 v : o.polygon) points.push_back(v);
            db.set(*node, "polygon", points);
        }
        // The views point at strings held by the map's object, which outlives this set.
        const std::unordered_set<std::string_view> links(o.object_properties.begin(), o.object_properties.end());
        for (const auto& entry : o.properties) {
            const std::string key = entry.key.as_string();
            Variant value = entry.value;
            if (links.count(key)) {
                auto target = by_id.find(static_cast<int>(value.as_int()));
                if (target == by_id.end()) {
                    warning("map '{}': object {} property '{}' refers to missing object {}", escape_control(map.path), o.id,
                            escape_control(key),
                            value.as_int());
                    if (refused.empty()) refused = fmt::format("'{}' names no object of the map", escape_control(key));
                    continue;
                }
                // The fallback must match the name given to the layer node above, or the path
                // would lead nowhere.
                const std::string& target_layer = target->second.layer->name.empty() ? "Objects" : target->second.layer->name;
                // One step up from an object is its layer, two is the root: "../Door_4" within the
                // same layer, "../../Doors/Door_4" in another. The path is only text, so the
                // target need not be built yet.
                value = target->second.layer == p.layer ? fmt::format("../{}", target->second.name)
                                                        : fmt::format("../../{}/{}", target_layer, target->second.name);
            }
            apply(key, value);
        }
        // Checked after all properties were tried, so each bad one has been logged; `refused`
        // names the first. A class that is not strict keeps the object without the refused values.
        if (!refused.empty() && info && info->is_strict_map_input()) {
            warning("map '{}': object {} ('{}', {}) left out: {}", escape_control(map.path), o.id, escape_control(p.name),
                    escape_control(o.type), refused);
            continue;
        }
        // Added only now, so an object that is left out never joins the tree and is freed with
        // `node`.
        layer_node->add_child_node(std::move(node));
    }
    return root;
}

std::unique_ptr<Node2D> MapBuilder::build_level(const std::string& assets_dir, const std::string& key) {
    // Level keys are plain names: no folders, so a key can never reach outside the levels.
    const bool plain = !key.empty() && key.find_first_of("/\\") == std::string::npos && key != "." && key != "..";
    if (!plain) {
        warning("level key '{}' is not a plain name", escape_control(key));
        return nullptr;
    }
    const std::string path = (std::filesystem::path(assets_dir) / "levels" / (key + ".tmj")).string();
    auto map = TiledMap::load(path);
    if (!map) return nullptr;
    auto root = build(*map);
    // The path is kept without the assets folder and the extension: key "cave" is loaded from
    // "levels/cave.tmj" and recorded as "levels/cave".
    if (root) root->set_scene_file_path("levels/" + key);
    return root;
}

}  // namespace engine
