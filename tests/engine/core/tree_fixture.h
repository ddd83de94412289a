#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace engine::test {

// A running tree and a log that recording nodes write their callbacks to.
class TreeFixture : public ::testing::Test {
protected:
    TreeFixture() { tree.initialize(); }

    // Runs `count` frames of exactly one fixed step each.
    void frames(int count) {
        for (int i = 0; i < count; ++i) tree.step_frame();
    }

    // Declared first: the tree's exit callbacks still write to it while the tree is destroyed.
    std::vector<std::string> log;
    SceneTree tree;
};

// Writes "enter X", "ready X", "exit X", "process X", "physics X" to a shared log.
class RecordingNode : public Node {
public:
    RecordingNode(std::string name, std::vector<std::string>& log, bool record_process = false)
        : Node(std::move(name)), log_(log) {
        set_process(record_process);
        set_physics_process(record_process);
    }

protected:
    void _enter_tree() override { log_.push_back("enter " + name()); }
    void _ready() override { log_.push_back("ready " + name()); }
    void _exit_tree() override { log_.push_back("exit " + name()); }
    void _process(double) override { log_.push_back("process " + name()); }
    void _physics_process(double) override { log_.push_back("physics " + name()); }

private:
    std::vector<std::string>& log_;
};

// Counts its process and physics callbacks.
class CountingNode : public Node {
public:
    using Node::Node;
    int processed = 0;
    int physics = 0;
    double last_delta = 0;

protected:
    void _process(double delta) override {
        ++processed;
        last_delta = delta;
    }
    void _physics_process(double) override { ++physics; }
};

}  // namespace engine::test
