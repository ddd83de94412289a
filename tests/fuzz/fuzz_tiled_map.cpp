// libFuzzer target for the Tiled map reader (levels and rooms are files anyone can edit). A map
// that loads must keep within the reader's limits and answer lookups for every gid it holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/tiled_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    static const bool quiet = [] {
        engine::set_log_sink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // External tilesets resolve beside this path, which holds none.
    const auto map = engine::TiledMap::parse(text, "/nonexistent/fuzz.tmj");
    if (!map) return 0;
    size_t tiles = 0;
    for (const auto& set : map->tilesets) tiles += set.tiles.size();
    if (tiles > static_cast<size_t>(engine::TiledMap::MAX_TOTAL_TILES)) std::abort();
    int64_t cells = 0;
    size_t objects = 0;
    for (const auto& layer : map->layers) {
        cells += static_cast<int64_t>(layer.gids.size());
        objects += layer.objects.size();
        if (!std::isfinite(layer.offset.x) || !std::isfinite(layer.offset.y)) std::abort();
        for (uint32_t gid : layer.gids) (void)map->collision_for_gid(gid);
        for (const auto& o : layer.objects) {
            if (!std::isfinite(o.position.x) || !std::isfinite(o.position.y)) std::abort();
            (void)map->find_object(o.id);
        }
    }
    if (cells > engine::TiledMap::MAX_TOTAL_CELLS) std::abort();
    if (objects > static_cast<size_t>(engine::TiledMap::MAX_OBJECTS)) std::abort();
    return 0;
}
