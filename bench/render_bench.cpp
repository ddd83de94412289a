// Cost of drawing one canvas frame: a full-screen two-layer tile map, 300 animated sprites and
// 200 characters of text.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/render/tile_map_layer.h"
#include "engine/ui/label.h"

namespace {

using namespace engine;

// Builds the scene from loop counters alone, with no random numbers, so that runs draw the same
// tiles, sprites and text and their times can be compared.
void build_scene(Node* root) {
    auto sheet = Assets::sprite_frames("sprites/demo/tiles");
    const TileSet tiles{Texture(sheet->frames().front().second.shared_image()), {16, 16}, 0, 0, 1};
    // Larger than the screen, seen through a camera in its middle, so both layers cover it.
    for (const char* name : {"Back", "Front"}) {
        auto* layer = root->create_child<TileMapLayer>(name);
        layer->set_tile_set(tiles);
        layer->resize({64, 64});
        for (int y = 0; y < 64; ++y) {
            // The remainder keeps the index inside the tile set whatever its size: cell (10, 2)
            // gives 30 + 10 = 40, which is tile 8 in a set of 16.
            for (int x = 0; x < 64; ++x) layer->set_cell({x, y}, (x * 3 + y * 5) % layer->tile_count());
        }
    }
    auto* camera = root->create_child<Camera2D>();
    // 64 cells of 16 pixels make 1024, so 512 is the middle of the map; the extra 3 and 5 pixels
    // put the centre off the tile borders.
    camera->set_position({512 + 3, 512 + 5});
    auto frames = Assets::sprite_frames("sprites/demo/demo");
    for (int i = 0; i < 300; ++i) {
        auto* s = root->create_child<AnimatedSprite2D>();
        s->set_sprite_frames(frames);
        // Two sprites in three run and the third is a slime: 200 and 100 of the 300.
        s->play(i % 3 ? "run" : "slime");
        s->set_frame(i % 4);
        s->set_flip_h(i % 2);
        // Scatters the sprites over a 256 x 224 area around the map's middle. Sprite 10 has 370 %
        // 256 = 114 and 530 % 224 = 82, so it stands at (498, 482).
        s->set_position({512 - 128 + static_cast<real_t>((i * 37) % 256), 512 - 112 + static_cast<real_t>((i * 53) % 224)});
    }
    auto* hud = root->create_child<CanvasLayer>();
    auto* label = hud->create_child<Label>();
    label->set_rect({4, 4, 248, 216});
    label->set_autowrap_mode(AutowrapMode::WORD);
    std::string text;
    while (text.size() < 200) text += "The robot runs past spinning coins. ";
    // The phrase has 36 characters, so the loop stops at 216 and the cut brings the text to
    // exactly 200.
    text.resize(200);
    label->set_text(text);
}

// Tree, canvas and renderer are made once before the timed loop, so building the scene is not part
// of the measured time.
void BM_RenderFrame(benchmark::State& state) {
    SceneTree tree;
    build_scene(tree.root());
    tree.initialize();
    Canvas canvas;
    Renderer renderer;
    for (auto _ : state) {
        renderer.render(tree, canvas);
        // Makes the pixels count as used, so the compiler cannot drop the drawing as work without
        // a result.
        benchmark::DoNotOptimize(canvas.image().data());
    }
    state.counters["items"] = static_cast<double>(renderer.drawn_item_count());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
