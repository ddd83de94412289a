/*
 * Turns the text of a Tiled map into a TiledMap and answers gid lookups on it. load() reads the
 * file under a size limit and hands the text to parse(), which checks the map's header, then lets
 * one Reader take in tilesets and layers while it counts them against map-wide budgets. Tilesets
 * are sorted before any gid is looked up, since the lookups depend on that order. A bad header
 * gives up the whole map; a bad tileset, layer or property costs only that part and a warning.
 */
#include "engine/scene/tiled_map.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "engine/io/json.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Maps larger than this many cells per layer are refused (a corrupt size, not a level).
constexpr int64_t MAX_LAYER_CELLS = 4'000'000;

// Reads a map or tileset file of at most TiledMap::MAX_FILE_BYTES into `text`; false with a
// warning ("<where>: cannot read <what>: why") when it is missing, too large, unreadable or not a
// regular file (a FIFO or a device is refused, never waited on).
bool read_limited(const std::filesystem::path& file, const std::string& where, const std::string& what,
                  std::string& text) {
    const FileError error = DurableFile::read_all(file.string(), text, TiledMap::MAX_FILE_BYTES);
    if (error == FileError::OK) return true;
    // The size is asked for again only for the message; if that fails too, the text says "more"
    // instead of a number.
    if (error == FileError::TOO_LARGE) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        warning("{}: cannot read {}: it has {} bytes, more than the {} a map may have", escape_control(where),
                escape_control(what), ec ? std::string("more") : std::to_string(size), TiledMap::MAX_FILE_BYTES);
    } else if (const auto kind = error == FileError::CANT_OPEN ? DurableFile::irregular_entry(file.string())
                                                               : std::nullopt) {
        warning("{}: cannot read {}: it is {}, not a regular file", escape_control(where), escape_control(what), *kind);
    } else {
        warning("{}: cannot read {}: {}", escape_control(where), escape_control(what), file_error_name(error));
    }
    return false;
}

// The editor writes colours as #AARRGGBB; elsewhere they are #RRGGBBAA.
std::string editor_color_text(std::string text) {
    // "#80FF0000" (alpha 80, red) becomes "#FF000080": the six digits from index 3 come first,
    // then the two at index 1. Other lengths, such as "#RRGGBB", pass through unchanged.
    if (text.size() == 9 && text[0] == '#') text = "#" + text.substr(3) + text.substr(1, 2);
    return text;
}

// Reads the parts of one map. The budgets add up over all its tilesets and layers, so a map needs
// one Reader for its whole parse and a second map needs a new one.
class Reader {
public:
    explicit Reader(const std::string& path) : path_(path) {}

    // The message is formatted first and then passed on as an argument, so braces in a name from
    // the file are never taken for format fields.
    template <class... Args>
    void warn(fmt::format_string<Args...> format, Args&&... args) const {
        // Names and values quoted from the file are outside text.
        warning("map '{}': {}", escape_control(path_), escape_control(fmt::format(format, std::forward<Args>(args)...)));
    }

    // Gives null for a value that is not an object as well as for a missing key, so the getters
    // below can be called on any JSON value without a check first.
    static const json* member(const json& object, const char* key) {
        if (!object.is_object()) return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // Goes through double so that 32 and 32.0 both work; fractions are cut towards zero (3.9 gives
    // 3). The bounds lie inside the range of a 32-bit int, which keeps the cast defined. A wrong
    // type or a number outside them gives the fallback without a warning.
    static int get_int(const json& object, const char* key, int fallback) {
        const json* v = member(object, key);
        if (!v || !v->is_number()) return fallback;
        const double d = v->get<double>();
        if (!(d >= -2e9 && d <= 2e9)) return fallback;
        return static_cast<int>(d);
    }
    // A coordinate in pixels; values beyond ±TiledMap::MAX_COORDINATE give `fallback` with a
    // warning naming `where`.
    real_t get_real(const json& object, const char* key, real_t fallback, const std::string& where) const {
        const json* v = member(object, key);
        if (!v || !v->is_number()) return fallback;
        const double d = v->get<double>();
        // The test is negated so that a NaN, which fails every comparison, also ends in the
        // fallback.
        if (!(std::abs(d) <= TiledMap::MAX_COORDINATE)) {
            warn("{}: '{}' of {} is out of range (at most {} either way)", where, key, d, TiledMap::MAX_COORDINATE);
            return fallback;
        }
        return static_cast<real_t>(d);
    }
    static std::string get_string(const json& object, const char* key) {
        const json* v = member(object, key);
        return v && v->is_string() ? v->get<std::string>() : std::string();
    }
    static bool get_bool(const json& object, const char* key, bool fallback) {
        const json* v = member(object, key);
        return v && v->is_boolean() ? v->get<bool>() : fallback;
    }

    // Adds the usable properties of `owner` to `out`; a bad entry is skipped and the rest are
    // still read. `object_properties` may be null and is passed only for map objects, the one
    // place where references are collected.
    void read_properties(const json& owner, const std::string& where, Dictionary& out,
                         std::vector<std::string>* object_properties) const {
        const json* list = member(owner, "properties");
        if (!list) return;
        if (!list->is_array()) {
            warn("{}: 'properties' is not a list", where);
            return;
        }
        for (const json& p : *list) {
            // Each property is looked up among the ones before it, so their count is bounded.
            if (out.size() == TiledMap::MAX_PROPERTIES) {
                warn("{}: properties past the first {} are skipped", where, TiledMap::MAX_PROPERTIES);
                break;
            }
            const std::string name = get_string(p, "name");
            const json* value = member(p, "value");
            if (name.empty() || !value) {
                warn("{}: a property without a name or value", where);
                continue;
            }
            std::string type = get_string(p, "type");
            // A property without a type counts as a string, which is the format's default.
            if (type.empty()) type = "string";
            // Colours stay text here, with only their digits reordered. A value whose JSON type
            // does not match its declared type falls through to the warning at the end.
            if (type == "color" && value->is_string()) {
                out.set(name, editor_color_text(value->get<std::string>()));
            } else if ((type == "string" || type == "file") && value->is_string()) {
                out.set(name, value->get<std::string>());
            } else if (type == "int" && value->is_number_integer()) {
                out.set(name, value->get<int64_t>());
            } else if (type == "float" && value->is_number()) {
                // A float accepts a whole number (3 is stored as 3.0), while an int above does not
                // accept 3.0.
                out.set(name, value->get<double>());
            } else if (type == "bool" && value->is_boolean()) {
                out.set(name, value->get<bool>());
            } else if (type == "object" && value->is_number_integer()) {
                out.set(name, value->get<int64_t>());
                // The id is stored as a plain integer, so this list of names is what tells a
                // reference from an ordinary number later.
                if (object_properties) object_properties->push_back(name);
            } else {
                warn("{}: property '{}' of type '{}' has an unusable value", where, name, type);
            }
        }
    }

    // Fills `set` from a tileset object, whether embedded in the map or read from its own file.
    // False drops the whole set; once its tiles are allocated, problems cost only single tiles or
    // properties.
    bool read_tileset_body(const json& j, TiledMap::Tileset& set, const std::string& where) {
        set.name = get_string(j, "name");
        set.tile_width = get_int(j, "tilewidth", 0);
        set.tile_height = get_int(j, "tileheight", 0);
        set.columns = get_int(j, "columns", 0);
        set.tile_count = get_int(j, "tilecount", 0);
        set.image = get_string(j, "image");
        read_properties(j, where, set.properties, nullptr);
        // This must come before the casts to size_t below, where a negative count would turn into
        // a huge one.
        if (set.tile_count < 0 || set.tile_count > TiledMap::MAX_TOTAL_TILES) {
            warn("{}: bad tile count {}", where, set.tile_count);
            return false;
        }
        // The budget is charged before the allocation, so a set that does not fit costs no memory.
        if (!take_tiles(static_cast<size_t>(set.tile_count), where)) return false;
        // Each id gets a default tile without collision, because 'tiles' need not list them all
        // and lookups index this vector directly.
        set.tiles.assign(static_cast<size_t>(set.tile_count), {});
        const json* tiles = member(j, "tiles");
        if (!tiles) return true;
        if (!tiles->is_array()) {
            warn("{}: 'tiles' is not a list", where);
            return true;
        }
        for (const json& t : *tiles) {
            const int id = get_int(t, "id", -1);
            if (id < 0 || id >= TiledMap::MAX_TOTAL_TILES) {
                warn("{}: a tile without a valid id", where);
                continue;
            }
            // With 4 tiles and an id of 9, 9 + 1 - 4 = 6 more tiles are charged and the vector
            // grows to 10; ids 4 to 8 become default tiles.
            if (static_cast<size_t>(id) >= set.tiles.size()) {
                // Sets of separate images may number their tiles past the tile count.
                if (!take_tiles(static_cast<size_t>(id) + 1 - set.tiles.size(), where)) continue;
                set.tiles.resize(static_cast<size_t>(id) + 1);
            }
            // Taken only after the resize above, which may move the tiles and would leave an
            // earlier reference dangling.
            TiledMap::Tile& tile = set.tiles[static_cast<size_t>(id)];
            const std::string tile_where = fmt::format("{} tile {}", where, id);
            read_properties(t, tile_where, tile.properties, nullptr);
            if (const Variant* c = tile.properties.find("collision")) {
                const auto kind = tile_collision_from_name(c->as_string());
                if (kind) {
                    tile.collision = *kind;
                } else {
                    warn("{}: unknown collision '{}'", tile_where, c->to_string());
                }
            }
        }
        return true;
    }

    // Reads one entry of the map's tileset list. 'firstgid' is taken from the entry and not from
    // the tileset file, since it depends on the map; it must be positive because gid 0 means an
    // empty cell.
    std::optional<TiledMap::Tileset> read_tileset(const json& entry, size_t index) {
        const std::string where = fmt::format("tileset {}", index);
        TiledMap::Tileset set;
        const int first = get_int(entry, "firstgid", 0);
        if (first <= 0) {
            warn("{}: missing or bad 'firstgid'", where);
            return std::nullopt;
        }
        set.first_gid = static_cast<uint32_t>(first);
        const std::string source = get_string(entry, "source");
        if (source.empty()) {
            if (!read_tileset_body(entry, set, where)) return std::nullopt;
            return set;
        }
        // Tileset files must sit beside the map or below it.
        const std::filesystem::path rel(source);
        // On Windows a path such as "C:set.tsj" is not absolute yet names a drive, hence the
        // second test. The check looks at the text alone, so "a/../set.tsj" is refused even though
        // it would end up beside the map.
        bool safe = !rel.is_absolute() && !rel.has_root_name();
        for (const auto& part : rel) safe = safe && part != "..";
        if (!safe) {
            warn("{}: tileset path '{}' leaves the map's folder", where, source);
            return std::nullopt;
        }
        const auto file = std::filesystem::path(path_).parent_path() / rel;
        std::string text;
        // read_limited() does not go through warn(), so the map's path is put into `where` by
        // hand.
        if (!read_limited(file, fmt::format("map '{}': {}", path_, where), fmt::format("tileset file '{}'", file.string()),
                          text)) {
            return std::nullopt;
        }
        const auto j = Json::parse(text);
        if (!j || !j->is_object()) {
            warn("{}: tileset file '{}' is not a JSON object", where, file.string());
            return std::nullopt;
        }
        if (!read_tileset_body(*j, set, fmt::format("{} ({})", where, source))) return std::nullopt;
        return set;
    }

    // Missing numbers read as 0 and missing text as empty. For an object with a gid, y is moved up
    // by its height to give the top-left corner: y 96 with height 32 becomes 64. The layer's
    // offset is not included yet; read_layers() adds it.
    void read_object(const json& o, TiledMap::Object& out, const std::string& where) const {
        out.id = get_int(o, "id", 0);
        out.name = get_string(o, "name");
        out.type = get_string(o, "type");
        if (out.type.empty()) out.type = get_string(o, "class");
        out.position = {get_real(o, "x", 0, where), get_real(o, "y", 0, where)};
        out.size = {get_real(o, "width", 0, where), get_real(o, "height", 0, where)};
        out.rotation = get_real(o, "rotation", 0, where);
        out.point = get_bool(o, "point", false);
        out.ellipse = get_bool(o, "ellipse", false);
        // Tile objects are anchored at their bottom-left corner.
        if (member(o, "gid")) out.position.y -= out.size.y;
        if (const json* poly = member(o, "polygon")) {
            if (!poly->is_array()) {
                warn("{}: 'polygon' is not a list", where);
            } else if (poly->size() > TiledMap::MAX_POLYGON_POINTS) {
                warn("{}: a polygon of {} points, more than the {} an outline may have, is dropped", where, poly->size(),
                     TiledMap::MAX_POLYGON_POINTS);
            } else {
                // A point with a missing or out-of-range coordinate gets 0 for it and is kept, so
                // the number of points stays as in the file.
                for (const json& p : *poly) {
                    out.polygon.push_back({get_real(p, "x", 0, where), get_real(p, "y", 0, where)});
                }
            }
        }
        read_properties(o, where, out.properties, &out.object_properties);
    }

    // Appends the layers of `list` to the map in file order, calling itself for groups. `offset`
    // and `parallax` are the totals of the enclosing groups: offset (10, 0) with a layer's (5, 2)
    // gives (15, 2), and parallax 0.5 inside 0.5 gives 0.25.
    void read_layers(const json& list, Vec2 offset, Vec2 parallax, TiledMap& map, const std::string& parent, int depth) {
        if (!list.is_array()) {
            warn("{}'layers' is not a list", parent);
            return;
        }
        // The map's own list has depth 0, so the contents of 32 nested groups are read and those
        // of the 33rd are not. This also bounds the recursion, and with it the stack.
        if (depth > TiledMap::MAX_GROUP_DEPTH) {
            warn("{}groups nested deeper than {} levels are skipped", parent, TiledMap::MAX_GROUP_DEPTH);
            return;
        }
        for (const json& l : list) {
            const std::string type = get_string(l, "type");
            TiledMap::Layer layer;
            layer.name = get_string(l, "name");
            layer.id = get_int(l, "id", 0);
            layer.visible = get_bool(l, "visible", true);
            const std::string where = fmt::format("layer '{}'", layer.name);
            layer.offset = offset + Vec2(get_real(l, "offsetx", 0, where), get_real(l, "offsety", 0, where));
            layer.parallax = parallax * Vec2(get_real(l, "parallaxx", 1, where), get_real(l, "parallaxy", 1, where));
            read_properties(l, where, layer.properties, nullptr);
            // A group leaves no layer of its own in the map; only its offset and parallax live on
            // in the layers inside it.
            if (type == "group") {
                if (const json* inner = member(l, "layers")) read_layers(*inner, layer.offset, layer.parallax, map, where + ": ", depth + 1);
                continue;
            }
            if (type == "tilelayer") {
                layer.kind = TiledMap::LayerKind::TILES;
                layer.width = get_int(l, "width", 0);
                layer.height = get_int(l, "height", 0);
                const std::string encoding = get_string(l, "encoding");
                const json* data = member(l, "data");
                if (!encoding.empty() && encoding != "csv") {
                    warn("{}: encoding '{}' is not supported (save tile layers as CSV)", where, encoding);
                    continue;
                }
                // Multiplied in 64 bits: get_int() lets through up to 2e9 for each side, whose
                // product of 4e18 overflows an int but fits here.
                const int64_t cells = int64_t{layer.width} * layer.height;
                if (layer.width <= 0 || layer.height <= 0 || cells > MAX_LAYER_CELLS) {
                    warn("{}: bad size {} x {}", where, layer.width, layer.height);
                    continue;
                }
                // Each layer may have 4,000,000 cells, so two of that size fill the map's budget
                // exactly and a third is skipped. Comparing with what is left avoids adding before
                // the check.
                if (cells > TiledMap::MAX_TOTAL_CELLS - total_cells_) {
                    warn("{}: skipped, the map's tile layers would have more than {} cells", where,
                         TiledMap::MAX_TOTAL_CELLS);
                    continue;
                }
                total_cells_ += cells;
                // The count must match exactly, since the gids are stored row by row and found by
                // position alone.
                if (!data || !data->is_array() || static_cast<int64_t>(data->size()) != cells) {
                    warn("{}: 'data' must list {} tiles", where, cells);
                    continue;
                }
                layer.gids.reserve(static_cast<size_t>(cells));
                bool ok = true;
                for (const json& g : *data) {
                    // The library keeps signed and unsigned integers apart, so a signed value is
                    // accepted too as long as it is not negative.
                    if (!g.is_number_unsigned() && !(g.is_number_integer() && g.get<int64_t>() >= 0)) {
                        ok = false;
                        break;
                    }
                    const uint64_t v = g.get<uint64_t>();
                    // A gid has 32 bits including its flip flags; a larger number would be cut by
                    // the cast and name some other tile.
                    if (v > 0xFFFFFFFFull) {
                        ok = false;
                        break;
                    }
                    layer.gids.push_back(static_cast<uint32_t>(v));
                }
                // One bad entry drops the whole layer, as leaving it out would shift all the cells
                // after it. The flag is needed because `break` leaves only the inner loop.
                if (!ok) {
                    warn("{}: 'data' holds something other than tile numbers", where);
                    continue;
                }
                map.layers.push_back(std::move(layer));
            } else if (type == "objectgroup") {
                layer.kind = TiledMap::LayerKind::OBJECTS;
                const json* objects = member(l, "objects");
                // The layer is still added, without objects, when its list is missing or unusable.
                if (objects && !objects->is_array()) {
                    warn("{}: 'objects' is not a list", where);
                } else if (objects) {
                    for (const json& o : *objects) {
                        // Ends only this layer's list. Later object layers are still added with
                        // their names and properties, but without objects.
                        if (total_objects_ == TiledMap::MAX_OBJECTS) {
                            warn("{}: objects beyond the map's {} are skipped", where, TiledMap::MAX_OBJECTS);
                            break;
                        }
                        ++total_objects_;
                        TiledMap::Object object;
                        read_object(o, object, fmt::format("{} object {}", where, get_int(o, "id", 0)));
                        // From here on the position is in map coordinates. The layer keeps its
                        // offset as well, so adding it to the objects again would move them twice.
                        object.position += layer.offset;
                        layer.objects.push_back(std::move(object));
                    }
                }
                map.layers.push_back(std::move(layer));
            } else if (type != "imagelayer") {
                // Image layers are left out silently; any other unknown type gets a warning.
                warn("{}: unknown layer type '{}'", where, type);
            }
        }
    }

private:
    // Counts `count` more tiles against the map's budget; false with a warning when over it.
    bool take_tiles(size_t count, const std::string& where) {
        // total_tiles_ never exceeds the limit, so the unsigned subtraction cannot wrap. Nothing
        // is charged when the answer is false.
        if (count > static_cast<size_t>(TiledMap::MAX_TOTAL_TILES) - total_tiles_) {
            warn("{}: the map's tilesets would have more than {} tiles", where, TiledMap::MAX_TOTAL_TILES);
            return false;
        }
        total_tiles_ += count;
        return true;
    }

    // Only a reference, so the string given to the constructor must outlive the Reader.
    const std::string& path_;
    size_t total_tiles_ = 0;
    int64_t total_cells_ = 0;
    int total_objects_ = 0;
};

}  // namespace

std::optional<TiledMap> TiledMap::load(const std::string& path) {
    std::string text;
    if (!read_limited(path, fmt::format("map '{}'", path), "the file", text)) return std::nullopt;
    return parse(text, path);
}

// Header problems return nullopt before any layer is read. After that only a missing 'layers' does
// so, and a map whose layers were all skipped is still returned.
std::optional<TiledMap> TiledMap::parse(std::string_view text, const std::string& path) {
    Reader r(path);
    // load() has already limited the file, but parse() can also be called directly with text of
    // any length.
    if (text.size() > MAX_FILE_BYTES) {
        r.warn("{} bytes of text, more than the {} a map may have", text.size(), MAX_FILE_BYTES);
        return std::nullopt;
    }
    std::string error;
    const auto parsed = Json::parse(text, &error);
    if (!parsed) {
        r.warn("not valid JSON ({})", error);
        return std::nullopt;
    }
    const json& j = *parsed;
    if (!j.is_object()) {
        r.warn("the top level is not an object");
        return std::nullopt;
    }
    // A map that names no orientation is taken as orthogonal.
    const std::string orientation = Reader::get_string(j, "orientation");
    if (!orientation.empty() && orientation != "orthogonal") {
        r.warn("orientation '{}' is not supported", orientation);
        return std::nullopt;
    }
    // Tiled stores the tile layers of infinite maps in chunks instead of the single 'data' array
    // that read_layers() expects.
    if (Reader::get_bool(j, "infinite", false)) {
        r.warn("infinite maps are not supported");
        return std::nullopt;
    }
    TiledMap map;
    map.path = path;
    map.width = Reader::get_int(j, "width", 0);
    map.height = Reader::get_int(j, "height", 0);
    map.tile_width = Reader::get_int(j, "tilewidth", 0);
    map.tile_height = Reader::get_int(j, "tileheight", 0);
    if (map.width <= 0 || map.height <= 0 || int64_t{map.width} * map.height > MAX_LAYER_CELLS) {
        r.warn("bad map size {} x {}", map.width, map.height);
        return std::nullopt;
    }
    if (map.tile_width <= 0 || map.tile_height <= 0 || map.tile_width > 4096 || map.tile_height > 4096) {
        r.warn("bad tile size {} x {}", map.tile_width, map.tile_height);
        return std::nullopt;
    }
    r.read_properties(j, "map", map.properties, nullptr);
    if (const std::string bg = Reader::get_string(j, "backgroundcolor"); !bg.empty()) {
        map.background_color = Color::parse(editor_color_text(bg));
        // A bad colour only leaves the map without a background; loading goes on.
        if (!map.background_color) r.warn("bad background colour '{}'", bg);
    }
    if (const json* sets = Reader::member(j, "tilesets")) {
        if (!sets->is_array()) {
            r.warn("'tilesets' is not a list");
        } else {
            for (size_t i = 0; i < sets->size(); ++i) {
                // A failed set is left out and the others keep their gids, so cells that used it
                // are reported by the check further down.
                if (auto set = r.read_tileset((*sets)[i], i)) map.tilesets.push_back(std::move(*set));
            }
        }
    }
    // tileset_for_gid() relies on ascending first gids, and the file's order is not trusted to
    // give them. This has to happen before the cell check below.
    std::sort(map.tilesets.begin(), map.tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.first_gid < b.first_gid; });
    const json* layers = Reader::member(j, "layers");
    if (!layers) {
        r.warn("no 'layers'");
        return std::nullopt;
    }
    r.read_layers(*layers, {}, {1, 1}, map, "", 0);
    // Only a check: cells with unknown tiles stay in the layer, and lookups give null for them.
    // One warning per layer is enough, so the loop stops at the first.
    for (const Layer& layer : map.layers) {
        if (layer.kind != LayerKind::TILES) continue;
        for (uint32_t gid : layer.gids) {
            if ((gid & GID_MASK) != 0 && !map.tile_for_gid(gid)) {
                r.warn("layer '{}': tile {} belongs to no tileset", layer.name, gid & GID_MASK);
                break;
            }
        }
    }
    return map;
}

// The last set that starts at or below the gid wins, which needs `tilesets` sorted by first gid.
// With sets starting at 1 and 101, gid 150 gives the second. The set's end is not checked here, so
// a gid past its last tile still returns it.
const TiledMap::Tileset* TiledMap::tileset_for_gid(uint32_t gid) const {
    gid &= GID_MASK;
    if (gid == 0) return nullptr;
    const Tileset* owner = nullptr;
    for (const Tileset& set : tilesets) {
        if (set.first_gid <= gid) owner = &set;
    }
    return owner;
}

const TiledMap::Tile* TiledMap::tile_for_gid(uint32_t gid) const {
    const Tileset* owner = tileset_for_gid(gid);
    gid &= GID_MASK;
    if (!owner) return nullptr;
    // Cannot go below zero, as the owner starts at or below the gid. Gid 150 in a set starting at
    // 101 is local tile 49, and the next line catches ids past the set's end.
    const uint32_t local = gid - owner->first_gid;
    if (local >= owner->tiles.size()) return nullptr;
    return &owner->tiles[local];
}

TileCollision TiledMap::collision_for_gid(uint32_t gid) const {
    const Tile* tile = tile_for_gid(gid);
    if (!tile) return TileCollision::NONE;
    // Tests the full gid, as tile_for_gid() masks only its own copy. Vertical and diagonal flips
    // do not change the collision.
    return (gid & FLIP_HORIZONTAL) ? mirrored_tile_collision(tile->collision) : tile->collision;
}

// Searches all layers in order and returns the first match. The pointer leads into `layers`, so it
// is valid only until they or their objects change.
const TiledMap::Object* TiledMap::find_object(int id) const {
    for (const Layer& layer : layers) {
        for (const Object& o : layer.objects) {
            if (o.id == id) return &o;
        }
    }
    return nullptr;
}

// With equal names the first layer wins. Groups are flattened while reading, so their names are
// not found here.
const TiledMap::Layer* TiledMap::find_layer(std::string_view name) const {
    for (const Layer& layer : layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

}  // namespace engine
