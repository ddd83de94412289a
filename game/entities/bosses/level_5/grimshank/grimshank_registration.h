#pragma once

namespace game {

// The last fight's scenes (the spike girder, its lever and debris, the bombs and the Tavrok
// robots) in the class and scene registries.
void register_grimshank_classes();

}  // namespace game
