#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/texture.h"

namespace engine {
class Control;
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// The corner pop-up that announces one unlocked achievement: a box with the icon, the heading
// and the name slides in from the right edge at the bottom, rests `show_seconds` and slides
// out, then frees itself. It runs while the game is paused. The achievement service's toast
// queue gives it its texts with setup() before adding it to the window root.
class AchievementToast : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/achievement_toast";
    // Above the interface (100) and the touch layer, under the fades and the CRT filter.
    static constexpr int LAYER = 120;

    AchievementToast();
    // Emitted when the toast is destroyed, however that happens: its creator's last word on it.
    ~AchievementToast() override;

    double show_seconds = 3.2;
    double edge_margin = 0.0;
    double slide_in_time = 0.35;
    double slide_out_time = 0.3;
    double max_text_width = 128.0;

    // Called before the toast enters the tree; `seconds` of 0 or more replaces show_seconds.
    void setup(std::string title, std::string ach_name, engine::Texture icon = {},
               double seconds = -1.0);

    engine::Signal<> destroyed;

    engine::Control* panel = nullptr;
    engine::TextureRect* icon_rect = nullptr;
    engine::Label* name_label = nullptr;
    engine::Label* title_label = nullptr;

protected:
    void _ready() override;

private:
    // Wraps `label` at max_text_width when its one-line text is wider, and sizes it.
    void fit(engine::Label& label) const;
    void lay_out();

    engine::Control* hbox_ = nullptr;
    engine::Control* vbox_ = nullptr;
    std::string title_;
    std::string name_;
    engine::Texture icon_;
};

}  // namespace game
