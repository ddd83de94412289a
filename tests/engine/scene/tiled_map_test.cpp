/*
 * Feeds small hand-written Tiled maps through TiledMap and MapBuilder and checks both the results
 * and the warnings. The first half covers parsing: tiles, flips, malformed input and the limits on
 * depth, tiles, cells, objects, properties, polygon points and file size. The second half builds
 * node trees from parsed maps and checks names, positions, exported fields, parallax and drawing
 * order. Helpers assemble the JSON text, and a ScopedLogCapture made before the call under test
 * collects its warnings. Builder tests depend on the suite's set-up, which registers the classes
 * and the crate scene that map objects name as their type.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/render/parallax_layer.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/tiled_map.h"

namespace engine::test {
namespace {

// A 4 x 2 map with one embedded tileset (tile 0 solid, tile 1 one-way with a property).
std::string small_map(const std::string& layers, const std::string& extra = "") {
    // `extra` lands in front of the tilesets, so a non-empty one must end with a comma. With
    // firstgid 1, tile 0 is gid 1 (solid) and tile 1 is gid 2 (a slope rising right, with a hazard
    // flag).
    return R"({"orientation":"orthogonal","width":4,"height":2,"tilewidth":8,"tileheight":8,)" + extra +
           R"("tilesets":[{"firstgid":1,"name":"t","tilewidth":8,"tileheight":8,"tilecount":2,"columns":2,
             "tiles":[{"id":0,"properties":[{"name":"collision","type":"string","value":"solid"}]},
                      {"id":1,"properties":[{"name":"collision","type":"string","value":"slope_45_up_right"},
                                            {"name":"hazard","type":"bool","value":true}]}]}],
           "layers":)" + layers + "}";
}

// 2147483650 is 2 with the top bit set, which is how Tiled marks a tile flipped horizontally. It
// is the fourth cell of the top row; the bottom row is solid.
const std::string GOOD_TILES =
    R"([{"type":"tilelayer","name":"Solid","width":4,"height":2,"data":[0,0,0,2147483650,1,1,1,1]}])";

TEST(TiledMapTest, ReadsTilesCollisionsFlipsAndProperties) {
    ScopedLogCapture log;
    const auto map = TiledMap::parse(small_map(GOOD_TILES), "small.tmj");
    ASSERT_TRUE(map);
    EXPECT_TRUE(log.warnings().empty()) << ::testing::PrintToString(log.warnings());
    ASSERT_EQ(map->layers.size(), 1u);
    const auto& gids = map->layers[0].gids;
    EXPECT_EQ(map->collision_for_gid(gids[4]), TileCollision::SOLID);
    // The flipped slope rises the other way.
    EXPECT_EQ(map->collision_for_gid(gids[3]), TileCollision::SLOPE_45_UP_LEFT);
    // The gid still carries its flip bit here, so the lookup has to mask it off to reach tile 1.
    // Gid 0 means an empty cell and yields no tile.
    EXPECT_TRUE(map->tile_for_gid(gids[3])->properties.get("hazard", false).as_bool());
    EXPECT_EQ(map->tile_for_gid(0), nullptr);
}

TEST(TiledMapTest, MalformedMapsWarnNamingFileAndProblem) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        const char* warning;
    };
    // `loads` separates two kinds of trouble. A map whose frame is unusable (syntax, size,
    // orientation, no layer list) gives no map at all; a bad layer, tile, property or tileset
    // costs a warning while the rest still loads. Most cases have one defect, so the expected text
    // points at it.
    const std::vector<Case> cases = {
        {"not JSON", "{\"width\": 4,", false, "not valid JSON"},
        {"not an object", "[1, 2]", false, "top level is not an object"},
        {"no size", R"({"tilewidth":8,"tileheight":8,"layers":[]})", false, "bad map size"},
        {"bad tile size", R"({"width":2,"height":2,"tilewidth":0,"tileheight":8,"layers":[]})", false,
         "bad tile size"},
        {"infinite", R"({"width":2,"height":2,"tilewidth":8,"tileheight":8,"infinite":true,"layers":[]})",
         false, "infinite maps"},
        {"isometric", R"({"orientation":"isometric","width":2,"height":2,"tilewidth":8,"tileheight":8,"layers":[]})",
         false, "orientation 'isometric'"},
        {"no layers", R"({"width":2,"height":2,"tilewidth":8,"tileheight":8})", false, "no 'layers'"},
        {"short data", small_map(R"([{"type":"tilelayer","name":"L","width":4,"height":2,"data":[1,1]}])"), true,
         "layer 'L': 'data' must list 8 tiles"},
        {"text in data", small_map(R"([{"type":"tilelayer","name":"L","width":4,"height":2,"data":[1,1,1,1,1,1,1,"x"]}])"),
         true, "holds something other than tile numbers"},
        {"compressed", small_map(R"([{"type":"tilelayer","name":"L","width":4,"height":2,"encoding":"base64","data":"AAAA"}])"),
         true, "encoding 'base64' is not supported"},
        {"unknown gid", small_map(R"([{"type":"tilelayer","name":"L","width":4,"height":2,"data":[9,0,0,0,0,0,0,0]}])"),
         true, "tile 9 belongs to no tileset"},
        {"bad property", small_map("[]", R"("properties":[{"name":"n","type":"int","value":"seven"}],)"), true,
         "property 'n' of type 'int' has an unusable value"},
        {"tileset outside", R"({"width":2,"height":2,"tilewidth":8,"tileheight":8,
            "tilesets":[{"firstgid":1,"source":"../../secret.tsj"}],"layers":[]})", true, "leaves the map's folder"},
        {"missing tileset", R"({"width":2,"height":2,"tilewidth":8,"tileheight":8,
            "tilesets":[{"firstgid":1,"source":"nowhere.tsj"}],"layers":[]})", true, "cannot read tileset file"},
        {"unknown collision", R"({"width":2,"height":2,"tilewidth":8,"tileheight":8,"tilesets":[{"firstgid":1,
            "tilecount":1,"tiles":[{"id":0,"properties":[{"name":"collision","value":"lava"}]}]}],"layers":[]})",
         true, "unknown collision 'lava'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        const auto map = TiledMap::parse(c.text, "bad.tmj");
        EXPECT_EQ(map.has_value(), c.loads);
        // Stops here when nothing was logged, since the messages below read the first warning.
        ASSERT_FALSE(log.warnings().empty());
        EXPECT_TRUE(log.has_warning("map 'bad.tmj'")) << log.warnings()[0];
        EXPECT_TRUE(log.has_warning(c.warning)) << log.warnings()[0];
    }
}

// A map of `layers` (JSON list text) with the given tilesets (JSON list text).
std::string bare_map(const std::string& layers, const std::string& tilesets = "[]") {
    return R"({"width":4,"height":2,"tilewidth":8,"tileheight":8,"tilesets":)" + tilesets + R"(,"layers":)" +
           layers + "}";
}

// `depth` group layers, each inside the one before, around one object layer.
std::string nested_groups(int depth) {
    // Each round opens a list and an object, and `close` collects the matching ends, so the text
    // stays balanced. The JSON therefore nests twice as deep as the groups: 9,500 groups make
    // about 19,000 levels.
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += R"([{"type":"group","name":"g","layers":)";
        close += "}]";
    }
    return bare_map(open + R"([{"type":"objectgroup","name":"Deep","objects":[]}])" + close);
}

TEST(TiledMapTest, HostileMapsStayWithinTheLimits) {
    {
        SCOPED_TRACE("groups nested past the depth limit are skipped, without exhausting the stack");
        // One depth is just past the group limit, the other deep enough to strain a recursive
        // reader. Either outcome is accepted, no map or a map without the deep layer, as long as a
        // warning is logged.
        for (int depth : {TiledMap::MAX_GROUP_DEPTH + 5, 9'500}) {
            ScopedLogCapture log;
            const auto map = TiledMap::parse(nested_groups(depth), "deep.tmj");
            if (map) {
                EXPECT_FALSE(map->find_layer("Deep"));
            }
            EXPECT_FALSE(log.warnings().empty());
        }
        ScopedLogCapture log;
        // At exactly the limit the layer must still be found and nothing logged, which pins the
        // boundary from the other side.
        const auto map = TiledMap::parse(nested_groups(TiledMap::MAX_GROUP_DEPTH), "deep.tmj");
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->find_layer("Deep"));
        EXPECT_TRUE(log.warnings().empty()) << ::testing::PrintToString(log.warnings());
    }
    {
        SCOPED_TRACE("tile ids far past the tile count cannot claim memory beyond the tile budget");
        std::string sets = "[";
        for (int i = 0; i < 200; ++i) {
            if (i) sets += ",";
            // Every set declares one tile but lists id 200000. If storage grew to reach that id,
            // one set would need 200,001 slots and fit the budget of 262,144, but 200 sets would
            // need about 40 million. First gids lie a million apart, so the sets' ranges do not
            // overlap.
            sets += fmt::format(R"({{"firstgid":{},"name":"s{}","tilecount":1,"tiles":[{{"id":200000}}]}})",
                                1 + i * 1'000'000, i);
        }
        sets += "]";
        ScopedLogCapture log;
        const auto map = TiledMap::parse(bare_map("[]", sets), "sets.tmj");
        ASSERT_TRUE(map);
        size_t tiles = 0;
        for (const auto& set : map->tilesets) tiles += set.tiles.size();
        EXPECT_LE(tiles, static_cast<size_t>(TiledMap::MAX_TOTAL_TILES));
        EXPECT_TRUE(log.has_warning("more than 262144 tiles"));
    }
    {
        SCOPED_TRACE("tile layers past the cell budget are skipped");
        std::string layers = "[";
        for (int i = 0; i < 3; ++i) {
            // Each layer declares 2000 x 2000 = 4 million cells. L0 and L1 together reach the 8
            // million allowed exactly, and L2 is the first to exceed it. The data lists are empty,
            // so the budget has to be taken from the declared size.
            layers += fmt::format(R"({}{{"type":"tilelayer","name":"L{}","width":2000,"height":2000,"data":[]}})",
                                  i ? "," : "", i);
        }
        layers += "]";
        ScopedLogCapture log;
        ASSERT_TRUE(TiledMap::parse(bare_map(layers), "cells.tmj"));
        EXPECT_TRUE(log.has_warning("layer 'L2': skipped, the map's tile layers would have more than 8000000 cells"));
    }
    {
        SCOPED_TRACE("objects past the object limit are skipped");
        std::string objects = "[";
        // Three objects more than allowed, so the list must stop at the limit and keep the ones
        // before it.
        for (int i = 0; i < TiledMap::MAX_OBJECTS + 3; ++i) objects += fmt::format("{}{{\"id\":{}}}", i ? "," : "", i + 1);
        objects += "]";
        ScopedLogCapture log;
        const auto map = TiledMap::parse(bare_map(R"([{"type":"objectgroup","name":"O","objects":)" + objects + "}]"),
                                         "objects.tmj");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->layers[0].objects.size(), static_cast<size_t>(TiledMap::MAX_OBJECTS));
        EXPECT_TRUE(log.has_warning("objects beyond the map's 100000 are skipped"));
    }
    {
        SCOPED_TRACE("coordinates beyond the range are refused by name, never infinite");
        ScopedLogCapture log;
        // 1e39, 5e38 and 1e40 fit a double but not a float, whose largest value is about 3.4e38.
        // Each number is judged by itself: a refused one becomes 0, while its neighbours, such as
        // height 4 and the point's y of 2, are kept.
        const auto map = TiledMap::parse(
            bare_map(R"([{"type":"objectgroup","name":"O","offsetx":1e300,"objects":[
                {"id":1,"x":1e39,"y":-1e39,"width":5e38,"height":4,"polygon":[{"x":1e40,"y":2}]}]}])"),
            "far.tmj");
        ASSERT_TRUE(map);
        const TiledMap::Object& o = map->layers[0].objects[0];
        EXPECT_EQ(o.position, Vec2(0, 0));
        EXPECT_EQ(o.size, Vec2(0, 4));
        EXPECT_EQ(o.polygon.at(0), Vec2(0, 2));
        EXPECT_TRUE(log.has_warning("'x' of 1e+39 is out of range"));
        EXPECT_TRUE(log.has_warning("layer 'O': 'offsetx' of 1e+300 is out of range"));
    }
}

TEST(TiledMapTest, PropertiesPastTheLimitAreSkippedWithAWarning) {
    // 100 000 properties on one object took 33 s: each was looked up among those before it.
    std::string properties = "[";
    // Even numbers are object references and odd ones are ints, so both kinds compete for the same
    // allowance.
    for (int i = 0; i < 100'000; ++i) {
        properties += fmt::format(R"({}{{"name":"p{}","type":"{}","value":{}}})", i ? "," : "", i,
                                  i % 2 ? "int" : "object", i);
    }
    properties += "]";
    const std::string objects = R"([{"type":"objectgroup","name":"O","objects":[{"id":1,"name":"Many","point":true,
        "properties":)" + properties + "}]}]";
    ScopedLogCapture log;
    const auto map = TiledMap::parse(small_map(objects), "many_properties.tmj");
    ASSERT_TRUE(map);
    const TiledMap::Object* many = map->find_object(1);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->properties.size(), TiledMap::MAX_PROPERTIES);
    // The first 256 are p0 to p255, so p255 is the last one in. The references among them are the
    // even ones, p0 to p254, which makes 128; they are counted in the general properties as well.
    EXPECT_TRUE(many->properties.has("p255"));
    EXPECT_FALSE(many->properties.has("p256"));
    EXPECT_EQ(many->object_properties.size(), TiledMap::MAX_PROPERTIES / 2);
    EXPECT_TRUE(log.has_warning("properties past the first 256 are skipped"));
}

TEST(TiledMapTest, PolygonsOfMorePointsThanAnOutlineMayHaveAreDropped) {
    // Covers the largest outline allowed, the first one too large and one far beyond.
    for (const size_t points : {TiledMap::MAX_POLYGON_POINTS, TiledMap::MAX_POLYGON_POINTS + 1, size_t{100'000}}) {
        SCOPED_TRACE(points);
        std::string outline = "[";
        for (size_t i = 0; i < points; ++i) outline += fmt::format(R"({}{{"x":{},"y":{}}})", i ? "," : "", i, i % 2);
        outline += "]";
        const std::string objects = R"([{"type":"objectgroup","name":"O","objects":[{"id":1,"name":"Shape","polygon":)" +
                                    outline + "}]}]";
        ScopedLogCapture log;
        const auto map = TiledMap::parse(small_map(objects), "polygons.tmj");
        ASSERT_TRUE(map);
        const bool kept = points <= TiledMap::MAX_POLYGON_POINTS;
        // An outline over the limit is dropped whole, not cut short, since a truncated one would
        // be a different shape. The object itself stays in the map with an empty polygon.
        EXPECT_EQ(map->find_object(1)->polygon.size(), kept ? points : 0u);
        EXPECT_EQ(log.has_warning("is dropped"), !kept);
    }
}

TEST(TiledMapTest, FilesLargerThanTheLimitAreRefusedBeforeReading) {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // files.
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("tiled_limit_{}", ::getpid());
    std::filesystem::create_directories(dir);
    const auto big = dir / "big.tmj";
    {
        // The file begins as a valid map, so a refusal cannot be blamed on a missing or empty
        // file. The block closes the stream, and so flushes it, before the file is resized.
        std::ofstream out(big, std::ios::binary);
        out << bare_map("[]");
    }
    // A sparse file: large on paper, cheap to make.
    std::filesystem::resize_file(big, TiledMap::MAX_FILE_BYTES + 1);
    const auto tileset = dir / "sets.tmj";
    {
        std::ofstream out(tileset, std::ios::binary);
        // Uses the oversized file as a tileset, to show that the limit also holds for files a map
        // refers to. There the map itself still loads, only without that set.
        out << bare_map("[]", R"([{"firstgid":1,"source":"big.tmj"}])");
    }
    ScopedLogCapture log;
    EXPECT_FALSE(TiledMap::load(big.string()));
    EXPECT_TRUE(log.has_warning("more than the 33554432 a map may have"));
    const auto map = TiledMap::load(tileset.string());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->tilesets.empty());
    EXPECT_TRUE(log.has_warning("cannot read tileset file"));
    std::filesystem::remove_all(dir);
}

// A scene with exported fields, as a game object would have.
class Crate : public Node2D {
public:
    using Node2D::Node2D;
    // These defaults matter to the tests: a field that the map does not mention must keep its
    // value from here.
    int coins = 3;
    std::string colour = "brown";
    std::string partner;
    Vec2 size;
};

class MapBuilderTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The property names bound here are the ones a
    // map may set on a crate; the scene name is what an object gives as its type.
    static void SetUpTestSuite() {
        register_engine_classes();
        ClassDB::instance()
            .register_class<Crate>("Crate")
            .property("coins", &Crate::coins)
            .property("colour", &Crate::colour)
            .property("partner", &Crate::partner)
            .property("size", &Crate::size);
        SceneRegistry::instance().register_scene("test/crate", [] { return std::make_unique<Crate>("Crate"); });
    }
};

TEST_F(MapBuilderTest, ObjectPropertiesOverrideExportedFields) {
    // Covers an object with a size and properties, one using "class" in place of "type" and having
    // no name, an untyped marker, and one of an unknown type. Object 1 refers to object 2 before
    // that one appears, so references cannot be settled in a single pass over the list.
    const std::string objects = R"([{"type":"objectgroup","name":"Things","objects":[
        {"id":1,"name":"Big","type":"test/crate","x":16,"y":8,"width":32,"height":16,"properties":[
            {"name":"coins","type":"int","value":12},
            {"name":"partner","type":"object","value":2},
            {"name":"weight","type":"float","value":2.5}]},
        {"id":2,"name":"","class":"test/crate","x":4,"y":4,"point":true},
        {"id":3,"name":"Start","type":"","x":1,"y":2,"point":true},
        {"id":4,"name":"Odd","type":"test/missing","x":0,"y":0,"point":true}]}])";
    ScopedLogCapture log;
    const auto map = TiledMap::parse(small_map(objects), "objects.tmj");
    ASSERT_TRUE(map);
    auto root = MapBuilder::build(*map);
    ASSERT_TRUE(root);
    auto* big = root->get_node_or_null<Crate>("Things/Big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->scene_file_path(), "test/crate");
    EXPECT_EQ(big->coins, 12);
    EXPECT_EQ(big->colour, "brown");
    // The map's width and height arrive in the exported size field without being listed as
    // properties.
    EXPECT_EQ(big->size, Vec2(32, 16));
    // Rectangles are placed at their centre.
    EXPECT_EQ(big->position(), Vec2(32, 16));
    // The reference became a path to the other object, which got a name from its type.
    EXPECT_EQ(big->partner, "../crate_2");
    // Resolving the stored text from the crate itself proves the path is relative to the object
    // holding it: up to the layer, then down to the sibling.
    auto* other = big->get_node_or_null<Crate>(big->partner);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->coins, 3);
    EXPECT_EQ(other->position(), Vec2(4, 4));
    // Markers stay plain nodes; unknown properties and types warn and are skipped.
    EXPECT_TRUE(root->get_node_or_null<Node2D>("Things/Start"));
    // Crate has no exported field called weight, so the value has nowhere to go.
    EXPECT_TRUE(log.has_warning("'weight' skipped"));
    EXPECT_TRUE(log.has_warning("'test/missing', which is no registered scene"));
}

// Builds a map of one object layer "O" holding `objects` (a JSON list); `seconds` is how long
// the build took. Null when the map does not parse.
std::unique_ptr<Node2D> build_layer_timed(const std::string& objects, double& seconds) {
    const auto map = TiledMap::parse(bare_map(R"([{"type":"objectgroup","name":"O","objects":)" + objects + "}]"),
                                     "layer.tmj");
    if (!map) return nullptr;
    // The clock starts after parsing, so the time covers the builder alone. When parsing fails,
    // `seconds` keeps the caller's value.
    const auto start = std::chrono::steady_clock::now();
    auto root = MapBuilder::build(*map);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return root;
}

TEST_F(MapBuilderTest, ManyLikeNamedObjectsGetUniqueNamesQuickly) {
    // Comparing every pair of names would take about 1.8 billion checks at this count, enough for
    // the time limit to notice, while the count stays below the parser's object limit.
    constexpr int COUNT = 60'000;
    std::string objects = "[";
    for (int i = 0; i < COUNT; ++i) {
        objects += fmt::format(R"({}{{"id":{},"name":"Coin","x":{},"y":0,"point":true}})", i ? "," : "", i + 1, i);
    }
    // An object already named like a made-up name keeps names unique.
    objects += R"(,{"id":70000,"name":"Coin_2","point":true},{"id":2,"name":"Coin_2","point":true}])";
    double seconds = 0;
    auto root = build_layer_timed(objects, seconds);
    ASSERT_TRUE(root);
    Node* layer = root->get_node_or_null("O");
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->get_child_count(), COUNT + 2);
    std::set<std::string> names;
    for (int i = 0; i < layer->get_child_count(); ++i) names.insert(layer->get_child(i)->name());
    // A set drops duplicates, so reaching the full count proves that no two children share a name.
    EXPECT_EQ(names.size(), static_cast<size_t>(COUNT + 2));
    EXPECT_TRUE(names.count("Coin") && names.count("Coin_2") && names.count("Coin_60000"));
    // Linear naming takes well under a second even with sanitizers; pairwise checks took many.
    EXPECT_LT(seconds, 4.0);
}

TEST_F(MapBuilderTest, ObjectsSharingANameAndAnIdGetUniqueNamesQuickly) {
    constexpr int COUNT = 60'000;
    std::string objects = "[";
    // With the same id everywhere, adding the id settles only the first clash; after that a
    // running number has to do the work.
    for (int i = 0; i < COUNT; ++i) objects += fmt::format(R"({}{{"id":5,"name":"Coin","x":{},"point":true}})", i ? "," : "", i);
    double seconds = 0;
    auto root = build_layer_timed(objects + "]", seconds);
    ASSERT_TRUE(root);
    Node* layer = root->get_node_or_null("O");
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->get_child_count(), COUNT);
    // The first keeps its name, the second gets the id, the rest a number after it, in order.
    EXPECT_EQ(layer->get_child(0)->name(), "Coin");
    EXPECT_EQ(layer->get_child(1)->name(), "Coin_5");
    EXPECT_EQ(layer->get_child(2)->name(), "Coin_5_2");
    // From the third child on, the number equals the child's index, so the last one is
    // Coin_5_59999. A skipped or reused number would show up here.
    EXPECT_EQ(layer->get_child(COUNT - 1)->name(), fmt::format("Coin_5_{}", COUNT - 1));
    // Each name tried every number before its own: 219 s; now well under a second.
    EXPECT_LT(seconds, 4.0);
}

TEST_F(MapBuilderTest, RegistryInstancesRememberTheirPath) {
    auto crate = SceneRegistry::instance().instantiate("test/crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->scene_file_path(), "test/crate");
    ScopedLogCapture log;
    EXPECT_FALSE(SceneRegistry::instance().instantiate("test/nothing"));
    EXPECT_TRUE(log.has_warning("'test/nothing' is not registered"));
    // The level name contains a path step, so the build is refused with a warning and yields no
    // node.
    EXPECT_FALSE(MapBuilder::build_level(MEKKANAUT_SOURCE_DIR "/assets", "../secrets"));
    EXPECT_TRUE(log.has_warning("not a plain name"));
}

// Tiled's parallax factors, a group's multiplied into its layers': layers that move with the
// world stay plain tile layers; the others are drawn under a parallax layer at their rate.
TEST_F(MapBuilderTest, ParallaxFactorsPutTheLayerUnderAParallaxLayer) {
    const std::string layers = R"([
        {"type":"tilelayer","name":"Near","width":1,"height":1,"data":[0]},
        {"type":"group","name":"Far","parallaxx":0.5,"layers":[
            {"type":"tilelayer","name":"Hills","width":1,"height":1,"parallaxy":0.5,"data":[0]}]}])";
    const auto map = TiledMap::parse(bare_map(layers), "parallax.tmj");
    ASSERT_TRUE(map);
    // The group leaves no layer of its own: only the two tile layers inside and outside it are
    // listed.
    ASSERT_EQ(map->layers.size(), 2u);
    EXPECT_EQ(map->layers[0].parallax, Vec2(1, 1));
    // Factors left out count as 1, so x is 0.5 * 1 from the group and y is 1 * 0.5 from the layer.
    EXPECT_EQ(map->layers[1].parallax, Vec2(0.5f, 0.5f));
    auto root = MapBuilder::build(*map);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->get_node_or_null<TileMapCollision2D>("Near"));
    // The wrapper takes the layer's name with "Parallax" added, and the tiles keep their own name
    // beneath it.
    auto* far = root->get_node_or_null<ParallaxLayer>("HillsParallax");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->motion_scale, Vec2(0.5f, 0.5f));
    EXPECT_TRUE(far->get_node_or_null<TileMapCollision2D>("Hills"));
}

// A layer's repeat width puts it under a parallax layer that repeats it that often across the
// view, even when it moves with the world (a skyline a scrolling offset moves without end);
// widths that are not a positive number repeat nothing.
TEST_F(MapBuilderTest, ARepeatWidthRepeatsTheLayerAcrossTheView) {
    struct Case {
        // Raw JSON text, pasted in as it stands, which is why the string case carries its own
        // quotes.
        const char* value;
        const char* type;
        float parallax;
        float expected;
    };
    const Case cases[] = {{"256", "float", 1.0f, 256.0f}, {"128", "int", 0.5f, 128.0f}, {"0", "float", 1.0f, 0.0f},
                          {"-64", "float", 1.0f, 0.0f},   {"\"wide\"", "string", 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string layers = R"([{"type":"tilelayer","name":"Skyline","width":1,"height":1,"parallaxx":)" +
                                   std::to_string(c.parallax) + R"(,"data":[0],"properties":[{"name":"repeat_width","type":")" +
                                   c.type + R"(","value":)" + c.value + "}]}]";
        const auto map = TiledMap::parse(bare_map(layers), "repeat.tmj");
        ASSERT_TRUE(map);
        auto root = MapBuilder::build(*map);
        ASSERT_TRUE(root);
        auto* skyline = root->get_node_or_null<ParallaxLayer>("SkylineParallax");
        // Without a usable width, and moving at the world's rate, the layer has no need of a
        // wrapper, so the tiles must hang directly below the root.
        if (c.expected == 0 && c.parallax == 1.0f) {
            EXPECT_FALSE(skyline) << "a layer that neither repeats nor lags stays a plain tile layer";
            EXPECT_TRUE(root->get_node_or_null<TileMapCollision2D>("Skyline"));
            continue;
        }
        ASSERT_TRUE(skyline);
        // Only x repeats; 0 leaves y unrepeated. The 256 case has parallax 1, so the width alone
        // is enough to bring in the wrapper.
        EXPECT_EQ(skyline->motion_mirroring, Vec2(c.expected, 0));
        EXPECT_EQ(skyline->motion_scale, Vec2(c.parallax, 1));
        EXPECT_TRUE(skyline->get_node_or_null<TileMapCollision2D>("Skyline"));
    }
}

// A layer's z_index property orders it among the objects: a sky behind drifting clouds.
TEST_F(MapBuilderTest, ALayersZIndexPropertyOrdersItsDrawing) {
    const std::string layers = R"([
        {"type":"tilelayer","name":"Near","width":1,"height":1,"data":[0]},
        {"type":"tilelayer","name":"Back","width":1,"height":1,"data":[0],
         "properties":[{"name":"z_index","type":"int","value":-20}]},
        {"type":"tilelayer","name":"Sky","width":1,"height":1,"parallaxx":0.5,"data":[0],
         "properties":[{"name":"z_index","type":"int","value":-100}]}])";
    const auto map = TiledMap::parse(bare_map(layers), "z.tmj");
    ASSERT_TRUE(map);
    auto root = MapBuilder::build(*map);
    ASSERT_TRUE(root);
    // A layer without the property draws at 0; one without a parallax wrapper takes the value on
    // its own tile node.
    EXPECT_EQ(root->get_node_or_null<TileMapCollision2D>("Near")->z_index(), 0);
    EXPECT_EQ(root->get_node_or_null<TileMapCollision2D>("Back")->z_index(), -20);
    auto* sky = root->get_node_or_null<ParallaxLayer>("SkyParallax");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->z_index(), -100) << "on the parallax layer that carries the tiles";
}

}  // namespace
}  // namespace engine::test
