#!/usr/bin/env bash
# Rewrites the golden pictures from the current renderer. Run it only when a picture changed
# on purpose, then look at every changed PNG before committing it.
#   tests/golden/regenerate.sh [preset]     (default preset: asan)
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:-asan}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 4 --target test_engine_render test_engine_ui
export MEKKANAUT_UPDATE_GOLDEN=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"build/$preset/tests/engine/render/test_engine_render" --gtest_filter='Golden*'
"build/$preset/tests/engine/ui/test_engine_ui" --gtest_filter='Golden*'
git status --short tests/golden
