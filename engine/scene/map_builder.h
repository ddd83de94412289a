#pragma once

#include <memory>
#include <string>

#include "engine/render/node2d.h"
#include "engine/scene/tiled_map.h"

namespace engine {

// Builds the node tree of a Tiled map: one TileMapCollision2D per tile layer (tiles collide
// as their tileset says; the layer's "collision_layer" property gives its physics layers,
// default 1, and "collision" false switches it off) with a TileMapLayer child "Tiles" that
// draws it from the sprite sheet named by the tileset's "sprite_sheet" property, and one
// Node2D per object layer holding
// its objects. An object whose type is a registered scene path is instanced there, its
// custom properties applied through ClassDB (unknown ones warn and are skipped); object
// references become node paths relative to the object. Rectangles place the scene at their
// centre and set an exported "size"; polygons set an exported "polygon". Objects without a
// type become plain Node2D markers. Objects of a class registered as strict() are left out
// with a warning when a property does not apply or a reference names no object.
class MapBuilder {
public:
    // Draw order of the map's background colour.
    static constexpr int BACKGROUND_Z_INDEX = -1000;
    // The map's root, named after its file, or null when the map has no usable layers.
    static std::unique_ptr<Node2D> build(const TiledMap& map);
    // Loads `assets/levels/<key>.tmj` under `assets_dir` and builds it; null with a warning.
    static std::unique_ptr<Node2D> build_level(const std::string& assets_dir, const std::string& key);
};

}  // namespace engine
