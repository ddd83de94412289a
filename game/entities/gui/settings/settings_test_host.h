#pragma once

#include "engine/render/canvas_layer.h"

namespace engine {
class InputEvent;
class Label;
}  // namespace engine

namespace game {

class SettingsMenu;

// A stand-in host for the settings and controls pages until the title and pause menus carry
// them: a backdrop with a one-row list ("Settings") that opens the pages on confirm and shows
// again when they go back. `pause_copy` (set before it enters the tree) hosts the pause menu's
// copy, without the nickname row. Started on its own with --scene=<its scene path>.
class SettingsTestHost : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/settings/settings_test_host";
    static constexpr const char* PAUSE_HOST_OPTION = "--settings-host";
    static constexpr const char* PAGE_OPTION = "--settings-page";
    static constexpr const char* LANGUAGE_OPTION = "--settings-language";

    SettingsTestHost();

    bool pause_copy = false;
    // Opens the pages as soon as the host is ready (screenshots, tests).
    bool open_at_start = true;

    SettingsMenu* settings_menu() const { return settings_menu_; }
    engine::Label* list_label() const { return list_label_; }

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void open_pages();

    SettingsMenu* settings_menu_ = nullptr;
    engine::Label* list_label_ = nullptr;
};

}  // namespace game
