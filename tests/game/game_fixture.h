#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"

namespace game::testing {

// Resident memory of this process in KiB (soak tests compare it before and after).
long resident_kib();

// A whole game on a tree of its own: the singleton services in list order, optionally the
// root scene, an empty user data folder of the test's own and a headless window (the input is
// the tree's own). The monotonic clock is stepped by hand, one physics step per frame.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Builds the services (and the root scene) and makes the tree enter and become ready.
    void start(bool with_root_scene = true);
    // Runs whole frames of exactly one fixed step each, advancing the clock with them.
    void run_frames(int frames);
    void run_seconds(double seconds) { run_frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Runs frames until `done` holds (true) or `max_frames` have run without it (false).
    bool run_until(const std::function<bool()>& done, int max_frames = 900);
    // Pixels of the canvas, drawn from the tree as it stands, that are not opaque black.
    int lit_pixels();
    // The save file's path in this test's data folder.
    std::string save_path() const { return data_dir + "/save/save.dat"; }
    // Frees the tree (services leave it, as when the game quits) and makes a fresh one, so a
    // second start() runs like the next launch of the game on the same data folder.
    void restart();
    // The input and device service of the current tree.
    engine::Input& input() { return tree->input(); }
    engine::InputDeviceService& devices() { return tree->input_devices(); }
    // Loads the project's input map file at `path` into this tree's device service and into
    // every tree restart() makes, as the program does at each launch.
    void use_default_input_map(std::string path);
    // Pixels of the dialog window's text colour (near white) inside `box`: text was drawn there.
    static int text_pixels(const engine::Canvas& canvas, const engine::Rect2& box) {
        int count = 0;
        for (int y = int(box.position.y); y < int(box.position.y + box.size.y); ++y) {
            for (int x = int(box.position.x); x < int(box.position.x + box.size.x); ++x) {
                const engine::Rgba8 p = canvas.image().get_pixel(x, y);
                count += (p.r > 0xe0 && p.g > 0xe0 && p.b > 0xe0) ? 1 : 0;
            }
        }
        return count;
    }
    // The first node of type T under `from` (itself included), depth first, or null.
    template <class T>
    static T* find(engine::Node* from) {
        if (auto* found = dynamic_cast<T*>(from)) return found;
        for (engine::Node* child : from->get_children()) {
            if (T* found = find<T>(child)) return found;
        }
        return nullptr;
    }
    template <class T>
    T* find() const { return find<T>(tree->root()); }

    std::string data_dir;
    std::unique_ptr<engine::SceneTree> tree;
    engine::HeadlessWindow window;
    uint64_t clock_usec = 1'000'000;
    std::string default_input_map_;
};

}  // namespace game::testing
