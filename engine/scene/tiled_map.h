#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/physics/tile_map_collision_2d.h"

namespace engine {

// A map made with the Tiled editor, read from its JSON format (.tmj) with tilesets embedded
// or in .tsj files next to it. Orthogonal maps with tile layers (plain gid arrays), object
// layers and group layers (flattened, offsets added). Loading never throws: problems give a
// warning naming the file and what is wrong, and the part concerned is skipped. Maps are
// outside data, so their size is bounded by the limits below.
class TiledMap {
public:
    // Map and tileset files larger than this are refused (bytes).
    static constexpr size_t MAX_FILE_BYTES = 32u << 20;
    // Group layers nested deeper than this are skipped with what they hold.
    static constexpr int MAX_GROUP_DEPTH = 32;
    // Tiles of all tilesets together; tiles past it are skipped.
    static constexpr int MAX_TOTAL_TILES = 262'144;
    // Cells of all tile layers together; layers past it are skipped.
    static constexpr int64_t MAX_TOTAL_CELLS = 8'000'000;
    // Objects of all object layers together; objects past it are skipped.
    static constexpr int MAX_OBJECTS = 100'000;
    // Points of one polygon object; a longer outline is dropped (its pieces are cut by ear
    // clipping, which grows faster than the square of the points).
    static constexpr size_t MAX_POLYGON_POINTS = 256;
    // Custom properties of one map, layer, tileset, tile or object; the rest are skipped.
    static constexpr size_t MAX_PROPERTIES = 256;
    // Coordinates and sizes beyond this either way (pixels) are read as 0.
    static constexpr double MAX_COORDINATE = 1e9;

    // Gid bits that Tiled uses for flipped tiles.
    static constexpr uint32_t FLIP_HORIZONTAL = 0x80000000u;
    static constexpr uint32_t FLIP_VERTICAL = 0x40000000u;
    static constexpr uint32_t FLIP_DIAGONAL = 0x20000000u;
    static constexpr uint32_t GID_MASK = 0x0FFFFFFFu;

    struct Tile {
        // From the tile's "collision" property ("solid", "one_way", "slope_45_up_right", ...).
        TileCollision collision = TileCollision::NONE;
        Dictionary properties;
    };
    struct Tileset {
        std::string name;
        uint32_t first_gid = 1;
        int tile_width = 0;
        int tile_height = 0;
        int columns = 0;
        int tile_count = 0;
        // The tileset's image as written in the file (relative to the tileset).
        std::string image;
        // Indexed by the tile's id inside the set.
        std::vector<Tile> tiles;
        // The set's custom properties; "sprite_sheet" names the compiled sheet whose frames
        // are its tiles in id order (drawn by MapBuilder).
        Dictionary properties;
    };
    struct Object {
        int id = 0;
        std::string name;
        // The object's type (its "class" in newer files): a scene path when it names a scene.
        std::string type;
        // Top-left corner of rectangles; the point itself for points and polygons (pixels).
        Vec2 position;
        Vec2 size;
        real_t rotation = 0;
        bool point = false;
        bool ellipse = false;
        // Polygon points relative to `position`.
        std::vector<Vec2> polygon;
        Dictionary properties;
        // Names of properties whose value is the id of another object of the map.
        std::vector<std::string> object_properties;
    };
    enum class LayerKind { TILES, OBJECTS };
    struct Layer {
        LayerKind kind = LayerKind::TILES;
        std::string name;
        int id = 0;
        int width = 0;
        int height = 0;
        Vec2 offset;
        // Tiled's parallax factors ("parallaxx", "parallaxy"; groups multiply theirs in): 1 moves
        // with the world, 0 stays on the screen.
        Vec2 parallax{1, 1};
        bool visible = true;
        // Row-major gids with flip bits (tile layers).
        std::vector<uint32_t> gids;
        std::vector<Object> objects;
        Dictionary properties;
    };

    std::string path;
    int width = 0;
    int height = 0;
    int tile_width = 0;
    int tile_height = 0;
    Dictionary properties;
    // The map's background colour ("backgroundcolor"), if it has one.
    std::optional<Color> background_color;
    std::vector<Tileset> tilesets;
    std::vector<Layer> layers;

    // Reads a map file; nullopt (with a warning) when it cannot be used at all.
    static std::optional<TiledMap> load(const std::string& path);
    // Reads map text; `path` names the file in warnings and locates external tilesets.
    static std::optional<TiledMap> parse(std::string_view text, const std::string& path);

    // The tile of a gid (flip bits ignored), or null for empty cells and unknown gids.
    const Tile* tile_for_gid(uint32_t gid) const;
    // The collision of a gid, mirrored for horizontally flipped tiles.
    TileCollision collision_for_gid(uint32_t gid) const;
    // The tileset holding a gid, or null.
    const Tileset* tileset_for_gid(uint32_t gid) const;
    const Object* find_object(int id) const;
    const Layer* find_layer(std::string_view name) const;
};

}  // namespace engine
