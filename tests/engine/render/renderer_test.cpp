#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/draw_context.h"
#include "engine/render/node2d.h"
#include "engine/render/parallax_layer.h"

namespace engine {
namespace {

// Fills a 10x10 square at its origin and records the draw order.
class Square : public Node2D {
public:
    Square(std::string name, Color color, std::vector<std::string>* order = nullptr)
        : Node2D(std::move(name)), color_(color), order_(order) {}

protected:
    void _draw(DrawContext& ctx) override {
        if (order_) order_->push_back(name());
        ctx.draw_rect({0, 0, 10, 10}, color_);
    }

private:
    Color color_;
    std::vector<std::string>* order_;
};

TEST(Renderer, SortsByLayerThenZThenTreeOrder) {
    SceneTree tree;
    std::vector<std::string> order;
    Node* root = tree.root();
    auto* a = root->create_child<Square>("a", Color::RED, &order);
    a->set_z_index(2);
    root->create_child<Square>("b", Color::RED, &order);
    auto* c = root->create_child<Square>("c", Color::RED, &order);
    // Relative z: c's child sits at 1 + 0; an absolute z ignores the parent.
    c->set_z_index(1);
    c->create_child<Square>("c1", Color::RED, &order);
    auto* c2 = c->create_child<Square>("c2", Color::RED, &order);
    c2->set_z_index(-5);
    c2->set_z_as_relative(false);
    auto* hud = root->create_child<CanvasLayer>("hud");
    hud->set_layer(100);
    hud->create_child<Square>("h", Color::RED, &order)->set_z_index(-100);
    auto* back = root->create_child<CanvasLayer>("back");
    back->set_layer(-1);
    back->create_child<Square>("bg", Color::RED, &order)->set_z_index(50);
    tree.initialize();

    Canvas canvas;
    Renderer r;
    r.render(tree, canvas);
    EXPECT_EQ(order, (std::vector<std::string>{"bg", "c2", "b", "c", "c1", "a", "h"}));
}

TEST(Renderer, ShowBehindParentDrawsTheSubtreeJustBeforeItsParent) {
    SceneTree tree;
    std::vector<std::string> order;
    Node* root = tree.root();
    root->create_child<Square>("first", Color::RED, &order);
    auto* owner = root->create_child<Square>("owner", Color::RED, &order);
    owner->create_child<Square>("front", Color::RED, &order);
    auto* fill = owner->create_child<Square>("fill", Color::RED, &order);
    fill->set_show_behind_parent(true);
    fill->create_child<Square>("fill_child", Color::RED, &order);
    // Behind its own parent only, which is itself behind the owner.
    auto* deep = fill->create_child<Square>("deep", Color::RED, &order);
    deep->set_show_behind_parent(true);
    // A plain node in between: its canvas items are not the owner's direct children.
    owner->create_child<Node>("group")->create_child<Square>("grouped", Color::RED, &order);
    // z still wins over tree order.
    auto* raised = owner->create_child<Square>("raised", Color::RED, &order);
    raised->set_show_behind_parent(true);
    raised->set_z_index(1);
    root->create_child<Square>("last", Color::RED, &order);
    tree.initialize();

    Canvas canvas;
    Renderer r;
    r.render(tree, canvas);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "deep", "fill", "fill_child", "owner", "front", "grouped",
                                               "last", "raised"}));
}

TEST(Renderer, HiddenItemsHideTheirChildrenAndModulateMultipliesDown) {
    SceneTree tree;
    auto* parent = tree.root()->create_child<Node2D>("parent");
    parent->set_modulate(Color(1, 0.5f, 1, 1));
    auto* child = parent->create_child<Square>("child", Color::WHITE);
    child->set_self_modulate(Color(0.5f, 1, 1, 1));
    auto* grandchild = child->create_child<Square>("grandchild", Color::WHITE);
    grandchild->set_position({20, 0});
    auto* hidden = tree.root()->create_child<Node2D>("hidden");
    hidden->hide();
    hidden->create_child<Square>("lost", Color::WHITE)->set_position({40, 0});
    auto* layer = tree.root()->create_child<CanvasLayer>("layer");
    layer->create_child<Square>("in_hidden_layer", Color::WHITE)->set_position({60, 0});
    layer->hide();
    tree.initialize();

    Canvas canvas;
    Renderer r;
    r.render(tree, canvas);
    // self_modulate stays on the child; modulate reaches the grandchild.
    EXPECT_EQ(canvas.image().get_pixel(5, 5), (Rgba8{128, 128, 255, 255}));
    EXPECT_EQ(canvas.image().get_pixel(25, 5), (Rgba8{255, 128, 255, 255}));
    EXPECT_EQ(canvas.image().get_pixel(45, 5), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(65, 5), (Rgba8{0, 0, 0, 255}));
}

// The left edges of the runs of red pixels on row `y` (each 10-pixel square is one run).
std::vector<int> red_runs(const Canvas& canvas, int y) {
    std::vector<int> starts;
    bool inside = false;
    for (int x = 0; x < canvas.width(); ++x) {
        const bool red = canvas.image().get_pixel(x, y) == Rgba8{255, 0, 0, 255};
        if (red && !inside) starts.push_back(x);
        inside = red;
    }
    return starts;
}

TEST(Renderer, ParallaxLayersMoveAgainstTheCameraAndRepeat) {
    struct Case {
        const char* what;
        bool screen_space;
        Vec2 motion_scale;
        Vec2 motion_offset;
        Vec2 mirroring;
        // Left edges of the square's copies on canvas row 5 and on row 5 + 100.
        std::vector<int> row, lower_row;
    };
    // The camera's view starts at (100, 0); the square sits at (4, 0) in the layer.
    const Case cases[] = {
        {"moves with the world", false, {1, 1}, {}, {}, {}, {}},
        {"stays on the screen", false, {0, 0}, {}, {}, {4}, {}},
        {"half speed", false, {0.5f, 0.5f}, {}, {}, {}, {}},
        {"half speed, scrolled by its offset", false, {0.5f, 1}, {80, 0}, {}, {34}, {}},
        {"repeated every 64 pixels", false, {0.5f, 1}, {}, {64, 0}, {18, 82, 146, 210}, {}},
        {"repeated on both axes", false, {0, 0}, {}, {128, 100}, {4, 132}, {4, 132}},
        {"under a canvas layer the same rule holds", true, {0.5f, 1}, {}, {64, 0}, {18, 82, 146, 210}, {}},
        {"a screen layer with scale 0 ignores the camera", true, {0, 0}, {-2, 0}, {}, {2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        Node* parent = tree.root();
        if (c.screen_space) parent = parent->create_child<CanvasLayer>("back");
        auto* layer = parent->create_child<ParallaxLayer>();
        layer->motion_scale = c.motion_scale;
        layer->motion_offset = c.motion_offset;
        layer->motion_mirroring = c.mirroring;
        layer->create_child<Square>("sq", Color::RED)->set_position({4, 0});
        tree.root()->create_child<Camera2D>()->set_position({100 + 128, 112});
        tree.initialize();
        Canvas canvas;
        Renderer r;
        r.render(tree, canvas);
        EXPECT_EQ(red_runs(canvas, 5), c.row);
        EXPECT_EQ(red_runs(canvas, 105), c.lower_row);
        // Drawing leaves the nodes where they are.
        EXPECT_EQ(layer->global_position(), Vec2());
    }
}

TEST(Renderer, CameraMovesTheWorldButNotCanvasLayers) {
    SceneTree tree;
    tree.root()->create_child<Square>("world", Color::RED)->set_position({100, 100});
    auto* cam = tree.root()->create_child<Camera2D>();
    cam->set_position({128 + 50, 112 + 20});
    auto* hud = tree.root()->create_child<CanvasLayer>();
    hud->set_offset({2, 3});
    hud->create_child<Square>("hud", Color::BLUE)->set_position({100, 100});
    tree.initialize();

    Canvas canvas;
    Renderer r;
    r.render(tree, canvas);
    EXPECT_EQ(canvas.image().get_pixel(50, 80), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(49, 80), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(102, 103), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(canvas.image().get_pixel(101, 103), (Rgba8{0, 0, 0, 255}));
}

// A widened screen: the camera sees a 256x224 view at (100, 0) of a 456-wide canvas. World
// items and the layers under the view's root are moved into the view and clipped to it; the
// other layers draw on the whole screen.
TEST(Renderer, AGameViewHoldsTheWorldAndTheLayersUnderItsRoot) {
    SceneTree tree;
    auto* level = tree.root()->create_child<Node2D>("Level");
    level->create_child<Square>("world", Color::RED)->set_position({0, 0});
    level->create_child<Square>("edge", Color::GREEN)->set_position({251, 50});
    auto* level_layer = level->create_child<CanvasLayer>();
    level_layer->create_child<Square>("level_hud", Color::WHITE)->set_position({0, 100});
    auto* hud = tree.root()->create_child<CanvasLayer>();
    hud->create_child<Square>("hud", Color::BLUE)->set_position({0, 150});
    auto* cam = tree.root()->create_child<Camera2D>();
    cam->set_position({128, 112});
    tree.initialize();

    Canvas canvas(456, 224);
    Renderer r;
    r.set_game_view(Rect2i{100, 0, 256, 224}, level);
    r.render(tree, canvas);
    const auto at = [&](int x, int y) { return canvas.image().get_pixel(x, y); };
    const Rgba8 black{0, 0, 0, 255};
    struct Case {
        const char* what;
        Vec2i point;
        Rgba8 expected;
    };
    for (const Case& c : {Case{"world at the view's corner", {100, 0}, {255, 0, 0, 255}},
                          Case{"nothing left of the view", {99, 0}, black},
                          Case{"an item across the view's edge is cut", {355, 50}, {0, 255, 0, 255}},
                          Case{"...at the edge", {356, 50}, black},
                          Case{"the level's own layer in the view", {100, 100}, {255, 255, 255, 255}},
                          Case{"a screen layer at the screen's corner", {0, 150}, {0, 0, 255, 255}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(at(c.point.x, c.point.y), c.expected);
    }
    // Without a game view the camera sees the whole canvas: nothing is cut, and the level's
    // layer draws at the screen's corner.
    r.set_game_view(std::nullopt);
    r.render(tree, canvas);
    EXPECT_EQ(at(356, 50), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(at(0, 100), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine
