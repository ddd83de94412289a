#pragma once

namespace game {

// Arcwright's body, states' scenes and hazards in the class and scene registries.
void register_arcwright_classes();

}  // namespace game
