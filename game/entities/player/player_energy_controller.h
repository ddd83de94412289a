#pragma once

#include "engine/core/node.h"

namespace engine {
class Timer;
}

namespace game {

class Player;

// The armoured form's energy: spent on flight, sprint and some weapons, regenerated after a
// pause, with a low-energy warning below a quarter. It lives in the controller only; the player
// record is read once when the hero is placed.
class PlayerEnergyController : public engine::Node {
public:
    static constexpr double LOW_ENERGY_RATIO = 0.25;
    static constexpr double RESTORE_PAUSE_SEC = 1.0;

    PlayerEnergyController();
    ~PlayerEnergyController() override;

    Player* player = nullptr;
    double current_energy = 0.0;
    double max_energy = 0.0;
    double energy_regeneration_rate = 0.0;
    // Seconds left of the cool-down that blocks regeneration.
    double energy_restore_cooldown = 0.0;
    bool is_restore_enabled = true;
    bool is_energy_low = false;
    // The pause after a spend; made on the first spend.
    engine::Timer* restore_timer = nullptr;

    // Takes the hero's tuning and the record's energy and announces both.
    void init(Player* hero);
    void spend_energy(double value);
    void restore_energy(double value);

protected:
    void _process(double delta_sec) override;

private:
    void set_low(bool low);
    void announce_energy() const;
};

}  // namespace game
