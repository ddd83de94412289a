#pragma once

#include "engine/ui/label.h"

namespace game {

// A label that shows the current frame rate as "FPS: <figure>".
class Fps : public engine::Label {
public:
    explicit Fps(std::string name = "Fps");

protected:
    void _process(double delta_sec) override;

private:
    int shown_ = -1;
};

}  // namespace game
