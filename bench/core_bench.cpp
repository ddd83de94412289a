#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"

namespace {

using engine::Node;
using engine::SceneTree;
using engine::Signal;

// A node with both callbacks doing a little arithmetic, like a typical game object.
class WorkNode : public Node {
public:
    using Node::Node;
    double value = 0;
    Signal<int>* hit = nullptr;
    int emissions = 0;

protected:
    void _process(double delta) override {
        value += delta;
        for (int i = 0; i < emissions; ++i) hit->emit(i);
    }
    void _physics_process(double delta) override { value -= delta * 0.5; }
};

// One frame (one physics step and one process pass) of 1,000 processing nodes in a tree ten
// levels wide, with 100 signal emissions reaching two handlers each.
void BM_FrameOf1000Nodes(benchmark::State& state) {
    SceneTree tree;
    Signal<int> hit;
    int received = 0;
    for (int room = 0; room < 10; ++room) {
        auto* parent = tree.root()->create_child<WorkNode>("Room");
        for (int i = 0; i < 99; ++i) {
            auto* n = parent->create_child<WorkNode>("Object");
            if (i % 50 == 0) hit.connect(n, [&received](int v) { received += v; });
        }
    }
    auto* emitter = tree.root()->get_child(0)->get_node<WorkNode>("Object");
    emitter->hit = &hit;
    emitter->emissions = 100;
    tree.initialize();
    tree.step_frame();
    for (auto _ : state) {
        tree.step_frame();
    }
    benchmark::DoNotOptimize(received);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf1000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
