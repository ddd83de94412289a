// Golden pictures of the renderer: each test builds a small scene, renders one canvas and
// compares it pixel for pixel with tests/golden/<name>.png (tests/golden/regenerate.sh
// rewrites them on purpose).
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_2d.h"
#include "engine/render/tile_map_layer.h"
#include "tests/golden/golden_check.h"

namespace engine {
namespace {

enum Tile { GRASS, DIRT, BRICK, METAL, WALL, PIPE, CRATE, WINDOW };

TileSet demo_tileset() {
    auto sheet = Assets::sprite_frames("sprites/demo/tiles");
    if (!sheet || sheet->frames().empty()) return {};
    return TileSet{Texture(sheet->frames().front().second.shared_image()), {16, 16}, 0, 0, 1};
}

Polygon2D* add_rect(Node* parent, Rect2 r, Color color) {
    auto* p = parent->create_child<Polygon2D>();
    p->set_polygon({r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}});
    p->set_color(color);
    return p;
}

Sprite2D* add_sprite(Node* parent, const char* frame, Vec2 pos) {
    auto* s = parent->create_child<Sprite2D>(frame);
    s->set_texture(Assets::texture(std::string("sprites/demo/demo#") + frame));
    s->set_position(pos);
    return s;
}

// A level-like area of `cells` tiles: a wall backdrop with windows, ground at the bottom
// rows, a brick ledge and crates.
void add_level(Node* parent, Vec2i cells) {
    auto* back = parent->create_child<TileMapLayer>("Back");
    back->set_tile_set(demo_tileset());
    back->resize(cells);
    back->fill(WALL);
    for (int x = 2; x < cells.x; x += 5) back->set_cell({x, 3}, WINDOW);
    auto* front = parent->create_child<TileMapLayer>("Front");
    front->set_tile_set(demo_tileset());
    front->resize(cells);
    for (int x = 0; x < cells.x; ++x) {
        front->set_cell({x, cells.y - 2}, GRASS);
        front->set_cell({x, cells.y - 1}, DIRT);
    }
    for (int x = 4; x < 8; ++x) front->set_cell({x, cells.y - 6}, BRICK);
    front->set_cell({10, cells.y - 3}, CRATE);
    front->set_cell({11, cells.y - 3}, CRATE);
    front->set_cell({11, cells.y - 4}, CRATE);
    for (int x = 13; x < cells.x; ++x) front->set_cell({x, cells.y - 8}, PIPE);
    front->set_cell({13, cells.y - 7}, METAL);
}

Image render(SceneTree& tree, Color clear = Color::from_rgba8(0x1a, 0x1c, 0x2c)) {
    Canvas canvas;
    Renderer r;
    r.set_clear_color(clear);
    r.render(tree, canvas);
    return canvas.image();
}

TEST(GoldenRender, SpriteFlipsModulateOpacityAndFlash) {
    SceneTree tree;
    Node* root = tree.root();
    add_rect(root, {0, 36, 256, 24}, Color::from_rgba8(0x94, 0xb0, 0xc2));
    const float xs[] = {16, 40, 64, 88, 112, 136, 160, 184};
    Sprite2D* row[8];
    for (int i = 0; i < 8; ++i) row[i] = add_sprite(root, "hero_idle_0", {xs[i], 48});
    row[1]->set_flip_h(true);
    row[2]->set_flip_v(true);
    row[3]->set_self_modulate(Color(1, 0.4f, 0.4f));
    row[4]->set_modulate(Color(1, 1, 1, 0.5f));
    row[5]->set_flash(0.5f);
    row[6]->set_flash(1.0f);
    row[7]->set_flash(1.0f);
    row[7]->set_flash_color(Color::from_rgba8(0xb1, 0x3e, 0x53));
    // Scaled and rotated sprites take the transformed path.
    add_sprite(root, "hero_run_1", {214, 48})->set_scale({2, 2});
    add_sprite(root, "hero_idle_0", {244, 48})->set_rotation(static_cast<real_t>(PI / 2));

    auto sheet = Assets::sprite_frames("sprites/demo/demo");
    for (int i = 0; i < 4; ++i) {
        auto* coin = root->create_child<AnimatedSprite2D>();
        coin->set_sprite_frames(sheet);
        coin->set_animation("coin");
        coin->set_frame(i);
        coin->set_position({24.0f + 16 * i, 100});
    }
    auto* slime = root->create_child<AnimatedSprite2D>();
    slime->set_sprite_frames(sheet);
    slime->set_animation("slime");
    slime->set_frame(1);
    slime->set_position({120, 100});
    slime->set_flip_h(true);
    // Modulate reaches children: a half-transparent group over the stripe.
    auto* group = root->create_child<Node2D>("Group");
    group->set_position({160, 100});
    group->set_modulate(Color(0.4f, 0.7f, 1.0f, 0.7f));
    add_sprite(group, "hero_run_0", {0, 0});
    add_sprite(group, "slime_0", {10, 4});
    add_sprite(root, "heart", {210, 100})->set_centered(false);
    add_sprite(root, "heart", {222, 100})->set_offset({0, 4});
    tree.initialize();
    EXPECT_TRUE(golden::matches(render(tree), "sprite_effects"));
}

TEST(GoldenRender, ZOrderTreeOrderAndCanvasLayers) {
    SceneTree tree;
    Node* root = tree.root();
    auto* sky = root->create_child<CanvasLayer>("Sky");
    sky->set_layer(-1);
    add_rect(sky, {0, 0, 256, 224}, Color::from_rgba8(0x29, 0x36, 0x6f));
    auto* world = root->create_child<Node2D>("World");
    // Tree order a, b, c; z puts a on top and c at the bottom.
    add_rect(world, {40, 60, 60, 60}, Color::from_rgba8(0xb1, 0x3e, 0x53))->set_z_index(2);
    add_rect(world, {70, 80, 60, 60}, Color::from_rgba8(0x38, 0xb7, 0x64));
    add_rect(world, {100, 100, 60, 60}, Color::from_rgba8(0x3b, 0x5d, 0xc9))->set_z_index(-1);
    // Equal z: tree order decides; a child with relative z sits above its parent's siblings.
    auto* hero = add_sprite(world, "hero_idle_0", {150, 90});
    hero->set_z_index(1);
    add_sprite(hero, "coin_0", {6, -10});
    add_sprite(world, "slime_0", {150, 96});
    auto* hidden = world->create_child<Node2D>("Hidden");
    hidden->hide();
    add_sprite(hidden, "heart", {200, 200});
    // The camera moves the world; the HUD stays put.
    auto* cam = root->create_child<Camera2D>();
    cam->set_position({128 + 20, 112 - 10});
    auto* hud = root->create_child<CanvasLayer>("HUD");
    hud->set_layer(100);
    add_rect(hud, {0, 0, 256, 14}, Color(0, 0, 0, 0.6f));
    for (int i = 0; i < 3; ++i) add_sprite(hud, "heart", {4.0f + 10 * i, 3})->set_centered(false);
    add_sprite(hud, "coin_0", {220, 3})->set_centered(false);
    // A layer below the HUD but above the world.
    auto* mid = root->create_child<CanvasLayer>("Mid");
    mid->set_layer(50);
    add_rect(mid, {0, 190, 256, 34}, Color(1, 1, 1, 0.25f))->set_z_index(1000);
    tree.initialize();
    EXPECT_TRUE(golden::matches(render(tree), "layers_and_z"));
}

TEST(GoldenRender, CameraKeepsInsideItsLimitsOverATwoLayerTileMap) {
    SceneTree tree;
    Node* root = tree.root();
    add_level(root, {40, 20});
    // Water: a translucent polygon with a wavy top.
    auto* water = root->create_child<Polygon2D>("Water");
    auto* front = root->get_node<TileMapLayer>("Front");
    for (int x = 28; x < 36; ++x) {
        front->set_cell({x, 18}, TileMapLayer::EMPTY);
        front->set_cell({x, 19}, TileMapLayer::EMPTY);
    }
    water->set_polygon({{448, 292}, {480, 289}, {512, 292}, {544, 289}, {576, 292}, {576, 320}, {448, 320}});
    water->set_color(Color::from_rgba8(0x41, 0xa6, 0xf6, 140));
    auto* hero = add_sprite(root, "hero_run_2", {600, 280});
    hero->set_flip_h(true);
    auto* cam = root->create_child<Camera2D>();
    cam->set_limits(Rect2(0, 0, 640, 320));
    // Far past the bottom-right corner: the view stops at the limits.
    cam->set_position({700, 400});
    tree.initialize();
    EXPECT_EQ(cam->get_view_rect({256, 224}).position, Vec2(384, 96));
    EXPECT_TRUE(golden::matches(render(tree), "camera_limits"));
}

TEST(GoldenRender, ParallaxSkyGradientWaterBehindItsOwnerAndCircles) {
    SceneTree tree;
    Node* root = tree.root();
    // A sky gradient that stays put and two rows of hills drifting at a quarter and a half of
    // the camera's speed, repeated across the view.
    auto* sky = root->create_child<ParallaxLayer>("Sky");
    sky->motion_scale = {0, 0};
    auto* sky_fill = add_rect(sky, {0, 0, 256, 224}, Color::WHITE);
    sky_fill->set_vertical_gradient(Color::from_rgba8(0x29, 0x36, 0x6f), Color::from_rgba8(0xa7, 0xf0, 0x70));
    const struct {
        real_t scale, period, top;
        Color color;
    } hills[] = {{0.25f, 96, 120, Color::from_rgba8(0x38, 0xb7, 0x64)}, {0.5f, 64, 150, Color::from_rgba8(0x25, 0x71, 0x79)}};
    for (const auto& h : hills) {
        auto* layer = root->create_child<ParallaxLayer>("Hills");
        layer->motion_scale = {h.scale, 1};
        layer->motion_mirroring = {h.period, 0};
        auto* hill = layer->create_child<Polygon2D>();
        hill->set_polygon({{0, 224}, {h.period * 0.3f, h.top}, {h.period * 0.55f, h.top + 12}, {h.period * 0.8f, h.top - 6},
                           {h.period, 224}});
        hill->set_color(h.color);
    }
    add_rect(root, {0, 192, 400, 32}, Color::from_rgba8(0x5d, 0x27, 0x5d));
    add_rect(root, {480, 192, 200, 32}, Color::from_rgba8(0x5d, 0x27, 0x5d));
    // A pool: the fill is a child of the outline's owner drawn behind it, in a gradient.
    auto* pool = root->create_child<Polygon2D>("PoolEdge");
    pool->set_polygon({{400, 176}, {480, 176}, {480, 178}, {400, 178}});
    pool->set_color(Color::from_rgba8(0xf4, 0xf4, 0xf4));
    auto* fill = pool->create_child<Polygon2D>("Fill");
    fill->set_polygon({{400, 176}, {430, 172}, {460, 176}, {480, 172}, {480, 224}, {400, 224}});
    fill->set_vertical_gradient(Color::from_rgba8(0x73, 0xef, 0xf7, 200), Color::from_rgba8(0x29, 0x36, 0x6f, 230));
    fill->set_show_behind_parent(true);
    add_sprite(root, "hero_run_2", {440, 168});
    auto* cam = root->create_child<Camera2D>();
    cam->set_position({330, 112});
    cam->set_view_offset({2, -1});
    tree.initialize();
    EXPECT_TRUE(golden::matches(render(tree), "parallax_and_fills"));
}

TEST(GoldenRender, TileLayerDrawsEveryTileOfTheSet) {
    SceneTree tree;
    Node* root = tree.root();
    add_level(root, {16, 14});
    // Every tile id once in a row, offset by half a tile.
    auto* strip = root->create_child<TileMapLayer>("Strip");
    strip->set_tile_set(demo_tileset());
    strip->set_position({8, 8});
    strip->resize({strip->tile_count() + 1, 1});
    for (int i = 0; i < strip->tile_count() + 1; ++i) strip->set_cell({i, 0}, i);
    tree.initialize();
    EXPECT_EQ(strip->tile_count(), 8);
    EXPECT_TRUE(golden::matches(render(tree), "tile_layers"));
}

}  // namespace
}  // namespace engine
